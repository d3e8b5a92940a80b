#include "reports/listreport.h"

#include "app/core/appcontext.h"
#include "platform/report/bandoccurrence.h"
#include "platform/report/datasetrows.h"
#include "platform/report/formatmask.h"
#include "platform/report/numbervalue.h"
#include "platform/report/printcontext.h"
#include "platform/report/report.h"
#include "platform/report/textmeasure.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qreal kListLine = 18;          // height of one printed line of a row
constexpr qreal kListHeadHeight = 104;   // the page head before the runner grows it
constexpr qreal kListHeadRow = 16;       // a line of the page head
// The runner's print date and page number at the head's lower right corner.
constexpr qreal kListHeadCornerWidth = 140;
constexpr qreal kListHeadGap = 8;   // between two texts of one head row
const QColor kListCaptionGrey(221, 221, 221);
const QColor kListSumGrey(235, 235, 235);

struct ListCell
{
    int column = 0;
    QRectF rect;
};

// The printed lines of a row: as many as its columns reach.
int listRowLines(const QList<ListColumn> &columns)
{
    int lines = 1;
    for (const ListColumn &c : columns)
        lines = std::max(lines, std::max(0, c.line) + std::max(1, c.lines));
    return lines;
}

// Where each column stands: left to right per line; a column over several lines after the
// furthest of them.
QList<ListCell> listCells(const QList<ListColumn> &columns, qreal lineHeight)
{
    QList<ListCell> cells;
    QList<qreal> x(listRowLines(columns), 0);
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn &c = columns[i];
        const int first = std::max(0, c.line);
        const int last = first + std::max(1, c.lines);
        qreal left = 0;
        for (int l = first; l < last; ++l)
            left = std::max(left, x[l]);
        cells.append({i, QRectF(left, first * lineHeight, c.width, (last - first) * lineHeight)});
        for (int l = first; l < last; ++l)
            x[l] = left + c.width;
    }
    return cells;
}

report::Element listCellBox(const QString &name, const QRectF &rect, const QColor &fill)
{
    report::Element box = report::Element::rectangle(name, rect, fill);
    box.penWidth = 0.5;
    return box;
}

QRectF listInset(const QRectF &rect)
{
    return rect.adjusted(3, 2, -3, -1);
}

// A cell without a caption under a cell of the same place and width extends that cell down
// (taken from the upper lines down, so a column of three cells ends in one). Answers which cells
// were taken into the one above them.
QList<bool> mergeCaptionlessCells(QList<ListCell> &cells, const QList<ListColumn> &columns)
{
    QList<int> byTop(cells.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&cells](int a, int b) { return cells[a].rect.top() < cells[b].rect.top(); });
    QList<bool> merged(cells.size(), false);
    const auto same = [](qreal a, qreal b) { return std::abs(a - b) < 0.01; };
    const auto stacked = [&same](const QRectF &above, const QRectF &below) {
        return same(above.left(), below.left()) && same(above.width(), below.width())
               && same(above.bottom(), below.top());
    };
    for (const int j : std::as_const(byTop)) {
        if (!columns[cells[j].column].caption.isEmpty())
            continue;
        const QRectF below = cells[j].rect;
        for (int i = 0; i < cells.size(); ++i) {
            if (i == j || merged[i] || !stacked(cells[i].rect, below))
                continue;
            cells[i].rect.setBottom(below.bottom());
            merged[j] = true;
            break;
        }
    }
    return merged;
}

// The captions spanning adjacent columns with the same text ("월 계"), on the band's upper line
// over the cells they name.
void addListSpans(report::Band &band, const QList<ListCell> &cells,
                  const QList<ListColumn> &columns)
{
    for (int i = 0; i < cells.size();) {
        const QString over = columns[cells[i].column].over;
        qreal left = cells[i].rect.left();
        qreal right = cells[i].rect.right();
        int j = i + 1;
        while (!over.isEmpty() && j < cells.size() && columns[cells[j].column].over == over) {
            left = std::min(left, cells[j].rect.left());
            right = std::max(right, cells[j].rect.right());
            ++j;
        }
        if (!over.isEmpty()) {
            const QRectF span(left, 0, right - left, kListLine);
            band.add(listCellBox(u"shpOver%1"_s.arg(i), span, kListCaptionGrey));
            band.add(report::Element::label(u"qlblOver%1"_s.arg(i), over, listInset(span))
                         .withFont(9, true)
                         .aligned(Qt::AlignCenter));
        }
        i = j;
    }
}

// The column captions, a caption line per printed line of the row (a one-line row's captions
// are two lines high). Captions spanning columns take a line of their own above them; the other
// columns' cells that start on the upper line reach up through it.
void addListCaptions(report::Band &band, const QList<ListColumn> &columns)
{
    band.name = u"qbndColumn"_s;
    const int rowLines = listRowLines(columns);
    bool spans = false;
    for (const ListColumn &c : columns)
        spans = spans || !c.over.isEmpty();
    const int top = spans ? 1 : 0;
    const int captionLines = std::max(2, rowLines + top);
    QList<ListCell> cells = listCells(columns, kListLine);
    const QList<bool> merged = mergeCaptionlessCells(cells, columns);

    for (ListCell &cell : cells) {
        if (!spans && rowLines == 1) {
            cell.rect.setHeight(captionLines * kListLine);
            continue;
        }
        const bool reachesTop = columns[cell.column].over.isEmpty() && cell.rect.top() < 1;
        cell.rect.translate(0, top * kListLine);
        if (reachesTop)
            cell.rect.setTop(0);
    }
    if (spans)
        addListSpans(band, cells, columns);
    for (int k = 0; k < cells.size(); ++k) {
        if (merged[k])
            continue;
        const ListCell &cell = cells[k];
        const ListColumn &c = columns[cell.column];
        band.add(listCellBox(u"shpCaption%1"_s.arg(cell.column), cell.rect, kListCaptionGrey));
        band.add(report::Element::label(u"qlblCaption%1"_s.arg(cell.column), c.caption,
                                        listInset(cell.rect))
                     .withFont(9, true)
                     .aligned(Qt::AlignCenter));
    }
    band.height = captionLines * kListLine;
}

void addListDetail(report::Band &band, const QList<ListColumn> &columns)
{
    band.name = u"qbndDetail"_s;
    const QList<ListCell> cells = listCells(columns, kListLine);
    for (const ListCell &cell : cells) {
        const ListColumn &c = columns[cell.column];
        band.add(listCellBox(u"shpCell%1"_s.arg(cell.column), cell.rect, Qt::white));
        if (c.field.isEmpty())
            continue;
        report::Element e = report::Element::data(u"qrdbCol%1"_s.arg(cell.column), c.field,
                                                  listInset(cell.rect), c.mask);
        e.editMask = c.editMask;
        e.aligned(c.mask.isEmpty() ? Qt::AlignLeft | Qt::AlignVCenter
                                   : Qt::AlignRight | Qt::AlignVCenter);
        // A text too long for its cell (a remark of forty characters) wraps and shrinks inside
        // it, every character shown; a figure shrinks on its one line.
        if (c.mask.isEmpty())
            e.wrapped().shrinking();
        band.add(e);
    }
    band.height = listRowLines(columns) * kListLine;
}

QString listSumName(int level, const QString &field)
{
    return (level < 0 ? u"t_"_s : u"g%1_"_s.arg(level)) + field.toLower();
}

// A sum prints with the decimals its rows print (quantities, a stock's amount); whole amounts
// as "#,##0".
QString listSumMask(const ListColumn &c)
{
    return report::maskFractionDigits(c.mask) > 0 ? c.mask : kListSumMask;
}

// A footer or the summary adds the figures as their rows print them, rounded by the row's mask,
// so that every printed sum is the sum of the printed figures above it.
void addListSum(report::Report &rpt, const ListColumn &c, int level)
{
    report::SumDef s;
    s.name = listSumName(level, c.field);
    s.resetGroup = level;
    const QString field = c.field;
    const QString mask = c.mask;
    s.value = [field, mask](const report::PrintContext &ctx) {
        const Decimal shown = report::numberAsShown(ctx.field(field), mask);
        return shown.isNull() ? QVariant() : QVariant::fromValue(shown);
    };
    rpt.sums.append(s);
}

// A footer or summary row: the caption over the columns before the first summed one, the sums
// of the summed columns, empty cells elsewhere, all on grey 235.
void addListSumRow(report::Band &band, const QList<ListColumn> &columns, const QString &caption,
                   int level)
{
    const QList<ListCell> cells = listCells(columns, kListLine);
    int first = int(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].summed || (level >= 0 && columns[i].lastInGroup)) {
            first = i;
            break;
        }
    const qreal rowHeight = listRowLines(columns) * kListLine;
    qreal captionRight = 0;
    for (const ListCell &cell : cells)
        if (cell.column < first)
            captionRight = std::max(captionRight, cell.rect.right());
    const QRectF captionBox(0, 0, captionRight, rowHeight);
    if (captionRight > 0) {
        band.add(listCellBox(u"shpSumCaption"_s, captionBox, kListSumGrey));
        band.add(report::Element::label(u"qlblSumCaption"_s, caption, listInset(captionBox))
                     .withFont(9, true)
                     .aligned(Qt::AlignCenter));
    }
    for (const ListCell &cell : cells) {
        if (cell.column < first)
            continue;
        const ListColumn &c = columns[cell.column];
        band.add(listCellBox(u"shpSum%1"_s.arg(cell.column), cell.rect, kListSumGrey));
        if (level >= 0 && c.lastInGroup) {
            // A footer is printed while its group's last row is current (a running figure's
            // closing value).
            band.add(report::Element::data(u"qrexSum%1"_s.arg(cell.column), c.field,
                                           listInset(cell.rect), c.mask)
                         .aligned(Qt::AlignRight | Qt::AlignVCenter));
            continue;
        }
        if (!c.summed)
            continue;
        const QString sum = listSumName(level, c.field);
        const QString mask = listSumMask(c);
        band.add(report::Element::expr(
                     u"qrexSum%1"_s.arg(cell.column),
                     [sum](const report::PrintContext &ctx) { return QVariant(ctx.sum(sum)); },
                     listInset(cell.rect), mask)
                     .aligned(Qt::AlignRight | Qt::AlignVCenter));
    }
    band.height = rowHeight;
}

// The page head: the head lines on the left, one a row, the lowest on the band's last row; the
// period centred on the last row and the order label on the row above it. A head line ends
// before the centred text of its row and before the runner's print date and page number in the
// lower right corner, so no two texts run into each other.
void addListHead(report::Band &band, const ListReportDef &def, const ListRun &run, qreal width)
{
    band.name = u"qbndPHead"_s;
    band.height = kListHeadHeight;
    report::Element title =
        report::Element::label(u"qlblTitleTEMP"_s, def.designTitle, QRectF(0, 0, 200, 16));
    title.visible = false;   // the design name; the printed title is the centre's
    band.add(title);
    const QString period = listPeriodText(def.period, run.choices);
    bool periodInHead = false;
    for (const ListHeadLine &l : def.headLines)
        periodInHead = periodInHead || l.period;
    const bool centredPeriod = !period.isEmpty() && !periodInHead;
    const qreal centreLeft = width * 0.3;
    const qreal centreWidth = width * 0.4;
    const qreal lineRight = width - kListHeadCornerWidth;

    // Element name and text start of each line; the lines that name the page's first row.
    struct Line
    {
        QString name;
        QString caption;
        QString field;
    };
    QList<Line> fieldLines;
    const int count = int(def.headLines.size());
    int numbered = 0;
    for (int i = 0; i < count; ++i) {
        const ListHeadLine &line = def.headLines[i];
        const int fromBottom = count - i;   // 1: the band's last row
        const qreal top = kListHeadHeight - kListHeadRow * fromBottom;
        const QString centred = fromBottom == 1 && centredPeriod ? period
                                : fromBottom == 2                ? def.orderLabel
                                                                 : QString();
        qreal right = lineRight;
        if (!centred.isEmpty()) {
            const qreal drawn = report::TextMeasure::width(centred, report::FontSpec());
            // A centred text wider than its box is cut at the box's sides.
            const qreal left = centreLeft + std::max<qreal>(0, (centreWidth - drawn) / 2);
            right = std::min(right, left - kListHeadGap);
        }
        const QString name = line.period ? u"qlblPeriod"_s : u"qlblHead%1"_s.arg(++numbered);
        const QString text = line.caption + u' ' + (line.period ? period : line.fixed);
        band.add(report::Element::label(name, text, QRectF(0, top, right, 14)));
        if (!line.period && !line.field.isEmpty())
            fieldLines.append({name, line.caption, line.field});
    }
    if (centredPeriod)
        band.add(report::Element::label(u"qlblPeriod"_s, period,
                                        QRectF(centreLeft, kListHeadHeight - kListHeadRow,
                                               centreWidth, 14))
                     .aligned(Qt::AlignHCenter | Qt::AlignTop));
    if (!def.orderLabel.isEmpty())
        band.add(report::Element::label(u"qlblSort"_s, def.orderLabel,
                                        QRectF(centreLeft, kListHeadHeight - 2 * kListHeadRow,
                                               centreWidth, 14))
                     .aligned(Qt::AlignHCenter | Qt::AlignTop));
    if (fieldLines.isEmpty())
        return;
    // The head names the warehouse, customer and site of the page's first row.
    band.beforePrint = [fieldLines](report::BandOccurrence &o) {
        for (const Line &l : fieldLines)
            o.setText(l.name, l.caption + u' ' + o.context().text(l.field).trimmed());
    };
}

// The closing steps of the registered forms by code (upper case).
QHash<QString, ListReportClose> &listCloseSteps()
{
    static QHash<QString, ListReportClose> steps;
    return steps;
}

class ListReportForm final : public PrintForm
{
public:
    ListReportForm(AppContext &ctx, QObject *owner, const QString &code,
                   const ListReportBuild &build)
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
        run.uprNames = ctx.signIn.gsUprNames;
        const ListReportDef def = build(run);
        Result<report::RowSource> rows = listRows(ctx.SQLConnection, def, run);
        if (!rows) {
            m_data.error = rows.error().message;
            return;
        }
        m_data.opened = true;
        m_data.rows = rows->rowCount();
        m_report = listReport(def, run, std::move(rows.value()));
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

}   // namespace

QString ListRun::fromKey() const
{
    return choices.fromYYYY + choices.fromMM + choices.fromDD + choices.fromNo;
}

QString ListRun::toKey() const
{
    return choices.toYYYY + choices.toMM + choices.toDD + choices.toNo;
}

QString ListRun::fromDate() const
{
    return choices.fromYYYY + choices.fromMM + choices.fromDD;
}

QString ListRun::toDate() const
{
    return choices.toYYYY + choices.toMM + choices.toDD;
}

QString listPeriodText(ListPeriod period, const ReportCentreChoices &c)
{
    switch (period) {
    case ListPeriod::KeysWithNumbers:
        return c.fromYYYY + u'.' + c.fromMM + u'.' + c.fromDD + u"( "_s + c.fromNo + u" )"_s
               + u" ~ "_s + c.toYYYY + u'.' + c.toMM + u'.' + c.toDD + u"( "_s + c.toNo + u" )"_s;
    case ListPeriod::DatesOnly:
        return c.fromYYYY + u'.' + c.fromMM + u'.' + c.fromDD + u" ~ "_s + c.toYYYY + u'.' + c.toMM
               + u'.' + c.toDD;
    case ListPeriod::WorkYear:
        return u"작업년도 : "_s + c.fromYYYY + u" 년"_s;
    case ListPeriod::None:
        break;
    }
    return {};
}

bool listRowHasValue(const report::RowSource &rows, int row, const QStringList &fields)
{
    for (const QString &f : fields) {
        const Decimal d = report::numberOf(rows.value(row, f));
        if (!d.isNull() && !d.isZero())
            return true;
    }
    return false;
}

Result<report::RowSource> listRows(Connection &conn, const ListReportDef &def, const ListRun &run)
{
    Result<QueryResult> result = conn.query(def.query.sql, def.query.params);
    if (!result)
        return result.error();
    report::RowSource rows = report::rowsOf(result.value());
    if (def.prepare) {
        const QString problem = def.prepare(conn, rows);
        if (!problem.isEmpty())
            return DbError::client(problem);
    }
    if (!run.choices.zeroRowsHidden || def.zeroFields.isEmpty())
        return rows;
    report::RowSource kept(rows.columns());
    const int columns = int(rows.columns().size());
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (!listRowHasValue(rows, r, def.zeroFields))
            continue;
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values << rows.value(r, c);
        kept.appendRow(values);
    }
    return kept;
}

std::unique_ptr<report::Report> listReport(const ListReportDef &def, const ListRun &run,
                                           report::RowSource rows)
{
    auto rpt = std::make_unique<report::Report>();
    rpt->title = def.designTitle;
    rpt->page.orientation = def.orientation;
    rpt->page.marginsMm = QMarginsF(13, 10, 13, 10);
    rpt->rows = std::move(rows);
    const qreal width = rpt->page.body().width();
    addListHead(rpt->pageHeader, def, run, width);
    rpt->pageFooter.name = u"qbndPFoot"_s;
    rpt->pageFooter.height = 30;
    addListCaptions(rpt->columnHeader, def.columns);
    addListDetail(rpt->detail, def.columns);
    for (int level = 0; level < def.groups.size(); ++level) {
        const ListGroup &g = def.groups[level];
        report::Group &group = rpt->addGroup(u"QRGroup%1"_s.arg(level + 1), g.keys);
        group.newPage = g.newPage;
        if (g.footerCaption.isEmpty())
            continue;
        addListSumRow(group.footer, def.columns, g.footerCaption, level);
        group.footer.name = u"qbndGFoot%1"_s.arg(level + 1);
        if (g.footerFromRows > 1) {
            // The group's rows counted as they print; the footer sees the group's count.
            const QString counted = u"g%1__rows"_s.arg(level);
            report::SumDef rows;
            rows.name = counted;
            rows.value = [](const report::PrintContext &) { return QVariant(1); };
            rows.resetGroup = level;
            rpt->sums.append(rows);
            const Decimal least(g.footerFromRows);
            group.footer.printIf = [counted, least](const report::PrintContext &c) {
                return c.sumValue(counted) >= least;
            };
        }
        for (const ListColumn &c : def.columns)
            if (c.summed)
                addListSum(*rpt, c, level);
    }
    if (!def.summaryCaption.isEmpty()) {
        addListSumRow(rpt->summary, def.columns, def.summaryCaption, -1);
        rpt->summary.name = u"qbndSummary"_s;
        for (const ListColumn &c : def.columns)
            if (c.summed)
                addListSum(*rpt, c, -1);
    }
    return rpt;
}

namespace {

QMap<QString, ListReportBuild> &listBuilds()
{
    static QMap<QString, ListReportBuild> builds;
    return builds;
}

}   // namespace

QStringList listReportCodes()
{
    return listBuilds().keys();
}

std::optional<ListReportDef> listReportDef(const QString &code, const ListRun &run)
{
    const auto build = listBuilds().constFind(code.toUpper());
    if (build == listBuilds().constEnd())
        return std::nullopt;
    return (*build)(run);
}

void registerListReport(const QString &code, const QString &caption, ListReportBuild build,
                        ListReportClose close)
{
    listBuilds().insert(code.toUpper(), build);
    if (close)
        listCloseSteps().insert(code.toUpper(), close);
    else
        listCloseSteps().remove(code.toUpper());
    PrintFormRegistry::instance().add(u"Tfrm"_s + code, caption,
                                      [code, build](AppContext &ctx, const PrintRequest &,
                                                    QObject *owner) {
                                          return std::make_unique<ListReportForm>(ctx, owner, code,
                                                                                  build);
                                      });
}

void closeListReport(const QString &code, ListReportCentre &centre)
{
    const auto step = listCloseSteps().constFind(code.toUpper());
    if (step != listCloseSteps().constEnd())
        (*step)(centre);
}

}   // namespace korvo
