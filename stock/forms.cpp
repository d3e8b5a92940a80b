// The stock windows that menu entries and other windows open by form name.
#include "stock/forms.h"

#include "app/formregistry.h"
#include "stock/inpgiv.h"
#include "stock/inphin.h"
#include "stock/inplos.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerStockForms(FormRegistry &forms)
{
    Q_UNUSED(forms);
    forms.add(u"frmInpGiv"_s, createdForm<TfrmInpGiv>);
    forms.add(u"frmInpHin"_s, createdForm<TfrmInpHin>);
    forms.add(u"frmInpLos"_s, createdForm<TfrmInpLos>);
}

} // namespace korvo
