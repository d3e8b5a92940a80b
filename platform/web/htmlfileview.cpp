/*
 * Builds the view as a child of parent and starts the load before returning; every setting is made
 * before load(), so the first page already comes up under these limits, with images as the one
 * thing left on.
 */
#include "platform/web/htmlfileview.h"

#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace korvo {

QWidget *createHtmlFileView(const QString &filePath, QWidget *parent)
{
    auto *view = new QWebEngineView(parent);
    QWebEngineSettings *s = view->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    view->load(QUrl::fromLocalFile(filePath));
    return view;
}

}   // namespace korvo
