#pragma once

#include "app/kit/statusview.h"

namespace korvo {

// The warehouse pane that the sales views by warehouse share: the warehouses "창고명", and a
// warehouse's documents by customer name (checked), customer code or date.
MasterPaneSpec warehouseSlipPane();

}   // namespace korvo
