#pragma once

#include "app/messages/senddialog.h"

#include <QStringList>

namespace korvo {

// What the sales invoice window hands its send dialog ("frmInpTaxChk"): the invoice as the
// window shows it (its issue date, buyer, the buyer's site and total), its key and whether it
// has lines (the buyer's mobile number is then read as the dialog opens).
struct TaxSendRequest
{
    SentDocument doc;
    QStringList key;   // tmscode, tmdate, tmno, tmkind; empty when no invoice is shown
    bool hasLines = false;
};

}   // namespace korvo
