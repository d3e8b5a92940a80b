// The tax-invoice lists of the report centre as list-report descriptions: the invoice register
// (Q502000), the invoice totals (Q503000), the settlement summary (Q504000) and the settlement
// ledger (Q505000). Rows and queries: reports/taxlists_data.h.
#include "reports/taxlists.h"

#include "reports/listreport.h"
#include "reports/taxlists_data.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kTaxListGroupFooter = QStringLiteral("[    계    ]");
const QString kTaxListTotal = QStringLiteral("[ 합    계 ]");
// Has no 0 placeholder, unlike the settlement mask below, which ends in one; the choice of mask
// decides how a zero amount looks.
const QString kTaxListBlankZero = QStringLiteral("#,###");
const QString kTaxListSettleMask = QStringLiteral("###,###,##0");

// The customer cell of either layout: sales one for the customer and one for the site, purchases
// one wide cell.
QList<ListColumn> taxListPartyColumns(bool sales)
{
    // The single purchase cell is as wide as the two sales cells together (340 = 180 + 160), so
    // the columns after it start at the same place on both sides.
    if (!sales)
        return {ListColumn::text(u"거 래 처"_s, u"custcell"_s, 340)};
    return {ListColumn::text(u"거 래 처"_s, u"custcell"_s, 180),
            ListColumn::text(u"현  장"_s, u"sitecell"_s, 160)};
}

// A group of the register and the totals: its "[    계    ]" row only after two or more rows.
ListGroup taxListGroup(const QStringList &keys)
{
    ListGroup g{keys, false, kTaxListGroupFooter};
    // A customer with a single row would only see that row's amounts repeated, so the footer waits
    // for a second one.
    g.footerFromRows = 2;
    return g;
}

ListColumn taxListAmount(const QString &caption, const QString &field, int width,
                         const QString &mask)
{
    // Each amount column made here is also summed, which feeds the group footers and the grand
    // total.
    return ListColumn::number(caption, field, width, mask).sum();
}

// Builds the description of the register from the run's choices. Nothing is read here: the query
// goes along as text and parameters, and prepare later reworks the rows it returned.
ListReportDef taxRegisterDef(const ListRun &run)
{
    const TaxListSide side = taxListSideOfChoice(run.choices.purchaseSide);
    const bool sales = side.sales();
    ListReportDef def;
    def.designTitle = u"세금계산서대장"_s;
    def.orientation = QPageLayout::Landscape;
    def.columns = taxListPartyColumns(sales);
    def.columns << ListColumn::text(u"일자"_s, u"tmdate"_s, 80).edited(u"!9999.99.99;0;"_s)
                << ListColumn::text(u"번호"_s, u"tmno"_s, 45)
                << ListColumn::text(u"과세"_s, u"gubnword"_s, 45)
                << taxListAmount(u"공급가액"_s, u"tmkumk"_s, 110, kTaxListBlankZero)
                << taxListAmount(u"부가세액"_s, u"tmvat"_s, 100, kTaxListBlankZero)
                << taxListAmount(u"금액"_s, u"tmtkumk"_s, 110, kTaxListBlankZero)
                << ListColumn::text(u"구분"_s, u"chkword"_s, 45)
                << ListColumn::text(u"비  고"_s, u"tmremark"_s, 150);
    // The group keys follow the leading sort columns of taxRegisterQuery, so the rows of one group
    // arrive together. Sales subtotal per customer and site, purchases per customer; changing the
    // keys means checking the query's order and groupOf in prepareTaxListRows too.
    def.groups = {
        taxListGroup(sales ? QStringList{u"tmccode"_s, u"tmcscode"_s} : QStringList{u"tmccode"_s})};
    def.summaryCaption = kTaxListTotal;
    // The bounds are date and number joined, as fromKey and toKey supply them, so a range can
    // begin or end in the middle of a day.
    def.period = ListPeriod::KeysWithNumbers;
    def.headLines = {ListHeadLine::periodLine(u"작업기간 :"_s)};
    def.orderLabel = sales ? u"< 매출 >"_s : u"< 매입 >"_s;
    const TaxListQuery q = taxRegisterQuery(sales, run.choices.nameOrder, run.memberId, run.userId,
                                            run.fromKey(), run.toKey());
    def.query = {q.sql, q.params};
    // Adds the cells the columns refer to, such as custcell and gubnword, which the query does not
    // select. An empty return text means success. The side is captured by value because prepare
    // runs after this function has returned.
    def.prepare = [sales](Connection &, report::RowSource &rows) {
        rows = prepareTaxListRows(rows, TaxListKind::Register, sales);
        return QString();
    };
    return def;
}

// Shows one row per customer and site for sales and one per customer for purchases, already added
// up by the query. Numbers play no part here, so the period is given in plain dates.
ListReportDef taxSummaryDef(const ListRun &run)
{
    const TaxListSide side = taxListSideOfChoice(run.choices.purchaseSide);
    const bool sales = side.sales();
    ListReportDef def;
    def.designTitle = u"세금계산서집계표"_s;
    def.orientation = QPageLayout::Portrait;
    def.columns = taxListPartyColumns(sales);
    def.columns << taxListAmount(u"공급가액"_s, u"tmkumk"_s, 100, kTaxListBlankZero)
                << taxListAmount(u"부가세액"_s, u"tmvat"_s, 90, kTaxListBlankZero)
                << taxListAmount(u"금액"_s, u"tmtkumk"_s, 100, kTaxListBlankZero)
                << ListColumn::text(u"비  고"_s, QString(), 66);
    // A sales customer can have several site rows worth a subtotal. A purchase customer has just
    // one row, so no group is set and only the grand total is printed.
    if (sales)
        def.groups = {taxListGroup({u"tmccode"_s})};
    def.summaryCaption = kTaxListTotal;
    def.period = ListPeriod::DatesOnly;
    def.orderLabel = sales ? u"< 매출 >"_s : u"< 매입 >"_s;
    const TaxListQuery q = taxSummaryQuery(sales, run.choices.nameOrder, run.memberId, run.userId,
                                           run.fromDate(), run.toDate());
    def.query = {q.sql, q.params};
    def.prepare = [sales](Connection &, report::RowSource &rows) {
        rows = prepareTaxListRows(rows, TaxListKind::Summary, sales);
        return QString();
    };
    return def;
}

// Takes its side from the totalKind text instead of the purchaseSide flag. That text can be
// invalid, and the description is still built then, with purchase captions; the message comes out
// of prepare.
ListReportDef settlementSummaryDef(const ListRun &run)
{
    const TaxListSide side = taxListSideOfTotalKind(run.choices.totalKind);
    const bool sales = side.sales();
    // Argument order is purchase caption first, sales caption second.
    auto both = [sales](const QString &purchase, const QString &sale) {
        return sales ? sale : purchase;
    };
    auto amount = [](const QString &caption, const QString &field, int width) {
        return taxListAmount(caption, field, width, kTaxListSettleMask);
    };
    ListReportDef def;
    def.designTitle = u"거래처결제집계표"_s;
    def.orientation = QPageLayout::Landscape;
    // Columns that share one of these texts through under() stand below a common heading: three
    // for the month's invoices and three for the month's settlements.
    const QString month = both(u"당 월 매 입"_s, u"당 월 매 출"_s);
    const QString settled = u"당 월 결 제"_s;
    def.columns = {
        ListColumn::text(u"거 래 처"_s, u"cname"_s, 120),
        amount(both(u"전월매입누계"_s, u"전월매출누계"_s), u"jmkumk"_s, 82),
        amount(u"공급가"_s, u"tdkumk"_s, 82).under(month),
        amount(u"세액"_s, u"tdvat"_s, 82).under(month),
        amount(u"계"_s, u"tdtkumk"_s, 82).under(month),
        amount(both(u"매 입 계"_s, u"매 출 계"_s), u"nmkumk"_s, 82),
        amount(both(u"전월결제"_s, u"전월수금"_s), u"jakumk"_s, 82),
        amount(both(u"현금결제"_s, u"현금수금"_s), u"dahkumk"_s, 82).under(settled),
        amount(both(u"어음결제"_s, u"어음수금"_s), u"dankumk"_s, 82).under(settled),
        amount(u"당 월 계"_s, u"dakumk"_s, 82).under(settled),
        amount(both(u"결 제 계"_s, u"수 금 계"_s), u"nakumk"_s, 82),
        amount(both(u"미지급잔액"_s, u"미수금잔액"_s), u"mjikumk"_s, 82),
    };
    def.summaryCaption = u"[ 총  계 ]"_s;
    def.period = ListPeriod::DatesOnly;
    def.orderLabel = sales ? u"<매출>"_s : u"<매입>"_s;
    const TaxListQuery q =
        settlementSummaryQuery(side.side, run.memberId, run.userId, run.fromDate(), run.toDate());
    def.query = {q.sql, q.params};
    const int zeroBalance = run.choices.zeroBalance;
    const QString error = side.error;
    // An invalid side is reported before the rows are touched. Error and filter choice are copied
    // into the lambda, since side and run are not available when it runs.
    def.prepare = [zeroBalance, error](Connection &, report::RowSource &rows) {
        if (!error.isEmpty())
            return error;
        rows = filterSettlementSummary(rows, zeroBalance);
        return QString();
    };
    return def;
}

// Lists each customer's invoices and settlements by date with a running balance. An invalid side
// is handled as in the settlement summary, through the error that prepare returns.
ListReportDef settlementLedgerDef(const ListRun &run)
{
    const TaxListSide side = taxListSideOfTotalKind(run.choices.totalKind);
    const bool sales = side.sales();
    ListReportDef def;
    def.designTitle = u"거래처별결제현황"_s;
    def.orientation = QPageLayout::Portrait;
    // The footer closes the customer with the balance after its last line.
    const ListColumn balance =
        ListColumn::number(u"잔액"_s, u"balance"_s, 110, u"#,##0"_s).closing();
    // datecell and balance are added by prepareSettlementLedger, so these columns depend on
    // prepare having run. The two amounts are summed in the footer, but the balance is not: adding
    // up running balances would give a meaningless figure.
    def.columns = {
        ListColumn::text(u"날짜"_s, u"datecell"_s, 80),
        ListColumn::text(u"내    용"_s, u"gubn"_s, 286),
        taxListAmount(sales ? u"매출"_s : u"매입"_s, u"tdtkumk"_s, 110, kTaxListSettleMask),
        taxListAmount(sales ? u"수금"_s : u"결제"_s, u"dakumk"_s, 110, kTaxListSettleMask),
        balance,
    };
    // Grouping by code and name matches both the query's order and the key by which
    // prepareSettlementLedger restarts the balance. If they differed, a footer could close on a
    // balance that spans two customers.
    def.groups = {ListGroup{{u"ccode"_s, u"cname"_s}, true, u"[ 총    계 ]"_s}};
    // The heading names the current customer from cnamecell, which prepare writes into every row.
    def.headLines = {ListHeadLine{u"거 래 처 :"_s, u"cnamecell"_s, {}}};
    def.period = ListPeriod::DatesOnly;
    const TaxListQuery q =
        settlementLedgerQuery(side.side, run.memberId, run.userId, run.fromDate(), run.toDate());
    def.query = {q.sql, q.params};
    const QString error = side.error;
    def.prepare = [error](Connection &, report::RowSource &rows) {
        if (!error.isEmpty())
            return error;
        rows = prepareSettlementLedger(rows);
        return QString();
    };
    return def;
}

}   // namespace

// Registers the builder functions themselves, so each description is made from the run it is asked
// for. The codes are the keys under which the lists are registered.
void registerTaxLists()
{
    registerListReport(u"Q502000"_s, u"세금계산서대장"_s, taxRegisterDef);
    registerListReport(u"Q503000"_s, u"세금계산서집계표"_s, taxSummaryDef);
    registerListReport(u"Q504000"_s, u"세금계산서집계표"_s, settlementSummaryDef);
    registerListReport(u"Q505000"_s, u"거래처별결제현황"_s, settlementLedgerDef);
}

}   // namespace korvo
