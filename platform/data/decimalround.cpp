/*
 * Cuts the value to its whole part and weighs what was cut against 0.5; -3.5 ties on odd -3, so
 * adding sign -1 gives -4.
 */
#include "platform/data/decimalround.h"

namespace korvo {

Decimal roundHalfEven(const Decimal &value)
{
    if (value.isNull())
        return value;
    const Decimal whole = value.truncate(0);
    const int fraction = (value - whole).abs().compare(Decimal::fromScaled(5, 1));
    if (fraction < 0 || (fraction == 0 && whole.toInt64() % 2 == 0))
        return whole;
    return whole + Decimal(value.sign());
}

}   // namespace korvo
