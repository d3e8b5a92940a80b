// The partner-exchange windows that menu entries and other windows open by form name.
#include "exchange/forms.h"

#include "app/formregistry.h"
#include "exchange/vusernotice.h"
#include "exchange/viwfav1.h"
#include "exchange/viwfavslip.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerExchangeForms(FormRegistry &forms)
{
    forms.add(u"frmVusernotice"_s, createdForm<TfrmVusernotice>);
    forms.add(u"frmViwFav1"_s, createdForm<TfrmViwFav1>);
    forms.add(u"frmViwFavSlip"_s, createdForm<TfrmViwFavSlip>);
}

} // namespace korvo
