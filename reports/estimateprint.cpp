// The estimate print: head, ruled lines, blank rows and the totals block per estimate.
#include "reports/estimateprint.h"

#include "app/core/appcontext.h"
#include "app/print/reportrun.h"
#include "platform/report/bandoccurrence.h"
#include "platform/report/formatmask.h"
#include "platform/ui/displayformat.h"
#include "reports/docparts.h"
#include "reports/lineshares.h"
#include "reports/statementhead.h"
#include "reports/statement_request.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qreal kEstimateRow = 34;
// Number, name, size, unit, quantity, price, amount, remark: 720 units, the sides left blank.
const QList<qreal> kEstimateWidths{36, 190, 110, 44, 70, 80, 100, 90};
// 37 units at 96 to the inch, about 9.79 mm. On a page 210 mm wide this leaves about 720 units,
// the sum of the column widths.
constexpr qreal kEstimateSide = 37.0 * 25.4 / 96.0;   // millimetres
const QString kEstimateDateMask = QStringLiteral("!9999.99.99;0; ");

// The estimate's supply (its lines' sum), tax and total as it leaves the company, like a
// statement: whole won, the total their sum, so that the head, its words and the totals block
// agree. The stored figures stay as they are.
std::array<Decimal, 3> estimateTotals(const report::PrintContext &c)
{
    // Both fields are the same on every row of an estimate, so the result does not depend on which
    // row the calling band stands on.
    return statementTotals(c.field(u"linekumk"_s), c.field(u"emvat"_s));
}

// Lays out the whole report while it is constructed, after the base has taken over the run and its
// rows. What differs per estimate is filled in later by the beforePrint hooks of the head and the
// totals band, which find their labels by name.
class EstimatePrintForm final : public DocPrintForm
{
public:
    explicit EstimatePrintForm(DocRun run)
        : DocPrintForm(u"qrptQ202000"_s, std::move(run))
    {
        build();
    }

private:
    void build();
    void buildHead(qreal width);
    void buildDetail();
    void buildTotals(report::Band &band, qreal width);
};

void EstimatePrintForm::build()
{
    // Orientation and margins are set before the body width is read, because the head and the
    // totals block are laid out from that width.
    m_report.page.orientation = QPageLayout::Portrait;
    m_report.page.marginsMm = QMarginsF(kEstimateSide, 10, kEstimateSide, 10);
    const qreal width = m_report.page.body().width();
    m_report.pageHeader.name = u"PageHeaderBand1"_s;
    m_report.pageFooter.name = u"PageFooterBand1"_s;
    m_report.pageFooter.height = 40;
    // Each line's amount prints as its whole-won share of the estimate's supply amount, so that
    // the lines add up to the printed subtotal.
    m_report.rows = withLineShares(m_report.rows, {u"emdate"_s, u"emno"_s}, u"edsno"_s,
                                   {{u"edkumk"_s, u"edkumkwon"_s, {}}});
    buildHead(width);
    buildDetail();
    // The group uses the same two keys as the line shares, so a page run, its shares and its
    // totals cover the same rows. The totals go into the group footer to print once per estimate,
    // after its lines.
    report::Group &group = m_report.addGroup(u"QRGroup1"_s, {u"emdate"_s, u"emno"_s});
    group.newPage = true;
    group.header.name = u"QRGroup1Head"_s;
    setStatementBlankRows(group);
    buildTotals(group.footer, width);
}

// Stacks the first page's head from top to bottom: the title frame from 0 to 50, seven rows of the
// grid from 56 to 246, the amount frame from 256 to 290 and the column titles from 304.
void EstimatePrintForm::buildHead(qreal width)
{
    report::Band &head = m_report.columnHeader;
    head.name = u"ColumnHeaderBand1"_s;
    head.height = 330;
    head.add(report::Element::rectangle(u"qrsTitle"_s, QRectF(0, 0, width, 50)));
    head.add(report::Element::label(u"qrlTitle"_s, u"견    적    서"_s, QRectF(0, 12, width, 30))
                 .withFont(docFont(20, true))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    struct Row
    {
        QString leftLabel, leftField, rightLabel, rightField;
    };
    // The left half holds the customer and the terms, the right half mostly the company. Each
    // field name must be a column that readEstimateLines selects.
    const QList<Row> rows{
        {u"고 객 명"_s, u"cname"_s, u"상    호"_s, u"p_ename"_s},
        {u"견적제목"_s, u"emtitle"_s, u"견적일자"_s, u"emdate"_s},
        {u"납품장소"_s, u"emplace"_s, u"주    소"_s, u"p_eaddr"_s},
        {u"납기일자"_s, u"emsdate"_s, u"대표이사"_s, u"eowner"_s},
        {u"유효기간"_s, u"ematerm"_s, u"담 당 자"_s, u"emman"_s},
        {u"결재조건"_s, u"stsename"_s, u"전화번호"_s, u"entel"_s},
        {u"인도조건"_s, u"stdename"_s, u"팩스번호"_s, u"enfax"_s},
    };
    const qreal label = 81, value = 279;
    // Neighbouring cells overlap by one unit so that their borders fall on one line: the left
    // value runs from 80 to 359, the right label starts at 358 and the right value at 438.
    const qreal rightLabel = label + value - 2, rightValue = rightLabel + label - 1;
    for (int r = 0; r < rows.size(); ++r) {
        // Rows step by 27 but are 28 high, for the same shared border.
        const qreal y = 56 + r * 27;
        const Row &row = rows[r];
        addDocLabelCell(head, u"L%1"_s.arg(r), row.leftLabel, QRectF(0, y, label, 28));
        // The mask is chosen by field, not by position, since one date stands in the right half
        // and the other in the left.
        auto dated = [](report::Element &e) {
            if (e.field == u"emdate"_s || e.field == u"emsdate"_s)
                e.editMask = kEstimateDateMask;
        };
        dated(addDocValueCell(head, row.leftField, row.leftField, QRectF(label - 1, y, value, 28)));
        addDocLabelCell(head, u"R%1"_s.arg(r), row.rightLabel, QRectF(rightLabel, y, label, 28));
        dated(addDocValueCell(head, row.rightField, row.rightField,
                              QRectF(rightValue, y, width - rightValue, 28)));
    }
    head.add(report::Element::rectangle(u"qrsAmount"_s, QRectF(0, 256, width, 34)));
    // Starts empty because the text depends on the estimate; the hook below fills it under this
    // name.
    head.add(report::Element::label(u"qrlAmount"_s, QString(), QRectF(8, 264, width - 16, 20))
                 .withFont(docFont(11, true)));
    const QStringList titles{u"번호"_s, u"품     명"_s, u"규 격"_s, u"단위"_s,
                             u"수량"_s, u"단가"_s,      u"금액"_s,  u"비  고"_s};
    addStatementColumnTitles(head, titles, kEstimateWidths, 304, 27);
    // Element 2 is the total, tax included, which is what the added words say. Taking it from
    // estimateTotals keeps it equal to the last figure of the totals block.
    head.beforePrint = [](report::BandOccurrence &o) {
        const Decimal total = estimateTotals(o.context())[2];
        o.setText(u"qrlAmount"_s, statementAmountLine(total) + u" 부가세 포함"_s);
    };

    // Later pages of one estimate: the column titles alone.
    auto shortHead = std::make_shared<report::Band>(report::BandKind::ColumnHeader,
                                                    u"ColumnHeaderBand1Short"_s, 67);
    // The titles start at 40 and are 27 high, which fills the band's 67 and leaves a gap above
    // them.
    addStatementColumnTitles(*shortHead, titles, kEstimateWidths, 40, 27);
    m_report.columnHeaderContinuation = shortHead;
}

void EstimatePrintForm::buildDetail()
{
    report::Band &band = m_report.detail;
    band.name = u"DetailBand1"_s;
    band.height = kEstimateRow;
    // The cells are one unit higher than the band, so the bottom border of a line falls on the top
    // border of the next.
    const QList<QRectF> cells = statementCells(kEstimateWidths, 0, kEstimateRow + 1);
    for (int c = 0; c < cells.size(); ++c)
        band.add(report::Element::rectangle(u"qrsLine%1"_s.arg(c), cells[c]));
    // Text area of a cell: 3 units in from each side and 5 from the top, ending at the cell's
    // lower edge (5 + 30 = 35).
    auto inner = [&](int c) { return QRectF(cells[c].left() + 3, 5, cells[c].width() - 6, 30); };
    band.add(report::Element::data(u"qrdSno"_s, u"edsno"_s, inner(0))
                 .withFont(docFont(9))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    band.add(report::Element::data(u"qrdstname"_s, u"stname"_s, inner(1))
                 .withFont(docFont(9))
                 .wrapped());
    band.add(report::Element::data(u"qrdstsize"_s, u"stsize"_s, inner(2))
                 .withFont(docFont(9))
                 .wrapped());
    band.add(report::Element::data(u"qrdstunit"_s, u"stunit"_s, inner(3))
                 .withFont(docFont(9))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // Name, field and mask; the amount is the line's share (edkumkwon).
    const QList<std::tuple<QString, QString, QString>> amounts{
        {u"edqty"_s, u"edqty"_s, QString::fromUtf16(kQuantityFormatWithZero)},
        {u"edupr"_s, u"edupr"_s, u"#,###"_s},
        {u"edkumk"_s, u"edkumkwon"_s, u"#,###"_s}};
    // The three amounts stand in columns 4 to 6, hence the offset. Each text ends 3 units before
    // the right border. The element qrdedkumk keeps its name although it reads edkumkwon, so look
    // it up by the first entry of the tuple, not by the field.
    for (int i = 0; i < amounts.size(); ++i)
        band.add(
            report::Element::data(u"qrd"_s + std::get<0>(amounts[i]), std::get<1>(amounts[i]),
                                  QRectF(cells[4 + i].left() + 2, 10, cells[4 + i].width() - 5, 16),
                                  std::get<2>(amounts[i]))
                .withFont(docFont(9))
                .aligned(Qt::AlignRight | Qt::AlignTop));
    // A remark too long for its cell shrinks until every character shows.
    band.add(report::Element::data(u"qrdedremark"_s, u"edremark"_s, inner(7))
                 .withFont(docFont(8))
                 .wrapped()
                 .shrinking());
}

// Puts the sum rows at the top of the footer and the second remark below them, from 72 to 136 of
// the band's 145.
void EstimatePrintForm::buildTotals(report::Band &band, qreal width)
{
    band.name = u"QRBand1"_s;
    band.height = 145;
    addStatementSumRows(band, kEstimateWidths);
    // The remark box is 578 wide and ends at the right edge, and its caption takes the rest: about
    // 142 on a body of 720. The caption is one unit wider than that to share the border.
    const qreal noteLeft = width - 578;
    addDocLabelCell(band, u"NoteHead"_s, u"참 고 사 항"_s, QRectF(0, 72, noteLeft + 1, 64), 9,
                    true);
    band.add(report::Element::rectangle(u"qrsRefer"_s, QRectF(noteLeft, 72, 578, 64)));
    band.add(report::Element::data(u"qrdRefer"_s, u"refer"_s, QRectF(noteLeft + 5, 76, 568, 56))
                 .withFont(docFont(9))
                 .wrapped());
    // Fills qrlSumValue0 to qrlSumValue2 in the order supply, tax, total. These names and this
    // order must stay in step with the rows that addStatementSumRows lays out.
    band.beforePrint = [](report::BandOccurrence &o) {
        const std::array<Decimal, 3> values = estimateTotals(o.context());
        for (int r = 0; r < 3; ++r)
            o.setText(u"qrlSumValue%1"_s.arg(r),
                      report::formatNumber(QVariant::fromValue(values[r]), u"#,###"_s));
    };
}

}   // namespace

std::unique_ptr<PrintForm> makeEstimatePrint(AppContext &ctx, const PrintRequest &request,
                                             QObject *owner)
{
    // readDocRun gets readEstimateLines as its row reader, and the finished run is moved into the
    // form. The caller owns the returned form.
    return std::make_unique<EstimatePrintForm>(readDocRun(ctx, request, owner, readEstimateLines));
}

void registerEstimatePrint()
{
    // Registering reads no data; the rows are read when makeEstimatePrint is called for a request.
    PrintFormRegistry::instance().add(u"TfrmQ202000"_s, u"견적서"_s, makeEstimatePrint);
}

}   // namespace korvo
