// The purchase windows that menu entries and other windows open by form name.
#include "purchase/forms.h"

#include "app/formregistry.h"
#include "app/senddialog.h"
#include "platform/ui/msgbox.h"
#include "purchase/inpfav.h"
#include "purchase/inpord.h"
#include "purchase/inpordchk.h"
#include "purchase/inpordsub.h"
#include "purchase/inpwar.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerPurchaseForms(FormRegistry &forms)
{
    forms.add(u"frmInpOrd"_s, createdForm<TfrmInpOrd>);
    forms.add(u"frmInpOrdChk"_s, sendDialog<TfrmInpOrdChk, TfrmInpOrd>);
    forms.add(u"frmInpFav"_s, createdForm<TfrmInpFav>);
    forms.add(u"frmInpWar"_s, createdForm<TfrmInpWar>);
    // The comparison of quotations compares the request that is current in the request window.
    forms.add(u"frmInpOrdSub"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) -> QWidget * {
        const auto key = TfrmInpOrdSub::requestInWindow(host, parent);
        if (!key) {
            showMessage(u"견적을 비교할 견적의뢰서를 먼저 선택해 주십시오."_s);
            return nullptr;
        }
        auto *w = new TfrmInpOrdSub(ctx, host, parent);
        if (!w->FormCreate(key->at(0), key->at(1), key->at(2))) {
            delete w;
            return nullptr;
        }
        return w;
    });
}

} // namespace korvo
