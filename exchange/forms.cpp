// The partner-exchange windows that menu entries and other windows open by form name.
#include "exchange/forms.h"

#include "app/formregistry.h"
#include "exchange/vusernotice.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerExchangeForms(FormRegistry &forms)
{
    forms.add(u"frmVusernotice"_s, createdForm<TfrmVusernotice>);
}

} // namespace korvo
