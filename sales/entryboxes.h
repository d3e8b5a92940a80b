#pragma once

#include "platform/data/result.h"

#include <QString>

#include <array>

class QLineEdit;
class QPushButton;
class QWidget;

namespace korvo {

class Connection;

// Small widgets the sales entry windows lay out alike.
// A box that shows a value and takes no focus.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name);
// The "..." button beside a code box that opens its lookup.
QPushButton *helpButton(QWidget *parent, const QString &name);
// A read-only amount box, right-aligned.
QLineEdit *totalBox(QWidget *parent, const QString &name);
// The customer pane under the day's list: "btnDetail" (shows or hides it), "plDetail" with the
// customer's numbers ("edtCno", "edtCtel", "edtCfax", "edtChp", the text-message button
// "AdvGlowButton2") and the receivables "edtKumk1".."edtKumk4". The window finds them by name.
QWidget *buildCustomerPane(QWidget *owner);

// Fills the four receivables boxes for a customer and a month "yyyymm" (cleared first; left
// empty without a customer).
Result<void> showReceivables(Connection &conn, const QString &mid, const QString &ccode,
                             const QString &yyyymm, const std::array<QLineEdit *, 4> &boxes);

} // namespace korvo
