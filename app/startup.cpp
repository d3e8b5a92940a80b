/*
 * Shows a maximized main window around an empty MDI area and blocks in the event loop until it
 * ends.
 */
#include "app/startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

using namespace Qt::StringLiterals;

namespace korvo {

int runApplication(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(u"korvo"_s);
    app.setApplicationDisplayName(u"(주)제림 dud arudoz KorvoPro"_s);

    // Declared after the application, so it is destroyed first, along with its child area.
    QMainWindow frame;
    frame.setObjectName(u"frmMain"_s);
    frame.setWindowTitle(u"(주)제림 dud arudoz KorvoPro"_s);
    auto *area = new QMdiArea(&frame);
    area->setObjectName(u"mdiArea"_s);
    frame.setCentralWidget(area);
    frame.showMaximized();
    return app.exec();
}

} // namespace korvo
