#pragma once

#include "platform/data/result.h"

#include <QString>

#include "app/kit/entrywidgets.h"   // readOnlyBox, helpButton, totalBox, numberText, termsLookup

class QLineEdit;
class QPushButton;
class QWidget;

namespace korvo {

class AppContext;
class ClientDataSet;
class FormHost;

// Small pieces the sales entry windows share.

// Said when a header box is used before the customer is chosen.
inline const QString kNoCustomer = QStringLiteral("거래처부터 선택해 주십시오.");

// The person-in-charge lookup (the member's users in use, columns "110;80"): the chosen name
// into `box`; false after a cancel.
Result<bool> personLookup(AppContext &ctx, FormHost &host, QLineEdit *box);

// The status line of a line grid: "※자재갯수 : 2 / 5  [ name ] [ size ] [ unit ]".
QString lineStatusText(ClientDataSet &lines);

}   // namespace korvo
