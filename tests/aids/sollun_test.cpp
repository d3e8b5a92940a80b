// The solar-lunar calendar: the table against ICU's Korean lunisolar calendar, day by day, and
// the holiday rules on the days where they meet.
#include "aids/monthlayout.h"
#include "aids/sollun.h"
#include "aids/sollun_table.h"

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <QDate>

#include <memory>

using namespace Qt::StringLiterals;
using korvo::GetSolarDayInfo;
using korvo::LunarDate;
using korvo::SolarToLunar;
using korvo::sollun::LunarMonthCodes;

namespace {

std::array<std::uint8_t, 13> row(int lunarYear)
{
    return LunarMonthCodes[lunarYear - korvo::sollun::kLunarFirstYear];
}

int daysOf(const std::array<std::uint8_t, 13> &codes)
{
    int days = 0;
    for (auto c : codes)
        days += c == 1 || c == 3 ? 29 : c == 2 || c == 4 ? 30 : 0;
    return days;
}

}   // namespace

TEST(SolLunTable, HasTheKnownRowsAndTotals)
{
    using Codes = std::array<std::uint8_t, 13>;
    EXPECT_EQ(row(1881), (Codes{1, 2, 1, 2, 1, 2, 2, 3, 2, 2, 1, 2, 1}));
    EXPECT_EQ(row(1882), (Codes{1, 2, 1, 2, 1, 2, 1, 2, 2, 1, 2, 2, 0}));
    EXPECT_EQ(row(2020), (Codes{2, 1, 2, 2, 3, 2, 1, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(row(2023), (Codes{1, 2, 3, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2}));
    EXPECT_EQ(row(2024), (Codes{1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 2, 1, 0}));
    EXPECT_EQ(row(2043), (Codes{1, 2, 1, 1, 2, 1, 1, 2, 2, 1, 2, 2, 0}));
    // The astronomical data: leap month after the 12th in 1889 and after the 11th in 2033.
    EXPECT_EQ(row(1889), (Codes{2, 1, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2, 3}));
    EXPECT_EQ(row(2033), (Codes{1, 2, 1, 1, 2, 1, 2, 1, 2, 2, 2, 3, 2}));

    int leapYears = 0;
    long days = 0;
    for (const auto &codes : LunarMonthCodes) {
        const bool leap = codes[12] != 0;
        leapYears += leap;
        const int length = daysOf(codes);
        days += length;
        if (leap)
            EXPECT_TRUE(length >= 383 && length <= 385) << length;
        else
            EXPECT_TRUE(length >= 353 && length <= 355) << length;
    }
    EXPECT_EQ(LunarMonthCodes.size(), 163u);
    EXPECT_EQ(leapYears, 60);
    EXPECT_EQ(days, 59534);
}

// Every day of the table's range against ICU's dangi calendar; the month carries no leap mark.
TEST(SolLunTable, EveryDayAgreesWithIcu)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> dangi(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(),
                                      icu::Locale("ko_KR@calendar=dangi"), status));
    icu::GregorianCalendar solar(icu::TimeZone::getGMT()->clone(), status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);

    const QDate first(1881, 1, 30), last(2044, 1, 29);
    int checked = 0;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        solar.clear();
        solar.set(d.year(), d.month() - 1, d.day(), 12, 0, 0);
        dangi->setTime(solar.getTime(status), status);
        const LunarDate icu{std::uint16_t(dangi->get(UCAL_EXTENDED_YEAR, status) - 2333),
                            std::uint16_t(dangi->get(UCAL_MONTH, status) + 1),
                            std::uint16_t(dangi->get(UCAL_DATE, status))};
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        const LunarDate ours = SolarToLunar(d.year(), d.month(), d.day());
        ASSERT_EQ(ours, icu) << qPrintable(d.toString(Qt::ISODate)) << " gives " << ours.year << "-"
                             << ours.month << "-" << ours.day << ", ICU " << icu.year << "-"
                             << icu.month << "-" << icu.day;
        ++checked;
    }
    EXPECT_EQ(checked, 59534);
}

TEST(SolLun, DaysOfTheCalendar)
{
    struct Case
    {
        int y, m, d;
        bool red;
        QString name;
        LunarDate lunar;
        int weekday;
    };
    const Case cases[] = {
        {2024, 2, 10, true, u"구정"_s, {2024, 1, 1}, 7},
        {2024, 2, 9, true, QString(), {2023, 12, 30}, 6},   // new year's eve
        {2024, 2, 11, true, QString(), {2024, 1, 2}, 1},
        {2025, 1, 28, true, QString(), {2024, 12, 29}, 3},   // 12-29 as the eve
        {2024, 9, 17, true, u"추석"_s, {2024, 8, 15}, 3},
        {2024, 9, 16, true, QString(), {2024, 8, 14}, 2},
        {2024, 9, 18, true, QString(), {2024, 8, 16}, 4},
        {2024, 5, 15, true, u"석가탄신일"_s, {2024, 4, 8}, 4},
        {2020, 4, 30, true, u"석가탄신일"_s, {2020, 4, 8}, 5},
        {2020, 5, 30, true, u"석가탄신일"_s, {2020, 4, 8}, 7},   // leap 4th month
        {2017, 10, 3, true, QString(), {2017, 8, 14}, 3},        // lunar "1" replaces 개천절
        {2023, 4, 5, false, u"식목일"_s, {2023, 2, 15}, 4},
        {2024, 7, 17, false, u"제헌절"_s, {2024, 6, 12}, 4},
        {2024, 12, 25, true, u"성탄절"_s, {2024, 11, 25}, 4},
        {2024, 6, 12, false, QString(), {2024, 5, 7}, 4},    // plain weekday
        {1881, 1, 30, true, u"구정"_s, {1881, 1, 1}, 1},     // the table's first day
        {2044, 1, 29, true, QString(), {2043, 12, 30}, 6},   // last day: the eve by construction
        // Outside the table: no lunar date and no lunar holiday; solar ones still apply.
        {1881, 1, 29, false, QString(), {0, 0, 0}, 7},
        {2044, 1, 30, false, QString(), {0, 0, 0}, 7},
        {2044, 3, 1, true, u"삼일절"_s, {0, 0, 0}, 3},
        {1800, 1, 1, true, u"신정"_s, {0, 0, 0}, 4},
        {3000, 12, 31, false, QString(), {0, 0, 0}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QDate(c.y, c.m, c.d).toString(Qt::ISODate).toStdString());
        const korvo::SolarDayInfo info = GetSolarDayInfo(c.y, c.m, c.d);
        EXPECT_EQ(info.red, c.red);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.lunar, c.lunar);
        EXPECT_EQ(info.weekday, c.weekday);
        EXPECT_EQ(info.weekday, QDate(c.y, c.m, c.d).dayOfWeek() % 7 + 1);
    }
}

TEST(SolLun, TwelveTwentyNineBeforeAThirtiethIsNoEve)
{
    // Lunar 2023-12-29 is 2024-02-08; the 30th follows it.
    EXPECT_EQ(SolarToLunar(2024, 2, 8), (LunarDate{2023, 12, 29}));
    EXPECT_FALSE(korvo::IsLunarNewYearEve(2024, 2, 8));
    EXPECT_FALSE(GetSolarDayInfo(2024, 2, 8).red);
    EXPECT_TRUE(korvo::IsLunarNewYearEve(2024, 2, 9));
    EXPECT_FALSE(korvo::IsLunarNewYearEve(2044, 1, 30));
}

TEST(MonthLayout, RowsAndCells)
{
    struct Case
    {
        int year, month;
        int first, last, rows;
    };
    const Case cases[] = {
        {2015, 2, 1, 7, 4},                                            // 28 days from a Sunday
        {2020, 8, 7, 2, 6},                                            // 31 days from a Saturday
        {2020, 5, 6, 1, 6},                                            // 31 days from a Friday
        {2021, 5, 7, 2, 6},                                            // 31 days from a Saturday
        {2024, 2, 5, 5, 5},                                            // 29 days from a Thursday
        {2024, 9, 1, 2, 5},                                            // 30 days from a Sunday
        {2026, 2, 1, 7, 4}, {2022, 10, 7, 2, 6}, {2010, 2, 2, 1, 5},   // 28 days from a Monday
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year * 100 + c.month);
        const korvo::MonthLayout layout = korvo::monthLayout(c.year, c.month);
        EXPECT_EQ(layout.firstWeekday, c.first);
        EXPECT_EQ(layout.lastWeekday, c.last);
        EXPECT_EQ(layout.rows, c.rows);
        // Every day stands once, in order, and nothing beyond the last row.
        int expected = 1;
        for (int row = 1; row <= 6; ++row) {
            for (int col = 1; col <= 7; ++col) {
                const int day = layout.dayAt(col, row);
                if (day == 0)
                    continue;
                EXPECT_EQ(day, expected);
                EXPECT_LE(row, c.rows);
                ++expected;
            }
        }
        EXPECT_EQ(expected, layout.length + 1);
        EXPECT_EQ(layout.dayAt(c.first, 1), 1);
        EXPECT_EQ(layout.dayAt(c.last, c.rows), layout.length);
    }
    EXPECT_EQ(korvo::monthLayout(2024, 13).length, 0);
}

TEST(MonthLayout, DayColours)
{
    using korvo::DayColour;
    struct Case
    {
        int y, m, d;
        DayColour colour;
    };
    const Case cases[] = {
        {2024, 2, 10, DayColour::Red},    // a Saturday that is 구정: red wins
        {2024, 6, 6, DayColour::Red},     // 현충일 on a Thursday
        {2024, 6, 9, DayColour::Red},     // a Sunday
        {2024, 6, 8, DayColour::Blue},    // a Saturday
        {2024, 6, 7, DayColour::Black},   // a Friday
        {2023, 4, 5, DayColour::Black},   // 식목일 is no day off
        {2044, 1, 29, DayColour::Red},    // the table's last day, new year's eve
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::dayColour(c.y, c.m, c.d), c.colour) << c.y << "-" << c.m << "-" << c.d;
}
