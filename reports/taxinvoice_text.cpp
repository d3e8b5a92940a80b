/*
 * Turns invoice values into the texts of the printed page: digits spread over boxes, item rows
 * whose amounts add up to the printed ones, and party values cut by bytes. It also takes apart the
 * 14-character print key. The functions keep no state between calls.
 */
#include "reports/taxinvoice_text.h"

#include "app/core/commproc.h"
#include "platform/os/cp949.h"

using namespace Qt::StringLiterals;

namespace korvo {

TaxDigitBoxes taxDigitBoxes(const Decimal &value, int boxes)
{
    TaxDigitBoxes out;
    const QString text = value.toPlainText();
    if (text.size() > boxes) {
        out.fits = false;
        return out;
    }
    // For 1250000 in ten boxes, three stay blank and the digits fill the rest.
    out.blankCount = int(boxes - text.size());
    const QString padded = QString(out.blankCount, u' ') + text;
    for (const QChar ch : padded)
        out.boxes << (ch == u' ' ? QString() : QString(ch));
    return out;
}

namespace {

// The shortest text of a quantity (decimals kept, no trailing zeros); empty for 0 or null.
QString taxQuantityText(const Decimal &qty)
{
    if (qty.isNull() || qty == Decimal(0))
        return {};
    return qty.toPlainText();
}

// An amount of an item row in whole won, as the invoice window's grid shows it.
QString taxAmountText(const Decimal &amount)
{
    return amount.isNull() ? QString() : fFormatAmount(amount.round(0));
}

TaxItemRow taxItemRowOf(const QString &day, const TaxInvoiceLine &line, const Decimal &amount,
                        const Decimal &vat)
{
    return {day,
            fCopyB(line.name, 1, 25),
            fCopyB(line.size, 1, 15),
            taxQuantityText(line.qty),
            taxAmountText(line.price),
            taxAmountText(amount),
            taxAmountText(vat)};
}

}   // namespace

QList<TaxItemRow> taxItemRows(const QString &date8, const QList<TaxInvoiceLine> &lines,
                              const WholeWon &won)
{
    const QString day = date8.mid(4, 2) + u'.' + date8.mid(6, 2);
    QList<Decimal> amounts, vats, numbers;
    for (const TaxInvoiceLine &line : lines) {
        amounts << line.amount;
        vats << line.vat;
        numbers << line.no;
    }
    // The shares are worked out over all lines before any are folded into row 4; otherwise the
    // rows would not add up to the invoice.
    amounts = wholeWonShares(amounts, won.supply, numbers);
    vats = wholeWonShares(vats, won.tax, numbers);
    QList<TaxItemRow> rows;
    for (int i = 0; i < lines.size() && i < 4; ++i)
        rows.append(taxItemRowOf(day, lines[i], amounts[i], vats[i]));
    if (lines.size() > 4) {
        Decimal amount(0), vat(0);
        for (int i = 3; i < lines.size(); ++i) {
            amount += amounts[i];
            vat += vats[i];
        }
        TaxItemRow &last = rows[3];
        // The cut at 23 bytes leaves room for the two bytes of "外" within the 25 of a name.
        last[1] = fCopyB(lines[3].name, 1, 23) + u"外"_s;
        last[2].clear();
        last[3].clear();
        last[4].clear();
        last[5] = taxAmountText(amount);
        last[6] = taxAmountText(vat);
    }
    return rows;
}

TaxPartyText taxPartySplit(const QString &value, int limit)
{
    const int bytes = cp949::byteLength(value);
    if (bytes <= limit)
        return {false, value, {}};
    // With a limit of 16, a value of 20 bytes puts bytes 1 to 16 on the first line and the rest on
    // the second.
    return {true, fCopyB(value, 1, limit), fCopyB(value, limit + 1, bytes)};
}

int taxPartyLimit(TaxPartyField field, bool rightBlock)
{
    // Both tables are indexed by TaxPartyField and must keep its order.
    static constexpr int left[] = {16, 8, 36, 16, 18};
    static constexpr int right[] = {18, 8, 38, 16, 20};
    const int i = int(field);
    return rightBlock ? right[i] : left[i];
}

TaxPrintKey taxPrintKey(const QString &dateNo14)
{
    TaxPrintKey key;
    // A key of another length comes back with valid false and the other fields at their defaults.
    if (dateNo14.size() != 14)
        return key;
    key.date = dateNo14.left(8);
    key.number = dateNo14.mid(8, 4);
    // "20240131000511" reads as invoice 0005 of 20240131, sales, receipt; only "0" selects the
    // other side or claim.
    key.sales = dateNo14.at(12) != u'0';
    key.receipt = dateNo14.at(13) != u'0';
    key.valid = true;
    return key;
}

}   // namespace korvo
