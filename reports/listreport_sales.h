#pragma once

// The sales lists of the report centre: deliveries per customer, site and material (Q204000,
// Q204001), every delivery line per customer and site (Q204010, Q204011), period and cumulated
// totals per customer from the customer totals (Q205000, Q205001) and the twelve months of a
// year per customer (Q206000, Q206001). The last digit 1 is the per-warehouse variant.
#include "reports/listreport.h"

namespace korvo {

// The description of one of the forms above; `code` such as "Q204010".
ListReportDef salesListDef(const QString &code, const ListRun &run);

void registerSalesListReports();

}   // namespace korvo
