#pragma once

#include "platform/data/decimal.h"

#include <QString>
#include <QStringList>

namespace korvo {

// The shown document's customer as the window's customer list has it (empty fields when the
// list does not know the code or has no such column).
struct ShownCustomer
{
    bool known = false;   // the list has the customer's row
    QString name;         // cname
    QString email;        // cemail
    QString mobile;       // csmshp
    QString number;       // cno, the business number
    QString phone, fax;   // ctel, cfax as the list builds them
    QString contact;      // cman, the customer's contact person of record
    QString prices;       // uprchk, the customer's price column
};

// The document an entry window shows, read from its current header record: what every request
// the window hands on (print, transfer, followed line, carry, send, mail) is built from. The
// header boxes only show and edit; a box the user typed another code into chooses the next new
// document, never the one shown. Empty (shown false) when the day shows no document.
struct ShownDoc
{
    bool shown = false;
    QStringList key;             // the header key: member, warehouse, date, number (and more)
    QString scode, sname;        // warehouse code and name (empty for a kind without one)
    QString date, number;        // "yyyymmdd" and the number
    QString ccode, cname;        // customer code and name
    QString site;                // the customer's site code
    QString siteName;            // its name, from the window's sites (empty when unknown)
    QString state;               // the kind's state column
    QString man, cman;           // our contact, the customer's
    QString setcon, delicon;     // payment and delivery terms (codes)
    QString setName, deliName;   // their names, from the window's lists of terms
    QString refer;               // the header remark
    Decimal kumk, vat, tkumk;    // the stored totals
    ShownCustomer customer;      // the customer's row of the window's customer list

    // The name the customer goes by: the list's, else the header's.
    QString customerName() const { return customer.name.isEmpty() ? cname : customer.name; }
    // The date as "yyyy.m.d" (month and day without leading zeros), as the day chooser shows it.
    QString dateText() const;
};

}   // namespace korvo
