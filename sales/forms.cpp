// The sales windows that menu entries and other windows open by form name.
#include "sales/forms.h"

#include "app/formregistry.h"
#include "sales/inpest.h"
#include "sales/inpestchk.h"
#include "sales/inpsup.h"
#include "sales/inpsupchk.h"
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
    forms.add(u"frmInpSupChk"_s, sendDialog<TfrmInpSupChk, TfrmInpSup>);
    forms.add(u"frmInpSupChkRe"_s, sendDialog<TfrmInpSupChkRe, TfrmInpSup>);
    forms.add(u"frmTnsSlip"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmTnsSlip(ctx, host, parent);
    });
    // The price dialog works on the entry window that opens it (its parent).
    forms.add(u"frmViwUpr"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmViwUpr(ctx, host, parent);
    });
    // The companion views are windows of their own: they outlive the window that opened them.
    forms.add(u"frmViwRslip"_s, [](AppContext &ctx, FormHost &host, QWidget *) {
        return new TfrmViwRslip(ctx, host);
    });
    forms.add(u"frmViwRslip1"_s, [](AppContext &ctx, FormHost &host, QWidget *) {
        return new TfrmViwRslip1(ctx, host);
    });
    forms.add(u"frmViwRslipT"_s, [](AppContext &ctx, FormHost &host, QWidget *) {
        return new TfrmViwRslipT(ctx, host);
    });
    forms.add(u"frmViwIo"_s, [](AppContext &ctx, FormHost &host, QWidget *) {
        return new TfrmViwIo(ctx, host);
    });
    forms.add(u"frmViwCupr"_s, [](AppContext &ctx, FormHost &host, QWidget *) {
        return new TfrmViwCupr(ctx, host);
    });
    forms.add(u"frmInpEst"_s, createdForm<TfrmInpEst>);
    forms.add(u"frmInpEstChk"_s, sendDialog<TfrmInpEstChk, TfrmInpEst>);
    forms.add(u"frmviwpreview"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmViwpreview(ctx, host, parent);
    });
    forms.add(u"frmViwItem"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmViwItem(ctx, host, parent);
    });
}

} // namespace korvo
