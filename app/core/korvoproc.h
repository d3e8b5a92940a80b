#pragma once

#include "platform/data/serversettings.h"

#include <QString>
#include <QStringList>

#include <array>

namespace korvo {

// The sign-in state: written once by the sign-in and read by every window for its queries,
// captions and defaults. Strings start empty, numbers 0 and flags false; only the settings and
// warehouse windows and the closing check change a few of them afterwards (gsCloseDay,
// gsCloseFree, gsUprNames, giDefaultUpr, giSiteCount).
struct SignInState
{
    QString gsMemberId;       // member id, upper case, at most 10 characters
    QString gsMasterUserId;   // the member's master id (mmsid)
    QString gsMasterUserPw;   // mmspw as stored: a salted hash; check typed text with crypt()
    QString gsCompanyName;    // ename of the member's own enter row; empty when it has none
    QString gsPrgCode;        // program code "11"
    QString gsUserId;         // user id, or the master id after a master sign-in
    QString gsUserName;       // puname; "관리자" after a master sign-in
    QString gsUserPhone;      // pthp of the user; empty after a master sign-in
    QString gsServerDate;     // server date "yyyymmdd", read once at sign-in
    QString gsWorkDir;        // work folder (with its "REPORT" subfolder)
    QString gsDefaultScode;   // "$$$$", the head-office warehouse
    QString gsDefaultSname;   // its name as stored ("본사창고" when the sign-in created it)
    int giSiteCount = 0;      // number of the member's warehouses; 1 means a single warehouse
    QString gsOptionDone;     // "1" when the member has a settings row, "0" when not
    QString gsOptionState;    // "0" when the member has a settings row, "NO" when not
    QString gsCloseDay;       // closing day of the month, two digits; empty without settings
    QString gsCloseFree;      // "yyyymmdd": the day on which closed dates are open; or empty
    std::array<QString, 8> gsUprNames;   // names of the eight prices; [k - 1] names price k
    int giDefaultUpr = 0;        // default price column 0..7; -1 when blank or without settings
    bool gbAdminLogin = false;   // true after a master sign-in
    QString gsSessionKey;        // this computer's sign-in key (decimal, at most 10 digits)
    QString gsSiteWord;          // "지점" for a material seller, "현장" otherwise
    QString gsBaseHost;          // host of the base server (its backup after a fall-back)
    QString gsBaseDbAddress;     // database address of the central database
    QString gsMemberServer;      // host of the member's own server
    ServerSettings login;        // the member's role and password, for every further connection
    QString gsServerIP;          // address suffix from the command line or the IP setting
    QString gsUpdaterPath;       // updater to open after the windows are gone

    // Fixed hosts: deployment settings, read from the settings file at start.
    QString gsBaseBackupHost;    // backup host of the base server
    QString gsGroupBackupHost;   // backup host of the first server group
    QString gsNewMemberHost;     // server that takes new members (sign-up)
};

// Default name of price k (1..8): "표준단가", "공시단가", then "단가1" to "단가6".
QString defaultUprName(int k);

// The eight price names from the stored names (meuprname1..8; missing entries count as blank):
// each blank name falls back on its own default.
std::array<QString, 8> uprNamesFrom(const QStringList &stored);

}   // namespace korvo
