#pragma once

#include "platform/data/decimal.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// The pure rules of the tax-invoice windows: sides, payment kinds, line arithmetic, locks.
// Table-tested without widgets or a database.

// The trade side of an invoice (taxmast.tmkind).
enum class TradeSide { Purchase, Sales };

QString sideCode(TradeSide side);   // "0" purchase, "1" sales

// The payment kinds (taxdetail.tdgubn) a line of the side accepts, with their names, and the
// kind a new line starts with ("5" sales, "3" purchase).
QStringList paymentKinds(TradeSide side);
QStringList paymentKindNames(TradeSide side);
QString defaultPaymentKind(TradeSide side);
// The kind whose split amounts stay as entered ("6" 수금, "1" 지급).
QString paymentKindKeepingSplit(TradeSide side);

// What the check before a line is posted says.
enum class LineKindCheck { Ok, Blank, Wrong };
LineKindCheck checkLineKind(TradeSide side, const QString &kind);

// The line's amounts as they follow a change. `taxed`: the invoice's taxation kind shows 과세
// (tmgubn "0"); otherwise the tax stays as typed.
struct LineAmounts
{
    Decimal kumk, vat, tkumk;
};
// A changed supply amount: the tax is 10 % of it, not rounded, when taxed; the total follows.
LineAmounts amountsAfterKumk(const Decimal &kumk, const Decimal &typedVat, bool taxed);
// The split of a line's total into tdhkumk and tdnkumk when it is posted: every kind but the
// side's "keeping" kind gets (total, 0); that one keeps what was entered (nullopt).
std::optional<std::pair<Decimal, Decimal>> splitAmounts(TradeSide side, const QString &kind,
                                                        const Decimal &total);

// What decides how far a shown invoice may be changed.
struct TaxLockInput
{
    TradeSide side = TradeSide::Sales;
    bool viewOnly = false;   // the menu entry's Tag is 1
    bool dateOpen = true;    // fSlipOpen of the invoice date (true on a day without invoices)
    QString sendState;       // tmcchk: "3" new, "1" sent, "0" confirmed by the buyer
};

// What the window enables.
struct TaxLock
{
    bool insert = false;    // "계산서추가"
    bool edit = false;      // the person, invoice and totals panels and the line grid
    bool remove = false;    // "계산서삭제"
    bool discard = false;   // "폐기처리"
    bool send = false;      // the send button (sales)
    QString status;         // the red status label (sales)

    bool operator==(const TaxLock &) const = default;
};

// - view only: nothing but showing and printing;
// - a closed date: nothing (a closed invoice is not discarded either, on both sides);
// - sales, sent ("1") or confirmed ("0"): a new invoice and the discard only, with the label;
// - otherwise everything.
TaxLock taxInvoiceLock(const TaxLockInput &input);

// Whether a line of the shown invoice may be deleted: refused silently when "계산서추가" is
// disabled; a sales invoice that was sent or confirmed refuses with the message (nullopt: allowed).
struct LineDeleteRefusal
{
    QString message;   // empty: refused without a message
};
std::optional<LineDeleteRefusal> lineDeleteRefusal(TradeSide side, bool insertEnabled,
                                                   const QString &sendState);

// The invoice print's key: date (8) + number (4) + side + the 청구/영수 index ("0" or "1").
QString taxPrintDateNo(const QString &date8, const QString &number, TradeSide side, int claimIndex);

}   // namespace korvo
