#pragma once

#include "exchange/ordconvert.h"

#include <QDialog>
#include <QString>

namespace korvo {

// What an order-request inbox hands its statement dialog: the request or the confirmed copy
// under its cursor, the request's remark (the inbox by request only), the copy's customer and whether every line of the copy
// went into statements already.
struct OrderStatementRequest
{
    OrderRequestKey request;
    OrderCopyKey copy;
    QString omrefer;
    QString copyCustomer;
    bool carriedWhole = false;
};

// How a statement dialog ended, as its result: the inbox then shows its lists again (or closes,
// after a request).
enum OrderStatementResult {
    kStatementNotWritten = QDialog::Rejected,
    kStatementWritten = QDialog::Accepted,
    kListsChanged = 2,   // another user converted the request meanwhile: nothing written
};

// Tells the user why a conversion did not land (nothing for one that did).
void showOrderConvertRefusal(const OrderConvertOutcome &outcome);

}   // namespace korvo
