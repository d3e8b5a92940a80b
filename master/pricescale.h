#pragma once

#include "platform/data/decimal.h"

#include <QString>

namespace korvo {

// How a scaled price is made whole ("소수점처리").
enum class PriceRounding { Cut, Round, Raise };

// The bulk price changes' one rule: x = rate / 100 × price, exact, then "절삭" the largest whole
// number not above x, "반올림" the nearest (an exact half to the even neighbour), "올림" the
// smallest whole number not below x. A null price or rate gives null. The server function
// korvo_price_scale applies the same rule where all materials change at once.
Decimal scalePrice(const Decimal &price, const Decimal &rate, PriceRounding mode);

// The mode's name for korvo_price_scale ('cut', 'round', 'raise').
QString roundingName(PriceRounding mode);

// Column of the member's price k (1 to 8): mesupr, mepupr, meupr1 ... meupr6; "" outside.
QString memberPriceColumn(int k);

}   // namespace korvo
