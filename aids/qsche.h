#pragma once

#include "aids/calendarprint.h"

#include <array>

namespace korvo {

// What the schedule hands to its print: the month as the window shows it.
struct ScheCalendarSnapshot
{
    QString yearText, monthText;   // the spin edits' texts
    struct Cell
    {
        bool shown = false;
        QString day;   // the day panel's caption
        QString memo;
    };
    std::array<Cell, 42> cells;   // (row - 1) * 7 + column - 1
};

// Implemented by the window that runs the print (the runner's owner).
class ScheCalendarSource
{
public:
    virtual ~ScheCalendarSource() = default;
    virtual ScheCalendarSnapshot scheCalendarSnapshot() const = 0;
};

// "일정출력": the month page of the schedule, each day with the lines of its memo.
CalendarPrint qSchePrint(const ScheCalendarSnapshot &month);

// Registers TfrmQSche (report "qrptQSche") with the report runner.
void registerQSche();

}   // namespace korvo
