#pragma once

#include "app/messages/senddialog.h"
#include "sales/inpsup_data.h"
#include "sales/maile_rules.h"

#include <QList>
#include <QString>

namespace korvo {

// What the statement window hands its send dialogs ("frmInpSupChk", "frmInpSupChkRe").
struct SupSendRequest
{
    SentDocument doc;
    SupKey key;                   // the statement
    QString basecode;             // the order request it answers, trimmed; blank for none
    QString siteCode, siteName;   // the customer's site
};

// The estimate's e-mail: the customer's address and name as the customer list has them, the
// writer, the page's values (the member's own company's are the mail window's) and its lines.
struct EstMailPage
{
    QString address, customerName, writer;
    EstMailValues values;
    QList<EstMailLine> lines;
};

// What the estimate window hands its send dialog ("frmInpEstChk").
struct EstSendRequest
{
    SentDocument doc;
    QString date, no;   // the estimate
    QString basecode;   // the builder's request it answers, trimmed; blank for an own estimate
    QString siteCode;   // the builder's site, trimmed
    EstMailPage mail;
};

// What the estimate send dialog hands the mail window ("frmmailE").
struct EstMailRequest
{
    EstSendRequest estimate;
    OwnCompany own;
    SmsAlong sms;
};

}   // namespace korvo
