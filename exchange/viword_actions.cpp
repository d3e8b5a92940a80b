// The order-request inboxes: printing, print and confirm, the popup actions, the statements.
// Every write is one work unit of the converter; messages and prints come after it ended.
#include "exchange/viword.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/kit/entryform.h"
#include "app/kit/formopen.h"
#include "app/kit/writeright.h"
#include "app/print/reportrun.h"
#include "exchange/orderstatement.h"
#include "exchange/photoview.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kViwOrdNothingToPrint = u"출력할 발주요청내용이 없습니다"_s;
const QString kViwOrdAlready = u"이미 확인 된 내용 입니다."_s;
const QString kViwOrdNotCustomer =
    u"거래처로 등록되어 있지 않은 발주업체입니다.\r\r 거래처 등록을 먼저 하십시오."_s;

}   // namespace

// Confirmation outcomes that are not "done", told to the user. Shared with the statement
// dialogs.
void showOrderConvertRefusal(const OrderConvertOutcome &outcome)
{
    // Done is silent, so callers may pass any outcome without testing it first. MissingMaterial
    // and Failed append outcome.detail to their text: the line concerned, or the error. Failed is
    // the one case shown as an error rather than a plain message.
    switch (outcome.status) {
    case OrderConvertOutcome::Done:
        return;
    case OrderConvertOutcome::Already:
        showMessage(kViwOrdAlready);
        return;
    case OrderConvertOutcome::NotCustomer:
        showMessage(kViwOrdNotCustomer);
        return;
    case OrderConvertOutcome::MissingMaterial:
        showMessage(u"발주업체의 자재 정보가 없는 줄이 있어 확인처리할 수 없습니다.\r\r"_s
                    + outcome.detail + u" 줄"_s);
        return;
    case OrderConvertOutcome::Failed:
        showError(u"작업을 완료하지 못했습니다. 아무것도 저장되지 않았습니다.\r\r"_s
                  + outcome.detail);
        return;
    }
}

// Every write of the inbox (confirming a request, which makes its copy for a statement at both
// servers; writing the statement; deleting a copy) takes one right: the order entry not view
// only and the full right on statements.
bool OrderInbox::writeAllowed() const
{
    return !m_viewOnly && mayWrite(m_host, madeStatement());
}

// A write begun: refused silently in view-only mode, with the refusal text without the right.
bool OrderInbox::startWrite() const
{
    return !m_viewOnly && checkMayWrite(m_host, madeStatement());
}

// The date printed on the paper. Unless rbOrd is checked it is the server's date; otherwise it is
// the date of the request on the open tab.
QString OrderInbox::printDate()
{
    if (!rbOrd->isChecked())
        return m_ctx.signIn.gsServerDate;
    if (PgOrd->currentIndex() == 0)
        return cdstOrdMast.fieldByName(u"omdate"_s).asString();
    // The basecode holds the request date in its first eight characters and the request number in
    // the next four, so 202403150007 gives 20240315.
    return cdstMast.fieldByName(u"basecode"_s).asString().left(8);
}

// The order print of the current request (tab 1).
PrintRequest OrderInbox::requestPrint()
{
    // Copies the key of the current row into plain strings, so the print no longer depends on
    // which row is current later. Date and number are joined: 20240315 and 0007 become
    // 202403150007, the same form as a copy's basecode.
    auto text = [this](const QString &field) { return cdstOrdMast.fieldByName(field).asString(); };
    PrintRequest request;
    request.gsOrdPrtMid = text(u"site_member_mid"_s);
    request.gsOrdPrtMode = text(u"sbasis"_s);
    request.gsOrdPrtScode = text(u"site_scode"_s);
    request.gsOrdPrtSucode = text(u"omsucode"_s);
    request.gsOrdPrtDateNo = text(u"omdate"_s) + text(u"omno"_s);
    request.gsPrtDate = printDate();
    return request;
}

bool OrderInbox::runPrint(const PrintRequest &request, const QString &title, const QString &code)
{
    // The layout name is built from the code, so Q307002 runs qrptQ307002. A layout with another
    // prefix would not be found by this call.
    const ReportRunOutcome outcome = pReportRun(m_ctx, request, title, code, u"qrpt"_s + code,
                                                u"qbndPHead"_s, u"qbndPFoot"_s, this, 0);
    return outcome.status == ReportRunOutcome::Previewed;
}

// Opens the print panel and locks the page and the buttons, so tab and row stay as they are while
// the user chooses. Each way out of the panel has to go through endPrint, or the inbox stays
// locked.
void OrderInbox::bbtnPrintClick()
{
    PgOrd->setEnabled(false);
    for (QPushButton *b : {AdvGlowButton1, bbtnSupGo, bbtnPrint, bbtnExit})
        b->setEnabled(false);
    // Print and confirm is offered on the first tab alone, since the rows of the second are
    // confirmed already.
    bt2->setEnabled(PgOrd->currentIndex() == 0 && writeAllowed());
    PrintOpt->show();
}

void OrderInbox::bt3Click()
{
    endPrint();
}

void OrderInbox::endPrint()
{
    PrintOpt->hide();
    PgOrd->setEnabled(true);
    for (QPushButton *b : {AdvGlowButton1, bbtnPrint, bbtnExit})
        b->setEnabled(true);
    // This button follows the write right instead of being switched on like the others; otherwise
    // closing the panel would hand it to a view-only user.
    bbtnSupGo->setEnabled(writeAllowed());
}

// Prints without confirming. The first tab prints the order form at once; the second asks which of
// two papers is wanted. Every path ends the panel, also the ones with nothing to print.
void OrderInbox::bt1Click()
{
    if (PgOrd->currentIndex() == 0) {
        if (!cdstOrdDetail.isActive() || cdstOrdDetail.isEmpty()) {
            showMessage(kViwOrdNothingToPrint);
            endPrint();
            return;
        }
        const PrintRequest request = requestPrint();
        endPrint();
        runPrint(request, u"발주서"_s, u"Q307002"_s);
        return;
    }
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(kViwOrdNothingToPrint);
        endPrint();
        return;
    }
    auto text = [this](const QString &field) { return cdstMast.fieldByName(field).asString(); };
    // Yes prints the slip (Q307005), No the order form (Q307002). Cancel prints nothing, but the
    // panel is closed all the same, because endPrint runs before the answer is looked at.
    const int answer = fMsgBox(
        u"선택하신 발주요청업체에 대한 발주서를 출력합니다.\r\r 전표양식은 [예] \r 발주서양식은 "
        "[아니오] \r (발주서양식은 최종 전송된 내용으로 출력되므로\r  선택된 내용과 다를 수 "
        "있습니다.)\r\r 선택하십시오. "_s,
        u"발주서/전표출력"_s, MB_YESNOCANCEL);
    PrintRequest request;
    request.gsPrtDate = printDate();
    endPrint();
    if (answer == IDYES) {
        request.gsPrtScode = text(u"omscode"_s);
        // The list query formats basedate with dots, so they are taken out before the number is
        // added: 2024.03.15 and 0007 give 202403150007.
        request.gsPrtDateNo = text(u"basedate"_s).remove(u'.') + text(u"baseno"_s);
        request.gsPrtSiteCode = text(u"cname"_s);
        request.gsPrtSname = text(u"sname"_s);
        request.gsOrdPrtDateNo = text(u"basecode"_s);
        runPrint(request, u"전표"_s, u"Q307005"_s);
    } else if (answer == IDNO) {
        request.gsOrdPrtMid = text(u"ommid"_s);
        request.gsOrdPrtMode = u"0"_s;
        request.gsOrdPrtScode = text(u"omscode"_s);
        request.gsOrdPrtSucode = u"##########"_s;
        request.gsOrdPrtDateNo = text(u"basecode"_s);
        runPrint(request, u"발주서"_s, u"Q307002"_s);
    }
}

// Confirms the current request and then prints it. The checks run from cheap to final: right tab,
// write right, lines present; only then is anything written.
void OrderInbox::bt2Click()
{
    if (PgOrd->currentIndex() != 0) {
        showMessage(kViwOrdAlready);
        return;
    }
    if (!startWrite())
        return;
    if (!cdstOrdDetail.isActive() || cdstOrdDetail.isEmpty()) {
        showMessage(kViwOrdNothingToPrint);
        return;
    }
    // Built before the confirmation, because the reload at the end replaces the rows it reads. Its
    // print date also goes into the confirmation, so the paper and the confirmed copy are given
    // one date.
    const PrintRequest request = requestPrint();
    // A default code that is empty or only blanks is replaced by the fixed code $$$$, so the
    // confirmation is not handed a blank site.
    const QString scode =
        m_ctx.signIn.gsDefaultScode.trimmed().isEmpty() ? u"$$$$"_s : m_ctx.signIn.gsDefaultScode;
    const OrderConvertOutcome outcome =
        confirmOrderRequest(m_ctx.SQLConnection, currentRequest(), {scode, request.gsPrtDate},
                            cdstOrdMast.fieldByName(u"omrefer"_s).asString());
    showOrderConvertRefusal(outcome);
    // An orderer who is not a registered customer still gets the paper, though the request stays
    // unconfirmed. For the other refusals the panel stays open, and the user can print without
    // confirming or close it.
    if (outcome.status == OrderConvertOutcome::Done
        || outcome.status == OrderConvertOutcome::NotCustomer) {
        endPrint();
        runPrint(request, u"발주서"_s, u"Q307002"_s);
    }
    // Already means the request was confirmed elsewhere and the list on screen is out of date, so
    // it reloads just as after a success.
    if (outcome.status == OrderConvertOutcome::Done
        || outcome.status == OrderConvertOutcome::Already) {
        // The company list goes first: the request list of the by-company inbox is read for the
        // orderer current in it.
        if (m_byCompany)
            loadCompanyLists();
        PgOrdChange();
    }
}

// Confirms a request that has no lines. One with lines is refused here and sent to the statement
// or to print and confirm, which handle its contents.
void OrderInbox::pmnConfirmClick()
{
    // The row is tested before the right, so a click on an empty list ends without any message
    // about rights.
    if (currentRequest().no.isEmpty() || !startWrite())
        return;
    if (cdstOrdDetail.isActive() && !cdstOrdDetail.isEmpty()) {
        showMessage(
            u"확인처리 할수 없습니다.\r거래명세서 작성이나 발주내역출력후 확인처리를 하시기 바랍니다."_s);
        return;
    }
    if (fMsgBox(u"확인처리 하시겠습니까?\r확인처리 하시면 복구하실수 없습니다.\r상세내역이 없는 "
                "발주만 확인처리됩니다."_s,
                u"확인"_s, MB_YESNO)
        != IDYES)
        return;
    const OrderConvertOutcome outcome = confirmEmptyRequest(m_ctx.SQLConnection, currentRequest());
    showOrderConvertRefusal(outcome);
    // Reloaded after a refusal too, since the request may have changed at the server in the
    // meantime.
    if (m_byCompany)
        loadCompanyLists();
    PgOrdChange();
}

// Deletes the member's own confirmed copy. The orderer's side keeps the request as confirmed,
// which the question tells the user before anything is removed.
void OrderInbox::pmnDeleteClick()
{
    const OrderCopyKey copy = currentCopy();
    if (copy.no.isEmpty() || !startWrite())
        return;
    if (fMsgBox(u"삭제여부와 관계없이 건설사에 확인처리는 유효합니다.\r\r 오류난 사항에 대해서만 "
                "삭제를 권장합니다.\r\r 삭제하시겠습니까? "_s,
                u"삭제"_s, MB_YESNO)
        != IDYES)
        return;
    const Result<bool> deleted = deleteOrderCopy(m_ctx.SQLConnection, copy, m_ctx.signIn.gsUserId);
    if (!deleted)
        showError(u"삭제하지 못했습니다.\r\r"_s + deleted.error().message);
    // Copies are listed on the second tab only, so that list is loaded directly. After a failed
    // delete the reload shows what is really stored.
    loadConfirmed();
}

// Opens the statement of the current row in the statement form, using the form already open if
// there is one.
void OrderInbox::DBGrid2DblClick()
{
    if (!cdstSupSee.isActive() || cdstSupSee.isEmpty())
        return;
    // Menu tag 2 bars the user from the statement form, so the check comes before any form is
    // looked up or opened.
    if (m_host.menuTag(u"mitmSup"_s) == 2) {
        showMessage(u"'거래명세서 관리' 화면을 사용할 권한이 없습니다."_s);
        return;
    }
    auto text = [](ClientDataSet &ds, const QString &field) {
        return ds.fieldByName(field).asString();
    };
    QWidget *w = m_host.findForm(u"frmInpSup"_s);
    if (!w)
        w = m_host.openForm(u"frmInpSup"_s, u"거래명세서 관리"_s);
    // The cast gives null both for a form that did not open and for one that is not an entry form.
    // The message is kept for a name the registry does not know.
    auto *entry = dynamic_cast<EntryForm *>(w);
    if (!entry) {
        if (!m_host.forms().contains(u"frmInpSup"_s))
            showMessage(u"'거래명세서 관리' 화면은 아직 준비되지 않았습니다."_s);
        return;
    }
    // The customer code is taken from the copy, because the statement query reads only site, date
    // and number.
    entry->openAt(text(cdstSupSee, u"site_scode"_s), text(cdstMast, u"omccode"_s),
                  text(cdstSupSee, u"smdate"_s), text(cdstSupSee, u"smno"_s));
}

// Hands the open tab's request or copy to a dialog that writes the statement, then refreshes by
// the dialog's result. Four dialogs cover the pairs of request or copy and by request or by
// company.
void OrderInbox::bbtnSupGoClick()
{
    if (!startWrite())
        return;
    const bool confirmedTab = PgOrd->currentIndex() == 1;
    ClientDataSet &lines = confirmedTab ? cdstDetail : cdstOrdDetail;
    if (!lines.isActive() || lines.isEmpty()) {
        showMessage(confirmedTab ? u"작업할 발주요청 내용이 없습니다."_s
                                 : u"작업할 발주요청내용이 없습니다"_s);
        return;
    }
    const QString name = confirmedTab
                             ? (m_byCompany ? u"frmViwOrdSupTemp2"_s : u"frmViwOrdSupTemp1"_s)
                             : (m_byCompany ? u"frmViwOrdSup2"_s : u"frmViwOrdSup1"_s);
    const std::optional<int> result = runDialog(m_host, this, name, u"거래명세서(납품)작성"_s,
                                                handing(statementRequest(!confirmedTab)));
    // The result is optional: when no dialog ran it equals neither constant, and nothing is
    // reloaded.
    if (result == kListsChanged) {
        PgOrdChange();
    } else if (result == kStatementWritten) {
        // Only a copy remains listed after its statement is written, so only that tab reloads.
        // From a request the window closes instead, through a zero timer, so that this handler has
        // returned before its own window goes.
        if (confirmedTab)
            PgOrdChange();
        if (m_byCompany)
            loadCompanyLists();
        // A request became a copy and a statement: this list is done with.
        if (!confirmedTab)
            QTimer::singleShot(0, this, [this] { closeMdiChild(this); });
    }
}

OrderStatementRequest OrderInbox::statementRequest(bool fromRequest)
{
    OrderStatementRequest r;
    if (fromRequest) {
        r.request = currentRequest();
        // Only the inbox by request passes the request's remark on to the copy.
        if (!m_byCompany)
            r.omrefer = cdstOrdMast.fieldByName(u"omrefer"_s).asString();
        return r;
    }
    r.copy = currentCopy();
    r.copyCustomer = cdstMast.fieldByName(u"omccode"_s).asString();
    // True only when there are lines and each has tchk 1. An empty list starts as false and so
    // does not count as carried; 1, 1, 0 stops at the third line with false. The dialog uses it to
    // ask before a second statement.
    bool carried = cdstDetail.isActive() && !cdstDetail.isEmpty();
    const int col = cdstDetail.fieldIndex(u"tchk"_s);
    for (int row = 0; carried && row < cdstDetail.recordCount(); ++row)
        carried = cdstDetail.textAt(row, col) == u"1"_s;
    r.carriedWhole = carried;
    return r;
}

void OrderInbox::photoDblClick(QLabel *box)
{
    // A line without a photo leaves the box cleared, so a double click there does nothing.
    const QPixmap picture = box->pixmap();
    if (picture.isNull())
        return;
    TfrmPhotoView view(m_ctx, m_host, picture, window());
    view.exec();
}

// Brings the inbox to the request a notice points to. The order matters: tab, then orderer, then
// request, because each of the first two reloads the rows the next step searches.
void OrderInbox::pShowNoticeDocument(const NoticeLink &link, const QString &senderId)
{
    if (PgOrd->currentIndex() != 0)
        PgOrd->setCurrentIndex(0);   // loads tab 1
    if (m_byCompany)
        cdstOrdMastList.locate(u"site_member_mid"_s, {senderId});   // reloads tab 1
    // The values follow the field names one by one. The result is not looked at, so a request no
    // longer in the list brings no message.
    cdstOrdMast.locate(u"omdate;omno;site_member_mid;site_scode"_s,
                       {link.date, link.number, senderId, link.siteCode});
}

}   // namespace korvo
