/*
 * Builds and runs the common part of the send dialogs: the document's boxes, the text message
 * group, the checks and the copy to the partner. loadSender reads the company row into m_own,
 * which useMobileSender and mailChecksPass read later, so it has to run before them. The phone
 * boxes are filled by the splitting rules and read back by senderNow and receiverNow for the
 * checks and the message. copyDocument finds the partner, sends the document and turns a refusal
 * into a message. m_changed collects whether the document changed on the server, and done() makes
 * the dialog's result from it.
 */
#include "app/messages/senddialog.h"

#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/host/formhost.h"
#include "app/host/serverwork.h"
#include "app/messages/mailtemplate.h"
#include "app/partners/crossmember.h"
#include "platform/data/connection.h"
#include "platform/data/serverreach.h"
#include "platform/os/cp949.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcSend, "korvo.send")

const QString kNotMember =
    u"거래처가 회원사가 아니어서 발송할 수 없습니다.\r거래처정보의 사업자번호를 확인하십시오."_s;

void choose(QComboBox *box, const QString &item)
{
    // A null text clears the selection, while an empty text that is not null is looked up like any
    // other item. A text that is not in the list also ends at -1, since findText returns that.
    box->setCurrentIndex(item.isNull() ? -1 : box->findText(item, Qt::MatchExactly));
}

QString prefixOf(const QComboBox *box)
{
    // The counterpart of choose(): no selection comes back as a null prefix, so the number is put
    // together without one.
    return box->currentIndex() < 0 ? QString() : box->currentText();
}

}   // namespace

const QString kSendNotReached =
    u"거래처서버와 연결할 수 없어 발송되지 않았습니다. 잠시후 다시 시도해 주십시오."_s;
const QString kSendBusy =
    u"거래처서버가 다른 발송을 처리하는 중이어서 발송되지 않았습니다. 잠시후 다시 시도해 주십시오."_s;
const QString kSendTooMany = u"보내는 중인 문서가 너무 많습니다. 잠시 후 다시 보내십시오."_s;
const QString kSendSending =
    u"다른 사용자가 이 전표를 발송하고 있어 발송되지 않았습니다.\r잠시 후 전표를 다시 확인해 주십시오."_s;
const QString kSendAlready = u"이미 발송된 전표입니다.\r서버에 저장된 전표를 다시 읽습니다."_s;
const QString kSendConfirmed =
    u"거래처에서 이미 확인한 전표여서 발송할 수 없습니다.\r서버에 저장된 전표를 다시 읽습니다."_s;
const QString kSendTotals =
    u"전표의 합계금액이 내역과 맞지 않아 거래처에서 받지 않았습니다. 발송되지 않았습니다."_s;
const QString kSendGone = u"발송할 전표가 서버에 없습니다.\r서버에 저장된 자료를 다시 읽습니다."_s;
const QString kSendNetworkBusy =
    u"서버간 연결이 모두 사용 중이어서 발송되지 않았습니다. 잠시후 다시 시도해 주십시오."_s;

Result<OwnCompany> readOwnCompany(Connection &member, const QString &memberId)
{
    // The lowest ecode wins when the member has several company rows.
    auto rows = member.query(
        u"select ename, eemail, eowner, eman, eaddr1, eaddr2, eaddr3, ddd_ddno, etel, "
        "ddd_ddno_efax, efax, ddd_ddno_ectel, ectel, eno from enter where member_mid = $1 "
        "order by ecode limit 1"_s,
        {memberId});
    if (!rows)
        return rows.error();
    OwnCompany own;
    // A missing row is not an error: the caller gets empty fields and has to test those it needs,
    // as mailChecksPass does with eemail.
    if (rows->rowCount() == 0)
        return own;
    const auto t = [&](int c) { return rows->text(0, c).trimmed(); };
    // Filled by position, so the select list, these indexes and the field order of OwnCompany must
    // change together. Column 11, for example, is ddd_ddno_ectel in all three.
    own = OwnCompany{t(0), t(1), t(2), t(3),  t(4),  t(5),  t(6),
                     t(7), t(8), t(9), t(10), t(11), t(12), t(13)};
    return own;
}

DocSendDialog::DocSendDialog(AppContext &ctx, FormHost &host, const QString &name,
                             const QString &caption, const QString &dateLabel, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(name, caption), parent)
    , m_notReached(kSendNotReached)
{
    setModal(true);
    buildUi(dateLabel);
    // Connected after buildUi, because the widgets exist only then. The setChecked(true) in
    // buildUi therefore does not run chkSMSClick.
    connect(chkSMS, &QCheckBox::toggled, this, &DocSendDialog::chkSMSClick);
    connect(edtMsg, &QLineEdit::textChanged, this, &DocSendDialog::edtMsgChange);
}

void DocSendDialog::buildUi(const QString &dateLabel)
{
    auto *layout = new QVBoxLayout(this);

    grpInfo = makeNamed<QGroupBox>(this, u"grpInfo"_s);
    auto *info = new QGridLayout(grpInfo);
    lblYear = new QLabel(dateLabel, grpInfo);
    edtYear = makeNamed<QLineEdit>(grpInfo, u"edtYear"_s);
    edtCmp = makeNamed<QLineEdit>(grpInfo, u"edtCmp"_s);
    edtCmpH = makeNamed<QLineEdit>(grpInfo, u"edtCmpH"_s);
    edkumk = makeNamed<QLineEdit>(grpInfo, u"edkumk"_s);
    edkumk->setAlignment(Qt::AlignRight);
    const QList<std::pair<QWidget *, QLabel *>> rows = {
        {edtYear, lblYear},
        {edtCmp, m_customerLabel = new QLabel(u"거  래  처"_s, grpInfo)},
        {edtCmpH, m_siteLabel = new QLabel(u"거래처 현장"_s, grpInfo)},
        {edkumk, m_totalLabel = new QLabel(u"총  금  액"_s, grpInfo)},
    };
    for (int r = 0; r < rows.size(); ++r) {
        info->addWidget(rows[r].second, r, 0);
        info->addWidget(rows[r].first, r, 1);
    }
    // Disabling the group closes all the boxes in it at once; showDocument can still set their
    // text.
    grpInfo->setEnabled(false);
    layout->addWidget(grpInfo);

    // Left empty here to hold a place above the text message group; addPriceChoice puts its group
    // into it.
    m_options = new QVBoxLayout;
    layout->addLayout(m_options);

    auto *sms = m_sms = new QGroupBox(this);
    auto *smsLayout = new QGridLayout(sms);
    chkSMS = makeNamed<QCheckBox>(sms, u"chkSMS"_s, u"SMS 전송"_s);
    chkSMS->setChecked(true);
    smsLayout->addWidget(chkSMS, 0, 0, 1, 4);
    cbTo = makeNamed<QComboBox>(sms, u"cbTo"_s);
    cbTo->addItems(receiverPrefixes());
    edtto1 = makeNamed<QLineEdit>(sms, u"edtto1"_s);
    edtTo2 = makeNamed<QLineEdit>(sms, u"edtTo2"_s);
    cbFrom = makeNamed<QComboBox>(sms, u"cbFrom"_s);
    cbFrom->addItems(senderPrefixes());
    // The sender's number comes from the company row, so its list is closed and its boxes are read
    // only until useMobileSender opens them.
    cbFrom->setEnabled(false);
    edtFrom1 = makeNamed<QLineEdit>(sms, u"edtFrom1"_s);
    edtFrom2 = makeNamed<QLineEdit>(sms, u"edtFrom2"_s);
    for (QLineEdit *e : {edtto1, edtTo2})
        e->setMaxLength(4);
    for (QLineEdit *e : {edtFrom1, edtFrom2})
        e->setReadOnly(true);
    smsLayout->addWidget(new QLabel(u"받는 사람"_s, sms), 1, 0);
    smsLayout->addWidget(cbTo, 1, 1);
    smsLayout->addWidget(edtto1, 1, 2);
    smsLayout->addWidget(edtTo2, 1, 3);
    smsLayout->addWidget(new QLabel(u"보내는 사람"_s, sms), 2, 0);
    smsLayout->addWidget(cbFrom, 2, 1);
    smsLayout->addWidget(edtFrom1, 2, 2);
    smsLayout->addWidget(edtFrom2, 2, 3);
    smsLayout->addWidget(new QLabel(u"문자메세지 내용"_s, sms), 3, 0, 1, 4);
    edtMsg = makeNamed<QLineEdit>(sms, u"edtMsg"_s);
    smsLayout->addWidget(edtMsg, 4, 0, 1, 4);
    // The starting text is set by hand, because textChanged is not emitted before the text first
    // changes.
    laLength = makeNamed<QLabel>(sms, u"laLength"_s, u"0사용"_s);
    smsLayout->addWidget(laLength, 5, 3, Qt::AlignRight);
    layout->addWidget(sms);

    m_notes = new QVBoxLayout;
    layout->addLayout(m_notes);
    m_buttons = new QHBoxLayout;
    // The stretch comes first, so that buttons added after it stand at the right.
    m_buttons->addStretch();
    layout->addLayout(m_buttons);
    installEnterAsTab(this);
}

void DocSendDialog::hideSiteRow()
{
    edtCmpH->hide();
    m_siteLabel->hide();
}

void DocSendDialog::setInfoCaptions(const QString &customer, const QString &site,
                                    const QString &total)
{
    m_customerLabel->setText(customer);
    m_siteLabel->setText(site);
    m_totalLabel->setText(total);
}

void DocSendDialog::setSmsHint(const QString &hint)
{
    m_sms->setToolTip(hint);
}

void DocSendDialog::addPriceChoice()
{
    auto *rg2 = makeNamed<QGroupBox>(this, u"rg2"_s);
    rg2->setTitle(u"단가 전송"_s);
    auto *prices = new QHBoxLayout(rg2);
    rbPrice = makeNamed<QRadioButton>(rg2, u"rbPrice"_s, u"단가 포함"_s);
    rbNoPrice = makeNamed<QRadioButton>(rg2, u"rbNoPrice"_s, u"단가 미포함"_s);
    rbPrice->setChecked(true);
    prices->addWidget(rbPrice);
    prices->addWidget(rbNoPrice);
    m_options->addWidget(rg2);
}

bool DocSendDialog::withoutPrices() const
{
    // rbNoPrice stays null in a dialog that did not call addPriceChoice, which then counts as
    // sending with prices.
    return rbNoPrice && rbNoPrice->isChecked();
}

void DocSendDialog::setNotes(const QList<Note> &notes)
{
    // The labels are appended, so a second call adds its notes below the earlier ones. A note
    // without a valid colour keeps the normal text colour.
    for (const Note &n : notes) {
        auto *label = new QLabel(n.text, this);
        label->setWordWrap(true);
        if (n.color.isValid())
            label->setStyleSheet(u"color: %1"_s.arg(n.color.name()));
        m_notes->addWidget(label);
    }
}

void DocSendDialog::chkSMSClick(bool on)
{
    // Only the receiver's boxes follow the check box here; the message text stays open.
    for (QWidget *w : std::initializer_list<QWidget *>{cbTo, edtto1, edtTo2})
        w->setEnabled(on);
}

void DocSendDialog::edtMsgChange(const QString &text)
{
    // Counted in CP949 bytes, not characters: a Hangul syllable takes two, so five syllables show
    // as 10. Blanks around the text count here, although shortText() trims them.
    laLength->setText(QString::number(cp949::byteLength(text)) + u"사용"_s);
}

bool DocSendDialog::loadSender(SenderSplit split)
{
    // On a failed read m_own keeps its earlier value. A member without a company row passes with
    // empty sender boxes.
    auto own = readOwnCompany(m_host.SQLConnection(), m_ctx.signIn.gsMemberId);
    if (!own) {
        showError(own.error().message);
        return false;
    }
    m_own = own.value();
    const PhoneBoxes boxes =
        senderBoxes({m_own.ddd_ddno_ectel, m_own.ectel, m_own.ddd_ddno, m_own.etel}, split);
    choose(cbFrom, boxes.prefix);
    edtFrom1->setText(boxes.middle);
    edtFrom2->setText(boxes.last);
    return true;
}

void DocSendDialog::fillReceiver(const QString &stored, bool editable)
{
    const PhoneBoxes boxes = receiverBoxes(stored);
    choose(cbTo, boxes.prefix);
    edtto1->setText(boxes.middle);
    edtTo2->setText(boxes.last);
    // A stored number locks the boxes unless the dialog allows editing; without one they have to
    // be open, or no receiver could be given.
    const bool open = editable || stored.isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{cbTo, edtto1, edtTo2})
        w->setEnabled(open);
}

void DocSendDialog::useMobileSender()
{
    // The list is replaced before choose(), which can only select an item already in it. A contact
    // prefix that is no mobile one, such as 02, leaves nothing selected.
    cbFrom->clear();
    cbFrom->addItems(receiverPrefixes());
    const bool contact = !m_own.ddd_ddno_ectel.isEmpty();
    const PhoneBoxes boxes =
        contact ? senderBoxes({m_own.ddd_ddno_ectel, m_own.ectel, {}, {}}, SenderSplit::AtDash)
                : PhoneBoxes{u""_s, {}, {}};
    choose(cbFrom, boxes.prefix);
    edtFrom1->setText(boxes.middle);
    edtFrom2->setText(boxes.last);
    // Set only for a number to be typed, because setMaxLength would cut a longer stored part down
    // to four characters.
    if (!contact) {   // typed by the user: four digits a part, as the receiver's
        for (QLineEdit *e : {edtFrom1, edtFrom2})
            e->setMaxLength(4);
    }
    const auto openSender = [this](bool open) {
        cbFrom->setEnabled(open);
        for (QLineEdit *e : {edtFrom1, edtFrom2})
            e->setReadOnly(!open);
    };
    openSender(!contact);
    connect(chkSMS, &QCheckBox::toggled, this, openSender);
}

PhoneBoxes DocSendDialog::senderNow() const
{
    return {prefixOf(cbFrom), edtFrom1->text(), edtFrom2->text()};
}

PhoneBoxes DocSendDialog::receiverNow() const
{
    return {prefixOf(cbTo), edtto1->text(), edtTo2->text()};
}

void DocSendDialog::showDocument(const SentDocument &doc)
{
    edtYear->setText(documentDateText(doc.date8));
    edtCmp->setText(doc.customerName);
    edtCmpH->setText(doc.siteName);
    edkumk->setText(doc.total);
}

SmsAlong DocSendDialog::smsAlong() const
{
    // The numbers and the text are filled in even when the box is not checked, so the reader has
    // to test `send` first. The receiver's name is read from edtCmp, so showDocument must have run
    // before.
    return {chkSMS->isChecked(), senderNumber(), edtCmp->text(), receiverNumber(), shortText()};
}

void DocSendDialog::done(int)
{
    // The result passed in is ignored. A cancel after documentChanged() still ends as Accepted,
    // and a close without a change as Rejected.
    QDialog::done(m_changed ? QDialog::Accepted : QDialog::Rejected);
}

QString DocSendDialog::senderNumber() const
{
    const PhoneBoxes b = senderNow();
    return b.prefix + b.middle + b.last;
}

QString DocSendDialog::receiverNumber() const
{
    const PhoneBoxes b = receiverNow();
    return b.prefix + b.middle + b.last;
}

QString DocSendDialog::shortText() const
{
    return smsShortText(edtMsg->text());
}

bool DocSendDialog::smsChecksPass(SmsCheck kind)
{
    // Tests the boxes whether or not chkSMS is checked; a caller that sends no text message has to
    // skip the call, as mailChecksPass does.
    const QString message = smsCheckMessage(kind, senderNow(), receiverNow());
    if (message.isEmpty())
        return true;
    showMessage(message);
    return false;
}

bool DocSendDialog::mailChecksPass(SmsCheck kind, const QString &templatePath,
                                   const QString &defaultTemplate, const QString &missingTemplate)
{
    if (chkSMS->isChecked() && !smsChecksPass(kind))
        return false;
    // This may write the file, and the file stays there even when the mail address check below
    // then fails.
    if (!placeDefaultTemplate(templatePath, defaultTemplate)) {
        showMessage(missingTemplate);
        return false;
    }
    if (m_own.eemail.isEmpty()) {
        showMessage(
            u"보내는 사람 E-Mail주소가 없습니다.\r\r보조기능-회원정보수정에서 담당자의 메일 주소를 입력 하십시오!"_s);
        return false;
    }
    return true;
}

DocSendDialog::CopyOutcome DocSendDialog::copyDocument(PartnerDocKind kind, const QStringList &key,
                                                       const QString &customerCode,
                                                       const SendChoice &choice, QString *receiver)
{
    Connection &conn = m_host.SQLConnection();
    auto member = fCustMember(conn, m_ctx.signIn, customerCode);
    if (!member) {
        qCWarning(lcSend) << "partner of customer" << customerCode << member.error().text();
        // When the failure lies with a server other than the partner's, its own message is shown,
        // since the standard text would blame the partner's server. An error without a role gets
        // the standard text too.
        const std::optional<ServerRole> role = unreachableRole(member.error());
        showMessage(role && *role != ServerRole::Partner ? member.error().message
                                                         : kSendNotReached);
        return CopyOutcome::NotSent;
    }
    const QString partner = member.value().trimmed();
    // The lookup succeeded but found no member id, so the customer has no partner to send to.
    if (partner.isEmpty()) {
        showMessage(kNotMember);
        return CopyOutcome::NotMember;
    }
    // Set before the copy, so it holds the partner even when the copy is then refused. The earlier
    // returns leave it untouched, and null is allowed for a caller that does not need it.
    if (receiver)
        *receiver = partner;
    // The lambda bounds the life of `work`, so that it is gone before a message box opens below.
    const PartnerCopyResult copy = [&] {
        ServerWork work(m_host, 1);
        auto done = copyToPartner(conn, m_ctx.signIn, kind, key, partner, choice);
        work.step();
        return done;
    }();
    if (!copy.done) {
        showMessage(sendFailureText(copy, m_notReached));
        // The outcome is still NotSent, but the dialog will close with Accepted, so the opener
        // reads the document again.
        if (sendFailureChangedDocument(copy.failure))
            documentChanged();
        return CopyOutcome::NotSent;
    }
    // A successful copy does not call documentChanged() here; that is left to the caller.
    return CopyOutcome::Sent;
}

void DocSendDialog::postNotice(const QString &receiver, const QString &text)
{
    // The document has already gone out when a notice follows it, so a failure is only shown and
    // not returned.
    if (auto notice = pUserNotice(m_host.SQLConnection(), m_ctx.signIn, receiver, text); !notice)
        showError(notice.error().message);
}

QString sendFailureText(const PartnerCopyResult &copy, const QString &notReached)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // CopyFailure value. Values that break out of the switch get the caller's text.
    switch (copy.failure) {
    case CopyFailure::Busy:
        return kSendBusy;
    case CopyFailure::TooMany:
        return kSendTooMany;
    case CopyFailure::ServerDown:
    case CopyFailure::Undecided:
        // For these two cases the text comes with the copy result, not from a constant here.
        return copy.reason;
    case CopyFailure::NetworkBusy:
        return kSendNetworkBusy;
    case CopyFailure::Sending:
        return kSendSending;
    case CopyFailure::Sent:
        return kSendAlready;
    case CopyFailure::Confirmed:
        return kSendConfirmed;
    case CopyFailure::Gone:
        return kSendGone;
    case CopyFailure::Totals:
        return kSendTotals;
    case CopyFailure::None:
    case CopyFailure::Unreachable:
    case CopyFailure::Other:
        break;
    }
    return notReached;
}

bool sendFailureChangedDocument(CopyFailure failure)
{
    // Sending is left out: another session still has the document in hand, and its outcome is
    // open.
    return failure == CopyFailure::Sent || failure == CopyFailure::Confirmed
           || failure == CopyFailure::Gone;
}

QString templateFolder(const QString &templatePath)
{
    // Worked out from the path alone, so the file need not exist.
    return QDir::toNativeSeparators(QFileInfo(templatePath).absolutePath());
}

}   // namespace korvo
