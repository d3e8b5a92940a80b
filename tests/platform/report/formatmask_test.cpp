// Masks of data texts and the numbers of row values.
#include "platform/report/formatmask.h"
#include "platform/report/numbervalue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::report;

// The values come as text, integers, doubles and exact decimals, because a row may hold any of
// them and the picture has to treat them alike.
TEST(FormatMask, NumericPictures)
{
    struct Case
    {
        QVariant value;
        QString mask;
        QString expected;
    };
    // "#" drops a zero digit and "0" keeps it, so 0 prints nothing under "#,###" but "0" under
    // "#,##0". Halves round away from zero: 1200.555 gives 1,200.56 and its negative -1,200.56. A
    // result that rounds to zero loses its minus sign. A second section serves negative values, a
    // third zero, and text that is no number passes unchanged.
    const Case cases[] = {
        {u"1234567"_s, u"#,##0"_s, u"1,234,567"_s},
        {0, u"#,##0"_s, u"0"_s},
        {0, u"#,###"_s, u""_s},
        {u"0.00"_s, u"#,###"_s, u""_s},
        {u"1200"_s, u"#,##0.##"_s, u"1,200"_s},
        {u"1200.5"_s, u"#,##0.##"_s, u"1,200.5"_s},
        {u"1200.555"_s, u"#,##0.##"_s, u"1,200.56"_s},
        {u"-1200.555"_s, u"#,##0.##"_s, u"-1,200.56"_s},
        {u"0.5"_s, u"#,###.##"_s, u".5"_s},
        {u"1234567890123"_s, u"###,###,###,##0"_s, u"1,234,567,890,123"_s},
        {u"12.5"_s, u"###,###,##0.##"_s, u"12.5"_s},
        {u"3"_s, u"###,##0.#######"_s, u"3"_s},
        {u"3.1234567"_s, u"###,##0.#######"_s, u"3.1234567"_s},
        {u"999.5"_s, u"#,##0"_s, u"1,000"_s},
        {u"-0.4"_s, u"#,##0"_s, u"0"_s},
        {u"2.5"_s, u"0.00"_s, u"2.50"_s},
        {u"7"_s, u"0000"_s, u"0007"_s},
        {u"-5"_s, u"#,##0;(#,##0)"_s, u"(5)"_s},
        {0, u"#,##0;-#,##0;zero"_s, u"zero"_s},
        {1500, u"#,##0원"_s, u"1,500원"_s},
        {qlonglong(123456789012LL), u"#,##0"_s, u"123,456,789,012"_s},
        {2.25, u"#,##0.0"_s, u"2.3"_s},
        {u"abc"_s, u"#,##0"_s, u"abc"_s},
        {QVariant::fromValue(korvo::Decimal::fromText(u"1200.50")), u"#,##0.##"_s, u"1,200.5"_s},
        {QVariant::fromValue(korvo::Decimal::fromText(u"-0.004")), u"#,##0.00"_s, u"0.00"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatNumber(c.value, c.mask), c.expected)
            << c.value.toString().toStdString() << " " << c.mask.toStdString();
}

TEST(FormatMask, EditMasks)
{
    // The middle field tells whether the value holds the separators: with 0 they are inserted,
    // with 1 they are already there. Missing digits are filled with the last field's character,
    // here a blank, so "202412" keeps its full width.
    EXPECT_EQ(formatEditMask(u"20241213"_s, u"!9999.99.99;0; "_s), u"2024.12.13"_s);
    EXPECT_EQ(formatEditMask(u"202412"_s, u"!9999.99.99;0; "_s), u"2024.12.  "_s);
    EXPECT_EQ(formatEditMask(u"2024.12.13"_s, u"9999.99.99;1;_"_s), u"2024.12.13"_s);
    // The backslash marks the dash as a literal, so ten digits fall into groups of 3, 4 and 3.
    EXPECT_EQ(formatEditMask(u"0212345678"_s, u"000\\-0000\\-000;0;_"_s), u"021-2345-678"_s);
}

TEST(NumberValue, ReadsRowValuesAsExactDecimals)
{
    EXPECT_EQ(numberOf(QVariant::fromValue(korvo::Decimal::fromText(u"12.30"))).toText(),
              u"12.30"_s);
    EXPECT_EQ(numberOf(u"1,234.50"_s).toText(), u"1234.50"_s);
    EXPECT_EQ(numberOf(u" -7 "_s).toText(), u"-7"_s);
    // This is 2^53 + 1, which a double cannot hold; going through one would change the last digit.
    EXPECT_EQ(numberOf(qlonglong(9007199254740993LL)).toText(), u"9007199254740993"_s);
    EXPECT_EQ(numberOf(1.5).toText(), u"1.5"_s);
    // The double nearest to 0.1 has a long decimal expansion, but the short form is expected.
    EXPECT_EQ(numberOf(0.1).toText(), u"0.1"_s);
    // Null, empty text and words become null and not zero, so a caller can tell a missing number
    // from a real 0.
    EXPECT_TRUE(numberOf(QVariant()).isNull());
    EXPECT_TRUE(numberOf(u""_s).isNull());
    EXPECT_TRUE(numberOf(u"abc"_s).isNull());
}
