#pragma once

// The rows of the transaction-statement prints, read with parameters only: a row per statement
// line with the statement's header, the supplier (the member's company row) and the buyer
// repeated; the member's seal; the buyers' site names; the stored totals of a tax invoice.
// Lines are joined to material and buyer so that none drops: a material the member's list lacks
// prints its code, a buyer's name missing at the buyer prints the member's own.
#include "platform/data/decimal.h"
#include "platform/data/result.h"
#include "platform/report/rowsource.h"

#include <QHash>
#include <QImage>

namespace korvo {

class Connection;
struct StatementRun;

// Statements of the run (the window's one, or the centre's range for the user's chosen
// warehouses and customers), ordered by warehouse, date, number and then the line order.
Result<report::RowSource> readStatementLines(Connection &conn, const QString &memberId,
                                             const QString &userId, const StatementRun &run);

// The lines of the statements an invoice of the sales side was made from (its taxrslip links of
// kind "12"), with the link columns trtdate, trtno, trscode, trdate, trno.
Result<report::RowSource> readLinkedStatementLines(Connection &conn, const QString &memberId,
                                                   const QString &invoiceDateNo, bool buyerNames);

// The member's seal when the statement settings want it (moption.mbupr blank); a null picture
// when not wanted or not stored. Read once per run and shared by every page.
Result<QImage> readStatementSeal(Connection &conn, const QString &memberId);

// The seal on tax invoices (moption.mbchk blank), the same way.
Result<QImage> readTaxInvoiceSeal(Connection &conn, const QString &memberId);

// The joins from a statement header sm to its lines sd, company rows en and c and the material
// st, with the buyer's names as bm when asked for (null columns otherwise).
QString statementJoins(bool buyerNames);

// Site names of the companies behind the member's customers, by "ccode|scode", as the central
// database keeps them (korvo_customer_sites). Read once per run.
Result<QHash<QString, QString>> readBuyerSiteNames(Connection &conn, const QString &memberId);

// The whole-won totals (taxWonJoin) of the member's sales tax invoice of that date and number
// (the warehouse narrows it when given).
struct InvoiceTotals
{
    bool found = false;
    Decimal kumk, vat, tkumk;
};
Result<InvoiceTotals> readInvoiceTotals(Connection &conn, const QString &memberId,
                                        const QString &scode, const QString &invoiceDateNo);

}   // namespace korvo
