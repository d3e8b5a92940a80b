#pragma once

#include <QString>

namespace korvo {

// A document an entry window is opened at (EntryForm::openAt), with what the caller already
// knows of it: the names are shown at once, before the window's own lookups follow the codes.
struct OpenAtDoc
{
    QString warehouse, customer, date8, number;
    QString warehouseName, customerName;
    QString site, siteName;   // the customer's site, in a window that has one
    int slipKind = 0;         // the kind of a window that shows two (0: the kind shown)
};

}   // namespace korvo
