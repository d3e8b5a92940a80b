#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>

namespace korvo {

// An exact decimal number for money and quantities, or null. It holds up to 38 significant
// digits (coefficient and scale, like PostgreSQL numeric) and reads and writes numeric text
// without loss: fromText("12.50").toText() == "12.50".
//
// Arithmetic: + and - are exact; * is exact up to 20 fraction digits and rounds beyond that;
// a / b keeps max(a.scale, b.scale, 10) fraction digits. Every rounding is half away from zero
// (as PostgreSQL's round()). Any operand null gives null; division by zero and overflow give
// null and log a warning. Null compares equal to null and below every number.
class Decimal
{
public:
    Decimal() = default;   // null
    Decimal(int value)
        : m_coef(value)
        , m_null(false)
    { }
    Decimal(long value)
        : m_coef(value)
        , m_null(false)
    { }
    Decimal(long long value)
        : m_coef(value)
        , m_null(false)
    { }

    // Reads "-12.50", "+3", ".5", "1e3"; surrounding blanks are allowed. Invalid text gives null
    // and *ok false; empty text gives null with *ok true.
    static Decimal fromText(QStringView text, bool *ok = nullptr);
    static Decimal fromText(const char *utf8, int length, bool *ok = nullptr);
    // coefficient × 10^-scale
    static Decimal fromScaled(long long coefficient, int scale);

    bool isNull() const { return m_null; }
    bool isZero() const { return !m_null && m_coef == 0; }
    int sign() const { return m_null || m_coef == 0 ? 0 : (m_coef < 0 ? -1 : 1); }
    int scale() const { return m_scale; }

    // Numeric text ("-1234.50"); null gives an empty string.
    QString toText() const;
    // The same without the fraction's trailing zeros ("301.5", "3015"), as a plain figure.
    QString toPlainText() const;
    // The integer part, cut toward zero (null gives 0; beyond 64 bits it saturates).
    long long toInt64() const;
    Decimal round(int scale) const;      // half away from zero
    Decimal truncate(int scale) const;   // toward zero
    Decimal abs() const;

    Decimal operator-() const;
    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    Decimal operator/(const Decimal &other) const;
    Decimal divide(const Decimal &other, int scale) const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }

    bool operator==(const Decimal &other) const { return compare(other) == 0; }
    std::strong_ordering operator<=>(const Decimal &other) const
    {
        const int c = compare(other);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }
    int compare(const Decimal &other) const;

private:
    using Int = __int128;
    Decimal(Int coef, int scale, bool null)
        : m_coef(coef)
        , m_scale(scale)
        , m_null(null)
    { }
    static Decimal overflow(const char *what);
    static bool rescale(Int coef, int from, int to, Int *out);   // to >= from

    Int m_coef = 0;
    int m_scale = 0;
    bool m_null = true;
};

}   // namespace korvo

Q_DECLARE_METATYPE(korvo::Decimal)
