#pragma once

// The rows of the tax-invoice prints, read with parameters only: a row per invoice with the
// member's and the customer's company values, the invoices' lines, and the lines of the
// delivery statements linked to the sales invoices of a range.
#include "platform/data/result.h"
#include "platform/report/rowsource.h"
#include "reports/taxinvoice_text.h"

#include <QHash>

namespace korvo {

class Connection;

struct TaxInvoiceQuery
{
    bool sales = true;
    QString fromDateNo, toDateNo;   // "yyyymmdd" + number, both ends included
    QString scode;                  // one invoice: its warehouse; empty for a range
    QString userId;                 // a range: the user whose chosen customers print
};

// Invoices ordered by date, the customer's registration number and number.
Result<report::RowSource> readTaxInvoices(Connection &conn, const QString &memberId,
                                          const TaxInvoiceQuery &query);

// The key of an invoice's lines: warehouse, date and number.
QString taxInvoiceKey(const QString &scode, const QString &date, const QString &number);
// The lines of the query's invoices in line order, by taxInvoiceKey.
Result<QHash<QString, QList<TaxInvoiceLine>>>
readTaxInvoiceLines(Connection &conn, const QString &memberId, const TaxInvoiceQuery &query);

// Lines of the statements linked to the member's sales invoices of the range, as rows keyed by
// the invoice's date + number: trtdate, trtno, trdate, trno, trscode, smrefer1 and the line's
// sdsno, sdqty, sdupr, sdkumk, sdremark, stname, stsize, stunit.
Result<QHash<QString, report::RowSource>>
readLinkedStatementsOfRange(Connection &conn, const QString &memberId, const QString &fromDateNo,
                            const QString &toDateNo, bool buyerNames);

}   // namespace korvo
