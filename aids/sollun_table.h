#pragma once

#include <array>
#include <cstdint>

namespace korvo::sollun {

// Lunar years 1881 (row 0) to 2043 (row 162).
inline constexpr int kLunarFirstYear = 1881;
inline constexpr int kLunarYears = 163;

// The months of each lunar year in order: 1 = 29 days, 2 = 30 days, 3 = leap month of 29 days,
// 4 = leap month of 30 days, 0 = no month (only in the 13th place). Written by
// aids/tools/lunartable from ICU's Korean lunisolar calendar (aids/sollun_table.cpp).
extern const std::array<std::array<std::uint8_t, 13>, kLunarYears> LunarMonthCodes;

}   // namespace korvo::sollun
