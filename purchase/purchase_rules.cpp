/*
 * Maps the state code of an order or receipt to locks, labels and delete questions, keeping
 * nothing between calls. orderLock and receiptLock differ only in the states they call editable;
 * purchaseLock adds the view-only right and the date. The delete functions only describe what to
 * show, so asking, and stopping on a refusal, is up to the caller.
 */
#include "purchase/purchase_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kCancelled = u"사용자가 작업을 취소하였습니다."_s;
const QString kMailedOrder = u"거래처에 메일로 발송된 발주서전표입니다. 삭제하시겠습니까?"_s;

// The part both windows share: view only locks everything, a closed date all but the insert
// button; on an open date `editable` decides the rest.
SlipLock purchaseLock(const SlipLockInput &in, bool editable)
{
    SlipLock lock;
    if (in.viewOnly)
        return lock;
    lock.insert = true;
    // Set before the date check, so an order or receipt on a closed date can still be transferred.
    lock.transfer = !in.state.isEmpty();
    if (!in.dateOpen)
        return lock;
    lock.header = true;
    // The header itself stays open for a state that is not editable; only its boxes, the totals,
    // the actions and the grid close.
    lock.headerBoxes = editable;
    lock.totals = editable;
    lock.actions = editable;
    lock.gridEditable = editable;
    lock.gridAppend = editable;
    return lock;
}

}   // namespace

SlipLock orderLock(const SlipLockInput &in)
{
    return purchaseLock(in, in.state == u"3"_s || in.state == u"4"_s);
}

SlipLock receiptLock(const SlipLockInput &in)
{
    return purchaseLock(in, in.state == u"3"_s);
}

OrderStateDisplay orderStateDisplay(const QString &state)
{
    if (state == u"1"_s || state == u"5"_s)
        return {u"☞ 발주 미확인"_s, u"※ 발주발송된 전표입니다."_s, true};
    if (state == u"0"_s || state == u"6"_s)
        return {u"☞ 발주 확인"_s, u"※ 발주발송된 전표입니다."_s, true};
    if (state == u"4"_s)
        return {u"☞ 발주 미확인"_s, u"※ E-mail로 발주발송된 전표입니다."_s, true};
    // A written order ("3") and an unknown state have no labels and no send date.
    return {};
}

QString sendDateText(const QString &senddate)
{
    const QString d = senddate.trimmed();
    // Only the length is checked, after trimming: "20260105" gives "2026.01.05", while "202601"
    // leaves the prefix alone.
    if (d.size() != 8)
        return u"발송일 :"_s;
    return u"발송일 :"_s + d.left(4) + u"."_s + d.mid(4, 2) + u"."_s + d.mid(6, 2);
}

DeleteQuestion orderLineDelete(const QString &state)
{
    if (state == u"0"_s || state == u"1"_s || state == u"5"_s || state == u"6"_s)
        return {true, u"거래처에서 확인된 발주서 입니다. 삭제할 수 없습니다."_s, QString(),
                QString()};
    if (state == u"4"_s)
        return {false, kMailedOrder, u"삭제"_s, QString()};
    return {false, u"삭제하시겠습니까? "_s, u"삭제"_s, kCancelled};
}

DeleteQuestion orderDelete(const QString &state)
{
    if (state == u"4"_s)
        return {false, kMailedOrder, u"삭제"_s, QString()};
    return {false, u"전표를 삭제하시겠습니까? "_s, u"전표삭제"_s, kCancelled};
}

DeleteQuestion receiptLineDelete(const QString &state, bool invoiced)
{
    // Tested before the invoice, so a confirmed line that is also invoiced gets this shorter
    // message.
    if (state == u"0"_s)
        return {true, u"삭제할 수 없습니다."_s, QString(), QString()};
    if (invoiced)
        return {true, u"세금계산서로 전송된 자재입니다. 삭제할 수 없습니다."_s, QString(),
                QString()};
    return {false, u"삭제하시겠습니까? "_s, u"삭제"_s, kCancelled};
}

QString receivedLineQuestion()
{
    return u"입고전표로 전송된 자재입니다.\r\r삭제하면 입고전표와의 연결도 함께 삭제됩니다. 삭제하시겠습니까?"_s;
}

}   // namespace korvo
