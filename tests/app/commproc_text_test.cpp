/*
 * Pins down the text, date and phone helpers of commproc, which need neither a window nor a
 * database. Most tests run a table of inputs and expected results through one or two helpers, and
 * a failing row prints its input. The tables lean on the edges: empty text, blanks, text longer
 * than the field, Hangul cut in the middle, year ends and impossible dates.
 */
#include "app/core/commproc.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

TEST(Commproc, BlankAndNumber)
{
    struct Case
    {
        QString text;
        bool blank;
        bool number;
    };
    // Empty text is blank but no number. A number here is digits alone: a sign, a decimal point or
    // a blank anywhere makes it false.
    const Case cases[] = {
        {u""_s, true, false},
        {u"   "_s, true, false},
        {u"\t"_s, false, false},   // a tab is not a blank
        {u"0123"_s, false, true},
        {u"12 3"_s, false, false},
        {u" 123"_s, false, false},
        {u"-1"_s, false, false},
        {u"12.5"_s, false, false},
        {u"１２"_s, false, false},   // full-width digits are not digits here
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fIsBlank(c.text), c.blank) << c.text.toStdString();
        EXPECT_EQ(fIsNumber(c.text), c.number) << c.text.toStdString();
    }
}

TEST(Commproc, PadsAndCuts)
{
    // The text is trimmed before it is padded: " 7" loses its blank and gets three zeros to reach
    // 4. Text already longer than the width comes back whole, never cut, and fRPad follows the
    // same two rules on the other side.
    EXPECT_EQ(fLPad(u" 7"_s, 4, u"0"_s), u"0007"_s);
    EXPECT_EQ(fLPad(u"12345"_s, 4, u"0"_s), u"12345"_s);
    EXPECT_EQ(fLPad(u""_s, 2, u"0"_s), u"00"_s);
    EXPECT_EQ(fLPad(u"5"_s, 2, u"0"_s), u"05"_s);
    EXPECT_EQ(fRPad(u" ab "_s, 5, u"*"_s), u"ab***"_s);
    EXPECT_EQ(fRPad(u"abcdef"_s, 3, u"*"_s), u"abcdef"_s);
    // Unlike the two pads, this keeps the trailing blank and counts it: "12 " is three characters,
    // so three blanks go in front to make 6.
    EXPECT_EQ(fRightAlign(u"12 "_s, 6), u"   12 "_s);
    EXPECT_EQ(fRightAlign(u"1234567"_s, 6), u"1234567"_s);
    // Empty input gives "0" here but stays empty in fRemoveChars, so the two can't be swapped.
    // fDelChar also drops the blanks around the text.
    EXPECT_EQ(fDelChar(u""_s, u'-'), u"0"_s);
    EXPECT_EQ(fDelChar(u" 123-45-67890 "_s, u'-'), u"1234567890"_s);
    EXPECT_EQ(fDelChar(u"1,234"_s, u','), u"1234"_s);
    EXPECT_EQ(fRemoveChars(u""_s, u"-"_s), u""_s);
    // The second argument is a set of single characters, not a substring: the bracket, the dash
    // and the dot each go wherever they stand.
    EXPECT_EQ(fRemoveChars(u"02)123-45.6"_s, u")-."_s), u"02123456"_s);
    EXPECT_EQ(fRightStr(u"20240105"_s, 2), u"05"_s);
    EXPECT_EQ(fRightStr(u"ab"_s, 5), u"ab"_s);
    EXPECT_EQ(fRightStr(u"ab"_s, 0), u""_s);
}

TEST(Commproc, ByteExactCopy)
{
    struct Case
    {
        QString text;
        int index;
        int count;
        QString expected;
    };
    // Index and count are in bytes, the index starting at 1, with two bytes to a Hangul syllable.
    // In "A가B나", A is byte 1, 가 bytes 2 and 3, B byte 4 and 나 bytes 5 and 6, so index 2 with count
    // 3 gives "가B". An index of 3 falls inside 가 and moves back to 2, and the count of 2 runs from
    // there.
    const Case cases[] = {
        {u"ABCDEF"_s, 2, 3, u"BCD"_s},
        {u"가나다라"_s, 1, 4, u"가나"_s},
        {u"가나다라"_s, 3, 4, u"나다"_s},
        // start on the second byte of 나: one byte earlier
        {u"가나다라"_s, 4, 4, u"나다"_s},
        // the count ends inside 다: that byte becomes a blank, trimmed away
        {u"가나다라"_s, 1, 5, u"가나"_s},
        {u"A가B나"_s, 2, 3, u"가B"_s},
        {u"A가B나"_s, 3, 2, u"가"_s},    // start inside 가
        {u"가나"_s, 1, 10, u"가나"_s},   // past the end
        {u"가나"_s, 9, 2, u""_s},
        {u""_s, 1, 4, u""_s},
        {u" 가 나 "_s, 1, 7, u"가 나"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fCopyB(c.text, c.index, c.count), c.expected)
            << c.text.toStdString() << " " << c.index << " " << c.count;
}

TEST(Commproc, Split)
{
    struct Case
    {
        QString text;
        QString delimiter;
        QStringList items;
    };
    // Empty items are kept, so the list has one item more than the text has delimiters: "a;b;"
    // gives three, the last one empty, and empty text gives a single empty item.
    const Case cases[] = {
        {u"abc"_s, u";"_s, {u"abc"_s}},
        {u""_s, u";"_s, {u""_s}},
        {u"a;;b"_s, u";"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"a;b;"_s, u";"_s, {u"a"_s, u"b"_s, u""_s}},
        {u";a"_s, u";"_s, {u""_s, u"a"_s}},
        {u"frmA.edt1;frmB.edt2"_s, u";"_s, {u"frmA.edt1"_s, u"frmB.edt2"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fSplit(c.text, c.delimiter), c.items) << c.text.toStdString();
}

TEST(Commproc, MonthArithmetic)
{
    struct Case
    {
        QString month;
        QString prev;
        QString next;
    };
    // The year turns over at both ends and keeps its four digits, as 099901 going back to 099812
    // shows. A text without a valid month gives an empty string both ways.
    const Case cases[] = {
        {u"202401"_s, u"202312"_s, u"202402"_s},
        {u"202412"_s, u"202411"_s, u"202501"_s},
        {u"202406"_s, u"202405"_s, u"202407"_s},
        {u"099901"_s, u"099812"_s, u"099902"_s},
        {u"2024"_s, u""_s, u""_s},
        {u"202413"_s, u""_s, u""_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fPrevMonth(c.month), c.prev) << c.month.toStdString();
        EXPECT_EQ(fNextMonth(c.month), c.next) << c.month.toStdString();
    }

    EXPECT_TRUE(fIsLeapYear(2024));
    EXPECT_TRUE(fIsLeapYear(2000));
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by both and is one.
    EXPECT_FALSE(fIsLeapYear(1900));
    EXPECT_FALSE(fIsLeapYear(2023));
    EXPECT_EQ(fDaysInMonth(2024, 2), 29);
    EXPECT_EQ(fDaysInMonth(2023, 2), 28);
    EXPECT_EQ(fDaysInMonth(2023, 4), 30);
    EXPECT_EQ(fDaysInMonth(2023, 12), 31);
    // A month outside the calendar gives 0 days, which callers can tell from a real length.
    EXPECT_EQ(fDaysInMonth(2023, 13), 0);
}

TEST(Commproc, DayClamp)
{
    struct Case
    {
        int year, month, day, expected;
    };
    // Only a day past the end of its month changes, to the last day: 30 February 2024 becomes 29,
    // while 15 June stays.
    const Case cases[] = {
        {2024, 2, 30, 29}, {2023, 2, 29, 28}, {2023, 2, 28, 28}, {2024, 2, 29, 29},
        {2023, 4, 31, 30}, {2023, 1, 31, 31}, {2023, 6, 15, 15}, {2023, 12, 31, 31},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fDayClamp(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(Commproc, Dates)
{
    struct Case
    {
        QString text;
        bool valid;
    };
    // With separators a month of one digit will do, but the day may not be left out. The year 0000
    // is refused, as are days that the calendar lacks.
    const Case cases[] = {
        {u"20240229"_s, true},   {u"20230229"_s, false},  {u"2024.2.29"_s, true},
        {u"2024/02/29"_s, true}, {u"2024-12-31"_s, true}, {u"2024-13-01"_s, false},
        {u"00000101"_s, false},  {u"2024ab01"_s, false},  {u""_s, false},
        {u"2024.1"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fIsDate(c.text), c.valid) << c.text.toStdString();

    EXPECT_EQ(fTodayYMD(), QDate::currentDate().toString(u"yyyyMMdd"_s));

    // The second argument stands in when the first is no usable date, whether blank, malformed or
    // impossible like 30 February. With both empty the result is an invalid QDate, which the
    // caller has to check for.
    const QString server = u"20240315"_s;
    EXPECT_EQ(fDate8ToDate(u"20240105"_s, server), QDate(2024, 1, 5));
    EXPECT_EQ(fDate8ToDate(u"20240230"_s, server), QDate(2024, 3, 15));
    EXPECT_EQ(fDate8ToDate(u"   "_s, server), QDate(2024, 3, 15));
    EXPECT_EQ(fDate8ToDate(u"2024x105"_s, server), QDate(2024, 3, 15));
    EXPECT_EQ(fDate8ToDate(u"00000105"_s, server), QDate(2024, 3, 15));
    EXPECT_FALSE(fDate8ToDate(u""_s, u""_s).isValid());
}

TEST(Commproc, SpecialCharsAndPhoneNumbers)
{
    // Only 0 and 1 come back. Hangul and a blank count as special; Latin capitals and digits do
    // not.
    EXPECT_EQ(fHasSpecialChar(u"KORVO01"_s), 0);
    EXPECT_EQ(fHasSpecialChar(u"KOR-01"_s), 1);
    EXPECT_EQ(fHasSpecialChar(u"가나"_s), 1);
    EXPECT_EQ(fHasSpecialChar(u"A B"_s), 1);
    EXPECT_EQ(fHasSpecialChar(u""_s), 0);

    struct Case
    {
        QString text;
        int expected;
    };
    // 0 accepts the number, 1 means one digit repeated throughout, 2 letters in it, 3 a wrong
    // count of digits and 4 blank. Separators are not counted: "123-456" has six digits and fails
    // with 3, "02)123-4567" has nine and passes. The order of the checks shows in "7", which is
    // too short as well but gets 1.
    const Case cases[] = {
        {u"010-1234-5678"_s, 0},
        {u"0000000"_s, 1},
        {u"010-1111-1112"_s, 0},
        {u"123-456"_s, 3},
        {u"02)123-4567"_s, 0},
        {u"abc1234567"_s, 2},
        {u"    "_s, 4},
        {u""_s, 4},
        {u"010.1234.5678"_s, 0},
        {u"010123456789"_s, 3},
        {u"7"_s, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fCheckPhoneNo(c.text), c.expected) << c.text.toStdString();
}

}   // namespace
}   // namespace korvo
