#include "sales/maile.h"

#include "app/alimsend.h"
#include "app/appcontext.h"
#include "app/commproc.h"
#include "app/commproc_ui.h"
#include "app/crossmember.h"
#include "app/formhost.h"
#include "app/korvoproc.h"
#include "app/mailaccount.h"
#include "platform/data/clientdataset.h"
#include "platform/data/serversettings.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "sales/inpest.h"
#include "sales/inpestchk.h"
#include "sales/inpestchk_rules.h"
#include "sales/maile_rules.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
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

EstMailLine lineOf(ClientDataSet &d, bool inBlock)
{
    const auto text = [&](const QString &f) { return d.fieldByName(f).asString(); };
    EstMailLine l;
    l.sno = inBlock ? QString::number(text(u"edsno"_s).toDouble(), 'f', 0) : text(u"edsno"_s);
    l.name = text(u"stname"_s);
    l.size = text(u"stsize"_s);
    l.unit = text(u"stunit"_s);
    l.qty = inBlock ? text(u"edqty"_s) : fFormatAmountL(text(u"edqty"_s));
    l.upr = fFormatAmountL(text(u"edupr"_s));
    l.kumk = inBlock ? fFormatAmountL(text(u"edkumk"_s)) : text(u"edkumk"_s);
    return l;
}

} // namespace

TfrmmailE::TfrmmailE(AppContext &ctx, FormHost &host, TfrmInpEstChk &sendDialog, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_host(host), m_send(sendDialog)
{
    setObjectName(u"frmmailE"_s);
    setWindowTitle(u"메일 발송"_s);
    buildUi();
    connect(btnPreview, &QPushButton::clicked, this, &TfrmmailE::btnPreviewClick);
    connect(btnSend, &QPushButton::clicked, this, &TfrmmailE::btnSendClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmmailE::buildUi()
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

void TfrmmailE::showStatus(const QString &text)
{
    laStatus->setText(text);
    laStatus->repaint();
}

bool TfrmmailE::FormCreate()
{
    pSetIme(1, this);
    TfrmInpEst &w = m_send.estimate();
    const bool found = w.cdstCust.locate(u"ccode"_s, {w.edtCustCode->text().trimmed()});
    const QString name = found ? w.cdstCust.fieldByName(u"cname"_s).asString().trimmed() : QString();
    const QString address =
        found ? w.cdstCust.fieldByName(u"cemail"_s).asString().trimmed() : QString();
    if (address.isEmpty())
        showMessage(name + u" 의  메일 주소가 없습니다! 확인후 직접 입력 하십시오!"_s);
    lbname->setText(address);
    edname->setText(w.edtMan->text());
    edmail->setText(m_send.ownCompany().eemail);
    edtitle->setText(u"견적서"_s);
    lbname->setFocus();
    return pMakeMailBody();
}

bool TfrmmailE::pMakeMailBody()
{
    QFile file(TfrmInpEstChk::templatePath());
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(u"견적서 기초화일을 읽을 수 없습니다.\r"_s + file.errorString());
        return false;
    }
    const QStringList lines = decodeTemplate(file.readAll(), &m_charset);

    TfrmInpEst &w = m_send.estimate();
    const OwnCompany &own = m_send.ownCompany();
    ClientDataSet &d = w.cdstDetail;
    EstMailValues v;
    v.customer = w.cdstCust.fieldByName(u"cname"_s).asString().trimmed();
    v.title = w.edtTitle->text();
    v.place = w.edtPlace->text();
    const QString due = w.dtpkSdate->ymd();
    v.dueDate = due.isEmpty() ? QString() : dottedDate(due);
    v.validity = w.edtAterm->text();
    v.payment = w.edtSetName->text();
    v.delivery = w.edtDeliname->text();
    v.company = own.ename;
    v.date = w.spedYY->text() + u"."_s + w.spedMM->text() + u"."_s + w.spedDD->text();
    v.address = own.eaddr1 + u" "_s + own.eaddr2 + u" "_s + own.eaddr3;
    v.owner = own.eowner;
    v.manager = own.eman;
    v.phone = own.ddd_ddno + u"-"_s + own.etel;
    v.fax = own.ddd_ddno_efax + u"-"_s + own.efax;
    v.total = estTotalText(w.cdstMast.fieldByName(u"emtkumk"_s).asDecimal());
    v.supply = w.edtKumk->text();
    v.tax = w.edtVat->text();
    v.sum = w.edtTkumk->text();
    v.remarks = w.cdstMast.fieldByName(u"emrefer1"_s).asString().split(u'\n').join(u"\r\n"_s);
    QList<EstMailLine> estLines;
    if (d.isActive() && !d.isEmpty()) {
        v.currentLine = lineOf(d, false);
        for (d.first(); !d.eof(); d.next())
            estLines << lineOf(d, true);
        d.last();
    }
    const EstMailBody body = fillEstimateTemplate(lines, v, estLines);
    if (!body.refusal.isEmpty()) {
        showMessage(body.refusal);
        return false;
    }
    m_page = body.lines;
    const QString out = TfrmInpEstChk::outputPath();
    QDir().mkpath(QFileInfo(out).absolutePath());
    QFile::remove(out);
    QFile page(out);
    if (!page.open(QIODevice::WriteOnly) || page.write(encodePage(m_page, m_charset)) < 0) {
        showMessage(u"견적서 파일을 만들 수 없습니다.\r"_s + out);
        return false;
    }
    return true;
}

void TfrmmailE::btnPreviewClick()
{
    m_ctx.handOver.gsPrtCaller = TfrmInpEstChk::outputPath();
    if (QWidget *w = m_host.createForm(u"frmviwpreview"_s, this)) {
        if (auto *dialog = qobject_cast<QDialog *>(w)) {
            dialog->exec();
            delete dialog;
            return;
        }
        w->show();
    }
}

void TfrmmailE::btnSendClick()
{
    const auto blank = [](const QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    if (blank(edmail) || blank(edname) || blank(edtitle) || blank(lbname) || m_page.isEmpty()) {
        showMessage(u"보낼 내용을 정확히 입력하십시오."_s);
        return;
    }
    QStringList bad;
    const QStringList to = splitMailAddresses(lbname->text(), &bad);
    if (!bad.isEmpty() || to.isEmpty()) {
        showMessage(u"받는이 메일 주소를 확인하십시오.\r"_s + bad.join(u", "_s));
        return;
    }
    if (fMsgBox(u"E-Mail 발송을 하시겠습니까??"_s, u"발송확인"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    SmtpSettings settings = loadMailSettings(ServerSettings::load().file);
    if (settings.host.isEmpty()) {
        showMessage(u"메일 서버가 설정되어 있지 않습니다.\r설정 파일의 [mail] 항목을 확인하십시오."_s);
        return;
    }
    if (!fillMailPassword(settings, this))
        return;

    MailMessage message;
    message.fromAddress = edmail->text().trimmed();
    message.fromName = edname->text().trimmed();
    message.to = to;
    message.subject = edtitle->text().trimmed();
    message.charset = m_charset;
    message.htmlBody = encodePage(m_page, m_charset);
    message.attachments.append({u"견적서.htm"_s, "text/html; charset=" + m_charset,
                                message.htmlBody});
    showStatus(u"메일 작업중..."_s);
    const SmtpResult sent = sendMailPainting(settings, message, [this](SmtpStage stage) {
        showStatus(stageText(stage));
    });
    if (!sent.ok) {
        showStatus(sent.error);
        showMessage(u"메일을 보내지 못했습니다.\r"_s + sent.error);
        return;
    }

    const SignInState &s = m_ctx.signIn;
    if (m_send.chkSMS->isChecked())
        pAlimSend(s, u"S"_s, s.gsCompanyName, m_send.senderNumber(), m_send.edtCmp->text(),
                  m_send.receiverNumber(), m_send.shortText(), {}, {}, u"ZERIM_S01"_s,
                  m_send.shortText());
    showStatus({});

    TfrmInpEst &w = m_send.estimate();
    const QString date = w.cdstMast.fieldByName(u"emdate"_s).asString();
    const QString no = w.cdstMast.fieldByName(u"emno"_s).asString();
    const QString customer = w.edtCustCode->text().trimmed();
    auto member = fCustMember(m_host.SQLConnection(), s, customer);
    if (!member)
        showError(member.error().message);
    const QString receiver = member.valueOr(QString()).trimmed();
    if (auto marked = estSendChange(m_host.SQLConnection(), s.gsMemberId, date, no, u"4"_s,
                                    receiver, w.edtSiteCode->text().trimmed());
        !marked)
        showError(marked.error().message);
    w.openAt(QString(), customer, date, no);
    if (!receiver.isEmpty()) {
        if (auto notice = pUserNotice(m_host.SQLConnection(), s, receiver, estMailNoticeText(s.gsCompanyName));
            !notice)
            showError(notice.error().message);
    }
    showMessage(u"견적서 발송을 완료하였습니다."_s);
}

} // namespace korvo
