// The common services' windows that menu entries and other windows open by form name.
#include "app/frame/forms.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/notices/custnotice.h"
#include "platform/ui/msgbox.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerAppForms(FormRegistry &forms)
{
    forms.add(u"frmHalvNotice"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        auto *window = new Tfrmhalvnotice(host.sckiTotal(), ctx.signIn, parent);
        // A list that cannot be read is said once; the window still opens for writing.
        if (auto created = window->FormCreate(); !created)
            showError(created.error().message);
        return window;
    });
}

} // namespace korvo
