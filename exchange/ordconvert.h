#pragma once

#include "platform/data/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

class Connection;

// The conversions of received order requests into the member's own documents, shared by the
// order-request inboxes and their statement dialogs:
//   - confirm a request: the member's confirmed copy (ord2mast/ord2detail) and the request's
//     confirmation on both sides ("1" to "0", "5" to "6"), optionally with the delivery
//     statement made from the new copy, all in one work unit;
//   - a delivery statement from a confirmed copy, with the copy's lines marked carried;
//   - deleting a confirmed copy into ord2history.
// Numbers come from the server's numbering inside the unit; nothing is left half written.

// A received request, as its orderer names it.
struct OrderRequestKey
{
    QString sender, scode, date, no;
    QStringList list() const { return {sender, scode, date, no}; }
};

// The member's confirmed copy (its own warehouse, date and number).
struct OrderCopyKey
{
    QString scode, date, no;
};

// Where a new document goes: warehouse and date "yyyymmdd".
struct DocPlace
{
    QString scode, date;
};

struct OrderConvertOutcome
{
    enum Status {
        Done,              // everything written
        Already,           // the request was confirmed before (here or on another computer)
        NotCustomer,       // the orderer is no customer of the member
        MissingMaterial,   // lines whose material the orderer's rows do not name (in `detail`)
        Failed,            // a server error or refusal (in `detail`); nothing written
    };
    Status status = Failed;
    QString detail;
    QString copyNo;        // the new copy's number
    QString statementNo;   // the new statement's number
    QString customer;      // the member's customer code of the orderer (with a statement)
};

// Confirms request `request` with its copy in `copy` (remark `omrefer`), and, when `statement`
// is given, writes the statement from the copy there too (the copy's lines then carried).
OrderConvertOutcome confirmOrderRequest(Connection &member, const OrderRequestKey &request,
                                        const DocPlace &copy, const QString &omrefer,
                                        const std::optional<DocPlace> &statement = {});

// The delivery statement from confirmed copy `copy` in `statement`; the copy's lines are marked
// carried.
OrderConvertOutcome statementFromCopy(Connection &member, const OrderCopyKey &copy,
                                      const DocPlace &statement);

// Confirms a request that has no lines, without a copy.
OrderConvertOutcome confirmEmptyRequest(Connection &member, const OrderRequestKey &request);

// Moves the copy into ord2history (user `userId`) and deletes it; false when it was gone.
Result<bool> deleteOrderCopy(Connection &member, const OrderCopyKey &copy, const QString &userId);

}   // namespace korvo
