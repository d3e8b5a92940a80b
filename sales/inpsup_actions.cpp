// The statement window's actions beyond entry: state display, modify and send again, sending,
// prints, the text message, delivery against order, the companion views and the hand-overs.
#include "sales/inpsup.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/linefollower.h"
#include "app/kit/pricedslip.h"
#include "app/kit/partnerpane.h"
#include "app/print/printchoice.h"
#include "app/print/reportrun.h"
#include "platform/data/connection.h"
#include "app/core/commproc.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "sales/entryboxes.h"
#include "sales/inpsup_data.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kConfirmedMessage =
    u"거래처에서 이미 납품확인된 전표입니다.\r수정및 재전송을 하실수 없습니다.\r새로고침 버튼을 눌러 자료를 갱신하시기 바랍니다."_s;

}   // namespace

// Whether a sent statement was opened for modification: its history rows decide.
bool TfrmInpSup::hasHistory()
{
    // In other states the server is not asked at all. A failed read is shown and then counts as no
    // history, so the statement is not treated as opened for modification.
    if (!isSentState(currentState()) && !isConfirmedState(currentState()))
        return false;
    auto history = supHasHistory(host().SQLConnection(), currentKey());
    if (!history)
        showError(history.error().message);
    return history.valueOr(false);
}

// Puts the rights worked out in the lock onto the widgets and decides almost nothing itself.
// setOrderView(false) relies on it to narrow the buttons again after enabling them all, so a
// control switched off there needs its state restored here.
void TfrmInpSup::applyLock(const SlipLock &l)
{
    btnMastInsert->setEnabled(l.insert);
    pnlHeader->setEnabled(l.header);
    for (QWidget *w :
         std::initializer_list<QWidget *>{edtMan, edtCman, edtPlace, edtSetcon, edtDelicon,
                                          dmemRefer, btnManHelp, btnSetconHelp, btnDeliconHelp})
        w->setEnabled(l.headerBoxes);
    pnlTotal->setEnabled(l.totals);
    for (QPushButton *b : {btnDelete, tbtnCupr, btnTnsSup, btnTnsItem})
        b->setEnabled(l.actions);
    // The tax-invoice transfer is open in every state; only the view-only right closes it.
    btnTnsSlip->setEnabled(!viewOnly());
    dgrdExcute->setReadOnly(!l.gridEditable);
    dgrdExcute->setAppendOnArrowDown(l.gridAppend);
    btnmodify->setVisible(l.modifyVisible);
    btnReSend->setEnabled(l.resendEnabled);
}

// The state display: labels, "재전송" and "발주대비 납품조회".
void TfrmInpSup::pStateShow()
{
    // The statement's smrefer text is read only when the day has a statement, since there is no
    // row to read otherwise; the display rules are told which case it is.
    const SupStateDisplay d =
        supStateDisplay(lock(), currentState(),
                        dayHasSlips() ? cdstMast.fieldByName(u"smrefer"_s).asString() : QString(),
                        dayHasSlips());
    btnReSend->setVisible(d.resendVisible);
    AdvGlowButton3->setVisible(d.orderViewVisible);
    laSupchk->setText(d.laSupchk);
    // The rules separate lines with a carriage return, while the label needs a newline to break.
    // The copy is needed because replace() changes the string in place and d is const.
    lblSup->setText(QString(d.lblSup).replace(u'\r', u'\n'));
}

// Asks the server instead of trusting the state on screen, because the customer may have confirmed
// since the statement was read. A failed check also returns true, so callers stop unless the
// server has clearly said it is not confirmed.
bool TfrmInpSup::refusedAsConfirmed()
{
    auto confirmed = fConfirmed(host().SQLConnection(), currentKey());
    if (!confirmed) {
        showError(confirmed.error().message);
        return true;
    }
    if (confirmed.value()) {
        showMessage(kConfirmedMessage);
        return true;
    }
    return false;
}

void TfrmInpSup::btnmodifyClick()
{
    if (!dayHasSlips() || refusedAsConfirmed())
        return;
    // A statement without lines ends here silently, before the question and before any history is
    // written.
    if (cdstDetail.isEmpty())
        return;
    if (fMsgBox(
            u"발송된 전표를 수정하시겠습니까? \r 거래처 전송된 전표이므로 수정작업후 업체와 전송사항을 협의하십시오. "_s,
            u"수정확인"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // The grid opens only once the history holds the statement as it was sent.
    if (auto r = supWriteHistory(host().SQLConnection(), currentKey(), context().signIn.gsUserId);
        !r) {
        // After a failed write the statement stays locked as it was, because the reaction that
        // would open the lines is not run.
        showError(r.error().message);
        return;
    }
    edtNoExit();   // the reaction reads the history and opens the lines
}

bool TfrmInpSup::orderOnlyBuilder() const
{
    // The shown statement's customer by its business number of record; the pane follows a code
    // typed into the customer box.
    return isOrderOnlyBuilder(shownDoc().customer.number, orderOnlyBuilderCno());
}

bool TfrmInpSup::sendChecks()
{
    // For this one builder a statement needs the order request it was made from, held in basecode;
    // blanks count as none. Other customers skip the test and go straight to the general checks.
    if (orderOnlyBuilder() && cdstMast.fieldByName(u"basecode"_s).asString().trimmed().isEmpty()) {
        showMessage(u" 솔마루건설는 발주서를 통해 작성된 거래명세서만 납품발송 할 수 있습니다."_s);
        return false;
    }
    return documentSendable();
}

void TfrmInpSup::btnTnsSupClick()
{
    if (sendChecks())
        openSendDialog(u"frmInpSupChk"_s, u"납품발송"_s);
}

void TfrmInpSup::btnReSendClick()
{
    // Checked before the other send checks, so a confirmed statement is refused without going
    // through them.
    if (refusedAsConfirmed())
        return;
    if (sendChecks())
        openSendDialog(u"frmInpSupChkRe"_s, u"재전송"_s);
}

void TfrmInpSup::btnPrtClick(bool halfPage)
{
    // Settles first whether there is anything to read, so that closed lines are counted as 0 and
    // printRefusal() can choose the message.
    const bool open = cdstMast.isActive() && cdstDetail.isActive() && dayHasSlips();
    if (auto refusal = printRefusal(open, open ? cdstDetail.recordCount() : 0, halfPage)) {
        showMessage(*refusal);
        return;
    }
    // Pending work is dealt with before the print dialog appears; a refusal to leave ends the
    // print.
    if (!leaveAllowed())
        return;
    const QString basecode = cdstMast.fieldByName(u"basecode"_s).asString().trimmed();
    PrintRequest request = newPrintRequest(u"12"_s);
    if (!fHlpPrt(context(), host(), request, u"출력선택"_s, u"거래명세서를 출력하시겠습니까?"_s,
                 u"비고에 현장명을 출력하시겠습니까?"_s, basecode.isEmpty() ? u"0"_s : u"1"_s,
                 halfPage ? u"0"_s : u"1"_s, this))
        return;
    const ShownDoc doc = shownDoc();
    // The answer combines two choices in one digit. With 0 or 1 the site name is printed and the
    // digit stays; 2 and 3 mean no site name, and taking off 2 turns them into 0 and 1, so the
    // report sees the same two options either way.
    if (request.gsPrtOption == u"0"_s || request.gsPrtOption == u"1"_s) {
        request.gsPrtSiteName = doc.siteName;
    } else {
        request.gsPrtSiteName.clear();
        request.gsPrtOption = QString::number(request.gsPrtOption.toInt() - 2);
    }
    request.gsPrtSiteCode = doc.site;
    // The report's object name is derived from its code: the half page gives Q201010 and
    // qrptQ201010, the full page Q201000 and qrptQ201000. Renaming one means renaming the other.
    const QString code = halfPage ? u"Q201010"_s : u"Q201000"_s;
    pReportRun(context(), request, u"거래명세서"_s, code, u"qrpt"_s + code, u"qbndPHead"_s,
               u"qbndPFoot"_s, this, 0);
}

void TfrmInpSup::AdvGlowButton1Click()
{
    const bool open = cdstMast.isActive() && cdstDetail.isActive() && dayHasSlips();
    if (auto refusal = printRefusal(open, open ? cdstDetail.recordCount() : 0, false)) {
        showMessage(*refusal);
        return;
    }
    if (fMsgBox(u"납품전표를 출력하시겠습니까??"_s, u"납품전표출력"_s, MB_YESNO) != IDYES)
        return;
    // Asked after the print question, so answering No leaves unsaved work untouched.
    if (!leaveAllowed())
        return;
    PrintRequest request = newPrintRequest(u"12"_s);
    request.gsPrtCaller.clear();
    const ShownDoc doc = shownDoc();
    request.gsPrtSiteCode = doc.site;
    request.gsPrtSiteName = doc.siteName;
    openSlipPrint(request, u"납품전표"_s);
}

void TfrmInpSup::AdvGlowButton2Click()
{
    // The statement's customer, not a code typed into the box meanwhile.
    const ShownDoc doc = lineTarget();
    // leaveAllowed() runs only when there is a customer with a mobile number. Without one the call
    // goes straight to the pane, so nobody is asked to save for a message that has no number to go
    // to.
    if (doc.ccode.isEmpty() || doc.customer.mobile.isEmpty() || leaveAllowed())
        pane->sendTextMessage(context(), host(), doc);
}

void TfrmInpSup::refreshReceivables()
{
    // An empty name means the code in the box is not a known customer. The balance is then
    // requested with an empty code, so a half-typed code is not looked up.
    const QString code = edtCustName->text().isEmpty() ? QString() : edtCustCode->text();
    // The first six characters of the day select the month, so a day of 20240315 asks for 202403.
    if (auto r = pane->showBalance(host().SQLConnection(), context().signIn.gsMemberId, code,
                                   dayText().left(6));
        !r)
        showError(r.error().message);
}

void TfrmInpSup::setOrderView(bool on)
{
    m_orderView = on;
    dbgOrdSup->setVisible(on);
    dgrdExcute->setVisible(!on);
    pnlTotal->setVisible(!on);
    // Leaving the view enables all of these without regard to the statement's state, and the loop
    // below does the same for the toolbar. The applyLock() further down must therefore stay after
    // both loops, or locked actions would remain open.
    for (QWidget *w : std::initializer_list<QWidget *>{btnmodify, btnReSend, btnMastInsert,
                                                       edtScode, edtCustCode, edtCCode, edtNo,
                                                       spedYY, spedMM, spedDD, DBAdvGrid3})
        w->setEnabled(!on);
    for (QPushButton *b : pnlToolbar->findChildren<QPushButton *>())
        if (b != btnClose)
            b->setEnabled(!on);
    AdvGlowButton3->setText(on ? u"발주대비 납품조회 닫기"_s : u"발주대비 납품조회"_s);
    if (!on) {
        dbgOrdSup->clearRows();
        applyLock(lock());   // gives the buttons back as the statement allows
        pStateShow();
    }
}

void TfrmInpSup::AdvGlowButton3Click()
{
    // The same button opens and closes the view; closing needs no read from the server.
    if (m_orderView) {
        setOrderView(false);
        return;
    }
    if (!dayHasSlips())
        return;
    const SupOrigin origin{cdstMast.fieldByName(u"basecode"_s).asString(),
                           cdstMast.fieldByName(u"smscode"_s).asString(),
                           cdstMast.fieldByName(u"smmid"_s).asString()};
    // Read before anything on screen changes, so a failure leaves the normal lines visible.
    auto view = supOrdSupView(host().SQLConnection(), currentKey(), origin);
    if (!view) {
        showError(view.error().message);
        return;
    }
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = u"###,###,###,##0"_s;
    QList<GridColumn> columns{GridColumn(u"sdseq"_s, u"순서"_s, 30, Qt::AlignCenter),
                              GridColumn(u"stname"_s, u"품명"_s, 144),
                              GridColumn(u"stsize"_s, u"규격"_s, 106),
                              GridColumn(u"stunit"_s, u"단위"_s, 30),
                              GridColumn(u"icode"_s, u"비목"_s, 37),
                              quantityColumn(u"odqty"_s, u"발주수량"_s, 54)};
    columns.last().color = QColor(Qt::yellow);
    // Every delivery adds a quantity and a price column, named qty0 and upr0, qty1 and upr1 and so
    // on. The title is cut from the slip key: 202403152 gives month 03, day 15 and number 2, shown
    // as 03.15[2].
    for (int n = 0; n < view->slips.size(); ++n) {
        const QString slip = view->slips[n];
        columns << quantityColumn(u"qty"_s + QString::number(n),
                                  slip.mid(4, 2) + u"."_s + slip.mid(6, 2) + u"["_s + slip.mid(8)
                                      + u"]"_s,
                                  70)
                << GridColumn(u"upr"_s + QString::number(n), u"단가"_s, 60, right, amount);
    }
    columns << quantityColumn(u"janqty"_s, u"잔여수량"_s, 70);
    columns.last().color = QColor(Qt::yellow);
    for (GridColumn &c : columns)
        c.readOnly = true;
    dbgOrdSup->setColumns(columns);
    dbgOrdSup->clearRows();
    const QueryResult &rows = view->rows;
    // Cells are matched by field name, so the order of the query's columns does not matter, but
    // its names must agree with those built above, including the numbered ones.
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            dbgOrdSup->setCell(c, r, rows.text(r, rows.columnIndex(columns[c].field)));
    // Switched on last, when the grid is already filled.
    setOrderView(true);
}

void TfrmInpSup::btnViwRSlipClick()
{
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(u"해당 자재를 선택하신 후 작업하십시오."_s);
        return;
    }
    // The opened view is remembered in m_relView, which is how followLine() later hands it each
    // new current line.
    openFollower(host(), u"frmViwRslip"_s, u"관련전표"_s, m_relView, newFollowedLine());
}

// Every move to another line: the open companion views follow it.
void TfrmInpSup::followLine()
{
    if (!cdstDetail.isActive() || cdstDetail.isEmpty())
        return;
    // The three pointers are QPointers and turn null when their view is destroyed, so this list
    // may hold empty entries and none that dangle.
    followViews({m_relView, m_cuprView, m_ioView}, newFollowedLine());
}

void TfrmInpSup::btnViwCuprClick()
{
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(u"해당 자재를 선택하신 후에 작업하십시오. "_s);
        return;
    }
    FollowedLine line = newFollowedLine();
    line.side = u"2"_s;
    openFollower(host(), u"frmViwCupr"_s, u"단가조회"_s, m_cuprView, line);
}

void TfrmInpSup::btnViwioClick()
{
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(u"해당 자재를 선택하신 후에 작업하십시오."_s);
        return;
    }
    openFollower(host(), u"frmViwIo"_s, u"수불조회"_s, m_ioView, newFollowedLine());
}

void TfrmInpSup::tbtnCuprClick()
{
    // A statement already e-mailed needs a Yes before its prices are changed; in other states the
    // question is skipped.
    if (currentState() == u"4"_s
        && fMsgBox(u"거래처에 메일로 발송된 거래명세서전표입니다. 단가적용을 하시겠습니까?"_s,
                   u"단가적용"_s, MB_YESNO)
               != IDYES)
        return;
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(u"적용할 자재가 없습니다, 확인하십시오."_s);
        return;
    }
    const ShownDoc doc = shownDoc();
    // The customer is looked up by the shown statement's code and not by the box, which may hold
    // something typed since. An unknown customer hands over an empty uprchk.
    const bool known = cdstCust.findKey({doc.ccode});
    const PricedSlip slip{
        12,       doc.scode,  doc.ccode,
        doc.date, doc.number, known ? cdstCust.fieldByName(u"uprchk"_s).asString() : QString()};
    openWriting(u"frmViwUpr"_s, u"단가적용"_s, handing(slip));
}

void TfrmInpSup::btnTnsSlipClick()
{
    // Pending work comes first, so the request below is built after it has been dealt with.
    if (!leaveAllowed())
        return;
    TransferRequest request = newTransferRequest();
    if (request.gsTnsCcode.isEmpty()) {
        showMessage(kNoCustomer);
        return;
    }
    const ShownDoc doc = shownDoc();
    // The customer's member id comes from the header row, so it is read only while a statement is
    // shown; without one it is passed empty.
    request.gsTnsFmid =
        doc.shown ? cdstMast.fieldByName(u"smmid"_s).asString().trimmed() : QString();
    request.gsTnsSiteCode = doc.site;
    openTransfer(request, u"frmTnsTax"_s, u"세금계산서전송"_s);
}

}   // namespace korvo
