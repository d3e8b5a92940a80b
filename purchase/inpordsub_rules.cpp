/*
 * Turns the suppliers' answers into comparison rows, and one slot of those rows into order lines,
 * without touching the database or a window. quoteSlots decides which supplier sits at which
 * index; compareRows sorts the estimate lines into the same indexes and matches them;
 * quoteOrderLines reads one index back out. A slot number must therefore mean the same supplier
 * throughout, so the list given to compareRows has to be the one shown to the user.
 */
#include "purchase/inpordsub_rules.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Decimal orZero(const Decimal &d)
{
    return d.isNull() ? Decimal(0) : d;
}

// What makes two estimate lines of different slots one line under the member link.
QString memberKey(const QuoteLine &l)
{
    // The prefixes keep a material code from equalling a name, and the separator keeps "AB" with
    // "C" apart from "A" with "BC".
    if (!l.ownCode.trimmed().isEmpty())
        return u"c\x1f"_s + l.ownCode.trimmed();
    return u"n\x1f"_s + l.stname.trimmed() + u"\x1f"_s + l.stsize.trimmed() + u"\x1f"_s
           + l.stunit.trimmed();
}

// The estimate lines of each slot's supplier, in line order.
std::array<QList<QuoteLine>, kQuoteSlots> linesBySlot(const QList<QuoteSupplier> &slots,
                                                      const QList<QuoteLine> &lines)
{
    std::array<QList<QuoteLine>, kQuoteSlots> bySlot;
    for (int s = 0; s < slots.size() && s < kQuoteSlots; ++s) {
        // Lines of a supplier without a slot drop out here.
        for (const QuoteLine &l : lines)
            if (l.supplier == slots[s].mid)
                bySlot[s] << l;
        std::stable_sort(bySlot[s].begin(), bySlot[s].end(),
                         [](const QuoteLine &a, const QuoteLine &b) { return a.sno < b.sno; });
    }
    return bySlot;
}

QList<CompareRow> baseRows(const QList<RequestLine> &request,
                           const std::array<QList<QuoteLine>, kQuoteSlots> &bySlot)
{
    QList<RequestLine> ordered = request;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const RequestLine &a, const RequestLine &b) { return a.sno < b.sno; });
    QList<CompareRow> rows;
    std::array<QList<bool>, kQuoteSlots> used;
    for (int s = 0; s < kQuoteSlots; ++s)
        used[s] = QList<bool>(bySlot[s].size(), false);
    for (const RequestLine &r : ordered) {
        CompareRow row{r.sno, r.stcode, r.icode, r.stname, r.stsize, r.stunit, {}};
        bool any = false;
        const QString macode = r.macode.trimmed();
        // A blank code skips the slots altogether; otherwise blank codes would match each other.
        for (int s = 0; s < kQuoteSlots && !macode.isEmpty(); ++s) {
            for (int i = 0; i < bySlot[s].size(); ++i) {
                const QuoteLine &l = bySlot[s][i];
                if (used[s][i] || l.macode.trimmed() != macode)
                    continue;
                used[s][i] = true;
                // The quantity is the request's but the amount the estimate's, so they need not
                // agree: 10 requested and 8 quoted at 100 give 10, 100 and 800.
                row.slot[s] = {true, orZero(r.qty), orZero(l.upr), orZero(l.kumk)};
                any = true;
                break;
            }
        }
        if (any)
            rows << row;
    }
    return rows;
}

QList<CompareRow> memberRows(const std::array<QList<QuoteLine>, kQuoteSlots> &bySlot)
{
    QList<CompareRow> rows;
    QList<QString> keys;
    for (int s = 0; s < kQuoteSlots; ++s) {
        for (const QuoteLine &l : bySlot[s]) {
            const QString key = memberKey(l);
            int at = -1;
            // A row this slot has already filled is passed over, so a supplier quoting one
            // material twice gets two rows instead of overwriting the first.
            for (int i = 0; i < rows.size() && at < 0; ++i)
                if (keys[i] == key && !rows[i].slot[s].quoted)
                    at = i;
            if (at < 0) {
                rows << CompareRow{l.sno,
                                   l.ownCode.trimmed(),
                                   l.ownCode.trimmed().isEmpty() ? QString() : l.ownIcode,
                                   l.stname,
                                   l.stsize,
                                   l.stunit,
                                   {}};
                // keys runs parallel to rows, so both grow together, and rows may be sorted only
                // after the matching is finished.
                keys << key;
                at = int(rows.size()) - 1;
            }
            rows[at].slot[s] = {true, orZero(l.qty), orZero(l.upr), orZero(l.kumk)};
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CompareRow &a, const CompareRow &b) { return a.sno < b.sno; });
    return rows;
}

}   // namespace

Decimal CompareRow::shownQty() const
{
    for (const QuoteCell &c : slot)
        if (c.quoted)
            return c.qty;
    return Decimal(0);
}

QuoteSlots quoteSlots(const QList<QuoteSupplier> &suppliers)
{
    QList<QuoteSupplier> ordered = suppliers;
    // Sorting before the duplicate check makes the lowest code win. Codes compare as text, so "10"
    // comes before "9".
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QuoteSupplier &a, const QuoteSupplier &b) {
                         return a.ccode < b.ccode;
                     });
    QuoteSlots result;
    QHash<QString, bool> seen;
    for (const QuoteSupplier &s : ordered) {
        if (seen.contains(s.mid))
            continue;
        seen.insert(s.mid, true);
        // Counted even when the slots are full: seven suppliers give five slots and answered 7.
        ++result.answered;
        if (result.slots.size() < kQuoteSlots)
            result.slots << s;
    }
    return result;
}

QList<CompareRow> compareRows(const QList<RequestLine> &request, const QList<QuoteSupplier> &slots,
                              const QList<QuoteLine> &lines, QuoteLink link)
{
    const auto bySlot = linesBySlot(slots, lines);
    return link == QuoteLink::Base ? baseRows(request, bySlot) : memberRows(bySlot);
}

QList<QuoteOrderLine> quoteOrderLines(const QList<CompareRow> &rows, int slot)
{
    QList<QuoteOrderLine> lines;
    // Also catches the -1 that stands for no chosen slot.
    if (slot < 0 || slot >= kQuoteSlots)
        return lines;
    for (const CompareRow &row : rows) {
        const QuoteCell &c = row.slot[slot];
        if (!c.quoted || row.stcode.trimmed().isEmpty())
            continue;
        // The amount is worked out anew and not taken from the estimate: 10 at 100 gives 1000,
        // even where the cell's amount is 800.
        lines << QuoteOrderLine{row.stcode, row.icode, c.qty, c.upr, c.qty * c.upr};
    }
    return lines;
}

QString tooManySuppliersText(int answered)
{
    return u"견적을 보낸 거래처가 "_s + QString::number(answered)
           + u"곳입니다.\r\r거래처코드 순으로 앞의 5곳만 비교합니다."_s;
}

}   // namespace korvo
