#include "app/core/appcontext.h"
#include "app/frame/frmmain.h"
#include "exchange/vusernotice.h"
#include "platform/data/serversettings.h"
#include "platform/ui/datagrid.h"
#include "exchange/forms.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// A member with one partner on the first member server, and a main window signed in as its
// user "u1" on 2026-12-13.
struct NoticeFixture
{
    const korvo::test::NetSettings &net = korvo::test::net();
    korvo::test::PgSession db{net.member1};
    QString mid = korvo::test::uniqueId(u"VN"_s);
    QString partner = korvo::test::uniqueId(u"VP"_s);
    korvo::AppContext ctx{korvo::ServerSettings::load(net.settingsFile)};
    std::unique_ptr<korvo::TfrmMain> main;

    NoticeFixture()
    {
        qputenv("KORVO_SETTINGS", net.settingsFile.toUtf8());
        EXPECT_TRUE(db.exec(u"insert into enter(member_mid, ename) values ($1, '우리자재'),"
                            " ($2, '한빛건설')"_s,
                            {mid, partner}));
        EXPECT_TRUE(
            db.exec(u"insert into puser(member_mid, puid, puname) values ($1, 'u2', '김대리')"_s,
                    {mid}));
        ctx.signIn.gsMemberId = mid;
        ctx.signIn.gsUserId = u"u1"_s;
        ctx.signIn.gsPrgCode = u"11"_s;
        ctx.signIn.gsServerDate = u"20261213"_s;
        main = std::make_unique<korvo::TfrmMain>(ctx);
        korvo::registerExchangeForms(main->forms());
        main->resize(1100, 700);
        EXPECT_TRUE(korvo::test::openAsMember(main->SQLConnection(), mid, net.member1));
        main->show();
    }
    ~NoticeFixture()
    {
        main.reset();
        db.exec(u"delete from usernotice where tmid = $1"_s, {mid});
        db.exec(u"delete from enter where member_mid in ($1, $2)"_s, {mid, partner});
        db.exec(u"delete from puser where member_mid = $1"_s, {mid});
    }

    // A notice to this member: sender, sending user, date, number, addressee, text, read flag.
    bool notice(const QString &from, const QString &sdate, const QString &no, const QString &fid,
                const QString &text, const QString &viewchk = u"0"_s,
                const std::optional<QString> &edate = std::nullopt,
                const std::optional<QString> &pgubn = std::nullopt, const QString &remark = {})
    {
        return db.exec(
            u"insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk,"
            " edate, pgubn, remark) values ($1, 'u2', $2, $3, $4, $5, $6, $7, $8, $9, $10)"_s,
            {from, sdate, no, fid, mid, text, viewchk, edate, pgubn, remark});
    }

    // A child window with a box the user types into, as an entry window; Escape closes it.
    QLineEdit *workWindow(const QString &name)
    {
        auto *work = new QWidget;
        work->setObjectName(name);
        auto *box = new QLineEdit(work);
        (new QVBoxLayout(work))->addWidget(box);
        korvo::setupMdiChild(work);
        korvo::addMdiChild(main->mdiArea(), work, name);
        work->show();
        korvo::bringToFront(work);
        box->setFocus();
        return box;
    }

    void closeNotices()
    {
        korvo::closeMdiChild(window());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    korvo::TfrmVusernotice *window() const
    {
        QMdiSubWindow *sub = korvo::findForm(main->mdiArea(), u"frmVusernotice"_s);
        return sub ? static_cast<korvo::TfrmVusernotice *>(sub->widget()) : nullptr;
    }

    QStringList column(const QString &field) const
    {
        QStringList values;
        korvo::ClientDataSet &ds = window()->cdsUserNotice;
        const int index = ds.fieldIndex(field);
        for (int row = 0; row < ds.recordCount(); ++row)
            values.append(ds.textAt(row, index));
        return values;
    }
};

}   // namespace

TEST(Vusernotice, PollOpensTheWindowOnlyWhenSomethingIsUnread)
{
    NoticeFixture f;
    f.main->Timer1Timer();
    EXPECT_EQ(f.window(), nullptr);
    EXPECT_EQ(f.main->Timer1->interval(), 1000000);
    EXPECT_TRUE(f.main->Timer1->isActive());

    // Read, expired, other users' and other programs' notices do not count.
    ASSERT_TRUE(f.notice(f.partner, u"20261201"_s, u"1"_s, u"u1"_s, u"읽음"_s, u"1"_s));
    ASSERT_TRUE(
        f.notice(f.partner, u"20261201"_s, u"2"_s, u"u1"_s, u"지남"_s, u"0"_s, u"20261212"_s));
    ASSERT_TRUE(f.notice(f.partner, u"20261201"_s, u"3"_s, u"u9"_s, u"남의 것"_s));
    ASSERT_TRUE(f.notice(f.partner, u"20261201"_s, u"4"_s, u"u1"_s, u"다른 프로그램"_s, u"0"_s,
                         std::nullopt, u"H"_s));
    f.main->Timer1Timer();
    EXPECT_EQ(f.window(), nullptr);

    // One notice for all users that ends today: the window opens with it.
    ASSERT_TRUE(f.notice(f.partner, u"20261210"_s, u"5"_s, u"*"_s, u"자재가\r\r도착했습니다"_s,
                         u"0"_s, u"20261213"_s, u"C"_s));
    f.main->Timer1Timer();
    ASSERT_NE(f.window(), nullptr);
    EXPECT_EQ(f.column(u"userdesc"_s), QStringList{u"자재가\r\r도착했습니다"_s});
    EXPECT_EQ(f.column(u"sendid"_s), QStringList{f.partner});
    EXPECT_EQ(f.column(u"sendidname"_s), QStringList{u"한빛건설"_s});
    EXPECT_EQ(f.column(u"viewname"_s), QStringList{u"확인X"_s});
    EXPECT_EQ(f.window()->Memo1->toPlainText(),
              u"\n ▶ 2026년 12월 10일 \n\n자재가\n도착했습니다"_s);

    // A second tick reloads the open window instead of opening another.
    ASSERT_TRUE(f.notice(f.mid, u"20261211"_s, u"1"_s, u"u1"_s, u"사내 메모"_s));
    f.main->Timer1Timer();
    int windows = 0;
    for (QMdiSubWindow *sub : f.main->mdiArea()->subWindowList())
        windows += sub->widget()->objectName() == u"frmVusernotice"_s;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(f.column(u"sdate"_s), (QStringList{u"20261211"_s, u"20261210"_s}));
    // The own company's notice names the sending user.
    EXPECT_EQ(f.column(u"sendid"_s).at(0), u"u2"_s);
    EXPECT_EQ(f.column(u"sendidname"_s).at(0), u"김대리"_s);

    // All notices: the read one too, still not the expired or foreign ones.
    f.window()->rbAll->click();
    EXPECT_EQ(f.column(u"userdesc"_s).size(), 3);
    EXPECT_TRUE(f.column(u"viewname"_s).contains(u"확인O"_s));

    const QString dir = QDir::temp().filePath(u"korvo-shots"_s);
    QDir().mkpath(dir);
    EXPECT_TRUE(f.window()->grab().save(dir + u"/vusernotice.png"_s));
    EXPECT_TRUE(f.main->grab().save(dir + u"/frmmain-notices.png"_s));
}

TEST(Vusernotice, LinkedNoticeShowsItsHintAndDeletingAsksFirst)
{
    NoticeFixture f;
    ASSERT_TRUE(f.notice(f.partner, u"20261210"_s, u"1"_s, u"u1"_s, u"발주요청"_s, u"0"_s,
                         std::nullopt, std::nullopt, u"O202612100007S01"_s));
    f.main->AdvGlowButton1Click();   // "공지사항보기" opens the window whatever the count
    ASSERT_NE(f.window(), nullptr);
    EXPECT_FALSE(f.main->Timer1->isActive());
    EXPECT_EQ(f.window()->Memo1->toolTip(), u"더블 클릭하면 발주요청조회로 연결합니다."_s);
    EXPECT_FALSE(f.window()->EllipsLabel1->isHidden());
    {
        // A double click opens the order-request inbox (the linked request is not there).
        korvo::MsgBoxScript script;
        f.window()->Memo1DblClick();
        EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
        QMdiSubWindow *inbox = korvo::findForm(f.main->mdiArea(), u"frmViwOrd1"_s);
        ASSERT_NE(inbox, nullptr);
        inbox->close();
    }

    // The new-notices mode deletes nothing; the all-notices mode asks and deletes.
    korvo::MsgBoxScript script;
    EXPECT_FALSE(f.window()->cdsUserNotice.deleteRecord().ok());
    EXPECT_TRUE(script.shown().isEmpty());
    f.window()->rbAll->click();
    script.answer(korvo::IDNO);
    EXPECT_FALSE(f.window()->cdsUserNotice.deleteRecord().ok());
    script.answer(korvo::IDYES);
    EXPECT_FALSE(f.window()->cdsUserNotice.deleteRecord().ok());   // deleted on the server
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().at(0).text, u"삭제하시겠습니까?"_s);
    EXPECT_EQ(script.shown().at(0).caption, u"삭제"_s);
    // The receiver took it off its own list; the sender's row stays.
    EXPECT_EQ(f.db.value(u"select count(*) from usernotice where tmid = $1 and thide = '1'"_s,
                         {f.mid}),
              u"1"_s);
    QCoreApplication::processEvents();   // the list is read again
    EXPECT_EQ(f.window()->cdsUserNotice.recordCount(), 0);
}

// Marking a notice read stops the poll from opening the window again; the own company's notes
// are marked like a partner's.
TEST(Vusernotice, MarkingReadStopsThePoll)
{
    NoticeFixture f;
    ASSERT_TRUE(f.notice(f.partner, u"20261210"_s, u"1"_s, u"u1"_s, u"파트너 공지"_s));
    ASSERT_TRUE(f.notice(f.mid, u"20261211"_s, u"1"_s, u"*"_s, u"사내 공지"_s));
    f.main->Timer1Timer();
    korvo::TfrmVusernotice *w = f.window();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdsUserNotice.recordCount(), 2);
    for (int rec = 1; rec <= 2; ++rec) {
        w->cdsUserNotice.setRecNo(rec);
        w->DBGrid1DblClick();
    }
    EXPECT_EQ(f.column(u"viewname"_s), (QStringList{u"확인O"_s, u"확인O"_s}));
    EXPECT_EQ(f.db.value(u"select count(*) from usernotice where tmid = $1 and viewchk = '1'"_s,
                         {f.mid}),
              u"2"_s);

    static_cast<QWidget *>(w->parent())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(f.window(), nullptr);
    f.main->Timer1Timer();
    EXPECT_EQ(f.window(), nullptr);
}

// "공지사항보기" on a connection that was lost: nothing opens, and the poll stays off.
// A session ended under the main window: the notice view reconnects quietly and shows.
TEST(Vusernotice, NoticeViewAfterALostSessionReconnects)
{
    NoticeFixture f;
    ASSERT_TRUE(f.notice(f.partner, u"20261210"_s, u"1"_s, u"u1"_s, u"파트너 공지"_s));
    const auto pid = f.main->SQLConnection().query(u"select pg_backend_pid()"_s);
    ASSERT_TRUE(pid.ok());
    ASSERT_TRUE(f.db.exec(u"select pg_terminate_backend($1::int)"_s, {pid.value().text(0, 0)}));
    f.main->Timer1->start();
    f.main->AdvGlowButton1Click();
    EXPECT_NE(f.window(), nullptr);
}

// The poll brings the notices window up on top of the window being typed in, without its
// activation: the keys go on to that window's box, Escape still closes that window, and a
// notices window the user closed comes back only for a notice it did not show.
TEST(Vusernotice, PollNeverTakesTheKeyboardAndAClosedWindowWaitsForNews)
{
    NoticeFixture f;
    QApplication::setActiveWindow(f.main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.main.get()));
    QLineEdit *box = f.workWindow(u"frmWork"_s);
    QMdiSubWindow *work = korvo::findForm(f.main->mdiArea(), u"frmWork"_s);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, u"C0"_s);

    ASSERT_TRUE(f.notice(f.partner, u"20261210"_s, u"1"_s, u"u1"_s, u"자재 도착"_s));
    const auto onTop = [&f] {
        return f.main->mdiArea()->subWindowList(QMdiArea::StackingOrder).constLast()
               == korvo::mdiFrame(f.window());
    };
    f.main->Timer1Timer();
    ASSERT_NE(f.window(), nullptr);
    EXPECT_TRUE(onTop());
    EXPECT_EQ(f.main->mdiArea()->activeSubWindow(), work);
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(QApplication::focusWidget(), u"01"_s);
    EXPECT_EQ(box->text(), u"C001"_s);
    // An open notices window put behind is reloaded and brought to the top by the next tick.
    work->raise();
    ASSERT_FALSE(onTop());
    ASSERT_TRUE(f.notice(f.partner, u"20261211"_s, u"1"_s, u"u1"_s, u"단가 변경"_s));
    f.main->Timer1Timer();
    EXPECT_TRUE(onTop());
    EXPECT_EQ(f.main->mdiArea()->activeSubWindow(), work);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(f.column(u"userdesc"_s).size(), 2);

    // Closed with both notices unread: the ticks leave it closed until a third one comes.
    f.closeNotices();
    ASSERT_EQ(f.window(), nullptr);
    f.main->Timer1Timer();
    f.main->Timer1Timer();
    EXPECT_EQ(f.window(), nullptr);
    ASSERT_TRUE(f.notice(f.partner, u"20261212"_s, u"1"_s, u"u1"_s, u"납기 안내"_s));
    f.main->Timer1Timer();
    ASSERT_NE(f.window(), nullptr);
    EXPECT_TRUE(onTop());
    EXPECT_EQ(f.main->mdiArea()->activeSubWindow(), work);

    // Escape typed in the work window closes that window, not the notices.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(korvo::findForm(f.main->mdiArea(), u"frmWork"_s), nullptr);
    EXPECT_NE(f.window(), nullptr);

    // With no window being worked in, the poll's window comes to the front.
    f.closeNotices();
    ASSERT_TRUE(f.notice(f.partner, u"20261212"_s, u"2"_s, u"u1"_s, u"재고 확인"_s));
    f.main->Timer1Timer();
    ASSERT_NE(f.window(), nullptr);
    EXPECT_EQ(f.main->mdiArea()->activeSubWindow(), korvo::mdiFrame(f.window()));
}

// Closing the notices window, opened by the user over other windows, gives the front back to
// the window worked in before, not to the one made last.
TEST(Vusernotice, ClosingTheNoticesGivesTheFrontBackToTheWindowWorkedIn)
{
    NoticeFixture f;
    QApplication::setActiveWindow(f.main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.main.get()));
    ASSERT_TRUE(f.notice(f.partner, u"20261210"_s, u"1"_s, u"u1"_s, u"자재 도착"_s));
    QLineEdit *out = f.workWindow(u"frmInpGiv"_s);
    f.workWindow(u"frmInpHin"_s);
    korvo::bringToFront(out);
    out->setFocus();
    QMdiSubWindow *worked = korvo::findForm(f.main->mdiArea(), u"frmInpGiv"_s);
    ASSERT_EQ(f.main->mdiArea()->activeSubWindow(), worked);

    f.main->AdvGlowButton1Click();   // "공지사항보기": the user asked, so it comes to the front
    ASSERT_NE(f.window(), nullptr);
    EXPECT_EQ(f.main->mdiArea()->activeSubWindow(), korvo::mdiFrame(f.window()));
    f.closeNotices();
    // The offscreen platform has no window manager to give the frame back its activation after
    // the loading window: done here.
    QApplication::setActiveWindow(f.main.get());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QApplication::focusWidget() == out; },
                        int(korvo::test::slowMachineDeadline(std::chrono::seconds(1)).count())))
        << "the focus never went back to the window worked in";
    EXPECT_EQ(f.main->mdiArea()->activeSubWindow(), worked);
}
