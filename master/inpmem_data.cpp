// The sign-up window's work with the server: connecting to the new-member server, the lists,
// the checks of the boxes and of the submit, and the sign-up call.
#include "master/inpmem.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/inpcust_rules.h"
#include "master/masterkit.h"
#include "master/memberrules.h"
#include "master/telhelp.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Moves the focus through a zero-length timer, so it happens after the event now being handled has
// finished. Set directly while a box is being left, the focus could be taken away again by the
// move already under way. The box is also the timer's context object, so nothing runs if it is
// destroyed first.
void focusLater(QWidget *box)
{
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

}   // namespace

// The connection has to come first because every list below is read over it. After that a list
// that cannot be read does not stop the window from opening.
Result<void> TfrmInpMem::FormCreate()
{
    // connectServer has already shown the error, so only an abort goes back to the caller.
    if (!connectServer())
        return DbError::abort();
    auto codes = m_host.SQLConnection().query(u"select ddno from ddd order by ddno"_s);
    // These are the codes boxExit compares a typed area code with. They are trimmed here as the
    // typed code is trimmed there, so padding on either side cannot cause a mismatch.
    if (codes.ok()) {
        for (int r = 0; r < codes->rowCount(); ++r)
            m_areaCodes.append(codes->text(r, 0).trimmed());
    }
    fillCombo(cbCgroup, u"select cgcode, cgname from cgroup order by cgcode"_s);
    fillCombo(cbArea, u"select acode, aname from area order by acode"_s);
    fillCombo(cbIfield, u"select ifcode, ifname from ifield order by ifcode"_s);
    // These three lists are not read from the server, and signUp sends their index instead of a
    // code. Starting at row 0 keeps -1, Qt's index for no selection, out of the sign-up data.
    for (QComboBox *list : {cbIntrest, cbOpport, cbComm})
        list->setCurrentIndex(0);
    pages->setCurrentWidget(pnlMain1);
    return {};
}

// Reuses a connection that is already open and leaves m_connectedHere false in that case; the flag
// becomes true only when this window opened the connection itself.
bool TfrmInpMem::connectServer()
{
    Connection &conn = m_host.SQLConnection();
    if (conn.connected())
        return true;
    const SignInState &s = m_ctx.signIn;
    conn.setResolver(Connection::centralResolver(conn.settings()));
    Result<void> opened = pConnect(conn, u"HostName= "_s + s.gsNewMemberHost);
    // The backup is tried only when the first host failed and a backup is configured. The result
    // is overwritten, so when both fail the error shown is the backup's.
    if (!opened.ok() && !s.gsGroupBackupHost.isEmpty())
        opened = pConnect(conn, u"HostName= "_s + s.gsGroupBackupHost);
    if (!opened.ok()) {
        showError(opened.error().message);
        return false;
    }
    m_connectedHere = true;
    return true;
}

// The query must return the code in column 0 and the name in column 1. A row with 01 and Seoul
// shows as "01. Seoul" and carries 01 as its data, which signUp reads back. The blank first row
// stands for no choice, and it is all that remains when the query fails.
void TfrmInpMem::fillCombo(QComboBox *combo, const QString &sql)
{
    combo->clear();
    combo->addItem(QString(), QString());
    auto rows = m_host.SQLConnection().query(sql);
    if (!rows.ok())
        return;
    for (int r = 0; r < rows->rowCount(); ++r)
        combo->addItem(rows->text(r, 0) + u". "_s + rows->text(r, 1), rows->text(r, 0));
}

// Gives three answers: true for free, false for taken, and nullopt when the server could not
// answer. In the last case the error has already been shown, so callers simply return and must not
// treat it as taken.
std::optional<bool> TfrmInpMem::idFree(const QString &id)
{
    auto free = m_host.SQLConnection().query(u"select korvo_gate_id_free($1, $2)"_s,
                                             {m_ctx.signIn.gsBaseDbAddress, id});
    if (!free.ok()) {
        showError(free.error().message);
        return std::nullopt;
    }
    // The server's boolean arrives as text, where true is the single letter t.
    return free->text(0, 0) == u"t"_s;
}

std::optional<bool> TfrmInpMem::numberFree(const QString &number)
{
    auto free = m_host.SQLConnection().query(u"select korvo_gate_number_free($1, $2)"_s,
                                             {m_ctx.signIn.gsBaseDbAddress, number});
    if (!free.ok()) {
        showError(free.error().message);
        return std::nullopt;
    }
    return free->text(0, 0) == u"t"_s;
}

// Joins the boxes of the chosen kind with hyphens: 123, 45 and 67890 give 123-45-67890. Nothing is
// trimmed or checked, so empty boxes still leave their hyphens in the result.
QString TfrmInpMem::typedNumber() const
{
    if (rbtnJ->isChecked())
        return edtJno1->text() + u'-' + edtJno2->text() + u'-' + edtJno3->text();
    return edtPno1->text() + u'-' + edtPno2->text();
}

// Asks the server first and checks the number itself second, so a number that is already
// registered is reported as such even if it would also fail the check. Either refusal empties all
// boxes of the chosen kind and returns to the first one. If the server cannot answer, the boxes
// stay as typed.
void TfrmInpMem::numberExit()
{
    const bool business = rbtnJ->isChecked();
    const QString number = typedNumber();
    const auto free = numberFree(number);
    if (!free)
        return;
    QString refusal;
    if (!*free)
        refusal = business ? u"이미 등록된 사업자등록번호 입니다."_s
                           : u"이미 등록된 주민등록번호 입니다."_s;
    else if (!checkCustNumber(business ? CustNumberKind::Business : CustNumberKind::Person, number)
                  .valid)
        refusal = business ? u"사업자등록번호가 틀렸습니다."_s : u"주민등록번호가 틀렸습니다."_s;
    if (refusal.isEmpty())
        return;
    showMessage(refusal);
    const QList<QLineEdit *> boxes = business ? QList<QLineEdit *>{edtJno1, edtJno2, edtJno3}
                                              : QList<QLineEdit *>{edtPno1, edtPno2};
    for (QLineEdit *box : boxes)
        box->clear();
    focusLater(boxes.first());
}

// Picks the rule by which box was left, collects at most one refusal and shows it at the end.
// Boxes not named here have no rule and pass straight through.
void TfrmInpMem::boxExit(QLineEdit *box)
{
    std::optional<Refusal> refusal;
    QLineEdit *focus = box;
    if (box == edtMid || box == edtMmsid) {
        // The upper-case text is written back before the check, so the rule sees the same letters
        // that are later sent. The other id goes along as well, because the rule takes both.
        box->setText(box->text().toUpper());
        refusal = box == edtMid ? idRefusal(IdKind::Member, box->text(), edtMmsid->text())
                                : idRefusal(IdKind::Master, box->text(), edtMid->text());
    } else if (box == edtMpw || box == edtMmspw) {
        refusal = passwordRefusal(box == edtMpw ? IdKind::Member : IdKind::Master, box->text());
    } else if (box == edtMpwC || box == edtMmspwC) {
        QLineEdit *first = box == edtMpwC ? edtMpw : edtMmspw;
        refusal = confirmationRefusal(box == edtMpwC ? IdKind::Member : IdKind::Master,
                                      first->text(), box->text());
        // A failed confirmation empties the first password box and sends the user back there,
        // since either entry may hold the typing error. The confirmation box itself is emptied
        // below only if the refusal asks for it.
        if (refusal) {
            first->clear();
            focus = first;
        }
    } else if (box == edtJno3 || box == edtPno2) {
        // A number is checked only when its last box is left, and an empty last box is let
        // through. numberExit shows its own message and moves the focus, hence the early return.
        if (!box->text().isEmpty())
            numberExit();
        return;
    } else if (box == edtDDD || box == edtFaxDDD || box == edtCtelDDD) {
        // An empty area code is accepted here; only a typed code has to be in the list.
        const QString code = box->text().trimmed();
        if (!code.isEmpty() && !m_areaCodes.contains(code))
            refusal = Refusal{u"지역번호가 잘못되었습니다."_s, u"입력오류"_s, true};
    }
    if (!refusal)
        return;
    fMsgBox(refusal->text, refusal->caption, MB_OK);
    if (refusal->clear)
        box->clear();
    focusLater(focus);
}

// Checks a trimmed, upper-case copy of the id, the same form btnOkClick and signUp use. A free
// answer reserves nothing: btnOkClick asks again, and signUp can still come back with the id
// taken.
void TfrmInpMem::btnUseCheckClick()
{
    const QString id = edtMid->text().trimmed().toUpper();
    if (id.isEmpty()) {
        fMsgBox(u"회원ID를 입력해 주세요."_s, u"입력오류"_s, MB_OK);
        focusLater(edtMid);
        return;
    }
    const auto free = idFree(id);
    if (!free)
        return;
    if (!*free) {
        fMsgBox(u"이미 사용중인 아이디 입니다."_s, u"아이디 중복"_s, MB_OK);
        edtMid->clear();
        focusLater(edtMid);
        return;
    }
    fMsgBox(u"사용가능한 아이디입니다."_s, u"확인"_s, MB_OK);
    focusLater(edtMpw);
}

// Copies the boxes as typed, without trimming. Both kinds of number are filled in, and business
// tells which one counts. The passwords are not part of the form; btnOkClick checks them
// separately.
SignUpForm TfrmInpMem::form() const
{
    SignUpForm f;
    f.mid = edtMid->text();
    f.mmsid = edtMmsid->text();
    f.ddd = edtDDD->text();
    f.tel = edtTel->text();
    f.ctelDdd = edtCtelDDD->text();
    f.ctel = edtCtel->text();
    f.business = rbtnJ->isChecked();
    f.bizNo = {edtJno1->text(), edtJno2->text(), edtJno3->text()};
    f.residentNo = {edtPno1->text(), edtPno2->text()};
    f.name = edtName->text();
    f.owner = edtOwner->text();
    f.zipcode = edtZipcode->text();
    f.addr2 = edtAddr2->text();
    f.man = edtMan->text();
    f.email = edtEmail->text();
    f.tman = edtTman->text();
    f.temail = edtTemail->text();
    f.thp = edtThp->text();
    return f;
}

// Shows the stop, then finds the box by its object name. If no line edit has that name, only the
// message appears and the page does not change.
void TfrmInpMem::stopAt(const SignUpStop &stop)
{
    if (stop.info)
        showMessage(stop.text);
    else
        fMsgBox(stop.text, stop.caption, MB_OK);
    if (auto *box = findChild<QLineEdit *>(stop.focus)) {
        if (stop.clear)
            box->clear();
        // The entry page must be showing before the focus is moved, because a box on a hidden page
        // cannot take it.
        pages->setCurrentWidget(pnlMain2);
        focusLater(box);
    }
}

// Runs the local checks first and asks the server only once they pass. The first failure ends the
// submit, and the confirmation page opens only when everything has passed.
void TfrmInpMem::btnOkClick()
{
    if (const auto stop = signUpSubmitCheck(form()))
        return stopAt(*stop);
    // The boxes' own rules, in case a box was never left.
    const QString mid = edtMid->text().trimmed().toUpper();
    const QString master = edtMmsid->text().trimmed().toUpper();
    // All six rules are evaluated here, but only the first refusal in list order is shown, so the
    // order decides which box the user is sent to.
    const QList<std::pair<std::optional<Refusal>, QLineEdit *>> rules = {
        {idRefusal(IdKind::Member, mid, master), edtMid},
        {idRefusal(IdKind::Master, master, mid), edtMmsid},
        {passwordRefusal(IdKind::Member, edtMpw->text()), edtMpw},
        {confirmationRefusal(IdKind::Member, edtMpw->text(), edtMpwC->text()), edtMpwC},
        {passwordRefusal(IdKind::Master, edtMmspw->text()), edtMmspw},
        {confirmationRefusal(IdKind::Master, edtMmspw->text(), edtMmspwC->text()), edtMmspwC},
    };
    for (const auto &[refusal, box] : rules) {
        if (refusal)
            return stopAt(SignUpStop{refusal->text, refusal->caption, false, box->objectName(),
                                     refusal->clear});
    }
    // No answer from the server ends the submit on the entry page; idFree has already shown the
    // error.
    const auto free = idFree(mid);
    if (!free)
        return;
    if (!*free)
        return stopAt(SignUpStop{u"회원ID가 이미 사용중입니다."_s, u"아이디 중복"_s, false,
                                 u"edtMid"_s, true});
    const bool business = rbtnJ->isChecked();
    const auto numberOk = numberFree(typedNumber());
    if (!numberOk)
        return;
    if (!*numberOk
        || !checkCustNumber(business ? CustNumberKind::Business : CustNumberKind::Person,
                            typedNumber())
                .valid) {
        // numberExit repeats both checks to choose between the two messages, then shows the
        // refusal and empties the boxes.
        numberExit();
        return;
    }
    // The tick is removed on each pass, so one given before the user went back and changed the
    // entries does not count for the new ones.
    ckConfirm->setChecked(false);
    pages->setCurrentWidget(pnlMain3);
}

void TfrmInpMem::btnJoinClick()
{
    if (!ckConfirm->isChecked()) {
        showMessage(u"  □ 본 내용을 확인 후 회원가입합니다.  하단 사항을 체크한 후 회원가입을 "
                    u"눌러주십시오."_s);
        return;
    }
    // signUp has already told the user why it failed, and the window stays open for another try.
    if (!signUp())
        return;
    fMsgBox(u"KorvoPro 회원가입을 축하합니다.\r\r프로그램을 재시작하여 관리자로 로그인 하세요."_s,
            u"회원가입 성공"_s, MB_OK);
    accept();
}

void TfrmInpMem::btnJoinCancelClick()
{
    if (fMsgBox(u"KorvoPro 회원가입을 취소 하시겠습니까? "_s, u"회원가입 취소"_s,
                MB_YESNO | MB_ICONQUESTION)
        == IDYES)
        reject();
}

// The one call that signs the company up; false (said, and back on the entry page) when the
// server refused it.
bool TfrmInpMem::signUp()
{
    const bool business = rbtnJ->isChecked();
    // Sends at most the first two characters of the chosen code, so 012 would go as 01. The blank
    // row becomes a JSON null.
    const auto code = [](const QComboBox *list) {
        const QString c = list->currentData().toString();
        return c.isEmpty() ? QJsonValue() : QJsonValue(c.left(2));
    };
    // A box that is empty or holds only spaces is sent as a JSON null, not as an empty string.
    const auto text = [](const QLineEdit *box) {
        const QString t = box->text().trimmed();
        return t.isEmpty() ? QJsonValue() : QJsonValue(t);
    };
    // The kind goes as 0 for a business and 1 for a person, and the three fixed lists go as index
    // numbers. The mail field is 1 only when mail is declined; otherwise it is null.
    QJsonObject member{{u"mid"_s, edtMid->text().trimmed().toUpper()},
                       {u"mpw"_s, edtMpw->text()},
                       {u"mmsid"_s, edtMmsid->text().trimmed().toUpper()},
                       {u"mmspw"_s, edtMmspw->text().trimmed()},
                       {u"mgubn"_s, business ? u"0"_s : u"1"_s},
                       {u"mintrest"_s, cbIntrest->currentIndex()},
                       {u"mopport"_s, cbOpport->currentIndex()},
                       {u"mcomm"_s, cbComm->currentIndex()},
                       {u"mmail"_s, rbMailNo->isChecked() ? QJsonValue(u"1"_s) : QJsonValue()}};
    // The number goes in the stored form given by checkCustNumber, not as typed with hyphens;
    // btnOkClick let the user reach this point only with a valid one. The erno box is sent for a
    // business only. The date goes as eight digits, 5 March 2024 as 20240305.
    QJsonObject enter{{u"egubn"_s, business ? u"0"_s : u"1"_s},
                      {u"eno"_s,
                       checkCustNumber(business ? CustNumberKind::Business : CustNumberKind::Person,
                                       typedNumber())
                           .stored},
                      {u"ename"_s, text(edtName)},
                      {u"eename"_s, text(edtEname)},
                      {u"erno"_s, business ? text(edtRno) : QJsonValue()},
                      {u"eowner"_s, text(edtOwner)},
                      {u"eman"_s, text(edtMan)},
                      {u"ezipcode"_s, text(edtZipcode)},
                      {u"eaddr1"_s, text(edtAddr1)},
                      {u"eaddr2"_s, text(edtAddr2)},
                      {u"eaddr3"_s, text(edtAddr3)},
                      {u"eaddrold1"_s, text(edtAddrOld1)},
                      {u"eaddrold2"_s, text(edtAddrOld2)},
                      {u"ddd_ddno"_s, text(edtDDD)},
                      {u"etel"_s, text(edtTel)},
                      {u"ddd_ddno_efax"_s, text(edtFaxDDD)},
                      {u"efax"_s, text(edtFax)},
                      {u"ddd_ddno_ectel"_s, text(edtCtelDDD)},
                      {u"ectel"_s, text(edtCtel)},
                      {u"estatus"_s, text(edtStatus)},
                      {u"eitem"_s, text(edtItem)},
                      {u"eemail"_s, text(edtEmail)},
                      {u"eurl"_s, text(edtUrl)},
                      {u"etno"_s, text(edtTno)},
                      {u"etname"_s, text(edtTname)},
                      {u"edate"_s, dtpEdate->date().toString(u"yyyyMMdd"_s)},
                      {u"cgroup_cgcode"_s, code(cbCgroup)},
                      {u"area_acode"_s, code(cbArea)},
                      {u"ifield_ifcode"_s, code(cbIfield)},
                      {u"etman"_s, text(edtTman)},
                      {u"etemail"_s, text(edtTemail)},
                      {u"ethp"_s, text(edtThp)}};
    const auto json = [](const QJsonObject &o) {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };
    auto answer =
        m_host.SQLConnection().query(u"select korvo_gate_member_signup($1, $2::jsonb, $3::jsonb)"_s,
                                     {m_ctx.signIn.gsBaseDbAddress, json(member), json(enter)});
    // The central registration was prepared there and is decided by the sign-up's commit.
    if (auto settled = m_host.SQLConnection().query(u"select korvo_gate_xfer_settle()"_s); !settled)
        qWarning("sign-up: central part left to the resolver: %s",
                 qUtf8Printable(settled.error().text()));
    // An empty answer means success. The words id and number name what was already taken, and any
    // other text, including the error put in here for a failed call, ends in the general failure
    // message.
    const QString result = answer.ok() ? answer->text(0, 0) : u"error"_s;
    if (result.isEmpty())
        return true;
    // Needed for the general failure below, which does not go through stopAt and would otherwise
    // leave the user on the confirmation page.
    pages->setCurrentWidget(pnlMain2);
    if (result == u"id"_s) {
        stopAt(SignUpStop{u"회원ID가 이미 사용중입니다."_s, u"아이디 중복"_s, false, u"edtMid"_s,
                          true});
    } else if (result == u"number"_s) {
        // Unlike a taken id, a taken number is left in its boxes; only the focus moves to the
        // first of them.
        stopAt(SignUpStop{business ? u"이미 등록된 사업자등록번호 입니다."_s
                                   : u"이미 등록된 주민등록번호 입니다."_s,
                          QString(), true, business ? u"edtJno1"_s : u"edtPno1"_s, false});
    } else {
        // Only a call that failed has an error to log; an unrecognised answer from the server gets
        // the message alone.
        if (!answer.ok())
            qWarning("sign-up refused: %s", qUtf8Printable(answer.error().text()));
        fMsgBox(u"회원가입에 실패했습니다.\r\r입력하신 내용을 확인하신 후 재시도 하세요."_s,
                u"회원가입 실패"_s, MB_OK);
    }
    return false;
}

// The member id has to be filled in before the lookup starts; without it the user is sent to that
// box instead.
void TfrmInpMem::dedtZipcodeClickBtn()
{
    if (edtMid->text().trimmed().isEmpty()) {
        fMsgBox(u"회원ID를 입력해 주세요."_s, u"입력오류"_s, MB_OK);
        focusLater(edtMid);
        return;
    }
    startZipLookup(m_host, nullptr,
                   {edtZipcode, edtAddr1, edtAddr2, edtAddr3, edtAddrOld1, edtAddrOld2}, edtAddr2);
}

// Serves whichever area-code box is passed in. The help starts from the typed code, and the box is
// rewritten only when it reports a choice.
void TfrmInpMem::dddClickBtn(QLineEdit *box)
{
    QString code = box->text().trimmed();
    if (pDddHelp(m_host, code, this))
        box->setText(code);
}

// The typed office name is the search text. The pairs tie a result column to the box it fills, so
// name and number come from the same pick.
void TfrmInpMem::sbtnTaxClick()
{
    HlpOneArgs args = lookupArgs(Lookup::TaxOffice, m_ctx.signIn);
    args.searchText = edtTname->text();
    if (auto r = pickInto(m_ctx, m_host, args, {{u"tname"_s, edtTname}, {u"tno1"_s, edtTno}});
        !r.ok())
        showError(r.error().message);
}

}   // namespace korvo
