#pragma once

// The estimate print (TfrmQ202000, "견적서"): a page run per estimate with the customer's data
// beside the member's company, the total in words, ruled lines with blank rows down to the
// totals block (the printed lines' sum, the stored tax and total, the second remark), the row
// of column titles alone on later pages. The estimate window prints its estimate; the report
// centre prints a date-and-number range for the user's chosen customers.
#include "app/print/handover.h"
#include "app/print/reportrun_form.h"
#include "platform/data/result.h"
#include "platform/report/rowsource.h"

class QObject;

namespace korvo {

class AppContext;
class Connection;
struct StatementRun;

// A row per estimate line with the estimate's header (its second remark as `refer`), the
// customer, terms names, the member's company row and the material (the requester's names when
// asked for and kept, else the member's; a material missing from both prints its code), ordered
// by date, number and the line order of the run.
Result<report::RowSource> readEstimateLines(Connection &conn, const QString &memberId,
                                            const QString &userId, const StatementRun &run);

std::unique_ptr<PrintForm> makeEstimatePrint(AppContext &ctx, const PrintRequest &request,
                                             QObject *owner);

void registerEstimatePrint();

}   // namespace korvo
