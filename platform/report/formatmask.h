#pragma once

// Display masks of report data texts.
//
// Numeric picture masks ("#,##0", "###,###,###,##0", "#,###.##", "###,##0.#######", optional
// sections "positive;negative;zero"): '0' is a digit that always shows, '#' one that shows only
// when significant, ',' in the integer part asks for thousands grouping, '.' places the decimal
// point; other characters before the first or after the last placeholder are copied. Rounding is
// half away from zero and exact (the value is read as a Decimal). "#,###" shows zero as empty
// text, "#,##0" as "0".
//
// Edit masks ("!9999.99.99;0; "): each placeholder (0 9 # L l A a C c) takes the next character of
// the text, other characters are literals; "\x" is a literal x. The second section "0" means the
// text holds no literals, "1" that it holds them in place. The third gives the blank character.
#include "platform/data/decimal.h"

#include <QString>
#include <QVariant>

namespace korvo::report {

// Text of a number under a picture mask; the value's own text when it is not a number.
QString formatNumber(const QVariant &value, const QString &mask);

// The number the text of formatNumber shows: the value rounded (half away from zero) to the
// fraction digits the mask's first section shows at most. Null when the value is no number.
Decimal numberAsShown(const QVariant &value, const QString &mask);
// The most fraction digits the mask's first section shows.
int maskFractionDigits(const QString &mask);

// Text under an edit mask.
QString formatEditMask(const QString &text, const QString &mask);

}   // namespace korvo::report
