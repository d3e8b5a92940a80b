/*
 * Builds a printed slip from one query's rows: a column header, a band for the lines, a footer
 * with the total, and a page head whose warehouse and customer lines are filled in during layout.
 * slipPrintReport assembles these, and two paths use it. slipPrintDocument, run while the window
 * is being created, also reads the print options, passes the report through pPrintSlip and lays
 * out the pages that the window later previews. SlipPrintRunForm only holds the built report and a
 * status for the report runner. The bands share one column grid, and the line shares and page
 * groups use the same document keys.
 */
#include "reports/slipprint.h"

#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "app/host/formregistry.h"
#include "app/print/reportrun_form.h"
#include "app/print/reportrun_layout.h"
#include "platform/data/connection.h"
#include "platform/report/datasetrows.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/msgbox.h"
#include "reports/lineshares.h"
#include "reports/slipprint_kinds.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Columns of the list: name, size, unit, quantity, unit price, amount, remark.
constexpr int kSlipPrintWidths[] = {216, 135, 31, 63, 80, 88, 89};

// Neighbouring cells overlap by 1 so that they share a border: each step adds the width less 1,
// which puts column 1 at 215 and column 2 at 215 + 134 = 349. The last column starts at 607 and
// ends at 696, the full width of the list. The column must be 0 to 6, as the widths are indexed
// without a check.
QRectF slipPrintCell(int column, qreal top, qreal height)
{
    qreal left = 0;
    for (int c = 0; c < column; ++c)
        left += kSlipPrintWidths[c] - 1;
    return QRectF(left, top, kSlipPrintWidths[column], height);
}

report::FontSpec slipPrintFont(qreal size, bool bold = false, const QString &family = u"굴림체"_s)
{
    report::FontSpec f;
    f.family = family;
    f.size = size;
    f.bold = bold;
    return f;
}

// The cells are 21 high in a band of 20, so their lower border falls on the upper border of the
// band that follows. The captions must agree with kSlipPrintWidths in number and order, because
// one index picks both.
void slipPrintColumnHeader(report::Band &band)
{
    band.name = u"ColumnHeaderBand1"_s;
    band.height = 20;
    static const QStringList captions{u"품    명"_s, u"규    격"_s, u"단위"_s,  u"수  량"_s,
                                      u"단   가"_s,  u"금   액"_s,  u"비  고"_s};
    for (int c = 0; c < captions.size(); ++c) {
        const QRectF cell = slipPrintCell(c, 0, 21);
        band.add(report::Element::rectangle(u"QRShapeH%1"_s.arg(c), cell, QColor(221, 221, 221)));
        band.add(
            report::Element::label(u"QRLabelH%1"_s.arg(c), captions[c], cell.adjusted(1, 4, -1, -2))
                .withFont(slipPrintFont(9, true))
                .aligned(Qt::AlignHCenter | Qt::AlignTop));
    }
}

// Cells of 35 in a band of 34 make successive lines share a border. The field names are the
// aliases selected by slipPrintQuery, except kumkwon, which slipPrintReport adds to the rows; an
// alias renamed there must be renamed here too.
void slipPrintDetail(report::Band &band)
{
    band.name = u"DetailBand1"_s;
    band.height = 34;
    for (int c = 0; c < 7; ++c)
        band.add(
            report::Element::rectangle(u"QRShapeD%1"_s.arg(c), slipPrintCell(c, 0, 35), Qt::white));
    // Answers the band's own element, so that the callers' settings stay on it.
    auto text = [&](const QString &name, const QString &field, int column, qreal size,
                    bool wrap) -> report::Element & {
        const QRectF cell = slipPrintCell(column, 0, 35);
        return band.add(
            report::Element::data(name, field, QRectF(cell.left() + 3, 5, cell.width() - 6, 30))
                .withFont(slipPrintFont(size))
                .wrapped(wrap));
    };
    text(u"QRDBText1"_s, u"stname"_s, 0, 9, true);
    text(u"QRDBText2"_s, u"stsize"_s, 1, 9, true);
    text(u"QRDBText3"_s, u"stunit"_s, 2, 9, false).aligned(Qt::AlignHCenter | Qt::AlignTop);
    // A line's remark shows every character typed (up to its field's length): it wraps, at
    // any character when it has no blanks, and shrinks when the lines outgrow the cell.
    text(u"QRDBText7"_s, u"remark"_s, 6, 8, true).shrinking();
    // A figure gets a single line of 15, placed at 10 so that another 10 remains below it in the
    // 35 high cell. No wrapping or shrinking is asked for, unlike the remark.
    auto amount = [&](const QString &name, const QString &field, int column, const QString &mask) {
        const QRectF cell = slipPrintCell(column, 0, 35);
        band.add(report::Element::data(name, field,
                                       QRectF(cell.left() + 2, 10, cell.width() - 5, 15), mask)
                     .withFont(slipPrintFont(9, false, u"신그래픽"_s))
                     .aligned(Qt::AlignRight | Qt::AlignTop));
    };
    amount(u"QRDBText4"_s, u"qty"_s, 3, QString::fromUtf16(kQuantityFormatWithZero));
    amount(u"QRDBText5"_s, u"upr"_s, 4, u"###,###,###,##0"_s);
    // The line's whole-won share of the document's total (withLineShares).
    amount(u"QRDBText6"_s, u"kumkwon"_s, 5, u"###,###,###,##0"_s);
}

// Stacks three strips in a height of 73: the total from 0 to 21, the note and receiver from 20 to
// 53, and the closing sentence with the print date from 57 to 71.
void slipPrintFooter(report::Band &band, const QString &closing, const QString &printDate)
{
    band.name = u"QRBand1"_s;
    band.height = 73;
    // Uniting the cells of columns 0 and 4 also covers those between them, so the caption of the
    // total spans 0 to 521.
    const QRectF nameCells = slipPrintCell(0, 0, 21).united(slipPrintCell(4, 0, 21));
    const QRectF sumCell = slipPrintCell(5, 0, 21);
    const QRectF lastCell = slipPrintCell(6, 0, 21);
    band.add(report::Element::rectangle(u"QRShapeF1"_s, nameCells, Qt::white));
    band.add(report::Element::rectangle(u"QRShapeF2"_s, sumCell, Qt::white));
    band.add(report::Element::rectangle(u"QRShapeF3"_s, lastCell, Qt::white));
    band.add(
        report::Element::label(u"QRLabel1"_s, u"[ 합    계 ]"_s, nameCells.adjusted(0, 4, 0, 0))
            .withFont(slipPrintFont(9, true))
            .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // The sum is looked up by name when the footer prints, so slipPrintReport must register "kumk"
    // with addSum. That sum runs over kumkwon, the whole-won shares, and not over the raw kumk
    // column; this way the total agrees with the amounts printed above it.
    band.add(report::Element::expr(
                 u"QRExpr1"_s,
                 [](const report::PrintContext &c) {
                     return QVariant::fromValue(c.sumValue(u"kumk"_s));
                 },
                 sumCell.adjusted(2, 4, -3, 0), u"#,###"_s)
                 .withFont(slipPrintFont(9, false, u"신그래픽"_s))
                 .aligned(Qt::AlignRight | Qt::AlignTop));
    // "참고 / 사항" and the header remark (two lines), then the receiver's cell.
    const QRectF noteHead(0, 20, 40, 33);
    // The overlap of 1 holds here as well: the note starts at 39 against the heading's right edge
    // of 40 and ends at 521, and the receiver starts at 520 and is 88 + 89 - 1 = 176 wide, ending
    // at 696 like the grid.
    const QRectF note(39, 20, nameCells.width() - 39, 33);
    const QRectF receiver(nameCells.right() - 1, 20, sumCell.width() + lastCell.width() - 1, 33);
    band.add(report::Element::rectangle(u"QRShapeF4"_s, noteHead, Qt::white));
    band.add(report::Element::rectangle(u"QRShapeF5"_s, note, Qt::white));
    band.add(report::Element::rectangle(u"QRShapeF6"_s, receiver, Qt::white));
    band.add(report::Element::label(u"QRLabel3"_s, u"참고\n사항"_s, noteHead.adjusted(0, 3, 0, 0))
                 .withFont(slipPrintFont(9))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // The query repeats the header remark as refer1 on every row of the document, which lets the
    // footer read it as row data.
    band.add(report::Element::data(u"QRLabel2"_s, u"refer1"_s, note.adjusted(4, 2, -4, -1))
                 .withFont(slipPrintFont(9))
                 .wrapped()
                 .shrinking());
    band.add(
        report::Element::label(u"QRLabel4"_s, u"[ 수 령 인 ]"_s, receiver.adjusted(4, 9, -4, 0))
            .withFont(slipPrintFont(9))
            .aligned(Qt::AlignLeft | Qt::AlignTop));
    band.add(report::Element::label(u"qlblBottom"_s, closing, QRectF(0, 57, 450, 14))
                 .withFont(slipPrintFont(9)));
    // Takes what is left from 521 to the grid's right edge. The 696 is a literal, so it must be
    // changed by hand when a column width changes.
    band.add(report::Element::label(u"qlblPrintDate"_s, printDateText(printDate),
                                    QRectF(nameCells.right(), 57, 696 - nameCells.right(), 14))
                 .withFont(slipPrintFont(9))
                 .aligned(Qt::AlignRight | Qt::AlignTop));
}

QString slipPrintNoRowsCaption()
{
    return u"출력을 취소합니다."_s;
}

// The print form of the report runner: the same report, its rows read when it is made.
class SlipPrintRunForm final : public PrintForm
{
public:
    // Failure does not stop the form from being made: the reason is put in m_data.error and
    // m_report stays null. A kind that is not a number converts to 0, which the print table does
    // not hold, and so ends in the same error as an unknown code.
    SlipPrintRunForm(AppContext &ctx, const PrintRequest &request)
    {
        const SlipPrintKind *print = slipPrintKind(request.gsPrtKind.toInt());
        const SlipKind *kind = slipKind(request.gsPrtKind.toInt());
        if (!print || !kind) {
            m_data.error = u"출력할 수 없는 전표 종류입니다: "_s + request.gsPrtKind;
            return;
        }
        const SlipPrintQuery q = slipPrintQuery(*kind, *print, request, ctx.signIn.gsMemberId);
        auto rows = ctx.SQLConnection.query(q.sql, q.params);
        if (!rows) {
            m_data.error = rows.error().message;
            return;
        }
        // An empty result still counts as opened and still gets a report; the row count of 0 is
        // passed on without a message box, where slipPrintDocument would refuse.
        m_data.opened = true;
        m_data.rows = rows->rowCount();
        m_report =
            slipPrintReport(request, *print, report::rowsOf(rows.value()), ctx.signIn.gsServerDate);
    }

    // Answers null for another name and also after a failed constructor. The form keeps ownership,
    // so the pointer is good only while the form lives.
    report::Report *findReport(const QString &name) override
    {
        return m_report && name.compare(u"qrptQ307003"_s, Qt::CaseInsensitive) == 0 ? m_report.get()
                                                                                    : nullptr;
    }
    Data printData() const override { return m_data; }

private:
    std::unique_ptr<report::Report> m_report;
    Data m_data;
};

}   // namespace

std::unique_ptr<report::Report> slipPrintReport(const PrintRequest &request,
                                                const SlipPrintKind &print, report::RowSource rows,
                                                const QString &serverDate,
                                                const QStringList &documentKeys)
{
    auto rpt = std::make_unique<report::Report>();
    rpt->page.orientation = QPageLayout::Portrait;
    rpt->page.marginsMm = QMarginsF(13, 10, 13, 10);
    const int kind = print.code;
    // These keys decide where a document ends, both for the shares and for the page group below.
    // They must stay the same list, or a footer would total other lines than its shares were made
    // from. Rows of one document must also arrive next to each other, which the query's ordering
    // by recipient provides for kind 7.
    const QStringList keys = !documentKeys.isEmpty() ? documentKeys
                             : kind == 7
                                 ? QStringList{u"scode"_s, u"ccode"_s, u"yyyymmdd"_s, u"no1"_s}
                                 : QStringList{u"ccode"_s, u"yyyymmdd"_s, u"no1"_s};
    rpt->rows = withLineShares(rows, keys, u"sno"_s, {{u"kumk"_s, u"kumkwon"_s, {}}});

    report::Band &head = rpt->pageHeader;
    head.name = u"qbndPHead"_s;
    head.height = 144;
    head.add(report::Element::label(u"qlblYYYYMMDD"_s, slipPrintDateNoText(request.gsPrtDateNo),
                                    QRectF(228, 81, 250, 16))
                 .withFont(slipPrintFont(10, true))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    head.add(report::Element::label(u"qlblSname"_s, QString(), QRectF(4, 116, 500, 14))
                 .withFont(slipPrintFont(9)));
    head.add(report::Element::label(u"qlblCname"_s, QString(), QRectF(4, 130, 500, 14))
                 .withFont(slipPrintFont(9)));
    // Runs during layout, after this function has returned, so the request and kind are captured
    // by value. For kind 7 the recipient is taken from the current row, since one print can hold
    // several.
    head.beforePrint = [request, kind](report::BandOccurrence &o) {
        const SlipPrintHeadLines lines =
            slipPrintHeadLines(request, kind, o.context().text(u"cname"_s));
        o.setText(u"qlblSname"_s, lines.warehouse);
        o.setText(u"qlblCname"_s, lines.customer);
        // With no customer line to print, the warehouse line drops from 116 to 127, close to the
        // 130 of the blank line below it.
        if (lines.warehouseLow) {
            if (report::ResolvedElement *e = o.find(u"qlblSname"_s))
                e->rect.moveTop(e->rect.top() + 11);
        }
    };

    slipPrintColumnHeader(rpt->columnHeader);
    slipPrintDetail(rpt->detail);

    report::Group &group = rpt->addGroup(u"QRGroup1"_s, keys);
    // The page head names a single recipient, so two groups cannot share a page.
    group.newPage = true;
    slipPrintFooter(group.footer, slipPrintClosing(print), serverDate);
    rpt->addSum(u"kumk"_s, u"kumkwon"_s, 0);

    rpt->pageFooter.name = u"qbndPFoot"_s;
    rpt->pageFooter.height = 36;
    return rpt;
}

Result<report::ReportDocument> slipPrintDocument(AppContext &ctx, const PrintRequest &request)
{
    const SlipPrintKind *print = slipPrintKind(request.gsPrtKind.toInt());
    const SlipKind *kind = slipKind(request.gsPrtKind.toInt());
    if (!print || !kind)
        return DbError::client(u"출력할 수 없는 전표 종류입니다: "_s + request.gsPrtKind);
    Connection &conn = ctx.SQLConnection;
    auto options = readSlipPrintOptions(conn, ctx.signIn.gsMemberId, print->reportId);
    if (!options)
        return options.error();
    const SlipPrintQuery q = slipPrintQuery(*kind, *print, request, ctx.signIn.gsMemberId);
    auto rows = conn.query(q.sql, q.params);
    if (!rows)
        return rows.error();
    // Tested before the report is built. The user has been told by then, and the abort makes
    // FormCreate end with an error instead of a document.
    if (rows->rowCount() == 0) {
        fMsgBox(u"지정된 범위안에 출력할 내용이 없습니다."_s, slipPrintNoRowsCaption(), MB_OK);
        return DbError::abort();
    }
    auto rpt =
        slipPrintReport(request, *print, report::rowsOf(rows.value()), ctx.signIn.gsServerDate);
    // The two names must be those slipPrintReport gave its page bands. This has to come before the
    // layout, which works from the finished report.
    pPrintSlip(*rpt, u"qbndPHead"_s, u"qbndPFoot"_s, options.value(), ctx.signIn.gsServerDate,
               ctx.signIn.gsCompanyName);
    return report::ReportLayout(*rpt).run();
}

TfrmQ307003::TfrmQ307003(AppContext &ctx, FormHost &host, PrintRequest request, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmQ307003"_s, u"전표"_s), parent)
    , m_request(std::move(request))
{ }

// Queries and layout all happen here, so the hand-over must already be in m_request. On an error
// m_document keeps its empty initial state.
Result<void> TfrmQ307003::FormCreate()
{
    auto document = slipPrintDocument(context(), m_request);
    if (!document)
        return document.error();
    m_document = std::move(document.value());
    return {};
}

// Relies on a successful FormCreate for its document. The form itself is not shown; the preview
// takes its place under the same parent.
int TfrmQ307003::exec()
{
    report::ReportPreview preview(m_document, parentWidget());
    return preview.exec();
}

// The window and the run form go to separate registries under names that differ by the leading T.
// The factory makes a new form for each call, so its rows are queried afresh.
void registerSlipPrint(FormRegistry &forms)
{
    forms.add(u"frmQ307003"_s, createdForm<TfrmQ307003>);
    PrintFormRegistry::instance().add(u"TfrmQ307003"_s, u"전표"_s,
                                      [](AppContext &ctx, const PrintRequest &request, QObject *) {
                                          return std::make_unique<SlipPrintRunForm>(ctx, request);
                                      });
}

}   // namespace korvo
