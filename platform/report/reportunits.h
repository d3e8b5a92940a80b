#pragma once

// Report lengths are layout units of 1/96 inch; margins are given in millimetres and font sizes
// in points. These helpers convert between them.
#include <QtGlobal>

namespace korvo::report {

inline constexpr qreal unitsPerInch = 96.0;

inline constexpr qreal mmToUnits(qreal mm)
{
    return mm * unitsPerInch / 25.4;
}

inline constexpr qreal pointsToUnits(qreal pt)
{
    return pt * unitsPerInch / 72.0;
}

// A4 in layout units (about 794 x 1123 in portrait).
inline constexpr qreal a4ShortSide = mmToUnits(210.0);
inline constexpr qreal a4LongSide = mmToUnits(297.0);

// Tolerance for comparing positions, so that a band that fills the page exactly still fits.
inline constexpr qreal layoutEpsilon = 0.01;

}   // namespace korvo::report
