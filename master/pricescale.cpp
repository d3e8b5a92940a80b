/*
 * Scales prices by a percentage in exact decimals, deriving all three roundings from one floor
 * value, and supplies the names of the modes and price columns.
 */
#include "master/pricescale.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The cut goes toward zero, so a negative fraction needs one less: -2.5 is cut to -2 and becomes
// -3.
Decimal floorOf(const Decimal &x)
{
    const Decimal cut = x.truncate(0);
    return (x.sign() < 0 && cut != x) ? cut - Decimal(1) : cut;
}

}   // namespace

Decimal scalePrice(const Decimal &price, const Decimal &rate, PriceRounding mode)
{
    if (price.isNull() || rate.isNull())
        return {};
    // rate / 100 is exact (two more fraction digits), and so is the product.
    const Decimal x = Decimal::fromScaled(1, 2) * rate * price;
    const Decimal low = floorOf(x);
    switch (mode) {
    case PriceRounding::Cut:
        return low;
    case PriceRounding::Raise:
        return low == x ? low : low + Decimal(1);
    case PriceRounding::Round: {
        const Decimal rest = x - low;
        const Decimal half = Decimal::fromScaled(5, 1);
        if (rest > half)
            return low + Decimal(1);
        if (rest < half)
            return low;
        // At rate 50, price 5 gives x = 2.5 and the even 2 stays; price 7 gives 3.5, and the odd 3
        // becomes 4.
        const bool even = (low.toInt64() % 2) == 0;
        return even ? low : low + Decimal(1);
    }
    }
    return low;
}

QString roundingName(PriceRounding mode)
{
    switch (mode) {
    case PriceRounding::Cut:
        return u"cut"_s;
    case PriceRounding::Round:
        return u"round"_s;
    case PriceRounding::Raise:
        return u"raise"_s;
    }
    return u"cut"_s;
}

QString memberPriceColumn(int k)
{
    static const QStringList columns{u"mesupr"_s, u"mepupr"_s, u"meupr1"_s, u"meupr2"_s,
                                     u"meupr3"_s, u"meupr4"_s, u"meupr5"_s, u"meupr6"_s};
    // k counts from 1 and the list from 0, so k = 3 gives meupr1.
    return k >= 1 && k <= 8 ? columns.at(k - 1) : QString();
}

}   // namespace korvo
