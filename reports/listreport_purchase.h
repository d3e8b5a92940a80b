#pragma once

// The purchase lists of the report centre over orders (Q304* to Q306*) and goods receipts
// (Q307*, Q308*, Q309*): descriptions on the list report frame, from one table of names per side
// (reports/purchaselists_data.h).
#include "reports/listreport.h"

namespace korvo {

// The description of a code of the family; the code must be one of it.
ListReportDef purchaseListDef(const QString &code, const ListRun &run);

void registerPurchaseListReports();

}   // namespace korvo
