#pragma once

#include <QString>

namespace korvo {

// The document whose line prices the price dialog ("frmViwUpr", 단가전송) rewrites, handed to
// it by the entry window that opens it (EntryForm::openWindow with handing(...)).
struct PricedSlip
{
    int slipKind = 0;   // 8, 11, 12, 13
    QString scode;      // the warehouse; an estimate hands the head office's (its customer prices)
    QString ccode;      // the customer
    QString date, no;   // the document's date "yyyymmdd" and number
    QString uprKind;    // the customer's applied price column, shown in blue
};

}   // namespace korvo
