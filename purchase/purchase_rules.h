#pragma once

#include "app/kit/slipstate.h"

#include <QString>

#include <optional>

// Pure rules of the purchase windows: how far an order or a goods receipt may be changed in its
// state, what the order's state labels say and which questions a delete asks. No widgets, no
// server.

namespace korvo {

// The order's lock: written ("3") and e-mailed ("4") orders stay open, lines included; sent and
// confirmed ones are locked. A closed date locks header, lines and actions. "입고전송" follows
// neither the state nor the date, only the view-only right and whether there is an order.
SlipLock orderLock(const SlipLockInput &input);

// The receipt's lock: only a written receipt ("3") on an open date may be changed. Its tax-invoice
// transfer follows the view-only right alone (and needs a receipt).
SlipLock receiptLock(const SlipLockInput &input);

// The order's state labels (green laOrdchk, red lblOrd) and whether the send date is shown.
struct OrderStateDisplay
{
    QString laOrdchk;
    QString lblOrd;
    bool showSendDate = false;
};
OrderStateDisplay orderStateDisplay(const QString &state);
// "발송일 :2026.12.13" for a send date "20261213"; the prefix alone for an empty one.
QString sendDateText(const QString &senddate);

// What a delete asks or refuses before it goes on.
struct DeleteQuestion
{
    bool refused = false;   // `text` is shown and nothing is deleted
    QString text;
    QString caption;
    QString cancelMessage;   // shown after No ("" shows nothing)
};
// One line of an order (outside a whole-order delete).
DeleteQuestion orderLineDelete(const QString &state);
// The whole order.
DeleteQuestion orderDelete(const QString &state);
// One line of a receipt (outside a whole-receipt delete): refused for a confirmed receipt ("0")
// and for a line already carried into a tax invoice.
DeleteQuestion receiptLineDelete(const QString &state, bool invoiced);
// The question before a line already carried into the next document is deleted anyway.
QString receivedLineQuestion();

}   // namespace korvo
