#include "aids/sollun.h"

#include "aids/sollun_table.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

using sollun::kLunarFirstYear;
using sollun::kLunarYears;
using sollun::LunarMonthCodes;

// Day number 1 is 1881-01-30, the first day of the table.
constexpr long kDayNumberOffset = 686685;

constexpr int monthLength(std::uint8_t code)
{
    switch (code) {
    case 1:
    case 3:
        return 29;
    case 2:
    case 4:
        return 30;
    default:
        return 0;
    }
}

constexpr int yearLength(int row)
{
    int days = 0;
    for (std::uint8_t code : LunarMonthCodes[row])
        days += monthLength(code);
    return days;
}

constexpr bool isLeap(long year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

// The proleptic Gregorian ordinal (0001-01-01 = 1) minus the offset; months and days are taken
// as given, a month outside 1 to 12 counts no earlier months.
long dayNumber(long year, int month, int day)
{
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const long y = year - 1;
    long n = 365 * y + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month && m <= 12; ++m)
        n += kMonthDays[m - 1] + (m == 2 && isLeap(year) ? 1 : 0);
    return n + day - kDayNumberOffset;
}

long tableDays()
{
    static const long total = [] {
        long sum = 0;
        for (int row = 0; row < kLunarYears; ++row)
            sum += yearLength(row);
        return sum;
    }();
    return total;
}

LunarDate lunarOfDayNumber(long n)
{
    if (n < 1 || n > tableDays())
        return {};
    int row = 0;
    long before = 0;   // days of the rows before `row`
    while (before + yearLength(row) < n) {
        before += yearLength(row);
        ++row;
    }
    long rest = n - before;
    int month = 0;
    for (std::uint8_t code : LunarMonthCodes[row]) {
        if (code == 1 || code == 2)
            ++month;
        const int length = monthLength(code);
        if (length >= rest)
            break;
        rest -= length;
    }
    return {std::uint16_t(kLunarFirstYear + row), std::uint16_t(month), std::uint16_t(rest)};
}

QString solarEntry(int monthDay)
{
    switch (monthDay) {
    case 101:
        return u"신정1"_s;
    case 301:
        return u"삼일절1"_s;
    case 405:
        return u"식목일0"_s;
    case 505:
        return u"어린이날1"_s;
    case 606:
        return u"현충일1"_s;
    case 717:
        return u"제헌절0"_s;
    case 815:
        return u"광복절1"_s;
    case 1001:
        return u"국군의날0"_s;
    case 1003:
        return u"개천절1"_s;
    case 1009:
        return u"한글날1"_s;
    case 1225:
        return u"성탄절1"_s;
    default:
        return {};
    }
}

// The lunar entry of a day; new year's eve is told by the caller (it depends on the next day).
QString lunarEntry(int monthDay, bool newYearEve)
{
    switch (monthDay) {
    case 101:
        return u"구정1"_s;
    case 102:
        return u"1"_s;
    case 408:
        return u"석가탄신일1"_s;
    case 814:
        return u"1"_s;
    case 815:
        return u"추석1"_s;
    case 816:
        return u"1"_s;
    case 1229:
    case 1230:
        return newYearEve ? u"1"_s : QString();
    default:
        return {};
    }
}

// 1 Sunday to 7 Saturday; day number 1 (1881-01-30) was a Sunday.
int weekdayOf(long n)
{
    const long r = ((n - 1) % 7 + 7) % 7;
    return int(r) + 1;
}

}   // namespace

LunarDate SolarToLunar(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    return lunarOfDayNumber(dayNumber(year, month, day));
}

bool IsLunarNewYearEve(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    const long n = dayNumber(year, month, day);
    if (n < 1 || n > tableDays())
        return false;
    if (n == tableDays())   // the next day begins the lunar year after the table's last
        return true;
    // Day numbers run on across month and year ends, so the next day is n + 1.
    const LunarDate next = lunarOfDayNumber(n + 1);
    return next.month == 1 && next.day == 1;
}

SolarDayInfo GetSolarDayInfo(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    SolarDayInfo info;
    info.weekday = weekdayOf(dayNumber(year, month, day));
    info.lunar = SolarToLunar(year, month, day);

    QString entry = solarEntry(month * 100 + day);
    if (info.lunar.month != 0) {
        const int lunarKey = info.lunar.month * 100 + info.lunar.day;
        const bool eve =
            (lunarKey == 1229 || lunarKey == 1230) && IsLunarNewYearEve(year, month, day);
        const QString lunar = lunarEntry(lunarKey, eve);
        if (!lunar.isEmpty())
            entry = lunar;   // a lunar holiday replaces a solar one, also a bare "1"
    }
    entry = entry.trimmed();
    if (entry.isEmpty())
        return info;
    info.red = entry.endsWith(u'1');
    info.name = entry.left(entry.size() - 1);
    return info;
}

}   // namespace korvo
