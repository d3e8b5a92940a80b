#pragma once

#include "platform/data/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korvo {

class Connection;
struct SignInState;

// Kinds of documents that are sent to a partner company.
enum class PartnerDocKind { Statement, Estimate, PurchaseOrder, Quotation, TaxInvoice };

// Why a copy was not done, as far as the user can act on it.
enum class CopyFailure {
    None,          // done
    Unreachable,   // the partner's server cannot be reached
    ServerDown,    // the central database or the member's own server cannot be reached: reason
                   // is the user's text naming it
    Busy,          // the partner's server waited in vain for another send of the document
    Undecided,     // an earlier copy of the document is not yet decided: refused by the own
                   // server before anything was sent; reason is the user's text
    TooMany,       // the sender has too many documents in flight at the partner's server
    NetworkBusy,   // the links between servers were all taken until the wait for one ended
    Sending,       // another session is sending (or writing) the document right now
    Sent,          // the document was sent already (and is no statement under modification)
    Confirmed,     // the partner confirmed the document: it is sent no more
    Totals,        // the partner's server refused a header that disagrees with its lines
    Gone,          // the document is not on the server
    Other,         // refused, no receiver, or any other error
};

// What the send sets on the sender's document, on the server in the same call (see
// korvo_doc_send): the state, the receiver (always the partner) and what the kind adds.
struct SendChoice
{
    QString state = QStringLiteral("1");   // "1" sent with prices, "5" without
    bool resend = false;                   // a statement sent again after 수정 (its history)
    QString site;                          // an estimate's site at the receiver
    QString userId;                        // the resend's note
    QString date;                          // the resend's note, an order's send date
};

// The answer of a copy. done is the send dialogs' result: true when the document is at the
// partner afterwards (copied) or when the partner shares the sender's database (nothing to
// copy); false when there is no receiver, the receiver has no server on record, the partner's
// server cannot be reached, is busy or refused the copy, or any other error came up; reason
// then says why, for the log, and failure which kind of reason it is, for the dialog.
struct PartnerCopyResult
{
    bool done = false;
    bool copied = false;
    QString reason;
    CopyFailure failure = CopyFailure::None;
};

// Sends document `key` of the signed-in member to member `partnerId` in one call on the
// member's own server (`member` is the member's own role: the server takes the sender from it,
// not from `state`), which copies it and every row it refers to into the partner's database
// in one transaction there, prepared and committed with the member's own unit (all or nothing
// on both sides, also after a kill; a repeated copy gives the same rows as one). See
// runCrossServerUnit: a deadlock retries the unit whole.
// `key` is the header's key without the member: warehouse, date and number of a statement,
// purchase order or request for quotation; date and number of an estimate; warehouse, date,
// number and trade side of a tax invoice. A request for quotation carries only the recipient
// row of `partnerId` along.
//
// The send checks and sets the document's state on the server in the same call (`choice`), and
// refuses a document that another session is sending (at once), that was sent already or that
// the partner confirmed; a copy that is not done leaves the document as it was. Documents
// without a state (requests for quotation) are copied as they stand.
PartnerCopyResult copyToPartner(Connection &member, const SignInState &state, PartnerDocKind kind,
                                const QStringList &key, const QString &partnerId,
                                const SendChoice &choice = {});

}   // namespace korvo
