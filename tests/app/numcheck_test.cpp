/*
 * Tables of inputs and expected results for small functions that use neither database nor shared
 * state: check digits of business and resident numbers, amounts in Korean words, eight-digit dates
 * and character replacement. The checks answer false for bad input, while the conversions answer
 * with an empty text or a null date, so a caller has to test for those.
 */
#include "app/core/numcheck.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

TEST(NumCheck, BusinessNumber)
{
    struct Case
    {
        QString text;
        bool valid;
    };
    // The text must be exactly ten digits, so formatting has to be removed before the call. Ten
    // zeros pass because their check digit works out as 0: true means a consistent number, not an
    // issued one.
    const Case cases[] = {
        {u"1208147521"_s, true},
        {u"2208162517"_s, true},
        {u"1208147522"_s, false},     // wrong check digit
        {u"120-81-47521"_s, false},   // hyphens: twelve characters
        {u"120814752"_s, false},
        {u"12081475a1"_s, false},
        {u""_s, false},
        {u"0000000000"_s, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fBizNoCheck(c.text), c.valid) << c.text.toStdString();
}

TEST(NumCheck, ResidentNumber)
{
    struct Case
    {
        QString text;
        bool valid;
    };
    // Here the separator position must be filled, giving fourteen characters, though any character
    // will do. The digit after it must be 1 to 4 even where the check digit is right.
    const Case cases[] = {
        {u"800101-1000008"_s, true},
        {u"800101-2000001"_s, true},
        {u"800101 2000001"_s, true},    // the separator is not examined
        {u"800101-1000007"_s, false},   // wrong check digit
        {u"050101-3000004"_s, true},    // born from 2000 on
        {u"050101-4000007"_s, true},
        {u"050101-5000000"_s, false},   // correct check digit, not 1 to 4
        {u"800101-0000005"_s, false},
        {u"8001011000008"_s, false},   // thirteen characters
        {u"80010a-1000008"_s, false},
        {u""_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fJuminNoCheck(c.text), c.valid) << c.text.toStdString();
}

TEST(NumCheck, AmountInWords)
{
    struct Case
    {
        long long amount;
        QString words;
    };
    // Digits are read in groups of four, with 만 and 억 between them. 12345 splits into 1 and 2345,
    // and an empty group drops its unit, so 100000000 is 일억원 without 만. A leading one is spoken,
    // as in 일십원, and zero leaves just 원.
    const Case cases[] = {
        {0, u"원"_s},
        {10, u"일십원"_s},
        {12345, u"일만이천삼백사십오원"_s},
        {100000000, u"일억원"_s},
        {100010000, u"일억일만원"_s},
        {1010101, u"일백일만일백일원"_s},
        {-500, u"-오백원"_s},
        {999999999999LL, u"구천구백구십구억구천구백구십구만구천구백구십구원"_s},
        {1000000, u"일백만원"_s},
        {1000000000, u"일십억원"_s},
        {200000001, u"이억일원"_s},
        {-12345678901LL, u"-일백이십삼억사천오백육십칠만팔천구백일원"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fNumToHangul(Decimal(c.amount)), c.words) << c.amount;

    // Zeros after the decimal point still make a whole amount.
    EXPECT_EQ(fNumToHangul(Decimal::fromText(u"1200.00")), u"일천이백원"_s);
    // no words for a fraction, a null amount or one trillion and above
    EXPECT_EQ(fNumToHangul(Decimal::fromText(u"12.5")), u""_s);
    EXPECT_EQ(fNumToHangul(Decimal()), u""_s);
    EXPECT_EQ(fNumToHangul(Decimal(1000000000000LL)), u""_s);
    // A negative amount has room for one digit less: eleven digits got words in the table above,
    // these twelve do not.
    EXPECT_EQ(fNumToHangul(Decimal(-123456789012LL)), u""_s);
}

TEST(NumCheck, EightDigitDates)
{
    struct Case
    {
        QString text;
        QDate date;
    };
    // The first eight characters must all be digits and form a real calendar day, so 29 February
    // passes in 2024 and fails in 2023.
    const Case cases[] = {
        {u"20240229"_s, QDate(2024, 2, 29)},
        {u"20240230"_s, QDate()},
        {u"20230229"_s, QDate()},
        {u"2024-0229"_s, QDate()},
        {u"2024022"_s, QDate()},
        {u"2024022915"_s, QDate(2024, 2, 29)},   // characters after the eighth are ignored
        {u"00000101"_s, QDate()},                // the year 0000 is no date
        {u"20241301"_s, QDate()},
        {u"20240100"_s, QDate()},
        {u""_s, QDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fDate8Check(c.text), c.date) << c.text.toStdString();

    EXPECT_EQ(fDateToStr8(QDate(2024, 3, 5)), u"20240305"_s);
    // Years below 1000 are padded to four digits, which keeps the text at eight characters.
    EXPECT_EQ(fDateToStr8(QDate(987, 12, 31)), u"09871231"_s);
    EXPECT_EQ(fDateToStr8(QDate()), u""_s);
}

TEST(NumCheck, ReplaceChar)
{
    EXPECT_EQ(fReplaceChar(u"it's"_s, u'\'', u"＇"_s), u"it＇s"_s);
    EXPECT_EQ(fReplaceChar(u"abc"_s, u'\'', u"＇"_s), u"abc"_s);
    EXPECT_EQ(fReplaceChar(u""_s, u'\'', u"＇"_s), u""_s);
    // Every occurrence is replaced, not just the first.
    EXPECT_EQ(fReplaceChar(u"''"_s, u'\'', u"＇"_s), u"＇＇"_s);
}

}   // namespace
}   // namespace korvo
