#pragma once

#include "app/kit/slipstate.h"

#include <QList>
#include <QString>
#include <QStringList>

// Pure rules of the request-for-quotation window: how far a request may be changed, what its
// recipient labels and lists say, which recipients a send delivers together and the notice a
// recipient gets. No widgets, no server.

namespace korvo {

// One recipient row of a request (assest): customer code and name, member id ("" no member,
// "X" its copy failed) and state ("3" written or failed, "1" sent, "0" answered, "2" deleted by
// the recipient).
struct RfqRecipient
{
    QString code, name, tmid, state;
};

bool isRegistered(const RfqRecipient &r);   // a member id other than "X"
bool isSent(const RfqRecipient &r);         // state "0", "1" or "2"
// Still to be sent and sendable: state "3" with a member id (also "X": looked up again).
bool isPending(const RfqRecipient &r);

// The registration label over the recipient grid and its colour name ("" when empty).
struct RegistrationLabel
{
    QString text;
    QString color;
};
RegistrationLabel registrationLabel(const QList<RfqRecipient> &recipients);

// The request's sent state: the labels shown once at least one recipient was sent ("☞ 견적의뢰
// 발송", and "(미확인)" or "(확인)" by the first sent row), how many recipients are still
// pending and how many are no members.
struct RfqState
{
    bool sent = false;
    QString laAsschk, laAsschk1;
    int pending = 0;
    int unregistered = 0;
};
RfqState rfqState(const QList<RfqRecipient> &recipients);

// The lock of a request: view only locks everything; a closed date leaves only "전표추가"; a
// written request is open; a sent one keeps only its header panel (the title box) open.
// `transfer` ("발주서전송") follows the view-only right and needs a request.
SlipLock requestLock(const SlipLockInput &input);

// What "의뢰발송" does before it asks.
enum class SendStart { NoRecipients, AlreadySent, NoMembers, Ask };
SendStart sendStart(const QList<RfqRecipient> &recipients);

// "의뢰발송현황": the recipients sent ("발송 성공!") and not sent ("발송 실패!", marked
// "(미등록)" or "(서버이상)"), each "code : name" with the code padded to four characters.
struct SendResultLists
{
    QStringList sent, failed;
};
SendResultLists sendResultLists(const QList<RfqRecipient> &recipients);
// "의뢰확인현황": the recipients the request went to, and those that answered (a deleted
// request marked "(삭제)").
struct AnswerLists
{
    QStringList sent, answered;
};
AnswerLists answerLists(const QList<RfqRecipient> &recipients);

// A recipient still to be sent as the server names it: code, member id ("" when its customer
// is no member any more) and the member's server ("" when none is on record).
struct RfqTarget
{
    QString code, tmid, host;
};
// The deliveries of one send, in list order: the recipients of one server go together (one
// copy there); a recipient without a server on record goes alone; one without a member id
// is not delivered.
QList<QStringList> deliveryGroups(const QList<RfqTarget> &targets);

// The notice a recipient gets: `company` sends to the recipient named `customerName`.
QString requestNoticeText(const QString &company, const QString &customerName);

}   // namespace korvo
