// The business-card, cash-book and after-service rules that need neither widgets nor data.
#include "aids/as_rules.h"
#include "aids/busicard_rules.h"
#include "aids/cash_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

TEST(BusiCardRules, GroupEntriesAreFoundByTheirCodeNotByPosition)
{
    // Codes with gaps: a position would put the "05" card into nothing (index 5) and the "01"
    // card into the right one only by chance.
    const QStringList entries = {cardGroupEntry(u"00"_s, u"업무"_s),
                                 cardGroupEntry(u"01"_s, u"거래처"_s),
                                 cardGroupEntry(u"05"_s, u"친구"_s)};
    // An entry is the code in brackets, a space and the name. cardGroupCode reads the code back
    // out of such a text, so the format and its parser have to change together.
    EXPECT_EQ(entries[2], u"[05] 친구"_s);
    const struct
    {
        QString code;
        int index;
    } cases[] = {{u"00"_s, 0},    {u"01"_s, 1},  {u"05"_s, 2}, {u"02"_s, -1},
                 {QString(), -1}, {u"AB"_s, -1}, {u"05 "_s, 2}};
    // "05 " with a trailing blank still finds index 2. A code no entry has, an empty one and "AB"
    // give -1 rather than falling back to the first entry.
    for (const auto &c : cases)
        EXPECT_EQ(cardGroupIndex(entries, c.code), c.index) << qPrintable(c.code);
    EXPECT_EQ(cardGroupCode(u"[07] 가족"_s), u"07"_s);
    // Text without a bracketed code yields an empty code, not the text itself.
    EXPECT_EQ(cardGroupCode(u"가족"_s), QString());
}

TEST(BusiCardRules, OnlyWebPagesAndOneMailAddressReachTheShell)
{
    const struct
    {
        QString stored, target;
    } pages[] = {
        {u"https://www.example.co.kr/a?b=1"_s, u"https://www.example.co.kr/a?b=1"_s},
        {u"www.example.co.kr"_s, u"http://www.example.co.kr"_s},
        {u"file:///etc/passwd"_s, QString()},
        {u"javascript:alert(1)"_s, QString()},
        {u"ftp://example.com"_s, QString()},
        {u"   "_s, QString()},
    };
    for (const auto &p : pages)
        EXPECT_EQ(cardPageTarget(p.stored), p.target) << qPrintable(p.stored);
    // Blanks around the address are trimmed, but one inside it refuses the whole text. So do "?",
    // which in a mailto link starts extra header fields, and ",", which adds a second recipient.
    EXPECT_EQ(cardMailTarget(u" kim@example.com "_s), u"mailto:kim@example.com"_s);
    for (const QString &bad :
         {u"kim"_s, u""_s, u"a@b.com?attach=/etc/passwd"_s, u"a@b.com,c@d.com"_s, u"a b@c.com"_s})
        EXPECT_EQ(cardMailTarget(bad), QString()) << qPrintable(bad);
}

TEST(CashRules, SeedsOfBothKinds)
{
    const QList<CashAccountSeed> &expense = cashAccountSeeds(kCashExpense);
    // The size is asserted first because first() and last() may not be called on an empty list.
    ASSERT_EQ(expense.size(), 12);
    EXPECT_EQ(expense.first().code, u"01"_s);
    EXPECT_EQ(expense.first().name, u"복리후생비"_s);
    EXPECT_EQ(expense.last().code, u"12"_s);
    EXPECT_EQ(expense.last().name, u"잡비"_s);
    const QList<CashAccountSeed> &income = cashAccountSeeds(kCashIncome);
    ASSERT_EQ(income.size(), 1);
    EXPECT_EQ(income.first().name, u"현금인출"_s);
    // A kind that is neither expense nor income has no seeds; it does not fall back to one of the
    // two lists.
    EXPECT_TRUE(cashAccountSeeds(u"기타"_s).isEmpty());
}

TEST(CashRules, ANewRowStaysInThePeriodItWasMadeIn)
{
    // The server's day is kept when it lies within the period, both ends included. Otherwise the
    // period's last day is taken, even for a future period: 20261213 against 20270101-20270131
    // gives 20270131, not the first day.
    const struct
    {
        QString server, from, to, day;
    } cases[] = {
        {u"20261213"_s, u"20261201"_s, u"20261231"_s, u"20261213"_s},
        {u"20261213"_s, u"20261213"_s, u"20261213"_s, u"20261213"_s},
        {u"20261213"_s, u"20261101"_s, u"20261130"_s, u"20261130"_s},   // a past period
        {u"20261213"_s, u"20270101"_s, u"20270131"_s, u"20270131"_s},   // a future one
    };
    for (const auto &c : cases)
        EXPECT_EQ(cashNewRowDate(c.server, c.from, c.to), c.day) << qPrintable(c.from);
}

TEST(CashRules, ReadingNeverDependsOnTheClosingOnlyEditingDoes)
{
    // Editing needs both an open period and a user who is not view-only, so just one of the four
    // combinations allows it.
    const struct
    {
        bool viewOnly, open, edit;
    } cases[] = {{false, true, true},
                 {false, false, false},
                 {true, true, false},
                 {true, false, false}};
    for (const auto &c : cases) {
        const CashLock lock = cashLock(c.viewOnly, c.open);
        EXPECT_TRUE(lock.canRead);
        EXPECT_EQ(lock.canEdit, c.edit) << c.viewOnly << c.open;
    }
}

TEST(CashRules, RunningBalanceStartsAtTheCarriedAmount)
{
    // Each pair adds its first amount and subtracts its second from the balance before it: 1000 +
    // 500 = 1500, 1500 - 2000 = -500, -500 - 300 = -800. A default Decimal counts as zero, and a
    // negative balance is carried on as it is.
    const QList<Decimal> balances = cashRunningBalance(Decimal(1000), {{Decimal(500), Decimal(0)},
                                                                       {Decimal(0), Decimal(2000)},
                                                                       {Decimal(), Decimal(300)}});
    ASSERT_EQ(balances.size(), 3);
    EXPECT_EQ(balances[0].toText(), u"1500"_s);
    EXPECT_EQ(balances[1].toText(), u"-500"_s);
    EXPECT_EQ(balances[2].toText(), u"-800"_s);
    // Without rows there are no balances; the carried amount gets no line of its own.
    EXPECT_TRUE(cashRunningBalance(Decimal(), {}).isEmpty());
    EXPECT_EQ(cashExportName(u"20261201"_s, u"20261213"_s), u"금전출납부(20261201-20261213).xls"_s);
}

TEST(AsRules, AMobileNumberSplitsByItsLength)
{
    // The last four digits and the first three are fixed, and the middle takes the rest:
    // 01012345678 leaves 1234, ten digits leave three. Text without digits gives three empty
    // parts.
    const struct
    {
        QString stored, prefix, middle, last;
    } cases[] = {
        {u"010-1234-5678"_s, u"010"_s, u"1234"_s, u"5678"_s},
        {u"01012345678"_s, u"010"_s, u"1234"_s, u"5678"_s},
        {u"011-234-5678"_s, u"011"_s, u"234"_s, u"5678"_s},
        {u"0212345678"_s, u"021"_s, u"234"_s, u"5678"_s},   // a prefix outside the list is kept
        {QString(), QString(), QString(), QString()},
        {u"--"_s, QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        const std::array<QString, 3> parts = asMobileParts(c.stored);
        EXPECT_EQ(parts[0], c.prefix) << qPrintable(c.stored);
        EXPECT_EQ(parts[1], c.middle) << qPrintable(c.stored);
        EXPECT_EQ(parts[2], c.last) << qPrintable(c.stored);
    }
    EXPECT_EQ(asTelephone(u"02"_s, u"123-4567"_s), u"02-123-4567"_s);
    // An empty area code adds no leading hyphen.
    EXPECT_EQ(asTelephone(QString(), u"1588-0000"_s), u"1588-0000"_s);
}

TEST(AsRules, ProcessingDatesMonthsAndKinds)
{
    // An empty date is accepted. Otherwise eight digits must form a real calendar day, so 29
    // February passes in 2024 and fails in 2023.
    for (const QString &good : {QString(), u"20261213"_s, u"20240229"_s})
        EXPECT_TRUE(asProcessDateValid(good)) << qPrintable(good);
    for (const QString &bad : {u"2026121"_s, u"20261332"_s, u"20230229"_s, u"2026.12.1"_s})
        EXPECT_FALSE(asProcessDateValid(bad)) << qPrintable(bad);
    // The range runs from the month before to the given month. January has to step back over the
    // year, 202701 to 202612, where subtracting one would give 202700.
    EXPECT_EQ(asOrderMonths(u"202701"_s).from, u"202612"_s);
    EXPECT_EQ(asOrderMonths(u"202701"_s).to, u"202701"_s);
    EXPECT_EQ(asOrderMonths(u"202612"_s).from, u"202611"_s);
    EXPECT_TRUE(asRangeValid(u"202611"_s, u"202612"_s));
    EXPECT_FALSE(asRangeValid(u"202612"_s, u"202611"_s));
    EXPECT_EQ(asKindName(4), u"A/S"_s);
    EXPECT_EQ(asKindName(5), u"기타"_s);
    // A number without a name of its own reads like kind 5.
    EXPECT_EQ(asKindName(9), u"기타"_s);
}

}   // namespace
}   // namespace korvo
