// The builder's order as it was sent ("발주서", TfrmQ307002): the information grid, the lines
// with maker, the total with VAT, the growing remark, the builder's and the member's company
// blocks and the closing sentence. Prices print blank for an order sent or confirmed without
// prices ("5", "6").
#include "reports/inboxprint.h"

#include "app/core/appcontext.h"
#include "platform/data/connection.h"
#include "platform/report/bandoccurrence.h"
#include "platform/report/datasetrows.h"
#include "platform/report/printcontext.h"
#include "platform/ui/displayformat.h"
#include "reports/lineshares.h"
#include "reports/statementhead.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Widths of the six line columns. Neighbours overlap by one unit so that their borders fall on one
// line: the sum is 701, the right edge 701 - 5 = 696.
const QList<qreal> kOrderPrintWidths{316, 34, 60, 68, 88, 135};

// The left edge is the sum of the widths before the column, each less the shared unit: column 2
// starts at 315 + 33 = 348. The column must be an index of kOrderPrintWidths, as nothing checks it
// here.
QRectF orderPrintColumn(int column, qreal top, qreal height)
{
    qreal left = 0;
    for (int c = 0; c < column; ++c)
        left += kOrderPrintWidths[c] - 1;
    return QRectF(left, top, kOrderPrintWidths[column], height);
}

// Joins two fields of the current row for one grid cell. Only when both are blank does the cell
// stay empty; with one of them missing the slash still prints, as in "A / ".
QString orderPrintSlashed(const report::PrintContext &c, const QString &a, const QString &b)
{
    const QString x = c.text(a).trimmed(), y = c.text(b).trimmed();
    return x.isEmpty() && y.isEmpty() ? QString() : x + u" / "_s + y;
}

// Turns "20240315" into "2024.03.15". Text shorter than eight characters gives an empty string and
// anything after the eighth character is dropped.
QString orderPrintDotted(const QString &date8)
{
    const QString d = date8.trimmed();
    return d.size() < 8 ? QString() : d.left(4) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 2);
}

// The constructor does all the work: it reads the order and the member's company, lays out the
// bands, blanks the prices where the state asks for it and adds the slip head. Every step that
// fails returns before opened() is reached.
class OrderPrintForm final : public InboxPrintForm
{
public:
    OrderPrintForm(AppContext &ctx, const PrintRequest &request)
        : InboxPrintForm(u"qrptQ307002"_s)
    {
        m_emptyMessage = u"출력할 발주요청내용이 없습니다"_s;
        const bool perSubContract = request.gsOrdPrtMode.trimmed() == u"1"_s;
        // Date and number travel in one string: the first eight characters are the date and the
        // rest is the number, so "202403150012" is passed on as "20240315" and "0012".
        const QString dateNo = request.gsOrdPrtDateNo.trimmed();
        auto rows = ctx.SQLConnection.query(
            u"select * from korvo_received_order_print($1, $2, $3, $4, $5, $6)"_s,
            {request.gsOrdPrtMid.trimmed(), request.gsOrdPrtScode.trimmed(), dateNo.left(8),
             dateNo.mid(8), perSubContract ? u"1"_s : u"0"_s, request.gsOrdPrtSucode});
        if (!rows) {
            fail(rows.error().message);
            return;
        }
        auto company = readInboxCompany(ctx.SQLConnection, ctx.signIn.gsMemberId);
        if (!company) {
            fail(company.error().message);
            return;
        }
        // The rows must be in place before build, which adds the share columns to them, and before
        // the state and the contact flag are read. Both of those come from the first row and hold
        // for the whole print.
        m_report.rows = report::rowsOf(rows.value());
        const QString printDate = inboxPrintDate(request, ctx.signIn.gsServerDate);
        const QString state = m_report.rows.value(0, u"omchk"_s).toString().trimmed();
        build(perSubContract, company.value(), printDate,
              m_report.rows.value(0, u"contact_named"_s).toBool());
        // Runs after build because it looks up finished elements by their names.
        if (state == u"5"_s || state == u"6"_s)
            hidePrices();
        if (!addSlipHead(ctx, u"301000"_s, printDate))
            return;
        // The count is taken from the rows as build left them, not from the query result.
        opened(m_report.rows.rowCount());
    }

private:
    void build(bool perSubContract, const InboxCompany &company, const QString &printDate,
               bool contactNamed);
    void buildGrid(bool perSubContract, const InboxCompany &company, bool contactNamed);
    void buildLines();
    void buildTotals();
    void buildBlocks(const InboxCompany &company, const QString &printDate);
    void hidePrices();
};

// The order of the steps matters: the shares must exist before the sum over "kumkwon" is declared,
// and the group must exist before buildTotals, which writes into the footer of the last group.
void OrderPrintForm::build(bool perSubContract, const InboxCompany &company,
                           const QString &printDate, bool contactNamed)
{
    m_report.page.orientation = QPageLayout::Portrait;
    m_report.pageHeader.name = u"qbndPHead"_s;
    m_report.pageHeader.height = 98;
    m_report.pageFooter.name = u"qbndPFoot"_s;
    m_report.pageFooter.height = 36;
    buildGrid(perSubContract, company, contactNamed);
    buildLines();
    // With a print per sub-contract "sucode" splits an order further. The same keys serve the
    // shares and the group; if they differed, the lines of a page would no longer add up to the
    // total in its footer.
    const QStringList keys = perSubContract
                                 ? QStringList{u"scode"_s, u"sucode"_s, u"ymd"_s, u"no1"_s}
                                 : QStringList{u"scode"_s, u"ymd"_s, u"no1"_s};
    // Each line prints as its whole-won share of the order's supply amount, so that the lines
    // add up to the printed total; the head's total is that amount and the stored tax, whole.
    m_report.rows = withLineShares(m_report.rows, keys, u"sno"_s,
                                   {{u"kumk"_s, u"kumkwon"_s, u"kumkwontotal"_s}});
    report::Group &group = m_report.addGroup(u"QRGroup1"_s, keys);
    group.newPage = true;
    m_report.addSum(u"kumk"_s, u"kumkwon"_s, 0);
    buildTotals();
    buildBlocks(company, printDate);
}

// Lays out five rows of two caption and value pairs, with captions in grid columns 0 and 2 and
// values in 1 and 3, and the headings of the line columns below them. The two dates are created as
// empty labels and get their text in beforePrint.
void OrderPrintForm::buildGrid(bool perSubContract, const InboxCompany &company, bool contactNamed)
{
    report::Band &band = m_report.columnHeader;
    band.name = u"ColumnHeaderBand1"_s;
    band.height = 171;
    const auto font = inboxPrintFont(9);
    auto value = [&](const report::Element &e) { band.add(e).withFont(font); };
    struct Row
    {
        QString left, right;
    };
    const Row rows[] = {{u"발주일자"_s, u"구 입 처"_s},
                        {u"현장담당"_s, u"현    장"_s},
                        {contactNamed ? u"담당자명"_s : u"현장소장"_s, u"납기일자"_s},
                        {u"전화/팩스"_s, u"구입금액"_s},
                        {u"지불/인도조건"_s, u"현장주소"_s}};
    for (int i = 0; i < 5; ++i) {
        // Rows step by 24 but are 25 high, so they share a border. The last is 49 high and ends at
        // 145, one unit into the column headings that start at 144; these end at 171, the height
        // of the band.
        const qreal top = i * 24;
        const qreal height = i == 4 ? 49 : 25;
        addInboxGridCaption(band, i == 2 ? u"QRLabel13"_s : u"QRLabelL%1"_s.arg(i), 0, top, height,
                            rows[i].left);
        addInboxGridValueCell(band, u"QRShapeL%1"_s.arg(i), 1, top, height);
        addInboxGridCaption(band, u"QRLabelR%1"_s.arg(i), 2, top, height, rows[i].right);
        addInboxGridValueCell(band, u"QRShapeR%1"_s.arg(i), 3, top, height);
    }
    // Gives a text box inside a value cell, four units in from both sides. The top counts from the
    // band's edge and not from the row, so a value in the second row needs a top between 24 and
    // 49.
    auto in = [](int column, qreal top, qreal height = 13) {
        const QRectF cell = inboxGridCell(column, 0, 1);
        return QRectF(cell.left() + 4, top, cell.width() - 8, height);
    };
    value(report::Element::label(u"qrlYMD"_s, QString(), in(1, 6)));
    value(report::Element::label(u"QRLabelEname"_s, company.ename, in(3, 6)));
    value(report::Element::expr(
        u"QRExprNbal"_s,
        [](const report::PrintContext &c) {
            return QVariant(orderPrintSlashed(c, u"nbalname"_s, u"nbalhp"_s));
        },
        in(1, 30)));
    // The site name normally stands at 31 in its row. With a sub-contract it moves up to 25 to
    // leave room for the second name at 37.
    value(report::Element::data(u"QRDBText2"_s, u"sname"_s, in(3, perSubContract ? 25 : 31)));
    if (perSubContract)
        value(report::Element::data(u"QRDBText14"_s, u"suname"_s, in(3, 37)));
    value(report::Element::expr(
        u"QRExprManager"_s,
        [](const report::PrintContext &c) {
            return QVariant(orderPrintSlashed(c, u"smanager"_s, u"sm_hp1"_s));
        },
        in(1, 54)));
    value(report::Element::label(u"qrlSdate"_s, QString(), in(3, 54)));
    value(report::Element::expr(
        u"QRExprTel"_s,
        [](const report::PrintContext &c) {
            return QVariant(orderPrintSlashed(c, u"stel"_s, u"sfax"_s));
        },
        in(1, 78)));
    // Entry 2 of statementTotals is the amount including tax, while the footer takes entry 1, the
    // VAT, from the same two fields. Keep both calls on the same arguments so that head and footer
    // agree.
    value(report::Element::expr(
        u"QRDBText9"_s,
        [](const report::PrintContext &c) {
            return QVariant::fromValue(
                statementTotals(c.field(u"kumkwontotal"_s), c.field(u"vat"_s))[2]);
        },
        in(3, 78), u"#,###"_s));
    value(report::Element::expr(
        u"QRExprTerms"_s,
        [](const report::PrintContext &c) {
            return QVariant(orderPrintSlashed(c, u"stsename"_s, u"stdename"_s));
        },
        in(1, 102)));
    // The address may wrap over 42 units, from 100 to 142, which keeps it inside the tall last row
    // ending at 145.
    band.add(report::Element::data(u"QRDBText16"_s, u"saddr"_s, in(3, 100, 42))
                 .withFont(font)
                 .wrapped());
    static const QStringList captions{
        u"품      명 / 규  격"_s, u"단위"_s, u"수량"_s, u"단가"_s, u"금액"_s, u"비  고 / 메이커"_s};
    for (int c = 0; c < captions.size(); ++c) {
        const QRectF cell = orderPrintColumn(c, 144, 27);
        band.add(report::Element::rectangle(u"QRShapeC%1"_s.arg(c), cell, QColor(221, 221, 221)));
        band.add(report::Element::label(u"QRLabelC%1"_s.arg(c), captions[c], cell)
                     .withFont(inboxPrintFont(9, true))
                     .aligned(Qt::AlignCenter));
    }
    // Sets the texts that depend on the current row, for example "2024.03.15 [0012] ". Without an
    // order date the number is left out as well. The lambda captures nothing and takes its data
    // from the occurrence, so it does not depend on locals of buildGrid.
    band.beforePrint = [](report::BandOccurrence &o) {
        const report::PrintContext &c = o.context();
        const QString ymd = c.text(u"ymd"_s).trimmed();
        o.setText(u"qrlYMD"_s, ymd.isEmpty() ? QString()
                                             : orderPrintDotted(ymd) + u" ["_s
                                                   + c.text(u"no1"_s).trimmed() + u"] "_s);
        o.setText(u"qrlSdate"_s, orderPrintDotted(c.text(u"sdate"_s)));
    };
}

// The cell boxes are 35 high in a band of 34, so the bottom border of one line coincides with the
// top border of the next. Changing one of these heights means changing the other.
void OrderPrintForm::buildLines()
{
    report::Band &band = m_report.detail;
    band.name = u"DetailBand1"_s;
    band.height = 34;
    for (int c = 0; c < kOrderPrintWidths.size(); ++c)
        band.add(report::Element::rectangle(u"QRShapeD%1"_s.arg(c), orderPrintColumn(c, 0, 35),
                                            Qt::white));
    // Keeps text three units away from the left and right borders of a column; top and height are
    // taken as given.
    auto inCell = [](int column, qreal top, qreal height) {
        const QRectF cell = orderPrintColumn(column, 0, 35);
        return QRectF(cell.left() + 3, top, cell.width() - 6, height);
    };
    const auto font = inboxPrintFont(9);
    const auto small = inboxPrintFont(7);
    band.add(report::Element::data(u"QRDBText3"_s, u"stname"_s, inCell(0, 3, 14)).withFont(font));
    band.add(report::Element::data(u"QRDBText4"_s, u"stsize"_s, inCell(0, 18, 14)).withFont(font));
    band.add(report::Element::data(u"QRDBText5"_s, u"stunit"_s, inCell(1, 10, 14))
                 .withFont(font)
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    band.add(report::Element::data(u"QRDBText17"_s, u"qty"_s, inCell(2, 10, 14),
                                   QString::fromUtf16(kQuantityFormatWithZero))
                 .withFont(font)
                 .aligned(right));
    band.add(report::Element::data(u"QRDBText18"_s, u"upr"_s, inCell(3, 10, 14), u"#,###"_s)
                 .withFont(font)
                 .aligned(right));
    // Prints the whole-won share and not the stored "kumk", because the group's sum adds up the
    // shares.
    band.add(report::Element::data(u"QRDBText19"_s, u"kumkwon"_s, inCell(4, 10, 14), u"#,###"_s)
                 .withFont(font)
                 .aligned(right));
    // A long remark wraps and shrinks inside its box above the maker, every character shown.
    band.add(report::Element::data(u"QRDBText20"_s, u"remark"_s, inCell(5, 3, 14))
                 .withFont(small)
                 .wrapped()
                 .shrinking());
    // The maker starts at 18, just below the remark's box, which covers 3 to 17.
    band.add(report::Element::data(u"QRDBText21"_s, u"brand"_s, inCell(5, 18, 12)).withFont(small));
}

// Fills the footer of the group added last, so it needs the group that build adds beforehand.
void OrderPrintForm::buildTotals()
{
    report::Band &band = m_report.groups.last().footer;
    band.name = u"QRBand1"_s;
    band.height = 50;
    // The right edge of the last column, 696, so that the total row ends flush with the lines
    // above.
    const qreal width = orderPrintColumn(5, 0, 1).right();
    const auto bold = inboxPrintFont(9, true);
    band.add(report::Element::rectangle(u"QRShape47"_s, QRectF(0, 0, width, 25), Qt::white));
    band.add(report::Element::label(u"QRLabel8"_s, u"합 계 금 액"_s, QRectF(0, 0, 315, 25))
                 .withFont(bold)
                 .aligned(Qt::AlignCenter));
    // "kumk" is here the name of the sum declared in build, which adds up the field "kumkwon"; it
    // is not the stored field of that name.
    band.add(report::Element::expr(
                 u"QRExpr1"_s,
                 [](const report::PrintContext &c) {
                     return QVariant::fromValue(c.sumValue(u"kumk"_s));
                 },
                 QRectF(320, 6, 180, 14), u"#,###"_s)
                 .withFont(bold)
                 .aligned(Qt::AlignRight | Qt::AlignTop));
    band.add(report::Element::label(u"QRLabelVat"_s, u"( VAT :"_s, QRectF(510, 6, 50, 14))
                 .withFont(bold));
    // VAT comes from the order's own fields and is not summed over the lines.
    band.add(report::Element::expr(
                 u"QRExpr2"_s,
                 [](const report::PrintContext &c) {
                     return QVariant::fromValue(
                         statementTotals(c.field(u"kumkwontotal"_s), c.field(u"vat"_s))[1]);
                 },
                 QRectF(560, 6, 120, 14), u"#,###"_s)
                 .withFont(bold)
                 .aligned(Qt::AlignRight | Qt::AlignTop));
    band.add(
        report::Element::label(u"QRLabelVatEnd"_s, u")"_s, QRectF(684, 6, 10, 14)).withFont(bold));
    // The remark row grows with the lines of the header's remark.
    addInboxRemarkRow(band, 24, width, u"QRLabel9"_s, u"omrefer1"_s);
}

// Sets two company blocks side by side with a gap of eight: at a width of 696 they cover 0 to 344
// and 352 to 696. Each row gives a caption, a field name and a fixed text. The buyer's rows name
// fields of the order, while the supplier's carry texts of the company record, except for the
// receiver, which is the field "ocman".
void OrderPrintForm::buildBlocks(const InboxCompany &company, const QString &printDate)
{
    report::Band &band = m_report.summary;
    band.name = u"SummaryBand1"_s;
    band.height = 200;
    const qreal width = orderPrintColumn(5, 0, 1).right();
    const qreal half = width / 2;
    addInboxCompanyBlock(band, u"qrBuyer"_s, QRectF(0, 10, half - 4, 140), u"수신처"_s,
                         {{u"주    소"_s, u"addr"_s, {}},
                          {u"상    호"_s, u"cname"_s, {}},
                          {u"대표이사"_s, u"cowner"_s, {}},
                          {u"사업자번호"_s, u"cno"_s, {}},
                          {u"전화번호"_s, u"tel"_s, {}},
                          {u"FAX"_s, u"fax"_s, {}},
                          {u"발 송 인"_s, u"man"_s, {}}});
    addInboxCompanyBlock(band, u"qrSupplier"_s, QRectF(half + 4, 10, half - 4, 140), u"공급처"_s,
                         {{u"주    소"_s, {}, company.addr},
                          {u"상    호"_s, {}, company.ename},
                          {u"대표이사"_s, {}, company.eowner},
                          {u"사업자번호"_s, {}, company.eno},
                          {u"전화번호"_s, {}, company.tel},
                          {u"FAX"_s, {}, company.fax},
                          {u"수 신 인"_s, u"ocman"_s, {}}});
    band.add(report::Element::label(u"QRLabelBottom"_s,
                                    u"상기와 같이 발주하오니 납기준수하여 입고바랍니다."_s,
                                    QRectF(0, 162, width, 16))
                 .withFont(inboxPrintFont(10, true))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // "20240315" prints as "2024-03-15". Unlike in orderPrintDotted, a shorter text prints as it
    // is instead of blank.
    const QString d = printDate.trimmed();
    band.add(report::Element::label(u"qrDate"_s,
                                    d.size() < 8
                                        ? d
                                        : d.left(4) + u'-' + d.mid(4, 2) + u'-' + d.mid(6, 2),
                                    QRectF(0, 182, width, 14))
                 .withFont(inboxPrintFont(9))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
}

// Hides unit price and amount of the lines, the purchase amount in the grid and the sum and VAT in
// the footer; captions and boxes stay. Elements are found by name and a name that is not found is
// passed over, so renaming a price element, or adding one, needs a change here too.
void OrderPrintForm::hidePrices()
{
    for (const QString &name : {u"QRDBText18"_s, u"QRDBText19"_s})
        if (report::Element *e = m_report.detail.element(name))
            e->visible = false;
    if (report::Element *e = m_report.columnHeader.element(u"QRDBText9"_s))
        e->visible = false;
    for (const QString &name : {u"QRExpr1"_s, u"QRExpr2"_s})
        if (report::Element *e = m_report.groups.last().footer.element(name))
            e->visible = false;
}

}   // namespace

// Makes the form known under the name that print requests use. The factory builds a new form for
// each call, and since the constructor runs the queries, each print reads current data.
void registerOrderPrint()
{
    PrintFormRegistry::instance().add(u"TfrmQ307002"_s, u"발주서"_s,
                                      [](AppContext &ctx, const PrintRequest &request, QObject *) {
                                          return std::make_unique<OrderPrintForm>(ctx, request);
                                      });
}

}   // namespace korvo
