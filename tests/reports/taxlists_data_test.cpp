// The tax-invoice lists' rows on the company's server: the side of a run, the register and
// totals with their printed cells, the settlement summary's unpaid balance of the period and
// its "0 일 때" choices, and the settlement ledger's carried-forward line, order
// within a day and running balance.
#include "platform/data/connection.h"
#include "platform/report/datasetrows.h"
#include "platform/report/numbervalue.h"
#include "reports/taxlists_data.h"
#include "tests/reports/taxlists_fixture.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class TaxListData : public test::TaxListTest
{
protected:
    report::RowSource rowsOf(const TaxListQuery &q)
    {
        auto result = company.ctx.SQLConnection.query(q.sql, q.params);
        EXPECT_TRUE(bool(result)) << qPrintable(result ? QString() : result.error().message);
        return result ? report::rowsOf(result.value()) : report::RowSource();
    }
    // One line per row: the named columns joined with "|", the rows with newlines.
    static std::string table(const report::RowSource &rows, const QStringList &columns)
    {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            for (const QString &c : columns) {
                const Decimal d = report::numberOf(rows.value(r, c));
                const bool number = rows.value(r, c).metaType() == QMetaType::fromType<Decimal>();
                cells << (number ? d.toText() : rows.value(r, c).toString());
            }
            out << cells.join(u'|');
        }
        return out.join(u'\n').toStdString();
    }
    static std::string lines(const QStringList &rows) { return rows.join(u'\n').toStdString(); }
    TaxListQuery summary(const QString &side)
    {
        return settlementSummaryQuery(side, company.mid, u"U1"_s, QString::fromLatin1(kFrom),
                                      QString::fromLatin1(kTo));
    }
    TaxListQuery ledger(const QString &side)
    {
        return settlementLedgerQuery(side, company.mid, u"U1"_s, QString::fromLatin1(kFrom),
                                     QString::fromLatin1(kTo));
    }
};

TEST(TaxListRules, SidesAndWords)
{
    EXPECT_EQ(taxListSideOfChoice(false).side, u"1"_s);
    EXPECT_EQ(taxListSideOfChoice(true).side, u"0"_s);
    struct Case
    {
        QString ricode4;
        QString side;
    };
    for (const Case &c :
         {Case{u"0"_s, u"0"_s}, Case{u"1"_s, u"1"_s}, Case{u" 1 "_s, u"1"_s}, Case{u""_s, u""_s},
          Case{u"2"_s, u""_s}, Case{u"01"_s, u""_s}, Case{u"a"_s, u""_s}}) {
        const TaxListSide s = taxListSideOfTotalKind(c.ricode4);
        EXPECT_EQ(s.side, c.side) << qPrintable(c.ricode4);
        EXPECT_EQ(s.error.isEmpty(), !c.side.isEmpty()) << qPrintable(c.ricode4);
    }
    EXPECT_EQ(taxListGubnWord(u"1"_s), u"면세"_s);
    for (const QString &g : {u"0"_s, u""_s, u"2"_s, u"9"_s})
        EXPECT_EQ(taxListGubnWord(g), u"과세"_s) << qPrintable(g);
    EXPECT_EQ(taxListChkWord(u"0"_s), u"청구"_s);
    EXPECT_EQ(taxListChkWord(u"1"_s), u"영수"_s);
    EXPECT_EQ(taxListSiteCell(u""_s, u""_s), u""_s);
    EXPECT_EQ(taxListSiteCell(u"$$$$"_s, u"본사창고"_s), u"[ $$$$ ] 본사창고"_s);
}

// Sales: a group per customer and site; the second invoice of a group blanks the customer.
// The range takes date and number.
TEST_F(TaxListData, RegisterSalesGroupsAndCells)
{
    standardBooks();
    const report::RowSource rows =
        prepareTaxListRows(rowsOf(taxRegisterQuery(true, true, company.mid, u"U1"_s,
                                                   u"202611010001"_s, u"202611309999"_s)),
                           TaxListKind::Register, true);
    EXPECT_EQ(table(rows, {u"custcell"_s, u"sitecell"_s, u"tmdate"_s, u"tmno"_s, u"gubnword"_s,
                           u"chkword"_s, u"tmtkumk"_s}),
              lines(QStringList{
                  u"[ C001 ] 대한건설||20261110|0001|과세|청구|550"_s,
                  u"[ C001 ] 대한건설|[ $$$$ ] 본사창고|20261105|0001|면세|영수|3300"_s,
                  u"|[ $$$$ ] 본사창고|20261105|0002|과세|청구|2200"_s,
              }));

    // From key 20261105 + 0002 leaves out invoice 0001 of that day.
    const report::RowSource later = rowsOf(
        taxRegisterQuery(true, false, company.mid, u"U1"_s, u"202611050002"_s, u"202611309999"_s));
    EXPECT_EQ(table(later, {u"tmdate"_s, u"tmno"_s}),
              lines(QStringList{u"20261110|0001"_s, u"20261105|0002"_s}));
}

TEST_F(TaxListData, RegisterPurchaseGroupsByCustomer)
{
    standardBooks();
    const report::RowSource rows =
        prepareTaxListRows(rowsOf(taxRegisterQuery(false, false, company.mid, u"U1"_s,
                                                   u"202611010001"_s, u"202611309999"_s)),
                           TaxListKind::Register, false);
    EXPECT_EQ(table(rows, {u"custcell"_s, u"sitecell"_s, u"tmdate"_s, u"tmtkumk"_s}),
              lines(QStringList{u"[ C001 ] 대한건설||20261103|4400"_s,
                                u"[ C002 ] 한빛상사||20261103|110"_s, u"||20261104|220"_s}));
}

// Totals: sales per customer and site (the customer named once), purchases one row per
// customer.
TEST_F(TaxListData, SummaryPerCustomerAndSite)
{
    standardBooks();
    const report::RowSource sales =
        prepareTaxListRows(rowsOf(taxSummaryQuery(true, true, company.mid, u"U1"_s,
                                                  QString::fromLatin1(kFrom),
                                                  QString::fromLatin1(kTo))),
                           TaxListKind::Summary, true);
    EXPECT_EQ(table(sales, {u"custcell"_s, u"sitecell"_s, u"tmkumk"_s, u"tmvat"_s, u"tmtkumk"_s}),
              lines(QStringList{u"[ C001 ] 대한건설||500|50|550"_s,
                                u"|[ $$$$ ] 본사창고|5000|500|5500"_s}));
    const report::RowSource purchases =
        prepareTaxListRows(rowsOf(taxSummaryQuery(false, true, company.mid, u"U1"_s,
                                                  QString::fromLatin1(kFrom),
                                                  QString::fromLatin1(kTo))),
                           TaxListKind::Summary, false);
    EXPECT_EQ(table(purchases, {u"custcell"_s, u"tmtkumk"_s}),
              lines(QStringList{u"[ C001 ] 대한건설|4400"_s, u"[ C002 ] 한빛상사|330"_s}));
}

// The unpaid balance is the period's invoices less the period's settlements; the earlier
// balance does not count in it. Sales: C001 settled its period in full, C002 has only an old
// invoice, so "미출력" leaves both out; "당월결제" keeps C001, who settled in the period.
TEST_F(TaxListData, SettlementSummaryBalances)
{
    standardBooks();
    const report::RowSource rows = rowsOf(summary(u"1"_s));
    const QStringList columns{u"ccode"_s,   u"jmkumk"_s, u"tdkumk"_s, u"tdvat"_s,
                              u"tdtkumk"_s, u"nmkumk"_s, u"jakumk"_s, u"dahkumk"_s,
                              u"dankumk"_s, u"dakumk"_s, u"nakumk"_s, u"mjikumk"_s};
    EXPECT_EQ(table(rows, columns),
              lines(QStringList{u"C001|1100|5500|550|6050|6050|1100|1550|4500|6050|6050|0"_s,
                                u"C002|3300|0|0|0|0|0|0|0|0|0|0"_s}));
    EXPECT_EQ(table(filterSettlementSummary(rows, 0), {u"ccode"_s}), lines(QStringList()));
    EXPECT_EQ(table(filterSettlementSummary(rows, 1), {u"ccode"_s}),
              lines(QStringList{u"C001"_s, u"C002"_s}));
    EXPECT_EQ(table(filterSettlementSummary(rows, 2), {u"ccode"_s}), lines(QStringList{u"C001"_s}));

    // Purchases: the settlement on the from date counts in the period; both keep a balance.
    const report::RowSource purchases = rowsOf(summary(u"0"_s));
    EXPECT_EQ(table(purchases, columns),
              lines(QStringList{u"C001|0|4000|400|4400|4400|0|0|0|0|0|4400"_s,
                                u"C002|0|300|30|330|330|0|110|0|110|110|220"_s}));
    EXPECT_EQ(table(filterSettlementSummary(purchases, 0), {u"ccode"_s}),
              lines(QStringList{u"C001"_s, u"C002"_s}));
}

// Two invoices of equal figures both count (the four selections are added up, not merged).
TEST_F(TaxListData, SettlementSummaryKeepsEqualInvoices)
{
    invoice(u"20261110"_s, u"0001"_s, u"1"_s, u"C001"_s, {1000});
    invoice(u"20261110"_s, u"0002"_s, u"1"_s, u"C001"_s, {1000});
    EXPECT_EQ(table(rowsOf(summary(u"1"_s)), {u"ccode"_s, u"nmkumk"_s, u"mjikumk"_s}),
              lines(QStringList{u"C001|2200|2200"_s}));
}

// An invoice without lines counts at its header's figures, as the windows count it; the ledger
// names its site alone.
TEST_F(TaxListData, InvoiceWithoutLinesCountsAtItsHeader)
{
    invoice(u"20261110"_s, u"0001"_s, u"1"_s, u"C001"_s, {1000});
    ASSERT_TRUE(
        company.db.exec(u"delete from taxdetail where taxmast_member_mid = $1"_s, {company.mid}));
    EXPECT_EQ(table(rowsOf(summary(u"1"_s)), {u"ccode"_s, u"tdkumk"_s, u"tdvat"_s, u"nmkumk"_s}),
              lines(QStringList{u"C001|1000|100|1100"_s}));
    EXPECT_EQ(table(prepareSettlementLedger(rowsOf(ledger(u"1"_s))),
                    {u"ccode"_s, u"datecell"_s, u"gubn"_s, u"tdtkumk"_s, u"balance"_s}),
              lines(QStringList{u"C001|2026.11.10| 본사창고|1100|1100"_s}));
}

// The ledger: "이월금액" first, the invoices of a day by number before its settlement line,
// two settlements of a day as one line, the balance running per customer.
TEST_F(TaxListData, LedgerCarriedForwardAndRunningBalance)
{
    standardBooks();
    const report::RowSource rows = prepareSettlementLedger(rowsOf(ledger(u"1"_s)));
    EXPECT_EQ(table(rows, {u"ccode"_s, u"datecell"_s, u"gubn"_s, u"tdtkumk"_s, u"dakumk"_s,
                           u"balance"_s}),
              lines(QStringList{
                  u"C001|이월금액|이월|1100|1100|0"_s,
                  u"C001|2026.11.05|품목1 본사창고|3300|0|3300"_s,
                  u"C001|2026.11.05|품목2 본사창고|2200|0|5500"_s,
                  u"C001|2026.11.05|2026.11 가1234 2027.01 한빛은행|0|5500|0"_s,
                  u"C001|2026.11.10|품목1 |550|0|550"_s,
                  u"C001|2026.11.20|2026.11   |0|550|0"_s,
                  u"C002|이월금액|이월|3300|0|3300"_s,
              }));
    const report::RowSource purchases = prepareSettlementLedger(rowsOf(ledger(u"0"_s)));
    EXPECT_EQ(table(purchases, {u"ccode"_s, u"datecell"_s, u"balance"_s}),
              lines(QStringList{u"C001|2026.11.03|4400"_s, u"C002|2026.11.01|-110"_s,
                                u"C002|2026.11.03|0"_s, u"C002|2026.11.04|220"_s}));
}

}   // namespace
// Half-won invoices print at their whole-won figures, as the tax list window and the
// workbook count them: each register row and each customer's total is the sum of whole won,
// never the stored decimals rounded once (those would give 20 / 2 / 23 here).
TEST_F(TaxListData, HalfWonInvoicesPrintWholeWon)
{
    const struct
    {
        const char *no, *supply, *tax, *total;
    } stored[] = {{"0001", "17.5", "1.75", "19.25"},   // 18 / 2 / 20
                  {"0002", "0.5", "0.5", "1.0"},       // 1 / 1 / 2
                  {"0003", "2.4", "0.24", "2.64"}};    // 2 / 0 / 2
    for (const auto &s : stored)
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk,"
            " tmvat, tmtkumk, tmgubn, tmchk, tmremark, tmcmid, tmcscode) values ($1, '$$$$',"
            " '20261120', $2, '1', 'C001', $3::numeric, $4::numeric, $5::numeric, '0', '0',"
            " '비고', $1, '$$$$')"_s,
            {company.mid, QString::fromLatin1(s.no), QString::fromLatin1(s.supply),
             QString::fromLatin1(s.tax), QString::fromLatin1(s.total)}))
            << qPrintable(company.db.error());
    const report::RowSource rows = rowsOf(
        taxRegisterQuery(true, false, company.mid, u"U1"_s, u"202611010001"_s, u"202611309999"_s));
    EXPECT_EQ(table(rows, {u"tmno"_s, u"tmkumk"_s, u"tmvat"_s, u"tmtkumk"_s}),
              lines(QStringList{u"0001|18|2|20"_s, u"0002|1|1|2"_s, u"0003|2|0|2"_s}));
    const report::RowSource totals =
        rowsOf(taxSummaryQuery(true, false, company.mid, u"U1"_s, QString::fromLatin1(kFrom),
                               QString::fromLatin1(kTo)));
    EXPECT_EQ(table(totals, {u"tmccode"_s, u"tmkumk"_s, u"tmvat"_s, u"tmtkumk"_s}),
              lines(QStringList{u"C001|21|3|24"_s}));
}

}   // namespace korvo
