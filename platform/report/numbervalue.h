#pragma once

// The number a report value holds, for masks and sums: Decimal values as they are, integers,
// floating point (to nine decimals) and numeric text ("1234.50", "-3", "1,234.5"). Anything else
// (null, empty text, words) gives a null Decimal.
#include "platform/data/decimal.h"

#include <QVariant>

namespace korvo::report {

Decimal numberOf(const QVariant &value);

}   // namespace korvo::report
