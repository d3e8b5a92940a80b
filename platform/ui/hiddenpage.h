#pragma once

#include "platform/data/result.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace korvo {

// A web page that runs unseen inside the main window and may open one popup window of its own
// (the address search). The web engine itself lives behind this interface, so only the program
// and the tests that need it link the engine.
//
// load() shows the page; once it has loaded, the page's first INPUT element named "btn" is
// clicked. When the page opens its popup, popupOpened() hands over the widget that shows it:
// the receiver puts it into a window of its own and owns it from then on. When the popup page
// closes itself, popupClosed() follows; readInputs() then reads the hidden page's fields.
class HiddenPage : public QObject
{
    Q_OBJECT
public:
    using Inputs = QHash<QString, QString>;

    explicit HiddenPage(QObject *parent = nullptr)
        : QObject(parent)
    { }
    ~HiddenPage() override;

    // Loads `url` (refused unless allowedPageUrl()). A popup still open is closed first.
    virtual Result<void> load(const QUrl &url) = 0;
    // Reads the value of every INPUT element of the page's body whose name is in `names`
    // (names the page lacks are absent) and hands them to `done` later, on the event loop.
    virtual void readInputs(const QStringList &names, std::function<void(Inputs)> done) = 0;
    // Closes the popup, when one is open, without popupClosed().
    virtual void closePopup() = 0;

    // A certificate (PEM) the page and its popup accept although no authority the system knows
    // signed it: the one named in the settings for a local page. Any other certificate error
    // ends the load. Empty: none.
    void trustCertificate(const QByteArray &pem) { m_trustedPem = pem; }
    const QByteArray &trustedCertificate() const { return m_trustedPem; }

Q_SIGNALS:
    void popupOpened(QWidget *browser);
    void popupClosed();
    // The page could not be loaded.
    void loadFailed(const QString &url);

private:
    QByteArray m_trustedPem;
};

// Pages load over https only, or from a local file (the tests' stand-in pages).
bool allowedPageUrl(const QUrl &url);
// Whether `target` lies within the site of `page` (same scheme and host, or both local files):
// a popup may navigate only there.
bool sameSite(const QUrl &page, const QUrl &target);

}   // namespace korvo
