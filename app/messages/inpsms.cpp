/*
 * Builds the text-message window and runs it from the typed text to the queued message. The
 * constructor creates the controls, connects them and fills in the sender; the opener adds the
 * receiver through setReceiver. From then on the edit boxes themselves hold the data: a click on
 * the send button reads the parts back from them, has them checked, and passes them on for
 * queueing. The counter and the length check measure the text with the same function, so the
 * number shown is the one that decides.
 */
#include "app/messages/inpsms.h"

#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/core/mobile.h"
#include "app/messages/alimrules.h"
#include "app/messages/alimsend.h"
#include "platform/os/cp949.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The text box takes no line breaks: Enter is swallowed there.
class NoEnterFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Sees the events of the text box before the box does. Returning true ends the event there;
    // false lets it go on, so other keys and other events work as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

// Gathers three boxes into one value, in the order prefix, middle, last. The texts are taken as
// they are, untrimmed, and the checks count their characters.
PhoneParts partsOf(const QLineEdit *a, const QLineEdit *b, const QLineEdit *c)
{
    return {a->text(), b->text(), c->text()};
}

// A dialog that frees itself when closed (exec() deletes it on its return).
FormSpec smsShape()
{
    FormSpec shape = FormSpec::dialog(u"frmInpSms"_s, u"문자보내기"_s);
    shape.deleteOnClose = true;
    return shape;
}

}   // namespace

TfrmInpSms::TfrmInpSms(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, smsShape(), parent)
{
    // The order matters: connectEvents and showSender use the controls through their pointers,
    // which are null until buildUi has run.
    buildUi();
    connectEvents();
    showSender();
}

void TfrmInpSms::buildUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *receiver = new QGroupBox(this);
    auto *receiverLayout = new QGridLayout(receiver);
    AdvEdit7 = makeNamed<QLineEdit>(receiver, u"AdvEdit7"_s);
    AdvEdit1 = makeNamed<QLineEdit>(receiver, u"AdvEdit1"_s);
    AdvEdit2 = makeNamed<QLineEdit>(receiver, u"AdvEdit2"_s);
    AdvEdit3 = makeNamed<QLineEdit>(receiver, u"AdvEdit3"_s);
    receiverLayout->addWidget(new QLabel(u"받는 사람"_s, receiver), 0, 0);
    receiverLayout->addWidget(AdvEdit7, 0, 1, 1, 3);
    receiverLayout->addWidget(AdvEdit1, 1, 1);
    receiverLayout->addWidget(AdvEdit2, 1, 2);
    receiverLayout->addWidget(AdvEdit3, 1, 3);
    receiver->setEnabled(false);   // the opener fills the receiver; the user cannot change it
    layout->addWidget(receiver);

    RichEdit1 = makeNamed<QPlainTextEdit>(this, u"RichEdit1"_s);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The message takes no tab characters: Tab leaves the box like in every other control.
    RichEdit1->setTabChangesFocus(true);
    QFont font(u"굴림체"_s);
    font.setBold(true);
    RichEdit1->setFont(font);
    // The filter is a child of the text box, so it is freed together with it.
    RichEdit1->installEventFilter(new NoEnterFilter(RichEdit1));
    layout->addWidget(RichEdit1);

    auto *counterRow = new QHBoxLayout;
    Label2 = makeNamed<QLabel>(this, u"Label2"_s);
    Label2->setText(u"0 자 사용"_s);
    AdvGlowButton2 = makeNamed<QPushButton>(this, u"AdvGlowButton2"_s);
    AdvGlowButton2->setText(u"새로쓰기"_s);
    counterRow->addWidget(Label2);
    counterRow->addStretch();
    counterRow->addWidget(AdvGlowButton2);
    layout->addLayout(counterRow);

    auto *sender = new QGroupBox(this);
    auto *senderLayout = new QGridLayout(sender);
    AdvEdit4 = makeNamed<QLineEdit>(sender, u"AdvEdit4"_s);
    AdvEdit5 = makeNamed<QLineEdit>(sender, u"AdvEdit5"_s);
    AdvEdit6 = makeNamed<QLineEdit>(sender, u"AdvEdit6"_s);
    for (QLineEdit *e : {AdvEdit4, AdvEdit5, AdvEdit6}) {
        // Read-only stops typing, not setText, so showSender can still fill these boxes.
        e->setReadOnly(true);
        e->setValidator(new QIntValidator(0, 99999, e));
        // The starting value cannot pass as a sender: with "0" in each box the middle part has one
        // character where three or four are needed.
        e->setText(u"0"_s);
    }
    AdvGlowButton1 = makeNamed<QPushButton>(sender, u"AdvGlowButton1"_s);
    AdvGlowButton1->setText(u"보내기"_s);
    bbtnSave = makeNamed<QPushButton>(sender, u"bbtnSave"_s);
    bbtnSave->setText(u"종료"_s);
    senderLayout->addWidget(new QLabel(u"보내는 사람"_s, sender), 0, 0);
    senderLayout->addWidget(AdvEdit4, 0, 1);
    senderLayout->addWidget(AdvEdit5, 0, 2);
    senderLayout->addWidget(AdvEdit6, 0, 3);
    senderLayout->addWidget(AdvGlowButton1, 1, 2);
    senderLayout->addWidget(bbtnSave, 1, 3);
    layout->addWidget(sender);

    StatusBar1 = makeNamed<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    installEnterAsTab(this);
}

void TfrmInpSms::connectEvents()
{
    connect(RichEdit1, &QPlainTextEdit::textChanged, this, &TfrmInpSms::RichEdit1Change);
    // Clearing changes the text, so RichEdit1Change runs as well and the counter goes back to 0.
    connect(AdvGlowButton2, &QPushButton::clicked, RichEdit1, &QPlainTextEdit::clear);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmInpSms::AdvGlowButton1Click);
    connect(bbtnSave, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmInpSms::showSender()
{
    const SignInState &state = m_ctx.signIn;
    // Without a number in the sign-in state the boxes keep their "0", the check below fails, and
    // the send button stays disabled with the reason in the status bar.
    if (!state.gsUserPhone.trimmed().isEmpty()) {
        const PhoneParts parts = fSplitPhone(state.gsUserPhone);
        AdvEdit4->setText(parts.p1);
        AdvEdit5->setText(parts.p2);
        AdvEdit6->setText(parts.p3);
    }
    // Checked on what the boxes now hold, so the stored number and the starting value take the
    // same path. The prefix list is applied only here; the check at the click does not repeat it
    // for the sender, which is why the button must stay disabled for an invalid one.
    const bool valid = fSenderPhoneValid(partsOf(AdvEdit4, AdvEdit5, AdvEdit6));
    StatusBar1->showMessage(valid ? QString() : u"보내는 사람 번호를 확인하세요."_s);
    AdvGlowButton1->setEnabled(valid);
}

void TfrmInpSms::RichEdit1Change()
{
    // A Hangul syllable counts two bytes and an ASCII character one, so "안녕 1" shows 6 although it
    // has four characters.
    Label2->setText(QString::number(cp949::byteLength(RichEdit1->toPlainText())) + u" 자 사용"_s);
}

void TfrmInpSms::AdvGlowButton1Click()
{
    const QString text = RichEdit1->toPlainText();
    const PhoneParts receiver = partsOf(AdvEdit1, AdvEdit2, AdvEdit3);
    const PhoneParts sender = partsOf(AdvEdit4, AdvEdit5, AdvEdit6);
    // An empty answer means no problem was found. Otherwise the window stays as it is, with the
    // text kept for correction.
    const QString problem = fSmsSendCheck(sender, receiver, text);
    if (!problem.isEmpty()) {
        showMessage(problem);
        return;
    }
    // fSplitPhone removes dashes but no slashes, so a "/" in the stored number could still be in
    // the parts; the queued number carries neither.
    QString senderNumber = sender.p1 + sender.p2 + sender.p3;
    senderNumber.remove(u'-').remove(u'/');
    // A message that could not be queued keeps its text for another try.
    if (pAlimSend(m_ctx.signIn, u"S"_s, m_ctx.signIn.gsCompanyName, senderNumber, AdvEdit7->text(),
                  receiver.p1 + receiver.p2 + receiver.p3, text, u""_s, u""_s, u"ZERIM_S01"_s,
                  text))
        RichEdit1->clear();
}

// To be called before the user sends: while the receiver boxes are empty, fSmsSendCheck refuses
// every message. The group being disabled blocks the user only, not these setText calls.
void TfrmInpSms::setReceiver(const QString &name, const QString &mobile)
{
    const auto parts = splitMobile(mobile);
    AdvEdit7->setText(name);
    AdvEdit1->setText(parts[0]);
    AdvEdit2->setText(parts[1]);
    AdvEdit3->setText(parts[2]);
}

}   // namespace korvo
