// The business-aid windows that menu entries open by form name, and their print forms.
#include "aids/forms.h"

#include "aids/inpas.h"
#include "aids/inpbusicard.h"
#include "aids/inpbusig.h"
#include "aids/inpcash.h"
#include "aids/inpcashitem.h"
#include "aids/qcash.h"
#include "aids/qsche.h"
#include "aids/qtotio.h"
#include "aids/viwsche.h"
#include "aids/viwas.h"
#include "aids/viwtot.h"
#include "aids/viwyio.h"
#include "app/host/formregistry.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Ties each form name to the function template that creates its window. The names follow no single
// pattern ("frminpBusiCard", "InpBusiG"), and they are lookup keys, so tidying one here would
// break whatever opens the window by that name.
void registerAidsForms(FormRegistry &forms)
{
    forms.add(u"frmViwTot"_s, createdForm<TfrmViwTot>);
    forms.add(u"frmViwSche"_s, createdForm<TfrmViwSche>);
    forms.add(u"frmViwYIO"_s, createdForm<TfrmViwYIO>);
    forms.add(u"frminpBusiCard"_s, createdForm<TfrmInpBusiCard>);
    forms.add(u"InpBusiG"_s, createdForm<TfrmInpBusiG>);
    forms.add(u"frmInpCashItem"_s, createdForm<TfrmInpCashItem>);
    forms.add(u"frmInpCash"_s, createdForm<TfrmInpCash>);
    forms.add(u"frmInpAS"_s, createdForm<TfrmInpAS>);
    forms.add(u"frmViwAs"_s, createdForm<TfrmViwAs>);
    // These three take no registry argument, so their registration does not go through `forms`.
    registerQTotIO();
    registerQSche();
    registerQCash();
}

}   // namespace korvo
