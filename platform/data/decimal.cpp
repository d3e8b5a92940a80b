#include "platform/data/decimal.h"

#include "platform/data/datalog.h"

#include <algorithm>

namespace korvo {

namespace {

using Int = __int128;
constexpr int kMaxDigits = 38;
constexpr int kMulScale = 20;
constexpr int kDivMinScale = 10;

Int pow10(int n)
{
    Int p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Divides and rounds half away from zero.
Int divRound(Int num, Int den)
{
    Int q = num / den;
    Int r = num % den;
    if (r < 0)
        r = -r;
    const Int absDen = den < 0 ? -den : den;
    if (r * 2 >= absDen)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

// Coefficients stay below 10^38 (38 digits), as numeric text of that size reads back.
bool tooBig(Int c)
{
    static const Int limit = pow10(kMaxDigits);
    return c >= limit || c <= -limit;
}

}   // namespace

Decimal Decimal::overflow(const char *what)
{
    qCWarning(lcData, "Decimal: %s overflows or divides by zero; result is null", what);
    return Decimal();
}

bool Decimal::rescale(Int coef, int from, int to, Int *out)
{
    Int c = coef;
    for (int i = from; i < to; ++i) {
        if (__builtin_mul_overflow(c, Int(10), &c))
            return false;
    }
    *out = c;
    return true;
}

Decimal Decimal::fromText(QStringView text, bool *ok)
{
    const QByteArray utf8 = text.toUtf8();
    return fromText(utf8.constData(), int(utf8.size()), ok);
}

Decimal Decimal::fromText(const char *s, int n, bool *ok)
{
    if (ok)
        *ok = false;
    int i = 0;
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\t'))
        --n;
    if (i == n) {
        if (ok)
            *ok = true;
        return Decimal();
    }
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    Int coef = 0;
    int digits = 0, scale = 0;
    bool seenDigit = false, seenPoint = false;
    for (; i < n; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (coef != 0 || c != '0')
                ++digits;
            if (digits > kMaxDigits)
                return Decimal();
            coef = coef * 10 + (c - '0');
            if (seenPoint)
                ++scale;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return Decimal();
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            expNegative = s[i++] == '-';
        int exp = 0;
        bool expDigit = false;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            expDigit = true;
            exp = std::min(exp * 10 + (s[i] - '0'), 1000);
        }
        if (!expDigit)
            return Decimal();
        scale += expNegative ? exp : -exp;
        if (scale < 0) {
            if (!rescale(coef, 0, -scale, &coef) || digits - scale > kMaxDigits)
                return Decimal();
            scale = 0;
        }
        if (scale > kMaxDigits)
            return Decimal();
    }
    if (i != n)
        return Decimal();
    if (ok)
        *ok = true;
    return Decimal(negative ? -coef : coef, scale, false);
}

Decimal Decimal::fromScaled(long long coefficient, int scale)
{
    if (scale < 0) {
        Int c;
        if (!rescale(coefficient, 0, -scale, &c))
            return overflow("fromScaled");
        return Decimal(c, 0, false);
    }
    return Decimal(Int(coefficient), std::min(scale, kMaxDigits), false);
}

QString Decimal::toText() const
{
    if (m_null)
        return QString();
    Int c = m_coef < 0 ? -m_coef : m_coef;
    char buf[96];
    int pos = sizeof buf;
    int produced = 0;
    do {
        buf[--pos] = char('0' + int(c % 10));
        c /= 10;
        ++produced;
        if (produced == m_scale && m_scale > 0)
            buf[--pos] = '.';
    } while (c != 0 || produced < m_scale);
    if (m_scale > 0 && buf[pos] == '.')
        buf[--pos] = '0';
    if (m_coef < 0)
        buf[--pos] = '-';
    return QString::fromLatin1(buf + pos, int(sizeof buf) - pos);
}

QString Decimal::toPlainText() const
{
    QString text = toText();
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

long long Decimal::toInt64() const
{
    if (m_null)
        return 0;
    Int q = m_coef / pow10(m_scale);
    constexpr Int hi = std::numeric_limits<long long>::max();
    constexpr Int lo = std::numeric_limits<long long>::min();
    return (long long)std::clamp(q, lo, hi);
}

Decimal Decimal::round(int scale) const
{
    if (m_null || scale >= m_scale)
        return *this;
    scale = std::max(scale, 0);
    return Decimal(divRound(m_coef, pow10(m_scale - scale)), scale, false);
}

Decimal Decimal::truncate(int scale) const
{
    if (m_null || scale >= m_scale)
        return *this;
    scale = std::max(scale, 0);
    return Decimal(m_coef / pow10(m_scale - scale), scale, false);
}

Decimal Decimal::abs() const
{
    return m_coef < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    return Decimal(-m_coef, m_scale, m_null);
}

Decimal Decimal::operator+(const Decimal &o) const
{
    if (m_null || o.m_null)
        return Decimal();
    const int s = std::max(m_scale, o.m_scale);
    Int a, b, sum;
    if (!rescale(m_coef, m_scale, s, &a) || !rescale(o.m_coef, o.m_scale, s, &b)
        || __builtin_add_overflow(a, b, &sum) || tooBig(sum))
        return overflow("+");
    return Decimal(sum, s, false);
}

Decimal Decimal::operator-(const Decimal &o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal &o) const
{
    if (m_null || o.m_null)
        return Decimal();
    Int a = m_coef, b = o.m_coef;
    int s = m_scale + o.m_scale;
    // Drop fraction digits beyond the kept scale before multiplying when that avoids overflow.
    Int product;
    if (__builtin_mul_overflow(a, b, &product)) {
        const int excess = s - kMulScale;
        if (excess <= 0)
            return overflow("*");
        // Shift the operand with more fraction digits down first.
        Decimal x = m_scale >= o.m_scale ? round(std::max(0, m_scale - excess)) : *this;
        Decimal y = m_scale >= o.m_scale ? o : o.round(std::max(0, o.m_scale - excess));
        if (__builtin_mul_overflow(x.m_coef, y.m_coef, &product))
            return overflow("*");
        s = x.m_scale + y.m_scale;
    }
    Decimal r(product, s, false);
    if (s > kMulScale)
        r = r.round(kMulScale);
    return tooBig(r.m_coef) ? overflow("*") : r;
}

Decimal Decimal::operator/(const Decimal &o) const
{
    return divide(o, std::max({m_scale, o.m_scale, kDivMinScale}));
}

Decimal Decimal::divide(const Decimal &o, int scale) const
{
    if (m_null || o.m_null)
        return Decimal();
    if (o.m_coef == 0)
        return overflow("/");
    scale = std::clamp(scale, 0, kMaxDigits);
    // result = a/10^sa / (b/10^sb) = a * 10^(sb - sa + scale) / b, in units of 10^-scale
    const int shift = o.m_scale - m_scale + scale;
    Int num = m_coef, den = o.m_coef;
    if (shift >= 0) {
        if (!rescale(num, 0, shift, &num))
            return overflow("/");
    } else if (!rescale(den, 0, -shift, &den)) {
        return overflow("/");
    }
    const Int q = divRound(num, den);
    return tooBig(q) ? overflow("/") : Decimal(q, scale, false);
}

int Decimal::compare(const Decimal &o) const
{
    if (m_null || o.m_null)
        return int(!m_null) - int(!o.m_null);
    const int s = std::max(m_scale, o.m_scale);
    Int a, b;
    // A coefficient that cannot be scaled up is larger in magnitude than any the other can hold.
    if (!rescale(m_coef, m_scale, s, &a))
        return m_coef < 0 ? -1 : 1;
    if (!rescale(o.m_coef, o.m_scale, s, &b))
        return o.m_coef < 0 ? 1 : -1;
    return (a > b) - (a < b);
}

}   // namespace korvo
