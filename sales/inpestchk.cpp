/*
 * Runs the dialog that sends one estimate, either as a copy into a builder's database or as an
 * e-mail. FormCreate fills the boxes from m_request, and both send buttons work from that same
 * request, so it must be set before the dialog is created in full. Either way reports success
 * through documentChanged, but only the copy handler closes the dialog itself. The free function
 * estSendChange writes a new state, receiver and site into the estimate's header.
 */
#include "sales/inpestchk.h"

#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/host/formhost.h"
#include "app/messages/mailtemplate.h"
#include "app/messages/alimsend.h"
#include "platform/data/connection.h"
#include "platform/os/workfolder.h"
#include "app/kit/formopen.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "sales/inpestchk_rules.h"
#include "sales/maile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

// Works on the caller's connection and opens no transaction, so keeping or undoing the change is
// up to the caller.
Result<void> estSendChange(Connection &conn, const QString &mid, const QString &date,
                           const QString &no, const QString &state, const QString &receiver,
                           const QString &site)
{
    // The numbers follow the places in the value list: $1 to $3 pick the row, $4 to $6 are the new
    // values.
    auto changed = conn.exec(u"update estmast set emchk = $4, emfmid = $5, emfscode = $6 "
                             "where member_mid = $1 and emdate = $2 and emno = $3"_s,
                             {mid, date, no, state, receiver, site});
    if (!changed)
        return changed.error();
    // An update that matches no row is no database error, so the count is checked: 1 passes, 0 is
    // turned into an error.
    if (changed.value() != 1)
        return DbError::client(u"the estimate is not on the server"_s);
    return {};
}

TfrmInpEstChk::TfrmInpEstChk(AppContext &ctx, FormHost &host, QWidget *parent)
    : DocSendDialog(ctx, host, u"frmInpEstChk"_s, u"견적 발송"_s, u"견 적 년 월"_s, parent)
{
    setNotes(
        {{u"※견적자료 전송 후에는 견적전표수정이 불가!!※"_s, Qt::red},
         {u"< 비고/참고사항등 내용(길이) 조정될 수 있슴.>"_s, {}},
         {u"- 발신자는 담당핸드폰번호로 표시됩니다.             (담당핸드폰 번호가없을경우 사대표번호로 표시)"_s,
          {}},
         {u"- 발신번호 수정시 공통관리->회원정보에서 수정하세요"_s, {}},
         {u"- 오류일경우 문자전송이 안될수도 있습니다."_s, {}}});
    btnTrans = makeNamed<QPushButton>(this, u"btnTrans"_s, u"견적자료전송"_s);
    btnCancel = makeNamed<QPushButton>(this, u"btnCancel"_s, u"취   소"_s);
    btnMail = makeNamed<QPushButton>(this, u"btnMail"_s, u"메일전송"_s);
    buttonRow()->addWidget(btnTrans);
    buttonRow()->addWidget(btnCancel);
    buttonRow()->addWidget(btnMail);
    connect(btnTrans, &QPushButton::clicked, this, &TfrmInpEstChk::btnTransClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnMail, &QPushButton::clicked, this, &TfrmInpEstChk::btnMailClick);
}

QString TfrmInpEstChk::templatePath()
{
    return WorkFolder::map(u"c:\\korvo\\exe\\견적서.htm"_s);
}

QString TfrmInpEstChk::outputPath()
{
    return WorkFolder::map(u"c:\\korvo\\report\\견적서.htm"_s);
}

Result<void> TfrmInpEstChk::FormCreate()
{
    // Without a sender the setup stops here, before a box is filled.
    if (!loadSender(SenderSplit::Compact)) {
        return DbError::abort();
    }
    fillReceiver(m_request.doc.receiverMobile, true);
    showDocument(m_request.doc);
    edtMsg->setText(estDefaultMessage(context().signIn.gsCompanyName));
    return {};
}

void TfrmInpEstChk::btnTransClick()
{
    // Only an estimate that answers a builder's request goes back into the builder's database.
    if (m_request.basecode.isEmpty()) {
        showMessage(u"건설사의 견적의뢰에 의한 견적서가 아닙니다. 발송할 수 없습니다."_s);
        return;
    }
    // The tick is read once, so the checks and the later text message go by the same answer.
    // Unticked, the number checks are skipped and the estimate can still be sent.
    const bool sms = chkSMS->isChecked();
    if (sms && !smsChecksPass(SmsCheck::Send))
        return;
    if (fMsgBox(estConfirmText(edkumk->text()), u"해당 견적서를 발송 하시겠습니까?"_s,
                MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    const SignInState &s = context().signIn;
    const QString &date = m_request.date;
    const QString &no = m_request.no;
    const QString &basecode = m_request.basecode;
    const QString &customer = m_request.doc.customerCode;
    const QString &siteCode = m_request.siteCode;
    const QString &siteName = m_request.doc.siteName;
    QString receiver;
    // The copy carries state "1", which estEditable treats as locked. `receiver` is filled through
    // the pointer and names who gets the notice below.
    const CopyOutcome outcome = copyDocument(
        PartnerDocKind::Estimate, {date, no}, customer,
        SendChoice{.state = u"1"_s, .resend = false, .site = siteCode, .userId = {}, .date = {}},
        &receiver);
    // Notice and text message wait for the copy's success, so nobody is told of an estimate that
    // did not arrive.
    if (outcome == CopyOutcome::Sent) {
        postNotice(receiver, estNoticeText(s.gsCompanyName, siteName));
        if (sms)
            pAlimSend(s, u"T"_s, s.gsCompanyName, senderNumber(), edtCmp->text(), receiverNumber(),
                      estTemplateText(s.gsCompanyName, siteName, siteCode, basecode), {}, {},
                      u"ZERIM_S01"_s, shortText());
        showMessage(u"견적발송을 완료하였습니다."_s);
        documentChanged();
    }
    // Reached whatever the outcome of the copy: the dialog closes as accepted, and openSendDialog
    // then shows the estimate anew. The early returns above leave it open instead.
    accept();
}

void TfrmInpEstChk::btnMailClick()
{
    // There is no basecode test here, so an estimate that answers no builder's request can be
    // mailed too.
    if (!mailChecksPass(
            SmsCheck::Mail, templatePath(), kDefaultEstimateTemplate.toString(),
            u"견적서 기초화일이 없습니다.\r\r(주)제림 홈페이지 기타자료실에서 견적서.htm을 "_s
                + templateFolder(templatePath()) + u" 로 다운로드 받으십시오."_s))
        return;
    // Cancelling the mail window reports no change, and this dialog stays open for another try.
    if (runDialog(host(), this, u"frmmailE"_s, u"메일 발송"_s, handing(mailRequest()))
        == QDialog::Accepted)
        documentChanged();
}

}   // namespace korvo
