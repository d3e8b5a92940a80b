#include "app/core/commproc.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The numeric text of an amount rounded to at most maxFraction digits, trailing fraction zeros
// dropped, the whole part grouped by thousands.
QString grouped(const Decimal &amount, int maxFraction)
{
    QString text = amount.round(maxFraction).toText();
    QString sign;
    if (text.startsWith(u'-')) {
        sign = u"-"_s;
        text.remove(0, 1);
    }
    QString whole = text, fraction;
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        whole = text.left(point);
        fraction = text.mid(point + 1);
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    if (whole.isEmpty())
        whole = u"0"_s;
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u',');
    if (whole == u"0"_s && fraction.isEmpty())
        sign.clear();
    return sign + whole + (fraction.isEmpty() ? QString() : u"."_s + fraction);
}

}   // namespace

Decimal fStrToAmount(const QString &text, bool *ok)
{
    if (ok)
        *ok = true;
    if (fIsBlank(text))
        return Decimal(0);
    QString digits;
    for (QChar c : text) {
        const bool dropped = c == u' ' || c == u'#' || c == u',' || (c >= u'A' && c <= u'Z')
                             || (c >= u'a' && c <= u'z') || c == u'[' || c == u']' || c == u'{'
                             || c == u'}';
        if (!dropped)
            digits.append(c);
    }
    digits.truncate(22);
    bool good = !digits.isEmpty();
    for (QChar c : std::as_const(digits)) {
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+'))
            good = false;
    }
    Decimal value;
    if (good) {
        // "5." reads as 5
        if (digits.endsWith(u'.'))
            digits.chop(1);
        value = Decimal::fromText(digits, &good);
        good = good && !value.isNull();
    }
    if (ok)
        *ok = good;
    return good ? value : Decimal();
}

HeaderTotals headerTotals(const Decimal &supply, const Decimal &heldTax)
{
    const Decimal s = supply.isNull() ? Decimal(0) : supply;
    const Decimal tenth = s * Decimal::fromScaled(1, 1);
    const Decimal carried = tenth.truncate(0);
    const Decimal tax = !heldTax.isNull() && heldTax == carried ? carried : tenth;
    return {s, tax, s + tax};
}

HeaderTotals carriedTotals(const Decimal &supply)
{
    const Decimal s = supply.isNull() ? Decimal(0) : supply;
    return headerTotals(s, (s * Decimal::fromScaled(1, 1)).truncate(0));
}

Decimal fTruncAmount(const Decimal &amount)
{
    return amount.truncate(0);
}

QString fFormatAmount(const Decimal &amount)
{
    if (amount.isNull() || amount.isZero())
        return {};
    return grouped(amount, 2);
}

WholeWon wholeWon(const Decimal &supply, const Decimal &tax)
{
    WholeWon w;
    w.supply = supply.isNull() ? Decimal(0) : supply.round(0);
    w.tax = tax.isNull() ? Decimal(0) : tax.round(0);
    w.total = w.supply + w.tax;
    return w;
}

QList<Decimal> wholeWonShares(const QList<Decimal> &lines, const Decimal &whole,
                              const QList<Decimal> &numbers)
{
    QList<Decimal> shares;
    if (lines.isEmpty())
        return shares;
    // Rounded down (toward minus infinity) and the fraction that was dropped.
    QList<Decimal> fractions;
    Decimal sum(0);
    for (const Decimal &line : lines) {
        const Decimal value = line.isNull() ? Decimal(0) : line;
        Decimal down = value.truncate(0);
        if (down > value)
            down -= Decimal(1);
        shares << down;
        fractions << value - down;
        sum += down;
    }
    Decimal missing = (whole.isNull() ? Decimal(0) : whole.round(0)) - sum;
    if (missing < Decimal(0) || missing > Decimal(int(lines.size()))) {
        // The stored lines do not make the document: nothing to share, each line rounded alone.
        for (int i = 0; i < lines.size(); ++i)
            shares[i] = lines[i].isNull() ? Decimal(0) : lines[i].round(0);
        return shares;
    }
    QList<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    // Largest fraction first; on a tie the lower line number, then the earlier line.
    const auto number = [&numbers](int i) {
        const Decimal n = numbers.value(i);
        return n.isNull() ? Decimal(0) : n;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (fractions[a] != fractions[b])
            return fractions[a] > fractions[b];
        return number(a) < number(b);
    });
    for (int i : order) {
        if (missing <= Decimal(0))
            break;
        shares[i] += Decimal(1);
        missing -= Decimal(1);
    }
    return shares;
}

QString wholeWonShareSql(const QString &amount, const QString &document, const QString &number)
{
    // Rounded down, plus one won for the lines ranked within the won still missing; rounded
    // alone when the lines do not make their document (as wholeWonShares).
    // Without document columns the query's rows are one document.
    const QString a = u"coalesce(%1, 0)"_s.arg(amount);
    const QString partition = document.isEmpty() ? QString() : u"partition by "_s + document;
    const QString doc = u"over (%1)"_s.arg(partition);
    const QString missing = u"(round(sum(%1) %2) - sum(floor(%1)) %2)"_s.arg(a, doc);
    return u"(case when %2 between 0 and count(*) %3 then floor(%1) + case when row_number()"
           " over (%4 order by %1 - floor(%1) desc, %5) <= %2 then 1 else 0 end"
           " else round(%1) end)"_s.arg(a, missing, doc, partition, number);
}

QString taxWonJoin(const QString &invoice, const QString &won)
{
    return u" cross join lateral korvo_whole_won(%1.tmkumk, %1.tmvat) %2 "_s.arg(invoice, won);
}

QString wholeWonTotalSql(const QString &supply, const QString &tax)
{
    return u"(select total from korvo_whole_won(%1, %2))"_s.arg(supply, tax);
}

QString fFormatNumW(const QString &text, int width, bool *ok)
{
    if (ok)
        *ok = true;
    if (text.isEmpty())
        return u"0"_s;
    bool good = false;
    const Decimal amount = fStrToAmount(text.trimmed(), &good);
    if (ok)
        *ok = good;
    if (!good)
        return {};
    return fRightAlign(grouped(amount, 0), width);
}

QString fFormatAmountW(const Decimal &amount, int width)
{
    const Decimal whole = amount.isNull() ? Decimal(0) : amount.round(0);
    return fRightAlign(whole.isZero() ? QString() : grouped(whole, 0), width);
}

QString fFormatAmountL(const QString &text, bool *ok)
{
    bool good = false;
    const Decimal amount = fStrToAmount(text, &good);
    if (ok)
        *ok = good;
    return good ? grouped(amount, 2) : QString();
}

QString fFloatToStrDef(const Decimal &amount)
{
    if (amount.isNull())
        return u"0"_s;
    const QString text = amount.toPlainText();
    return text == u"-0"_s ? u"0"_s : text;
}

}   // namespace korvo
