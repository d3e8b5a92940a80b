/*
 * Turns recipient rows and lock inputs into the decisions and texts of a request for quotation.
 * The member id and the state of a row are mostly read through three small predicates, and the
 * labels, popup lists and send decision build on them. requestLock and deliveryGroups work from
 * their own inputs instead. Nothing is kept between calls, so an answer is only as fresh as the
 * rows passed in.
 */
#include "purchase/inpfav_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString listEntry(const RfqRecipient &r)
{
    return r.code.leftJustified(4, u' ') + u" : "_s + r.name;
}

}   // namespace

bool isRegistered(const RfqRecipient &r)
{
    const QString id = r.tmid.trimmed();
    return !id.isEmpty() && id != u"X"_s;
}

// The comparison is exact, without trimming, so an empty or unknown state counts as not sent.
bool isSent(const RfqRecipient &r)
{
    return r.state == u"0"_s || r.state == u"1"_s || r.state == u"2"_s;
}

bool isPending(const RfqRecipient &r)
{
    return !isSent(r) && !r.tmid.trimmed().isEmpty();
}

// An "X" row counts as unregistered here, whereas rfqState counts only blank ids as such.
RegistrationLabel registrationLabel(const QList<RfqRecipient> &recipients)
{
    int registered = 0;
    int unregistered = 0;
    for (const RfqRecipient &r : recipients)
        ++(isRegistered(r) ? registered : unregistered);
    if (registered == 0 && unregistered > 0)
        return {u"☞ 미등록 거래처 !"_s, u"red"_s};
    if (registered > 0 && unregistered > 0)
        return {u"☞ 미등록 거래처 포함 !"_s, u"green"_s};
    if (registered > 0)
        return {u"☞ 등록거래처!"_s, u"blue"_s};
    return {};
}

RfqState rfqState(const QList<RfqRecipient> &recipients)
{
    RfqState s;
    for (const RfqRecipient &r : recipients) {
        // Only the first sent row sets the labels. With states "3", "1", "0" the second row
        // decides and gives "(미확인)", although the third has answered.
        if (isSent(r) && !s.sent) {
            s.sent = true;
            s.laAsschk = u"☞ 견적의뢰 발송"_s;
            s.laAsschk1 = r.state == u"1"_s ? u"(미확인)"_s : u"(확인)"_s;
        }
        if (isPending(r))
            ++s.pending;
        if (r.tmid.trimmed().isEmpty())
            ++s.unregistered;
    }
    return s;
}

SlipLock requestLock(const SlipLockInput &input)
{
    SlipLock lock;
    if (input.viewOnly)
        return lock;
    lock.insert = true;
    lock.transfer = !input.state.isEmpty();
    if (!input.dateOpen)
        return lock;
    lock.header = true;
    if (input.state.isEmpty() || input.hasHistory)
        return lock;
    lock.headerBoxes = true;
    lock.gridEditable = true;
    lock.gridAppend = true;
    lock.actions = true;
    return lock;
}

SendStart sendStart(const QList<RfqRecipient> &recipients)
{
    if (recipients.isEmpty())
        return SendStart::NoRecipients;
    const RfqState s = rfqState(recipients);
    // Pending rows are tested before the sent flag, so a partly sent request can be sent again for
    // the remainder.
    if (s.pending > 0)
        return SendStart::Ask;
    return s.sent ? SendStart::AlreadySent : SendStart::NoMembers;
}

SendResultLists sendResultLists(const QList<RfqRecipient> &recipients)
{
    SendResultLists lists;
    for (const RfqRecipient &r : recipients) {
        if (isRegistered(r))
            lists.sent << listEntry(r);
        else
            lists.failed << listEntry(r)
                                + (r.tmid.trimmed().isEmpty() ? u"(미등록)"_s : u"(서버이상)"_s);
    }
    return lists;
}

AnswerLists answerLists(const QList<RfqRecipient> &recipients)
{
    AnswerLists lists;
    for (const RfqRecipient &r : recipients) {
        // An "X" row is left out even if its state says sent.
        if (!isRegistered(r) || !isSent(r))
            continue;
        lists.sent << listEntry(r);
        if (r.state == u"0"_s)
            lists.answered << listEntry(r);
        else if (r.state == u"2"_s)
            lists.answered << listEntry(r) + u"(삭제)"_s;
    }
    return lists;
}

QList<QStringList> deliveryGroups(const QList<RfqTarget> &targets)
{
    QList<QStringList> groups;
    QStringList hosts;   // the host of each group; "" for a group of its own
    for (const RfqTarget &t : targets) {
        if (t.tmid.trimmed().isEmpty())
            continue;
        const QString host = t.host.trimmed();
        // A blank host is not looked up, because it would match the "" stored for an earlier lone
        // recipient. Hosts A, "", A, "" for codes 1 to 4 give the groups {1, 3}, {2} and {4}.
        const qsizetype at = host.isEmpty() ? -1 : hosts.indexOf(host);
        if (at >= 0) {
            groups[at] << t.code;
            continue;
        }
        groups.append(QStringList{t.code});
        // Added for blank hosts too, so that an index in hosts is also the index in groups.
        hosts << host;
    }
    return groups;
}

QString requestNoticeText(const QString &company, const QString &customerName)
{
    return company + u" 에서 "_s + customerName + u" 으로 "_s + u"\r\n"_s
           + u" 견적의뢰서가  도착했습니다!."_s + u"\r\n"_s
           + u"매출관리 => 견적서의뢰조회에서 내용을 확인하십시오."_s;
}

}   // namespace korvo
