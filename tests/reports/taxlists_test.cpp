// The tax-invoice lists run through the report runner with a stand-in centre: the register's
// "[    계    ]" row only after two invoices, the settlement summary's unpaid balance of the
// period and its refusal of a catalogue row without a side, and the ledger's page per customer.
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "app/print/reportrun_form.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "tests/reports/taxlists_fixture.h"

#include <QObject>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class TaxListCentre final : public QObject, public ReportCentre, public ReportCentreInput
{
public:
    ReportCentreChoices choices = [] {
        ReportCentreChoices c;
        c.fromYYYY = u"2026"_s;
        c.fromMM = u"11"_s;
        c.fromDD = u"01"_s;
        c.fromNo = u"0001"_s;
        c.toYYYY = u"2026"_s;
        c.toMM = u"11"_s;
        c.toDD = u"30"_s;
        c.toNo = u"9999"_s;
        c.fromDateNo = u"202611010001"_s;
        c.toDateNo = u"202611309999"_s;
        return c;
    }();
    ReportCentreSettings reportCentreSettings() const override { return {}; }
    ReportCentreChoices reportCentreChoices() const override { return choices; }
};

class TaxLists : public test::TaxListTest
{
protected:
    void SetUp() override
    {
        test::TaxListTest::SetUp();
        FormRegistry forms;
        registerReportForms(forms);
        standardBooks();
    }
    ReportRunOutcome outcome(const QString &code)
    {
        PrintRequest r;
        r.gsPrtCaller = u"0"_s;
        return pReportRun(company.ctx, r, u"목록"_s, code, u"qrpt"_s + code, u"qbndPHead"_s,
                          u"qbndPFoot"_s, &centre, 2);
    }
    report::ReportDocument run(const QString &code)
    {
        ReportRunOutcome out = outcome(code);
        EXPECT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
        return out.document ? *out.document : report::ReportDocument();
    }
    static int countOf(const report::ReportDocument &doc, const QString &bandName)
    {
        int n = 0;
        for (int p = 0; p < doc.pages.size(); ++p)
            n += bandCount(doc, p, bandName);
        return n;
    }
    static std::string joined(const QStringList &texts) { return texts.join(u'|').toStdString(); }

    TaxListCentre centre;
};

// Sales: C001 without a site has one invoice (no subtotal), at its site two (a subtotal);
// purchases: C001 one invoice, C002 two. The customer prints once per group.
TEST_F(TaxLists, RegisterSubtotalOnlyForTwoInvoices)
{
    for (const bool purchase : {false, true}) {
        SCOPED_TRACE(purchase ? "purchase" : "sales");
        centre.choices.purchaseSide = purchase;
        centre.choices.nameOrder = false;
        const report::ReportDocument doc = run(u"Q502000"_s);
        ASSERT_EQ(doc.pages.size(), 1);
        EXPECT_EQ(countOf(doc, u"qbndDetail"_s), 3);
        EXPECT_EQ(countOf(doc, u"qbndGFoot1"_s), 1);
        EXPECT_EQ(countOf(doc, u"qbndSummary"_s), 1);
        EXPECT_EQ(joined(texts(doc, 0, u"qlblSort"_s)), purchase ? "< 매입 >" : "< 매출 >");
        const QStringList customers = texts(doc, 0, u"qrdbCol0"_s);
        EXPECT_EQ(joined(customers), purchase ? "[ C001 ] 대한건설|[ C002 ] 한빛상사"
                                              : "[ C001 ] 대한건설|[ C001 ] 대한건설");
        if (!purchase) {
            EXPECT_EQ(joined(texts(doc, 0, u"qrdbCol4"_s)), "과세|면세|과세");
        }
        EXPECT_EQ(joined(texts(doc, 0, u"qlblPeriod"_s)),
                  "작업기간 : 2026.11.01( 0001 ) ~ 2026.11.30( 9999 )");
    }
}

// The totals: sales name a customer with two sites once and close it with "[    계    ]";
// purchases print a row per customer and only the total.
TEST_F(TaxLists, SummarySubtotalForACustomerWithTwoSites)
{
    for (const bool purchase : {false, true}) {
        SCOPED_TRACE(purchase ? "purchase" : "sales");
        centre.choices.purchaseSide = purchase;
        const report::ReportDocument doc = run(u"Q503000"_s);
        ASSERT_EQ(doc.pages.size(), 1);
        EXPECT_EQ(countOf(doc, u"qbndDetail"_s), 2);
        EXPECT_EQ(joined(texts(doc, 0, u"qlblSumCaption"_s)),
                  purchase ? "[ 합    계 ]" : "[    계    ]|[ 합    계 ]");
        // The amount column: 4 after customer and site (sales), 3 after the wide customer.
        EXPECT_EQ(joined(texts(doc, 0, purchase ? u"qrexSum3"_s : u"qrexSum4"_s)),
                  purchase ? "4,730" : "6,050|6,050");
        EXPECT_EQ(joined(texts(doc, 0, u"qrdbCol0"_s)),
                  purchase ? "[ C001 ] 대한건설|[ C002 ] 한빛상사" : "[ C001 ] 대한건설");
    }
}

// The unpaid balance is what the period's invoices leave unsettled in the period. "미출력"
// leaves out a customer whose invoices of the period are settled in full (sales C001) or who
// has only an older balance (sales C002), so sales print nothing; purchases keep both.
TEST_F(TaxLists, SettlementSummaryUnpaidOfThePeriod)
{
    EXPECT_EQ(PrintFormRegistry::instance().caption(u"TfrmQ504000"_s), u"세금계산서집계표"_s);
    centre.choices.totalKind = u"1"_s;
    centre.choices.zeroBalance = 0;
    {
        MsgBoxScript script;
        EXPECT_EQ(outcome(u"Q504000"_s).status, ReportRunOutcome::NoData);
        EXPECT_EQ(script.texts(), QStringList{u"지정된 범위안에 출력할 내용이 없습니다."_s});
    }
    centre.choices.zeroBalance = 1;
    const report::ReportDocument sales = run(u"Q504000"_s);
    ASSERT_EQ(sales.pages.size(), 1);
    EXPECT_EQ(joined(texts(sales, 0, u"qrdbCol0"_s)), "대한건설|한빛상사");
    EXPECT_EQ(joined(texts(sales, 0, u"qrdbCol11"_s)), "0|0");
    EXPECT_EQ(joined(texts(sales, 0, u"qlblCaption11"_s)), "미수금잔액");

    centre.choices.totalKind = u"0"_s;
    centre.choices.zeroBalance = 0;
    const report::ReportDocument purchases = run(u"Q504000"_s);
    EXPECT_EQ(joined(texts(purchases, 0, u"qlblCaption11"_s)), "미지급잔액");
    EXPECT_EQ(joined(texts(purchases, 0, u"qrdbCol0"_s)), "대한건설|한빛상사");
    EXPECT_EQ(joined(texts(purchases, 0, u"qrdbCol11"_s)), "4,400|220");
}

// A catalogue row whose fourth code is neither "0" nor "1" names no side: the run fails
// (shown to the user) instead of printing nothing.
TEST_F(TaxLists, NoSideIsAFailure)
{
    centre.choices.totalKind = u"2"_s;
    for (const QString &code : {u"Q504000"_s, u"Q505000"_s}) {
        const ReportRunOutcome out = outcome(code);
        EXPECT_EQ(out.status, ReportRunOutcome::QueryFailed) << qPrintable(code);
        EXPECT_TRUE(out.error.contains(u"구분"_s)) << qPrintable(out.error);
    }
}

// The ledger: a page per customer named in the head, "이월금액" first, the closing balance
// in the customer's footer.
TEST_F(TaxLists, LedgerPagePerCustomer)
{
    centre.choices.totalKind = u"1"_s;
    const report::ReportDocument doc = run(u"Q505000"_s);
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(joined(texts(doc, 0, u"qlblHead1"_s)), "거 래 처 : [ 대한건설 ]");
    EXPECT_EQ(joined(texts(doc, 1, u"qlblHead1"_s)), "거 래 처 : [ 한빛상사 ]");
    EXPECT_EQ(joined(texts(doc, 0, u"qrdbCol0"_s)),
              "이월금액|2026.11.05|2026.11.05|2026.11.05|2026.11.10|2026.11.20");
    EXPECT_EQ(joined(texts(doc, 0, u"qrdbCol4"_s)), "0|3,300|5,500|0|550|0");
    EXPECT_EQ(joined(texts(doc, 1, u"qrdbCol0"_s)), "이월금액");
    // The balance column of the footer: 0 after C001's last line, 3,300 for C002.
    EXPECT_EQ(joined(texts(doc, 0, u"qrexSum4"_s)), "0");
    EXPECT_EQ(joined(texts(doc, 1, u"qrexSum4"_s)), "3,300");
    EXPECT_EQ(joined(texts(doc, 1, u"qlblSumCaption"_s)), "[ 총    계 ]");
    EXPECT_EQ(joined(texts(doc, 0, u"qlblCaption2"_s)), "매출");
}

}   // namespace
}   // namespace korvo
