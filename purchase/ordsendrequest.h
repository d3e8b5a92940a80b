#pragma once

#include "app/messages/senddialog.h"
#include "purchase/mailo_rules.h"

#include <QList>
#include <QString>

namespace korvo {

// One purchase order of the member.
struct OrderRef
{
    QString mid, scode, date, no;
};

// The order's e-mail: the supplier's address and name as the customer list has them, the
// writer, the page's values of the order and the supplier (the member's own company's, the
// supplier's owner and address and the day are the mail window's) and its lines.
struct OrdMailPage
{
    QString address, customerName, writer;
    OrdMailValues values;
    QList<OrdMailLine> lines;
};

// What the order window hands its send dialog ("frmInpOrdChk").
struct OrdSendRequest
{
    SentDocument doc;
    OrderRef ref;
    OrdMailPage mail;
};

// What the order send dialog hands the mail window ("frmmailO").
struct OrdMailRequest
{
    OrdSendRequest order;
    OwnCompany own;
    SmsAlong sms;
    bool withoutPrices = false;   // "단가 미포함" chosen in the send dialog
};

}   // namespace korvo
