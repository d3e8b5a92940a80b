#pragma once

#include <QString>

namespace korvo {

// Formats numeric text ("-1234.5", as Decimal::toText gives it) with a display mask as the
// windows write them: "###,###,###,##0" (thousands separators, at least one digit),
// "###,###,###,###" and "#,###" (zero shows empty), "#,##0.##" (up to two decimals),
// "0.00" (exactly two). "0" places are required digits, "#" optional ones, "," asks for
// thousands separators, text before and after the placeholders is kept. A mask may have
// sections "positive;negative;zero". Rounding is half away from zero. Text that is no number
// is returned unchanged; an empty text stays empty.
QString formatNumber(const QString &numericText, const QString &mask);
// The number formatNumber shows, as plain numeric text ("120772" for "120771.5" under
// "###,###,###,##0", "-5.5" under "#,##0.##"): rounded as the mask rounds it, without separators
// or the mask's other text; "0" for zero. An empty mask or a text that is no number gives the
// text unchanged.
QString roundedAsShown(const QString &numericText, const QString &mask);

// The mask of quantity columns: thousands separators and the decimals the quantity has (up to
// seven; 2.5 shows "2.5", 3 shows "3", 0.25 shows "0.25"), zero left blank. Every window's
// quantity column takes it (quantityColumn, platform/ui/gridcolumn.h).
inline constexpr char16_t kQuantityFormat[] = u"###,###,###,##0.#######;-###,###,###,##0.#######;";
// The same with zero shown as "0": quantities in prints, list reports and stock boxes.
inline constexpr char16_t kQuantityFormatWithZero[] = u"###,###,###,##0.#######";

}   // namespace korvo
