// The purchase-order window: its columns and boxes, state rule and labels, deletes and the
// hand-overs to the receipt, the send dialog and the prints.
#include "purchase/inpord.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/formopen.h"
#include "app/kit/partnerpane.h"
#include "app/kit/slipcarry.h"
#include "app/partners/crossmember.h"
#include "app/print/reportrun.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "purchase/ordsendrequest.h"
#include "purchase/purchase_rules.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmInpOrd::TfrmInpOrd(AppContext &ctx, FormHost &host, QWidget *parent)
    : PurchaseForm(
        ctx, host, *slipKind(11), u"frmInpOrd"_s,
        {u"발주서"_s, u"발주일자"_s,
         u"새로운 전표추가에는 창고코드가 필요합니다.\r\r창고를 선택하신후에 다시 작업하십시오.!!"_s,
         u"발주전표 거래처코드 넣기"_s, u"발주전표 거래처코드를 넣어 주십시오."_s},
        parent)
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = u"###,###,###,##0"_s;
    GridColumn kumk(u"odkumk"_s, u"발주금액"_s, 76, right, amount);
    kumk.readOnly = true;
    // The line's due date is typed and shown as "yyyy.mm.dd" and kept as "yyyymmdd".
    GridColumn due(u"odndate"_s, u"납기일자"_s, 76, Qt::AlignCenter);
    due.dateMask = true;
    setLineColumns({quantityColumn(u"odqty"_s, u"발주수량"_s, 56),
                    GridColumn(u"odupr"_s, u"발주단가"_s, 66, right, amount), kumk, due});

    medtSdate = makeNamed<MaskDateEdit>(AdvPanel36, u"medtSdate"_s);
    laOrdchk = makeNamed<QLabel>(AdvPanel36, u"laOrdchk"_s);
    laOrdchk->setStyleSheet(u"color: green; font-weight: bold;"_s);
    lblOrd = makeNamed<QLabel>(AdvPanel36, u"lblOrd"_s);
    lblOrd->setStyleSheet(u"color: red;"_s);
    QGridLayout *g = headerGrid();
    g->addWidget(new QLabel(u"납기일자"_s, AdvPanel36), 3, 2);
    g->addWidget(medtSdate, 3, 3);
    g->addWidget(laOrdchk, 5, 1);
    g->addWidget(lblOrd, 5, 3);
    lblSendDate = makeNamed<QLabel>(statusBar1, u"lblSendDate"_s);
    statusBar1->addPermanentWidget(lblSendDate);

    btnTnsSlip = addToolButton(u"btnTnsSlip"_s, u"입고전송"_s);
    btnTnsOrd = addToolButton(u"btnTnsOrd"_s, u"발주서발송"_s);
    btnPrt = addToolButton(u"btnPrt"_s, u"발주서"_s);
    connect(btnTnsSlip, &QPushButton::clicked, this, &TfrmInpOrd::btnTnsSlipClick);
    connect(btnTnsOrd, &QPushButton::clicked, this, &TfrmInpOrd::btnTnsOrdClick);
    connect(btnPrt, &QPushButton::clicked, this, &TfrmInpOrd::btnPrtClick);
    // The due date is written when the box is left: eight digits or nothing.
    connect(medtSdate, &QLineEdit::editingFinished, this, [this] {
        const QString ymd = medtSdate->ymd();
        if (ymd.isEmpty() || ymd.size() == 8)
            editToMast(u"omsdate"_s, medtSdate);
    });
}

SlipLock TfrmInpOrd::stateLock(const SlipLockInput &input) const
{
    return orderLock(input);
}

void TfrmInpOrd::applyLock(const SlipLock &l)
{
    PurchaseForm::applyLock(l);
    for (QWidget *w :
         std::initializer_list<QWidget *>{edtCustCode, btnCustHelp, edtCman, medtSdate})
        w->setEnabled(l.headerBoxes);
    pnlTotal->setEnabled(l.totals);
    for (QPushButton *b : {btnTnsOrd, btnDelete, btnTnsItem, btnViwCupr, tbtnCupr})
        b->setEnabled(l.actions);
    btnTnsSlip->setEnabled(l.transfer);
    btnViwRSlip->setEnabled(!viewOnly());
}

void TfrmInpOrd::showHeader()
{
    PurchaseForm::showHeader();
    medtSdate->setYmd(dayHasSlips() ? cdstMast.fieldByName(u"omsdate"_s).asString().trimmed()
                                    : QString());
}

void TfrmInpOrd::clearOwnHeaderBoxes()
{
    medtSdate->setYmd(QString());
}

void TfrmInpOrd::afterHeaderReaction()
{
    PurchaseForm::afterHeaderReaction();
    pStateShow();
}

void TfrmInpOrd::pStateShow()
{
    const OrderStateDisplay d = orderStateDisplay(currentState());
    laOrdchk->setText(d.laOrdchk);
    lblOrd->setText(d.lblOrd);
    lblSendDate->setText(
        d.showSendDate ? sendDateText(cdstMast.fieldByName(u"senddate"_s).asString()) : QString());
}

void TfrmInpOrd::fillNewHeader(ClientDataSet &mast, const QString &ccode)
{
    // The supplier's member id in the network, when it is a member.
    auto member = fCustMember(host().SQLConnection(), context().signIn, ccode);
    if (!member)
        showError(member.error().message);
    mast.fieldByName(u"ommid"_s).setValue(member.valueOr(QString()));
    mast.fieldByName(u"omsdate"_s).setValue(QString());
    medtSdate->clear();
}

bool TfrmInpOrd::ask(const DeleteQuestion &q)
{
    if (q.refused) {
        showMessage(q.text);
        return false;
    }
    if (fMsgBox(q.text, q.caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        if (!q.cancelMessage.isEmpty())
            showMessage(q.cancelMessage);
        return false;
    }
    return true;
}

bool TfrmInpOrd::askDeleteDocument()
{
    if (!ask(orderDelete(currentState())))
        return false;
    // Lines already received lose their receipt links with the order: said before it goes.
    const int chk = cdstDetail.fieldIndex(u"odchk"_s);
    bool received = false;
    for (int row = 0; row < cdstDetail.recordCount() && !received; ++row)
        received = cdstDetail.textAt(row, chk) == u"1"_s;
    return !received
           || fMsgBox(receivedLineQuestion(), u"전표삭제"_s, MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool TfrmInpOrd::askDeleteLine(ClientDataSet &line)
{
    if (!ask(orderLineDelete(currentState())))
        return false;
    return line.fieldByName(u"odchk"_s).asString() != u"1"_s
           || fMsgBox(receivedLineQuestion(), u"삭제"_s, MB_YESNO | MB_ICONWARNING) == IDYES;
}

// The links of an order line: the one from a request for quotation (whose line is free again
// when no other order line comes from it) and those into goods receipts.
Result<void> TfrmInpOrd::cleanLine(Connection &conn, const SlipLineRef &line)
{
    return deleteLineLinks(conn, context().signIn.gsMemberId, 11, line, true, true);
}

bool TfrmInpOrd::pickerAllowed()
{
    return currentState() != u"4"_s
           || fMsgBox(u"거래처에 메일로 발송된 전표입니다. 자재를 추가하시겠습니까?"_s,
                      u"자재추가"_s, MB_YESNO)
                  == IDYES;
}

bool TfrmInpOrd::priceApplyAllowed()
{
    return currentState() != u"4"_s
           || fMsgBox(u"거래처에 메일로 발송된 발주서전표입니다. 단가적용을 하시겠습니까?"_s,
                      u"단가적용"_s, MB_YESNO)
                  == IDYES;
}

std::pair<QString, QString> TfrmInpOrd::printQuestion() const
{
    return {u"발주전표를 출력하시겠습니까??"_s, u"발주전표출력"_s};
}

void TfrmInpOrd::btnTnsSlipClick()
{
    // Receipts are written only by a user who may write them, from an order the user may use.
    if (viewOnly() || host().menuTag(slipKind(13)->menuEntry) != 0) {
        showMessage(u"입고전표를 작성할 권한이 없습니다."_s);
        return;
    }
    if (!handOverDocument())
        return;
    // The transfer takes the order from the window itself.
    CarrySource source = newCarrySource();
    source.fmid = dayHasSlips() ? cdstMast.fieldByName(u"ommid"_s).asString().trimmed() : QString();
    source.sucode = cdstMast.fieldByName(u"omsucode"_s).asString().trimmed();
    pTnsSlip(host(), this, source);
}

void TfrmInpOrd::btnTnsOrdClick()
{
    if (!documentSendable())
        return;
    const OrdSendRequest request = sendRequest();
    // A send or an e-mail changed the order on the server: it is shown as it is now (sent,
    // and locked).
    if (runDialog(host(), this, u"frmInpOrdChk"_s, u"발주 전송"_s, handing(request))
        == QDialog::Accepted)
        openAt(request.ref.scode, request.doc.customerCode, request.ref.date, request.ref.no);
}

void TfrmInpOrd::btnPrtClick()
{
    if (!documentPrintable())
        return;
    const PrintRequest request = newPrintRequest(u"11"_s);
    pReportRun(context(), request, u"발주서"_s, u"Q301000"_s, u"qrptQ301000"_s, u"qbndPHead"_s,
               u"qbndPFoot"_s, this, 0);
}

}   // namespace korvo
