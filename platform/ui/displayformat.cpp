/*
 * Formats decimal numbers by working on their digits as text, so no value passes through binary
 * floating point. parse() splits the input into sign, integer digits and fraction; a section of
 * the mask is chosen by sign and zero, its placeholders are cut out by sectionBody(), and the
 * fraction is rounded to the places they allow. formatNumber() then adds padding, separators and
 * surrounding text, while roundedAsShown() returns the bare number. The choice of section is
 * written out in both formatNumber() and sectionFor(), and the two must agree for the results to
 * match.
 */
#include "platform/ui/displayformat.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

struct Number
{
    bool negative = false;
    QString digits;   // integer digits, no leading zeros ("" for zero)
    QString fraction;
    bool isZero() const { return digits.isEmpty() && fraction.count(u'0') == fraction.size(); }
};

// Accepts an optional sign, ASCII digits and one point, with digits on at least one side: ".5" and
// "5." pass, "." and "1,234" do not. On false, n may be partly filled and is not to be used.
bool parse(const QString &text, Number *n)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        n->negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(u'.');
    QString whole = dot < 0 ? t : t.left(dot);
    const QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    for (const QString &part : {whole, fraction}) {
        for (QChar c : part) {
            if (!c.isDigit() || c.unicode() > 127)
                return false;
        }
    }
    // isZero() relies on this: a zero integer part has to be the empty string.
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    n->digits = whole;
    n->fraction = fraction;
    return true;
}

// Adds one unit in the last place of digits.fraction (carrying into the integer digits).
void roundUp(Number *n)
{
    QString all = n->digits + n->fraction;
    qsizetype i = all.size() - 1;
    for (; i >= 0; --i) {
        if (all[i] == u'9') {
            all[i] = u'0';
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    // The carry ran through every digit: "9.99" becomes "000", then "1000", and splits into "10"
    // and "00". With no digits at all, as when 0.5 is rounded to a whole number, the result is
    // simply "1".
    if (i < 0)
        all.prepend(u'1');
    const qsizetype intLen = all.size() - n->fraction.size();
    n->digits = all.left(intLen);
    n->fraction = all.mid(intLen);
    while (n->digits.startsWith(u'0'))
        n->digits.remove(0, 1);
}

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

// The number of decimals a mask section shows at most and at least.
struct Places
{
    int minFrac = 0, maxFrac = 0;
};

Places fractionPlaces(const QString &fracMask)
{
    Places p;
    for (QChar c : fracMask) {
        // A "0" is a required place only while no "#" came before it: "0#" gives at least 1 and at
        // most 2, "0#0" at least 1 and at most 3.
        if (c == u'0' && p.minFrac == p.maxFrac)
            ++p.minFrac;
        if (isPlaceholder(c))
            ++p.maxFrac;
    }
    return p;
}

// Rounds half away from zero to maxFrac decimals.
void roundFraction(Number *n, int maxFrac)
{
    if (n->fraction.size() > maxFrac) {
        // The first dropped digit decides alone, and the sign is kept apart, so 2.345 and -2.345
        // at two places become 2.35 and -2.35.
        const bool up = n->fraction.at(maxFrac) >= u'5';
        n->fraction.truncate(maxFrac);
        if (up)
            roundUp(n);
    }
}

// The placeholders of a mask section (from the first to the last), or empty when it has none.
QString sectionBody(const QString &mask, QString *prefix = nullptr, QString *suffix = nullptr)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // Commas and points count only after the first placeholder; earlier ones belong to the
        // prefix. "(#,##0)" gives the prefix "(", the body "#,##0" and the suffix ")".
        if (isPlaceholder(mask[i]) || ((mask[i] == u',' || mask[i] == u'.') && first >= 0)) {
            if (first < 0)
                first = i;
            if (isPlaceholder(mask[i]) || mask[i] == u'.')
                last = i;
        }
    }
    if (first < 0)
        return {};
    if (prefix)
        *prefix = mask.left(first);
    if (suffix)
        *suffix = mask.mid(last + 1);
    return mask.mid(first, last - first + 1);
}

// The section of a mask that shows n ("positive;negative;zero").
QString sectionFor(const Number &n, const QStringList &sections)
{
    if (sections.size() >= 3 && n.isZero())
        return sections.at(2);
    if (sections.size() >= 2 && n.negative && !n.isZero())
        return sections.at(1);
    return sections.at(0);
}

QString formatSection(Number n, const QString &mask, bool withSign)
{
    QString prefix, suffix;
    const QString body = sectionBody(mask, &prefix, &suffix);
    // A section without placeholders is shown as it stands, so an empty zero section leaves zero
    // blank.
    if (body.isEmpty())
        return mask;
    const qsizetype dot = body.indexOf(u'.');
    const QString intMask = dot < 0 ? body : body.left(dot);
    const QString fracMask = dot < 0 ? QString() : body.mid(dot + 1);
    const bool grouping = intMask.contains(u',');

    int minInt = 0;
    const qsizetype firstZero = intMask.indexOf(u'0');
    // Every placeholder from the first "0" on is a required digit: "#,##0" asks for one, "0,000"
    // for four.
    if (firstZero >= 0) {
        for (qsizetype i = firstZero; i < intMask.size(); ++i)
            minInt += isPlaceholder(intMask[i]) ? 1 : 0;
    }
    const Places places = fractionPlaces(fracMask);
    roundFraction(&n, places.maxFrac);
    while (n.fraction.size() > places.minFrac && n.fraction.endsWith(u'0'))
        n.fraction.chop(1);
    while (n.fraction.size() < places.minFrac)
        n.fraction.append(u'0');

    QString whole = n.digits;
    while (whole.size() < minInt)
        whole.prepend(u'0');
    // Comes after the padding so that added zeros are grouped too: 5 under "0,000" gives "0,005".
    // Going from right to left keeps the remaining positions valid: "1234567" takes commas at 4,
    // then at 1.
    if (grouping) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    }
    QString text = whole;
    if (!n.fraction.isEmpty())
        text += u'.' + n.fraction;
    if (text.isEmpty())
        return QString();   // zero under a mask of optional digits only
    // Tested after rounding, so -0.4 under "#,##0" shows "0" without a minus.
    const bool zero = n.isZero();
    return (withSign && n.negative && !zero ? u"-"_s : QString()) + prefix + text + suffix;
}

}   // namespace

QString formatNumber(const QString &numericText, const QString &mask)
{
    Number n;
    if (!parse(numericText, &n))
        return numericText;
    const QStringList sections = mask.split(u';');
    if (sections.size() >= 3 && n.isZero())
        return formatSection(n, sections.at(2), false);
    // The negative section brings its own sign or brackets, so none is added: -1234.5 under
    // "#,##0;(#,##0)" gives "(1,235)".
    if (sections.size() >= 2 && n.negative && !n.isZero())
        return formatSection(n, sections.at(1), false);
    return formatSection(n, sections.at(0), true);
}

QString roundedAsShown(const QString &numericText, const QString &mask)
{
    Number n;
    if (mask.isEmpty() || !parse(numericText, &n))
        return numericText;
    const QString body = sectionBody(sectionFor(n, mask.split(u';')));
    const qsizetype dot = body.indexOf(u'.');
    roundFraction(&n, fractionPlaces(dot < 0 ? QString() : body.mid(dot + 1)).maxFrac);
    // Trailing zeros go even where the mask requires them: 2.50 under "0.00" gives "2.5".
    while (n.fraction.endsWith(u'0'))
        n.fraction.chop(1);
    // Checked after rounding, so a small negative number gives "0" and not "-0".
    if (n.isZero())
        return u"0"_s;
    return (n.negative ? u"-"_s : QString()) + (n.digits.isEmpty() ? u"0"_s : n.digits)
           + (n.fraction.isEmpty() ? QString() : u'.' + n.fraction);
}

}   // namespace korvo
