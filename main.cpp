// korvo: the member client of the construction-materials trading network.
#include "aids/forms.h"
#include "app/frame/startup.h"
#include "app/host/formregistry.h"
#include "exchange/forms.h"
#include "master/forms.h"
#include "platform/web/webhiddenpage.h"
#include "purchase/forms.h"
#include "reports/forms.h"
#include "sales/forms.h"
#include "stock/forms.h"
#include "tax/forms.h"

int main(int argc, char *argv[])
{
    // Each subsystem folder registers its windows by form name (its forms.cpp); the common
    // services' own windows are registered by start-up itself.
    return korvo::runApplication(
        argc, argv,
        [](korvo::FormRegistry &forms) {
            korvo::registerMasterForms(forms);
            korvo::registerSalesForms(forms);
            korvo::registerPurchaseForms(forms);
            korvo::registerStockForms(forms);
            korvo::registerExchangeForms(forms);
            korvo::registerTaxForms(forms);
            korvo::registerReportForms(forms);
            korvo::registerAidsForms(forms);
        },
        [](QWidget *host) -> korvo::HiddenPage * { return new korvo::WebHiddenPage(host); });
}
