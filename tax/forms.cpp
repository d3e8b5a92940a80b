// The tax-invoice and settlement windows that menu entries and other windows open by form name.
#include "tax/forms.h"

#include "app/host/formregistry.h"
#include "tax/inptax.h"
#include "tax/inptax1.h"
#include "tax/inpadj.h"
#include "tax/qnote.h"
#include "tax/viwadj.h"
#include "tax/viwnote.h"
#include "app/kit/entryform.h"
#include "tax/inptaxchk.h"
#include "tax/inptaxold.h"
#include "tax/tnstax.h"
#include "tax/viwtaxi.h"
#include "tax/viwtaxio.h"
#include "tax/viwtaxo.h"
#include "tax/viwtaxoold.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Fills the registry with pairs of a form name and a function that makes the window, so a caller
// needs the name and not the class. Nothing is built here; a window exists once its function is
// called. The names are plain strings, so renaming a class does not change them and a mistyped one
// still compiles.
void registerTaxForms(FormRegistry &forms)
{
    forms.add(u"frmInpTax"_s, createdForm<TfrmInpTax>);
    forms.add(u"frmInpTax1"_s, createdForm<TfrmInpTax1>);
    forms.add(u"frmInpAdj"_s, createdForm<TfrmInpAdj>);
    forms.add(u"frmViwAdj"_s, createdForm<TfrmViwAdj>);
    forms.add(u"frmViwNote"_s, createdForm<TfrmViwNote>);
    forms.add(u"frmQnote"_s, createdForm<TfrmQnote>);
    forms.add(u"frmInpTaxChk"_s, createdForm<TfrmInpTaxChk>);
    forms.add(u"frmTnsTax"_s, createdForm<TfrmTnsTax>);
    forms.add(u"frmViwTaxO"_s, createdForm<TfrmViwTaxO>);
    forms.add(u"frmViwTaxI"_s, createdForm<TfrmViwTaxI>);
    forms.add(u"frmViwTaxIO"_s, createdForm<TfrmViwTaxIO>);
    forms.add(u"frmViwTaxOOld"_s, createdForm<TfrmViwTaxOOld>);
    // The older sales-invoice flow with the e-invoice service, and its send dialog.
    forms.add(u"frmInpTaxOld"_s, createdForm<TfrmInpTaxOld>);
    // Opens the same class as frmInpTaxChk under a second name. The object name is set after the
    // constructor has run, so it is the one the dialog keeps.
    forms.add(u"frmInpTaxChkOld"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        auto *dialog = new TfrmInpTaxChk(ctx, host, parent);
        dialog->setObjectName(u"frmInpTaxChkOld"_s);
        return dialog;
    });
}

}   // namespace korvo
