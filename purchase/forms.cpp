// The purchase windows that menu entries and other windows open by form name.
#include "purchase/forms.h"

#include "app/formregistry.h"
#include "purchase/inpfav.h"
#include "purchase/inpord.h"
#include "purchase/inpwar.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerPurchaseForms(FormRegistry &forms)
{
    forms.add(u"frmInpOrd"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        auto *w = new TfrmInpOrd(ctx, host, parent);
        w->FormCreate();
        return w;
    });
    forms.add(u"frmInpFav"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        auto *w = new TfrmInpFav(ctx, host, parent);
        w->FormCreate();
        return w;
    });
    forms.add(u"frmInpWar"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        auto *w = new TfrmInpWar(ctx, host, parent);
        w->FormCreate();
        return w;
    });
}

} // namespace korvo
