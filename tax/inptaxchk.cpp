/*
 * Confirms and carries out the send of one sales invoice to the buying member. The request must be
 * handed over before FormCreate, which checks its key, loads the sender and fills the boxes from
 * it. btnTransClick then copies the invoice under that key, and the notice and the optional
 * template message follow only a copy that succeeded.
 */
#include "tax/inptaxchk.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/messages/alimsend.h"
#include "app/messages/sendrules.h"
#include "platform/data/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "tax/inptaxchk_rules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmInpTaxChk::TfrmInpTaxChk(AppContext &ctx, FormHost &host, QWidget *parent)
    : DocSendDialog(ctx, host, u"frmInpTaxChk"_s, u"세금계산서 전송"_s, u"발행일자"_s, parent)
{
    setInfoCaptions(u"공급받는자"_s, u"공급받는현장"_s, u"합계금액"_s);
    setNotes({Note{u"※실제 세금계산서가 발송되지는 않습니다.※"_s, Qt::red},
              Note{u"< 비고/참고사항등 내용(길이) 조정될 수 있슴.>"_s, {}}});
    btnTrans = makeNamed<QPushButton>(this, u"btnTrans"_s, u"전   송"_s);
    btnCancel = makeNamed<QPushButton>(this, u"btnCancel"_s, u"취   소"_s);
    buttonRow()->addWidget(btnTrans);
    buttonRow()->addWidget(btnCancel);
    connect(btnTrans, &QPushButton::clicked, this, &TfrmInpTaxChk::btnTransClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

Result<void> TfrmInpTaxChk::FormCreate()
{
    if (m_request.key.isEmpty())
        return DbError::client(u"frmInpTaxChk: no invoice shown"_s);
    if (!loadSender(SenderSplit::AtDash))
        return DbError::abort();
    useMobileSender();
    // The buyer's mobile number: the shown invoice's customer, read now.
    QString mobile;
    // An invoice without lines skips the query and leaves the number empty. A customer not found
    // does the same, but a failed query stops the dialog from opening.
    if (m_request.hasLines) {
        auto rows = m_host.SQLConnection().query(
            u"select csmshp from customer where member_mid = $1 and ccode = $2"_s,
            {m_ctx.signIn.gsMemberId, m_request.doc.customerCode});
        if (!rows)
            return rows.error();
        if (rows->rowCount() > 0)
            mobile = rows->text(0, 0).trimmed();
    }
    fillReceiver(mobile, false);
    showDocument(m_request.doc);
    edtMsg->setText(taxChkDefaultMessage(m_ctx.signIn.gsCompanyName));
    return {};
}

void TfrmInpTaxChk::btnTransClick()
{
    // The tick is read once, so the number check and the later message follow the same choice. The
    // check runs before the copy, so a bad number stops the click with nothing sent.
    const bool sms = chkSMS->isChecked();
    if (sms && !smsChecksPass(SmsCheck::Mobile))
        return;
    if (fMsgBox(taxChkConfirmText(edkumk->text()), u"세금계산서를 발송 하시겠습니까?"_s,
                MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;

    const SignInState &s = m_ctx.signIn;
    const TaxKey &key = m_request.key;
    const QString &customer = m_request.doc.customerCode;
    const QString &siteName = m_request.doc.siteName;
    QString receiver;
    // copyDocument fills in the receiver, which postNotice needs, so the notice cannot be written
    // before the copy.
    const CopyOutcome outcome =
        copyDocument(PartnerDocKind::TaxInvoice, key.list(), customer, SendChoice{}, &receiver);
    if (outcome == CopyOutcome::Sent) {
        postNotice(receiver, taxChkNoticeText(s.gsCompanyName, siteName));
        if (sms)
            pAlimSend(s, u"T"_s, s.gsCompanyName, senderNumber(), edtCmp->text(), receiverNumber(),
                      taxChkTemplateText(s.gsCompanyName, siteName, key.date), {}, {},
                      u"ZERIM_S03"_s, shortText());
        showMessage(u"발송이 완료 되었습니다"_s);
    }
    // Sent or not, the window shows the invoice as it is now on the server.
    documentChanged();
    // Accepted is the result on which the invoice window reopens the invoice, so a failed copy
    // ends this way too; only the cancel button and the early returns above do not.
    accept();
}

}   // namespace korvo
