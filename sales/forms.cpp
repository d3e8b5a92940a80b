// The sales windows that menu entries and other windows open by form name.
#include "sales/forms.h"

#include "app/host/formregistry.h"
#include "sales/inpest.h"
#include "sales/inpestchk.h"
#include "sales/inpsup.h"
#include "sales/inpsupchk.h"
#include "sales/maile.h"
#include "sales/tnsslip.h"
#include "sales/viwcupr.h"
#include "sales/viwio.h"
#include "sales/viwrslip.h"
#include "sales/viwupr.h"
#include "sales/viwitem.h"
#include "sales/viwpreview.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerSalesForms(FormRegistry &forms)
{
    forms.add(u"frmInpSup"_s, createdForm<TfrmInpSup>);
    // The send dialogs work on the entry window that opens them, the mail dialog on its send
    // dialog.
    forms.add(u"frmInpSupChk"_s, createdForm<TfrmInpSupChk>);
    forms.add(u"frmInpSupChkRe"_s, createdForm<TfrmInpSupChkRe>);
    forms.add(u"frmTnsSlip"_s, createdForm<TfrmTnsSlip>);
    // The price dialog works on the entry window that opens it (its parent).
    forms.add(u"frmViwUpr"_s, createdForm<TfrmViwUpr>);
    // The companion views are windows of their own (made without a parent by openFollower):
    // they outlive the window that opened them.
    forms.add(u"frmViwRslip"_s, createdForm<TfrmViwRslip>);
    forms.add(u"frmViwRslip1"_s, createdForm<TfrmViwRslip1>);
    forms.add(u"frmViwRslipT"_s, createdForm<TfrmViwRslipT>);
    forms.add(u"frmViwIo"_s, createdForm<TfrmViwIo>);
    forms.add(u"frmViwCupr"_s, createdForm<TfrmViwCupr>);
    forms.add(u"frmInpEst"_s, createdForm<TfrmInpEst>);
    forms.add(u"frmInpEstChk"_s, createdForm<TfrmInpEstChk>);
    forms.add(u"frmmailE"_s, createdForm<TfrmmailE>);
    forms.add(u"frmviwpreview"_s, createdForm<TfrmViwpreview>);
    forms.add(u"frmViwItem"_s, createdForm<TfrmViwItem>);
}

}   // namespace korvo
