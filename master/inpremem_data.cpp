// The member details window's data: reading the member, company and seal rows, the
// registration-number boxes and their check, the seal picture, and the save.
#include "master/inpremem.h"

#include "app/core/appcontext.h"
#include "master/viwidm.h"
#include "app/core/commproc.h"
#include "app/core/commproc_ui.h"
#include "app/core/numcheck.h"
#include "app/host/formhost.h"
#include "app/partners/crossserver.h"
#include "master/inpcust_rules.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/data/workunit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Pictures of the seal are stored up to this size.
constexpr qint64 kStampLimit = 30719;

// openRows builds its select from this list, and load, numberCheck and save look the fields up by
// these names. A column dropped here takes its field away from them as well as from the bound
// boxes.
const QString kEnterColumns =
    u"member_mid, ecode, egubn, eno, ename, eename, esname, erno, eowner, eman, ezipcode, "
    u"eaddr1, eaddr2, eaddr3, eaddrold1, eaddrold2, ezipcodeold, ddd_ddno, etel, ddd_ddno_efax, "
    u"efax, ddd_ddno_ectel, ectel, estatus, eitem, eemail, eurl, etno, etname, edate, erank, "
    u"efund, esale, cgroup_cgcode, area_acode, ifield_ifcode, eremark, esmshp, etman, etemail, "
    u"ethp"_s;

}   // namespace

// Nothing is read before the check: a refusal returns abort at once, so load never runs and no
// member data reaches the boxes.
Result<void> TfrmInpReMem::FormCreate()
{
    if (!pViwID(m_ctx, m_host, parentWidget()))
        return DbError::abort();
    return load();
}

// The order matters: the right is read first, then the rows, and only then the boxes, because the
// lists and number boxes are set from values in cdstEnter. If the rows cannot be had, abort is
// returned and the rest is left unfilled.
Result<void> TfrmInpReMem::load()
{
    // A tag of 1 means view only. Disabling the panel covers the widgets on it; the flag is kept
    // because handlers such as bbtnCloseClick test it again themselves.
    m_viewOnly = m_host.menuTag(u"mitmReMem"_s) == 1;
    pnlMain->setEnabled(!m_viewOnly);
    if (!openRows())
        return DbError::abort();
    edtMid->setText(m_ctx.signIn.gsMemberId);
    edtMmsid->setText(cdstMember.fieldByName(u"mmsid"_s).asString());
    (cdstMember.fieldByName(u"mmail"_s).asString() == u"1"_s ? rbMailNo : rbMailYes)
        ->setChecked(true);
    (cdstMember.fieldByName(u"mopen"_s).asString() == u"0"_s ? rbOpen : rbClosed)->setChecked(true);
    fillCombo(cbCgroup, u"select cgcode, cgname from cgroup order by cgcode"_s, u"dstpFind1"_s,
              cdstEnter.fieldByName(u"cgroup_cgcode"_s).asString());
    fillCombo(cbArea, u"select acode, aname from area order by acode"_s, u"dstpFind2"_s,
              cdstEnter.fieldByName(u"area_acode"_s).asString());
    fillCombo(cbIfield, u"select ifcode, ifname from ifield order by ifcode"_s, u"dstpFind3"_s,
              cdstEnter.fieldByName(u"ifield_ifcode"_s).asString());
    const QString eno = cdstEnter.fieldByName(u"eno"_s).asString();
    const bool business = cdstEnter.fieldByName(u"egubn"_s).asString() == u"0"_s;
    showKind(business, false);
    if (business) {
        // A business number is stored with dashes, so the slices step over positions 3 and 6:
        // "123-45-67890" gives "123", "45" and "67890". A shorter value leaves the later boxes
        // empty, since mid past the end returns an empty string.
        edtJno1->setText(eno.mid(0, 3));
        edtJno2->setText(eno.mid(4, 2));
        edtJno3->setText(eno.mid(7, 5));
    } else {
        // A personal number has a single dash at position 6: "123456-1234567" gives "123456" and
        // "1234567".
        edtPno1->setText(eno.mid(0, 6));
        edtPno2->setText(eno.mid(7, 7));
    }
    showStamp();
    return {};
}

// Each open runs only if the one before it succeeded, so the error reported is the first one. The
// member and company rows are required, while a missing seal row is normal and is appended later
// by spnphotoCanClose. The company row is the one with ecode '00'.
bool TfrmInpReMem::openRows()
{
    const QString mid = m_ctx.signIn.gsMemberId;
    ProviderConnection &server = m_host.sckiTotal();
    Result<void> opened = openDataSet(
        cdstMember, server, u"dspIMem"_s,
        u"select mid, mmsid, mchk, mgubn, mintrest, mopport, mcomm, mmail, mopen, medate "
        u"from member where mid = :mid"_s,
        {{u"mid"_s, mid}});
    if (opened.ok())
        opened = openDataSet(cdstEnter, server, u"dstpEnter"_s,
                             u"select "_s + kEnterColumns
                                 + u" from  enter where member_mid = :mid and ecode = '00' "
                                   u"order by eno"_s,
                             {{u"mid"_s, mid}});
    if (opened.ok())
        opened =
            openDataSet(cdstStamp, server, u"dstpStamp"_s,
                        u" select * from stamp  where member_mid = :mid "_s, {{u"mid"_s, mid}});
    // A failed open shows its own message; a successful one without rows gets the "not found"
    // text. Either way the panel is disabled, so nothing can be edited without rows behind it.
    if (!opened.ok() || cdstMember.isEmpty() || cdstEnter.isEmpty()) {
        showError(opened.ok() ? u"회원정보를 찾을 수 없습니다."_s : opened.error().message);
        pnlMain->setEnabled(false);
        return false;
    }
    return true;
}

// Shows entries as "code. name" and keeps the bare code as item data: code "02" with name "X"
// reads "02. X" and carries "02". save writes that data back, never the visible text. The provider
// name differs for each list, as passed by load.
void TfrmInpReMem::fillCombo(QComboBox *combo, const QString &sql, const QString &provider,
                             const QString &storedCode)
{
    combo->clear();
    ClientDataSet list;
    if (const Result<void> r = openDataSet(list, m_host.sckiTotal(), provider, sql); !r.ok()) {
        showError(r.error().message);
        return;
    }
    // The blank entry must stay at index 0. findData gives -1 for a code that is not in the list,
    // and max(0, -1) then selects this entry.
    combo->addItem(QString(), QString());
    for (list.first(); !list.eof(); list.next()) {
        const QString code = list.field(0).asString();
        combo->addItem(code + u". "_s + list.field(1).asString(), code);
    }
    // The stored code's entry, found by its code.
    combo->setCurrentIndex(std::max(0, combo->findData(storedCode)));
}

// Switches the number boxes, labels and dedtRno to one kind. load passes clearOther as false
// because the boxes are about to be filled. typedNumber reads only the chosen kind's boxes, so
// clearing the others matters when the user switches back: the earlier number has to be typed
// again.
void TfrmInpReMem::showKind(bool business, bool clearOther)
{
    (business ? rbtnJ : rbtnP)->setChecked(true);
    pnlJno->setVisible(business);
    pnlPno->setVisible(!business);
    lblNo->setText(business ? u"사업자번호"_s : u" 주민번호"_s);
    lblName->setText(business ? u"상 호 명"_s : u"성    명"_s);
    dedtRno->setEnabled(business);
    if (clearOther) {
        const QList<QLineEdit *> other = business ? QList<QLineEdit *>{edtPno1, edtPno2}
                                                  : QList<QLineEdit *>{edtJno1, edtJno2, edtJno3};
        for (QLineEdit *box : other)
            box->clear();
    }
}

// Works from the state of rbtnJ alone: when it is not checked, the personal kind is shown.
void TfrmInpReMem::rbtnJClick()
{
    showKind(rbtnJ->isChecked(), true);
}

// The label is emptied first, so a missing row, a null picture or bytes that cannot be decoded all
// leave it blank. gubn "B" selects BMP and any other value JPEG, matching the mark that
// spnphotoCanClose stores.
void TfrmInpReMem::showStamp()
{
    imgStamp->clear();
    if (cdstStamp.isEmpty() || cdstStamp.fieldByName(u"stamp"_s).isNull())
        return;
    const QByteArray bytes = cdstStamp.fieldByName(u"stamp"_s).value().toByteArray();
    const bool bitmap = cdstStamp.fieldByName(u"gubn"_s).asString() == u"B"_s;
    QImage image;
    if (image.loadFromData(bytes, bitmap ? "BMP" : "JPEG"))
        imgStamp->setPixmap(QPixmap::fromImage(image));
}

// Joins the boxes in the dashed form that load takes apart, so the result can be compared with eno
// directly. Empty boxes still give the dashes, "--" or "-", so whether a number was typed has to
// be tested on the boxes, not on this result.
QString TfrmInpReMem::typedNumber() const
{
    if (rbtnJ->isChecked())
        return edtJno1->text() + u'-' + edtJno2->text() + u'-' + edtJno3->text();
    return edtPno1->text() + u'-' + edtPno2->text();
}

// The registration number when its last box is left: unchanged numbers are not asked about;
// another member's number or a wrong one empties the boxes.
bool TfrmInpReMem::numberCheck()
{
    const bool business = rbtnJ->isChecked();
    const QString number = typedNumber();
    if (number == cdstEnter.fieldByName(u"eno"_s).asString())
        return true;
    // Worked out before the server is asked because the query needs the stored form. The validity
    // verdict is used only afterwards, so a number that is both taken and invalid is reported as
    // taken.
    const CustNumber checked =
        checkCustNumber(business ? CustNumberKind::Business : CustNumberKind::Person, number);
    QString refusal;
    // Without a base address the lookup for other members is skipped and validity alone decides. A
    // query that fails refuses the number but leaves the boxes as typed, so the user can try
    // again.
    if (!m_ctx.signIn.gsBaseDbAddress.isEmpty()) {
        auto taken = m_host.SQLConnection().query(u"select korvo_number_taken($1, $2, $3)"_s,
                                                  {m_ctx.signIn.gsBaseDbAddress,
                                                   m_ctx.signIn.gsMemberId, checked.stored});
        if (!taken.ok()) {
            showError(taken.error().message);
            return false;
        }
        if (taken->text(0, 0) == u"t"_s)
            refusal = business ? u"이미 등록된 사업자등록번호 입니다."_s
                               : u"이미 등록된 주민등록번호 입니다."_s;
    }
    if (refusal.isEmpty() && !checked.valid)
        refusal = business ? u"사업자등록번호가 틀렸습니다."_s : u"주민등록번호가 틀렸습니다."_s;
    if (refusal.isEmpty())
        return true;
    showMessage(refusal);
    QLineEdit *first = business ? edtJno1 : edtPno1;
    const QList<QLineEdit *> boxes = business ? QList<QLineEdit *>{edtJno1, edtJno2, edtJno3}
                                              : QList<QLineEdit *>{edtPno1, edtPno2};
    for (QLineEdit *box : boxes)
        box->clear();
    // The check can run while a box is just losing focus, and the focus change under way would
    // override a direct setFocus. The zero timer waits for the event loop, and passing the box as
    // context drops the call if the box is destroyed first.
    QTimer::singleShot(0, first, [first] { first->setFocus(); });
    return false;
}

// An empty last box is let through, so the user can tab past it; bbtnCloseClick insists on filled
// boxes before saving. The radio test keeps the check away from the boxes of the kind not chosen.
void TfrmInpReMem::edtJno3Exit()
{
    if (rbtnJ->isChecked() && !edtJno3->text().isEmpty())
        numberCheck();
}

// The personal counterpart of edtJno3Exit, with the same rule for an empty box.
void TfrmInpReMem::edtPno2Exit()
{
    if (rbtnP->isChecked() && !edtPno2->text().isEmpty())
        numberCheck();
}

// Puts the picture on screen and into the seal row, where it waits as a pending change until save
// applies it. Each refusal comes before the label or the row is touched, so the previous seal
// stays as it was.
bool TfrmInpReMem::spnphotoCanClose(const QString &fileName)
{
    QFile file(fileName);
    // 30719 is one below 30 * 1024, so a file of 30719 bytes passes and one of 30720 is refused. A
    // file that does not exist has size 0 and is caught by the open below instead.
    if (file.size() > kStampLimit) {
        fMsgBox(u"30KByte이상의 이미지는 저장을 할 수 없습니다."_s, u"확인"_s, MB_OK);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showError(file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The format follows the file name, not the content: "SEAL.BMP" is lowered to "bmp" and marked
    // "B", while any other suffix is handed over as JPEG and marked "J".
    const bool bitmap = QFileInfo(fileName).suffix().toLower() == u"bmp"_s;
    QImage image;
    if (!image.loadFromData(bytes, bitmap ? "BMP" : "JPEG")) {
        fMsgBox(u"그림 파일을 읽을 수 없습니다."_s, u"확인"_s, MB_OK);
        return false;
    }
    imgStamp->setPixmap(QPixmap::fromImage(image));
    // A member without a seal row gets one carrying the member id. An existing row is put into
    // edit only from Browse, as it may already be in edit or insert.
    if (cdstStamp.isEmpty()) {
        cdstStamp.append();
        cdstStamp.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
    } else if (cdstStamp.state() == ClientDataSet::State::Browse) {
        cdstStamp.edit();
    }
    cdstStamp.fieldByName(u"stamp"_s).setValue(bytes);
    cdstStamp.fieldByName(u"gubn"_s).setValue(bitmap ? u"B"_s : u"J"_s);
    return cdstStamp.post().ok();
}

// The row is kept and only its picture and mark are emptied; showStamp treats a null picture as no
// seal. A picture chosen later therefore edits this row rather than appending a second one.
void TfrmInpReMem::AdvGlowButton3Click()
{
    if (m_viewOnly || cdstStamp.isEmpty())
        return;
    imgStamp->clear();
    if (cdstStamp.state() == ClientDataSet::State::Browse)
        cdstStamp.edit();
    cdstStamp.fieldByName(u"stamp"_s).setValue(QVariant());
    cdstStamp.fieldByName(u"gubn"_s).setValue(QString());
    (void)cdstStamp.post();
}

// Telephones and the lower address are checked before the question, the registration number only
// after a Yes. Answering No closes the window without saving. m_saving turns away a second click
// while a save is running.
void TfrmInpReMem::bbtnCloseClick()
{
    if (m_viewOnly || m_saving)
        return;
    const auto stop = [](const QString &text, QWidget *focus, bool info) {
        if (info)
            showMessage(text);
        else
            fMsgBox(text, u"입력오류"_s, MB_OK);
        focus->setFocus();
    };
    // Codes 1 to 4 pick the message at rc - 1, so a 3 shows texts.at(2), the length error; any
    // other code passes. Each caller must supply four texts in that order.
    const auto phone = [&](const QString &ddd, const QString &tel, QWidget *box,
                           const QStringList &texts) {
        const int rc = fCheckPhoneNo(ddd + tel);
        if (rc >= 1 && rc <= 4) {
            stop(texts.at(rc - 1), box, true);
            return false;
        }
        return true;
    };
    // Values come from cdstEnter, not from the edit boxes, and are trimmed, so a field holding
    // only spaces counts as empty.
    const auto value = [this](const QString &field) {
        return cdstEnter.fieldByName(field).asString().trimmed();
    };
    if (!phone(value(u"ddd_ddno"_s), value(u"etel"_s), dedtTel,
               {u"발신번호가 올바르지 않은 전화번호입니다.(연속된 숫자 오류)"_s,
                u"발신번호가 올바르지 않은 전화번호입니다.(숫자이외의 문자 오류)"_s,
                u"발신번호가 올바르지 않은 전화번호입니다.(전화번호 길이 오류)"_s,
                u"전화번호가 비어 있습니다. 입력하세요.\r(전화번호 공백 오류)"_s})
        || !phone(value(u"ddd_ddno_ectel"_s), value(u"ectel"_s), dedtCtel,
                  {u"발신번호가 올바르지 않은 전화번호입니다.(연속된 숫자 오류)"_s,
                   u"발신번호가 올바르지 않은 전화번호입니다.(숫자이외의 문자 오류)"_s,
                   u"발신번호가 올바르지 않은 전화번호입니다.(전화번호 길이 오류)"_s,
                   u"전화번호가 비어 있습니다. 입력하세요.\r(전화번호 공백 오류)"_s}))
        return;
    if (value(u"eaddr2"_s).isEmpty())
        return stop(u"하위주소를 입력해 주십시오."_s, dedtAddr2, false);
    // The check above sees area code and number joined as one string; here each part must be
    // filled on its own.
    if (value(u"ddd_ddno"_s).isEmpty() || value(u"etel"_s).isEmpty())
        return stop(u"국번이나 전화번호를 입력하세요"_s, dedtTel, false);
    if (value(u"ddd_ddno_ectel"_s).isEmpty() || value(u"ectel"_s).isEmpty())
        return stop(u"국번이나 담당자전화를 입력하세요"_s, dedtCtel, false);
    if (fMsgBox(u"저장하고 종료 하시겠습니까?"_s, u"종료"_s, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        closeMdiChild(this);
        return;
    }
    if (rbtnJ->isChecked()
        && (edtJno1->text().isEmpty() || edtJno2->text().isEmpty() || edtJno3->text().isEmpty()))
        return stop(u"사업자등록번호를입력하세요"_s, edtJno1, false);
    if (rbtnP->isChecked() && (edtPno1->text().isEmpty() || edtPno2->text().isEmpty()))
        return stop(u"주민등록번호를입력하세요"_s, edtPno1, false);
    // A number changed since the boxes were left is checked again here.
    if (!numberCheck())
        return;
    if (save())
        closeMdiChild(this);
}

// Member row, company row, seal and a waiting password change in one work unit; then the company
// record to the central database.
bool TfrmInpReMem::save()
{
    // Every return below comes after the flag is reset, including the early one when a row cannot
    // be edited; a path that left it set would make bbtnCloseClick ignore further clicks.
    m_saving = true;
    const SignInState &s = m_ctx.signIn;
    const auto edit = [](ClientDataSet &ds) {
        return ds.state() != ClientDataSet::State::Browse || ds.edit();
    };
    if (!edit(cdstMember) || !edit(cdstEnter)) {
        m_saving = false;
        return false;
    }
    // The same codes load reads: mmail "1" means no mail and empty means mail, mopen "0" means
    // open and "1" closed.
    cdstMember.fieldByName(u"mmail"_s).setValue(rbMailNo->isChecked() ? u"1"_s : QString());
    cdstMember.fieldByName(u"mopen"_s).setValue(rbOpen->isChecked() ? u"0"_s : u"1"_s);
    const bool business = rbtnJ->isChecked();
    cdstEnter.fieldByName(u"egubn"_s).setValue(business ? u"0"_s : u"1"_s);
    // The stored form from checkCustNumber is written, the same form numberCheck sent to the
    // server, rather than the text as typed.
    cdstEnter.fieldByName(u"eno"_s).setValue(
        checkCustNumber(business ? CustNumberKind::Business : CustNumberKind::Person, typedNumber())
            .stored);
    cdstEnter.fieldByName(u"cgroup_cgcode"_s).setValue(cbCgroup->currentData().toString());
    cdstEnter.fieldByName(u"area_acode"_s).setValue(cbArea->currentData().toString());
    cdstEnter.fieldByName(u"ifield_ifcode"_s).setValue(cbIfield->currentData().toString());
    Connection &conn = m_host.SQLConnection();
    bool passwordOk = true;
    Result<void> done;
    {
        // The inner braces end the work unit before settleCrossServer uses the same connection.
        WorkUnit unit(conn);
        // The password first: a refused one leaves the rows pending.
        if (m_pwKind == u"member"_s) {
            auto changed = conn.query(u"select korvo_member_password_save($1, $2, $3)"_s,
                                      {s.gsMemberId, m_pwOld, m_pwNew});
            passwordOk = changed.ok() && changed->text(0, 0) == u"t"_s;
        } else if (m_pwKind == u"master"_s) {
            // $2 is used twice, so four values fill five arguments. Here an empty answer means
            // success, whereas the member function answers "t"; in both cases a failed query
            // counts as a refusal.
            auto changed = conn.query(u"select korvo_master_change($1, $2, $3, $2, $4)"_s,
                                      {s.gsMemberId, s.gsMasterUserId, m_pwOld, m_pwNew});
            passwordOk = changed.ok() && changed->text(0, 0).isEmpty();
        }
        if (!passwordOk) {
            unit.rollback();
        } else {
            // Rows still in edit are posted first, so that their changes are counted. A data set
            // without changes, such as an untouched seal, sends nothing.
            for (ClientDataSet *ds : {&cdstMember, &cdstEnter, &cdstStamp}) {
                if (ds->state() != ClientDataSet::State::Browse)
                    (void)ds->post();
                if (ds->changeCount() > 0)
                    (void)ds->applyUpdates(-1);
            }
            done = unit.commit();
        }
    }
    // The central copy of a changed password was prepared there; settle it now.
    settleCrossServer(conn);
    m_saving = false;
    if (!passwordOk) {
        fMsgBox(m_pwKind == u"master"_s ? u"관리자 암호가 틀렸습니다."_s
                                        : u"회원 암호가 틀렸습니다."_s,
                u"확인"_s, MB_OK);
        return false;
    }
    if (!done.ok()) {
        showError(u"저장하지 못했습니다.\r"_s + done.error().message);
        return false;
    }
    // The waiting change is dropped only after the commit. After a refusal or a failed commit it
    // stays and goes along with the next save unless it is replaced.
    m_pwKind.clear();
    m_pwOld.clear();
    m_pwNew.clear();
    // Runs after the commit, so a failure here cannot undo the member's own rows: the user is told
    // and the save still counts as done. Without a base address there is nothing to publish to.
    if (!s.gsBaseDbAddress.isEmpty()) {
        auto published = conn.query(u"select korvo_company_publish($1, $2)"_s,
                                    {s.gsBaseDbAddress, s.gsMemberId});
        settleCrossServer(conn);
        if (!published.ok())
            showError(u"회원정보가 본사 서버에 반영되지 않았습니다.\r"_s
                      + published.error().message);
    }
    fMsgBox(u"회원정보가 수정되었습니다."_s, u"회원정보 수정"_s, MB_OK);
    return true;
}

}   // namespace korvo
