#pragma once

#include <QString>

namespace korvo {

// The client's work folder. Paths are written as the system names them ("C:\KORVO\REPORT",
// "c:\korvo\excel\" + name); under "C:\KORVO" they map into a local folder: the settings file's
// [client] workdir, default ~/korvo. Sub-folder and file names are kept; a name whose folder
// entry already exists with other letter case reuses that entry, so "C:\KORVO\REPORT" and
// "c:\korvo\report\" meet in one folder.
class WorkFolder
{
public:
    // The local root (from settings unless overridden).
    static QString root();
    // Overrides the root for this process (tests, command line); an empty text restores settings.
    static void setRoot(const QString &localFolder);

    // The local path for a system path. Paths outside "C:\KORVO" and relative paths are returned
    // with "\" turned into "/" and no other change. ".." parts under the work folder are dropped,
    // so a mapped path never leaves the work folder.
    static QString map(const QString &systemPath);
    // Creates the mapped folder and its parents. False when that fails.
    static bool ensureFolder(const QString &systemPath);
};

}   // namespace korvo
