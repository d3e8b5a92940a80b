#pragma once

#include <QString>

// Where the days of one month stand in the calendars' grid of 6 week rows by 7 columns
// (column 1 Sunday to 7 Saturday), and the colour of a day's number.

namespace korvo {

struct MonthLayout
{
    int length = 0;         // days of the month
    int firstWeekday = 0;   // 1 Sunday to 7 Saturday
    int lastWeekday = 0;
    int rows = 0;   // week rows used, 4 to 6

    // The day shown in a cell (column 1-7, row 1-6); 0 for a hidden cell.
    int dayAt(int column, int row) const;
};

// Empty (length 0) for a month outside 1 to 12 or a year outside 1 to 9999.
MonthLayout monthLayout(int year, int month);

enum class DayColour { Black, Red, Blue };

// Red on a red day (GetSolarDayInfo) or a Sunday, blue on a Saturday that is not red, else black.
DayColour dayColour(int year, int month, int day);

// A month or day number with two digits, as the dates of the tables spell them ("07").
QString twoDigits(int n);

}   // namespace korvo
