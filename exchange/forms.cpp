// The partner-exchange windows that menu entries and other windows open by form name.
#include "exchange/forms.h"

#include "app/formregistry.h"
#include "exchange/viwsup1.h"
#include "exchange/viwsupwar1.h"
#include "exchange/vusernotice.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerExchangeForms(FormRegistry &forms)
{
    forms.add(u"frmVusernotice"_s, createdForm<TfrmVusernotice>);
    forms.add(u"frmViwSup1"_s, createdForm<TfrmViwSup1>);
    forms.add(u"frmViwSupWar1"_s, boundForm<TfrmViwSupWar1, TfrmViwSup1>);
}

} // namespace korvo
