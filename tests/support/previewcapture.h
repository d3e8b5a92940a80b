#pragma once

// Waits for the modal report preview a window opens, keeps the text of its pages and closes it,
// so that a test runs the real print behind a button.
#include "platform/report/reportpreview.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

namespace korvo::test {

// Keeps each page's text, lines joined by newlines, once the preview is up (tried every 20 ms,
// at most `tries` times), then closes it.
inline void closePreviewLater(QStringList &pages, int tries = 200)
{
    QTimer::singleShot(20, qApp, [&pages, tries] {
        auto *preview = qobject_cast<report::ReportPreview *>(QApplication::activeModalWidget());
        if (!preview) {
            if (tries > 0)
                closePreviewLater(pages, tries - 1);
            return;
        }
        for (int p = 0; p < preview->pageCount(); ++p)
            pages << preview->document().pageText(p).join(u'\n');
        preview->reject();
    });
}

}   // namespace korvo::test
