// The stock windows that menu entries and other windows open by form name.
#include "stock/forms.h"

#include "app/formregistry.h"
#include "stock/viwslip.h"
#include "stock/viwslip1.h"
#include "stock/viwslip2.h"
#include "stock/viwslipsup.h"
#include "stock/viwslipt.h"
#include "stock/viwslipt1.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerStockForms(FormRegistry &forms)
{
    Q_UNUSED(forms);
    forms.add(u"frmViwSlip"_s, createdForm<TfrmViwSlip>);
    forms.add(u"frmViwSlipT"_s, createdForm<TfrmViwSlipT>);
    forms.add(u"frmViwSlip2"_s, createdForm<TfrmViwSlip2>);
    forms.add(u"frmViwSlipT1"_s, createdForm<TfrmViwSlipT1>);
    forms.add(u"frmViwSlip1"_s, createdForm<TfrmViwSlip1>);
    forms.add(u"frmViwSlipSup"_s, createdForm<TfrmViwSlipSup>);
}

} // namespace korvo
