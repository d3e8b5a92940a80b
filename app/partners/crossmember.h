#pragma once

#include "platform/data/result.h"

#include <QString>

#include <functional>

namespace korvo {

class Connection;
struct SignInState;

// The questions that every exchange of documents between members asks, answered on the
// signed-in member's own database (`member`: its connection), which reaches the central
// database at gsBaseDbAddress and the databases of other servers through the server's links.
// No value is ever pasted into SQL text. Errors of the servers come back as results.

// Member id of the company behind one of the member's customers (matched on the business
// registration number in the central database); '' when there is none or the code is blank.
Result<QString> fCustMember(Connection &member, const SignInState &state,
                            const QString &customerCode);
// Application-server host of a member; '' when the member or its host is not on record.
Result<QString> fMemberServer(Connection &member, const SignInState &state,
                              const QString &memberId);
// Database address of an application-server host; '' when serverinfo does not know it.
Result<QString> fServerAddress(Connection &member, const SignInState &state, const QString &host);

// Writes one notice of user `sid` on day `sdate` to member `targetMemberId` in one work unit
// with its copy in the receiver's database at `address` ('' when the receiver shares the
// member's database): both or neither (see runCrossServerUnit). `add` runs korvo_notice_add on
// `member` and answers the notice's number, which is returned.
Result<QString> addNoticeUnit(Connection &member, const QString &address, const QString &sid,
                              const QString &sdate, const QString &targetMemberId,
                              const std::function<Result<QString>()> &add);

// Posts a notice from the signed-in user to member `targetMemberId`, for all of its users: a
// row in the member's own database under the next notice number of this user and day, and the
// same row in the receiver's database when the receiver lives on another application server
// (when its server is not on record only the own row is written). Returns the number, or ''
// when the target is blank. Both rows or neither: when the copy fails nothing is kept and the
// error is returned.
Result<QString> pUserNotice(Connection &member, const SignInState &state,
                            const QString &targetMemberId, const QString &text);

// The key of one notice row.
struct NoticeKey
{
    QString mid, sid, sdate, fid, tmid, no;
};

// Marks a notice read (viewchk "1") in the reader's database and, when the sender lives on
// another application server, in the sender's database too. The answer is false when the
// sender's copy could not be marked (the reader's mark stays); an error when the reader's own
// database refused.
Result<bool> pUserNoticeMarkRead(Connection &member, const SignInState &state,
                                 const NoticeKey &key);

}   // namespace korvo
