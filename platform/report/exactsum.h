#pragma once

// Exact decimal sums for report totals: values are read as decimal text (or integers) and added
// without binary floating point. Text that is not a number counts as zero.
#include <QString>
#include <QVariant>

namespace korvo::report {

class ExactSum
{
public:
    void add(const QVariant &value);
    void reset() { m_units = 0; m_scale = 0; }
    // Shortest decimal text: "1234.5", "0", "-12".
    QString text() const;
    bool isZero() const { return m_units == 0; }

    // Decimal text of any value a row may hold (text, integer, floating point); empty when the
    // value is not a number.
    static QString decimalText(const QVariant &value);

private:
    __int128 m_units = 0; // value * 10^m_scale
    int m_scale = 0;
};

} // namespace korvo::report
