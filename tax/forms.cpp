// The tax-invoice and settlement windows that menu entries and other windows open by form name.
#include "tax/forms.h"

#include "app/formregistry.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerTaxForms(FormRegistry &forms)
{
    Q_UNUSED(forms);
}

} // namespace korvo
