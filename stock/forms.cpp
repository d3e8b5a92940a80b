// The stock windows that menu entries and other windows open by form name.
#include "stock/forms.h"

#include "app/formregistry.h"
#include "stock/viwitemio.h"
#include "stock/viwitemio2.h"
#include "stock/viwitemyio.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerStockForms(FormRegistry &forms)
{
    Q_UNUSED(forms);
    forms.add(u"frmViwItemIO"_s, createdForm<TfrmViwItemIO>);
    forms.add(u"frmViwItemIO2"_s, createdForm<TfrmViwItemIO2>);
    forms.add(u"frmViwItemYIO"_s, createdForm<TfrmViwItemYIO>);
}

} // namespace korvo
