// The pure rules of the stock slip windows: when "전표추가" adds a slip, and the lock.
#include "stock/stockslip_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Feeds the pure slip rules fixed inputs and compares the results, with no window or database
// involved. The insert check returns a single refusal, so rows that break several rules at once
// pin which one wins: view only beats a closed date, and a closed date beats both a slip already
// shown and a missing warehouse. The later tests cover the text for a refusal and the lock flags
// derived from the same three states.
TEST(StockSlipRules, InsertChecksInTheWindowsOrder)
{
    using R = StockInsertRefusal;
    struct Case
    {
        bool viewOnly, dateOpen, slipShown;
        QString scode;
        // When false, an empty ccode with known false is still accepted, as in the second row.
        bool withCustomer;
        QString ccode;
        bool known;
        R expected;
    };
    const Case cases[] = {
        {false, true, false, u"$$$$"_s, true, u"C001"_s, true, R::None},
        {false, true, false, u"$$$$"_s, false, QString(), false, R::None},   // damage: no customer
        {true, true, false, u"$$$$"_s, true, u"C001"_s, true, R::ViewOnly},
        {true, false, true, QString(), true, QString(), false, R::ViewOnly},
        {false, false, false, u"$$$$"_s, true, u"C001"_s, true, R::ClosedDate},
        {false, false, true, QString(), true, QString(), false, R::ClosedDate},
        {false, true, true, u"$$$$"_s, true, u"C001"_s, true, R::SlipShown},
        {false, true, false, QString(), true, u"C001"_s, true, R::NoWarehouse},
        {false, true, false, QString(), false, QString(), false, R::NoWarehouse},
        {false, true, false, u"$$$$"_s, true, QString(), false, R::NoCustomer},
        {false, true, false, u"$$$$"_s, true, u"ZZZZ"_s, false, R::UnknownCustomer},
    };
    for (const Case &c : cases) {
        // Filled by position: swapping neighbouring bools would still compile but test another
        // rule.
        StockInsertInput in{c.viewOnly,     c.dateOpen, c.slipShown, c.scode,
                            c.withCustomer, c.ccode,    c.known};
        EXPECT_EQ(stockInsertCheck(in), c.expected) << c.viewOnly << c.dateOpen << c.slipShown
                                                    << qPrintable(c.scode) << qPrintable(c.ccode);
    }
}

TEST(StockSlipRules, MessagesAndQuestion)
{
    using R = StockInsertRefusal;
    // These two refusals carry no text, so an empty string here means refused silently, not
    // allowed.
    EXPECT_TRUE(stockInsertMessage(R::ViewOnly, true).isEmpty());
    EXPECT_TRUE(stockInsertMessage(R::SlipShown, true).isEmpty());
    EXPECT_EQ(stockInsertMessage(R::ClosedDate, true),
              u"마감일 이전에는 전표의 추가가 불가합니다"_s);
    // The flag changes only the spacing of this message, so both spellings are compared exactly.
    EXPECT_EQ(stockInsertMessage(R::ClosedDate, false),
              u"마감일이전에는 전표의 추가가 불가합니다"_s);
    EXPECT_EQ(
        stockInsertMessage(R::NoCustomer, true),
        u"새로운 전표추가에는 거래처코드가 필요합니다.\r\r거래처코드를 선택하신후에 다시 작업해주십시오.!!"_s);
    // The eight-digit date gains dots, 20261213 becoming 2026.12.13, while the number keeps its
    // leading zeros.
    EXPECT_EQ(stockInsertQuestion(u"제2창고"_s, u"20261213"_s, u"0003"_s),
              u"창고 : 제2창고\r\r2026.12.13 일자에 0003번 전표를 추가합니다"_s);
}

TEST(StockSlipRules, Lock)
{
    struct Case
    {
        bool viewOnly, dateOpen, slipShown;
        // Expected insert, gridEditable and actions, in that order.
        bool insert, lines, picker;
    };
    // On an open date without view only, slipShown swaps insert for line editing while actions
    // stays on; a closed date or view only turns all three off.
    const Case cases[] = {
        {false, true, false, true, false, true},    {false, true, true, false, true, true},
        {false, false, false, false, false, false}, {false, false, true, false, false, false},
        {true, true, false, false, false, false},   {true, true, true, false, false, false},
    };
    for (const Case &c : cases) {
        const SlipLock l = stockSlipLock(c.viewOnly, c.dateOpen, c.slipShown);
        EXPECT_EQ(l.insert, c.insert) << c.viewOnly << c.dateOpen << c.slipShown;
        EXPECT_EQ(l.gridEditable, c.lines) << c.viewOnly << c.dateOpen << c.slipShown;
        EXPECT_EQ(l.actions, c.picker) << c.viewOnly << c.dateOpen << c.slipShown;
        // Stays false in every row, even where existing lines are editable.
        EXPECT_FALSE(l.gridAppend);
    }
}

}   // namespace
}   // namespace korvo
