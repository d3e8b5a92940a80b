// The member's confirmed copy of an order request as a slip ("전표", TfrmQ307005): builder,
// site and slip number in the head, a column for the maker, the copy's prices always, and the
// copy's remark in a cell that grows (with its band) when it wraps into more than three lines.
#include "reports/inboxprint.h"

#include "app/core/appcontext.h"
#include "platform/data/connection.h"
#include "platform/report/bandoccurrence.h"
#include "platform/report/datasetrows.h"
#include "platform/report/printcontext.h"
#include "platform/ui/displayformat.h"
#include "reports/lineshares.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Widths of the five line columns. They add up to 700 and overlap by one unit at four borders,
// which gives a right edge of 696.
const QList<qreal> kOrderSlipWidths{257, 72, 86, 111, 174};
constexpr qreal kOrderSlipRemarkWidth = 310;
constexpr qreal kOrderSlipRemarkLine = 16;
constexpr qreal kOrderSlipCellHeight = 49;   // design height of the remark's cells

// The left edge adds the widths before the column, less one each for the shared border: column 4
// starts at 256 + 71 + 85 + 110 = 522.
QRectF orderSlipColumn(int column, qreal top, qreal height)
{
    qreal left = 0;
    for (int c = 0; c < column; ++c)
        left += kOrderSlipWidths[c] - 1;
    return QRectF(left, top, kOrderSlipWidths[column], height);
}

// The rows of one order.
QStringList orderSlipKeys()
{
    // Used both for the shares and for the group, so that the lines of a page add up to the sum in
    // its footer.
    return {u"scode"_s, u"yyyymmdd"_s, u"no1"_s};
}

// The right edge of the last column; the closing box in the footer is laid out to the same width.
qreal orderSlipWidth()
{
    return orderSlipColumn(4, 0, 1).right();
}

// As soon as the query succeeds, the constructor replaces the amounts by their shares, builds the
// bands and adds the slip head. A failed query or slip head returns before opened() is reached.
class OrderSlipPrintForm final : public InboxPrintForm
{
public:
    OrderSlipPrintForm(AppContext &ctx, const PrintRequest &request)
        : InboxPrintForm(u"qrptQ307005"_s)
    {
        m_emptyMessage = u"출력할 발주요청내용이 없습니다"_s;
        // Without a default code at sign-in "$$$$" is searched instead, so the query never runs
        // with an empty $2. This is the site code of the copy; the code from the request goes to
        // $3.
        const QString copyScode = ctx.signIn.gsDefaultScode.trimmed().isEmpty()
                                      ? u"$$$$"_s
                                      : ctx.signIn.gsDefaultScode.trimmed();
        // The inner join drops an order without lines, while the left joins keep a line whose
        // item, material or site record is missing; its name then falls back to the material code.
        // Null quantities and prices read as 0. $4 is matched whole against "basecode", so date
        // and number are not split here. The sort keeps the lines of one order together, as the
        // group on date and number needs.
        auto rows = ctx.SQLConnection.query(
            u"select m.site_member_mid as member_mid, m.site_scode as scode, s.sname, "
            "m.omdate as yyyymmdd, m.omno as no1, m.omrefer1 as refer1, d.odsno as sno, "
            "m.omsucode as sucode, d.stitem_stcode as stcode, "
            "coalesce(st.stname, d.stitem_stcode) as stname, st.stsize, st.stunit, "
            "coalesce(d.odqty, 0) as qty, coalesce(d.odupr, 0) as upr, "
            "coalesce(d.odkumk, 0) as kumk, coalesce(d.odremark, '') as remark, "
            "coalesce(d.odbrand, '') as brand, i.iname "
            "from ord2mast m join ord2detail d on d.ordmast_site_member_mid = m.site_member_mid "
            "and d.ordmast_site_scode = m.site_scode and d.ordmast_omdate = m.omdate "
            "and d.ordmast_omno = m.omno "
            "left join item i on i.member_mid = m.site_member_mid and i.icode = d.odicode "
            "left join meitem st on st.member_mid = m.site_member_mid "
            "and st.stitem_stcode = d.stitem_stcode "
            "left join site s on s.member_mid = m.site_member_mid and s.scode = m.site_scode "
            "where m.site_member_mid = $1 and m.site_scode = $2 and m.omscode = $3 "
            "and m.basecode = $4 order by m.omdate, m.omno, d.odsno"_s,
            {ctx.signIn.gsMemberId, copyScode, request.gsPrtScode.trimmed(),
             request.gsPrtDateNo.trimmed()});
        if (!rows) {
            fail(rows.error().message);
            return;
        }
        // Each line prints as its whole-won share of the order's total (withLineShares).
        m_report.rows = withLineShares(report::rowsOf(rows.value()), orderSlipKeys(), u"sno"_s,
                                       {{u"kumk"_s, u"kumkwon"_s, {}}});
        // Determined once and passed on, so that the footer and the slip head carry the same date.
        const QString printDate = inboxPrintDate(request, ctx.signIn.gsServerDate);
        build(request, printDate);
        if (!addSlipHead(ctx, u"301000"_s, printDate))
            return;
        opened(m_report.rows.rowCount());
    }

private:
    void build(const PrintRequest &request, const QString &printDate);
    void buildHead(const PrintRequest &request);
    void buildColumns();
    void buildLines();
    void buildFooter(const QString &printDate);
};

// The group has to be added before buildFooter, which writes into the footer of the last group,
// and the sum is declared over "kumkwon", the column that withLineShares has already added to the
// rows.
void OrderSlipPrintForm::build(const PrintRequest &request, const QString &printDate)
{
    m_report.page.orientation = QPageLayout::Portrait;
    m_report.pageFooter.name = u"qbndPFoot"_s;
    m_report.pageFooter.height = 36;
    buildHead(request);
    buildColumns();
    buildLines();
    report::Group &group = m_report.addGroup(u"QRGroup1"_s, orderSlipKeys());
    group.newPage = true;
    m_report.addSum(u"kumk"_s, u"kumkwon"_s, 0);
    buildFooter(printDate);
}

// The head is filled from the print request and not from the rows, so its texts are fixed when the
// form is built.
void OrderSlipPrintForm::buildHead(const PrintRequest &request)
{
    report::Band &head = m_report.pageHeader;
    head.name = u"qbndPHead"_s;
    head.height = 144;
    const auto bold = inboxPrintFont(9, true);
    const QString captions[] = {u"건 설 사 :"_s, u"현    장 :"_s, u"전표번호 :"_s};
    const QString values[] = {u"qlblCname"_s, u"qlblSname"_s, u"qlblYYYYMMDD"_s};
    const qreal tops[] = {89, 108, 126};
    const QString dateNo = request.gsPrtDateNo.trimmed();
    const QString texts[] = {request.gsPrtSiteCode, request.gsPrtSname,
                             dateNo.mid(0, 4) + u'.' + dateNo.mid(4, 2) + u'.' + dateNo.mid(6, 2)
                                 + u"   [ "_s + request.gsOrdPrtDateNo.trimmed().mid(8, 4)
                                 + u" ]"_s};
    // The four arrays run in parallel: caption, element name, top and text of a row share one
    // index. A further row needs an entry in each of them and a higher loop limit.
    for (int i = 0; i < 3; ++i) {
        head.add(
            report::Element::label(u"QRLabelH%1"_s.arg(i), captions[i], QRectF(4, tops[i], 72, 15))
                .withFont(bold));
        head.add(report::Element::label(values[i], texts[i], QRectF(78, tops[i], 420, 15))
                     .withFont(bold));
    }
}

// The heading boxes are 40 high in a band of 39, so their lower border meets the upper border of
// the first line. The captions must stay in the order of kOrderSlipWidths.
void OrderSlipPrintForm::buildColumns()
{
    report::Band &band = m_report.columnHeader;
    band.name = u"ColumnHeaderBand1"_s;
    band.height = 39;
    static const QStringList captions{u"자   재   명   칭\n규    격  /  단위"_s, u"수  량"_s,
                                      u"단   가"_s, u"금   액"_s, u"비 고 / 메 이 커"_s};
    for (int c = 0; c < captions.size(); ++c) {
        const QRectF cell = orderSlipColumn(c, 0, 40);
        band.add(report::Element::rectangle(u"QRShapeH%1"_s.arg(c), cell, QColor(221, 221, 221)));
        band.add(report::Element::label(u"QRLabelH%1"_s.arg(c), captions[c], cell)
                     .withFont(inboxPrintFont(9, true))
                     .aligned(Qt::AlignCenter));
    }
}

// Each line has two rows of text in the first column: the name above, size and unit below. The
// boxes exceed the band by one unit so that consecutive lines share a border.
void OrderSlipPrintForm::buildLines()
{
    report::Band &band = m_report.detail;
    band.name = u"DetailBand1"_s;
    band.height = 39;
    for (int c = 0; c < kOrderSlipWidths.size(); ++c)
        band.add(report::Element::rectangle(u"QRShapeD%1"_s.arg(c), orderSlipColumn(c, 0, 40),
                                            Qt::white));
    auto inCell = [](int column, qreal top, qreal height) {
        const QRectF cell = orderSlipColumn(column, 0, 40);
        return QRectF(cell.left() + 3, top, cell.width() - 6, height);
    };
    const auto font = inboxPrintFont(9);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    band.add(report::Element::data(u"QRDBText1"_s, u"stname"_s, inCell(0, 3, 15)).withFont(font));
    band.add(report::Element::data(u"QRDBText2"_s, u"stsize"_s, inCell(0, 21, 15)).withFont(font));
    // The unit uses the same box as the size, aligned to the other side. A long size can therefore
    // run into it.
    band.add(report::Element::data(u"QRDBText3"_s, u"stunit"_s, inCell(0, 21, 15))
                 .withFont(font)
                 .aligned(right));
    band.add(report::Element::data(u"QRDBText4"_s, u"qty"_s, inCell(1, 12, 15),
                                   QString::fromUtf16(kQuantityFormatWithZero))
                 .withFont(font)
                 .aligned(right));
    band.add(
        report::Element::data(u"QRDBText5"_s, u"upr"_s, inCell(2, 12, 15), u"###,###,###,##0"_s)
            .withFont(font)
            .aligned(right));
    // The whole-won share, not the stored amount, so that the printed lines add up to the footer's
    // sum.
    band.add(
        report::Element::data(u"QRDBText6"_s, u"kumkwon"_s, inCell(3, 12, 15), u"###,###,###,##0"_s)
            .withFont(font)
            .aligned(right));
    band.add(report::Element::data(u"QRDBText8"_s, u"brand"_s, inCell(4, 25, 12))
                 .withFont(inboxPrintFont(7)));
    // Two boxes are handed over for the remark, one 13 high from 6 and one 23 high from 1. They
    // end at 19 and 24, both above the maker, which starts at 25.
    addInboxShortLongText(band, u"QRDBText7"_s, u"remark"_s, inCell(4, 6, 13), inCell(4, 1, 23),
                          17);
}

// Draws the sum row and below it the closing box, whose remark is only known at print time. The
// positions here are the design for up to three remark lines; the beforePrint at the end stretches
// them for longer ones.
void OrderSlipPrintForm::buildFooter(const QString &printDate)
{
    report::Band &band = m_report.groups.last().footer;
    band.name = u"QRBand1"_s;
    band.height = 73;
    const qreal width = orderSlipWidth();
    // Uniting columns 0 and 2 also covers column 1 between them, giving one cell from 0 to 413 for
    // the caption.
    const QRectF sumCells = orderSlipColumn(0, 0, 21).united(orderSlipColumn(2, 0, 21));
    const QRectF sumCell = orderSlipColumn(3, 0, 21);
    const auto font = inboxPrintFont(9);
    band.add(report::Element::rectangle(u"QRShapeF1"_s, sumCells, Qt::white));
    band.add(report::Element::rectangle(u"QRShapeF2"_s, sumCell, Qt::white));
    band.add(report::Element::rectangle(u"QRShapeF3"_s, orderSlipColumn(4, 0, 21), Qt::white));
    band.add(report::Element::label(u"QRLabel1"_s, u"[ 합    계 ]"_s, sumCells.adjusted(0, 4, 0, 0))
                 .withFont(inboxPrintFont(9, true))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    band.add(report::Element::expr(
                 u"QRExpr1"_s,
                 [](const report::PrintContext &c) {
                     return QVariant::fromValue(c.sumValue(u"kumk"_s));
                 },
                 sumCell.adjusted(2, 4, -3, 0), u"#,###"_s)
                 .withFont(font)
                 .aligned(Qt::AlignRight | Qt::AlignTop));
    // The closing box: "참고 / 사항", the remark, the receiver and the closing sentence.
    const qreal top = 20;
    const QRectF labelCell(0, top, 40, kOrderSlipCellHeight);
    const QRectF remarkCell(39, top, kOrderSlipRemarkWidth + 10, kOrderSlipCellHeight);
    // Starts on the remark cell's right border and ends at the full width: 358 + 338 = 696. It is
    // 24 lower than the other cells, which leaves a strip beneath it for the closing sentence and
    // the date.
    const QRectF receiverCell(remarkCell.right() - 1, top, width - remarkCell.right() + 1,
                              kOrderSlipCellHeight - 24);
    band.add(
        report::Element::rectangle(u"QRShape1"_s, QRectF(0, top, width, kOrderSlipCellHeight)));
    band.add(report::Element::rectangle(u"QRShape33"_s, labelCell, Qt::white));
    band.add(report::Element::rectangle(u"QRShape34"_s, remarkCell, Qt::white));
    band.add(report::Element::rectangle(u"QRShape32"_s, receiverCell, Qt::white));
    band.add(report::Element::label(u"QRLabel3"_s, u"참고\n사항"_s, labelCell)
                 .withFont(font)
                 .aligned(Qt::AlignCenter));
    // Empty until beforePrint sets the remark. Its width and font must stay the same as those
    // given to inboxRemarkLines, or the counted lines would not match the wrapped ones.
    band.add(report::Element::label(u"QRLabel9"_s, QString(),
                                    QRectF(remarkCell.left() + 5, top + 4, kOrderSlipRemarkWidth,
                                           kOrderSlipCellHeight - 9))
                 .withFont(font)
                 .wrapped());
    band.add(
        report::Element::label(u"QRLabel4"_s, u"[ 수 령 인 ]"_s, receiverCell.adjusted(4, 6, -4, 0))
            .withFont(font));
    band.add(report::Element::label(u"qlblBottom"_s, u"상기와 같이 [발주] 합니다."_s,
                                    QRectF(receiverCell.left() + 4, top + 30, 200, 14))
                 .withFont(font));
    // "20240315" prints as "2024.03.15"; a text shorter than eight characters prints unchanged.
    const QString d = printDate.trimmed();
    band.add(report::Element::label(u"qlblPrintDate"_s,
                                    d.size() < 8
                                        ? d
                                        : d.left(4) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 2),
                                    QRectF(width - 110, top + 30, 106, 14))
                 .withFont(font)
                 .aligned(Qt::AlignRight | Qt::AlignTop));
    // Works on the occurrence being printed and not on the band's design, so a long remark in one
    // order does not enlarge the footer of the next.
    band.beforePrint = [](report::BandOccurrence &o) {
        const QString remark = o.context().text(u"refer1"_s);
        o.setText(u"QRLabel9"_s, remark);
        const int lines = inboxRemarkLines(remark, inboxPrintFont(9), kOrderSlipRemarkWidth);
        // Three lines take 48 units and stay within the design height. The text is already set at
        // this point, so a short remark still prints.
        if (lines <= 3)
            return;
        // With five lines the text is 80 high, the cells 89, and the growth over the design height
        // of 49 is 40.
        const qreal h = kOrderSlipRemarkLine * lines;
        const qreal cells = h + 9;
        const qreal grow = cells - kOrderSlipCellHeight;
        for (const QString &name : {u"QRShape33"_s, u"QRShape34"_s, u"QRShape1"_s})
            if (report::ResolvedElement *e = o.find(name))
                e->rect.setHeight(cells);
        // Keeps the receiver's cell 24 shorter than the others, so the strip below it stays free
        // for the sentence and the date, which move down by the same growth.
        if (report::ResolvedElement *e = o.find(u"QRShape32"_s))
            e->rect.setHeight(cells - 24);
        if (report::ResolvedElement *e = o.find(u"QRLabel9"_s))
            e->rect.setHeight(h);
        for (const QString &name : {u"qlblBottom"_s, u"qlblPrintDate"_s})
            if (report::ResolvedElement *e = o.find(name))
                e->rect.moveTop(e->rect.top() + grow);
        // The band must grow with its contents, in the example from 73 to 113; otherwise the
        // stretched cells would reach past its lower edge.
        o.setHeight(o.height() + grow);
    };
}

}   // namespace

// Registers the slip under its request name; the factory creates a separate form, with its own
// query, for each call.
void registerOrderSlipPrint()
{
    PrintFormRegistry::instance().add(u"TfrmQ307005"_s, u"전표"_s,
                                      [](AppContext &ctx, const PrintRequest &request, QObject *) {
                                          return std::make_unique<OrderSlipPrintForm>(ctx, request);
                                      });
}

}   // namespace korvo
