#pragma once

#include <QString>

#include <cstdint>

// The solar-lunar calendar of the business aids: a solar (Gregorian) date turned into the date of
// the Korean lunar calendar from a constant table, and the classification of a day (weekday,
// public holiday, red day) that the month calendars colour their day cells by. No state besides
// the table; nothing touches the database.
//
// The table covers the solar dates 1881-01-30 (lunar 1881-1-1) to 2044-01-29 (lunar 2043-12-30).
// Outside it there is no lunar date (0, 0, 0) and no lunar holiday; weekday and solar holidays
// still apply.

namespace korvo {

struct LunarDate
{
    std::uint16_t year = 0;
    std::uint16_t month = 0;   // a leap month carries the number of the month it follows
    std::uint16_t day = 0;
    bool operator==(const LunarDate &) const = default;
};

struct SolarDayInfo
{
    bool red = false;   // a public day off
    QString name;       // the holiday's name, empty when none
    LunarDate lunar;
    int weekday = 0;   // 1 Sunday to 7 Saturday
};

LunarDate SolarToLunar(std::uint16_t year, std::uint16_t month, std::uint16_t day);
SolarDayInfo GetSolarDayInfo(std::uint16_t year, std::uint16_t month, std::uint16_t day);
// True when the solar day after the given one is lunar month 1, day 1. The day after the table's
// last day is lunar 1-1 by construction, so 2044-01-29 is an eve too.
bool IsLunarNewYearEve(std::uint16_t year, std::uint16_t month, std::uint16_t day);

}   // namespace korvo
