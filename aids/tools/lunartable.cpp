// Writes the lunar month table of aids/sollun_table.cpp from ICU's Korean lunisolar calendar
// ("dangi"): one row per lunar year 1881 to 2043, 13 month codes each (1 = 29 days, 2 = 30 days,
// 3 / 4 = a leap month of 29 / 30 days, 0 = no 13th month). Run once when the table is renewed:
//     build/aids/lunartable > aids/sollun_table.cpp
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kFirstYear = 1881;
constexpr int kLastYear = 2043;
constexpr int kDangiYearOffset = 2333;   // ICU's extended dangi year minus the Gregorian year

struct Month
{
    bool leap = false;
    int days = 0;
};

}   // namespace

int main()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::TimeZone *utc = icu::TimeZone::getGMT();
    std::unique_ptr<icu::Calendar> dangi(
        icu::Calendar::createInstance(utc->clone(), icu::Locale("ko_KR@calendar=dangi"), status));
    icu::GregorianCalendar solar(utc->clone(), status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "lunartable: ICU: %s\n", u_errorName(status));
        return 1;
    }
    solar.clear();
    solar.set(1881, UCAL_JANUARY, 1, 12, 0, 0);   // a little before lunar 1881-1-1
    std::map<int, std::vector<Month>> years;
    for (;;) {
        dangi->setTime(solar.getTime(status), status);
        const int year = dangi->get(UCAL_EXTENDED_YEAR, status) - kDangiYearOffset;
        const bool leap = dangi->get(UCAL_IS_LEAP_MONTH, status) != 0;
        const int day = dangi->get(UCAL_DATE, status);
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "lunartable: ICU: %s\n", u_errorName(status));
            return 1;
        }
        if (year > kLastYear)
            break;
        if (year >= kFirstYear) {
            auto &months = years[year];
            if (day == 1)
                months.push_back({leap, 0});
            if (!months.empty())
                ++months.back().days;
        }
        solar.add(UCAL_DATE, 1, status);
    }

    std::printf(
        "// Written by aids/tools/lunartable from ICU's Korean lunisolar calendar; do not edit.\n");
    std::printf("#include \"aids/sollun_table.h\"\n\nnamespace korvo::sollun {\n\n");
    std::printf(
        "// The astronomical data put the leap month after the 12th month in 1889 and after\n"
        "// the 11th in 2033; the table follows them.\n");
    std::printf(
        "const std::array<std::array<std::uint8_t, 13>, kLunarYears> LunarMonthCodes = {{\n");
    long total = 0;
    int leapYears = 0;
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        const auto &months = years[y];
        if (months.size() < 12 || months.size() > 13) {
            std::fprintf(stderr, "lunartable: lunar %d has %zu months\n", y, months.size());
            return 1;
        }
        std::printf("    {{");
        int days = 0;
        for (size_t i = 0; i < 13; ++i) {
            int code = 0;
            if (i < months.size()) {
                const Month &m = months[i];
                code = (m.leap ? 2 : 0) + (m.days == 30 ? 2 : 1);
                days += m.days;
            }
            std::printf(i ? ", %d" : "%d", code);
        }
        std::printf("}}, // %d: %d\n", y, days);
        total += days;
        if (months.size() == 13)
            ++leapYears;
    }
    std::printf("}};\n\n} // namespace korvo::sollun\n");
    std::fprintf(stderr, "lunartable: %d years, %d leap years, %ld days\n",
                 kLastYear - kFirstYear + 1, leapYears, total);
    return 0;
}
