#pragma once

#include "platform/data/result.h"

#include <QString>
#include <QVariantMap>

namespace korvo {

class Connection;

// The numbering of tax invoices, one routine on the server for every writer of taxmast (the
// two entry windows, the invoice made from statements and receipts, the copy of a supplier's
// invoice): the day's highest number of the session's member, warehouse and side plus one,
// four digits. A number freed by deleting the day's last invoice comes back; two sessions
// adding at once never get the same one. This is not the kit's document counter (appendHeader),
// which never reuses a number and counts both sides together.

// The number the next invoice would get now (nothing is reserved): for the question before a
// new invoice.
Result<QString> peekTaxNumber(Connection &member, const QString &scode, const QString &date8,
                              const QString &side);

// Adds one header under the next number, drawn and inserted in one statement. `columns` holds
// the other taxmast columns by name (the key columns in it are ignored; a null value stays
// NULL). Answers the number it got.
Result<QString> insertTaxInvoice(Connection &member, const QString &scode, const QString &date8,
                                 const QString &side, const QVariantMap &columns);

}   // namespace korvo
