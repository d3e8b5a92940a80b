#pragma once

#include <QString>

namespace korvo {

// What the version check found out, before it decides anything.
struct UpdateFacts
{
    bool keyOpened = false;        // the settings key of the program exists
    double installed = 0;          // installed version (Ver read as a number; 0 when blank)
    bool fileRead = false;         // the version file was downloaded and read
    double published = 0;          // VER of the version file (0 when absent)
    QString serverDir;             // where the updater is downloaded from (version file)
    QString exeDirUp;              // the updater's file name (version file)
    bool updaterPresent = false;   // "korvoup.exe" is in the program's exe folder
};

enum class UpdateOutcome {
    RunOn,    // go on to the message loop
    Update,   // give up this sign-in, end and open the updater
    Stop,     // the main window is closed and the program ends
};

// What the version check does. A message, when set, is shown first with an OK button.
struct UpdateDecision
{
    UpdateOutcome outcome = UpdateOutcome::RunOn;
    QString message;
    QString caption;
    bool deleteLeftOverIni = false;   // remove "newkorvo.ini" from the exe folder
    bool clearSignInKey = false;      // clear this sign-in's key in the database and key file
    QString updaterName;              // file name of the updater inside the exe folder
    QString updaterUrl;               // download it from here first (empty: nothing to download)

    bool operator==(const UpdateDecision &) const = default;
};

// The decision of the version check, without side effects.
UpdateDecision decideUpdate(const UpdateFacts &facts);

// Whether an update may be fetched from this address: https, or a local file (file:// or an
// absolute path). Plain http and every other scheme are refused.
bool isAllowedUpdateSource(const QString &address);

// Whether a name from the version file is a plain file name that stays inside its folder.
bool isPlainFileName(const QString &name);

// The messages of the version check.
QString updateServerUnreachableText();   // "업데이트 서버에 연결할 수 없습니다!..."
QString updateServerErrorCaption();      // "업데이트 에러"

}   // namespace korvo
