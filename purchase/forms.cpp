// The purchase windows that menu entries and other windows open by form name.
#include "purchase/forms.h"

#include "app/host/formregistry.h"
#include "purchase/inpfav.h"
#include "purchase/inpord.h"
#include "purchase/inpordchk.h"
#include "purchase/inpordsub.h"
#include "purchase/mailo.h"
#include "purchase/viwfavordtemp.h"
#include "purchase/inpwar.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerPurchaseForms(FormRegistry &forms)
{
    forms.add(u"frmInpOrd"_s, createdForm<TfrmInpOrd>);
    // The send dialog works on the order window that opens it, the mail dialog on the send
    // dialog.
    forms.add(u"frmInpOrdChk"_s, createdForm<TfrmInpOrdChk>);
    forms.add(u"frmmailO"_s, createdForm<TfrmmailO>);
    forms.add(u"frmInpFav"_s, createdForm<TfrmInpFav>);
    forms.add(u"frmInpWar"_s, createdForm<TfrmInpWar>);
    // The comparison of quotations compares the request that is current in the request window.
    forms.add(u"frmInpOrdSub"_s, createdForm<TfrmInpOrdSub>);
    forms.add(u"frmViwFavOrdTemp"_s, createdForm<TfrmViwFavOrdTemp>);
}

}   // namespace korvo
