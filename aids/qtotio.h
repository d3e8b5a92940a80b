#pragma once

#include "aids/calendarprint.h"
#include "platform/data/decimal.h"

#include <array>

class QObject;

namespace korvo {

class AppContext;

// What the sales and purchase calendar hands to its print: the month as the window shows it in
// the amounts mode.
struct TotCalendarSnapshot
{
    QString yearText, monthText;   // the spin edits' texts
    bool statementsBasis = true;   // 거래명세서/입고 기준, else 세금계산서 기준
    Decimal btot, gtot;            // the month's sales and purchases
    struct Cell
    {
        bool shown = false;
        QString day;            // the day panel's caption
        QString lineB, lineG;   // the cell's sales and purchase lines
    };
    std::array<Cell, 42> cells;   // (row - 1) * 7 + column - 1
};

// Implemented by the window that runs the print (the runner's owner).
class TotCalendarSource
{
public:
    virtual ~TotCalendarSource() = default;
    virtual TotCalendarSnapshot totCalendarSnapshot() const = 0;
};

// "매출/매입 달력 ": the month page of the calendar's amounts.
CalendarPrint qTotIOPrint(const TotCalendarSnapshot &month);

// Registers TfrmQTotIO (report "qrptQnote") with the report runner.
void registerQTotIO();

}   // namespace korvo
