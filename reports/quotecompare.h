#pragma once

// The quotation comparison print (TfrmQ203000, "견적대비표"): per request for quotation a page
// run with its head, up to five suppliers side by side (the comparison window's slots), a row
// per line of the request with each supplier's price and amount for that line number, and each
// supplier's estimate total. The column titles with the names repeat on the request's later
// pages only. Suppliers beyond five are counted in the head ("외 n곳").
#include "app/print/handover.h"
#include "app/print/reportrun_form.h"
#include "platform/data/result.h"
#include "platform/report/rowsource.h"

class QObject;

namespace korvo {

class AppContext;
class Connection;
struct StatementRun;

// A row per line of every request of the run that some supplier answered: the request's head
// (scode, sname, fmdate, fmno, fmtitle, fmsdate, stsename, stdename, more = the suppliers left
// out), the line (fdsno, stname, stsize, stunit, fdqty) and per slot k = 1..5 namek, uprk, kumkk
// (null where the supplier did not quote that line number) and emkk (its estimate's supply
// amount). Requests by date, number and warehouse; lines by line number. `userId` limits a
// centre run to the user's chosen warehouses and customers.
Result<report::RowSource> readQuoteComparison(Connection &conn, const QString &memberId,
                                              const QString &userId, const StatementRun &run);

std::unique_ptr<PrintForm> makeQuoteComparePrint(AppContext &ctx, const PrintRequest &request,
                                                 QObject *owner);

void registerQuoteComparePrint();

}   // namespace korvo
