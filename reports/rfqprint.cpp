// The builder's request for quotation as received ("견적의뢰서"): TfrmQ302001 prints a line per
// material with the size in brackets at the right of the name, TfrmQ302002 two lines per
// material with the size under the name and the remark wrapped in its cell. Both: the
// information grid, the remark footer growing with its lines, the builder's ("갑") and the
// member's ("을") blocks, the closing sentence and the print date.
#include "reports/inboxprint.h"

#include "app/core/appcontext.h"
#include "platform/data/connection.h"
#include "platform/report/bandoccurrence.h"
#include "platform/report/datasetrows.h"
#include "platform/report/printcontext.h"
#include "platform/ui/displayformat.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Builds the printed request in two layouts that share one class, a flag choosing the column
// widths and the shape of the detail line. The constructor queries the rows, reads the member's
// company, fills m_report band by band through build(), adds the slip head and passes the row
// count to opened(). Texts that must be composed from fields are set in beforePrint callbacks or
// computed by expressions while the report is laid out. Dates go through rfqDateText(), which
// turns "20240315" into "2024년 03월 15일" and gives an empty text below eight characters. Two
// factories at the end register the layouts.
QString rfqDateText(const QString &date8)
{
    const QString d = date8.trimmed();
    return d.size() < 8 ? QString()
                        : d.left(4) + u"년 "_s + d.mid(4, 2) + u"월 "_s + d.mid(6, 2) + u"일"_s;
}

// m_widths and m_twoLines carry the choice of layout to the band builders, so both are set in the
// initialiser list, before the constructor's body calls build().
class RfqPrintForm final : public InboxPrintForm
{
public:
    // A failed query or company read hands its message to fail() and returns, so no band is built
    // and opened() is not reached. The object itself exists in either case.
    RfqPrintForm(AppContext &ctx, const PrintRequest &request, bool twoLines)
        : InboxPrintForm(twoLines ? u"qrptQ302002"_s : u"qrptQ302001"_s)
        , m_widths(twoLines ? QList<qreal>{349, 33, 60, 144, 114}
                            : QList<qreal>{382, 33, 60, 112, 113})
        , m_twoLines(twoLines)
    {
        m_emptyMessage = u"출력할 견적의뢰 내용이 없습니다"_s;
        // Date and number arrive joined in one text: the first eight characters are the date, the
        // rest is the number. "202403150007" is queried as "20240315" and "0007".
        const QString dateNo = request.gsPrtDateNo.trimmed();
        auto rows = ctx.SQLConnection.query(
            u"select * from korvo_received_quotation_print($1, $2, $3, $4)"_s,
            {request.gsPrtFmid.trimmed(), request.gsPrtScode.trimmed(), dateNo.left(8),
             dateNo.mid(8)});
        if (!rows) {
            fail(rows.error().message);
            return;
        }
        auto company = readInboxCompany(ctx.SQLConnection, ctx.signIn.gsMemberId);
        if (!company) {
            fail(company.error().message);
            return;
        }
        m_report.rows = report::rowsOf(rows.value());
        const QString printDate = inboxPrintDate(request, ctx.signIn.gsServerDate);
        // Kind "1" turns on the second name line in the site cell of the information grid; for any
        // other kind that cell holds one line.
        build(request.gsPrtKind.trimmed() == u"1"_s, company.value(), printDate);
        if (!addSlipHead(ctx, u"302000"_s, printDate))
            return;
        opened(m_report.rows.rowCount());
    }

private:
    // Neighbouring cells overlap by one unit so that their borders fall on the same line. That is
    // why each column to the left adds its width less 1: in the one-line layout column 2 starts at
    // 381 + 32 = 413.
    QRectF column(int c, qreal top, qreal height) const
    {
        qreal left = 0;
        for (int i = 0; i < c; ++i)
            left += m_widths[i] - 1;
        return QRectF(left, top, m_widths[c], height);
    }
    // The right edge of the last column. Both width lists add up to 700 and lose 4 to the
    // overlaps, so the table is 696 wide in either layout; keep the sums equal when changing a
    // column.
    qreal width() const { return column(int(m_widths.size()) - 1, 0, 1).right(); }

    void build(bool subContract, const InboxCompany &company, const QString &printDate);
    void buildGrid(bool subContract, const InboxCompany &company);
    void buildLines();
    void buildRemark();
    void buildBlocks(const InboxCompany &company, const QString &printDate);

    QList<qreal> m_widths;
    bool m_twoLines;
};

// The group has to be added before buildRemark(), which puts its row in the footer of the last
// group. The group key is the same set of values that identifies one request, and a change in it
// starts a new page.
void RfqPrintForm::build(bool subContract, const InboxCompany &company, const QString &printDate)
{
    m_report.page.orientation = QPageLayout::Portrait;
    m_report.pageHeader.name = u"qbndPHead"_s;
    m_report.pageHeader.height = 98;
    m_report.pageFooter.name = u"qbndPFoot"_s;
    m_report.pageFooter.height = 36;
    buildGrid(subContract, company);
    buildLines();
    m_report.addGroup(u"QRGroup1"_s, {u"mid"_s, u"scode"_s, u"ymd"_s, u"mno"_s}).newPage = true;
    buildRemark();
    buildBlocks(company, printDate);
}

void RfqPrintForm::buildGrid(bool subContract, const InboxCompany &company)
{
    report::Band &band = m_report.columnHeader;
    band.name = u"ColumnHeaderBand1"_s;
    band.height = 169;
    const auto font = inboxPrintFont(9);
    const QString rows[5][2] = {{u"의뢰일자"_s, u"거 래 처"_s},
                                {u"의뢰번호"_s, u"담 당 자"_s},
                                {u"현    장"_s, u"납기일자"_s},
                                {u"현장소장명"_s, u"지불조건"_s},
                                {u"전화/팩스"_s, u"인도조건"_s}};
    // Rows are 25 high but placed 24 apart, so adjoining borders coincide here too. The five rows
    // start at 0, 24, 48, 72 and 96, the title row at 120 and the column captions at 144, which
    // with their 25 make the band's height of 169.
    for (int i = 0; i < 5; ++i) {
        addInboxGridCaption(band, u"QRLabelL%1"_s.arg(i), 0, i * 24, 25, rows[i][0]);
        addInboxGridValueCell(band, u"QRShapeL%1"_s.arg(i), 1, i * 24, 25);
        addInboxGridCaption(band, u"QRLabelR%1"_s.arg(i), 2, i * 24, 25, rows[i][1]);
        addInboxGridValueCell(band, u"QRShapeR%1"_s.arg(i), 3, i * 24, 25);
    }
    addInboxGridCaption(band, u"QRLabelTitle"_s, 0, 120, 25, u"의뢰제목"_s);
    // The title has no caption in the right half, so its box is drawn by hand from the left of
    // grid column 1 to the right of grid column 3.
    band.add(report::Element::rectangle(
        u"QRShapeTitle"_s,
        QRectF(inboxGridCell(1, 0, 1).left(), 120,
               inboxGridCell(3, 0, 1).right() - inboxGridCell(1, 0, 1).left(), 25),
        Qt::white));
    // Text area of a grid column, 4 in from each side. The usual top is the row's top plus 6, so
    // row 3 at 72 has its text at 78.
    auto in = [](int column, qreal top, qreal height = 13) {
        const QRectF cell = inboxGridCell(column, 0, 1);
        return QRectF(cell.left() + 4, top, cell.width() - 8, height);
    };
    // Joins two fields with a slash, or gives an empty text when both are blank. With one blank
    // the slash stays: "Kim" and "" give "Kim / ". The field names are captured by value because
    // the returned function runs at layout time, long after the parameters are gone.
    auto slashed = [](const QString &a, const QString &b) {
        return [a, b](const report::PrintContext &c) {
            const QString x = c.text(a).trimmed(), y = c.text(b).trimmed();
            return QVariant(x.isEmpty() && y.isEmpty() ? QString() : x + u" / "_s + y);
        };
    };
    band.add(report::Element::label(u"qrlbnal"_s, QString(), in(1, 6)).withFont(font));
    band.add(report::Element::label(u"QRLabelEname"_s, company.ename, in(3, 6)).withFont(font));
    band.add(report::Element::data(u"QRDBText2"_s, u"mno"_s, in(1, 30)).withFont(font));
    band.add(report::Element::data(u"QRDBText3"_s, u"man"_s, in(3, 30)).withFont(font));
    // The site row spans 48 to 73. With a second name the two lines sit at 49 and 60, each 11
    // high; a single name is placed at 55.
    band.add(report::Element::data(u"QRDBText19"_s, u"sname"_s, in(1, subContract ? 49 : 55, 11))
                 .withFont(font));
    if (subContract)
        band.add(report::Element::data(u"QRDBText18"_s, u"suname"_s, in(1, 60, 11))
                     .withFont(inboxPrintFont(8)));
    band.add(report::Element::label(u"qrlSnal"_s, QString(), in(3, 54)).withFont(font));
    band.add(
        report::Element::expr(u"QRExprManager"_s, slashed(u"smanager"_s, u"sm_hp1"_s), in(1, 78))
            .withFont(font));
    band.add(report::Element::data(u"QRDBText5"_s, u"stsename"_s, in(3, 78)).withFont(font));
    band.add(report::Element::expr(u"QRExprTel"_s, slashed(u"stel"_s, u"sfax"_s), in(1, 102))
                 .withFont(font));
    band.add(report::Element::data(u"QRDBText6"_s, u"stdename"_s, in(3, 102)).withFont(font));
    // The left edge already includes the inset of 4, so taking off another 4 ends the text 4
    // before the right border of the title box.
    band.add(report::Element::data(u"QRDBText7"_s, u"fmtitle"_s,
                                   QRectF(in(1, 126).left(), 126,
                                          inboxGridCell(3, 0, 1).right() - in(1, 0).left() - 4, 13))
                 .withFont(font));
    const QStringList captions{u"명  칭 [ 규  격 ]"_s, u"단위"_s, u"수량"_s, u"비  고"_s,
                               u"메이커"_s};
    for (int c = 0; c < captions.size(); ++c) {
        const QRectF cell = column(c, 144, 25);
        band.add(report::Element::rectangle(u"QRShapeC%1"_s.arg(c), cell, QColor(221, 221, 221)));
        band.add(report::Element::label(u"QRLabelC%1"_s.arg(c), captions[c], cell)
                     .withFont(inboxPrintFont(9, true))
                     .aligned(Qt::AlignCenter));
    }
    // The date labels were created empty under these names and get their text here from the
    // current row. The names must match those given to the labels above.
    band.beforePrint = [](report::BandOccurrence &o) {
        o.setText(u"qrlbnal"_s, rfqDateText(o.context().text(u"ymd"_s)));
        o.setText(u"qrlSnal"_s, rfqDateText(o.context().text(u"sdate"_s)));
    };
}

void RfqPrintForm::buildLines()
{
    report::Band &band = m_report.detail;
    band.name = u"DetailBand1"_s;
    const qreal h = m_twoLines ? 34 : 25;
    band.height = h;
    // The boxes are one unit higher than the band, so the bottom border of a line falls on the top
    // border of the next.
    for (int c = 0; c < m_widths.size(); ++c)
        band.add(
            report::Element::rectangle(u"QRShapeD%1"_s.arg(c), column(c, 0, h + 1), Qt::white));
    auto inCell = [this, h](int c, qreal top, qreal height) {
        const QRectF cell = column(c, 0, h + 1);
        return QRectF(cell.left() + 3, top, cell.width() - 6, height);
    };
    const auto font = inboxPrintFont(9);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    // Top that centres a text 13 high in the line: 10 of 34 with two lines, 6 of 25 with one.
    const qreal middle = m_twoLines ? 10 : 6;
    band.add(report::Element::data(u"QRDBText1"_s, u"stname"_s, inCell(0, m_twoLines ? 3 : 6, 13))
                 .withFont(font));
    // Name and size share the first cell. With two lines the size stands at 18, below the name at
    // 3; with one line both are at 6, and the size is pushed to the right edge instead.
    band.add(report::Element::label(u"QRLabel1"_s, QString(), inCell(0, m_twoLines ? 18 : 6, 13))
                 .withFont(font)
                 .aligned(m_twoLines ? Qt::AlignLeft | Qt::AlignTop : right));
    band.add(report::Element::data(u"QRDBText4"_s, u"stunit"_s, inCell(1, middle, 13))
                 .withFont(font)
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    band.add(report::Element::data(u"QRDBText8"_s, u"qty"_s, inCell(2, middle, 13),
                                   QString::fromUtf16(kQuantityFormatWithZero))
                 .withFont(font)
                 .aligned(right));
    // The brackets are added here because they are no part of the field; a material without a size
    // still prints them.
    band.beforePrint = [](report::BandOccurrence &o) {
        o.setText(u"QRLabel1"_s, u"[ "_s + o.context().text(u"stsize"_s) + u" ]"_s);
    };
    if (m_twoLines) {
        band.add(report::Element::data(u"QRLabel16"_s, u"remark"_s, inCell(3, 3, 27))
                     .withFont(inboxPrintFont(8))
                     .wrapped());
        band.add(report::Element::data(u"QRDBText10"_s, u"brand"_s, inCell(4, middle, 13))
                     .withFont(font));
    } else {
        addInboxShortLongText(band, u"QRDBText9"_s, u"remark"_s, inCell(3, 6, 13), inCell(3, 1, 23),
                              15);
        addInboxShortLongText(band, u"QRDBText10"_s, u"brand"_s, inCell(4, 6, 13), inCell(4, 1, 23),
                              15);
    }
}

// Takes the group added last, so it must run after addGroup(); with no group there would be no
// footer to take.
void RfqPrintForm::buildRemark()
{
    report::Band &band = m_report.groups.last().footer;
    band.name = u"QRBand2"_s;
    band.height = 25;
    addInboxRemarkRow(band, 0, width(), u"QRLabel10"_s, u"fmrefer1"_s);
}

void RfqPrintForm::buildBlocks(const InboxCompany &company, const QString &printDate)
{
    report::Band &band = m_report.summary;
    band.name = u"SummaryBand1"_s;
    band.height = 180;
    // Half of 696 is 348. Each block gives up 4 at the middle, which leaves two blocks of 344 with
    // a gap of 8 between them.
    const qreal half = width() / 2;
    // The builder's entries name fields of the queried rows, while the member's entries below
    // leave the field empty and pass the text read from the company row. Each entry is caption,
    // field, fixed text.
    addInboxCompanyBlock(band, u"qrBuilder"_s, QRectF(0, 10, half - 4, 120), u"갑"_s,
                         {{u"주    소"_s, u"addr"_s, {}},
                          {u"상    호"_s, u"ename"_s, {}},
                          {u"대표이사"_s, u"eowner"_s, {}},
                          {u"사업자번호"_s, u"eno"_s, {}},
                          {u"전화번호"_s, u"tel"_s, {}},
                          {u"FAX"_s, u"fax"_s, {}}});
    addInboxCompanyBlock(band, u"qrMember"_s, QRectF(half + 4, 10, half - 4, 120), u"을"_s,
                         {{u"주    소"_s, {}, company.addr},
                          {u"상    호"_s, {}, company.ename},
                          {u"대표이사"_s, {}, company.eowner},
                          {u"사업자번호"_s, {}, company.eno},
                          {u"전화번호"_s, {}, company.tel},
                          {u"FAX"_s, {}, company.fax}});
    band.add(report::Element::label(u"QRLabelBottom"_s, u"상기와 같이 견적 의뢰합니다."_s,
                                    QRectF(0, 142, width(), 16))
                 .withFont(inboxPrintFont(10, true))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    band.add(
        report::Element::label(u"qrDate"_s, rfqDateText(printDate), QRectF(0, 162, width(), 14))
            .withFont(inboxPrintFont(9))
            .aligned(Qt::AlignHCenter | Qt::AlignTop));
}

}   // namespace

void registerRfqPrints()
{
    // The flag is captured by value: the factory is called when a print is requested, after this
    // loop variable has ended. Each call makes a new form, which the caller owns.
    for (const bool twoLines : {false, true}) {
        PrintFormRegistry::instance().add(
            twoLines ? u"TfrmQ302002"_s : u"TfrmQ302001"_s, u"견적의뢰서"_s,
            [twoLines](AppContext &ctx, const PrintRequest &request, QObject *) {
                return std::make_unique<RfqPrintForm>(ctx, request, twoLines);
            });
    }
}

}   // namespace korvo
