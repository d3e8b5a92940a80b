// The tax-invoice lists run through the report runner with a stand-in centre: the register's
// "[    계    ]" row only after two invoices, the settlement summary's unpaid balance of the
// period and its refusal of a catalogue row without a side, the ledger's page per customer, and
// the settlement prints of half-won invoices against the server's whole-won figures.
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

class TaxListRuns : public test::TaxListTest
{
protected:
    void SetUp() override
    {
        test::TaxListTest::SetUp();
        FormRegistry forms;
        registerReportForms(forms);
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

class TaxLists : public TaxListRuns
{
protected:
    void SetUp() override
    {
        TaxListRuns::SetUp();
        standardBooks();
    }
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

// The settlement prints over invoices with half won (halfWonBooks). Each invoice counts at the
// whole-won figures the server gives it (korvo_whole_won, the figures of the receivables and
// payables window and the tax lists), and every printed total is the sum of the figures above it.
class HalfWonTaxLists : public TaxListRuns
{
protected:
    void SetUp() override
    {
        TaxListRuns::SetUp();
        halfWonBooks();
    }

    // The server's whole-won supply, tax or total (`column`) summed over the customer's
    // invoices of the side dated from `from` to `to`.
    qlonglong won(const QString &column, const QString &kind, const QString &ccode,
                  const QString &from, const QString &to)
    {
        static const QStringList columns{u"supply"_s, u"tax"_s, u"total"_s};
        EXPECT_TRUE(columns.contains(column));
        return company.db
            .value(u"select coalesce(sum(w."_s + column
                       + u"), 0) from taxmast m cross join lateral"
                         " korvo_whole_won(m.tmkumk, m.tmvat) w where m.member_mid = $1"
                         " and m.tmkind = $2 and m.tmccode = $3 and m.tmdate between $4 and $5"_s,
                   {company.mid, kind, ccode, from, to})
            .toLongLong();
    }
    // Cash and notes of the customer's settlements of the side dated from `from` to `to`.
    qlonglong settled(const QString &kind, const QString &ccode, const QString &from,
                      const QString &to)
    {
        return company.db
            .value(u"select coalesce(sum(coalesce(addhkumk, 0) + coalesce(addnkumk, 0)), 0)"
                   " from adjdetail where adjmast_member_mid = $1 and adjmast_admkind = $2"
                   " and adjmast_admccode = $3"
                   " and adjmast_admyyyy || adjmast_admmm || addday between $4 and $5"_s,
                   {company.mid, kind, ccode, from, to})
            .toLongLong();
    }
    // A printed figure as a whole number ("" is 0); a figure with decimals fails the test.
    static qlonglong figure(const QString &text)
    {
        if (text.trimmed().isEmpty())
            return 0;
        bool ok = false;
        const qlonglong n = QString(text).remove(u',').trimmed().toLongLong(&ok);
        EXPECT_TRUE(ok) << "not a whole figure: " << qPrintable(text);
        return n;
    }
    // The figures of the column's items on a page, in order.
    static QList<qlonglong> figures(const report::ReportDocument &doc, int page,
                                    const QString &name)
    {
        QList<qlonglong> out;
        for (const QString &t : texts(doc, page, name))
            out << figure(t);
        return out;
    }

    static constexpr const char *kBefore = "20261031";
    const QStringList customers{u"C001"_s, u"C002"_s};
};

// The summary per customer: the invoices before and within the period at their whole-won
// figures (supply + tax = total on every row), the period's supply, tax and total those of the
// tax-invoice totals (Q503000) of the same period, the unpaid balance the period's total less
// its settlements, and each figure of "[ 총  계 ]" the sum of its column's rows.
TEST_F(HalfWonTaxLists, SettlementSummaryCountsEachInvoiceWholeWon)
{
    const QString from = QString::fromLatin1(kFrom), to = QString::fromLatin1(kTo),
                  before = QString::fromLatin1(kBefore);
    centre.choices.zeroBalance = 1;
    for (const bool sales : {true, false}) {
        SCOPED_TRACE(sales ? "sales" : "purchase");
        const QString kind = sales ? u"1"_s : u"0"_s;
        centre.choices.totalKind = kind;
        centre.choices.purchaseSide = !sales;
        const report::ReportDocument doc = run(u"Q504000"_s);
        ASSERT_EQ(doc.pages.size(), 1);
        ASSERT_EQ(joined(texts(doc, 0, u"qrdbCol0"_s)), "대한건설|한빛상사");
        QList<QList<qlonglong>> columns;   // columns 1 to 11, a figure per customer
        for (int c = 1; c <= 11; ++c) {
            columns << figures(doc, 0, u"qrdbCol%1"_s.arg(c));
            ASSERT_EQ(columns.last().size(), 2) << c;
        }
        auto at = [&](int column, int row) { return columns[column - 1][row]; };

        // The tax-invoice totals of the period: supply, tax and total after the customer (and,
        // sales, the site) column.
        const report::ReportDocument totals = run(u"Q503000"_s);
        const int first = sales ? 2 : 1;
        QList<QList<qlonglong>> listed;
        for (int c = first; c < first + 3; ++c) {
            listed << figures(totals, 0, u"qrdbCol%1"_s.arg(c));
            ASSERT_EQ(listed.last().size(), 2) << c;
        }

        for (int r = 0; r < customers.size(); ++r) {
            const QString &ccode = customers[r];
            SCOPED_TRACE(qPrintable(ccode));
            EXPECT_EQ(at(1, r), won(u"total"_s, kind, ccode, u"00000000"_s, before));
            EXPECT_EQ(at(2, r), won(u"supply"_s, kind, ccode, from, to));
            EXPECT_EQ(at(3, r), won(u"tax"_s, kind, ccode, from, to));
            EXPECT_EQ(at(4, r), won(u"total"_s, kind, ccode, from, to));
            EXPECT_EQ(at(2, r) + at(3, r), at(4, r));
            EXPECT_EQ(at(5, r), at(4, r));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(listed[i][r], at(2 + i, r)) << "Q503000 column " << i;
            EXPECT_EQ(at(6, r), settled(kind, ccode, u"00000000"_s, before));
            EXPECT_EQ(at(9, r), settled(kind, ccode, from, to));
            EXPECT_EQ(at(8, r) + at(7, r), at(9, r));
            EXPECT_EQ(at(10, r), at(9, r));
            EXPECT_EQ(at(11, r), at(5, r) - at(10, r));
        }
        // C001 paid its large invoice at the printed total: what is left is the small one.
        EXPECT_EQ(at(11, 0), 20);
        for (int c = 1; c <= 11; ++c)
            EXPECT_EQ(figures(doc, 0, u"qrexSum%1"_s.arg(c)), QList<qlonglong>{at(c, 0) + at(c, 1)})
                << "column " << c;
    }
}

// The ledger per customer: the carried-forward line and each invoice at the server's whole-won
// totals, each settlement day at its amounts, the balance running over the printed figures, and
// the footer's sums those of the rows above it, its closing balance their difference and the
// customer's open balance at the end of the period.
TEST_F(HalfWonTaxLists, LedgerCountsEachInvoiceWholeWon)
{
    const QString to = QString::fromLatin1(kTo), before = QString::fromLatin1(kBefore);
    for (const bool sales : {true, false}) {
        SCOPED_TRACE(sales ? "sales" : "purchase");
        const QString kind = sales ? u"1"_s : u"0"_s;
        centre.choices.totalKind = kind;
        const report::ReportDocument doc = run(u"Q505000"_s);
        ASSERT_EQ(doc.pages.size(), 2);
        for (int page = 0; page < 2; ++page) {
            const QString &ccode = customers[page];
            SCOPED_TRACE(qPrintable(ccode));
            const QStringList dates = texts(doc, page, u"qrdbCol0"_s);
            const QList<qlonglong> invoiced = figures(doc, page, u"qrdbCol2"_s);
            const QList<qlonglong> paid = figures(doc, page, u"qrdbCol3"_s);
            const QList<qlonglong> balances = figures(doc, page, u"qrdbCol4"_s);
            ASSERT_EQ(invoiced.size(), dates.size());
            ASSERT_EQ(paid.size(), dates.size());
            ASSERT_EQ(balances.size(), dates.size());
            ASSERT_FALSE(dates.isEmpty());
            EXPECT_EQ(dates.first(), u"이월금액"_s);
            qlonglong balance = 0, invoicedSum = 0, paidSum = 0;
            for (int r = 0; r < dates.size(); ++r) {
                SCOPED_TRACE(qPrintable(dates[r]));
                const bool carried = r == 0;
                const QString day = QString(dates[r]).remove(u'.');
                const QString lo = carried ? u"00000000"_s : day;
                const QString hi = carried ? before : day;
                // One invoice a day in these books, so a day's line is its invoice.
                EXPECT_EQ(invoiced[r], won(u"total"_s, kind, ccode, lo, hi));
                EXPECT_EQ(paid[r], settled(kind, ccode, lo, hi));
                balance += invoiced[r] - paid[r];
                invoicedSum += invoiced[r];
                paidSum += paid[r];
                EXPECT_EQ(balances[r], balance);
            }
            EXPECT_EQ(figures(doc, page, u"qrexSum2"_s), QList<qlonglong>{invoicedSum});
            EXPECT_EQ(figures(doc, page, u"qrexSum3"_s), QList<qlonglong>{paidSum});
            EXPECT_EQ(figures(doc, page, u"qrexSum4"_s), QList<qlonglong>{invoicedSum - paidSum});
            EXPECT_EQ(invoicedSum - paidSum, won(u"total"_s, kind, ccode, u"00000000"_s, to)
                                                 - settled(kind, ccode, u"00000000"_s, to));
        }
        // C001: the small invoice of each month is left; C002: its invoice less the advance.
        EXPECT_EQ(figures(doc, 0, u"qrexSum4"_s), QList<qlonglong>{40});
        EXPECT_EQ(figures(doc, 1, u"qrexSum4"_s), QList<qlonglong>{83090});
    }
}

}   // namespace
}   // namespace korvo
