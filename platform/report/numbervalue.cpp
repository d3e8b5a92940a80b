/*
 * Brings the kinds of value a report row can hold to one Decimal, choosing the conversion by the
 * stored type and falling back to the value's text.
 */
#include "platform/report/numbervalue.h"

namespace korvo::report {

Decimal numberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Decimal(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fixed notation avoids exponents, and nine decimals hide binary noise: 0.1 + 0.2 becomes
        // "0.3". The zeros stop at the point, so 100.0 ends as "100", not "1".
        QString text = QString::number(value.toDouble(), 'f', 9);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        return Decimal::fromText(text);
    }
    default:
        break;
    }
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    text.remove(u',');   // grouping of text that was formatted before
    bool ok = false;
    const Decimal d = Decimal::fromText(text, &ok);
    return ok ? d : Decimal();
}

}   // namespace korvo::report
