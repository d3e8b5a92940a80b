// The master-data windows that menu entries and other windows open by form name.
#include "master/forms.h"

#include "app/formregistry.h"
#include "master/inpgroup.h"
#include "master/inpscode.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerMasterForms(FormRegistry &forms)
{
    forms.add(u"frmInpScode"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmInpScode(ctx, host, parent);
    });
    forms.add(u"frmInpGroup"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmInpGroup(ctx, host, parent);
    });
}

} // namespace korvo
