// The print-form and report windows that menu entries and other windows open by form name.
#include "reports/forms.h"

#include "app/formregistry.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerReportForms(FormRegistry &forms)
{
    Q_UNUSED(forms);
}

} // namespace korvo
