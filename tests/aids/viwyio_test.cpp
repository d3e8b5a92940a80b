// The yearly graph against the local network: the year table and its chart for all customers
// and for one, the reload rules, large sums, and the chart page.
#include "aids/forms.h"
#include "aids/viwyio.h"
#include "aids/viwyio_chart.h"
#include "platform/report/pdfexport.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;

namespace korvo {
namespace {

// Fixture of the yearly graph tests. Invoices go in before open(), because the form loads its year
// when it opens; a test then compares the table, the points of the chart and the total boxes,
// which all come from the same invoices.
class ViwYIO : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        registerAidsForms(host.forms());
        host.show();
    }
    // The amount is passed as text and cast to numeric in the statement, so 3000000000 reaches the
    // table without going through an int. Both amount columns get the same value and the tax is 0.
    void invoice(const QString &date, const QString &no, const QString &kind,
                 const QString &customer, const QString &total)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, "
            "tmvat, tmtkumk) values ($1, '$$$$', $2, $3, $4, $5, $6::numeric, 0, $6::numeric)"_s,
            {company.mid, date, no, kind, customer, total}))
            << qPrintable(company.db.error());
    }
    // A null result is only recorded here, since ASSERT cannot be used in a function that returns
    // a value; the tests stop on it themselves.
    TfrmViwYIO *open()
    {
        auto *w = qobject_cast<TfrmViwYIO *>(
            host.openForm(u"frmViwYIO"_s, u"전체/거래처별 년 매출/매입현황"_s));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Gives the heights of the points in series order. Month m stands at index m - 1, so March is
    // index 2. A series without points gives an empty list.
    static QList<double> values(QLineSeries *s)
    {
        QList<double> v;
        for (const QPointF &p : s->points())
            v << p.y();
        return v;
    }

    Company company;
    FakeHost host{company.ctx};
    MsgBoxScript boxes;
};

// Two sales in March make 3,000,000,250, more than the 2,147,483,647 a signed 32-bit number holds.
// The sum has to come through whole in the table, in the chart and in the total box.
TEST_F(ViwYIO, AMonthBeyondThirtyTwoBitsPlotsAndTotalsInFull)
{
    invoice(u"20260305"_s, u"0001"_s, u"1"_s, u"C001"_s, u"3000000000"_s);
    invoice(u"20260310"_s, u"0002"_s, u"1"_s, u"C002"_s, u"250"_s);
    invoice(u"20260702"_s, u"0003"_s, u"0"_s, u"C002"_s, u"1200"_s);
    TfrmViwYIO *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->spedYY->value(), 2026);
    // One row for each side, not for each invoice: both customers' sales share the second row.
    ASSERT_EQ(w->cdstSlip.recordCount(), 2);
    w->cdstSlip.first();
    EXPECT_EQ(w->cdstSlip.fieldByName(u"gubn"_s).asString(), u"매입"_s);   // kind 0 first
    w->cdstSlip.last();
    EXPECT_EQ(w->cdstSlip.fieldByName(u"m3"_s).asString(), u"3000000250"_s);

    const QList<double> sales = values(w->DecisionGraph1->salesSeries());
    // A side with at least one invoice in the year gets all twelve points, and its months without
    // one are 0.
    ASSERT_EQ(sales.size(), 12);
    EXPECT_DOUBLE_EQ(sales[2], 3000000250.0);
    EXPECT_DOUBLE_EQ(sales[0], 0.0);
    // July is index 6. value() gives 0 when the list is too short, so a missing series fails the
    // comparison and does not stop the program.
    EXPECT_DOUBLE_EQ(values(w->DecisionGraph1->purchaseSeries()).value(6), 1200.0);
    EXPECT_EQ(w->AdvEdit1->text().trimmed(), u"3,000,000,250"_s);
    EXPECT_EQ(w->AdvEdit2->text().trimmed(), u"1,200"_s);
    EXPECT_EQ(w->DecisionGraph1->footText(), u"2026년"_s);

    w->AdvOfficeCheckBox1->setChecked(true);
    EXPECT_TRUE(w->DecisionGraph1->valueTexts().contains(u"3,000,000,250"_s));
    w->AdvOfficeCheckBox1->setChecked(false);
    EXPECT_TRUE(w->DecisionGraph1->valueTexts().isEmpty());

    // A clicked series comes to the front.
    YearChart *chart = w->DecisionGraph1;
    // The last series in the drawing order lies in front. Purchases start there, so the click on
    // sales has something to change.
    ASSERT_EQ(chart->drawingOrder().last(), chart->purchaseSeries());
    // The signal is sent directly, which spares the test from hitting the line with a mouse
    // position.
    Q_EMIT chart->salesSeries()->clicked(QPointF(2, 3e9));
    EXPECT_EQ(chart->drawingOrder().last(), chart->salesSeries());
    // Bringing the series to the front must not lose its points.
    EXPECT_EQ(values(chart->salesSeries()).size(), 12);
}

TEST_F(ViwYIO, AYearWithPurchasesOnlyFillsOnlyPurchases)
{
    invoice(u"20250115"_s, u"0001"_s, u"0"_s, u"C001"_s, u"5000"_s);
    TfrmViwYIO *w = open();
    ASSERT_NE(w, nullptr);
    // A side without invoices has no points at all, unlike a single empty month, which is plotted
    // as 0. The total box is empty in the same way.
    EXPECT_TRUE(w->DecisionGraph1->purchaseSeries()->points().isEmpty());   // 2026: nothing
    EXPECT_TRUE(w->AdvEdit2->text().isEmpty());
    // Changing the year loads the chart again without any further step; the only invoice is from
    // January 2025.
    w->spedYY->setValue(2025);
    EXPECT_EQ(w->DecisionGraph1->footText(), u"2025년"_s);
    EXPECT_TRUE(w->DecisionGraph1->salesSeries()->points().isEmpty());
    EXPECT_EQ(values(w->DecisionGraph1->purchaseSeries()).value(0), 5000.0);
    EXPECT_TRUE(w->AdvEdit1->text().isEmpty());
    EXPECT_EQ(w->AdvEdit2->text().trimmed(), u"5,000"_s);
}

TEST_F(ViwYIO, TheCustomerPageReloadsAloneAndTheAllPageKeepsItsYear)
{
    invoice(u"20260305"_s, u"0001"_s, u"1"_s, u"C001"_s, u"100"_s);
    invoice(u"20260305"_s, u"0002"_s, u"1"_s, u"C002"_s, u"40"_s);
    TfrmViwYIO *w = open();
    ASSERT_NE(w, nullptr);
    // Queries are counted from here on, so those of the opening do not matter.
    const int afterOpen = w->queriesRun;
    w->pc1->setCurrentIndex(1);
    // The list is ordered by name: 대한건설 (C001) before 한빛상사 (C002).
    EXPECT_EQ(w->cdstCustMast.fieldByName(u"ccode"_s).asString(), u"C001"_s);
    EXPECT_EQ(values(w->DecisionGraph2->salesSeries()).value(2), 100.0);
    EXPECT_EQ(w->DecisionGraph2->chart()->title(), u"대한건설"_s);
    EXPECT_EQ(w->edtCno->text(), u"111-11-11111"_s);
    // Moving to the next record redraws the chart for C002 alone, whose March is 40.
    w->cdstCustMast.next();
    EXPECT_EQ(values(w->DecisionGraph2->salesSeries()).value(2), 40.0);
    EXPECT_EQ(w->AdvEdit3->text().trimmed(), u"40"_s);
    // One query for turning to the customer page and one for the next customer. The page with all
    // customers is not loaded again.
    EXPECT_EQ(w->queriesRun, afterOpen + 2);

    // The search box moves the list to the nearest name.
    w->edtSearch->setText(QString());
    // setText() does not send textEdited, which Qt keeps for typing by the user, so the test sends
    // it.
    Q_EMIT w->edtSearch->textEdited(u"대"_s);
    EXPECT_EQ(w->cdstCustMast.fieldByName(u"ccode"_s).asString(), u"C001"_s);
    // Taken after the search, as moving the list may have run queries of its own.
    const int beforeReturn = w->queriesRun;
    w->pc1->setCurrentIndex(0);
    EXPECT_EQ(w->queriesRun, beforeReturn);   // the year is unchanged: no query
    // The first chart still holds the sum of both customers: 100 + 40 = 140.
    EXPECT_EQ(values(w->DecisionGraph1->salesSeries()).value(2), 140.0);
}

TEST_F(ViwYIO, TheChartPageIsOneLandscapePage)
{
    invoice(u"20260305"_s, u"0001"_s, u"1"_s, u"C001"_s, u"100"_s);
    TfrmViwYIO *w = open();
    ASSERT_NE(w, nullptr);
    // The chart is drawn into an image first, and the page is built from that image and the window
    // title.
    const QImage picture = w->DecisionGraph1->picture(QSize(1600, 1000));
    ASSERT_FALSE(picture.isNull());
    const report::ReportDocument doc = chartPage(picture, w->windowTitle());
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.page.orientation, QPageLayout::Landscape);

    // The directory and the PDF in it are removed when the object goes out of scope.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"chart.pdf"_s);
    QString error;
    ASSERT_TRUE(report::PdfExport::write(doc, pdf, &error)) << qPrintable(error);
    QProcess info;
    // The finished PDF is measured by the external program pdfinfo, so the test needs it on the
    // machine.
    info.start(u"pdfinfo"_s, {pdf});
    ASSERT_TRUE(korvo::test::helperFinished(info));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The word boundary keeps a count such as 10 from matching as 1.
    EXPECT_TRUE(out.contains(QRegularExpression(u"Pages:\\s+1\\b"_s))) << qPrintable(out);
    const QRegularExpressionMatch size =
        QRegularExpression(u"Page size:\\s+([0-9.]+) x ([0-9.]+)"_s).match(out);
    ASSERT_TRUE(size.hasMatch()) << qPrintable(out);
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());   // wider than high

    // The print asks first; No prints nothing; with no printer set up the user is told.
    boxes.answer(IDNO);
    EXPECT_FALSE(w->printChart(0));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              u"해당 그래프를 출력하시겠습니까?(가로양식)\r\r 화면 출력없이 바로 출력됩니다."_s);
    EXPECT_EQ(boxes.shown()[0].caption, u"출력"_s);
    // Yes is tried only where no default printer exists; elsewhere it would really print.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        boxes.clear();
        boxes.answer(IDYES);
        EXPECT_FALSE(w->printChart(0));
        // The boxes were cleared, so these two are the question and the notice that follows it.
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].text, u"설정된 프린터가 없습니다."_s);
    }
}

}   // namespace
}   // namespace korvo
