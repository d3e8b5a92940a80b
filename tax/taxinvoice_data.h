#pragma once

#include "platform/data/result.h"
#include "tax/taxinvoice_rules.h"

#include <QString>
#include <QStringList>

namespace korvo {

class Connection;

// Every SQL text and statement of the tax-invoice windows. Values travel as parameters; the
// side is one of two fixed codes.
namespace taxsql {

// The day's invoices of a side with the buyer's (or supplier's) company block from the
// customer list: :p_mid, :p_yyyymmdd. Sales read the head-office warehouse only (:p_scode is
// not a kit parameter, so the warehouse is the fixed "$$$$"); purchases read every warehouse.
QString mast(TradeSide side);
// The lines of one invoice: :p_mid, :p_scode, :p_syyyymmdd, :p_no.
QString detail(TradeSide side);
// The member's customers with everything the company block and the pickers show: :p_mid.
QString customers();
// The member's own company row: :p_mid.
QString company();
// The sites of the member's buyers (code, name by customer code), read through the server
// function over the central database: :p_base, :p_mid.
QString buyerSites();

// The invoice key as the windows hold it: member, warehouse, date, number, side.
using InvoiceKey = QStringList;

// Keeps a copy of the invoice and its lines in taxmastj/taxdetailj under the next discard
// sequence of its key (1 for the first copy), dated by the server's day. Answers the sequence.
Result<int> keepDiscardedCopy(Connection &conn, const InvoiceKey &key);
// Removes the invoice's links to the slips it was made from (statements for a sales invoice,
// goods receipts for a purchase invoice) and resets the invoiced marks of those slips' lines
// (sdchk "0", wdchk emptied), by the invoice's own key.
Result<void> dropSlipLinks(Connection &conn, const InvoiceKey &key);

}   // namespace taxsql

}   // namespace korvo
