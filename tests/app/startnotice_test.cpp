/*
 * Runs the start-up notices against the test servers and looks at the windows they open. The
 * fixture signs a fresh member in on a context with a fixed server date; a test then writes notice
 * rows through its own sessions, lets StartNotices read them through the sign-in's connections,
 * and finds the resulting windows by form name in the fake host's area. The server date decides
 * which notices are open, so the dates in the rows and in the fixture belong together. The picture
 * and size tests need no rows: they build the windows directly and give them their content.
 */
#include "app/core/appcontext.h"
#include "app/notices/startnotice.h"
#include "app/notices/startnotice_viwgong.h"
#include "app/notices/startnotice_windows.h"
#include "platform/data/connection.h"
#include "platform/data/serversettings.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A member signed in on the context; the host's connection reaches its own server and the
// sign-in's base connection the base server.
struct Fixture
{
    // The order of the members matters, as they are built from top to bottom: net supplies the
    // addresses and the settings file, and ctx must exist before login refers into it and host is
    // built on it.
    const korvo::test::NetSettings &net = korvo::test::net();
    // base and member are the test's own sessions for writing and checking rows. The notices
    // themselves work through baseConn and memberConn, which carry the member's login.
    korvo::test::PgSession base{net.base};
    korvo::test::PgSession member{net.member1};
    korvo::Connection baseConn{korvo::ServerSettings::load(net.settingsFile)};
    korvo::Connection memberConn{korvo::ServerSettings::load(net.settingsFile)};
    korvo::AppContext ctx{korvo::ServerSettings::load(net.settingsFile)};
    // A reference into the context, not a copy: when a test changes gsServerDate here, the notices
    // see the new day.
    korvo::SignInState &login = ctx.signIn;
    korvo::test::FakeHost host{ctx};

    Fixture()
    {
        qputenv("KORVO_SETTINGS", net.settingsFile.toUtf8());
        // A new id for each fixture keeps the rows of one test apart from those of another on the
        // same servers.
        login.gsMemberId = korvo::test::uniqueId(u"SN"_s);
        login.gsUserId = u"u1"_s;
        login.gsPrgCode = u"T7"_s;
        // Notices are judged against this day and not the machine's clock: one that ends on
        // 20261212 is over, one that ends on 20261231 is open.
        login.gsServerDate = u"20261213"_s;
        login.gsBaseHost = net.base;
        // One login serves both connections and is also kept in the sign-in state, so it must be
        // set on each connection before that connection is opened.
        const korvo::ServerSettings role = korvo::test::memberLogin(login.gsMemberId, net.member1);
        baseConn.setSettings(role);
        login.login = role;
        memberConn.setSettings(role);
        // A constructor cannot use the ASSERT macros, which return from the function. A failed
        // connection is therefore recorded and the test goes on.
        EXPECT_TRUE(baseConn.openAddress(net.base).ok());
        EXPECT_TRUE(memberConn.openAddress(net.member1).ok());
        host.setSQLConnection(memberConn);
        host.show();
    }

    // Another frame of the same sign-in, with no windows open yet.
    std::unique_ptr<korvo::test::FakeHost> otherFrame()
    {
        // The context and the member's connection are shared and the window area is new, so a
        // window left open in the first host cannot be mistaken for one opened later.
        auto other = std::make_unique<korvo::test::FakeHost>(ctx);
        other->setSQLConnection(memberConn);
        other->show();
        return other;
    }

    // Gives an empty list when no such window is open. The cast is unchecked, so the name must be
    // that of a window derived from NoticeMemoWindow.
    QStringList linesOf(const QString &formName)
    {
        QMdiSubWindow *sub = korvo::findForm(host.mdiArea(), formName);
        if (!sub)
            return {};
        return static_cast<korvo::NoticeMemoWindow *>(sub->widget())->lines();
    }
};

// Encodes a small picture at run time, in memory, so the tests need no picture file.
QByteArray pngPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

}   // namespace

// The first half expects one window from each of the three calls, the second half none once the
// notices are settled or deleted.
TEST(StartNotices, MakerAndFeeAndPartnerNoticesShowWhatIsOpen)
{
    Fixture f;
    const QString mid = f.login.gsMemberId;
    // Notices belong to a program code and not to a member, so rows left by another run would show
    // up here and shift the line positions checked below.
    ASSERT_TRUE(f.base.exec(u"delete from notice where program_prgcode = 'T7'"_s));
    // Same date: the higher number first ("10" after "9" in number order); expired: not shown.
    ASSERT_TRUE(f.base.exec(
        u"insert into notice(ntdate, ntno, ntedate, program_prgcode, ntdesc) values"
        " ('20261201', '9', '20261231', 'T7', '아홉'), ('20261201', '10', '20261231', 'T7', '열'),"
        " ('20261130', '1', '20261212', 'T7', '지난 공지')"_s));
    ASSERT_TRUE(f.base.exec(u"insert into zrmnotice(member_mid, innal, incontents) values"
                            " ($1, '202612', '12월 이용료')"_s,
                            {mid}));
    const QString sender = korvo::test::uniqueId(u"SP"_s);
    // The sender's name is stored on the member's server; the partner notice below has to show it
    // in place of the sender's id.
    ASSERT_TRUE(
        f.member.exec(u"insert into enter(member_mid, ename) values ($1, '한빛건설')"_s, {sender}));
    // The first row is unread and addressed to this member, and is the one expected to show. The
    // second is already read (viewchk '1'), the third has '*' as fid and 'C' as pgubn.
    ASSERT_TRUE(f.member.exec(
        u"insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk, pgubn)"
        " values ($1, 's', '20261210', '1', '1', $2, '자재 도착', '0', null),"
        " ($1, 's', '20261211', '2', '1', $2, '읽은 공지', '1', null),"
        " ($1, 's', '20261211', '3', '*', $2, '모두에게', '0', 'C')"_s,
        {sender, mid}));

    int shown = 0;
    korvo::StartNotices notices(f.ctx, f.host, f.baseConn, [&shown] { ++shown; });
    notices.pNotice();
    notices.pNotice2();
    notices.pNoticeCust();

    const QStringList maker = f.linesOf(u"frmViwChk"_s);
    // Guards the reads at 3 and 8, which would go past the end of a shorter list.
    ASSERT_GE(maker.size(), 9);
    // A notice with one line of text takes five lines: dashes, date, dashes, text, blank. The
    // first text is therefore at 3 and the second at 3 + 5 = 8. Compared as text, "9" would come
    // before "10" and the two would change places.
    EXPECT_EQ(maker.at(3), u"열"_s);
    EXPECT_EQ(maker.at(8), u"아홉"_s);
    EXPECT_FALSE(maker.join(u'\n').contains(u"지난 공지"_s));
    EXPECT_TRUE(f.linesOf(u"frmZRMNotice"_s).contains(u"  12월 이용료"_s));
    const QStringList partner = f.linesOf(u"frmViwChkCust"_s);
    EXPECT_TRUE(partner.contains(u" ★ 2026년 12월 10일 ★ [한빛건설]"_s));
    EXPECT_FALSE(partner.join(u'\n').contains(u"읽은 공지"_s));
    EXPECT_FALSE(partner.join(u'\n').contains(u"모두에게"_s));
    // Each window holds the sign-in's context and host; the partners' label opens the notices.
    for (const QString &name : {u"frmViwChk"_s, u"frmZRMNotice"_s, u"frmViwChkCust"_s}) {
        auto *window = dynamic_cast<korvo::NoticeMemoWindow *>(
            korvo::findForm(f.host.mdiArea(), name)->widget());
        ASSERT_TRUE(window) << qPrintable(name);
        // Addresses are compared, since an equal copy of the context would not follow later
        // changes to the sign-in.
        EXPECT_EQ(&window->context(), &f.ctx);
        EXPECT_EQ(&window->host(), &f.host);
    }
    auto *partnerWindow = static_cast<korvo::TfrmViwChkCust *>(
        korvo::findForm(f.host.mdiArea(), u"frmViwChkCust"_s)->widget());
    // The click handler is called directly; it must reach the callback given to StartNotices,
    // which counts in shown.
    partnerWindow->Label1Click();
    EXPECT_EQ(shown, 1);

    // A settled fee notice and a member without notices: no window.
    ASSERT_TRUE(
        f.base.exec(u"update zrmnotice set inchknal = '20261212' where member_mid = $1"_s, {mid}));
    ASSERT_TRUE(f.base.exec(u"delete from notice where program_prgcode = 'T7'"_s));
    // The first host still holds the windows from above, so an empty area can be expected in a new
    // frame alone.
    const auto other = f.otherFrame();
    korvo::StartNotices again(f.ctx, *other, f.baseConn);
    again.pNotice();
    again.pNotice2();
    EXPECT_TRUE(other->mdiArea()->subWindowList().isEmpty());
    f.base.exec(u"delete from zrmnotice where member_mid = $1"_s, {mid});
}

// Walks through two days of one sign-in: shown and ticked away, hidden for the rest of that day,
// shown again on the next.
TEST(StartNotices, GeneralNoticeCanBeHiddenForTheDay)
{
    Fixture f;
    const QString seqno = u"~"_s + korvo::test::uniqueId(u""_s, 4);
    // The picture goes in as hexadecimal text after \x, the server's input form for bytea. The end
    // date lies far enough ahead that the notice is open on both days, so its absence can come
    // from the recorded choice alone.
    ASSERT_TRUE(f.base.exec(u"insert into viwgong(seqno, sdate, edate, userdesc, pgubn)"
                            " values ($1, '20261201', '29991231', $2::bytea, '00')"_s,
                            {seqno, u"\\x"_s + QString::fromLatin1(pngPicture().toHex())}));

    korvo::StartNotices notices(f.ctx, f.host, f.baseConn);
    notices.pGongNotice();
    QMdiSubWindow *sub = korvo::findForm(f.host.mdiArea(), u"frmViwGong"_s);
    ASSERT_NE(sub, nullptr);
    auto *gong = static_cast<korvo::TfrmViwGong *>(sub->widget());
    EXPECT_TRUE(gong->hasPicture());
    gong->findChild<QCheckBox *>(u"cbChk"_s)->click();   // records the day's choice and closes
    // The choice is kept per member, user and day, and the day is the sign-in's server date.
    EXPECT_EQ(f.base.value(u"select vgsee from viwgongsee where member_mid = $1 and vguid = 'u1'"
                           " and vgdate = '20261213'"_s,
                           {f.login.gsMemberId}),
              u"1"_s);

    const auto sameDay = f.otherFrame();
    korvo::StartNotices again(f.ctx, *sameDay, f.baseConn);
    again.pGongNotice();
    // The frame is new and the notice still open, so what keeps the window away is the choice
    // stored in the database.
    EXPECT_EQ(korvo::findForm(sameDay->mdiArea(), u"frmViwGong"_s), nullptr);

    // The next day it shows again; unticking records an empty choice.
    f.login.gsServerDate = u"20261214"_s;
    const auto nextDay = f.otherFrame();
    korvo::StartNotices next(f.ctx, *nextDay, f.baseConn);
    next.pGongNotice();
    ASSERT_NE(korvo::findForm(nextDay->mdiArea(), u"frmViwGong"_s), nullptr);
    // noticeLoginOf is called after the date was moved on, so the choice is recorded for the 14th
    // and the row of the 13th stays as it is.
    EXPECT_TRUE(korvo::StartNotices::recordGongChoice(korvo::noticeLoginOf(f.login), false));
    EXPECT_EQ(f.base.value(u"select coalesce(vgsee, '') from viwgongsee where member_mid = $1"
                           " and vgdate = '20261214'"_s,
                           {f.login.gsMemberId}),
              u""_s);

    // This row is tied to no member: left behind, it would be open to later sign-ins too.
    f.base.exec(u"delete from viwgong where seqno = $1"_s, {seqno});
    f.base.exec(u"delete from viwgongsee where member_mid = $1"_s, {f.login.gsMemberId});
}

// Needs no rows or connections, since the picture is handed straight to the window.
TEST(StartNotices, PictureThatIsNeitherJpegNorPngShowsTheErrorBox)
{
    korvo::AppContext ctx{korvo::ServerSettings::load(korvo::test::net().settingsFile)};
    korvo::test::FakeHost host{ctx};
    // Must exist before the picture is set: it takes the message box in place of a real one, which
    // would wait for a click.
    korvo::MsgBoxScript script;
    korvo::TfrmViwGong gong(ctx, host);
    gong.setPicture(QByteArray("not a picture"));
    gong.show();
    EXPECT_FALSE(gong.hasPicture());
    // Setting the picture and showing the window must together give one box, not one each.
    EXPECT_EQ(script.shown().size(), 1);
}

// The general notice opens at its place and size where the frame has the room, and no taller
// than the frame where it has not: its closing button and day box stay in view.
TEST(StartNotices, GeneralNoticeKeepsItsButtonsInTheFrame)
{
    struct Case
    {
        const char *what;
        QSize area;
        QSize frame;   // the notice's frame, or empty where it is bounded by the area
    };
    korvo::AppContext ctx{korvo::ServerSettings::load(korvo::test::net().settingsFile)};
    korvo::test::FakeHost host{ctx};
    // In the tall frame the notice needs 20 + 900 = 920 of 1100 lines and keeps its full size.
    // With 780 lines it cannot, so that case has an invalid QSize and the exact size is not
    // checked.
    for (const Case &c : {Case{"tall frame", QSize(1200, 1100), QSize(608, 900)},
                          Case{"screen of 1024 lines", QSize(1280, 780), QSize()}}) {
        SCOPED_TRACE(c.what);
        QMdiArea area;
        area.resize(c.area);
        area.show();
        // Created with new because the area takes the window over and deletes it at the end of
        // each round.
        auto *gong = new korvo::TfrmViwGong(ctx, host);
        gong->setPicture(pngPicture());
        QMdiSubWindow *sub = area.addSubWindow(gong);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        gong->show();
        // Lets the pending layout and resize events run, so that the positions read below are the
        // final ones.
        QCoreApplication::processEvents();

        EXPECT_EQ(sub->pos(), QPoint(20, 20));
        if (c.frame.isValid()) {
            EXPECT_EQ(sub->size(), c.frame);
        }
        EXPECT_TRUE(area.viewport()->rect().contains(sub->geometry()))
            << sub->width() << "x" << sub->height();
        for (const char *name : {"btnClose", "cbChk"}) {
            auto *w = gong->findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_TRUE(w);
            // A widget's own position is relative to its parent, so it is mapped to the viewport
            // before being compared with the visible area.
            const QRect onArea(w->mapTo(area.viewport(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(area.viewport()->rect().contains(onArea)) << name;
        }
    }
}

// A start-up notice window takes the size its lines need, as far as the frame has room from the
// window's fixed place on.
TEST(StartNoticeWindows, SizeFollowsTheTextWithinTheFrame)
{
    // Twenty notices of three lines give 60 lines, the last of each being the long one: too tall
    // and too wide for the small frame, but not for the large one.
    QStringList lines;
    for (int i = 0; i < 20; ++i) {
        lines
            << u"------------------------------------------------------"_s
            << u"                 ★ 2026년 12월 %1일 ★"_s.arg(i + 1)
            << u"데모 서버입니다. 자료는 언제든지 초기화될 수 있습니다. 문의는 고객센터로 연락 주십시오."_s;
    }
    struct Case
    {
        const char *what;
        QSize area;
        bool allFits;
    };
    korvo::AppContext ctx{korvo::ServerSettings::load(korvo::test::net().settingsFile)};
    korvo::test::FakeHost host{ctx};
    for (const Case &c : {Case{"large frame", QSize(1600, 1400), true},
                          Case{"small frame", QSize(500, 300), false}}) {
        SCOPED_TRACE(c.what);
        QMdiArea area;
        area.resize(c.area);
        area.show();
        auto *window = new korvo::TfrmViwChk(ctx, host);
        window->setLines(lines);
        QMdiSubWindow *sub = area.addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QCoreApplication::processEvents();

        EXPECT_EQ(sub->pos(), QPoint(10, 10));
        EXPECT_TRUE(area.viewport()->rect().contains(sub->geometry()))
            << sub->width() << "x" << sub->height();
        auto *memo = window->findChild<QPlainTextEdit *>(u"Memo1"_s);
        ASSERT_TRUE(memo);
        // Nothing to scroll when the frame has the room.
        EXPECT_EQ(memo->horizontalScrollBar()->maximum() == 0, c.allFits);
        EXPECT_EQ(memo->verticalScrollBar()->maximum() == 0, c.allFits);
    }
}
