// The purchase windows' pure rules: the lock tables of orders and receipts, the order's state
// labels and the delete questions.
#include "purchase/purchase_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Checks the rules as plain calls, with no window or database behind them. A lock row pairs three
// inputs with the outcome expected of them: input() builds the rule's argument from the row, and
// expectLock() holds the returned lock against the same row. The label and delete tests pass state
// codes in directly and compare Korean texts exactly, so a reworded text must change here too.
struct LockCase
{
    bool viewOnly;
    bool dateOpen;
    const char16_t *state;
    // editable stands for five flags of the lock at once, from headerBoxes to gridAppend; a rule
    // that sets them apart needs more columns here.
    bool insert, header, editable, transfer;
};

void expectLock(const SlipLock &l, const LockCase &c)
{
    const QString at = u"view %1 open %2 state '%3'"_s.arg(c.viewOnly)
                           .arg(c.dateOpen)
                           .arg(QString::fromUtf16(c.state));
    EXPECT_EQ(l.insert, c.insert) << qPrintable(at);
    EXPECT_EQ(l.header, c.header) << qPrintable(at);
    EXPECT_EQ(l.headerBoxes, c.editable) << qPrintable(at);
    EXPECT_EQ(l.totals, c.editable) << qPrintable(at);
    EXPECT_EQ(l.actions, c.editable) << qPrintable(at);
    EXPECT_EQ(l.gridEditable, c.editable) << qPrintable(at);
    EXPECT_EQ(l.gridAppend, c.editable) << qPrintable(at);
    EXPECT_EQ(l.transfer, c.transfer) << qPrintable(at);
}

SlipLockInput input(const LockCase &c)
{
    SlipLockInput in;
    in.viewOnly = c.viewOnly;
    in.dateOpen = c.dateOpen;
    in.state = QString::fromUtf16(c.state);
    return in;
}

TEST(PurchaseRules, ReceiptLockByDateAndState)
{
    // Read by column: insert depends on viewOnly alone, header also needs an open date, and
    // editable needs state 3 on top. So state 0 on an open date keeps insert, header and transfer
    // but locks the rest. An empty state loses the transfer as well.
    const LockCase cases[] = {
        // open date: only a written receipt may change; the tax transfer stays
        {false, true, u"3", true, true, true, true},
        {false, true, u"0", true, true, false, true},
        {false, true, u"1", true, true, false, true},
        {false, true, u"4", true, true, false, true},
        {false, true, u"", true, true, false, false},
        // closed date: header, lines and actions locked whatever the state
        {false, false, u"3", true, false, false, true},
        {false, false, u"0", true, false, false, true},
        // view only: nothing, not even the transfer
        {true, true, u"3", false, false, false, false},
        {true, false, u"0", false, false, false, false},
    };
    for (const LockCase &c : cases)
        expectLock(receiptLock(input(c)), c);
}

TEST(PurchaseRules, OrderLockKeepsMailedOrdersOpen)
{
    // State 4 is where orders differ from receipts: its lines stay editable here, though a closed
    // date still locks them.
    const LockCase cases[] = {
        {false, true, u"3", true, true, true, true},
        {false, true, u"4", true, true, true, true},
        {false, true, u"1", true, true, false, true},
        {false, true, u"5", true, true, false, true},
        {false, true, u"0", true, true, false, true},
        {false, true, u"6", true, true, false, true},
        {false, false, u"4", true, false, false, true},
        {true, true, u"3", false, false, false, false},
    };
    for (const LockCase &c : cases)
        expectLock(orderLock(input(c)), c);
}

TEST(PurchaseRules, OrderStateLabels)
{
    struct Case
    {
        // green is compared with laOrdchk and red with lblOrd. States 1 and 5 share both texts, as
        // do 0 and 6, while 4 pairs the green text of 1 with a red one of its own.
        const char16_t *state, *green, *red;
        bool sendDate;
    } cases[] = {
        {u"1", u"☞ 발주 미확인", u"※ 발주발송된 전표입니다.", true},
        {u"5", u"☞ 발주 미확인", u"※ 발주발송된 전표입니다.", true},
        {u"0", u"☞ 발주 확인", u"※ 발주발송된 전표입니다.", true},
        {u"6", u"☞ 발주 확인", u"※ 발주발송된 전표입니다.", true},
        {u"4", u"☞ 발주 미확인", u"※ E-mail로 발주발송된 전표입니다.", true},
        {u"3", u"", u"", false},
        {u"", u"", u"", false},
    };
    for (const Case &c : cases) {
        const OrderStateDisplay d = orderStateDisplay(QString::fromUtf16(c.state));
        EXPECT_EQ(d.laOrdchk, QString::fromUtf16(c.green));
        EXPECT_EQ(d.lblOrd, QString::fromUtf16(c.red));
        EXPECT_EQ(d.showSendDate, c.sendDate);
    }
    // The eight digits split 4-2-2, and an empty date leaves the bare prefix without dots.
    EXPECT_EQ(sendDateText(u"20261213"_s), u"발송일 :2026.12.13"_s);
    EXPECT_EQ(sendDateText(QString()), u"발송일 :"_s);
}

TEST(PurchaseRules, DeleteQuestions)
{
    // These four are the states whose lines orderLock() keeps closed even on an open date.
    for (const QString &sent : {u"0"_s, u"1"_s, u"5"_s, u"6"_s}) {
        const DeleteQuestion q = orderLineDelete(sent);
        EXPECT_TRUE(q.refused);
        EXPECT_EQ(q.text, u"거래처에서 확인된 발주서 입니다. 삭제할 수 없습니다."_s);
    }
    const DeleteQuestion mailed = orderLineDelete(u"4"_s);
    EXPECT_FALSE(mailed.refused);
    EXPECT_EQ(mailed.caption, u"삭제"_s);
    EXPECT_TRUE(mailed.cancelMessage.isEmpty());   // No cancels silently
    const DeleteQuestion written = orderLineDelete(u"3"_s);
    EXPECT_EQ(written.text, u"삭제하시겠습니까? "_s);
    EXPECT_EQ(written.cancelMessage, u"사용자가 작업을 취소하였습니다."_s);

    EXPECT_EQ(orderDelete(u"4"_s).text,
              u"거래처에 메일로 발송된 발주서전표입니다. 삭제하시겠습니까?"_s);
    EXPECT_EQ(orderDelete(u"3"_s).caption, u"전표삭제"_s);

    // Either the state or the flag is enough: state 0 gets the refusal text with the flag false,
    // and state 3 is refused once the flag is true.
    EXPECT_EQ(receiptLineDelete(u"0"_s, false).text, u"삭제할 수 없습니다."_s);
    EXPECT_TRUE(receiptLineDelete(u"3"_s, true).refused);
    EXPECT_FALSE(receiptLineDelete(u"3"_s, false).refused);
}

}   // namespace
}   // namespace korvo
