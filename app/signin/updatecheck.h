#pragma once

#include <QString>

#include <functional>

namespace korvo {

class AppContext;
class Connection;

// What the version check writes into the main window, and how it closes it.
struct UpdateCheckWindow
{
    std::function<void(const QString &caption)> setCaption;
    std::function<void(int panel, const QString &text)> setPanel;   // status-bar panels 0..3
    std::function<void()> closeMainWindow;                          // runs the close handler
};

// The version check after a successful sign-in: compares the installed version (settings key
// "\Software\korvo", value Ver) with the one the update server publishes in its version file
// (ServerDir + InfoFName, fetched into the exe folder of the work folder), writes the caption and
// the status bar, and decides (`member` is the main window's connection to the member's server):
//   0  go on (also when the update server cannot be reached: a message, then on);
//   1  update: this sign-in's key is given up, the updater is in place, gsUpdaterPath names it;
//  -1  stop: the message was shown and the main window closed.
int fUpdateCheck(AppContext &ctx, Connection &member, const UpdateCheckWindow &window);

// The exe folder of the work folder ("C:\korvo\exe\"), mapped, with a trailing "/".
QString updateExeFolder();

}   // namespace korvo
