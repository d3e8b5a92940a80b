#pragma once

// The tax-invoice print forms of the report runner: TfrmQ501001 prints the one invoice of an
// invoice window, TfrmQ501000 and TfrmQ501002 every invoice of the report centre's range for
// the chosen customers; after each sales invoice the range forms can print its linked delivery
// statements, as A4 statements (Q501000) or half-page sheets (Q501002). Every invoice is one
// page holding both copies.
#include "app/print/handover.h"
#include "reports/taxinvoice_data.h"

namespace korvo {

struct ReportCentreChoices;

// What one run prints, from the window's hand-over or from the centre. A pure function.
struct TaxInvoiceRun
{
    bool valid = true;   // a window's hand-over of 14 characters
    bool range = false;
    bool sales = true;
    bool receiptFromKey = true;   // the window's 청구/영수 choice; a range uses the stored tmchk
    bool receipt = true;
    QString siteText;   // the window's remark text
    bool siteFromInvoice = false;
    bool statements = false;   // linked statements after each sales invoice
    bool halfStatements = false;
    bool buyerNames = false;
    QString copyCaption;   // of the A4 statements
    TaxInvoiceQuery query;
};
TaxInvoiceRun taxInvoiceRun(const PrintRequest &request, const ReportCentreChoices *centre,
                            bool range, bool half, const QString &defaultScode,
                            const QString &userId);

// Adds the three forms to the print-form registry.
void registerTaxInvoicePrints();

}   // namespace korvo
