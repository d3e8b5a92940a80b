/*
 * Prints a month of receivable and payable notes as a calendar on a landscape page. The month's
 * layout and sums are first turned into plain texts for a grid of seven columns and six rows, and
 * those texts are then placed as labels and frames in a single report band. The form runs this
 * once on creation and keeps the finished document, which exec() shows in a preview. The month
 * must therefore be set before FormCreate, and FormCreate must run before exec().
 */
#include "tax/qnote.h"

#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"

using namespace Qt::StringLiterals;

namespace korvo {

NoteCalendarPrint noteCalendarPrint(const QString &yearText, const QString &monthText,
                                    const CalendarLayout &layout, const NoteMonthSums &sums)
{
    NoteCalendarPrint p;
    p.title = yearText + u" 년  "_s + monthText + u" 월"_s;
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            const int day = layout.dayAt(c, r);
            // Day 0 marks a cell outside the month. Its shown flag is not set, and the report then
            // leaves out its frame as well as its texts.
            if (day == 0)
                continue;
            p.shown[c][r] = true;
            // Days are padded to two digits: 5 prints as 05, 17 stays 17.
            p.day[c][r] = QString::number(day).rightJustified(2, u'0');
            const QString b = noteAmountText(sums.receivable.value(day));
            const QString g = noteAmountText(sums.payable.value(day));
            // A blank amount prints as a single blank, without its letter.
            p.b[c][r] = b.trimmed().isEmpty() ? u" "_s : u"B"_s + b;
            p.g[c][r] = g.trimmed().isEmpty() ? u" "_s : u"G"_s + g;
        }
    p.btot = noteAmountText(sums.btot);
    p.gtot = noteAmountText(sums.gtot);
    // Receivable less payable, so the difference is negative when more is owed than is due to come
    // in.
    p.diff = noteAmountText(sums.btot - sums.gtot);
    return p;
}

report::Report noteCalendarReport(const NoteCalendarPrint &print)
{
    using report::Element;
    report::Report r;
    r.title = u"어음달력"_s;
    r.page.orientation = QPageLayout::Landscape;
    r.printIfEmpty = true;
    // The whole calendar is one detail band, so the source gets a single dummy row to make it
    // print once.
    r.rows = report::RowSource({u"one"_s});
    r.rows.appendRow({1});
    const QRectF body = r.page.body();
    const qreal width = body.width(), cellW = width / 7, cellH = 92, headH = 26, titleH = 44;
    report::Band &band = r.detail;
    band.name = u"qbndCal"_s;
    band.add(Element::label(u"qlblTitle"_s, print.title, QRectF(0, 0, width, titleH))
                 .withFont(18, true)
                 .aligned(Qt::AlignCenter));
    const QStringList heads = {u"일(日)"_s, u"월(月)"_s, u"화(火)"_s, u"수(水)"_s,
                               u"목(木)"_s, u"금(金)"_s, u"토(土)"_s};
    for (int c = 0; c < 7; ++c)
        band.add(Element::label(u"qlblHead%1"_s.arg(c + 1), heads.at(c),
                                QRectF(c * cellW, titleH, cellW, headH))
                     .withFont(11, true)
                     .aligned(Qt::AlignCenter));
    // The grid starts at 44 + 26 = 70. Six rows of 92 and a gap of 10 put the totals at 632, and
    // the band ends at 660. The space for six rows is kept even in a shorter month, so the totals
    // do not move.
    const qreal top = titleH + headH;
    for (int r6 = 0; r6 < 6; ++r6)
        for (int c = 0; c < 7; ++c) {
            if (!print.shown[c][r6])
                continue;
            // The column comes first in the element names, both counted from 1: the third column
            // in the second row gives 32.
            const QString at = QString::number(c + 1) + QString::number(r6 + 1);
            const QRectF cell(c * cellW, top + r6 * cellH, cellW, cellH);
            band.add(Element::rectangle(u"qshpCal"_s + at, cell));
            band.add(Element::label(u"qlblNal"_s + at, print.day[c][r6],
                                    QRectF(cell.left() + 4, cell.top() + 3, 40, 20))
                         .withFont(11, true));
            band.add(Element::label(u"qlblB"_s + at, print.b[c][r6],
                                    QRectF(cell.left() + 4, cell.top() + 34, cellW - 8, 22))
                         .withFont(10)
                         .aligned(Qt::AlignRight | Qt::AlignVCenter));
            band.add(Element::label(u"qlblG"_s + at, print.g[c][r6],
                                    QRectF(cell.left() + 4, cell.top() + 60, cellW - 8, 22))
                         .withFont(10)
                         .aligned(Qt::AlignRight | Qt::AlignVCenter));
        }
    const qreal totalsTop = top + 6 * cellH + 10;
    const std::pair<QString, QString> totals[] = {{u"받을어음계:"_s, print.btot},
                                                  {u"지급어음계:"_s, print.gtot},
                                                  {u"차  감  계:"_s, print.diff}};
    for (int i = 0; i < 3; ++i) {
        const qreal left = i * width / 3;
        band.add(Element::label(u"qlblTotCap%1"_s.arg(i + 1), totals[i].first,
                                QRectF(left, totalsTop, 90, 24))
                     .withFont(11, true));
        // Each total has a third of the width: 90 for the caption, the rest for the amount less a
        // gap of 10 before the next caption.
        band.add(Element::label(u"qlblTot%1"_s.arg(i + 1), totals[i].second,
                                QRectF(left + 90, totalsTop, width / 3 - 100, 24))
                     .withFont(11)
                     .aligned(Qt::AlignRight | Qt::AlignVCenter));
    }
    band.height = totalsTop + 28;
    return r;
}

TfrmQnote::TfrmQnote(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmQnote"_s, u"어음달력"_s), parent)
{ }

Result<void> TfrmQnote::FormCreate()
{
    const NoteCalendarPrint print =
        noteCalendarPrint(m_month.yearText, m_month.monthText, m_month.layout, m_month.sums);
    m_document = report::ReportLayout(noteCalendarReport(print)).run();
    return {};
}

// The preview is shown in place of this dialog and takes the dialog's parent as its own, because
// the dialog itself is not shown here.
int TfrmQnote::exec()
{
    report::ReportPreview preview(m_document, parentWidget());
    return preview.exec();
}

}   // namespace korvo
