#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

class Connection;
struct SignInState;

// One receiver of a notice to customers: a customer of the member and the member company
// behind it.
struct CustNoticeRecipient
{
    QString ccode, cname, cno, tmid;
};

// A receiver that did not get the notice, and why.
struct CustNoticeMiss
{
    QString ccode, cname, reason;
};

// What a notice run did: the number given to each receiving company that got the notice, and
// the receivers that did not.
struct CustNoticeRun
{
    QStringList numbers;
    QList<CustNoticeMiss> missed;
};

// Sends a notice to the users of each recipient's company: the receiving users are those of
// the company's database without a sub-code and not barred from signing in (only their ids are
// read); each company gets one new number of the user's day, one row per user in the own
// database and the same rows in the company's database when it lives on another server. A
// recipient that cannot be reached is recorded in `missed` and the run goes on with the next.
CustNoticeRun sendCustNotice(Connection &member, const SignInState &state,
                             const QList<CustNoticeRecipient> &recipients,
                             const QString &noticeDate, const QString &lastDate,
                             const QString &storedText);

// The message that names the receivers a run missed; '' when it missed none.
QString custNoticeMissedText(const QList<CustNoticeMiss> &missed);

}   // namespace korvo
