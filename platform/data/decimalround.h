#pragma once

#include "platform/data/decimal.h"

namespace korvo {

// The whole number nearest to `value`, a half going to the even neighbour (1234.5 -> 1234,
// 2469.5 -> 2470, -2.5 -> -2): prices and amounts taken over from a partner's document.
// Null stays null.
Decimal roundHalfEven(const Decimal &value);

}   // namespace korvo
