#pragma once

#include "platform/data/result.h"
#include "platform/data/serversettings.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace korvo {

class Connection;
struct SignInState;

// Who is signed in, as the notices, the notice poll and the watchdog need it.
struct NoticeLogin
{
    QString memberId;
    QString prgCode;
    QString userId;
    QString masterUserId;
    QString serverDate;           // the sign-in's server date "yyyymmdd"
    QString sessionKey;           // this computer's sign-in key
    QString memberServer;         // host of the member's own server
    QString baseHost;             // host of the base server
    ServerSettings serverLogin;   // the member's role, for connections of their own
};

// The notices' view of a sign-in state.
NoticeLogin noticeLoginOf(const SignInState &s);

// The unread-notice query: the member's notes to itself and other members' notices to it,
// for this user or for all users ("*"), shown to this program (pgubn empty or "C"), not
// expired on the sign-in's server date, with the sender's company name and the time of the
// read log. Values travel as $1 member, $2 user, $3 date.
QString unreadNoticeSql();
QVariantList unreadNoticeParams(const NoticeLogin &login);

// Number of unread notices for the signed-in user; an error is returned (and logged).
Result<int> countUnreadNotices(Connection &conn, const NoticeLogin &login);
// The unread notices' keys (sender, sending user, addressee user, date, number, addressee
// member), so a poll can tell new notices from those already shown; errors as above.
Result<QStringList> unreadNoticeKeys(Connection &conn, const NoticeLogin &login);

// What one watchdog tick found.
enum class WatchdogVerdict {
    Keep,        // nothing to do (also after an error, which is logged)
    TakenOver,   // another computer signed in with this user id: the program ends
};

// One watchdog tick: reconnects the member connection when it is down, keeps it busy with
// the member row and, for a user sign-in, compares the user's stored key with this computer's.
// A master sign-in is never ended here. Errors are logged, never shown.
WatchdogVerdict watchdogTick(Connection &conn, const NoticeLogin &login);

}   // namespace korvo
