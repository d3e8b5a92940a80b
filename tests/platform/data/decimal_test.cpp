/*
 * Pins down how the decimal type reads, writes, calculates, rounds and compares. Most cases go
 * from text to text, so a lost digit or a changed number of decimals shows up. Null stands for
 * empty input as well as for results that cannot be given, such as a division by zero or an
 * overflow; when reading text, the ok flag tells bad input from empty input. Two rounding rules
 * appear: Decimal's own methods take a half away from zero, while roundHalfEven takes it to the
 * even neighbour.
 */
#include "platform/data/decimal.h"
#include "platform/data/decimalround.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::Decimal;
using korvo::roundHalfEven;

namespace {

Decimal d(const char *text)
{
    bool ok = false;
    const Decimal v = Decimal::fromText(QString::fromLatin1(text), &ok);
    // ASSERT cannot be used in a function that returns a value, so a bad literal is reported here
    // and the test runs on.
    EXPECT_TRUE(ok) << text;
    return v;
}

}   // namespace

TEST(Decimal, NumericTextRoundTripsExactly)
{
    // The number of decimals is kept, so 12.50 keeps its zero, while blanks, a plus sign and
    // exponents are resolved: 1.5E-2 becomes 0.015.
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"0", "0"},
        {"12.50", "12.50"},
        {"-0.05", "-0.05"},
        {"+3", "3"},
        {".5", "0.5"},
        {" 7 ", "7"},
        {"1e3", "1000"},
        {"1.5E-2", "0.015"},
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
        {"0.0000000001", "0.0000000001"},
        {"-123456789012345.67", "-123456789012345.67"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(d(c.in).toText(), QString::fromLatin1(c.out)) << c.in;
}

TEST(Decimal, PlainTextDropsTheFractionsTrailingZeros)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"301.50", "301.5"}, {"3015.00", "3015"}, {"1200", "1200"},
        {"-0.050", "-0.05"}, {"0.00", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(d(c.in).toPlainText(), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(Decimal().toPlainText(), QString());
}

TEST(Decimal, InvalidAndEmptyText)
{
    for (const char *bad :
         {"abc", "1.2.3", "--1", "1e", "12a", "999999999999999999999999999999999999999"}) {
        // ok starts as the opposite of the expected answer, here and below, so a call that never
        // sets it is noticed.
        bool ok = true;
        EXPECT_TRUE(Decimal::fromText(QString::fromLatin1(bad), &ok).isNull()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
    bool ok = false;
    EXPECT_TRUE(Decimal::fromText(u""_s, &ok).isNull());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Decimal().toText(), QString());
}

TEST(Decimal, ArithmeticIsExact)
{
    EXPECT_EQ((d("0.1") + d("0.2")).toText(), u"0.3"_s);
    EXPECT_EQ((d("1000") - d("0.01")).toText(), u"999.99"_s);
    EXPECT_EQ((d("19.99") * d("3")).toText(), u"59.97"_s);
    EXPECT_EQ((d("12345") * d("0.1")).toText(), u"1234.5"_s);
    // The operator rounds to ten decimals, so 2 / 3 ends in 7; divide() takes the number of places
    // from the caller.
    EXPECT_EQ((d("1") / d("3")).toText(), u"0.3333333333"_s);
    EXPECT_EQ((d("2") / d("3")).toText(), u"0.6666666667"_s);
    EXPECT_EQ(d("10").divide(d("4"), 0).toText(), u"3"_s);   // 2.5 rounds away from zero
    EXPECT_EQ(d("-10").divide(d("4"), 0).toText(), u"-3"_s);
    // 1.005 is an exact half here and goes up; a double holds slightly less and would give 1.00.
    EXPECT_EQ(d("1.005").round(2).toText(), u"1.01"_s);
    EXPECT_EQ(d("-1.005").round(2).toText(), u"-1.01"_s);
    EXPECT_EQ(d("1.009").truncate(2).toText(), u"1.00"_s);
    EXPECT_EQ(d("-7.9").toInt64(), -7);
}

// Prices taken over from a partner's document: whole numbers, a half to the even neighbour.
TEST(Decimal, RoundHalfEvenToWholeNumbers)
{
    // Only an exact half looks at the neighbour: 2.5 would go to 2, but 2.51 goes to 3. A result
    // of zero loses its minus sign.
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"1234.5", "1234"}, {"2469.5", "2470"}, {"-2.5", "-2"},      {"-3.5", "-4"},
        {"0.5", "0"},       {"1.5", "2"},       {"2.51", "3"},       {"2.4999", "2"},
        {"-0.5", "0"},      {"7", "7"},         {"1000.00", "1000"}, {"-1234.6", "-1235"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundHalfEven(d(c.in)).toText(), QString::fromLatin1(c.out)) << c.in;
    EXPECT_TRUE(roundHalfEven(Decimal()).isNull());
}

TEST(Decimal, NullZeroAndOverflow)
{
    EXPECT_TRUE((Decimal() + d("1")).isNull());
    EXPECT_TRUE((d("1") * Decimal()).isNull());
    EXPECT_TRUE((d("1") / d("0")).isNull());
    EXPECT_TRUE(d("0.00").isZero());
    EXPECT_FALSE(Decimal().isZero());
    const Decimal big = d("99999999999999999999999999999999999999");
    // A result with too many digits becomes null instead of wrapping or being cut to the largest
    // value.
    EXPECT_TRUE((big + d("1")).isNull());
    EXPECT_TRUE((big * d("10")).isNull());
}

TEST(Decimal, ComparesByValueNullFirst)
{
    EXPECT_EQ(d("1.50"), d("1.5"));
    EXPECT_LT(d("-2"), d("-1.99"));
    EXPECT_GT(d("0.001"), d("0"));
    EXPECT_LT(Decimal(), d("-1000"));
    EXPECT_EQ(Decimal(), Decimal());
    // Bringing these two to the same number of decimals would overflow, so the comparison has to
    // cope without that.
    EXPECT_GT(d("99999999999999999999999999999999999999"),
              d("0.00000000000000000000000000000000000001"));
}
