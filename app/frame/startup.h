#pragma once

#include "app/host/formregistry.h"

#include <QStringList>

#include <functional>

namespace korvo {

class AppContext;
class Connection;
class HiddenPage;
class TfrmMain;
struct UpdateCheckWindow;

// Makes the main window's hidden web page (the program's web layer), as a child of `host`.
using HiddenPageMaker = std::function<HiddenPage *(QWidget *host)>;

// Runs the client: the single-instance guard before any window, the main window with its
// windows registered (the common services' own, then `registerForms` for the subsystem folders),
// the sign-in, the version check and the message loop. `makeWebBrowser` gives the main window
// its hidden page (the address lookup); without it the lookup is not offered. Returns the exit
// code.
int runApplication(int argc, char *argv[], const FormRegistration &registerForms = {},
                   const HiddenPageMaker &makeWebBrowser = {});

// Why the program cannot show its windows on a screen of `depth` bits per pixel (the toolkit
// paints nothing below 16 bits: every window would stay black); empty when it can.
QString screenDepthProblem(int depth);

// The program's name, the title that captions the standard boxes, and its icon.
void setUpApplication();

// How the version check writes into the main window: caption, status panels, closing.
UpdateCheckWindow updateCheckWindowOf(TfrmMain &frmMain);

// The address suffix of the command line (exactly one parameter), else the settings key's IP
// value, else empty.
QString serverIpFrom(const QStringList &arguments);

// The life of the program once the main window exists: shows it, runs the sign-in and the
// version check, then the message loop. Returns when the program is to end.
int pLogo(AppContext &ctx, TfrmMain &frmMain);

// The main window's stop handler: gives up this sign-in's key (database, then key file), closes
// the member connection and ends the application. Every error is swallowed.
void FormClose(AppContext &ctx, Connection &member);

// Destroys the data modules, the last created first, and leaves the message loop.
void pAppTerminate(AppContext &ctx);

}   // namespace korvo
