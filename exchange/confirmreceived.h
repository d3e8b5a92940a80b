#pragma once

#include "platform/data/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korvo {

class Connection;

// Kinds of received documents that the member acts on, and the actions: an order request is
// confirmed ("1" to "0", "5" to "6"), or confirmed as one without lines (to "0"; refused when it
// has lines); a delivery statement or a sales tax invoice is received ("1" to "0"); a request
// for quotation is answered ("1" to "0") or declined ("1" to "2").
enum class ReceivedKind { Order, Statement, TaxInvoice, Quotation };
enum class ReceivedAction { Confirm, ConfirmWithoutLines, Receive, Answer, Decline };

// The answer of a confirmation. done: the received row, the sender's own row (on its server
// when that is another one) and the caller's own work landed together. already: the document
// was in that state before; nothing was written and the caller's own work was rolled back.
// Otherwise reason says why nothing landed (not addressed to the member, not in a state the
// action takes, the sender's server unknown or unreachable, an error of the own work).
// state is the received row's state afterwards (empty when an error ended the unit).
struct ReceivedConfirmResult
{
    bool done = false;
    bool already = false;
    QString state;
    QString reason;
};

// Acts on received document `key` (its key as the sender names it, the sender's member id
// first: sender, warehouse, date, number) in one work unit on the member's own connection
// `member`: the server checks the address and the state, changes the received row and the
// sender's row (through the one exactly-once mechanism when the sender lives on another
// server), then `ownWork`, when given, writes the member's own change that goes with it (the
// converted document, a registration, new materials) on `member`. All of it lands, or none of
// it. A unit that meets a conflict is run again whole, so `ownWork` must be repeatable.
ReceivedConfirmResult confirmReceived(Connection &member, ReceivedKind kind, const QStringList &key,
                                      ReceivedAction action,
                                      const std::function<Result<void>()> &ownWork = {});

}   // namespace korvo
