// The estimate window's actions: locks and state, the statement made from the estimate, sending,
// prices, related slips, prints and the text message.
#include "sales/inpest.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/linefollower.h"
#include "app/kit/pricedslip.h"
#include "app/kit/partnerpane.h"
#include "app/kit/slipcarry.h"
#include "app/print/printchoice.h"
#include "app/print/reportrun.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "sales/entryboxes.h"
#include "sales/inpest_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

// The kit's lock on this window: estimates in state "3" and "4" are open for change (lines
// included); "거래명세서전송" follows the view-only right alone, once a document is shown.
void TfrmInpEst::applyLock(const SlipLock &l)
{
    btnMastInsert->setEnabled(l.insert);
    pnlHeader->setEnabled(l.header);
    for (QWidget *w :
         std::initializer_list<QWidget *>{edtMan, edtTitle, edtAterm, dtpkSdate, edtPlace,
                                          dmemRefer, btnManHelp, btnSetconHelp, btnDeliconHelp})
        w->setEnabled(l.headerBoxes);
    for (QPushButton *b : {btnDelete, btnTnsItem, btnTnsEst, tbtnCupr})
        b->setEnabled(l.actions);
    // The carry follows the view-only right, and needs a document shown (none after a read
    // that failed).
    btnTnsSlip->setEnabled(!viewOnly() && shownDoc().shown);
    dgrdExcute->setReadOnly(!l.actions);
    dgrdExcute->setAppendOnArrowDown(l.actions);
}

void TfrmInpEst::btnTnsSlipClick()
{
    if (!leaveAllowed())
        return;
    const ShownDoc doc = shownDoc();
    if (doc.ccode.isEmpty()) {
        showMessage(kNoCustomer);
        return;
    }
    CarrySource source = newCarrySource();
    source.siteCode = doc.site;
    source.place = cdstMast.fieldByName(u"emplace"_s).asString().trimmed();
    source.fmid = cdstMast.fieldByName(u"emfmid"_s).asString().trimmed();
    // The transfer reads the lines again, with their carried-on flags, when it wrote.
    pTnsSlip(host(), this, source);
}

void TfrmInpEst::btnTnsEstClick()
{
    if (!documentSendable())
        return;
    // Every estimate can be e-mailed from the dialog; only the copy to a builder needs a
    // builder's request, and the dialog's send button refuses it otherwise.
    openSendDialog();
}

void TfrmInpEst::tbtnCuprClick()
{
    if (!leaveAllowed())
        return;
    if (currentState() == u"4"_s
        && fMsgBox(u"거래처에 메일로 발송된 전표입니다. 요율을 적용하시겠습니까?"_s, u"요율적용"_s,
                   MB_YESNO)
               != IDYES)
        return;
    if (!linesOpen()) {
        showMessage(u"적용할 자재가 없습니다, 확인하십시오."_s);
        return;
    }
    const ShownDoc doc = shownDoc();
    const QString prices = cdstCust.locate(u"ccode"_s, {doc.ccode})
                               ? cdstCust.fieldByName(u"uprchk"_s).asString().trimmed()
                               : QString();
    const PricedSlip slip{8,     context().signIn.gsDefaultScode, doc.ccode, doc.date, doc.number,
                          prices};
    openWriting(u"frmViwUpr"_s, u"단가적용"_s, handing(slip));
}

void TfrmInpEst::btnViwRSlipClick()
{
    if (!linesOpen()) {
        showMessage(u"해당 자재를 선택하신 후 작업하십시오."_s);
        return;
    }
    // An estimate has no warehouse: its lists go by the estimate's day and number.
    openFollower(host(), u"frmViwRslip"_s, u"관련전표"_s, m_relView, newFollowedLine());
}

// Every move to another line: the open related-slip view follows it.
void TfrmInpEst::detailScrolled()
{
    showStatusLine();
    followLine();
}

void TfrmInpEst::followLine()
{
    if (!linesOpen())
        return;
    followViews({m_relView}, newFollowedLine());
}

// An estimate has no warehouse: its prints carry the customer's site instead.
PrintRequest TfrmInpEst::estimatePrintRequest(const QString &kind) const
{
    PrintRequest request = newPrintRequest(kind);
    const ShownDoc doc = shownDoc();
    request.gsPrtScode.clear();
    request.gsPrtSname.clear();
    request.gsPrtSiteCode = doc.site;
    request.gsPrtSiteName = doc.siteName;
    return request;
}

void TfrmInpEst::btnPrtClick()
{
    if (!documentPrintable())
        return;
    const QString basecode = currentBasecode().trimmed();
    PrintRequest request = estimatePrintRequest(u"11"_s);
    if (!fHlpPrt(context(), host(), request, u"출력선택"_s, u"견적서를 출력하시겠습니까?"_s,
                 QString(), basecode.isEmpty() ? u"0"_s : u"1"_s, u"0"_s, this))
        return;
    if (request.gsPrtOption != u"0"_s && request.gsPrtOption != u"1"_s) {
        request.gsPrtSiteName.clear();
        request.gsPrtOption = QString::number(request.gsPrtOption.toInt() - 2);
    }
    pReportRun(context(), request, u"견적서"_s, u"Q202000"_s, u"qrptQ202000"_s, u"qbndPHead"_s,
               u"qbndPFoot"_s, this, 0);
}

void TfrmInpEst::AdvGlowButton1Click()
{
    if (!documentPrintable())
        return;
    if (fMsgBox(u"견적전표를 출력하시겠습니까??"_s, u"견적전표출력"_s, MB_YESNO) != IDYES)
        return;
    PrintRequest request = estimatePrintRequest(u"8"_s);
    request.gsPrtCaller.clear();
    openSlipPrint(request, u"견적전표"_s);
}

void TfrmInpEst::AdvGlowButton2Click()
{
    if (leaveAllowed())
        pane->sendTextMessage(context(), host(), lineTarget());
}

}   // namespace korvo
