#pragma once

// The master-data lists of the report centre: the chosen customers on two lines each (Q101000),
// the material price lists by the centre's search text (Q102000 every class, Q102010 the chosen
// classes with seven prices named by the member's price names) and the chosen material classes
// (Q103000).
#include "reports/listreport.h"

namespace korvo {

ListReportDef masterListDef(const QString &code, const ListRun &run);

void registerMasterListReports();

}   // namespace korvo
