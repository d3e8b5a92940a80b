// The master-data windows that menu entries and other windows open by form name.
#include "master/forms.h"

#include "app/host/formregistry.h"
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
#include "master/inpmeitem_union.h"
#include "master/telhelp.h"
#include "master/tnsmitm.h"
#include "master/tnssitm.h"
#include "master/updcupr.h"
#include "master/updmitm.h"

using namespace Qt::StringLiterals;

namespace korvo {

void registerMasterForms(FormRegistry &forms)
{
    forms.add(u"frmInpCust"_s, createdForm<TfrmInpCust>);
    // The users and member windows open after the administrator check (their FormCreate).
    forms.add(u"frmInpPuser"_s, createdForm<TfrmInpPuser>);
    forms.add(u"frmInpReMem"_s, createdForm<TfrmInpReMem>);
    // The sign-up, run modally by the start-up before anyone is signed in.
    forms.add(u"frmInpMem"_s, createdForm<TfrmInpMem>);
    forms.add(u"frmInpHcode"_s, createdForm<TfrmInpHcode>);
    forms.add(u"frmInpItem"_s, createdForm<TfrmInpItem>);
    forms.add(u"frmInpBank"_s, createdForm<TfrmInpBank>);
    forms.add(u"frmInpMeitemJ"_s, createdForm<TfrmInpMeitemJ>);
    forms.add(u"frmInpMoption"_s, createdForm<TfrmInpMoption>);
    forms.add(u"frmInpAddItem"_s, createdForm<TfrmInpAddItem>);
    forms.add(u"frmInpMeitem"_s, createdForm<TfrmInpMeitem>);
    forms.add(u"frmInpCustUpr"_s, createdForm<TfrmInpCustupr>);
    forms.add(u"frmInpCustUpr1"_s, createdForm<TfrmInpCustupr1>);
    forms.add(u"frmUpdCupr"_s, createdForm<TfrmUpdCupr>);
    forms.add(u"frmInpSign"_s, createdForm<TfrmInpSign>);
    forms.add(u"frmInpScode"_s, createdForm<TfrmInpScode>);
    forms.add(u"frmTelHelp"_s, createdForm<TfrmTelHelp>);
    forms.add(u"frmInpGroup"_s, createdForm<TfrmInpGroup>);
    // Opened by the handled-materials window and bound to it (master/meitemtools.h).
    forms.add(u"pnlUnion"_s, createdForm<MeitemUnion>);
    forms.add(u"frmUpdMitm"_s, createdForm<TfrmUpdMitm>);
    forms.add(u"frmTnsSitm"_s, createdForm<TfrmTnsSitm>);
    forms.add(u"frmTnsMitm"_s, createdForm<TfrmTnsMitm>);
}

}   // namespace korvo
