#pragma once

#include "app/messages/senddialog.h"

#include <QStringList>

namespace korvo {

// One invoice of the member: taxmast's key besides the member.
struct TaxKey
{
    QString scode, date, no, kind;   // tmscode, tmdate, tmno, tmkind

    bool isEmpty() const { return no.isEmpty(); }
    // In key order, as the partner copy takes it.
    QStringList list() const { return {scode, date, no, kind}; }
};

// What the sales invoice window hands its send dialog ("frmInpTaxChk"): the shown invoice as
// its header record has it (its issue date, buyer, the buyer's site and the whole-won total),
// its key and whether it has lines (the buyer's mobile number is then read as the dialog
// opens).
struct TaxSendRequest
{
    SentDocument doc;
    TaxKey key;   // empty when no invoice is shown
    bool hasLines = false;
};

}   // namespace korvo
