// Masks of data texts and exact sums.
#include "platform/report/exactsum.h"
#include "platform/report/formatmask.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::report;

TEST(FormatMask, NumericPictures)
{
    struct Case
    {
        QVariant value;
        QString mask;
        QString expected;
    };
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
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatNumber(c.value, c.mask), c.expected)
            << c.value.toString().toStdString() << " " << c.mask.toStdString();
}

TEST(FormatMask, EditMasks)
{
    EXPECT_EQ(formatEditMask(u"20241213"_s, u"!9999.99.99;0; "_s), u"2024.12.13"_s);
    EXPECT_EQ(formatEditMask(u"202412"_s, u"!9999.99.99;0; "_s), u"2024.12.  "_s);
    EXPECT_EQ(formatEditMask(u"2024.12.13"_s, u"9999.99.99;1;_"_s), u"2024.12.13"_s);
    EXPECT_EQ(formatEditMask(u"0212345678"_s, u"000\\-0000\\-000;0;_"_s), u"021-2345-678"_s);
}

TEST(ExactSum, AddsDecimalsWithoutRounding)
{
    ExactSum s;
    for (int i = 0; i < 1000; ++i)
        s.add(u"0.1"_s);
    EXPECT_EQ(s.text(), u"100"_s);
    s.add(u"-100.05"_s);
    EXPECT_EQ(s.text(), u"-0.05"_s);
    s.add(qlonglong(5));
    s.add(QVariant()); // null counts as nothing
    s.add(u"x"_s);     // not a number: nothing
    EXPECT_EQ(s.text(), u"4.95"_s);
    s.add(u"99999999999999.9999999"_s);
    EXPECT_EQ(s.text(), u"100000000000004.9499999"_s);
    s.reset();
    EXPECT_EQ(s.text(), u"0"_s);
    EXPECT_EQ(ExactSum::decimalText(1.5), u"1.5"_s);
    EXPECT_EQ(ExactSum::decimalText(u"1,234.50"_s), u"1234.5"_s);
}
