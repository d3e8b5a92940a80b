// The sales and purchase calendar against the local network: the month in both modes and on
// both bases, the day detail, and the print of the amounts.
#include "aids/forms.h"
#include "aids/monthgrid.h"
#include "aids/qtotio.h"
#include "aids/viwtot.h"
#include "app/print/reportrun.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;

namespace korvo {
namespace {

// Fixture of the calendar tests. Each test writes its documents with statement() or invoice()
// first and calls open() after that, then reads the day labels and total boxes of the form. The
// radio buttons rbSort2, rbSide2 and rbGubn2 switch the basis, the side and the mode.
class ViwTot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a company
        // that did not come up.
        ASSERT_TRUE(company.ok());
        registerAidsForms(host.forms());
        host.show();
        // The tests need four customers. Only C003 and C004 are added here; C001 (대한건설) and C002
        // (한빛상사) are used without an insert of their own. The one bound value $1 serves both rows.
        exec(u"insert into customer (member_mid, ccode, cname) values "
             "($1, 'C003', '삼호건재'), ($1, 'C004', '동아자재')"_s);
    }
    // Binds the member id as the only parameter, so each statement given here has to use $1 for
    // it. The ASSERT leaves only this helper: after a failed insert the test is marked as failed
    // but goes on.
    void exec(const QString &sql)
    {
        ASSERT_TRUE(company.db.exec(sql, {company.mid})) << qPrintable(company.db.error());
    }
    // Adds one document to supmast (sales) or warmast (purchases). The two tables differ in their
    // column prefix: supmast gives smdate, smno, smccode and smtkumk, any other table name gives
    // the wm columns.
    void statement(const QString &table, const QString &date, const QString &no,
                   const QString &customer, int total)
    {
        const QString p = table == u"supmast"_s ? u"sm"_s : u"wm"_s;
        // The five-string arg() fills %1 to %5 in one pass and leaves %6, which the second arg()
        // then fills with the number.
        exec(u"insert into %1 (site_member_mid, site_scode, %2date, %2no, %2ccode, %2tkumk) "
             "values ($1, '$$$$', '%3', '%4', '%5', %6)"_s.arg(table, p, date, no, customer)
                 .arg(total));
    }
    // Adds a tax invoice without tax: %5 stands in the statement twice, so tmkumk and tmtkumk hold
    // the same amount. The kind decides whether the calendar takes it as a sale or a purchase.
    void invoice(const QString &date, const QString &no, const QString &kind,
                 const QString &customer, const QString &total)
    {
        exec(u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, "
             "tmvat, tmtkumk) values ($1, '$$$$', '%1', '%2', '%3', '%4', %5, 0, %5)"_s.arg(
                 date, no, kind, customer, total));
    }
    // Opens the form through the host, as a widget of the registered class. ASSERT needs a void
    // function, so this one only records the failure and returns null; each test has to check the
    // pointer before it uses it.
    TfrmViwTot *open()
    {
        auto *w = qobject_cast<TfrmViwTot *>(host.openForm(u"frmViwTot"_s, u"매출/매입"_s));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The cell of a day of the shown month.
    static std::pair<int, int> cellOf(TfrmViwTot *w, int day)
    {
        // Columns and rows count from 1. The calendar has six rows of seven cells, and the day's
        // place depends on the month shown, so look a cell up again after a month change.
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 7; ++column)
                if (w->calendar->cell(column, row).day == day)
                    return {column, row};
        ADD_FAILURE() << "day " << day << " not shown";
        // A valid position is returned even when the day is not found, so the caller still
        // addresses an existing cell while the failure is already recorded.
        return {1, 1};
    }
    // Reads one label of a day. Labels are found by object name: prefix, column, row. 10 December
    // 2026 is a Thursday in the second row, so its first line is elblB52.
    static QString line(TfrmViwTot *w, int day, const char *which)
    {
        const auto [column, row] = cellOf(w, day);
        auto *label = w->findChild<QLabel *>(QString::fromLatin1(which) + QString::number(column)
                                             + QString::number(row));
        return label ? label->text() : u"<none>"_s;
    }
    static void setMonth(TfrmViwTot *w, int year, int month)
    {
        w->spedYY->setValue(year);
        w->spedMM->setValue(month);
    }

    // The host is built from company.ctx, so company has to be declared before it. Members are
    // destroyed in reverse order, which also ends the host while the company still exists.
    Company company;
    FakeHost host{company.ctx};
    MsgBoxScript boxes;
};

// Customers take the labels elblB, elblG and elblK in code order, each with its document count and
// name. C001 has two documents and reads 2-대한건설. C004 is the fourth customer and gets no line.
TEST_F(ViwTot, ADayShowsItsFirstThreeCustomers)
{
    statement(u"supmast"_s, u"20261210"_s, u"0001"_s, u"C001"_s, 1000);
    statement(u"supmast"_s, u"20261210"_s, u"0002"_s, u"C001"_s, 2000);
    statement(u"supmast"_s, u"20261210"_s, u"0003"_s, u"C002"_s, 500);
    statement(u"supmast"_s, u"20261210"_s, u"0004"_s, u"C003"_s, 700);
    statement(u"supmast"_s, u"20261210"_s, u"0005"_s, u"C004"_s, 900);
    statement(u"warmast"_s, u"20261211"_s, u"0001"_s, u"C004"_s, 400);
    TfrmViwTot *w = open();
    ASSERT_NE(w, nullptr);
    // No month is set here: the form opens on December 2026 by itself, and the documents above are
    // dated to match.
    EXPECT_EQ(w->spedYY->value(), 2026);
    EXPECT_EQ(w->spedMM->value(), 12);
    EXPECT_EQ(line(w, 10, "elblB"), u"2-대한건설"_s);
    EXPECT_EQ(line(w, 10, "elblG"), u"1-한빛상사"_s);
    EXPECT_EQ(line(w, 10, "elblK"), u"1-삼호건재"_s);
    EXPECT_EQ(line(w, 11, "elblB"), QString());   // a purchase: not on the sales side
    // The month total counts the fourth customer too: 1000 + 2000 + 500 + 700 + 900 = 5,100.
    EXPECT_EQ(w->DBAdvEdit3->text(), u"5,100"_s);
    // The button belongs to the amount mode; the next test finds it shown there. isHidden() looks
    // at the widget's own state and not at whether its parents are on screen.
    EXPECT_TRUE(w->BitBtn1->isHidden());

    w->rbSide2->click();
    EXPECT_EQ(line(w, 11, "elblB"), u"1-동아자재"_s);
    EXPECT_EQ(line(w, 10, "elblB"), QString());
    EXPECT_EQ(w->DBAdvEdit4->text(), u"400"_s);
    // A message box would mean that the form reported something on the way; its text then appears
    // in the failure.
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
}

TEST_F(ViwTot, AnEmptyMonthByAmountIsBlankWithZeroTotals)
{
    // The document lies in December, so November is blank because of its month and not because the
    // table is empty.
    statement(u"supmast"_s, u"20261210"_s, u"0001"_s, u"C001"_s, 1000);
    TfrmViwTot *w = open();
    ASSERT_NE(w, nullptr);
    w->rbGubn2->click();
    setMonth(w, 2026, 11);
    EXPECT_FALSE(w->BitBtn1->isHidden());
    for (int day = 1; day <= 30; ++day) {
        // Trimmed, because an amount line without a value may consist of padding blanks.
        EXPECT_EQ(line(w, day, "elblB").trimmed(), QString()) << day;
        EXPECT_EQ(line(w, day, "elblG").trimmed(), QString()) << day;
    }
    // The amount format shows zero as a blank box.
    for (QLineEdit *total : {w->DBAdvEdit3, w->DBAdvEdit4, w->AdvEdit1})
        EXPECT_TRUE(total->text().isEmpty() || total->text() == u"0"_s)
            << qPrintable(total->text());
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
}

// Tax invoices: sales are kind "1" and purchases kind "0" in both modes; another kind is
// neither.
TEST_F(ViwTot, TaxInvoicesCountPurchasesAsKindZeroInBothModes)
{
    invoice(u"20261205"_s, u"0001"_s, u"1"_s, u"C001"_s, u"1000"_s);
    invoice(u"20261205"_s, u"0002"_s, u"0"_s, u"C002"_s, u"300"_s);
    // Kind 2 must appear nowhere. Were its 50 counted as a sale or a purchase, the difference
    // below would be 750 or 650 and not 700.
    invoice(u"20261205"_s, u"0003"_s, u"2"_s, u"C003"_s, u"50"_s);
    TfrmViwTot *w = open();
    ASSERT_NE(w, nullptr);
    // The form is switched to the tax invoice basis and then to the purchase side, still in the
    // customer mode. Only C002 remains on the day.
    w->rbSort2->click();
    w->rbSide2->click();
    EXPECT_EQ(line(w, 5, "elblB"), u"1-한빛상사"_s);
    EXPECT_EQ(line(w, 5, "elblG"), QString());
    w->rbGubn2->click();
    // In the amount mode the labels change their meaning: elblB carries the day's sales and elblG
    // its purchases, whichever side is chosen.
    EXPECT_EQ(line(w, 5, "elblB").trimmed(), u"1,000"_s);
    EXPECT_EQ(line(w, 5, "elblG").trimmed(), u"300"_s);
    EXPECT_EQ(w->DBAdvEdit4->text(), u"300"_s);
    // Sales less purchases: 1,000 - 300 = 700.
    EXPECT_EQ(w->AdvEdit1->text(), u"700"_s);
}

TEST_F(ViwTot, TheDayDetailListsTheDayAndAMonthChangeClearsIt)
{
    // The higher customer code is entered first, so the order checked below cannot come from the
    // order of entry.
    statement(u"supmast"_s, u"20261210"_s, u"0001"_s, u"C002"_s, 1000);
    statement(u"supmast"_s, u"20261210"_s, u"0002"_s, u"C001"_s, 2000);
    statement(u"warmast"_s, u"20261210"_s, u"0001"_s, u"C003"_s, 700);
    statement(u"warmast"_s, u"20261210"_s, u"0002"_s, u"C004"_s, 0);
    TfrmViwTot *w = open();
    ASSERT_NE(w, nullptr);
    const auto [column, row] = cellOf(w, 10);
    // The day is chosen by a double click on its panel, which sets the selected date, the heading
    // and the lists together.
    QTest::mouseDClick(w->calendar->cell(column, row).pnlNal, Qt::LeftButton);
    EXPECT_EQ(w->selectedDate(), u"20261210"_s);
    EXPECT_EQ(w->AdvPanel9->text(), u"2026년 12월 10일 세부사항"_s);
    ASSERT_TRUE(w->cdstSlip.isActive());
    EXPECT_EQ(w->cdstSlip.recordCount(), 2);
    w->cdstSlip.first();
    EXPECT_EQ(w->cdstSlip.fieldByName(u"cname"_s).asString(), u"대한건설"_s);   // by code
    EXPECT_EQ(w->DBEdit2->text(), u"3,000"_s);
    // In the customer mode only the list of the chosen side is open; the second list waits for the
    // amount mode.
    EXPECT_FALSE(w->cdstSlip1.isActive());

    // Amounts: purchases in the second list, without the zero document.
    w->rbGubn2->click();
    // A mode switch keeps the selected day and loads its lists again. Of the two purchases the one
    // of 0 is left out, so one record of 700 remains.
    EXPECT_EQ(w->selectedDate(), u"20261210"_s);
    ASSERT_TRUE(w->cdstSlip1.isActive());
    EXPECT_EQ(w->cdstSlip1.recordCount(), 1);
    EXPECT_EQ(w->DBEdit9->text(), u"700"_s);

    // Another month: no day is selected, nothing of the old day is listed.
    setMonth(w, 2026, 11);
    EXPECT_EQ(w->selectedDate(), QString());
    EXPECT_EQ(w->AdvPanel9->text(), QString());
    EXPECT_FALSE(w->cdstSlip.isActive());
    EXPECT_FALSE(w->cdstSlip1.isActive());
    w->rbSort2->click();   // a basis switch with no day selected lists nothing
    EXPECT_FALSE(w->cdstSlip.isActive());
}

TEST_F(ViwTot, TheCalendarPrintCarriesTheSalesAndPurchaseLines)
{
    statement(u"supmast"_s, u"20261210"_s, u"0001"_s, u"C001"_s, 1500000);
    statement(u"warmast"_s, u"20261211"_s, u"0001"_s, u"C002"_s, 200000);
    TfrmViwTot *w = open();
    ASSERT_NE(w, nullptr);
    // The snapshot takes what the form shows, so the amount mode has to be set before it is taken.
    w->rbGubn2->click();

    const CalendarPrint print = qTotIOPrint(w->totCalendarSnapshot());
    EXPECT_EQ(print.title, u"2026 년  12 월"_s);
    EXPECT_TRUE(print.headLines.contains(u"거래명세서/입고 기준"_s));
    // 1,500,000 - 200,000 = 1,300,000, set flush right in 16 places.
    EXPECT_TRUE(print.headLines.contains(u"차 감 계:"_s + u"       1,300,000"_s))
        << qPrintable(print.headLines.join(u'|'));
    const auto [c10, r10] = cellOf(w, 10);
    // The print keeps its cells in one list, row by row from 0. Day 10 in row 2, column 5 is cell
    // (2 - 1) * 7 + 5 - 1 = 11.
    const CalendarPrintCell &ten = print.cells[(r10 - 1) * 7 + c10 - 1];
    ASSERT_TRUE(ten.shown);
    EXPECT_EQ(ten.day, u"10"_s);
    // A shown day has two lines here, the sale first and the purchase second. A side without an
    // amount keeps its line, with two blanks for the mark and 13 for the amount, so the lines stay
    // in their places.
    ASSERT_EQ(ten.lines.size(), 2);
    EXPECT_EQ(ten.lines[0], u"출"_s + u"    1,500,000"_s);
    EXPECT_EQ(ten.lines[1], u"  "_s + QString(13, u' '));
    const auto [c11, r11] = cellOf(w, 11);
    EXPECT_EQ(print.cells[(r11 - 1) * 7 + c11 - 1].lines[1], u"입"_s + u"      200,000"_s);
    EXPECT_FALSE(print.cells[0].shown);   // 2026-12-01 is a Tuesday: Sunday of row 1 is empty

    // Through the report runner: one landscape page with the lines.
    PrintRequest request;
    request.gsPrtCaller = u"1"_s;
    const ReportRunOutcome out = pReportRun(company.ctx, request, u"매출/매입 달력 "_s, u"QTotIO"_s,
                                            u"qrptQnote"_s, QString(), QString(), w, 2);
    // The document is read only after the status and the pointer are checked, and page 0 only
    // after the page count.
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    ASSERT_TRUE(out.document);
    ASSERT_EQ(out.document->pageCount(), 1);
    EXPECT_EQ(out.document->page.orientation, QPageLayout::Landscape);
    const QString text = out.document->pageText(0).join(u'\n');
    EXPECT_TRUE(text.contains(u"출    1,500,000"_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"입      200,000"_s));
    EXPECT_TRUE(text.contains(u"일(日)"_s));
    EXPECT_FALSE(text.contains(u"출력일자"_s));   // no common head: the page has its own title
}

}   // namespace
}   // namespace korvo
