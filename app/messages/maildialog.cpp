/*
 * Runs the shared part of the windows that mail a document, leaving two steps to the derived
 * class: makePage, which fills the template, and afterSent. A derived class first hands over the
 * company row and the text message with takeSending, then calls openWith, which fills the boxes
 * and builds the page. Preview and sending both build the page again, because the writer may have
 * been edited since. The page lines and the template's encoding are kept as members, so the output
 * file, the mail body and the attachment carry the same bytes.
 */
#include "app/messages/maildialog.h"

#include "app/core/appcontext.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "app/messages/alimsend.h"
#include "app/messages/mailaccount.h"
#include "app/messages/mailtemplate.h"
#include "app/messages/senddialog.h"
#include "platform/data/clientdataset.h"
#include "platform/data/serversettings.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString stageText(SmtpStage stage)
{
    switch (stage) {
    case SmtpStage::Connecting:
        return u"메일 작업중..."_s;
    case SmtpStage::Connected:
        return u"연결중...(Connected)"_s;
    case SmtpStage::Begin:
        return u"메세지 전송시작(Begin)"_s;
    case SmtpStage::Work:
        return u"메세지 전송중...(Work)"_s;
    case SmtpStage::End:
        return u"메세지 전송완료(End)"_s;
    case SmtpStage::Disconnected:
        return u"연결해제...(Disconnected)"_s;
    }
    return {};
}

}   // namespace

DocMailDialog::DocMailDialog(AppContext &ctx, FormHost &host, const QString &name, Files files,
                             QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(name, u"메일 발송"_s), parent)
    , m_files(std::move(files))
{
    buildUi();
    connect(btnPreview, &QPushButton::clicked, this, &DocMailDialog::btnPreviewClick);
    connect(btnSend, &QPushButton::clicked, this, &DocMailDialog::btnSendClick);
    // The accept here does not decide the result: done replaces it, so closing without a sent mail
    // still gives Rejected.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void DocMailDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edmail = makeNamed<QLineEdit>(this, u"edmail"_s);
    edmail->setReadOnly(true);
    edname = makeNamed<QLineEdit>(this, u"edname"_s);
    lbname = makeNamed<QLineEdit>(this, u"lbname"_s);
    edtitle = makeNamed<QLineEdit>(this, u"edtitle"_s);
    form->addRow(u"보내는이"_s, edmail);
    form->addRow(u"작성자"_s, edname);
    form->addRow(u"받는이"_s, lbname);
    form->addRow(u"제목"_s, edtitle);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPreview = makeNamed<QPushButton>(this, u"btnPreview"_s, u"미리보기"_s);
    btnSend = makeNamed<QPushButton>(this, u"btnSend"_s, u"메일발송"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"종  료"_s);
    for (QPushButton *b : {btnPreview, btnSend, btnClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    stsbMail = makeNamed<QStatusBar>(this, u"stsbMail"_s);
    stsbMail->setSizeGripEnabled(false);
    laStatus = makeNamed<QLabel>(stsbMail, u"laStatus"_s);
    stsbMail->addWidget(laStatus, 1);
    layout->addWidget(stsbMail);
    resize(560, sizeHint().height());
    installEnterAsTab(this);
}

void DocMailDialog::showStatus(const QString &text)
{
    laStatus->setText(text);
    // Paints the label at once instead of waiting for the event loop, so a status set just before
    // a long step is visible while that step runs.
    laStatus->repaint();
}

// Must come before openWith, which takes the sender's address and the fallback writer from the
// company row.
void DocMailDialog::takeSending(const OwnCompany &own, const SmsAlong &sms)
{
    m_own = own;
    m_sms = sms;
}

// The passed code is ignored. Accepting and rejecting both end here, so m_sent alone decides what
// the opener sees.
void DocMailDialog::done(int)
{
    QDialog::done(m_sent ? QDialog::Accepted : QDialog::Rejected);
}

bool DocMailDialog::openWith(const QString &address, const QString &customerName,
                             const QString &writer, const QString &subject)
{
    pSetIme(1, this);
    if (address.isEmpty())
        showMessage(customerName + u" 의  메일 주소가 없습니다! 확인후 직접 입력 하십시오!"_s);
    lbname->setText(address);
    // Blanks count as no name: a writer of "  " gives the company's contact person, and " Kim "
    // becomes "Kim".
    edname->setText(writer.trimmed().isEmpty() ? m_own.eman.trimmed() : writer.trimmed());
    edmail->setText(m_own.eemail);
    edtitle->setText(subject);
    lbname->setFocus();
    return makePage(edname->text().trimmed());
}

// Also stores the encoding found in the template. A makePage must therefore read the template
// before it calls writePage, which encodes with that value.
bool DocMailDialog::readTemplate(QStringList *lines)
{
    QFile file(m_files.templatePath);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(m_files.document + u" 기초화일을 읽을 수 없습니다.\r"_s + file.errorString());
        return false;
    }
    *lines = decodeTemplate(file.readAll(), &m_charset);
    return true;
}

bool DocMailDialog::writePage(const QStringList &page)
{
    // The lines are kept even when the file cannot be written afterwards; the false result is what
    // stops the caller.
    m_page = page;
    const QString out = m_files.outputPath;
    // The output folder may not exist yet, and opening a file does not create its folder.
    QDir().mkpath(QFileInfo(out).absolutePath());
    QFile::remove(out);
    QFile file(out);
    // The write is tried only once the file is open. A negative count is a failure; 0 bytes is
    // not.
    if (!file.open(QIODevice::WriteOnly) || file.write(encodePage(m_page, m_charset)) < 0) {
        showMessage(m_files.document + u" 파일을 만들 수 없습니다.\r"_s + out);
        return false;
    }
    return true;
}

void DocMailDialog::btnPreviewClick()
{
    if (!makePage(edname->text().trimmed()))
        return;   // said why
    if (QWidget *w =
            m_host.createForm(u"frmviwpreview"_s, this, handing(PreviewPage{m_files.outputPath}))) {
        // A dialog runs modally and is deleted here once it closes. Any other kind of widget is
        // only shown and stays open after this method returns. When the host creates nothing,
        // nothing happens.
        if (auto *dialog = qobject_cast<QDialog *>(w)) {
            dialog->exec();
            delete dialog;
            return;
        }
        w->show();
    }
}

// Each check ends the sending with its own message or, when the user cancels, silently. Only after
// all of them have passed does anything leave; m_sent changes only after the transfer succeeded.
void DocMailDialog::btnSendClick()
{
    const auto blank = [](const QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    if (blank(edmail) || blank(edname) || blank(edtitle) || blank(lbname) || m_page.isEmpty()) {
        showMessage(u"보낼 내용을 정확히 입력하십시오."_s);
        return;
    }
    QStringList bad;
    const QStringList to = splitMailAddresses(lbname->text(), &bad);
    // One bad address stops the whole mail: with two good ones and a bad one nobody receives it,
    // and the message lists the bad one.
    if (!bad.isEmpty() || to.isEmpty()) {
        showMessage(u"받는이 메일 주소를 확인하십시오.\r"_s + bad.join(u", "_s));
        return;
    }
    // The page names the writer the window shows now, which the user may have changed.
    const QString writer = edname->text().trimmed();
    if (!makePage(writer))
        return;   // said why
    if (fMsgBox(u"E-Mail 발송을 하시겠습니까??"_s, u"발송확인"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // Read again at each sending, so a changed settings file takes effect without reopening the
    // window. The password lives only in this local value.
    SmtpSettings settings = loadMailSettings(ServerSettings::load().file);
    if (settings.host.isEmpty()) {
        showMessage(
            u"메일 서버가 설정되어 있지 않습니다.\r설정 파일의 [mail] 항목을 확인하십시오."_s);
        return;
    }
    if (!fillMailPassword(settings, this))
        return;

    MailMessage message;
    message.fromAddress = edmail->text().trimmed();
    message.fromName = writer;
    message.to = to;
    message.subject = edtitle->text().trimmed();
    message.charset = m_charset;
    // Encoded from the kept lines, not read back from the output file; makePage above has just
    // refreshed them with the current writer.
    message.htmlBody = encodePage(m_page, m_charset);
    // The attachment repeats the body's bytes, so its content type has to name the same charset.
    if (!m_files.attachment.isEmpty())
        message.attachments.append(
            {m_files.attachment, "text/html; charset=" + m_charset, message.htmlBody});
    showStatus(u"메일 작업중..."_s);
    // The callback touches a label, which is allowed only on the GUI thread; sendMailPainting
    // calls it there, and not after it has returned, so capturing this is sound.
    const SmtpResult sent = sendMailPainting(settings, message, [this](SmtpStage stage) {
        showStatus(stageText(stage));
    });
    // The window stays open with its contents for another try, and neither the text message nor
    // afterSent runs.
    if (!sent.ok) {
        showStatus(sent.error);
        showMessage(u"메일을 보내지 못했습니다.\r"_s + sent.error);
        return;
    }
    if (m_sms.send) {
        const SignInState &s = m_ctx.signIn;
        // The answer is not used: the mail has already left, and pAlimSend itself tells the user
        // about a failure.
        pAlimSend(s, u"S"_s, s.gsCompanyName, m_sms.sender, m_sms.receiverName, m_sms.receiver,
                  m_sms.text, {}, {}, u"ZERIM_S01"_s, m_sms.text);
    }
    showStatus({});
    // Set before afterSent, so the result is already right if that step closes the window. It is
    // never reset: after one sent mail, a later failed try still closes as Accepted.
    m_sent = true;
    afterSent();
}

}   // namespace korvo
