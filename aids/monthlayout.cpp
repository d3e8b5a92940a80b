/*
 * Places a month's days in a Sunday-first grid and picks the colour of a day's number; the grid
 * takes its weekdays from QDate, the colour from GetSolarDayInfo.
 */
#include "aids/monthlayout.h"

#include "aids/sollun.h"

#include <QDate>

namespace korvo {

namespace {

// Qt counts Monday as 1 and Sunday as 7; the calendars count Sunday as 1.
int sundayFirst(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1;
}

}   // namespace

int MonthLayout::dayAt(int column, int row) const
{
    if (length == 0 || column < 1 || column > 7 || row < 1 || row > rows)
        return 0;
    // With firstWeekday 4, row 1 column 4 gives 0 + 4 - 4 + 1 = 1; column 3 gives 0, a hidden
    // cell.
    const int day = (row - 1) * 7 + column - firstWeekday + 1;
    return day >= 1 && day <= length ? day : 0;
}

MonthLayout monthLayout(int year, int month)
{
    MonthLayout layout;
    const QDate first(year, month, 1);
    if (!first.isValid() || year < 1 || year > 9999)
        return layout;
    layout.length = first.daysInMonth();
    layout.firstWeekday = sundayFirst(first);
    layout.lastWeekday = sundayFirst(QDate(year, month, layout.length));
    const int sum = layout.length + layout.firstWeekday;
    // The cells up to the last day number sum - 1, rounded up to whole weeks: 31 days from a
    // Saturday give sum 38, so 5 + 1 = 6 rows; 28 days from a Sunday give 29, so 4.
    layout.rows = sum / 7 + (sum % 7 == 0 || sum % 7 == 1 ? 0 : 1);
    return layout;
}

DayColour dayColour(int year, int month, int day)
{
    const SolarDayInfo info = GetSolarDayInfo(year, month, day);
    if (info.red || info.weekday == 1)
        return DayColour::Red;
    if (info.weekday == 7)
        return DayColour::Blue;
    return DayColour::Black;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

}   // namespace korvo
