// The purchase-side document print laid out from its description.
#include "reports/purchasedoc.h"

#include "platform/report/bandoccurrence.h"
#include "platform/report/formatmask.h"
#include "reports/docparts.h"
#include "reports/lineshares.h"
#include "reports/statementhead.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// buildDetail asks for cells one unit taller than this, so that the bottom rule of a line lands on
// the top rule of the next.
constexpr qreal kPurchaseDocRow = 34;

// The constructor fills the base's m_report with bands, a group and handlers from the layout.
// Texts that depend on the data are set while printing, by expressions and beforePrint handlers
// that capture no form members.
class PurchaseDocForm final : public DocPrintForm
{
public:
    PurchaseDocForm(const PurchaseDocLayout &layout, DocRun run, const QString &printDate)
        : DocPrintForm(u"qrpt"_s + layout.code, std::move(run))
        , m_layout(layout)
        , m_printDate(printDate)
    {
        build();
    }

private:
    void build();
    void buildHead(qreal width);
    void buildDetail(qreal width);
    void buildClosing(report::Band &band, qreal width);
    void addParty(report::Band &band, bool left, const QRectF &box);
    QList<qreal> cellWidths(qreal width) const;

    // Held by reference, so the layout must outlive the form. purchaseOrderLayout and
    // quotationRequestLayout return function statics, which do.
    const PurchaseDocLayout &m_layout;
    QString m_printDate;
};

// Neighbouring cells share a ruled line, so a cell takes up its width less one, and the last cell
// gets what is left. The order's first seven cells use 608 and the last, declared as 0, counts -1,
// which makes its width the page width less 607.
QList<qreal> PurchaseDocForm::cellWidths(qreal width) const
{
    QList<qreal> widths;
    qreal used = 0;
    for (const PurchaseDocCell &c : m_layout.cells) {
        widths << c.width;
        used += c.width - 1;
    }
    widths.last() = width - used;
    return widths;
}

// The order of steps matters: the page is set before its width is read, the shares are in place
// before the report prints, and the group exists before its footer is filled.
void PurchaseDocForm::build()
{
    m_report.page.orientation = QPageLayout::Portrait;
    m_report.page.marginsMm = QMarginsF(13, 10, 13, 10);
    const qreal width = m_report.page.body().width();
    m_report.pageHeader.name = u"qbndPHead"_s;
    m_report.pageHeader.height = 93;
    m_report.pageFooter.name = u"qbndPFoot"_s;
    m_report.pageFooter.height = 40;
    buildHead(width);
    buildDetail(width);
    // An order's lines print as whole-won shares of its supply amount, so that they add up to
    // the printed total; its head's total is that amount and the stored tax, whole.
    if (m_layout.order)
        m_report.rows = withLineShares(m_report.rows, m_layout.groupFields, u"sno"_s,
                                       {{u"kumk"_s, u"kumkwon"_s, u"kumkwontotal"_s}});
    // Rows with equal group fields must arrive together, or a document breaks into several; both
    // readers sort by these fields first.
    report::Group &group = m_report.addGroup(u"QRGroup1"_s, m_layout.groupFields);
    group.newPage = true;
    group.header.name = u"QRGroup1Head"_s;
    // buildClosing prints this sum as the order's total. It adds the shares that the lines show,
    // so the foot agrees with the column above it.
    m_report.addSum(u"sumKumk"_s, u"kumkwon"_s, 0);
    buildClosing(group.footer, width);
}

// The layout's head height must leave room for the rows and for the column titles in the bottom 28
// units: the order's five rows of 26 end at 130, and its titles start at 170 - 28 = 142.
void PurchaseDocForm::buildHead(qreal width)
{
    report::Band &head = m_report.columnHeader;
    head.name = u"ColumnHeaderBand1"_s;
    head.height = m_layout.headHeight;
    const qreal label = 90, half = width / 2, row = m_layout.headRow;
    for (int r = 0; r < m_layout.headRows.size(); ++r) {
        const QStringList &cells = m_layout.headRows[r];
        // Rows step by one less than their height to share a border: at a height of 26 they start
        // at 4, 29, 54, 79 and 104.
        const qreal y = 4 + r * (row - 1);
        const bool spans = cells.value(2).isEmpty();
        addDocLabelCell(head, u"HeadL%1"_s.arg(r), cells[0], QRectF(0, y, label, row));
        report::Element &value =
            addDocValueCell(head, cells[1], cells[1], QRectF(label - 1, y, half - label + 2, row),
                            9, cells[1] == u"tkumk"_s);
        // The stored tkumk is not what prints. The cell becomes an expression that takes the total
        // from the document's whole-won amount and its tax; buildClosing takes the tax from the
        // same calculation, so head and foot agree.
        if (cells[1] == u"tkumk"_s) {
            value.numberMask = u"#,###"_s;
            value.kind = report::ElementKind::Expression;
            value.expression = [](const report::PrintContext &c) {
                return QVariant::fromValue(
                    statementTotals(c.field(u"kumkwontotal"_s), c.field(u"vat"_s))[2]);
            };
        }
        if (spans)
            continue;
        addDocLabelCell(head, u"HeadR%1"_s.arg(r), cells[2], QRectF(half, y, label, row));
        addDocValueCell(head, cells[3], cells[3],
                        QRectF(half + label - 1, y, width - half - label + 1, row));
    }
    const qreal titlesTop = m_layout.headHeight - 28;
    addStatementColumnTitles(head, m_layout.titles, cellWidths(width), titlesTop, 28);
    // The dates are reformatted as the head prints. The names set here must match those that
    // addDocValueCell gives the cells.
    head.beforePrint = [](report::BandOccurrence &o) {
        for (const QString &field : {u"ymd"_s, u"sdate"_s})
            o.setText(u"qrd"_s + field, docDateText(o.context().text(field)));
    };
}

// Draws the cell frames first and the contents in a second pass. The layout cell decides the
// content: a tick for mark, a right-aligned number where there is a mask, otherwise wrapped text.
void PurchaseDocForm::buildDetail(qreal width)
{
    report::Band &band = m_report.detail;
    band.name = u"DetailBand1"_s;
    band.height = kPurchaseDocRow;
    const QList<QRectF> cells = statementCells(cellWidths(width), 0, kPurchaseDocRow + 1);
    for (int c = 0; c < cells.size(); ++c)
        band.add(report::Element::rectangle(u"qrsLine%1"_s.arg(c), cells[c]));
    for (int c = 0; c < cells.size(); ++c) {
        const PurchaseDocCell &cell = m_layout.cells[c];
        // Keeps the content off the rules, by 5 on the left and 4 on the right: a cell 72 wide
        // leaves 63.
        const QRectF inner(cells[c].left() + 5, 3, cells[c].width() - 9, 30);
        if (cell.field == u"mark"_s) {
            // Lines not yet carried into a receipt are ticked.
            band.add(report::Element::expr(
                         u"qrdMark"_s,
                         [](const report::PrintContext &ctx) -> QVariant {
                             // An odchk of 1 leaves the cell blank; other contents, an empty text
                             // included, print the tick.
                             return ctx.text(u"odchk"_s).trimmed() == u"1"_s ? QString() : u"√"_s;
                         },
                         inner.adjusted(0, 7, 0, 0))
                         .withFont(docFont(9))
                         .aligned(Qt::AlignHCenter | Qt::AlignTop));
        } else if (!cell.mask.isEmpty()) {
            // The amount prints as the line's share (build).
            const QString field = cell.field == u"kumk"_s ? u"kumkwon"_s : cell.field;
            band.add(report::Element::data(u"qrd"_s + cell.field, field,
                                           QRectF(inner.left(), 10, inner.width(), 16), cell.mask)
                         .withFont(docFont(9))
                         .aligned(Qt::AlignRight | Qt::AlignTop));
        } else {
            // A remark too long for its cell shrinks until every character shows.
            band.add(report::Element::data(u"qrd"_s + cell.field, cell.field, inner)
                         .withFont(docFont(cell.field == u"remark"_s ? 8 : 9))
                         .aligned(cell.field == u"stunit"_s && m_layout.order
                                      ? Qt::AlignHCenter | Qt::AlignTop
                                      : Qt::AlignLeft | Qt::AlignTop)
                         .wrapped()
                         .shrinking(cell.field == u"remark"_s));
        }
    }
}

// A party: its caption over seven rows of label and value.
void PurchaseDocForm::addParty(report::Band &band, bool left, const QRectF &box)
{
    // Both parties sit in one band, so the side goes into the element names to keep them apart.
    const QString side = left ? u"L"_s : u"R"_s;
    addDocLabelCell(band, u"Party"_s + side, left ? m_layout.leftParty : m_layout.rightParty,
                    QRectF(box.left(), box.top(), box.width(), 22), 10, true);
    const QStringList labels{u"주    소"_s,
                             u"상    호"_s,
                             u"대표이사"_s,
                             u"사업자번호"_s,
                             u"전화번호"_s,
                             u"FAX"_s,
                             left ? u"발 송 인"_s : u"수 신 인"_s};
    // Paired with the labels by position, so both lists need the same length and order: index 3 is
    // the registration number, eno on the left and cno on the right.
    const QStringList fields = left ? QStringList{u"p_eaddr"_s, u"ename"_s, u"eowner"_s, u"eno"_s,
                                                  u"entel"_s,   u"enfax"_s, u"man"_s}
                                    : QStringList{u"caddr"_s, u"cname"_s, u"cowner"_s, u"cno"_s,
                                                  u"ctel"_s,  u"cfax"_s,  u"cman"_s};
    const qreal label = 80;
    for (int r = 0; r < labels.size(); ++r) {
        // The first row starts on the caption's bottom rule, and rows 24 high step by 23. The
        // seventh ends at 21 + 138 + 24 = 183, inside the 184 that buildClosing allots.
        const qreal y = box.top() + 21 + r * 23;
        addDocLabelCell(band, u"Party%1%2"_s.arg(side).arg(r), labels[r],
                        QRectF(box.left(), y, label, 24));
        addDocValueCell(band, side + u"_"_s + fields[r], fields[r],
                        QRectF(box.left() + label - 1, y, box.width() - label + 1, 24),
                        r == 0 ? 8 : 9);
    }
}

// Stacks the blocks downwards from y. For the order the remarks, parties, sentence and date start
// at 34, 108, 300 and 325, for the request at 10, 84, 276 and 301; the layout's closingHeight has
// to cover the date and its 18 units.
void PurchaseDocForm::buildClosing(report::Band &band, qreal width)
{
    band.name = u"QRBand1"_s;
    band.height = m_layout.closingHeight;
    qreal y = 10;
    if (m_layout.order) {
        addDocLabelCell(band, u"TotalHead"_s, u"합 계 금 액"_s, QRectF(0, 0, 120, 26), 10, true);
        band.add(report::Element::rectangle(u"qrsTotal"_s, QRectF(119, 0, width - 119, 26)));
        // Left empty here, as the sum is not known until the group's lines have been counted;
        // beforePrint fills it and qrlVat.
        band.add(report::Element::label(u"qrlTotal"_s, QString(), QRectF(130, 5, 200, 16))
                     .withFont(docFont(10, true))
                     .aligned(Qt::AlignRight | Qt::AlignTop));
        band.add(report::Element::label(u"qrlVat"_s, QString(), QRectF(350, 5, 250, 16))
                     .withFont(docFont(9))
                     .aligned(Qt::AlignLeft | Qt::AlignTop));
        y = 34;
    }
    addDocLabelCell(band, u"ReferHead"_s, u"특기사항"_s, QRectF(0, y, 80, 64));
    band.add(report::Element::rectangle(u"qrsRefer"_s, QRectF(79, y, 340, 64)));
    band.add(report::Element::data(u"qrdRefer"_s, u"refer1"_s, QRectF(84, y + 4, 330, 56))
                 .withFont(docFont(9))
                 .wrapped());
    addDocLabelCell(band, u"AttachHead"_s, u"별  첨"_s, QRectF(430, y, 80, 64));
    band.add(report::Element::rectangle(u"qrsAttach"_s, QRectF(509, y, width - 509, 64)));
    const qreal parties = y + 74;
    const qreal half = (width - 10) / 2;
    addParty(band, true, QRectF(0, parties, half, 184));
    addParty(band, false, QRectF(width - half, parties, half, 184));
    const qreal sentence = parties + 192;
    band.add(report::Element::label(u"qrlClosing"_s, m_layout.closingSentence,
                                    QRectF(0, sentence, width, 20))
                 .withFont(docFont(11, true))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    band.add(report::Element::label(u"qrlPrintDate"_s, docDateText(m_printDate),
                                    QRectF(0, sentence + 25, width, 18))
                 .withFont(docFont(10))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // The request has no total or tax element for the handler to fill.
    if (!m_layout.order)
        return;
    band.beforePrint = [](report::BandOccurrence &o) {
        const report::PrintContext &c = o.context();
        o.setText(u"qrlTotal"_s,
                  report::formatNumber(QVariant::fromValue(c.sumValue(u"sumKumk"_s)), u"#,###"_s));
        // The tax the supplier was sent, as stored with the order.
        o.setText(u"qrlVat"_s,
                  u"( VAT : "_s
                      + report::formatNumber(QVariant::fromValue(statementTotals(
                                                 c.field(u"kumkwontotal"_s), c.field(u"vat"_s))[1]),
                                             u"#,##0"_s)
                      + u" )"_s);
    };
}

}   // namespace

std::unique_ptr<PrintForm> makePurchaseDoc(const PurchaseDocLayout &layout, DocRun run,
                                           const QString &printDate)
{
    return std::make_unique<PurchaseDocForm>(layout, std::move(run), printDate);
}

}   // namespace korvo
