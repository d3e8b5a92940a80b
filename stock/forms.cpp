// The stock windows that menu entries and other windows open by form name.
#include "stock/forms.h"

#include "app/host/formregistry.h"
#include "stock/inpgiv.h"
#include "stock/inphin.h"
#include "stock/inplos.h"
#include "stock/viwitemio.h"
#include "stock/viwitemio2.h"
#include "stock/viwitemyio.h"
#include "stock/viwslip.h"
#include "stock/viwslip1.h"
#include "stock/viwslip2.h"
#include "stock/viwslipsup.h"
#include "stock/viwslipt.h"
#include "stock/viwslipt1.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Pairs each form name with the function that creates its window. The names are plain strings that
// the compiler cannot check against the classes, so a caller's spelling has to match exactly.
void registerStockForms(FormRegistry &forms)
{
    forms.add(u"frmInpGiv"_s, createdForm<TfrmInpGiv>);
    forms.add(u"frmInpHin"_s, createdForm<TfrmInpHin>);
    forms.add(u"frmInpLos"_s, createdForm<TfrmInpLos>);
    forms.add(u"frmViwItemIO"_s, createdForm<TfrmViwItemIO>);
    forms.add(u"frmViwItemIO2"_s, createdForm<TfrmViwItemIO2>);
    forms.add(u"frmViwItemYIO"_s, createdForm<TfrmViwItemYIO>);
    forms.add(u"frmViwSlip"_s, createdForm<TfrmViwSlip>);
    // The by-customer views of sales and, with the trailing 1, of purchases; swapping the two
    // classes would still compile and open the wrong side.
    forms.add(u"frmViwSlipT"_s, createdForm<TfrmViwSlipT>);
    forms.add(u"frmViwSlip2"_s, createdForm<TfrmViwSlip2>);
    forms.add(u"frmViwSlipT1"_s, createdForm<TfrmViwSlipT1>);
    forms.add(u"frmViwSlip1"_s, createdForm<TfrmViwSlip1>);
    forms.add(u"frmViwSlipSup"_s, createdForm<TfrmViwSlipSup>);
}

}   // namespace korvo
