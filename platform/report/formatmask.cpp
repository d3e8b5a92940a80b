/*
 * Turns numbers and plain text into display text under a mask. For a number, the value becomes
 * decimal text, the mask is cut into sections, one section is parsed into a picture, and the
 * digits are rounded and laid out by it. The work is done on digit strings without the sign, so no
 * floating point enters and the minus is decided last. Edit masks take a separate path that walks
 * mask and text side by side.
 */
#include "platform/report/formatmask.h"

#include "platform/report/numbervalue.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo::report {

namespace {

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

// A semicolon inside quotes does not split. The quotes stay in the section, for parsePicture to
// drop from prefix and suffix. The result has at least one section, even for an empty mask, so
// callers may read the first one unchecked.
QStringList splitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

QString unquote(const QString &literal)
{
    QString out;
    for (const QChar c : literal)
        if (c != u'"' && c != u'\'')
            out += c;
    return out;
}

// Adds one unit in the last place of a digit string; "99" becomes "100".
QString incremented(QString digits)
{
    // Carries from the right: "1299" turns both nines to 0 and ends at "1300". Only when the carry
    // runs off the left end does the string grow by a digit.
    int i = digits.size() - 1;
    while (i >= 0) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
            --i;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    return u'1' + digits;
}

bool hasNonZeroDigit(const QString &digits)
{
    for (const QChar c : digits)
        if (c >= u'1' && c <= u'9')
            return true;
    return false;
}

struct Picture
{
    QString prefix, suffix;
    bool grouping = false;
    int minInteger = 0;
    int minFraction = 0;
    int maxFraction = 0;
};

// For "#,##0.0#" this gives grouping, minInteger 1, minFraction 1 and maxFraction 2. A section
// without placeholders becomes all prefix.
Picture parsePicture(const QString &section)
{
    Picture p;
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (isPlaceholder(section[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        p.prefix = unquote(section);
        return p;
    }
    // A point beyond the last placeholder is ordinary suffix text, unless it follows that
    // placeholder directly.
    int point = section.indexOf(u'.', first);
    if (point > last)
        point = -1;
    // A point right after the last placeholder still belongs to the number ("#,###.").
    if (point < 0 && last + 1 < section.size() && section[last + 1] == u'.')
        point = last + 1;
    p.prefix = unquote(section.left(first));
    const int integerEnd = point >= 0 ? point : last + 1;
    p.suffix = unquote(section.mid(std::max(last, point) + 1));
    // From the first '0' on, each placeholder forces a digit, so "0##" asks for three integer
    // digits just as "000" does.
    bool zeroSeen = false;
    for (int i = first; i < integerEnd; ++i) {
        const QChar c = section[i];
        if (c == u',')
            p.grouping = true;
        if (c == u'0')
            zeroSeen = true;
        if (zeroSeen && isPlaceholder(c))
            ++p.minInteger;
    }
    if (point >= 0) {
        for (int i = point + 1; i <= last; ++i) {
            if (!isPlaceholder(section[i]))
                continue;
            ++p.maxFraction;
            // The last '0' sets the minimum, so a '#' before it must show as well: ".#0" has a
            // minimum of 2.
            if (section[i] == u'0')
                p.minFraction = p.maxFraction;
        }
    }
    return p;
}

// Formats the absolute value given by its integer and fraction digits.
QString applyPicture(const Picture &p, QString integer, QString fraction, bool *roundedToZero)
{
    if (fraction.size() > p.maxFraction) {
        // The first dropped digit alone decides. As the sign is not here, rounding up means away
        // from zero.
        const bool up = fraction[p.maxFraction] >= u'5';
        fraction.truncate(p.maxFraction);
        if (up) {
            // Integer and fraction are incremented as one string so that a carry crosses the
            // point: 9.995 at two digits goes from "999" to "1000", then splits into "10" and
            // "00".
            const QString all = incremented(integer + fraction);
            integer = all.left(all.size() - fraction.size());
            fraction = all.right(fraction.size());
        }
    }
    while (fraction.size() > p.minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (fraction.size() < p.minFraction)
        fraction += u'0';
    int lead = 0;
    while (lead < integer.size() && integer[lead] == u'0')
        ++lead;
    // A zero integer part becomes empty here, and only minInteger brings zeros back: 0.5 shows as
    // ".5" under "#.##" and as "0.5" under "0.##". The zero test has to come before that padding,
    // as it relies on the empty string.
    integer = integer.mid(lead);
    *roundedToZero = integer.isEmpty() && !hasNonZeroDigit(fraction);
    while (integer.size() < p.minInteger)
        integer.prepend(u'0');
    if (p.grouping) {
        // Runs after padding, so filled zeros are grouped too: 12 under "0,000" gives "0,012".
        // Going from right to left keeps the remaining positions valid.
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, u',');
    }
    QString out = p.prefix + integer;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    return out + p.suffix;
}

}   // namespace

QString formatNumber(const QVariant &value, const QString &mask)
{
    const Decimal number = numberOf(value);
    if (number.isNull())
        return value.toString();
    const QString decimal = number.toText();
    if (mask.isEmpty())
        return decimal;
    const bool negative = decimal.startsWith(u'-');
    const QString absolute = negative ? decimal.mid(1) : decimal;
    const int dot = absolute.indexOf(u'.');
    const QString integer = dot >= 0 ? absolute.left(dot) : absolute;
    const QString fraction = dot >= 0 ? absolute.mid(dot + 1) : QString();
    // Tests the value before rounding, so 0.001 does not select the zero section.
    const bool zero = !hasNonZeroDigit(absolute);

    const QStringList sections = splitSections(mask);
    bool roundedToZero = false;
    if (zero && sections.size() >= 3 && !sections[2].isEmpty())
        return applyPicture(parsePicture(sections[2]), integer, fraction, &roundedToZero);
    // The negative section brings its own sign or brackets, so no minus is added for it. With the
    // first section a minus is put in front unless all shown digits are zero: -0.001 under "0.00"
    // gives "0.00".
    const bool ownNegative = negative && sections.size() >= 2 && !sections[1].isEmpty();
    const Picture picture = parsePicture(ownNegative ? sections[1] : sections[0]);
    const QString text = applyPicture(picture, integer, fraction, &roundedToZero);
    return negative && !ownNegative && !roundedToZero ? u'-' + text : text;
}

int maskFractionDigits(const QString &mask)
{
    return parsePicture(splitSections(mask).value(0)).maxFraction;
}

Decimal numberAsShown(const QVariant &value, const QString &mask)
{
    const Decimal number = numberOf(value);
    // An empty mask shows the number in full; without this test it would count as zero fraction
    // digits and round to a whole number.
    if (number.isNull() || mask.isEmpty())
        return number;
    return number.round(maskFractionDigits(mask));
}

QString formatEditMask(const QString &text, const QString &mask)
{
    const QStringList parts = mask.split(u';');
    const QString pattern = parts.value(0);
    // Says whether a literal in the mask also uses up a character of the text. "123456" with "0"
    // and "123-456" with "1" both give "123-456" under "999-999".
    const bool literalsInText = parts.size() > 1 && parts[1].trimmed() == u"1"_s;
    const QChar blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2][0] : u' ';
    static const QString placeholders = u"09#LlAaCc"_s;

    QString out;
    int pos = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c == u'!' || c == u'>' || c == u'<')
            continue;   // trimming and case switches do not change what is shown here
        // The escape lets a placeholder letter stand for itself: "\A" puts out an A and takes no
        // character as input.
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += pattern[++i];
            if (literalsInText)
                ++pos;
            continue;
        }
        if (placeholders.contains(c)) {
            // Text that is too short is filled with the blank, so the result keeps the mask's full
            // length; surplus text is left out.
            out += pos < text.size() ? text[pos] : blank;
            ++pos;
        } else {
            out += c;
            if (literalsInText)
                ++pos;
        }
    }
    return out;
}

}   // namespace korvo::report
