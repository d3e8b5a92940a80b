// The sign-in dialog: remembered values, focus, the connect button and a whole sign-in.
#include "tests/app/signin_fixture.h"

#include "app/signin/memlogin.h"
#include "platform/os/registrystore.h"
#include "platform/ui/msgbox.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using namespace korvo::test;

namespace {

// A registry file of the test's own with the program's key.
struct Registry
{
    Registry()
    {
        qputenv("KORVO_REGISTRY", (dir.path() + u"/registry.ini"_s).toUtf8());
        RegistryStore r;
        r.createKey(u"\\Software\\korvo"_s);
    }
    ~Registry() { qunsetenv("KORVO_REGISTRY"); }
    QString value(const QString &name) const
    {
        RegistryStore r;
        r.openKey(u"\\Software\\korvo"_s);
        return r.readString(name);
    }
    void set(const QString &name, const QString &value)
    {
        RegistryStore r;
        r.openKey(u"\\Software\\korvo"_s);
        r.writeString(name, value);
    }
    QTemporaryDir dir;
};

// The main window as the sign-in sees it: a host whose connection is the session's member one.
struct Frame
{
    explicit Frame(Session &s)
        : host(s.ctx)
    {
        host.setSQLConnection(s.member);
    }
    FakeHost host;
};

}   // namespace

TEST(MemLogin, RememberedValuesAndFocus)
{
    Registry registry;
    registry.set(u"ID"_s, u"DEMO9"_s);
    registry.set(u"PWD"_s, u"plain"_s);
    registry.set(u"UID"_s, u"KIM9"_s);
    Session s(networkSettings());
    Frame frame(s);
    TfrmMemLogin dlg(s.ctx, frame.host);
    EXPECT_EQ(dlg.windowTitle(), u"로그인"_s);
    EXPECT_EQ(dlg.objectName(), u"frmMemLogin"_s);
    EXPECT_TRUE(dlg.isModal());
    // A password in the registry file is never used, and no keyring runs here: the member id
    // is shown, its password box stays empty.
    EXPECT_EQ(dlg.edtMid->text(), u"DEMO9"_s);
    EXPECT_EQ(dlg.edtMpw->text(), QString());
    EXPECT_EQ(dlg.edtPuid->text(), u"KIM9"_s);
    EXPECT_TRUE(dlg.ckRemember->isChecked());
    EXPECT_TRUE(dlg.ckURemember->isChecked());
    EXPECT_TRUE(dlg.btnMem->isEnabled());
    EXPECT_EQ(dlg.edtMid->maxLength(), 10);
    EXPECT_EQ(dlg.edtPupw->echoMode(), QLineEdit::Password);
    dlg.show();
    QCoreApplication::processEvents();
    // So the first box to fill is the member password, not the user password.
    EXPECT_EQ(dlg.focusWidget(), dlg.edtMpw);

    // Ticking a box writes nothing before a sign-in succeeds; unticking forgets at once.
    dlg.edtMid->setText(u"DEMO8"_s);
    dlg.edtMpw->setText(u"secret"_s);
    dlg.ckRememberAnchorClick();
    dlg.ckURememberClick();
    EXPECT_EQ(registry.value(u"ID"_s), u"DEMO9"_s);
    EXPECT_EQ(registry.value(u"UID"_s), u"KIM9"_s);
    dlg.ckRemember->setChecked(false);
    dlg.ckURemember->setChecked(false);
    dlg.ckRememberAnchorClick();
    dlg.ckURememberClick();
    EXPECT_EQ(registry.value(u"ID"_s), QString());
    EXPECT_EQ(registry.value(u"UID"_s), QString());
}

// The dialog is as large as its contents and cannot be resized, so the window system draws no
// resize handle under it.
TEST(MemLogin, TheDialogTakesTheSizeOfItsContents)
{
    Registry registry;
    Session s(networkSettings());
    Frame frame(s);
    TfrmMemLogin dlg(s.ctx, frame.host);
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    EXPECT_EQ(dlg.size(), dlg.minimumSize());
    EXPECT_GE(dlg.height(), dlg.layout()->minimumSize().height());
}

TEST(MemLogin, ConnectSignsInAndCloses)
{
    Registry registry;
    const TestMember m = makeMember(false);
    Session s(networkSettings());
    // The dialog reaches the base server with the client's settings file.
    Frame frame(s);
    qputenv("KORVO_SETTINGS", net().settingsFile.toUtf8());
    TfrmMemLogin dlg(s.ctx, frame.host);
    qunsetenv("KORVO_SETTINGS");
    dlg.setHooks(s.hooks);
    dlg.setSettings(Session::defaults());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.edtMid->setText(m.mid);
    dlg.edtMpw->setText(u"wrong"_s);
    dlg.edtPuid->setText(u"U1"_s);
    dlg.edtPupw->setText(u"upw1"_s);
    {
        // Enter on the focused connect button signs in, as a click does.
        MsgBoxScript script;
        dlg.btnConnect->setFocus();
        QTest::keyClick(dlg.btnConnect, Qt::Key_Return);
        EXPECT_EQ(script.texts(),
                  QStringList{
                      u"아이디 또는 패스워드가 틀립니다.\r\r대/소문자 구별을 하여주십시오."_s});
        EXPECT_TRUE(dlg.edtMpw->text().isEmpty());
        EXPECT_EQ(dlg.focusWidget(), dlg.edtMpw);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(dlg.btnConnect->isEnabled());
        // A refused sign-in remembers nothing.
        EXPECT_EQ(registry.value(u"ID"_s), QString());
        EXPECT_EQ(registry.value(u"UID"_s), QString());
    }
    dlg.edtMpw->setText(u"Secret1"_s);
    MsgBoxScript script;
    dlg.btnConnect->click();
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(dlg.result(), TfrmMemLogin::OK);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(s.ctx.signIn.gsUserId, u"U1"_s);
    // The member's server is reached on the host's connection, not on the context's.
    EXPECT_TRUE(s.member.connected());
    EXPECT_FALSE(s.ctx.SQLConnection.connected());
    // The signed-in ids are remembered, the password never in the file.
    EXPECT_EQ(registry.value(u"ID"_s), m.mid);
    EXPECT_EQ(registry.value(u"PWD"_s), QString());
    EXPECT_EQ(registry.value(u"UID"_s), u"U1"_s);
}

TEST(MemLogin, SignUpButtonAnswersYesWithTheCentralAddress)
{
    Registry registry;
    Session s(networkSettings());
    Frame frame(s);
    qputenv("KORVO_SETTINGS", net().settingsFile.toUtf8());
    TfrmMemLogin dlg(s.ctx, frame.host);
    qunsetenv("KORVO_SETTINGS");
    dlg.setHooks(s.hooks);
    dlg.setSettings(Session::defaults());
    dlg.show();
    QTest::mouseClick(dlg.btnMem, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), TfrmMemLogin::Yes);
    EXPECT_EQ(s.ctx.signIn.gsBaseDbAddress, net().base);
}
