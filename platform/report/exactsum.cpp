/*
 * Sums decimals in integer arithmetic, holding the total as m_units with m_scale decimal places.
 * add() turns a value into plain decimal text, parses that into units and scale, and brings both
 * sides to the larger scale before adding; text() converts back and strips trailing zeros. A value
 * that does not parse leaves the sum unchanged.
 */
#include "platform/report/exactsum.h"

using namespace Qt::StringLiterals;

namespace korvo::report {

namespace {

constexpr int maxScale = 18;

__int128 pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Parses "[-+]digits[.digits]" into units and scale; false for anything else.
bool parseDecimal(const QString &text, __int128 &units, int &scale)
{
    const QString t = text.trimmed();
    units = 0;
    scale = 0;
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            if (point) {
                if (scale >= maxScale)
                    continue; // beyond what any column holds; dropped
                ++scale;
            }
            // The point is not stored, only counted: "12.5" runs through 1, 12 and 125 while scale
            // ends at 1.
            units = units * 10 + (c.unicode() - '0');
        } else if (c == u',' && !point) {
            continue; // grouping in text that was formatted before
        } else {
            return false;
        }
    }
    if (negative)
        units = -units;
    // Empty text, a lone sign or a lone point has no digit and is refused.
    return digits;
}

} // namespace

QString ExactSum::decimalText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        // Rounding to nine places removes binary noise: 0.1 + 0.2 gives "0.300000000", which is
        // trimmed to "0.3".
        QString s = QString::number(value.toDouble(), 'f', 9);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        // A tiny negative such as -1e-12 rounds to "-0.000000000" and is trimmed to "-0", which
        // would otherwise show a sign on zero.
        return s == u"-0"_s ? u"0"_s : s;
    }
    default:
        break;
    }
    __int128 units;
    int scale;
    if (value.isNull() || !parseDecimal(value.toString(), units, scale))
        return {};
    // Going through text() gives the shortest form: "1,234.50" is parsed as 123450 at scale 2 and
    // comes back as "1234.5".
    ExactSum s;
    s.m_units = units;
    s.m_scale = scale;
    return s.text();
}

void ExactSum::add(const QVariant &value)
{
    const QString text = decimalText(value);
    __int128 units;
    int scale;
    if (text.isEmpty() || !parseDecimal(text, units, scale))
        return;
    // Only equal scales can be added: 1.5 is 15 at scale 1, so adding 0.25 (25 at scale 2) first
    // makes the total 150, then 175, which reads as 1.75.
    if (scale > m_scale) {
        m_units *= pow10(scale - m_scale);
        m_scale = scale;
    } else if (scale < m_scale) {
        units *= pow10(m_scale - scale);
    }
    m_units += units;
}

QString ExactSum::text() const
{
    __int128 u = m_units;
    int scale = m_scale;
    while (scale > 0 && u % 10 == 0) {
        u /= 10;
        --scale;
    }
    const bool negative = u < 0;
    if (negative)
        u = -u;
    QString digits;
    // The body runs at least once, so zero gives "0" and not an empty text.
    do {
        digits.prepend(QChar(u'0' + int(u % 10)));
        u /= 10;
    } while (u > 0);
    // Pads until a digit stands before the point: 5 at scale 2 becomes "005" and then "0.05".
    while (digits.size() <= scale)
        digits.prepend(u'0');
    if (scale > 0)
        digits.insert(digits.size() - scale, u'.');
    return negative ? u'-' + digits : digits;
}

} // namespace korvo::report
