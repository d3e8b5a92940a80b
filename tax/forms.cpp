// The tax-invoice and settlement windows that menu entries and other windows open by form name.
#include "tax/forms.h"

#include "app/formregistry.h"
#include "tax/inptax.h"
#include "tax/inptax1.h"
#include "tax/viwtaxi.h"
#include "tax/viwtaxio.h"
#include "tax/viwtaxo.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerTaxForms(FormRegistry &forms)
{
    forms.add(u"frmInpTax"_s, createdForm<TfrmInpTax>);
    forms.add(u"frmInpTax1"_s, createdForm<TfrmInpTax1>);
    forms.add(u"frmViwTaxO"_s, createdForm<TfrmViwTaxO>);
    forms.add(u"frmViwTaxI"_s, createdForm<TfrmViwTaxI>);
    forms.add(u"frmViwTaxIO"_s, createdForm<TfrmViwTaxIO>);
}

} // namespace korvo
