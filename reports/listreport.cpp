#include "reports/listreport.h"

#include "app/core/appcontext.h"
#include "platform/report/bandoccurrence.h"
#include "platform/report/datasetrows.h"
#include "platform/report/numbervalue.h"
#include "platform/report/printcontext.h"
#include "platform/report/report.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qreal kListLine = 18;          // height of one printed line of a row
constexpr qreal kListHeadHeight = 104;   // the page head before the runner grows it
const QColor kListCaptionGrey(221, 221, 221);
const QColor kListSumGrey(235, 235, 235);

struct ListCell
{
    int column = 0;
    QRectF rect;
};

// Where each column stands: left to right per line, two-line columns after the furthest line.
QList<ListCell> listCells(const QList<ListColumn> &columns, qreal lineHeight)
{
    QList<ListCell> cells;
    qreal x[2] = {0, 0};
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn &c = columns[i];
        if (c.line == 2) {
            const qreal left = std::max(x[0], x[1]);
            cells.append({i, QRectF(left, 0, c.width, 2 * lineHeight)});
            x[0] = x[1] = left + c.width;
        } else {
            const int l = c.line == 1 ? 1 : 0;
            cells.append({i, QRectF(x[l], l * lineHeight, c.width, lineHeight)});
            x[l] += c.width;
        }
    }
    return cells;
}

bool listHasTwoLines(const QList<ListColumn> &columns)
{
    for (const ListColumn &c : columns)
        if (c.line != 0)
            return true;
    return false;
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

// The column captions: a row per printed line, or two rows when captions span columns.
void addListCaptions(report::Band &band, const QList<ListColumn> &columns)
{
    band.name = u"qbndColumn"_s;
    const bool twoLines = listHasTwoLines(columns);
    bool spans = false;
    for (const ListColumn &c : columns)
        spans = spans || !c.over.isEmpty();
    const qreal line = twoLines || spans ? kListLine : 2 * kListLine;
    QList<ListCell> cells = listCells(columns, line);
    if (spans && !twoLines) {
        // Columns under a spanning caption take the lower row; the others both rows.
        for (ListCell &cell : cells) {
            const ListColumn &c = columns[cell.column];
            cell.rect.setHeight(c.over.isEmpty() ? 2 * kListLine : kListLine);
            cell.rect.moveTop(c.over.isEmpty() ? 0 : kListLine);
        }
        for (int i = 0; i < cells.size();) {
            const QString over = columns[cells[i].column].over;
            int j = i + 1;
            while (!over.isEmpty() && j < cells.size() && columns[cells[j].column].over == over)
                ++j;
            if (!over.isEmpty()) {
                const QRectF span(cells[i].rect.left(), 0,
                                  cells[j - 1].rect.right() - cells[i].rect.left(), kListLine);
                band.add(listCellBox(u"shpOver%1"_s.arg(i), span, kListCaptionGrey));
                band.add(report::Element::label(u"qlblOver%1"_s.arg(i), over, listInset(span))
                             .withFont(9, true)
                             .aligned(Qt::AlignCenter));
            }
            i = j;
        }
    }
    for (const ListCell &cell : std::as_const(cells)) {
        const ListColumn &c = columns[cell.column];
        band.add(listCellBox(u"shpCaption%1"_s.arg(cell.column), cell.rect, kListCaptionGrey));
        band.add(report::Element::label(u"qlblCaption%1"_s.arg(cell.column), c.caption,
                                        listInset(cell.rect))
                     .withFont(9, true)
                     .aligned(Qt::AlignCenter));
    }
    band.height = 2 * kListLine;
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
        band.add(e);
    }
    band.height = (listHasTwoLines(columns) ? 2 : 1) * kListLine;
}

QString listSumName(int level, const QString &field)
{
    return (level < 0 ? u"t_"_s : u"g%1_"_s.arg(level)) + field.toLower();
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
    const qreal rowHeight = (listHasTwoLines(columns) ? 2 : 1) * kListLine;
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
        band.add(report::Element::expr(
                     u"qrexSum%1"_s.arg(cell.column),
                     [sum](const report::PrintContext &ctx) { return QVariant(ctx.sum(sum)); },
                     listInset(cell.rect), kListSumMask)
                     .aligned(Qt::AlignRight | Qt::AlignVCenter));
    }
    band.height = rowHeight;
}

void addListHead(report::Band &band, const ListReportDef &def, const ListRun &run, qreal width)
{
    band.name = u"qbndPHead"_s;
    band.height = kListHeadHeight;
    report::Element title = report::Element::label(u"qlblTitleTEMP"_s, def.designTitle,
                                                   QRectF(0, 0, 200, 16));
    title.visible = false;   // the design name; the printed title is the centre's
    band.add(title);
    const int count = int(def.headLines.size());
    for (int i = 0; i < count; ++i) {
        const ListHeadLine &line = def.headLines[i];
        const qreal top = kListHeadHeight - 16 * (count - i);
        band.add(report::Element::label(u"qlblHead%1"_s.arg(i + 1),
                                        line.caption + u' ' + line.fixed,
                                        QRectF(0, top, width * 0.4, 14)));
    }
    const QString period = listPeriodText(def.period, run.choices);
    if (!period.isEmpty())
        band.add(report::Element::label(u"qlblPeriod"_s, period,
                                        QRectF(width * 0.3, kListHeadHeight - 16, width * 0.4, 14))
                     .aligned(Qt::AlignHCenter | Qt::AlignTop));
    if (!def.orderLabel.isEmpty())
        band.add(report::Element::label(u"qlblSort"_s, def.orderLabel,
                                        QRectF(width * 0.3, kListHeadHeight - 32, width * 0.4, 14))
                     .aligned(Qt::AlignHCenter | Qt::AlignTop));
    QList<ListHeadLine> lines = def.headLines;
    bool anyField = false;
    for (const ListHeadLine &l : lines)
        anyField = anyField || !l.field.isEmpty();
    if (!anyField)
        return;
    // The head names the warehouse, customer and site of the page's first row.
    band.beforePrint = [lines](report::BandOccurrence &o) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].field.isEmpty())
                continue;
            o.setText(u"qlblHead%1"_s.arg(i + 1),
                      lines[i].caption + u' ' + o.context().text(lines[i].field).trimmed());
        }
    };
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

} // namespace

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
               + u" ~ "_s + c.toYYYY + u'.' + c.toMM + u'.' + c.toDD + u"( "_s + c.toNo
               + u" )"_s;
    case ListPeriod::DatesOnly:
        return c.fromYYYY + u'.' + c.fromMM + u'.' + c.fromDD + u" ~ "_s + c.toYYYY + u'.'
               + c.toMM + u'.' + c.toDD;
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
        for (const ListColumn &c : def.columns)
            if (c.summed)
                rpt->addSum(listSumName(level, c.field), c.field, level);
    }
    if (!def.summaryCaption.isEmpty()) {
        addListSumRow(rpt->summary, def.columns, def.summaryCaption, -1);
        rpt->summary.name = u"qbndSummary"_s;
        for (const ListColumn &c : def.columns)
            if (c.summed)
                rpt->addSum(listSumName(-1, c.field), c.field, -1);
    }
    return rpt;
}

void registerListReport(const QString &code, const QString &caption, ListReportBuild build)
{
    PrintFormRegistry::instance().add(
        u"Tfrm"_s + code, caption,
        [code, build](AppContext &ctx, const PrintRequest &, QObject *owner) {
            return std::make_unique<ListReportForm>(ctx, owner, code, build);
        });
}

} // namespace korvo
