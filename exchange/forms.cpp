// The partner-exchange windows that menu entries and other windows open by form name.
#include "exchange/forms.h"

#include "app/host/formregistry.h"
#include "exchange/viwfav1.h"
#include "exchange/viwfavslip.h"
#include "exchange/viword.h"
#include "exchange/viwordsup.h"
#include "exchange/viwsup1.h"
#include "exchange/viwsupwar1.h"
#include "exchange/viwtax.h"
#include "exchange/vusernotice.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Pairs each form name with the function that builds its window. The name is the key by which menu
// entries and other windows ask for the form, so it has to stay the same as the text they pass.
void registerExchangeForms(FormRegistry &forms)
{
    forms.add(u"frmVusernotice"_s, createdForm<TfrmVusernotice>);
    forms.add(u"frmViwSup1"_s, createdForm<TfrmViwSup1>);
    forms.add(u"frmViwSupWar1"_s, createdForm<TfrmViwSupWar1>);
    // The two order windows come from factory functions of their own, while the other entries use
    // the createdForm template on their class.
    forms.add(u"frmViwOrd1"_s, createViwOrd1);
    forms.add(u"frmViwOrd2"_s, createViwOrd2);
    forms.add(u"frmViwOrdSup1"_s, createdForm<TfrmViwOrdSup1>);
    forms.add(u"frmViwOrdSup2"_s, createdForm<TfrmViwOrdSup2>);
    forms.add(u"frmViwOrdSupTemp1"_s, createdForm<TfrmViwOrdSupTemp1>);
    forms.add(u"frmViwOrdSupTemp2"_s, createdForm<TfrmViwOrdSupTemp2>);
    forms.add(u"frmViwFav1"_s, createdForm<TfrmViwFav1>);
    forms.add(u"frmViwFavSlip"_s, createdForm<TfrmViwFavSlip>);
    forms.add(u"frmViwTax"_s, createdForm<TfrmViwTax>);
}

}   // namespace korvo
