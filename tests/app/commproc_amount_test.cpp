/*
 * Checks the amount functions with tables of cases: reading an amount from text, formatting it,
 * cutting off its fraction and sharing a document's whole-won figure among its lines. Amounts are
 * written as text and turned into Decimal, so no binary fraction enters an expected value. The
 * sharing is tested twice, first for its sums and then for giving each line the same share in
 * every order of the lines.
 */
#include "app/core/commproc.h"

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Takes Latin-1 text only, which is enough for digits, sign and point.
Decimal dec(const char *text)
{
    return Decimal::fromText(QString::fromLatin1(text));
}

TEST(CommprocAmount, StrToAmount)
{
    struct Case
    {
        QString text;
        bool ok;
        const char *value;
    };
    // Blank text is a valid 0. Commas, blanks, brackets, braces, # and the letters KRW are dropped
    // before the number is read, but a tab, the won sign and other words make the text invalid. A
    // minus counts only in front, so 1-2 fails.
    const Case cases[] = {
        {u""_s, true, "0"},
        {u"   "_s, true, "0"},
        {u"1,234,567"_s, true, "1234567"},
        {u"[1,234]"_s, true, "1234"},
        {u"{ 12.5 }"_s, true, "12.5"},
        {u"#1,000"_s, true, "1000"},
        {u"-3,000"_s, true, "-3000"},
        {u"KRW 500"_s, true, "500"},
        {u"5."_s, true, "5"},
        {u".25"_s, true, "0.25"},
        {u"1000원"_s, false, nullptr},   // the Korean word for won is not dropped
        {u"₩1000"_s, false, nullptr},
        {u"1.2.3"_s, false, nullptr},
        {u"abc"_s, false, nullptr},
        {u"1-2"_s, false, nullptr},
        {u"\t5"_s, false, nullptr},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of what is expected, so the case passes only if the function sets
        // it.
        bool ok = !c.ok;
        const Decimal value = fStrToAmount(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text.toStdString();
        if (c.ok)
            EXPECT_EQ(value, dec(c.value)) << c.text.toStdString();
        else
            EXPECT_TRUE(value.isNull()) << c.text.toStdString();
    }
}

TEST(CommprocAmount, Formats)
{
    struct Case
    {
        const char *amount;
        QString amountText;
        QString widthText;
        QString shortest;
    };
    // The three texts follow different rules. amountText rounds to two places and drops trailing
    // zeros; widthText rounds to whole numbers and pads to 6; shortest keeps every digit. Halves
    // go away from zero, so -1234.5 becomes -1,235. The width is a minimum: 1,234,568 takes nine
    // places and is not cut. An exact 0 is blank in the first two, while 0.001 gives 0 in the
    // first.
    const Case cases[] = {
        {"0", u""_s, u"      "_s, u"0"_s},
        {"1234567.891", u"1,234,567.89"_s, u"1,234,568"_s, u"1234567.891"_s},
        {"-1234.5", u"-1,234.5"_s, u"-1,235"_s, u"-1234.5"_s},
        {"999.995", u"1,000"_s, u" 1,000"_s, u"999.995"_s},
        {"12.50", u"12.5"_s, u"    13"_s, u"12.5"_s},
        {"0.001", u"0"_s, u"      "_s, u"0.001"_s},
        {"100", u"100"_s, u"   100"_s, u"100"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fFormatAmount(dec(c.amount)), c.amountText) << c.amount;
        EXPECT_EQ(fFormatAmountW(dec(c.amount), 6), c.widthText) << c.amount;
        EXPECT_EQ(fFloatToStrDef(dec(c.amount)), c.shortest) << c.amount;
    }
    // Null is treated like zero by both functions: one writes 0, the other nothing.
    EXPECT_EQ(fFloatToStrDef(Decimal()), u"0"_s);
    EXPECT_EQ(fFormatAmount(Decimal()), u""_s);
}

TEST(CommprocAmount, FormatsOfText)
{
    // Empty text gives a bare 0 without padding, although the width is 12; a written 0 is padded,
    // as the third line shows.
    EXPECT_EQ(fFormatNumW(u""_s, 12), u"0"_s);
    EXPECT_EQ(fFormatNumW(u" 1234567 "_s, 12), u"   1,234,567"_s);
    EXPECT_EQ(fFormatNumW(u"0"_s, 4), u"   0"_s);
    // All 17 digits have to survive, more than a double can hold exactly, and the 22 characters go
    // past the width of 16 uncut.
    EXPECT_EQ(fFormatNumW(u"12345678901234567"_s, 16), u"12,345,678,901,234,567"_s);
    bool ok = true;
    EXPECT_EQ(fFormatNumW(u"12원"_s, 12, &ok), u""_s);
    EXPECT_FALSE(ok);

    // Here the third decimal is rounded, .125 to .13, and zero is written as 0 where fFormatAmount
    // leaves a blank.
    EXPECT_EQ(fFormatAmountL(u"1234567.125"_s), u"1,234,567.13"_s);
    EXPECT_EQ(fFormatAmountL(u"0"_s), u"0"_s);
    EXPECT_EQ(fFormatAmountL(u""_s), u"0"_s);
    EXPECT_EQ(fFormatAmountL(u"x.y.z"_s, &ok), u""_s);
    EXPECT_FALSE(ok);
}

TEST(CommprocAmount, Truncate)
{
    struct Case
    {
        const char *amount;
        const char *whole;
    };
    // The fraction is cut toward zero, so -12.99 gives -12 where rounding down would give -13.
    const Case cases[] = {
        {"12.99", "12"}, {"-12.99", "-12"}, {"0.0005", "0"},
        {"-0.5", "0"},   {"100", "100"},    {"999999999999.9", "999999999999"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fTruncAmount(dec(c.amount)), dec(c.whole)) << c.amount;
}

// Line numbers 1, 2, ... for n lines.
QList<Decimal> numbered(qsizetype n)
{
    QList<Decimal> numbers;
    for (int i = 1; i <= n; ++i)
        numbers << Decimal(i);
    return numbers;
}

// The items of a document in whole won add up to the document's whole-won figure: rounded down,
// then the won still missing to the largest fractions (the lower line number on a tie).
TEST(CommprocAmount, WholeWonSharesAddUpToTheDocument)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        const char *whole;
        QStringList shares;
    };
    const QList<Case> cases{
        {"two half won under 1", {u"0.5"_s, u"0.5"_s}, "1", {u"1"_s, u"0"_s}},
        {"largest fraction first", {u"0.3"_s, u"0.6"_s, u"0.1"_s}, "1", {u"0"_s, u"1"_s, u"0"_s}},
        {"whole items stay", {u"1000"_s, u"2000"_s}, "3000", {u"1000"_s, u"2000"_s}},
        {"three of 0.4 under 1", {u"0.4"_s, u"0.4"_s, u"0.4"_s}, "1", {u"1"_s, u"0"_s, u"0"_s}},
        {"negative", {u"-0.5"_s, u"-0.5"_s}, "-1", {u"0"_s, u"-1"_s}},
        {"null counts 0", {QString(), u"2.5"_s}, "3", {u"0"_s, u"3"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Decimal> lines;
        for (const QString &l : c.lines)
            lines << Decimal::fromText(l);
        const QList<Decimal> shares = wholeWonShares(lines, dec(c.whole), numbered(lines.size()));
        ASSERT_EQ(shares.size(), c.shares.size());
        Decimal sum(0);
        for (int i = 0; i < shares.size(); ++i) {
            EXPECT_EQ(shares[i], Decimal::fromText(c.shares[i])) << i;
            sum += shares[i];
        }
        // The sum is checked apart from the single shares, as it is the rule the function exists
        // for.
        EXPECT_EQ(sum, dec(c.whole));
    }
    // Without lines there is nothing to carry the 5 won, so the result is empty.
    EXPECT_TRUE(wholeWonShares({}, dec("5"), {}).isEmpty());
    // Items that do not make their document are not bent to it: each is rounded alone.
    for (const char *whole : {"115", "100"})
        EXPECT_EQ(wholeWonShares({dec("10.5"), dec("100.2")}, dec(whole), numbered(2)),
                  (QList<Decimal>{dec("11"), dec("100")}))
            << whole;
}

// A line's share does not depend on the order the lines come in (a print sorted by name, a grid
// sorted by a column): the won still missing go to the lower line numbers on a tie.
TEST(CommprocAmount, WholeWonSharesFollowTheLineNumberInEveryOrder)
{
    struct Case
    {
        const char *name;
        QStringList lines;   // by line number 1, 2, ...
        const char *whole;
        QStringList shares;   // by line number
    };
    const QList<Case> cases{
        {"three of 2.5 under 8", {u"2.5"_s, u"2.5"_s, u"2.5"_s}, "8", {u"3"_s, u"3"_s, u"2"_s}},
        {"a document of the statement",
         {u"7.5"_s, u"7.5"_s, u"1810002.5"_s},
         "1810018",
         {u"8"_s, u"8"_s, u"1810002"_s}},
        {"negative halves", {u"-0.5"_s, u"-0.5"_s, u"-0.5"_s}, "-2", {u"0"_s, u"-1"_s, u"-1"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> order(c.lines.size());
        // next_permutation() ends at the last order in sequence, so the start has to be the sorted
        // one for all six orders of three lines to be tried.
        std::iota(order.begin(), order.end(), 0);
        do {
            QList<Decimal> lines, numbers;
            for (int i : std::as_const(order)) {
                lines << Decimal::fromText(c.lines[i]);
                // The line number travels with its amount. It is the line's own number, not its
                // place in the list.
                numbers << Decimal(i + 1);
            }
            const QList<Decimal> shares = wholeWonShares(lines, dec(c.whole), numbers);
            ASSERT_EQ(shares.size(), lines.size());
            // Shares come back in the order of the input, so place k belongs to line order[k] and
            // is compared with that line's expected share.
            for (int k = 0; k < order.size(); ++k)
                EXPECT_EQ(shares[k], Decimal::fromText(c.shares[order[k]]))
                    << "line " << order[k] + 1 << " at place " << k;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

}   // namespace
}   // namespace korvo
