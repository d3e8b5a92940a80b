// Start and stop: the version check after sign-in, the close handler's keys, the second copy.
#include "tests/app/signin_fixture.h"

#include "app/frame/frmmain.h"
#include "app/frame/startup.h"
#include "app/signin/updatecheck.h"
#include "platform/os/instanceguard.h"
#include "platform/os/registrystore.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using namespace korvo;
using namespace korvo::test;

namespace {

const QString kNoUpdateServer =
    u"업데이트 서버에 연결할 수 없습니다!\r\r다시 한번 연결을 시도해 주십시오"_s;

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A signed-in user session with its registry file and an update server folder of its own.
struct UpdateFixture
{
    UpdateFixture()
        : member(makeMember(false))
        , session(networkSettings())
    {
        qputenv("KORVO_REGISTRY", (dir.path() + u"/registry.ini"_s).toUtf8());
        MsgBoxScript quiet;
        const auto o = session.flow->attempt({member.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s});
        EXPECT_EQ(o.result, SignInOutcome::SignedIn);
        server = dir.path() + u"/server/"_s;
        QDir().mkpath(server);
    }
    ~UpdateFixture() { qunsetenv("KORVO_REGISTRY"); }

    void setRegistry(const QString &ver, const QString &serverDir, const QString &infoName)
    {
        RegistryStore r;
        r.createKey(u"\\Software\\korvo"_s);
        r.openKey(u"\\Software\\korvo"_s);
        r.writeString(u"Ver"_s, ver);
        r.writeString(u"ServerDir"_s, serverDir);
        r.writeString(u"InfoFName"_s, infoName);
    }

    void publish(const QString &ver, const QString &exeDirUp = u"korvoup.exe"_s)
    {
        writeFile(server + u"korvo.ini"_s,
                  (u"[KORVO_INFO]\nVER="_s + ver + u"\nInfoFName=korvo.ini\nServerDir="_s + server
                   + u"\n[KORVO_INFO_PC]\nLocalAlias=korvo\nExeDir=korvo\nExeDirUp="_s + exeDirUp
                   + u"\n"_s)
                      .toUtf8());
        writeFile(server + exeDirUp, "#!/bin/sh\n");
    }

    QTemporaryDir dir;
    TestMember member;
    Session session;
    QString server;
};

struct StartCase
{
    const char *name;
    std::optional<QStringList> registry;   // Ver, ServerDir ("@" = the server folder), InfoFName
    QString published;                     // VER of the version file; empty: no file
    int result;
    QString message;
    bool keyCleared;
};

}   // namespace

TEST(UpdateCheck, Paths)
{
    const StartCase cases[] = {
        {"current", QStringList{u"2.5"_s, u"@"_s, u"korvo.ini"_s}, u"2.5"_s, 0, {}, false},
        {"older installed", QStringList{u"2.4"_s, u"@"_s, u"korvo.ini"_s}, u"2.5"_s, 1, {}, true},
        {"Ver no number counts as none",
         QStringList{u"1..2"_s, u"@"_s, u"korvo.ini"_s},
         u"2.5"_s,
         1,
         {},
         true},
        {"version file missing", QStringList{u"2.4"_s, u"@"_s, u"none.ini"_s}, u"2.5"_s, 0,
         kNoUpdateServer, false},
        {"plain http refused", QStringList{u"2.4"_s, u"http://127.0.0.1:9/"_s, u"korvo.ini"_s},
         u"2.5"_s, 0, kNoUpdateServer, false},
        {"version file name leaving the folder", QStringList{u"2.4"_s, u"@"_s, u"../korvo.ini"_s},
         u"2.5"_s, 0, kNoUpdateServer, false},
        {"published 0", QStringList{u"2.4"_s, u"@"_s, u"korvo.ini"_s}, u"0"_s, 0, kNoUpdateServer,
         false},
        {"negative published stops", QStringList{u"2.4"_s, u"@"_s, u"korvo.ini"_s}, u"-1"_s, -1,
         u"서버에 연결할 수 없습니다!\r\r다시 한번 연결을 시도해 주십시오"_s, false},
        {"no settings key", std::nullopt, u"2.5"_s, 0, kNoUpdateServer, false},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateFixture f;
        const QString exeDir = updateExeFolder();
        writeFile(exeDir + u"newkorvo.ini"_s, "x");
        if (c.registry) {
            const QStringList &r = *c.registry;
            f.setRegistry(r[0], r[1] == u"@"_s ? f.server : r[1], r[2]);
        }
        if (!c.published.isEmpty())
            f.publish(c.published);

        QString caption;
        QStringList panels(4);
        bool closed = false;
        UpdateCheckWindow window;
        window.setCaption = [&caption](const QString &t) { caption = t; };
        window.setPanel = [&panels](int i, const QString &t) { panels[i] = t; };
        window.closeMainWindow = [&closed] { closed = true; };

        MsgBoxScript script;
        const int result = fUpdateCheck(f.session.ctx, f.session.member, window);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(script.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(closed, c.result == -1);
        EXPECT_EQ(caption, u"(주)제림 dud arudoz KorvoPro Ver "_s
                               + (c.registry ? c.registry->at(0) : QString()));
        EXPECT_EQ(panels[0], u"회원ID : "_s + f.member.mid);
        EXPECT_EQ(panels[1], u"사용자ID : U1"_s);
        EXPECT_EQ(panels[2], u"사용자명 : 김사용"_s);
        EXPECT_EQ(QFile::exists(exeDir + u"newkorvo.ini"_s), c.result != 0 || !c.message.isEmpty());

        const QString key = row(f.member.address,
                                u"select coalesce(puauthkey, '') || '/' || pustate from puser "
                                u"where member_mid = $1 and puid = 'U1'"_s,
                                f.member.mid);
        const IniFile keys(loginKeyFilePath());
        if (c.keyCleared) {
            EXPECT_EQ(key, u"/1"_s);
            EXPECT_FALSE(keys.valueExists(u"USER"_s, u"U1"_s));
            EXPECT_EQ(f.session.ctx.signIn.gsUpdaterPath, exeDir + u"korvoup.exe"_s);
            EXPECT_TRUE(QFile::exists(exeDir + u"korvoup.exe"_s));
        } else {
            EXPECT_EQ(key, f.session.ctx.signIn.gsSessionKey + u"/1"_s);
            EXPECT_TRUE(keys.valueExists(u"USER"_s, u"U1"_s));
        }
        EXPECT_FALSE(QFile::exists(QDir(exeDir).absoluteFilePath(u"../korvo.ini"_s)));
    }
}

TEST(UpdateCheck, PresentUpdaterIsNotFetchedAgain)
{
    UpdateFixture f;
    f.setRegistry(u"1"_s, f.server, u"korvo.ini"_s);
    f.publish(u"2"_s, u"korvoup2.exe"_s);
    const QString exeDir = updateExeFolder();
    writeFile(exeDir + u"korvoup.exe"_s, "old");
    MsgBoxScript script;
    EXPECT_EQ(fUpdateCheck(f.session.ctx, f.session.member, {}), 1);
    EXPECT_EQ(f.session.ctx.signIn.gsUpdaterPath, exeDir + u"korvoup2.exe"_s);
    EXPECT_FALSE(QFile::exists(exeDir + u"korvoup2.exe"_s));
}

// The close handler after a sign-in: what stays in the database and in the key file.
TEST(FormClose, KeysAfterStop)
{
    struct StopCase
    {
        const char *name;
        QString puid, pupw;
        QString afterSignIn;   // statement run on the member's server after the sign-in
        QString check;         // the value left behind
        QString expected;      // "KEY" stands for this sign-in's key
        QString section;       // file section of the id
    };
    const StopCase cases[] = {
        {"user",
         u"U1"_s,
         u"upw1"_s,
         {},
         u"select coalesce(puauthkey, '') || '/' || pustate from puser where member_mid = $1 "
         u"and puid = 'U1'"_s,
         u"/1"_s,
         u"USER"_s},
        {"user whose key another computer took", u"U1"_s, u"upw1"_s,
         u"update puser set puauthkey = 'OTHER' where member_mid = $1 and puid = 'U1'"_s,
         u"select puauthkey from puser where member_mid = $1 and puid = 'U1'"_s, u"OTHER"_s,
         u"USER"_s},
        {"master, whatever the key holds", u"BOSS"_s, u"boss pw"_s,
         u"update member set mauthkey = 'OTHER' where mid = $1"_s,
         u"select coalesce(mauthkey, '') from member where mid = $1"_s, u""_s, u"ADMIN"_s},
    };
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestMember m = makeMember(false);
        Session s(networkSettings());
        // The key file is owner-only from its creation, not only after the program ends.
        QFile::remove(loginKeyFilePath());
        {
            MsgBoxScript quiet;
            ASSERT_EQ(s.flow->attempt({m.mid, u"Secret1"_s, c.puid, c.pupw}).result,
                      SignInOutcome::SignedIn);
        }
        ASSERT_TRUE(s.keys().valueExists(c.section, c.puid));
        EXPECT_EQ(QFile::permissions(loginKeyFilePath())
                      & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!c.afterSignIn.isEmpty())
            PgSession(m.address).exec(c.afterSignIn, {m.mid});
        FormClose(s.ctx, s.member);
        EXPECT_EQ(row(m.address, c.check, m.mid), c.expected);
        EXPECT_FALSE(s.keys().valueExists(c.section, c.puid));
        EXPECT_FALSE(s.member.connected());
        EXPECT_EQ(QFile::permissions(loginKeyFilePath())
                      & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                  QFileDevice::Permissions{});
    }
}

// Closing the main window after a sign-in ends the sign-in's session login on the member's
// server and on the central one: nothing can sign in with it afterwards.
TEST(FormClose, TheSessionLoginEndsWithTheMainWindow)
{
    TestMember m = makeMember(false);
    Session s(networkSettings());
    // As the program runs: the sign-in reaches the member's server through the main window's
    // connection, and the window's close handler is the program's.
    Connection &member = s.ctx.SQLConnection;
    member.setSettings(networkSettings());
    SignInHooks hooks = s.hooks;
    const auto clock = [&member](const QString &format) {
        auto r = member.query(u"select to_char(now(), $1)"_s, {format});
        return r.ok() ? r->text(0, 0) : QString();
    };
    hooks.serverDate = [clock] { return clock(u"yyyymmdd"_s); };
    hooks.serverTime = [clock] { return clock(u"hh24miss"_s); };
    SignInFlow flow(s.ctx, s.base, member, Session::defaults(), hooks);
    {
        MsgBoxScript quiet;
        ASSERT_EQ(flow.attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}).result,
                  SignInOutcome::SignedIn)
            << qPrintable(quiet.texts().join(u" | "_s));
    }
    const ServerSettings login = member.settings();
    for (const QString &address : {m.address, net().base})
        ASSERT_TRUE(PgSession(address, login).ok()) << qPrintable(address);

    TfrmMain main(s.ctx);
    main.setCloseHandler([&s, &main] { FormClose(s.ctx, main.SQLConnection()); });
    main.show();
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(member.connected());
    for (const QString &address : {m.address, net().base}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_FALSE(PgSession(address, login).ok());
        EXPECT_EQ(row(address,
                      u"select count(*) from pg_roles where rolname = $1 and rolcanlogin"_s,
                      login.user),
                  u"0"_s);
    }
}

// A server that does not answer the close handler's statements (here: the user's row is held
// by another session) holds the exit up only for their answer limit, and the login still ends.
TEST(FormClose, AServerThatDoesNotAnswerDoesNotHoldTheExit)
{
    TestMember m = makeMember(false);
    Session s(networkSettings());
    {
        MsgBoxScript quiet;
        ASSERT_EQ(s.flow->attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}).result,
                  SignInOutcome::SignedIn);
    }
    const ServerSettings login = s.member.settings();
    PgSession holder(m.address);
    ASSERT_TRUE(holder.exec(u"begin"_s));
    ASSERT_EQ(holder.value(u"select puid from puser where member_mid = $1 and puid = 'U1' "
                           u"for update"_s,
                           {m.mid}),
              u"U1"_s);
    FormClose(s.ctx, s.member);
    EXPECT_FALSE(s.member.connected());
    for (const QString &address : {m.address, net().base}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_FALSE(PgSession(address, login).ok());
    }
    EXPECT_TRUE(holder.exec(u"rollback"_s));
}

TEST(Startup, SecondCopyIsRefused)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    InstanceGuard first(InstanceGuard::defaultName(), runtime.path());
    ASSERT_TRUE(first.acquire());

    QProcess second;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"KORVO_SETTINGS"_s, runtime.path() + u"/none.ini"_s);
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(KORVO_BINARY), {});
    ASSERT_TRUE(korvo::test::helperFinished(second));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError())
                    .contains(u"duz idaz Ida 가 이미 실행중입니다!!"_s));
}

TEST(Startup, ServerIpFromTheCommandLine)
{
    QTemporaryDir dir;
    qputenv("KORVO_REGISTRY", (dir.path() + u"/registry.ini"_s).toUtf8());
    EXPECT_EQ(serverIpFrom({u"korvo"_s}), QString());   // no key: nothing
    RegistryStore r;
    r.createKey(u"\\Software\\korvo"_s);
    r.openKey(u"\\Software\\korvo"_s);
    r.writeString(u"IP"_s, u"7"_s);
    EXPECT_EQ(serverIpFrom({u"korvo"_s, u"12"_s}), u"12"_s);
    EXPECT_EQ(serverIpFrom({u"korvo"_s, u"12"_s, u"13"_s}), u"7"_s);
    EXPECT_EQ(serverIpFrom({u"korvo"_s}), u"7"_s);
    qunsetenv("KORVO_REGISTRY");
}

namespace {

// Shows the box that `show` opens for real and gives back its caption, as the window carries it.
QString realCaption(const std::function<void()> &show)
{
    QString caption;
    MsgBoxScript::showRealBoxes(true);
    QTimer::singleShot(50, qApp, [&caption] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            caption = box->windowHandle() ? box->windowHandle()->title() : box->windowTitle();
            box->accept();
        }
    });
    show();
    MsgBoxScript::showRealBoxes(false);
    return caption;
}

}   // namespace

// Captions are exactly the system's texts: the main window after the version check, and the
// message boxes (nothing of the program's title is appended to them).
TEST(Startup, CaptionsAreExactlyTheirTexts)
{
    setUpApplication();
    // No display name: window systems append one to every caption.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_FALSE(QApplication::windowIcon().isNull());

    UpdateFixture f;
    f.setRegistry(u"1.0"_s, f.server, u"korvo.ini"_s);
    f.publish(u"1.0"_s);
    TfrmMain main(f.session.ctx);
    main.show();
    {
        MsgBoxScript script;
        EXPECT_EQ(fUpdateCheck(f.session.ctx, f.session.member, updateCheckWindowOf(main)), 0);
        EXPECT_TRUE(script.shown().isEmpty());   // a current version asks nothing
    }
    EXPECT_EQ(main.windowTitle(), u"(주)제림 dud arudoz KorvoPro Ver 1.0"_s);
    ASSERT_TRUE(main.windowHandle());
    EXPECT_EQ(main.windowHandle()->title(), u"(주)제림 dud arudoz KorvoPro Ver 1.0"_s);

    f.setRegistry(u"1.0"_s, f.server, u"none.ini"_s);
    EXPECT_EQ(realCaption([&] {
                  fUpdateCheck(f.session.ctx, f.session.member, updateCheckWindowOf(main));
              }),
              u"업데이트 에러"_s);
    EXPECT_EQ(realCaption([] { showMessage(u"관리자로 들어 오셨습니다."_s); }),
              u"(주)제림 dud arudoz KorvoPro"_s);
    EXPECT_EQ(realCaption(
                  [] { fMsgBox(u"사용자 패스워드가 틀립니다."_s, u"로그인 오류"_s, MB_OK); }),
              u"로그인 오류"_s);
}

// The toolkit's own texts are Korean whatever the machine's locale: the file dialog's captions
// and overwrite question, the standard buttons, the calendar's month and day names.
TEST(Startup, ToolkitTextsAreKorean)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setUpApplication();
    setUpApplication();   // a second set-up neither fails nor stacks translations

    const QLocale locale;
    EXPECT_EQ(locale.language(), QLocale::Korean);
    EXPECT_EQ(locale.standaloneMonthName(3), u"3월"_s);
    EXPECT_EQ(locale.dayName(1, QLocale::ShortFormat), u"월"_s);
    EXPECT_EQ(QCalendarWidget().locale().language(), QLocale::Korean);

    struct Case
    {
        const char *context;
        const char *text;
    };
    const Case cases[] = {
        {"QFileDialog", "Save As"},
        {"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
        {"QPlatformTheme", "&Yes"},
        {"QPlatformTheme", "Cancel"},
        {"QAbstractFileIconProvider", "Folder"},   // the kind column of the file list
    };
    for (const Case &c : cases) {
        const QString korean = QCoreApplication::translate(c.context, c.text);
        EXPECT_NE(korean, QString::fromUtf8(c.text)) << c.context << " " << c.text;
        EXPECT_TRUE(std::any_of(korean.cbegin(), korean.cend(), [](QChar ch) {
            return ch.unicode() >= 0xAC00 && ch.unicode() <= 0xD7A3;
        })) << qPrintable(korean);
    }
}

// Below 16 bits per pixel the toolkit paints no window at all: the program says why and which
// setting to change instead of waiting behind a black sign-in window.
TEST(Startup, AScreenTooShallowToPaintIsNamed)
{
    for (int depth : {1, 4, 8, 15})
        EXPECT_TRUE(screenDepthProblem(depth).contains(u"%1비트"_s.arg(depth))) << depth;
    for (int depth : {16, 24, 30, 32, 0})
        EXPECT_EQ(screenDepthProblem(depth), QString()) << depth;
}
