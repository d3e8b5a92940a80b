#pragma once

#include "platform/data/decimal.h"

#include <QList>
#include <QString>

#include <array>

namespace korvo {

// The comparison of quotations as pure rules: which suppliers get a slot, how the lines of
// their estimates meet the lines of the request, and which lines an order from one slot gets.

inline constexpr int kQuoteSlots = 5;

// How an estimate line finds its line of the comparison: "기준자재 연결" through the
// base-material code of the supplier's and the requester's material, "회원자재 연결" through
// the supplier's material name, size and unit.
enum class QuoteLink { Base, Member };

// A supplier that answered the request: its member id, the requester's customer code and name
// for it, and its (latest) estimate with the estimate's totals.
struct QuoteSupplier
{
    QString mid, ccode, cname;
    QString emdate, emno;
    Decimal kumk, vat, tkumk;
};

// A line of the request with the requester's material.
struct RequestLine
{
    Decimal sno;
    QString stcode, icode, stname, stsize, stunit, macode;
    Decimal qty;
};

// A line of a supplier's estimate with the supplier's material, and the requester's material
// of the same name, size and unit (empty when the requester has none).
struct QuoteLine
{
    QString supplier;
    Decimal sno;
    QString stname, stsize, stunit, macode;
    Decimal qty, upr, kumk;
    QString ownCode, ownIcode;
};

// What one slot quoted for one line of the comparison.
struct QuoteCell
{
    bool quoted = false;
    Decimal qty, upr, kumk;
};

// A line of the comparison: the requester's material (code and class empty when a supplier's
// material has no counterpart) and each slot's quotation.
struct CompareRow
{
    Decimal sno;
    QString stcode, icode, stname, stsize, stunit;
    std::array<QuoteCell, kQuoteSlots> slot;

    // The quantity the grid shows: that of the first slot that quoted the line.
    Decimal shownQty() const;
};

// The slots: one per supplier (its lowest customer code when it is the customer under several
// codes), in the order of the customer codes, the first five of them. `answered` counts the
// suppliers, so a caller can tell the user that some were left out.
struct QuoteSlots
{
    QList<QuoteSupplier> slots;
    int answered = 0;
};
QuoteSlots quoteSlots(const QList<QuoteSupplier> &suppliers);

// The lines of the comparison. Every estimate line is matched to at most one line of the
// comparison and every line gets at most one estimate line per slot, in line order, so nothing
// is ever added up:
//   Base    one line per request line that some slot quoted; a slot's estimate line belongs to
//           the first request line (by line number) with the same non-blank base-material code
//           that has none of that slot yet; its quantity is the request's, price and amount
//           the estimate's.
//   Member  one line per estimate line; lines of different slots share a line when they name
//           the same requester material (or, without one, the same name, size and unit); the
//           line number is the first estimate line's; quantity, price and amount the estimate's.
QList<CompareRow> compareRows(const QList<RequestLine> &request, const QList<QuoteSupplier> &slots,
                              const QList<QuoteLine> &lines, QuoteLink link);

// A line of a purchase order made from one slot.
struct QuoteOrderLine
{
    QString stcode, icode;
    Decimal qty, upr, kumk;
};

// The order lines of slot `slot` (0 to 4): every line the slot quoted that has a requester
// material, with that slot's quantity and price and the amount quantity × price (decimals kept).
QList<QuoteOrderLine> quoteOrderLines(const QList<CompareRow> &rows, int slot);

// The message when more suppliers answered than there are slots.
QString tooManySuppliersText(int answered);

}   // namespace korvo
