#pragma once

#include "app/print/reportrun_form.h"
#include "platform/report/report.h"

#include <QStringList>

#include <array>

// The month page that the calendar prints share: A4 landscape, a title, a few lines above the
// grid, the day heads "일(日)" to "토(土)" and 6 week rows of 7 cells. A cell that the screen does
// not show prints nothing; a shown one prints its frame, its day number and its lines.

namespace korvo {

struct CalendarPrintCell
{
    bool shown = false;
    QString day;   // "01" to "31"
    QStringList lines;
};

struct CalendarPrint
{
    QString title;
    QStringList headLines;                     // printed under the title, one per line
    std::array<CalendarPrintCell, 42> cells;   // (row - 1) * 7 + column - 1
    // The cells' lines are figures: each prints on its own line, whole, in a smaller font when
    // wider than the cell. Otherwise (notes) long lines wrap.
    bool figureLines = false;
};

// The report of one month page; its report name and its one detail band are given.
report::Report calendarReport(const CalendarPrint &print);

// A print form holding one calendar page, as the report runner creates it.
class CalendarPrintForm final : public PrintForm
{
public:
    CalendarPrintForm(const QString &reportName, const CalendarPrint &print);
    report::Report *findReport(const QString &name) override;
    Data printData() const override { return {true, 1, {}}; }

private:
    QString m_reportName;
    report::Report m_report;
};

}   // namespace korvo
