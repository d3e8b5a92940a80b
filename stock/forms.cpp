// The stock windows that menu entries and other windows open by form name.
#include "stock/forms.h"

#include "app/formregistry.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerStockForms(FormRegistry &forms)
{
    Q_UNUSED(forms);
}

} // namespace korvo
