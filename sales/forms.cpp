// The sales windows that menu entries and other windows open by form name.
#include "sales/forms.h"

#include "app/formregistry.h"
#include "sales/inpsup.h"
#include "sales/viwitem.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerSalesForms(FormRegistry &forms)
{
    forms.add(u"frmInpSup"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        auto *w = new TfrmInpSup(ctx, host, parent);
        w->FormCreate();
        return w;
    });
    forms.add(u"frmViwItem"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmViwItem(ctx, host, parent);
    });
}

} // namespace korvo
