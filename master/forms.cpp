// The master-data windows that menu entries and other windows open by form name.
#include "master/forms.h"

#include "app/formregistry.h"
#include "master/inpadditem.h"
#include "master/inpbank.h"
#include "master/inpcust.h"
#include "master/inpgroup.h"
#include "master/inpcustupr.h"
#include "master/inpcustupr1.h"
#include "master/inphcode.h"
#include "master/inpitem.h"
#include "master/inpmeitem.h"
#include "master/inpmeitemj.h"
#include "master/inpmem.h"
#include "master/inpmoption.h"
#include "master/inppuser.h"
#include "master/inpremem.h"
#include "master/inpscode.h"
#include "master/inpsign.h"
#include "master/meitemtools.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerMasterForms(FormRegistry &forms)
{
    forms.add(u"frmInpCust"_s, createdForm<TfrmInpCust>);
    // The users window opens after the administrator check (nullptr when it is refused).
    forms.add(u"frmInpPuser"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return openPuserWindow(ctx, host, parent);
    });
    forms.add(u"frmInpReMem"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return openReMemWindow(ctx, host, parent);
    });
    // The sign-up, run modally by the start-up before anyone is signed in.
    forms.add(u"frmInpMem"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        auto *w = new TfrmInpMem(ctx, host, parent);
        if (!w->FormCreate()) {
            delete w;
            return static_cast<QWidget *>(nullptr);
        }
        return static_cast<QWidget *>(w);
    });
    forms.add(u"frmInpHcode"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmInpHcode(ctx, host, parent);
    });
    forms.add(u"frmInpItem"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmInpItem(ctx, host, parent);
    });
    forms.add(u"frmInpBank"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmInpBank(ctx, host, parent);
    });
    forms.add(u"frmInpMeitemJ"_s, createdForm<TfrmInpMeitemJ>);
    forms.add(u"frmInpMoption"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmInpMoption(ctx, host, parent);
    });
    forms.add(u"frmInpAddItem"_s, createdForm<TfrmInpAddItem>);
    forms.add(u"frmInpMeitem"_s, createdForm<TfrmInpMeitem>);
    forms.add(u"frmInpCustUpr"_s, createdForm<TfrmInpCustupr>);
    forms.add(u"frmInpCustUpr1"_s, createdForm<TfrmInpCustupr1>);
    forms.add(u"frmInpSign"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmInpSign(ctx, host, parent);
    });
    forms.add(u"frmInpScode"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmInpScode(ctx, host, parent);
    });
    forms.add(u"frmInpGroup"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new TfrmInpGroup(ctx, host, parent);
    });
    // Opened by the handled-materials window.
    forms.add(u"pnlUnion"_s, makeUnionPanel);
    forms.add(u"frmUpdMitm"_s, makeUpdMitm);
    forms.add(u"frmTnsSitm"_s, makeTnsSitm);
    forms.add(u"frmTnsMitm"_s, makeTnsMitm);
}

} // namespace korvo
