// The text-message window and the message queue on the base server of the local network.
#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/messages/alimsend.h"
#include "app/messages/inpsms.h"
#include "platform/ui/msgbox.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

// Fills in the message window, presses its send button and reads the queue table suredata back
// through a separate session on the base server. SetUp writes a copy of the network's settings
// with this key added and points KORVO_SETTINGS at it before a window is made. The company name is
// unique to each test and serves as the filter that finds the test's own rows. The remaining tests
// cover refused input, the backup host, the keys the text box ignores and the gateway defaults.
constexpr auto kKey = "0123456789abcdef0123456789abcdef01234567";

// The network's settings plus a gateway section, as the client's settings file.
class InpSms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile in(net().settingsFile);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(dir.filePath(u"korvo.ini"_s));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.readAll() + "\n[gateway]\nyellowid_key=" + kKey + "\n");
        // Flushes the file, so that the added section is on disk before anything loads it.
        out.close();
        qputenv("KORVO_SETTINGS", out.fileName().toUtf8());
        ctx = std::make_unique<korvo::AppContext>(korvo::ServerSettings::load(net().settingsFile));
        host = std::make_unique<korvo::test::FakeHost>(*ctx);
        korvo::SignInState &state = ctx->signIn;
        state.gsCompanyName = uniqueId(u"제림'"_s, 20);
        // The apostrophe is deliberate test data: a name pasted unescaped into SQL would break the
        // statement.
        state.gsUserPhone = u"010-1234-5678"_s;
        state.gsBaseHost = u"korvo-base"_s;
        state.gsBaseBackupHost = u"korvo-base-backup"_s;
        state.login = korvo::test::memberLogin(uniqueId(u"sm"_s), net().member1);
    }

    // Returns a window with a valid receiver and no text. The caller must close or delete it.
    korvo::TfrmInpSms *openWindow()
    {
        auto *w = new korvo::TfrmInpSms(*ctx, *host);
        w->AdvEdit7->setText(u"O'Brien 현장"_s);
        w->AdvEdit1->setText(u"010"_s);
        w->AdvEdit2->setText(u"987"_s);
        w->AdvEdit3->setText(u"6543"_s);
        return w;
    }

    // The column order is part of the contract: the test compares the row by position, with intime
    // first.
    QList<QStringList> queued()
    {
        return base.query(u"select intime, usercode, biztype, yellowid_key, reqname, reqphone, "
                          "callname, callphone, msg, reqtime, result, kind, resend, button_name, "
                          "button_url, templatecode, retext from suredata where reqname = $1"_s,
                          {ctx->signIn.gsCompanyName});
    }

    QTemporaryDir dir;
    std::unique_ptr<korvo::AppContext> ctx;
    // Built from *ctx and declared after it, so it is destroyed first.
    std::unique_ptr<korvo::test::FakeHost> host;
    PgSession base{net().base};
};

}   // namespace

TEST_F(InpSms, QueuesTheTextUnchangedAndClearsTheBox)
{
    korvo::MsgBoxScript boxes;
    // Turns null when the window is deleted, which the last check relies on.
    QPointer<korvo::TfrmInpSms> w = openWindow();
    EXPECT_EQ(w->windowTitle(), u"문자보내기"_s);
    EXPECT_EQ(w->objectName(), u"frmInpSms"_s);
    EXPECT_EQ(&w->host(), host.get());
    EXPECT_EQ(w->AdvEdit4->text() + w->AdvEdit5->text() + w->AdvEdit6->text(), u"01012345678"_s);
    EXPECT_TRUE(w->AdvGlowButton1->isEnabled());

    const QString text = u"O'Neil 님, '납품서' 도착 \\ 확인요망"_s;
    w->RichEdit1->setPlainText(text);
    // Hangul counts 2 and other characters 1: ten syllables make 20, and the 15 letters, spaces
    // and signs bring it to 35.
    EXPECT_EQ(w->Label2->text(), u"35 자 사용"_s);
    w->AdvGlowButton1->click();
    EXPECT_TRUE(boxes.shown().isEmpty()) << qPrintable(boxes.texts().join(u" | "_s));
    EXPECT_TRUE(w->RichEdit1->toPlainText().isEmpty());

    const auto rows = queued();
    ASSERT_EQ(rows.size(), 1) << qPrintable(base.error());
    const QStringList &r = rows[0];
    // intime changes with each run, so only its form is checked: 14 digits starting with 20. The
    // comparison below skips it with mid(1).
    EXPECT_TRUE(QRegularExpression(u"^20\\d{12}$"_s).match(r[0]).hasMatch()) << qPrintable(r[0]);
    EXPECT_EQ(r.mid(1), (QStringList{u"zerim"_s, u"at"_s, QString::fromLatin1(kKey),
                                     ctx->signIn.gsCompanyName, u"01012345678"_s, u"O'Brien 현장"_s,
                                     u"0109876543"_s, text, u"00000000000000"_s, u"0"_s, u"S"_s,
                                     u"R"_s, u""_s, u""_s, u"ZERIM_S01"_s, text}));
    w->close();
    // Closing only schedules the deletion. No event loop runs here, so the pending delete has to
    // be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window deletes itself when closed";
}

TEST_F(InpSms, RefusesBadInputAndSendsNothing)
{
    korvo::MsgBoxScript boxes;
    auto *w = openWindow();
    // 45 syllables at 2 each make 90, the most that is allowed; one more letter gives 91 and is
    // refused.
    w->RichEdit1->setPlainText(QString(45, u'가'));
    EXPECT_EQ(w->Label2->text(), u"90 자 사용"_s);
    w->RichEdit1->setPlainText(QString(45, u'가') + u"a"_s);
    EXPECT_EQ(w->Label2->text(), u"91 자 사용"_s);
    w->AdvGlowButton1->click();
    // The text is still too long at the second click, yet only the number is reported: the
    // receiver is checked before the length, and one box is shown per click.
    w->AdvEdit2->setText(u"98"_s);
    w->AdvGlowButton1->click();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"80자를 넘길 수 없습니다. 90자까지만 입력하세요!"_s,
                           u"수신번호가 올바르지 않은 전화번호입니다.\rex) 010-123-1234  or "
                           "010-1234-1234 \r포맷으로 입력하시기 바랍니다."_s}));
    EXPECT_FALSE(w->RichEdit1->toPlainText().isEmpty()) << "a refused text stays";
    EXPECT_TRUE(queued().isEmpty());
    delete w;
}

TEST_F(InpSms, SenderWithoutAValidNumberCannotSend)
{
    for (const QString &phone : {u""_s, u"0502-123-4567"_s, u"010-12-123"_s}) {
        // Must be set before the window is made, since the sender's number is judged while it
        // opens.
        ctx->signIn.gsUserPhone = phone;
        auto *w = openWindow();
        EXPECT_FALSE(w->AdvGlowButton1->isEnabled()) << qPrintable(phone);
        EXPECT_EQ(w->StatusBar1->currentMessage(), u"보내는 사람 번호를 확인하세요."_s);
        delete w;
    }
}

TEST_F(InpSms, TakesTheBackupHostAndSaysSoWhenNoneAnswers)
{
    korvo::MsgBoxScript boxes;
    ctx->signIn.gsBaseHost = u"korvo-down"_s;
    auto *w = openWindow();
    w->RichEdit1->setPlainText(u"백업으로"_s);
    w->AdvGlowButton1->click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The row arrives through the backup host and is visible from the base session, so both lead
    // to the same queue.
    EXPECT_EQ(queued().size(), 1);

    // Changed while the window is open: the host names are read at the time of sending, not when
    // the window is made.
    ctx->signIn.gsBaseBackupHost = u"korvo-down-too"_s;
    w->RichEdit1->setPlainText(u"못 보냄"_s);
    w->AdvGlowButton1->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"문자전송 오류"_s});
    EXPECT_EQ(w->RichEdit1->toPlainText(), u"못 보냄"_s);
    // Still the one row from the first message; the failed one left nothing in the queue.
    EXPECT_EQ(queued().size(), 1);
    delete w;
}

// Neither Enter nor Tab goes into the message: Enter is swallowed, Tab moves to the next control.
TEST_F(InpSms, TextBoxTakesNoLineBreakOrTab)
{
    auto *w = openWindow();
    w->show();
    w->activateWindow();
    // Key focus needs an active window; without it the focus check at the end would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->RichEdit1->setFocus();
    w->RichEdit1->setPlainText(u"현장 도착"_s);
    w->RichEdit1->moveCursor(QTextCursor::End);
    QTest::keyClick(w->RichEdit1, Qt::Key_Return);
    QTest::keyClick(w->RichEdit1, Qt::Key_Tab);
    EXPECT_EQ(w->RichEdit1->toPlainText(), u"현장 도착"_s);
    // Four syllables and a space: 4 x 2 + 1 = 9, so neither key added a character.
    EXPECT_EQ(w->Label2->text(), u"9 자 사용"_s);
    EXPECT_NE(QApplication::focusWidget(), w->RichEdit1);
    delete w;
}

TEST(GatewaySettings, DefaultUserCodeAndNoBuiltInKey)
{
    QTemporaryDir dir;
    // The file does not exist, so what load returns are the defaults: a user code, but no sender
    // key.
    const auto s = korvo::GatewaySettings::load(dir.filePath(u"none.ini"_s));
    EXPECT_EQ(s.userCode, u"zerim"_s);
    EXPECT_TRUE(s.senderKey.isEmpty());
}
