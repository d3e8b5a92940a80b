/*
 * Sends a delivery statement to the buyer company, either for the first time or again. The
 * statement arrives through takeHandOver and is kept in m_request, which FormCreate reads to fill
 * the boxes and btnTransClick reads to send, so the hand-over must come before both. One class
 * serves both cases: m_resend is fixed at construction and selects the form name, notes, sender
 * format and message texts. The wording comes from the rules functions, while copyDocument does
 * the transfer.
 */
#include "sales/inpsupchk.h"

#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/host/formhost.h"
#include "app/messages/alimsend.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "sales/inpsup_data.h"
#include "sales/inpsupchk_rules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmInpSupChk::TfrmInpSupChk(AppContext &ctx, FormHost &host, QWidget *parent)
    : TfrmInpSupChk(ctx, host, false, parent)
{ }

// The base class is constructed before m_resend, so the form name and title are chosen from the
// parameter. buildOwnUi runs in the body, when the member is set and can be read.
TfrmInpSupChk::TfrmInpSupChk(AppContext &ctx, FormHost &host, bool resend, QWidget *parent)
    : DocSendDialog(ctx, host, resend ? u"frmInpSupChkRe"_s : u"frmInpSupChk"_s,
                    resend ? u"납품 발송(재전송)"_s : u"납품 발송"_s, u"납 품 년 월"_s, parent)
    , m_resend(resend)
{
    buildOwnUi();
}

TfrmInpSupChkRe::TfrmInpSupChkRe(AppContext &ctx, FormHost &host, QWidget *parent)
    : TfrmInpSupChk(ctx, host, true, parent)
{ }

void TfrmInpSupChk::buildOwnUi()
{
    addPriceChoice();
    setSmsHint(u"메일전송과 납품자료 전송시 문자는 자동 전송됩니다."_s);

    QList<Note> notes;
    // This note says that a statement can be changed and sent again after sending, so it is left
    // out when the dialog is already resending.
    if (!m_resend)
        notes << Note{u"※납품자료전송 후에는 수정 및 재발송 가능※"_s, Qt::red};
    notes
        << Note{u"※건설사 납품 확인된 전표는 재전송 불가!!※"_s, Qt::blue}
        << Note{u"< 비고/참고사항등 내용(길이) 조정될 수 있슴.>"_s, {}}
        << Note{u"- 발신자는 담당 핸드폰번호로 표시됩니다.             (담당 핸드폰번호가 없을 경우 회사대표번호 표시)"_s,
                {}}
        << Note{m_resend ? u"- 발신번호 수정시 공통관리->회원정보에서 수정하세요"_s
                         : u"- 발신번호 수정시 보조기능->회원정보에서 수정하세요"_s,
                {}}
        << Note{u"- 오류일경우 문자전송이 안될수도 있습니다."_s, {}};
    setNotes(notes);

    btnTrans = makeNamed<QPushButton>(this, u"btnTrans"_s, u"납품자료전송"_s);
    btnCancel = makeNamed<QPushButton>(this, u"btnCancel"_s, u"취   소"_s);
    buttonRow()->addWidget(btnTrans);
    buttonRow()->addWidget(btnCancel);
    connect(btnTrans, &QPushButton::clicked, this, &TfrmInpSupChk::btnTransClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

Result<void> TfrmInpSupChk::FormCreate()
{
    // Without a loaded sender the opening ends here, before the receiver, document and message
    // boxes are filled.
    if (!loadSender(m_resend ? SenderSplit::AtDash : SenderSplit::Compact)) {
        return DbError::abort();
    }
    fillReceiver(m_request.doc.receiverMobile, false);
    showDocument(m_request.doc);
    edtMsg->setText(supDefaultMessage(context().signIn.gsCompanyName, m_resend));
    return {};
}

// Checks, asks, copies and then informs the buyer, in that order. A failed number check or any
// answer but yes returns with the dialog still open, so the user can correct the input and press
// again.
void TfrmInpSupChk::btnTransClick()
{
    const bool sms = chkSMS->isChecked();
    if (sms && !smsChecksPass(SmsCheck::Send))
        return;
    // The question itself is the box's caption; the text gives the total and the warnings.
    if (fMsgBox(supConfirmText(edkumk->text(), m_resend), supConfirmCaption(m_resend),
                MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;

    const SignInState &s = context().signIn;
    const SupKey &key = m_request.key;
    const QString &customer = m_request.doc.customerCode;
    const QString &basecode = m_request.basecode;
    const QString &siteName = m_request.siteName;
    const QString &siteCode = m_request.siteCode;
    const QString state = withoutPrices() ? u"5"_s : u"1"_s;
    // Filled by copyDocument through the pointer, and used below as the address of the notice.
    QString receiver;
    const CopyOutcome outcome =
        copyDocument(PartnerDocKind::Statement, {key.scode, key.date, key.no}, customer,
                     SendChoice{.state = state,
                                .resend = m_resend,
                                .site = {},
                                .userId = s.gsUserId,
                                .date = s.gsServerDate},
                     &receiver);
    // The notice and the phone message depend on a finished copy, so the buyer is not told of a
    // statement that did not arrive.
    if (outcome == CopyOutcome::Sent) {
        postNotice(receiver, supNoticeText(s.gsCompanyName, siteName, basecode, m_resend));
        if (sms)
            pAlimSend(s, u"T"_s, s.gsCompanyName, senderNumber(), edtCmp->text(), receiverNumber(),
                      supTemplateText(s.gsCompanyName, siteName, siteCode, basecode, key.date), {},
                      {}, u"ZERIM_S02"_s, shortText());
        showMessage(u"발송이 완료 되었습니다."_s);
        documentChanged();
    }
    // Reached for every outcome of the copy, so another try means opening the dialog again.
    accept();
}

}   // namespace korvo
