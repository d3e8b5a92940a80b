#pragma once

#include "exchange/confirmreceived.h"
#include "exchange/partnerregister.h"
#include "platform/data/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

class Connection;

// The key of a sales tax invoice that a supplier sent to the member, as the supplier names it:
// the supplier's member id, its warehouse, the invoice's date and number (its side is sales).
struct SupplierInvoiceKey
{
    QString sender;
    QString scode;
    QString date;
    QString no;

    QStringList list() const { return {sender, scode, date, no}; }
};

// The supply amounts and taxes of an invoice's lines, in the order the invoice prints them, with
// their line numbers (ties of the shares go to the lower number).
struct LineAmounts
{
    QList<Decimal> supplies;
    QList<Decimal> taxes;
    QList<Decimal> numbers;
};

// The received lines' whole-won supply amounts and taxes from their stored ones: their shares
// (wholeWonShares) of the invoice's whole-won supply and tax, so that the lines add up to the
// invoice as it was printed and sent. The inbox shows them and writeReceivedInvoice writes them.
LineAmounts receivedLineShares(const LineAmounts &stored, const Decimal &supply,
                               const Decimal &tax);

// What the member chose for the purchase invoice made from a received one.
struct ReceivedInvoiceRequest
{
    SupplierInvoiceKey invoice;
    QString memberId;
    QString defaultScode;       // the warehouse when the supplier named none of the member's
    QString serverDate;         // the lines' date; the registration's date
    PartnerCustomer supplier;   // the supplier's customer code, or a new one to register
};

// The answer: `confirm` as confirmReceived tells it; when done, the purchase invoice's key.
struct ReceivedInvoiceResult
{
    ReceivedConfirmResult confirm;
    QString scode;
    QString number;
    QString customer;
};

// Turns the received sales invoice into the member's own purchase invoice in one work unit on
// the member's connection: the supplier registered as customer (kind "1") when new; the header
// under the next purchase number of the warehouse the supplier named (tmcscode, else the head
// office) and the invoice's date, with the supplier's header values (counts whole, every amount
// column carried into the column of the same name, except that supply, tax and total are the
// invoice's whole-won figures as it was printed and sent), addressed back to the supplier
// (tmcmid, tmcscode) and new ("3"); one line per received line with the payment kind "3", the
// price whole (halves to the even number), supply amount and tax the line's shares of the
// invoice's (receivedLineShares), the total their sum and the credit split (tdhkumk the total,
// tdnkumk 0), so that the copy adds up to what the supplier counts; and the
// received invoice confirmed on both sides. All of it lands or nothing does; an invoice taken
// meanwhile (another computer, a retry) answers `already` and writes nothing.
ReceivedInvoiceResult writeReceivedInvoice(Connection &conn, const ReceivedInvoiceRequest &request);

}   // namespace korvo
