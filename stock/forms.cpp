// The stock windows that menu entries and other windows open by form name.
#include "stock/forms.h"

#include "app/formregistry.h"
#include "stock/viwslip.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerStockForms(FormRegistry &forms)
{
    Q_UNUSED(forms);
    forms.add(u"frmViwSlip"_s, createdForm<TfrmViwSlip>);
}

} // namespace korvo
