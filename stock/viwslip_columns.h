#pragma once

#include "app/kit/statusview.h"

namespace korvo {

// The warehouse pane that the sales views by warehouse share: the warehouses "창고명", and a
// warehouse's documents by customer name (checked), customer code or date.
MasterPaneSpec warehouseSlipPane();

// The document of a row of a slip list as a double click opens it: the warehouse (from
// `warehouseField`), the customer "mccode", the day "mdate" and the number "mno"; with
// `customerSite` also the customer's name "cname" and the customer's site "msccode".
DrillDoc slipRowDoc(ClientDataSet &row, const QString &warehouseField, bool customerSite = false);

}   // namespace korvo
