// The tax-invoice lists of the report centre as list-report descriptions: the invoice register
// (Q502000), the invoice totals (Q503000), the settlement summary (Q504000) and the settlement
// ledger (Q505000). Rows and queries: reports/taxlists_data.h.
#include "reports/taxlists.h"

#include "app/core/appcontext.h"
#include "platform/report/printcontext.h"
#include "platform/report/report.h"
#include "reports/listreport.h"
#include "reports/taxlists_data.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kTaxListGroupFooter = QStringLiteral("[    계    ]");
const QString kTaxListTotal = QStringLiteral("[ 합    계 ]");
const QString kTaxListBlankZero = QStringLiteral("#,###");
const QString kTaxListSettleMask = QStringLiteral("###,###,##0");

// The customer cell of either layout: sales one for the customer and one for the site, purchases
// one wide cell.
QList<ListColumn> taxListPartyColumns(bool sales)
{
    if (!sales)
        return {ListColumn::text(u"거 래 처"_s, u"custcell"_s, 340)};
    return {ListColumn::text(u"거 래 처"_s, u"custcell"_s, 180),
            ListColumn::text(u"현  장"_s, u"sitecell"_s, 160)};
}

ListColumn taxListAmount(const QString &caption, const QString &field, int width,
                         const QString &mask)
{
    return ListColumn::number(caption, field, width, mask).sum();
}

// What a form changes on the report the list frame laid out.
using TaxListFinish = std::function<void(report::Report &)>;

// The "[    계    ]" row prints only after a group of two or more rows (the prepared "grows";
// the footer sees the group's last row).
void taxListFooterOfTwo(report::Report &rpt)
{
    if (report::Band *footer = rpt.band(u"qbndGFoot1"_s))
        footer->printIf = [](const report::PrintContext &c) {
            return c.field(u"grows"_s).toInt() >= 2;
        };
}

// The ledger's footer shows the customer's closing balance in the balance column.
void taxListClosingBalance(report::Report &rpt)
{
    report::Band *footer = rpt.band(u"qbndGFoot1"_s);
    const report::Band *detail = rpt.band(u"qbndDetail"_s);
    if (!footer || !detail)
        return;
    const report::Element *cell = detail->element(u"qrdbCol4"_s);
    if (!cell)
        return;
    footer->add(report::Element::data(u"qrdbClosing"_s, u"closing"_s, cell->rect, u"#,##0"_s)
                    .aligned(Qt::AlignRight | Qt::AlignVCenter));
}

// A list form of the frame whose laid-out report the tax lists finish themselves.
class TaxListForm final : public PrintForm
{
public:
    TaxListForm(AppContext &ctx, QObject *owner, const QString &code,
                const ListReportBuild &build, const TaxListFinish &finish)
        : m_reportName(u"qrpt"_s + code)
    {
        const auto *centre = dynamic_cast<const ReportCentreInput *>(owner);
        if (!centre) {
            m_data.error = u"목록 보고서는 보고서출력 화면에서 실행합니다."_s;
            return;
        }
        ListRun run;
        run.memberId = ctx.signIn.gsMemberId;
        run.userId = ctx.signIn.gsUserId;
        run.choices = centre->reportCentreChoices();
        const ListReportDef def = build(run);
        Result<report::RowSource> rows = listRows(ctx.SQLConnection, def, run);
        if (!rows) {
            m_data.error = rows.error().message;
            return;
        }
        m_data.opened = true;
        m_data.rows = rows->rowCount();
        m_report = listReport(def, run, std::move(rows.value()));
        finish(*m_report);
    }

    report::Report *findReport(const QString &name) override
    {
        if (name.compare(m_reportName, Qt::CaseInsensitive) != 0)
            return nullptr;
        if (!m_report)   // the query failed: the runner tells the failure
            m_report = std::make_unique<report::Report>();
        return m_report.get();
    }
    Data printData() const override { return m_data; }

private:
    QString m_reportName;
    std::unique_ptr<report::Report> m_report;
    Data m_data;
};

void registerTaxList(const QString &code, const QString &caption, ListReportBuild build,
                     TaxListFinish finish)
{
    PrintFormRegistry::instance().add(
        u"Tfrm"_s + code, caption,
        [code, build, finish](AppContext &ctx, const PrintRequest &, QObject *owner) {
            return std::make_unique<TaxListForm>(ctx, owner, code, build, finish);
        });
}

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
    def.groups = {ListGroup{sales ? QStringList{u"tmccode"_s, u"tmcscode"_s}
                                  : QStringList{u"tmccode"_s},
                            false, kTaxListGroupFooter}};
    def.summaryCaption = kTaxListTotal;
    def.period = ListPeriod::KeysWithNumbers;
    def.orderLabel = sales ? u"< 매출 >"_s : u"< 매입 >"_s;
    const TaxListQuery q = taxRegisterQuery(sales, run.choices.nameOrder, run.memberId,
                                            run.userId, run.fromKey(), run.toKey());
    def.query = {q.sql, q.params};
    def.prepare = [sales](Connection &, report::RowSource &rows) {
        rows = prepareTaxListRows(rows, TaxListKind::Register, sales);
        return QString();
    };
    return def;
}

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
    if (sales)
        def.groups = {ListGroup{{u"tmccode"_s}, false, kTaxListGroupFooter}};
    def.summaryCaption = kTaxListTotal;
    def.period = ListPeriod::DatesOnly;
    def.orderLabel = sales ? u"< 매출 >"_s : u"< 매입 >"_s;
    const TaxListQuery q = taxSummaryQuery(sales, run.choices.nameOrder, run.memberId,
                                           run.userId, run.fromDate(), run.toDate());
    def.query = {q.sql, q.params};
    def.prepare = [sales](Connection &, report::RowSource &rows) {
        rows = prepareTaxListRows(rows, TaxListKind::Summary, sales);
        return QString();
    };
    return def;
}

ListReportDef settlementSummaryDef(const ListRun &run)
{
    const TaxListSide side = taxListSideOfTotalKind(run.choices.totalKind);
    const bool sales = side.sales();
    auto both = [sales](const QString &purchase, const QString &sale) {
        return sales ? sale : purchase;
    };
    auto amount = [](const QString &caption, const QString &field, int width) {
        return taxListAmount(caption, field, width, kTaxListSettleMask);
    };
    ListReportDef def;
    def.designTitle = u"거래처결제집계표"_s;
    def.orientation = QPageLayout::Landscape;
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
    const TaxListQuery q = settlementSummaryQuery(side.side, run.memberId, run.userId,
                                                  run.fromDate(), run.toDate());
    def.query = {q.sql, q.params};
    const int zeroBalance = run.choices.zeroBalance;
    const QString error = side.error;
    def.prepare = [zeroBalance, error](Connection &, report::RowSource &rows) {
        if (!error.isEmpty())
            return error;
        rows = filterSettlementSummary(rows, zeroBalance);
        return QString();
    };
    return def;
}

ListReportDef settlementLedgerDef(const ListRun &run)
{
    const TaxListSide side = taxListSideOfTotalKind(run.choices.totalKind);
    const bool sales = side.sales();
    ListReportDef def;
    def.designTitle = u"거래처별결제현황"_s;
    def.orientation = QPageLayout::Portrait;
    const ListColumn balance = ListColumn::number(u"잔액"_s, u"balance"_s, 110, u"#,##0"_s);
    def.columns = {
        ListColumn::text(u"날짜"_s, u"datecell"_s, 80),
        ListColumn::text(u"내    용"_s, u"gubn"_s, 286),
        taxListAmount(sales ? u"매출"_s : u"매입"_s, u"tdtkumk"_s, 110, kTaxListSettleMask),
        taxListAmount(sales ? u"수금"_s : u"결제"_s, u"dakumk"_s, 110, kTaxListSettleMask),
        balance,
    };
    def.groups = {ListGroup{{u"ccode"_s, u"cname"_s}, true, u"[ 총    계 ]"_s}};
    def.headLines = {ListHeadLine{u"거 래 처 :"_s, u"cnamecell"_s, {}}};
    def.period = ListPeriod::DatesOnly;
    const TaxListQuery q = settlementLedgerQuery(side.side, run.memberId, run.userId,
                                                 run.fromDate(), run.toDate());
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

} // namespace

void registerTaxLists()
{
    registerTaxList(u"Q502000"_s, u"세금계산서대장"_s, taxRegisterDef, taxListFooterOfTwo);
    registerTaxList(u"Q503000"_s, u"세금계산서집계표"_s, taxSummaryDef, taxListFooterOfTwo);
    registerTaxList(u"Q504000"_s, u"거래처결제집계표"_s, settlementSummaryDef,
                    [](report::Report &) {});
    registerTaxList(u"Q505000"_s, u"거래처별결제현황"_s, settlementLedgerDef,
                    taxListClosingBalance);
}

} // namespace korvo
