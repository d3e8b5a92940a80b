// The request window's recipients and their send, the two popups, the hand-over to the
// purchase order, the comparison and the prints.
#include "purchase/inpfav.h"
#include "purchase/inpordsub.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/slipcarry.h"
#include "app/lookups/hlpmulti.h"
#include "app/partners/crossmember.h"
#include "app/partners/crossserver.h"
#include "app/print/reportrun.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/data/workunit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kNoRecipients = u"견적의뢰할 거래처를 선택해 주십시오"_s;
// The start of a sentence that the callers finish: the comparison adds "를 할 수 없습니다.", and the
// comparison print adds "표를 출력할 수 없습니다.", which turns the last word into "견적비교표". Changing the
// ending here breaks both messages.
const QString kNotSent = u" 거래처에 발송되지 않은 견적서입니다\r\r 견적비교"_s;

}   // namespace

// --- recipients

bool TfrmInpFav::loadRecipients()
{
    const QStringList key = currentKey();
    // Having no current request is not an error: the dataset is closed, recipients() then answers
    // an empty list, and the caller may go on.
    if (key.isEmpty()) {
        cdstAss.close();
        return true;
    }
    // The left join keeps a recipient whose customer row is gone; it then merely has no name. The
    // key parts are bound by position: member, warehouse, date, number.
    auto r = openDataSet(cdstAss, host().sckiTotal(), u"dstpFind6"_s,
                         u"select a.*, c.cname from assest a left join customer c "
                         "on c.member_mid = a.aefmid and c.ccode = a.aeccode "
                         "where a.aefmid = :p_mid and a.aescode = :p_scode and a.aedate = :p_date "
                         "and a.aeno = :p_no order by a.aeccode"_s,
                         {{u"p_mid"_s, key.value(0)},
                          {u"p_scode"_s, key.value(1)},
                          {u"p_date"_s, key.value(2)},
                          {u"p_no"_s, key.value(3)}});
    if (!r) {
        showError(r.error().message);
        return false;
    }
    return true;
}

// Copies the loaded rows out of cdstAss, so the result reflects the last loadRecipients() and does
// not follow later changes.
QList<RfqRecipient> TfrmInpFav::recipients() const
{
    QList<RfqRecipient> list;
    if (!cdstAss.isActive())
        return list;
    const int code = cdstAss.fieldIndex(u"aeccode"_s), name = cdstAss.fieldIndex(u"cname"_s),
              tmid = cdstAss.fieldIndex(u"aetmid"_s), state = cdstAss.fieldIndex(u"aechk"_s);
    for (int row = 0; row < cdstAss.recordCount(); ++row)
        list.append({cdstAss.textAt(row, code), cdstAss.textAt(row, name),
                     cdstAss.textAt(row, tmid), cdstAss.textAt(row, state)});
    return list;
}

void TfrmInpFav::showRegistration()
{
    const RegistrationLabel label = registrationLabel(recipients());
    laFAVchk->setText(label.text);
    // An empty colour clears the style sheet, so the colour of the previously shown request does
    // not linger.
    laFAVchk->setStyleSheet(
        label.color.isEmpty() ? QString() : u"color: %1; font-weight: bold;"_s.arg(label.color));
}

void TfrmInpFav::btnCustSelClick()
{
    if (!dayHasSlips() || edtNo->text().trimmed().isEmpty()) {
        showMessage(u"전표추가를 하신 후 작업하십시오."_s);
        return;
    }
    // headerBoxes is off once the request has history or its date is closed, which keeps the
    // recipients of such a request from being replaced.
    if (!lock().headerBoxes || !leaveAllowed())
        return;
    if (!pHlpMulti(context(), host(), 2, this))
        return;
    replaceRecipients();
}

// Works from the stored choice of the signed-in user, not from parameters, so the picker has to
// have written that choice before this runs. The old rows are deleted first and the new ones
// inserted with state "3", not yet sent.
bool TfrmInpFav::replaceRecipients()
{
    const QStringList key = currentKey();
    if (key.isEmpty() || !lock().headerBoxes)
        return false;
    // Each recipient carries the request's stored title and validity date.
    const QString title = cdstMast.fieldByName(u"fmtitle"_s).asString().trimmed();
    // Only a date of exactly eight characters is stored; a shorter or empty one becomes null in
    // the insert.
    const QString until = cdstMast.fieldByName(u"fmedate"_s).asString().trimmed();
    // The whole list is replaced in one work unit: the request never has half a list.
    Connection &conn = host().SQLConnection();
    WorkUnit unit(conn);
    auto removed = conn.exec(u"delete from assest where aefmid = $1 and aescode = $2 "
                             "and aedate = $3 and aeno = $4"_s,
                             {key.value(0), key.value(1), key.value(2), key.value(3)});
    // Starts as a copy of the delete's result, so a failed delete skips the insert and is reported
    // by the same check below.
    Result<long long> added = removed;
    // The member id is looked up on the server for each chosen customer, and nullif stores null
    // where there is none. Such a customer still becomes a recipient, but one that cannot be sent
    // to.
    if (removed)
        added = conn.exec(
            u"insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aetitle, aeedate, aechk) "
            "select $1::text, $2::text, $3::text, $4::text, v.ccode, "
            "nullif(korvo_cust_member(v.ccode), ''), nullif($5::text, ''), nullif($6::text, ''), '3' "
            "from vw_tm_customer v where v.tm_mid = $1::text and v.tm_uid = $7::text "
            "and v.tm_chk = '0'"_s,
            {key.value(0), key.value(1), key.value(2), key.value(3), title,
             until.size() == 8 ? until : QString(), context().signIn.gsUserId});
    if (!added) {
        showError(added.error().message);
        return false;
    }
    if (auto done = unit.commit(); !done) {
        showError(done.error().message);
        return false;
    }
    // The reload comes first because both the state and the registration label are computed from
    // cdstAss. The change is already committed here, so a failed reload does not turn the result
    // into false.
    loadRecipients();
    m_state = rfqState(recipients());
    applyLock(lock());
    showRegistration();
    return true;
}

// --- send

void TfrmInpFav::btnTnsFClick()
{
    // The recipients are read again before judging, since their states on the server may have
    // changed since the request was opened.
    if (!dayHasSlips() || !loadRecipients()) {
        showMessage(kNoRecipients);
        return;
    }
    switch (sendStart(recipients())) {
    case SendStart::NoRecipients:
        showMessage(kNoRecipients);
        return;
    case SendStart::AlreadySent:
        showMessage(u"이미 발송된 전표입니다."_s);
        return;
    // A request without members to send to still gets the question; it is turned down only after
    // the user has answered yes.
    case SendStart::NoMembers:
    case SendStart::Ask:
        break;
    }
    if (fMsgBox(
            u"발송작업 후에는 견적의뢰서를 수정할 수 없습니다.\r\r견적의뢰서를 발송 하시겠습니까?"_s,
            u"견적의뢰서 발송"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    if (!leaveAllowed())
        return;
    // Judged again from the rows held now, after leaveAllowed() has run.
    if (sendStart(recipients()) == SendStart::NoMembers) {
        showMessage(u"미등록거래처로 발송할 수 없습니다!"_s);
        return;
    }
    // The request's key travels with it: the answers and the order carry it.
    const ShownDoc doc = shownDoc();
    const QString basecode = doc.date + doc.number;
    // The key is the date directly followed by the number. It is posted only when it differs, so
    // sending the remaining recipients later does not write the header again.
    if (cdstMast.fieldByName(u"basecode"_s).asString() != basecode) {
        RefreshGuard guard(*this);
        cdstMast.edit();
        cdstMast.fieldByName(u"basecode"_s).setValue(basecode);
        // A failed post drops the edit and stops before delivery, so no supplier receives a
        // request without its key.
        if (auto r = cdstMast.post(); !r) {
            cdstMast.cancel();
            showError(r.error().message);
            return;
        }
    }
    const std::optional<SendOutcome> outcome = deliver();
    // Reloaded even when deliver() gave up, because earlier groups may have been delivered by then
    // and their states must show.
    loadRecipients();
    showCurrent();
    if (!outcome)
        return;
    // The unregistered count comes from the reloaded rows. Two members delivered next to one
    // recipient without an id therefore give the partial message, although no delivery failed.
    const bool partial = !outcome->complete || rfqState(recipients()).unregistered > 0;
    showMessage(
        partial ? u"미등록거래처가 포함되어 있거나 서버이상으로 일부만 전송이 완료 되었습니다."_s
                : u"전송이 완료 되었습니다."_s);
    // A missing notice is reported on its own and does not make the send partial: the request
    // itself did arrive.
    if (!outcome->noticeErrors.isEmpty())
        showError(u"견적의뢰 도착 알림을 남기지 못했습니다.\r\r"_s
                  + outcome->noticeErrors.join(u"\r"_s));
}

// Every recipient still to be sent, one delivery per server (see deliveryGroups), each its
// own transaction on the server; a notice for each recipient delivered. Nothing (after the
// error box) when the server cannot answer at all.
std::optional<TfrmInpFav::SendOutcome> TfrmInpFav::deliver()
{
    const QStringList key = currentKey();
    Connection &conn = host().SQLConnection();
    auto pending =
        conn.query(u"select aeccode, aetmid, host from korvo_quotation_pending($1, $2, $3)"_s,
                   {key.value(1), key.value(2), key.value(3)});
    // An empty optional means the send was broken off and its error already shown, unlike an
    // outcome with complete set to false, where the send ran to its end.
    if (!pending) {
        showError(pending.error().message);
        return std::nullopt;
    }
    QList<RfqTarget> targets;
    // The columns are taken in the field order of RfqTarget: code, member id, host.
    for (int row = 0; row < pending->rowCount(); ++row)
        targets.append({pending->text(row, 0), pending->text(row, 1), pending->text(row, 2)});
    const QList<QStringList> groups = deliveryGroups(targets);
    SendOutcome outcome;
    ProgressBar *bar = host().prsbWork();
    // The bar counts groups, not recipients: five recipients on two servers make two steps.
    if (bar) {
        bar->setMaximum(int(groups.size()));
        bar->setPosition(0);
    }
    const QList<RfqRecipient> names = recipients();
    // An unknown code gives an empty name, which leaves only a gap in the notice text.
    auto nameOf = [&names](const QString &code) {
        for (const RfqRecipient &r : names)
            if (r.code == code)
                return r.name;
        return QString();
    };
    int step = 0;
    for (const QStringList &group : groups) {
        // The codes of a group travel as one JSON text parameter, for example ["0001","0002"],
        // which the query unpacks into an array. The statement thus stays the same for groups of
        // different sizes.
        const QString codes = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(group)).toJson(QJsonDocument::Compact));
        auto rows = conn.query(u"select aeccode, aetmid, delivered from korvo_quotation_deliver("
                               "$1, $2, $3, array(select jsonb_array_elements_text($4::jsonb)))"_s,
                               {key.value(1), key.value(2), key.value(3), codes});
        // The copies prepared at the recipients' servers land now that the call committed.
        settleCrossServer(conn);
        // A failed call ends the loop, so later groups are not tried. A single undelivered
        // recipient, in contrast, is only noted below and the loop goes on.
        if (!rows) {
            // The server itself failed: what was delivered so far stays delivered.
            if (bar)
                bar->setPosition(0);
            showError(rows.error().message);
            return std::nullopt;
        }
        for (int row = 0; row < rows->rowCount(); ++row) {
            // The boolean arrives as text, where PostgreSQL writes true as "t"; another value
            // marks the send incomplete and leaves no notice.
            if (rows->text(row, 2) != u"t"_s) {
                outcome.complete = false;
                continue;
            }
            const QString code = rows->text(row, 0);
            // The notice goes to the member id the delivery returned, not to the one loaded in the
            // window.
            auto notice =
                pUserNotice(conn, context().signIn, rows->text(row, 1),
                            requestNoticeText(context().signIn.gsCompanyName, nameOf(code)));
            if (!notice)
                outcome.noticeErrors << code + u" : "_s + notice.error().message;
        }
        if (bar)
            bar->setPosition(++step);
    }
    // A recipient whose customer is no member any more stays unsent.
    for (const RfqTarget &t : targets)
        if (t.tmid.trimmed().isEmpty())
            outcome.complete = false;
    if (bar)
        bar->setPosition(0);
    return outcome;
}

// The current request shown again, with its new state.
void TfrmInpFav::showCurrent()
{
    // The number is set aside before pMastOpen() and put back afterwards. edtNoExit() is then
    // called directly, because setting the text alone moves no focus.
    const QString no = edtNo->text().trimmed();
    pMastOpen();
    edtNo->setText(no);
    edtNoExit();
}

// --- popups

void TfrmInpFav::btnResultClick()
{
    // Reads the recipients again so that the popup shows the current states. The lists are cleared
    // first, as addItems appends to what is there.
    loadRecipients();
    const SendResultLists lists = sendResultLists(recipients());
    sSend->clear();
    sSend->addItems(lists.sent);
    Msend->clear();
    Msend->addItems(lists.failed);
    showPopup(plTns, true);
}

// The right list holds a subset of the left one: a recipient in state "1" has the request but no
// answer yet, so it appears only on the left.
void TfrmInpFav::btnokClick()
{
    loadRecipients();
    const AnswerLists lists = answerLists(recipients());
    sOk->clear();
    sOk->addItems(lists.sent);
    sOk1->clear();
    sOk1->addItems(lists.answered);
    showPopup(plTns1, true);
}

// --- hand-overs

void TfrmInpFav::btnTnsSlipClick()
{
    if (!handOverDocument())
        return;
    // The transfer takes the request from the window itself; a request names no supplier.
    CarrySource source = newCarrySource();
    source.ccode.clear();
    source.cman.clear();
    // The request's own place and due date, as stored.
    const bool shown = shownDoc().shown;
    // Gives empty texts when no document is shown, so the place, due date and fmsucode of another
    // header row cannot slip into the order.
    const auto header = [this, shown](const QString &column) {
        return shown ? cdstMast.fieldByName(column).asString().trimmed() : QString();
    };
    source.place = header(u"fmplace"_s);
    source.dueDate = header(u"fmsdate"_s);
    source.sucode = header(u"fmsucode"_s);
    pTnsSlip(host(), this, source);
}

void TfrmInpFav::btnMovSubClick()
{
    if (!leaveAllowed())
        return;
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(u"자재를 입력하신 후에 작업하세요."_s);
        return;
    }
    // The label doubles as the sent flag: rfqState gives it a text only when at least one
    // recipient was sent.
    if (laAsschk->text().isEmpty()) {
        showMessage(kNotSent + u"를 할 수 없습니다."_s);
        return;
    }
    // The send stores this key before it delivers, so it does not prove a delivery by itself; the
    // label is tested as well.
    if (cdstMast.fieldByName(u"basecode"_s).asString().trimmed().isEmpty()) {
        showMessage(u"발송된 견적의뢰서가 없거나 아직 미확인된 견적서이므로 확인할 수 없습니다!"_s);
        return;
    }
    rbSort1->setChecked(true);
    const ShownDoc doc = shownDoc();
    openWindow(u"frmInpOrdSub"_s, u"견적 비교"_s,
               handing(QuotationRequestKey{doc.scode, doc.date, doc.number}));
}

// --- prints

// Every print of a request needs its lines and its recipients.
bool TfrmInpFav::documentPrintable()
{
    // Calls the EntryForm check by name, which bypasses an override in PurchaseForm if there is
    // one.
    if (!EntryForm::documentPrintable())
        return false;
    if (!cdstAss.isActive() || cdstAss.isEmpty()) {
        showMessage(u" 거래처를 선택하십시오."_s);
        return false;
    }
    return true;
}

void TfrmInpFav::AdvGlowButton7Click()
{
    if (!documentPrintable())
        return;
    // The customer code and name are cleared because a request goes to a list of recipients and
    // not to one customer.
    PrintRequest request = newPrintRequest(u"11"_s);
    request.gsPrtCcode.clear();
    request.gsPrtCname.clear();
    request.gsTnsDueDate = dayText();
    pReportRun(context(), request, u"견적의뢰서"_s, u"Q302000"_s, u"qrptQ302000"_s, u"qbndPHead"_s,
               u"qbndPFoot"_s, this, 0);
}

void TfrmInpFav::AdvGlowButton2Click()
{
    // Tested before the general print check, so an unsent request gets this message and not one
    // about its lines or recipients.
    if (laAsschk->text().isEmpty()) {
        showMessage(kNotSent + u"표를 출력할 수 없습니다."_s);
        return;
    }
    if (!documentPrintable())
        return;
    // Starts from a blank request, so only the fields set here reach the report. Date and number
    // are joined in the same form as basecode.
    PrintRequest request;
    request.gsPrtKind = u"11"_s;
    const ShownDoc doc = shownDoc();
    request.gsPrtDateNo = doc.date + doc.number;
    // Requests of two warehouses may share date and number.
    request.gsPrtScode = doc.scode;
    request.gsPrtCaller = u"1"_s;
    pReportRun(context(), request, u"견적대비표"_s, u"Q203000"_s, u"qrptQ203000"_s, u"qbndPHead"_s,
               u"qbndPFoot"_s, this, 0);
}

}   // namespace korvo
