// The settlement rules: settlement month, day check, export names, calendar layout, the print.
#include "platform/report/reportlayout.h"
#include "tax/qnote.h"
#include "tax/settle_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// December carries into the next year, so 2024 and 12 give 202501. A month outside the calendar,
// such as 13, gives an empty string and is not rolled over to a later month.
TEST(SettleRules, SettlementMonthFollowsTheInvoiceMonth)
{
    EXPECT_EQ(settlementMonthAfter(2024, 12), u"202501"_s);
    EXPECT_EQ(settlementMonthAfter(2024, 3), u"202404"_s);
    EXPECT_EQ(settlementMonthAfter(2024, 13), QString());
}

TEST(SettleRules, DayOfANewRow)
{
    struct Case
    {
        // UTF-16 text, so that the table can also hold digits outside ASCII.
        const char16_t *day;
        int year, month;
        bool refused;
    };
    // A day passes only as two ASCII digits that exist in the given month: "3" is refused for its
    // length, "29" in February turns on the leap year, and the full-width １２ is refused although
    // it reads as 12.
    const Case cases[] = {
        {u"", 2024, 3, true},    {u"00", 2024, 3, true},  {u"32", 2024, 3, true},
        {u"30", 2024, 2, true},  {u"3", 2024, 3, true},   {u"a1", 2024, 3, true},
        {u"29", 2023, 2, true},  {u"29", 2024, 2, false}, {u"31", 2024, 3, false},
        {u"01", 2024, 4, false}, {u"31", 2024, 4, true},  {u"１２", 2024, 3, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(settleDayRefused(QString::fromUtf16(c.day), c.year, c.month), c.refused)
            << QString::fromUtf16(c.day).toStdString() << " " << c.year << "-" << c.month;
}

TEST(SettleRules, ModesAndExportNames)
{
    const SettleMode pay = settleMode(25), recv = settleMode(26), other = settleMode(7);
    EXPECT_EQ(pay.kind, u"0"_s);
    EXPECT_EQ(pay.menuEntry, u"mitmTaxTI"_s);
    EXPECT_EQ(recv.kind, u"1"_s);
    EXPECT_EQ(recv.menuEntry, u"mitmTaxT"_s);
    EXPECT_EQ(other.kind, u"1"_s);   // every kind but 25 is receivables
    // The settlement list's name takes characters 15 to 22 of the caption: none here.
    EXPECT_EQ(lowerExportName(pay.caption, 2024, 6), u"-2024-6"_s);
    EXPECT_EQ(upperExportName(recv.caption, 2024, 6), u"미수금조회 및 수금-2024-6"_s);
    // The outer parentheses keep the macro from splitting the braced list at its comma. Both modes
    // take customer kind 0; the second kind tells them apart.
    EXPECT_EQ(settleViewMode(25).customerKinds, (QStringList{u"0"_s, u"1"_s}));
    EXPECT_EQ(settleViewMode(26).customerKinds, (QStringList{u"0"_s, u"2"_s}));
}

// Cells as text, one line per week row: the day or "." for a hidden cell.
QString calendarRows(const CalendarLayout &l)
{
    QStringList rows;
    // All six rows are walked whatever l.rows says, so a day placed below the last counted row
    // would show up in the text. dayAt gives 0 for a hidden cell.
    for (int r = 0; r < 6; ++r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << (l.dayAt(c, r) ? QString::number(l.dayAt(c, r)) : u"."_s);
        rows << cells.join(u' ');
    }
    return rows.join(u'|');
}

TEST(SettleRules, CalendarLayout)
{
    struct Case
    {
        int year, month, rows, shown;
        const char16_t *cells;
    };
    // The rows follow from the blank cells before the 1st plus the days of the month. August 2026
    // has 6 + 31 = 37 cells, more than the 35 of five rows, so it needs six; February 2024 has 4 +
    // 29 = 33 and fits in five.
    const Case cases[] = {
        // starts on a Sunday: four full rows
        {2026, 2, 4, 28,
         u"1 2 3 4 5 6 7|8 9 10 11 12 13 14|15 16 17 18 19 20 21|22 23 24 25 26 27 28|"
         ". . . . . . .|. . . . . . ."},
        // 31 days from a Saturday: six rows, row 1 only its last cell
        {2026, 8, 6, 31,
         u". . . . . . 1|2 3 4 5 6 7 8|9 10 11 12 13 14 15|16 17 18 19 20 21 22|"
         "23 24 25 26 27 28 29|30 31 . . . . ."},
        {2024, 2, 5, 29,
         u". . . . 1 2 3|4 5 6 7 8 9 10|11 12 13 14 15 16 17|18 19 20 21 22 23 24|"
         "25 26 27 28 29 . .|. . . . . . ."},
    };
    for (const Case &c : cases) {
        const CalendarLayout l = calendarLayout(c.year, c.month);
        EXPECT_EQ(l.rows, c.rows) << c.year << "-" << c.month;
        EXPECT_EQ(l.shownCount(), c.shown);
        EXPECT_EQ(calendarRows(l), QString::fromUtf16(c.cells));
    }
    EXPECT_EQ(calendarHint(8, 1), u"08/01"_s);
    // Amounts are padded on the left to 15 characters, here 6 spaces and 9 characters. Zero gives
    // 15 spaces and no digit.
    EXPECT_EQ(noteAmountText(Decimal(1234567)), u"      1,234,567"_s);
    EXPECT_EQ(noteAmountText(Decimal(0)), QString(15, u' '));
}

// Names of the page items that start with prefix.
QStringList itemsNamed(const report::ReportDocument &doc, const QString &prefix)
{
    QStringList names;
    for (const report::ReportPage &page : doc.pages)
        for (const report::PageItem &item : page.items)
            if (item.name.startsWith(prefix))
                names << item.name;
    return names;
}

QString itemText(const report::ReportDocument &doc, const QString &name)
{
    for (const report::ReportPage &page : doc.pages)
        for (const report::PageItem &item : page.items)
            if (item.name == name)
                return item.lines.join(u'\n');
    // A marker for a missing item, so that a test expecting blank text fails when the item was not
    // printed at all.
    return u"<none>"_s;
}

TEST(SettleRules, PrintHoldsOneFramePerShownDay)
{
    NoteMonthSums sums;
    // Both arrays are indexed by the day of the month itself, from 1 to 31. The totals are fields
    // of their own, set here to agree with the days.
    sums.receivable[1] = Decimal(500000);
    sums.payable[31] = Decimal(1200);
    sums.btot = Decimal(500000);
    sums.gtot = Decimal(1200);
    const NoteCalendarPrint print =
        noteCalendarPrint(u"2026"_s, u"8"_s, calendarLayout(2026, 8), sums);
    const report::ReportDocument doc = report::ReportLayout(noteCalendarReport(print)).run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.page.orientation, QPageLayout::Landscape);
    // The two digits after the name's stem are column and row, both counted from 1: 71 is the
    // Saturday of the first row, and the 31st, a Monday in the sixth row, is 26.
    const QStringList frames = itemsNamed(doc, u"qshpCal"_s);
    EXPECT_EQ(frames.size(), 31);
    EXPECT_TRUE(frames.contains(u"qshpCal71"_s));    // Saturday the 1st
    EXPECT_FALSE(frames.contains(u"qshpCal11"_s));   // hidden cells print nothing
    EXPECT_FALSE(frames.contains(u"qshpCal36"_s));
    EXPECT_TRUE(itemsNamed(doc, u"qlblNal61"_s).isEmpty());
    EXPECT_EQ(itemText(doc, u"qlblTitle"_s), u"2026 년  8 월"_s);
    EXPECT_EQ(itemText(doc, u"qlblHead1"_s), u"일(日)"_s);
    // trimmed() takes off only the outer spaces; those after the letter belong to the 15-character
    // amount.
    EXPECT_EQ(itemText(doc, u"qlblB71"_s).trimmed(), u"B        500,000"_s);
    // A shown day without an amount prints no letter either.
    EXPECT_EQ(itemText(doc, u"qlblG71"_s).trimmed(), QString());
    EXPECT_EQ(itemText(doc, u"qlblG26"_s).trimmed(), u"G          1,200"_s);
    // Receivables less payables: 500,000 - 1,200.
    EXPECT_EQ(itemText(doc, u"qlblTot3"_s).trimmed(), u"498,800"_s);
}

}   // namespace
}   // namespace korvo
