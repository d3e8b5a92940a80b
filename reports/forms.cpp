// The print-form and report windows that menu entries and other windows open by form name.
#include "reports/forms.h"

#include "app/formregistry.h"
#include "reports/slipprint.h"
#include "reports/statementprint.h"
#include "reports/inboxprint.h"
#include "reports/sliprange.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerReportForms(FormRegistry &forms)
{
    registerSlipPrint(forms);
    registerStatementPrints();
    registerSlipRangePrint();
    registerInboxPrints();
}

} // namespace korvo
