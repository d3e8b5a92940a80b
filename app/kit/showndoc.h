#pragma once

#include "platform/data/decimal.h"

#include <QString>
#include <QStringList>

namespace korvo {

// The document an entry window shows, read from its current header record: what every request
// the window hands on (print, transfer, followed line, carry, send, mail) is built from. The
// header boxes only show and edit; a box the user typed another code into chooses the next new
// document, never the one shown. Empty (shown false) when the day shows no document.
struct ShownDoc
{
    bool shown = false;
    QStringList key;            // the header key: member, warehouse, date, number (and more)
    QString scode, sname;       // warehouse code and name (empty for a kind without one)
    QString date, number;       // "yyyymmdd" and the number
    QString ccode, cname;       // customer code and name
    QString site;               // the customer's site code
    QString state;              // the kind's state column
    QString man, cman;          // our contact, the customer's
    QString setcon, delicon;    // payment and delivery terms (codes)
    QString refer;              // the header remark
    Decimal kumk, vat, tkumk;   // the stored totals
};

}   // namespace korvo
