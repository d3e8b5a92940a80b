/*
 * Sends one purchase order to its supplier, either directly into the supplier's database or
 * through the e-mail window. The order arrives by hand-over into m_request, which must be set
 * before FormCreate fills the boxes from it. The direct send runs checks, a question, the copy and
 * then the notices, while the mail button only checks and opens the next window with
 * mailRequest(). ordSendChange stands apart from the dialog and works on the connection and order
 * key its caller gives it.
 */
#include "purchase/inpordchk.h"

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
#include "purchase/inpordchk_rules.h"
#include "purchase/mailo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

Result<void> ordSendChange(Connection &conn, const OrderRef &order, const QString &state,
                           const QString &receiver)
{
    // The state test is part of the update itself, so checking and changing are one statement: an
    // order already in state "1" or "5" matches no row and stays untouched.
    const QString where = u" where site_member_mid = $1 and site_scode = $2 and omdate = $3 "
                          "and omno = $4 and omchk in ('3', '4')"_s;
    // The set part uses $5 and $6 because $1 to $4 belong to the where text; the value list must
    // keep that order.
    auto changed = conn.exec(u"update ordmast set omchk = $5, ommid = $6"_s + where,
                             {order.mid, order.scode, order.date, order.no, state, receiver});
    if (!changed)
        return changed.error();
    // An update that matches no row is not a database error, so the row count is what turns a gone
    // or already sent order into a failure.
    if (changed.value() != 1)
        return DbError::client(u"the order is not on the server or was sent already"_s);
    return {};
}

TfrmInpOrdChk::TfrmInpOrdChk(AppContext &ctx, FormHost &host, QWidget *parent)
    : DocSendDialog(ctx, host, u"frmInpOrdChk"_s, u"발주 전송"_s, u"납 품 년 월"_s, parent)
{
    EllipsLabel1 = makeNamed<QLabel>(this, u"EllipsLabel1"_s,
                                     u"※ 발주자료 전송 후에는 발주서 수정이 불가 !!※"_s);
    EllipsLabel1->setStyleSheet(u"color: red"_s);
    optionArea()->addWidget(EllipsLabel1);
    addPriceChoice();
    hideSiteRow();
    setNotReachedText(
        u"거래처서버와 연결할 수 없어 발송되지않았습니다. 잠시후 다시 시도해 주십시오."_s);
    // The send first, as in the other send dialogs: it is the dialog's default button.
    AdvGlowButton1 = makeNamed<QPushButton>(this, u"AdvGlowButton1"_s, u"발주자료전송"_s);
    AdvGlowButton2 = makeNamed<QPushButton>(this, u"AdvGlowButton2"_s, u"취   소"_s);
    AdvGlowButton3 = makeNamed<QPushButton>(this, u"AdvGlowButton3"_s, u"메일전송"_s);
    for (QPushButton *b : {AdvGlowButton1, AdvGlowButton2, AdvGlowButton3})
        buttonRow()->addWidget(b);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmInpOrdChk::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmInpOrdChk::AdvGlowButton3Click);
}

QString TfrmInpOrdChk::templatePath()
{
    return WorkFolder::map(u"c:\\korvo\\exe\\발주서.htm"_s);
}

QString TfrmInpOrdChk::outputPath()
{
    return WorkFolder::map(u"c:\\korvo\\report\\발주서.htm"_s);
}

Result<void> TfrmInpOrdChk::FormCreate()
{
    // Without a sender the dialog cannot work, so the abort comes before any box is filled.
    if (!loadSender(SenderSplit::AtDash)) {
        return DbError::abort();
    }
    useMobileSender();
    fillReceiver(m_request.doc.receiverMobile, false);
    showDocument(m_request.doc);
    edtMsg->setText(ordDefaultMessage(context().signIn.gsCompanyName));
    return {};
}

void TfrmInpOrdChk::AdvGlowButton1Click()
{
    // The tick is read once, so the check here and the message after the copy follow the same
    // choice. A failed check returns before the question and leaves the dialog open.
    const bool sms = chkSMS->isChecked();
    if (sms && !smsChecksPass(SmsCheck::Mobile))
        return;
    if (fMsgBox(ordConfirmText(edkumk->text()), u"해당 발주서을 발송 하시겠습니까?"_s,
                MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    const SignInState &s = context().signIn;
    const OrderRef &ref = m_request.ref;
    const QString &customer = m_request.doc.customerCode;
    // "5" marks an order sent without prices, "1" one sent with them. Both lie outside the "3" and
    // "4" that ordSendChange accepts.
    const QString state = withoutPrices() ? u"5"_s : u"1"_s;
    QString receiver;
    const CopyOutcome outcome =
        copyDocument(PartnerDocKind::PurchaseOrder, {ref.scode, ref.date, ref.no}, customer,
                     SendChoice{.state = state,
                                .resend = false,
                                .site = {},
                                .userId = {},
                                .date = s.gsServerDate},
                     &receiver);
    // The notice and the text message follow only a copy that went through, so the supplier is not
    // told of an order that did not arrive.
    if (outcome == CopyOutcome::Sent) {
        postNotice(receiver, ordNoticeText(s.gsCompanyName, edtCmp->text(), ref.date));
        if (sms)
            pAlimSend(s, u"T"_s, s.gsCompanyName, senderNumber(), edtCmp->text(), receiverNumber(),
                      ordTemplateText(s.gsCompanyName, ref.date), {}, {}, u"ZERIM_S04"_s,
                      shortText());
        showMessage(u"발주서 발송을 완료하였습니다."_s);
        documentChanged();
    }
    // Reached for each copy outcome, so the order window reloads the order even when the send
    // failed.
    accept();
}

void TfrmInpOrdChk::AdvGlowButton3Click()
{
    if (!mailChecksPass(SmsCheck::Mobile, templatePath(), kDefaultOrderTemplate.toString(),
                        u"발주서 기초화일이 없습니다.\r\r(주)제림 기타자료실에서 발주서.htm을 "_s
                            + templateFolder(templatePath()) + u" 로 다운로드 받으십시오."_s))
        return;
    // Only an accepted mail window counts as a change; after a cancelled one the order can still
    // be sent from here.
    if (runDialog(host(), this, u"frmmailO"_s, u"메일 발송"_s, handing(mailRequest()))
        == QDialog::Accepted)
        documentChanged();
}

}   // namespace korvo
