// The stock windows that menu entries and other windows open by form name.
#include "stock/forms.h"

#include "app/formregistry.h"
#include "stock/inpgiv.h"
#include "stock/inphin.h"
#include "stock/inplos.h"
#include "stock/viwitemio.h"
#include "stock/viwitemio2.h"
#include "stock/viwitemyio.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerStockForms(FormRegistry &forms)
{
    forms.add(u"frmInpGiv"_s, createdForm<TfrmInpGiv>);
    forms.add(u"frmInpHin"_s, createdForm<TfrmInpHin>);
    forms.add(u"frmInpLos"_s, createdForm<TfrmInpLos>);
    forms.add(u"frmViwItemIO"_s, createdForm<TfrmViwItemIO>);
    forms.add(u"frmViwItemIO2"_s, createdForm<TfrmViwItemIO2>);
    forms.add(u"frmViwItemYIO"_s, createdForm<TfrmViwItemYIO>);
}

} // namespace korvo
