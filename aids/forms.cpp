// The business-aid windows that menu entries open by form name, and their print forms.
#include "aids/forms.h"

#include "aids/qsche.h"
#include "aids/qtotio.h"
#include "aids/viwsche.h"
#include "aids/viwtot.h"
#include "aids/viwyio.h"
#include "app/host/formregistry.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerAidsForms(FormRegistry &forms)
{
    forms.add(u"frmViwTot"_s, createdForm<TfrmViwTot>);
    forms.add(u"frmViwSche"_s, createdForm<TfrmViwSche>);
    forms.add(u"frmViwYIO"_s, createdForm<TfrmViwYIO>);
    registerQTotIO();
    registerQSche();
}

} // namespace korvo
