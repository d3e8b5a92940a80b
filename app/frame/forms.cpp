// The common services' windows that menu entries and other windows open by form name.
#include "app/frame/forms.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/notices/custnotice.h"
#include "app/notices/custnotice_hlpcust.h"
#include "platform/ui/msgbox.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerAppForms(FormRegistry &forms)
{
    forms.add(u"frmHalvNotice"_s, createdForm<Tfrmhalvnotice>);
    forms.add(u"frmHlpCust"_s, createdForm<TfrmHlpCust>);
}

}   // namespace korvo
