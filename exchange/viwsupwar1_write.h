#pragma once

#include "exchange/confirmreceived.h"
#include "exchange/partnerregister.h"
#include "platform/data/result.h"

#include <QString>

#include <functional>

namespace korvo {

class Connection;

// The key of a delivery statement that a supplier addressed to the member, as the supplier
// names it: the supplier's member id, its warehouse, the statement's date and number.
struct SupplierStatementKey
{
    QString sender;
    QString scode;
    QString date;
    QString no;

    QStringList list() const { return {sender, scode, date, no}; }
};

// What the waiting-statements inbox hands its receipt dialog ("frmViwSupWar1"): the statement
// under its cursor and the statement's receiving warehouse (blank: the dialog asks for one).
struct StatementToReceive
{
    SupplierStatementKey statement;
    QString warehouse;
};
// The receipt dialog's result when the statement was received elsewhere meanwhile (nothing
// written; the inbox reads its list again). A written receipt closes it with Accepted.
inline constexpr int kStatementReceivedElsewhere = 2;

// What the member chose for the goods receipt of a received statement.
struct StatementReceiptRequest
{
    SupplierStatementKey statement;
    QString memberId;
    QString warehouse;          // the receipt's warehouse
    QString date;               // the receipt's date, "yyyymmdd"
    PartnerCustomer supplier;   // the supplier's customer code, or a new one to register
};

// The answer: `confirm` as confirmReceived tells it; when done, the receipt's number and the
// supplier's customer code.
struct StatementReceiptResult
{
    ReceivedConfirmResult confirm;
    QString number;
    QString customer;
};

// Turns the received statement into a goods receipt of the member, in one work unit on the
// member's connection: the supplier as customer (kind "1", dated the receipt date) when new,
// the receipt header (state "3"), one line per statement line under the member's material of
// the same name, size and unit (made when missing), quantities, unit prices and amounts as the
// supplier stored them (their fractions kept, so the lines add up to the statement); order
// links from each line to the member's order line it was made from; the header's totals from
// the written lines as the receipt window makes them (the statement's tax kept where it is
// their tenth with its fraction dropped); and the statement received on both sides. All of it
// lands or nothing does; a statement received meanwhile (another computer, a retry) answers
// `already` and writes nothing. A statement line whose material or cost item the supplier's
// rows do not name refuses the whole conversion, naming the line. `progress` is told the
// number of lines written.
StatementReceiptResult
writeStatementReceipt(Connection &conn, const StatementReceiptRequest &request,
                      const std::function<void(int done, int total)> &progress = {});

}   // namespace korvo
