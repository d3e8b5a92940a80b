#pragma once

#include "app/formopen.h"
#include "platform/data/result.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace korvo {

class ClientDataSet;
class FormHost;
class ProviderConnection;

// Small pieces the sales entry windows share.

// Said when a header box is used before the customer is chosen.
inline const QString kNoCustomer = QStringLiteral("거래처부터 선택해 주십시오.");

class Decimal;
// A header total as the total boxes show it (empty as 0).
QString numberText(const Decimal &value);

// A box that shows a value and takes no focus.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name);
// The "..." button beside a code box that opens its lookup.
QPushButton *helpButton(QWidget *parent, const QString &name);
// A read-only amount box, right-aligned.
QLineEdit *totalBox(QWidget *parent, const QString &name);

// The payment or delivery terms lookup of a window ("frmInpSup"): name into `nameBox`, code
// into the header column of the window's cdstMast.
Result<void> termsLookup(ProviderConnection &server, const QString &formName, const QString &sql,
                         const QString &caption, const QString &prefix,
                         const QString &headerColumn, const QString &nameBox);
// The person-in-charge lookup: the member's users in use, the name into the window's edtMan.
Result<void> personLookup(ProviderConnection &server, const QString &memberId,
                          const QString &formName);

// The status line of a line grid: "※자재갯수 : 2 / 5  [ name ] [ size ] [ unit ]".
QString lineStatusText(ClientDataSet &lines);

} // namespace korvo
