#pragma once

// The stock movement reports of the report centre: the movement summary "수불집계" (Q401000,
// Q401001) and the stock ledger "수불대장" (Q402000, Q402001) as descriptions on the list report
// frame; queries and prepared rows in reports/stocklists_data.h.
#include "reports/listreport.h"

namespace korvo {

// The description of Q401000, Q401001, Q402000 or Q402001.
ListReportDef stockListDef(const QString &code, const ListRun &run);

void registerStockListReports();

}   // namespace korvo
