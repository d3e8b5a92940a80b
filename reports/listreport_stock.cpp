#include "reports/listreport_stock.h"

#include "reports/stocklists_data.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kStockQtyMask = kListQtyMask;
const QString kStockAmountMask = QStringLiteral("#,##0");
const QString kStockLedgerQtyMask = kListQtyMask;
// The summary's nine figures share the landscape page with the material's block: each is wide
// enough for a ten-digit amount with its sign and grouping ("-6,478,699,500").
constexpr int kStockFigureWidth = 90;
constexpr int kStockNameWidth = 214;

// A figure of the summary on the three lines of a material: its quantity on the upper line,
// its amount on the lower and the middle line empty (the unit price's line).
QList<ListColumn> stockSummaryFigure(const QString &caption, const QString &over,
                                     const QString &field)
{
    QList<ListColumn> figure{
        ListColumn::number(caption, field + u"qty"_s, kStockFigureWidth, kStockQtyMask).sum(),
        ListColumn::blank(kStockFigureWidth, 1),
        ListColumn::number({}, field + u"kumk"_s, kStockFigureWidth, kStockAmountMask)
            .sum()
            .onLine(2)};
    if (!over.isEmpty())
        for (ListColumn &c : figure)
            c.under(over);
    return figure;
}

ListReportDef stockSummaryDef(const ListRun &run, bool perWarehouse)
{
    ListReportDef def;
    def.designTitle = u"수불집계"_s;
    const BoundQuery q = stockSummaryQuery(perWarehouse, run.memberId, run.userId, run.choices);
    def.query = {q.sql, q.params};
    // Three lines per material: the name, the unit price, the size and unit.
    def.columns = {
        ListColumn::text(u"품    명"_s, u"stname"_s, kStockNameWidth),
        ListColumn::number(u"단  가"_s, u"upr"_s, kStockNameWidth, kListAmountMask).onLine(1),
        ListColumn::text(u"규 격"_s, u"stsize"_s, kStockNameWidth - 60).onLine(2),
        ListColumn::text(u"단위"_s, u"stunit"_s, 60).onLine(2)};
    def.columns << stockSummaryFigure(u"전년이월"_s, {}, u"jj"_s)
                << stockSummaryFigure(u"입  고"_s, u"수"_s, u"w"_s)
                << stockSummaryFigure(u"반  입"_s, u"수"_s, u"h"_s)
                << stockSummaryFigure(u"합  계"_s, u"수"_s, u"e"_s)
                << stockSummaryFigure(u"납  품"_s, u"불"_s, u"s"_s)
                << stockSummaryFigure(u"반  출"_s, u"불"_s, u"g"_s)
                << stockSummaryFigure(u"파손/폐기"_s, u"불"_s, u"lj"_s)
                << stockSummaryFigure(u"합  계"_s, u"불"_s, u"n"_s)
                // Every amount is whole won: the slips' lines at their shares, the carry-forward
                // rounded, so that a row's parts add up to its sums.
                << stockSummaryFigure(u"재  고"_s, {}, u"jg"_s);
    // Per warehouse each warehouse closes with "[ 합    계 ]" and the report with "[    계    ]".
    if (perWarehouse)
        def.groups = {{{u"scode"_s}, true, u"[ 합    계 ]"_s}};
    def.summaryCaption = perWarehouse ? u"[    계    ]"_s : u"[ 합    계 ]"_s;
    def.headLines = {perWarehouse ? ListHeadLine{u"창    고 :"_s, u"sname"_s, {}}
                                  : ListHeadLine{u"창    고 :"_s, {}, u"전 체"_s}};
    def.period = ListPeriod::KeysWithNumbers;
    // A material that moved in the period or holds stock prints.
    def.zeroFields = {u"wqty"_s, u"hqty"_s, u"sqty"_s, u"gqty"_s, u"ljqty"_s, u"jgqty"_s};
    return def;
}

ListReportDef stockLedgerDef(const ListRun &run, bool perWarehouse)
{
    ListReportDef def;
    def.designTitle = u"수불대장"_s;
    def.orientation = QPageLayout::Portrait;
    const BoundQuery q = stockLedgerQuery(perWarehouse, run.memberId, run.userId, run.choices);
    def.query = {q.sql, q.params};
    // The running stock as prepared (empty for 0), right-aligned like the figures.
    ListColumn stock =
        ListColumn::number(u"재 고"_s, u"jeatext"_s, 95, kStockLedgerQtyMask).closing();
    def.columns = {ListColumn::text(u"자재일자"_s, u"date1"_s, 75),
                   ListColumn::text(u"번호"_s, u"no1"_s, 40),
                   ListColumn::text(u"적    요"_s, u"juk"_s, 200),
                   ListColumn::text(u"구분"_s, u"gubn"_s, 40),
                   ListColumn::number(u"수"_s, u"eqty"_s, 80, kStockLedgerQtyMask).sum(),
                   ListColumn::number(u"불"_s, u"nqty"_s, 80, kStockLedgerQtyMask).sum(),
                   stock,
                   ListColumn::text(u"비 고"_s, {}, 80)};
    // A page per material, or per warehouse and material, closed by its sums and stock.
    def.groups = {{perWarehouse ? QStringList{u"scode"_s, u"stcode"_s} : QStringList{u"stcode"_s},
                   true, u"[ 합    계 ]"_s}};
    def.headLines = {perWarehouse ? ListHeadLine{u"창    고 :"_s, u"sname"_s, {}}
                                  : ListHeadLine{u"창    고 :"_s, {}, u"전 체"_s},
                     ListHeadLine::periodLine(u"작업일자 :"_s),
                     ListHeadLine{u"자    재 :"_s, u"stlabel"_s, {}}};
    def.period = ListPeriod::KeysWithNumbers;
    def.zeroFields = {u"eqty"_s, u"nqty"_s};
    def.prepare = [perWarehouse](Connection &, report::RowSource &rows) {
        rows = stockLedgerRows(rows, perWarehouse);
        return QString();
    };
    return def;
}

}   // namespace

ListReportDef stockListDef(const QString &code, const ListRun &run)
{
    const bool perWarehouse = code.endsWith(u'1');
    if (code.startsWith(u"Q402"_s, Qt::CaseInsensitive))
        return stockLedgerDef(run, perWarehouse);
    return stockSummaryDef(run, perWarehouse);
}

void registerStockListReports()
{
    const QList<std::pair<QString, QString>> forms{
        {u"Q401000"_s, u"수불집계"_s},
        {u"Q401001"_s, u"수불집계"_s},
        {u"Q402000"_s, u"수불대장"_s},
        {u"Q402001"_s, u"수불대장"_s},
    };
    // After a stock report the centre's material search starts empty and its panel is hidden.
    const ListReportClose close = [](ListReportCentre &centre) { centre.clearMaterialSearch(); };
    for (const auto &[code, caption] : forms)
        registerListReport(
            code, caption, [code = code](const ListRun &run) { return stockListDef(code, run); },
            close);
}

}   // namespace korvo
