#pragma once

// The texts of the tax-invoice page, decided apart from drawing: the digit boxes of the amounts
// and the serial number, the four item rows, and long party values on two lines cut by bytes of
// the Korean code page. Pure functions, shared by the one-invoice print and the range prints.
#include "app/core/commproc.h"
#include "platform/data/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace korvo {

// A number in `boxes` one-character boxes, right-aligned: the shortest text of the value with
// blanks in front. `blankCount` is the number of boxes left blank. A value whose text is longer
// than the boxes does not fit (fits false, no boxes).
struct TaxDigitBoxes
{
    bool fits = true;
    int blankCount = 0;
    QStringList boxes;
};
TaxDigitBoxes taxDigitBoxes(const Decimal &value, int boxes);

// One line of an invoice as stored.
struct TaxInvoiceLine
{
    QString name, size;
    Decimal qty, price, amount, vat;
    Decimal no;   // the line number: ties of the whole-won shares go to the lower
};

// The seven cells of an item row: month.day, name, size, quantity, unit price, supply amount,
// tax.
using TaxItemRow = std::array<QString, 7>;

// The four item rows for an invoice of that date ("yyyymmdd") whose printed amounts are `won`.
// The lines' supply amounts and taxes print as their whole-won shares of the invoice's
// (wholeWonShares), so that the items add up to the printed supply amount and tax. Up to four
// lines print as they are; with more, row 4 shows the fourth line's name followed by "外" and the
// supply amount and tax summed over lines 4 to the last; its size, quantity and price stay empty.
// Names are cut at 25 bytes and sizes at 15, quantities keep their decimals, prices print in
// whole won, amounts are grouped; zero leaves a cell empty.
QList<TaxItemRow> taxItemRows(const QString &date8, const QList<TaxInvoiceLine> &lines,
                              const WholeWon &won);

// A party value on one line, or cut into two when its bytes pass the limit of its block.
struct TaxPartyText
{
    bool split = false;
    QString line1, line2;   // line1 alone when not split
};
TaxPartyText taxPartySplit(const QString &value, int limit);

// The party values of a block in this order, with their byte limits per block.
enum class TaxPartyField { Name, Owner, Address, Status, Item };
int taxPartyLimit(TaxPartyField field, bool rightBlock);

// "yyyymmdd" + number (4) + side ("1" sales, "0" purchase) + claim ("0" 청구, "1" 영수).
struct TaxPrintKey
{
    bool valid = false;
    QString date, number;
    bool sales = true;
    bool receipt = true;   // circle "영수"; false: "청구"
};
TaxPrintKey taxPrintKey(const QString &dateNo14);

}   // namespace korvo
