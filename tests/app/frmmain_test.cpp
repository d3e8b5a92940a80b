/*
 * Drives a real main window by entry name and checks how its menu, ribbon, child windows and
 * timers respond. Most tests build an AppContext and a TfrmMain on it, register window factories
 * under form names, call refreshMenu so that the entries take notice, then click and count what
 * stands in the MDI area. The window keeps working from the same context, so sign-in fields
 * changed after its construction still count. The last test also needs a database server and works
 * on rows under an id of its own.
 */
#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "app/frame/forms.h"
#include "app/frame/frmmain.h"
#include "app/frame/frmmain_menu.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/testnet.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::TfrmMain;

namespace {

// A stand-in for a menu window of another subsystem: a plain child window.
QWidget *plainWindow(korvo::AppContext &, korvo::FormHost &, QWidget *parent)
{
    // No object name is set here, yet openCount searches by form name: the tests rely on the
    // opener naming the window it gets.
    auto *w = new QLabel(u"window"_s, parent);
    // Without this a close would only hide the widget, and it would live on until its parent goes.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

// Counts by the object name of the inner widget, not of the MDI frame around it. Minimized windows
// count too, and the match is case-sensitive.
int openCount(QMdiArea *area, const QString &name)
{
    int n = 0;
    for (QMdiSubWindow *sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            ++n;
    return n;
}

}   // namespace

TEST(FrmMain, EntriesOfMissingWindowsStayDisabledUntilRegistered)
{
    korvo::AppContext ctx;
    TfrmMain main(ctx);
    // The statement window is not part of this test program.
    ASSERT_FALSE(main.forms().contains(u"frmInpSup"_s));
    // A menu entry and its ribbon twin are separate objects with separate names, so both sides are
    // checked.
    EXPECT_FALSE(main.menuEntry(u"mitmSup"_s)->isEnabled());
    EXPECT_FALSE(main.ribbonButton(u"agbSup"_s)->isEnabled());
    // Entries whose work the main window does itself are there from the start.
    EXPECT_TRUE(main.menuEntry(u"mitmClose"_s)->isEnabled());
    EXPECT_TRUE(main.ribbonButton(u"agbNoticStop"_s)->isEnabled());
    // The caption at start-up; it turns to 공지사항시작 once the notices are stopped.
    EXPECT_EQ(main.ribbonButton(u"agbNoticStop"_s)->text(), u"공지사항중지"_s);

    // One registered form name serves both twins: frmInpHcode enables mitmHcode and agbHcode after
    // the refresh.
    main.forms().add(u"frmInpHcode"_s, plainWindow);
    main.refreshMenu();
    EXPECT_TRUE(main.menuEntry(u"mitmHcode"_s)->isEnabled());
    EXPECT_TRUE(main.ribbonButton(u"agbHcode"_s)->isEnabled());
}

// Ribbon buttons with a caption of their own; the others show their menu entry's caption.
TEST(FrmMain, RibbonButtonsShowTheirOwnCaptions)
{
    korvo::AppContext ctx;
    TfrmMain main(ctx);
    // Buttons are looked up by object name because captions repeat: agbViewOut and agbViewIn both
    // read 거래처별. Spaces are compared exactly, including the four inside the caption of agbEstView.
    const std::pair<QString, QString> buttons[] = {
        {u"agbCustUpr"_s, u"거래처단가입력"_s},
        {u"agbCustUpr1"_s, u"거래처단가조회(엑셀)"_s},
        {u"agbItemIO2"_s, u"자재수불 (상세)"_s},
        {u"agbCustomer"_s, u"거래처정보"_s},
        {u"agbGiv"_s, u"반품출고"_s},
        {u"agbHin"_s, u"반품입고"_s},
        {u"agbLos"_s, u"파손폐기"_s},
        {u"agbEstView"_s, u"견적서    조회(엑셀)"_s},
        {u"agbSupView"_s, u"거래명세서조회(엑셀)"_s},
        {u"agbViewOut"_s, u"거래처별"_s},
        {u"agbViewOutS"_s, u"기간/창고(엑셀)"_s},
        {u"agbViewIn"_s, u"거래처별"_s},
        {u"agbViewInS"_s, u"기간/창고 (엑셀)"_s},
    };
    for (const auto &[name, caption] : buttons) {
        // Stops the test on an unknown name, since the next line dereferences the button.
        ASSERT_NE(main.ribbonButton(name), nullptr) << name.toStdString();
        EXPECT_EQ(main.ribbonButton(name)->text(), caption) << name.toStdString();
    }
    // The menu side keeps its own wording: mitmGiv reads 반품출고관리 while agbGiv reads 반품출고.
    EXPECT_EQ(main.menuEntry(u"mitmCustupr1"_s)->text(), u"거래처별 단가조회"_s);
    EXPECT_EQ(main.menuEntry(u"mitmGiv"_s)->text(), u"반품출고관리"_s);
    EXPECT_EQ(main.menuEntry(u"mitmViewInS"_s)->text(), u"기간/창고별 매입현황"_s);
}

// On a 1280-pixel-wide main window every ribbon button of every page shows its caption whole.
TEST(FrmMain, RibbonCaptionsFitTheirButtons)
{
    korvo::AppContext ctx;
    TfrmMain main(ctx);
    main.resize(1280, 800);
    main.show();
    for (const QString &page : korvo::ribbonPages()) {
        SCOPED_TRACE(page.toStdString());
        // If the page could not be selected, the loop would measure the page shown before it, so
        // the test ends here.
        ASSERT_TRUE(main.AdvToolBarPager1->selectPage(page));
        // Lets pending layout work run, so that the widths below belong to the page just selected.
        QCoreApplication::processEvents();
        for (QToolButton *button :
             main.AdvToolBarPager1->currentWidget()->findChildren<QToolButton *>()) {
            SCOPED_TRACE(button->text().toStdString());
            // Four pixels are kept beyond the text: a caption 80 pixels wide needs a button of at
            // least 84.
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 4);
        }
    }
}

TEST(FrmMain, OpeningAWindowTwiceBringsTheFirstToTheFront)
{
    korvo::AppContext ctx;
    TfrmMain main(ctx);
    main.forms().add(u"frmInpScode"_s, plainWindow);
    // The second form is there to take the front, so that the return of the first can be seen.
    main.forms().add(u"frmInpBank"_s, plainWindow);
    main.refreshMenu();
    main.show();

    main.menuClick(u"mitmScode"_s);
    ASSERT_EQ(openCount(main.mdiArea(), u"frmInpScode"_s), 1);
    QMdiSubWindow *first = main.mdiArea()->subWindowList().constFirst();
    main.menuClick(u"agbBcode"_s);
    EXPECT_NE(main.mdiArea()->activeSubWindow(), first);

    // Minimized first, so that opening it again has to restore the window as well as activate it.
    first->showMinimized();
    main.menuClick(u"agbScode"_s);   // the ribbon twin opens the same window
    EXPECT_EQ(openCount(main.mdiArea(), u"frmInpScode"_s), 1);
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), first);
    EXPECT_FALSE(first->isMinimized());
}

TEST(FrmMain, RightsDecideEntriesTagsAndClicks)
{
    korvo::AppContext ctx;
    ctx.signIn.gsMemberId = u"M1"_s;
    ctx.signIn.gsPrgCode = u"11"_s;
    ctx.signIn.gsUserId = u"u1"_s;
    // Marks the settings as done, so that clicks here are not held up by the question the next
    // test provokes.
    ctx.signIn.gsOptionDone = u"1"_s;
    TfrmMain main(ctx);
    main.forms().add(u"frmInpCust"_s, plainWindow);
    main.forms().add(u"frmInpGroup"_s, plainWindow);
    main.refreshMenu();
    main.show();

    // The first three values match the sign-in above; then come the entry's name without its
    // prefix and the right. "2" bars Customer on menu and ribbon, "1" leaves MemGrp open, and the
    // same number becomes the entry's tag.
    main.pMenuLimit({{u"M1"_s, u"11"_s, u"u1"_s, u"Customer"_s, u"2"_s},
                     {u"M1"_s, u"11"_s, u"u1"_s, u"MemGrp"_s, u"1"_s}});
    EXPECT_FALSE(main.menuEntry(u"mitmCustomer"_s)->isEnabled());
    EXPECT_FALSE(main.ribbonButton(u"agbCustomer"_s)->isEnabled());
    EXPECT_EQ(main.menuTag(u"mitmCustomer"_s), 2);
    EXPECT_EQ(main.menuTag(u"mitmMemGrp"_s), 1);
    EXPECT_TRUE(main.ribbonButton(u"agnMemGrp"_s)->isEnabled());
    // A barred entry's click does nothing, even when called directly.
    main.menuClick(u"mitmCustomer"_s);
    EXPECT_EQ(openCount(main.mdiArea(), u"frmInpCust"_s), 0);

    // The master reaches the material-class grouping, not the customers.
    ctx.signIn.gbAdminLogin = true;
    // The rights are applied again because the master flag was set after the first call. With no
    // rows passed, the flag has to do the barring.
    main.pMenuLimit({});
    EXPECT_FALSE(main.menuEntry(u"mitmOUT"_s)->isEnabled());
    main.menuClick(u"agbCustomer"_s);
    EXPECT_EQ(openCount(main.mdiArea(), u"frmInpCust"_s), 0);
    main.menuClick(u"agnMemGrp"_s);
    EXPECT_EQ(openCount(main.mdiArea(), u"frmInpGroup"_s), 1);
}

TEST(FrmMain, MissingSettingsAskFirstAndThenOpenBoth)
{
    korvo::AppContext ctx;
    ctx.signIn.gsOptionDone = u"0"_s;
    ctx.signIn.gsOptionState = u"NO"_s;
    TfrmMain main(ctx);
    main.forms().add(u"frmInpMoption"_s, plainWindow);
    main.forms().add(u"frmInpMeitem"_s, plainWindow);
    main.forms().add(u"frmInpItem"_s, plainWindow);
    main.refreshMenu();
    main.show();

    // Must exist before the click: it collects the message boxes, so no one has to answer them.
    korvo::MsgBoxScript script;
    main.menuClick(u"mitmUpr"_s);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, u"프로그램 사용전 환경설정을 해야합니다."_s);
    EXPECT_EQ(script.shown().at(0).caption, u"안내"_s);
    // The clicked entry leads to the two settings windows once the box is gone.
    EXPECT_EQ(openCount(main.mdiArea(), u"frmInpMoption"_s), 1);
    EXPECT_EQ(openCount(main.mdiArea(), u"frmInpMeitem"_s), 1);

    // Entries without the rule open at once; the settings window is one at a time.
    main.menuClick(u"mitmItem"_s);
    // The script counts from its creation, so 1 means that no further box appeared.
    EXPECT_EQ(script.shown().size(), 1);
    main.menuClick(u"agbConfig"_s);
    main.menuClick(u"mitmConfig"_s);
    // Both entries lead to the window that the question already opened, so the count stays at 1.
    EXPECT_EQ(openCount(main.mdiArea(), u"frmInpMoption"_s), 1);
}

TEST(FrmMain, SharedListClosesAndReopensWithTheNewKind)
{
    korvo::AppContext ctx;
    TfrmMain main(ctx);
    // Registers a window under the list's form name and notes each kind handed to it.
    const korvo::test::HandOverRecorder<korvo::SlipKindChoice> kinds(main.forms(), u"frmViwSlip"_s);
    main.refreshMenu();
    main.show();
    main.menuClick(u"mitmSupView"_s);
    EXPECT_EQ(kinds.last().kind, 12);
    main.menuClick(u"mitmEstView"_s);
    EXPECT_EQ(kinds.last().kind, 8);
    // Two hand-overs but one open window: the list for kind 12 was closed and a new one made for
    // kind 8, rather than the old one being switched over.
    EXPECT_EQ(kinds.taken().size(), 2);
    EXPECT_EQ(openCount(main.mdiArea(), u"frmViwSlip"_s), 1);
}

// Start-up registers the common services' windows: the customer-notices entry opens its window.
TEST(FrmMain, AppWindowsRegisterByFormName)
{
    korvo::AppContext ctx;
    TfrmMain main(ctx);
    // Building the main window does not register this form; registerAppForms does, and refreshMenu
    // has to follow it.
    EXPECT_FALSE(main.forms().contains(u"frmHalvNotice"_s));
    korvo::registerAppForms(main.forms());
    // The registry ignores case in form names, as findForm does below; the window's object name
    // keeps the exact spelling.
    EXPECT_TRUE(main.forms().contains(u"frmhalvnotice"_s));
    main.refreshMenu();
    main.show();
    // Not signed in: the window opens all the same and says that its list could not be read.
    korvo::MsgBoxScript script;
    QWidget *window = main.openForm(u"frmHalvNotice"_s, u"공지사항 관리"_s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), u"frmHalvNotice"_s);
    EXPECT_EQ(main.findForm(u"FRMHALVNOTICE"_s), window);
    // An unregistered name gives null, so callers have to check the result.
    EXPECT_EQ(main.openForm(u"frmNotThere"_s, u"x"_s), nullptr);
}

TEST(FrmMain, NoticeStopButtonTogglesTheTimer)
{
    korvo::AppContext ctx;
    TfrmMain main(ctx);
    // Starts both timers: Timer1 ticks every 10 seconds, Timer2 every 200.
    main.startNoticeTimer();
    ASSERT_TRUE(main.Timer1->isActive());
    EXPECT_EQ(main.Timer1->interval(), 10000);
    EXPECT_TRUE(main.Timer2->isActive());
    EXPECT_EQ(main.Timer2->interval(), 200000);
    // The menu entry and the ribbon button work the same toggle. Only the ribbon caption follows
    // the state; the menu text stays 공지사항 중지.
    main.menuClick(u"mitmNoticStop"_s);
    EXPECT_FALSE(main.Timer1->isActive());
    EXPECT_EQ(main.ribbonButton(u"agbNoticStop"_s)->text(), u"공지사항시작"_s);
    EXPECT_EQ(main.menuEntry(u"mitmNoticStop"_s)->text(), u"공지사항 중지"_s);
    main.menuClick(u"agbNoticStop"_s);
    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_EQ(main.ribbonButton(u"agbNoticStop"_s)->text(), u"공지사항중지"_s);
    // "공지사항보기" while disconnected: nothing opens and the timer is off afterwards.
    main.menuClick(u"AdvGlowButton1"_s);
    EXPECT_FALSE(main.Timer1->isActive());
}

TEST(FrmMain, Screenshot)
{
    korvo::AppContext ctx;
    ctx.signIn.gsMemberId = u"M1"_s;
    TfrmMain main(ctx);
    main.resize(1280, 800);
    main.show();
    const QString dir = QDir::temp().filePath(u"korvo-shots"_s);
    // Saving an image does not create missing folders.
    QDir().mkpath(dir);
    // Fails only if the picture cannot be written; its content is not compared with anything.
    EXPECT_TRUE(main.grab().save(dir + u"/frmmain.png"_s));
}

// Another computer signs in with the same user id: the watchdog shows its message and closes
// the main window; a master sign-in is never ended.
TEST(FrmMainNetwork, WatchdogClosesWhenAnotherComputerTakesTheKey)
{
    const auto &net = korvo::test::net();
    // Set before the context and the window are built, so that they start with the test's settings
    // file in place.
    qputenv("KORVO_SETTINGS", net.settingsFile.toUtf8());
    korvo::test::PgSession db(net.member1);
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    // A fresh id keeps this run's rows apart from those of other runs.
    const QString mid = korvo::test::uniqueId(u"WD"_s);
    ASSERT_TRUE(db.exec(u"insert into member(mid, mmsid) values ($1, 'master')"_s, {mid}));
    // The stored key 111 equals the gsSessionKey set below, so the first tick finds nothing wrong.
    ASSERT_TRUE(
        db.exec(u"insert into pusermulti(member_mid, puid, puauthkey) values ($1, 'u1', '111')"_s,
                {mid}));

    korvo::AppContext ctx;
    ctx.SQLConnection.setSettings(korvo::test::memberLogin(mid, net.member1));
    ctx.signIn.gsMemberId = mid;
    ctx.signIn.gsUserId = u"u1"_s;
    // Differs from gsUserId, so this sign-in counts as an ordinary user and the watchdog applies
    // to it.
    ctx.signIn.gsMasterUserId = u"master"_s;
    ctx.signIn.gsSessionKey = u"111"_s;
    ctx.signIn.gsMemberServer = net.member1Domain;
    TfrmMain main(ctx);
    bool stopped = false;
    // The handler only sets a flag, so the test can go on after the close and see that it was
    // called.
    main.setCloseHandler([&stopped] { stopped = true; });
    const QString address = net.member1;
    // Answers any host name with the test server's address, so openHost needs no real lookup of
    // the domain.
    main.SQLConnection().setResolver(
        [address](const QString &) -> korvo::Result<QString> { return address; });
    ASSERT_TRUE(main.SQLConnection().openHost(net.member1Domain).ok());
    main.show();
    korvo::MsgBoxScript script;

    // The tick is called directly instead of waiting 200 seconds for Timer2.
    main.Timer2Timer();   // still this computer's key
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(script.shown().isEmpty());

    // Plays the other computer: the stored key becomes 222 while this session still holds 111.
    ASSERT_TRUE(db.exec(u"update pusermulti set puauthkey = '222' where member_mid = $1"_s, {mid}));
    // A broken connection is mended by the tick itself.
    main.SQLConnection().close();
    main.Timer2Timer();
    // The tick has to reconnect before it can read the new key, so one call proves both the repair
    // and the close.
    EXPECT_TRUE(main.SQLConnection().connected());
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(stopped);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text,
              u" 다른 사용자가 동일 ID 로 로그인 하였습니다. \r\r 프로그램을 종료합니다."_s);

    // The master is never ended by the watchdog.
    TfrmMain master(ctx);
    // Now equal to gsMasterUserId, which makes this the master. The session key is still 111 and
    // no row holds it, so only the master rule keeps the window open.
    ctx.signIn.gsUserId = u"master"_s;
    ASSERT_TRUE(master.SQLConnection().openAddress(net.member1).ok());
    master.show();
    master.Timer2Timer();
    EXPECT_TRUE(master.isVisible());
    // The rows go in the reverse order of their insertion, the user's key before its member.
    db.exec(u"delete from pusermulti where member_mid = $1"_s, {mid});
    db.exec(u"delete from member where mid = $1"_s, {mid});
}
