/*
 * Lays out one month as a report: title and head lines in the page header, day names in the column
 * header, and all 42 cells in a single detail band. Heights depend on each other from top to
 * bottom, so the header has to be finished before the cell height can be worked out.
 * CalendarPrintForm builds the report once in its constructor and hands it out by name.
 */
#include "aids/calendarprint.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qreal kHeadHeight = 22;   // the row of day heads
constexpr qreal kTitleHeight = 34;
constexpr qreal kHeadLineHeight = 16;

report::FontSpec font(qreal size, bool bold = false)
{
    report::FontSpec f;
    f.size = size;
    f.bold = bold;
    return f;
}

}   // namespace

report::Report calendarReport(const CalendarPrint &print)
{
    report::Report rpt;
    rpt.title = print.title;
    rpt.page.orientation = QPageLayout::Landscape;
    // Taken after the orientation is set, because the widths and heights below have to be those of
    // the landscape page.
    const QRectF body = rpt.page.body();
    const qreal width = body.width();

    // Title and head lines on the page header.
    rpt.pageHeader.name = u"qbndTitle"_s;
    rpt.pageHeader.add(
        report::Element::label(u"qlblTitle"_s, print.title, QRectF(0, 0, width, kTitleHeight))
            .withFont(font(18, true))
            .aligned(Qt::AlignHCenter | Qt::AlignVCenter));
    qreal top = kTitleHeight;
    for (int i = 0; i < print.headLines.size(); ++i) {
        rpt.pageHeader.add(report::Element::label(u"qlblHead%1"_s.arg(i + 1), print.headLines[i],
                                                  QRectF(0, top, width, kHeadLineHeight))
                               .withFont(font(10))
                               .aligned(Qt::AlignRight | Qt::AlignVCenter));
        top += kHeadLineHeight;
    }
    // The header grows with the number of head lines: two lines give 34 + 2 * 16 + 4 = 70. The
    // grid gets what is left.
    rpt.pageHeader.height = top + 4;

    const qreal cellWidth = width / 7;
    const QStringList heads = {u"일(日)"_s, u"월(月)"_s, u"화(火)"_s, u"수(水)"_s,
                               u"목(木)"_s, u"금(金)"_s, u"토(土)"_s};
    rpt.columnHeader.name = u"qbndDays"_s;
    rpt.columnHeader.height = kHeadHeight;
    for (int column = 0; column < 7; ++column) {
        const QRectF rect(column * cellWidth, 0, cellWidth, kHeadHeight);
        rpt.columnHeader.add(report::Element::rectangle(u"qshpHead%1"_s.arg(column + 1), rect,
                                                        QColor(0xE0, 0xE0, 0xE0)));
        auto head = report::Element::label(u"qlblDay%1"_s.arg(column + 1), heads[column], rect)
                        .withFont(font(10, true))
                        .aligned(Qt::AlignCenter);
        head.color = column == 0   ? QColor(Qt::red)
                     : column == 6 ? QColor(Qt::blue)
                                   : QColor(Qt::black);
        rpt.columnHeader.add(head);
    }

    // The one detail band holds the whole grid; the report has one row.
    const qreal gridHeight = body.height() - rpt.pageHeader.height - kHeadHeight - 2;
    // Rounded down so that six rows never exceed the space: a gridHeight of 400 gives rows of 66
    // and a band of 396, which still fits on the page.
    const qreal cellHeight = std::floor(gridHeight / 6);
    rpt.detail.name = u"qbndDetail"_s;
    rpt.detail.height = cellHeight * 6;
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            // Rows and columns count from 1 here but the array from 0: row 2, column 3 is
            // cells[9].
            const CalendarPrintCell &cell = print.cells[(row - 1) * 7 + column - 1];
            if (!cell.shown)
                continue;
            // Column first, then row, so row 2, column 3 is named "32". Both are single digits,
            // which keeps the names unique.
            const QString suffix = QString::number(column) + QString::number(row);
            const QRectF rect((column - 1) * cellWidth, (row - 1) * cellHeight, cellWidth,
                              cellHeight);
            rpt.detail.add(report::Element::rectangle(u"qshpCal"_s + suffix, rect));
            rpt.detail.add(report::Element::label(u"qlblNal"_s + suffix, cell.day,
                                                  QRectF(rect.left() + 3, rect.top() + 2, 30, 16))
                               .withFont(font(10, true)));
            if (!cell.lines.isEmpty()) {
                // The text starts 19 below the top of the cell, just under the day number, which
                // ends at 18. Wrapping and shrinking exclude each other: figures shrink to stay on
                // one line, notes wrap.
                rpt.detail.add(report::Element::label(u"qmemCal"_s + suffix, cell.lines.join(u'\n'),
                                                      rect.adjusted(3, 19, -3, -2))
                                   .withFont(font(9))
                                   .wrapped(!print.figureLines)
                                   .shrinking(print.figureLines));
            }
        }
    }
    // The single row makes the detail band print once; its value is not shown by any element here.
    rpt.rows = report::RowSource({u"month"_s});
    rpt.rows.appendRow({print.title});
    return rpt;
}

CalendarPrintForm::CalendarPrintForm(const QString &reportName, const CalendarPrint &print)
    : m_reportName(reportName)
    , m_report(calendarReport(print))
{ }

report::Report *CalendarPrintForm::findReport(const QString &name)
{
    // The name matches in any letter case. The pointer is to a member, so it is valid only as long
    // as the form lives.
    return name.compare(m_reportName, Qt::CaseInsensitive) == 0 ? &m_report : nullptr;
}

}   // namespace korvo
