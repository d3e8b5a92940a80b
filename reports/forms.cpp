// The print-form and report windows that menu entries and other windows open by form name.
#include "reports/forms.h"

#include "app/host/formregistry.h"
#include "reports/rptopt.h"
#include "reports/slipprint.h"
#include "reports/statementprint.h"
#include "reports/taxinvoiceprint.h"
#include "reports/estimateprint.h"
#include "reports/purchasedoc.h"
#include "reports/quotecompare.h"
#include "reports/inboxprint.h"
#include "reports/sliprange.h"
#include "reports/listreport_sales.h"
#include "reports/listreport_master.h"
#include "reports/listreport_purchase.h"
#include "reports/listreport_stock.h"
#include "reports/taxlists.h"

using namespace Qt::StringLiterals;

namespace korvo {

// The slip print and the report centre are handed the FormRegistry. The other functions take no
// argument and, as registerEstimatePrint does with PrintFormRegistry::instance(), have to find
// their registry themselves. A new print therefore needs its own call here, made before a window
// asks for it by its form name.
void registerReportForms(FormRegistry &forms)
{
    registerSlipPrint(forms);
    registerStatementPrints();
    registerTaxInvoicePrints();
    registerEstimatePrint();
    registerPurchaseDocPrints();
    registerQuoteComparePrint();
    registerReportCentre(forms);
    registerSlipRangePrint();
    registerInboxPrints();
    registerSalesListReports();
    registerMasterListReports();
    registerPurchaseListReports();
    registerStockListReports();
    registerTaxLists();
}

}   // namespace korvo
