// Parts left in doubt are settled by each server itself (the guard module's settle worker), with
// nobody's call: a part whose unit is still open is asked about and left; once its origin is
// killed the far server tries the origin less and less often, saying so once in its log, and
// settles the part soon after the origin is back (started by nothing but pg_ctl, so no settle
// of netctl's helps). The worker holds no database open: netctl reset drops and makes the
// database again while the worker is at work.
#include "tests/server/settle_fixture.h"
#include "tests/support/killfixture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace korvo::test::settle;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::runFolderPid;
using korvo::test::waitUntil;

TEST(SettleWorker, APartWhoseOriginWasDownIsSettledOnceTheOriginIsBack)
{
    PgSession m1(net().member1), m2(net().member2);
    ASSERT_TRUE(m1.ok() && m2.ok()) << qPrintable(m1.error() + m2.error());
    const qint64 logFrom = logEnd(u"member2"_s);

    // A unit of member1 holds a part prepared at member2, open.
    PgSession unit(net().member1);
    ASSERT_TRUE(unit.exec(u"begin"_s));
    ASSERT_FALSE(
        unit.value(u"select korvo_xfer_call($1, 'korvo_peer_xfer_pending(''none'')') is null"_s,
                   {net().member2})
            .isEmpty())
        << qPrintable(unit.error());
    const QString prefix = unit.value(u"select korvo_xfer_origin() || txid_current() || ':'"_s);
    ASSERT_EQ(partsAt(m2, prefix), 1);

    // While the unit is open, member2's worker asks member1 about the part and leaves it.
    const int before = accountOf(m2, net().member1).tries;
    EXPECT_TRUE(waitUntil([&] { return accountOf(m2, net().member1).tries >= before + 2; },
                          std::chrono::seconds(10)))
        << "member2's worker did not ask member1 about the part";
    EXPECT_EQ(partsAt(m2, prefix), 1) << "a part whose unit is open was decided";

    // member1 killed: its unit ends undone, and member2's worker cannot reach it.
    const pid_t postmaster = runFolderPid(u"member1/data/postmaster.pid"_s);
    ASSERT_GT(postmaster, 0) << "no postmaster.pid of member1";
    ASSERT_EQ(::kill(postmaster, SIGKILL), 0);
    EXPECT_TRUE(waitUntil([&] { return accountOf(m2, net().member1).failing >= 3; },
                          std::chrono::seconds(15)))
        << "member2's worker did not try member1 again";
    // After three failures in a row the next try waits for several rounds (8 s at 1 s a round).
    const Account down = accountOf(m2, net().member1);
    EXPECT_GT(down.waits, 2.0) << "failures " << down.failing;
    EXPECT_EQ(partsAt(m2, prefix), 1) << "decided without its origin";

    // member1 back: the part is rolled back (its unit never committed).
    EXPECT_TRUE(waitUntil([&] { return startWithPgCtlAlone(u"member1"_s); },
                          std::chrono::seconds(10), std::chrono::milliseconds(200)))
        << "member1 did not start again";
    EXPECT_TRUE(waitUntil([&] { return partsAt(m2, prefix) == 0; }, std::chrono::seconds(40),
                          std::chrono::milliseconds(100)))
        << "the part stayed in doubt";
    // Either member2's worker rolled it back, having asked member1, or a settle of member1's did
    // (its worker settles its records at member2, and with them every part of member1's it
    // lists there): all by the same rule, its unit never committed.
    const bool byMember2 =
        logLines(u"member2"_s, logFrom, u"settled 1 parts in doubt with server "_s + net().member1)
        == 1;
    // One line when member1 could not be reached, and, when member2's worker decided the part,
    // one when it was reached again, whatever the rounds.
    EXPECT_EQ(logLines(u"member2"_s, logFrom, u"cannot settle with server "_s + net().member1), 1);
    if (byMember2) {
        EXPECT_TRUE(waitUntil([&] { return accountOf(m2, net().member1).failing == 0; },
                              std::chrono::seconds(1)));
        EXPECT_EQ(logLines(u"member2"_s, logFrom,
                           u"settling with server "_s + net().member1 + u" again"_s),
                  1);
    }

    // Back as netctl runs it (its pool's links primed).
    korvo::test::netctl({u"startone"_s, u"member1"_s});
}

// netctl reset drops every database and makes it again from its template while the worker is at
// work (looking for the origin of a part at member2 that no server answers for, which it says
// once no server answered for longer than its longest back-off):
// nothing waits for the worker, which holds no database between its rounds, and its rounds go
// on in the new database.
TEST(SettleWorker, ResetMakesTheDatabaseAgainWhileTheWorkerWorks)
{
    const QString origin = u"1%1"_s.arg(::getpid());
    {
        PgSession m2(net().member2);
        PgSession peer(net().member2, korvo::test::peerSettings());
        ASSERT_TRUE(peer.exec(u"begin"_s)) << qPrintable(peer.error());
        ASSERT_TRUE(peer.exec(u"prepare transaction 'korvo:%1:1:1:00000000:-'"_s.arg(origin)))
            << qPrintable(peer.error());
        EXPECT_TRUE(waitUntil(
            [&] {
                return logLines(u"member2"_s, 0, u"answers as the origin "_s + origin + u" "_s)
                       == 1;
            },
            std::chrono::seconds(60)))
            << "member2's worker did not say that no server answers as the part's origin";
        // Between its rounds the worker holds no database.
        EXPECT_EQ(m2.value(u"select count(*) from pg_stat_activity"
                           " where backend_type = 'korvo_guard settle' and datid is not null"_s),
                  u"0"_s);
        korvo::test::netctl({u"reset"_s}, std::chrono::seconds(120));
    }
    // In the new database the worker looks at what comes, as before.
    PgSession m2(net().member2);
    ASSERT_TRUE(m2.ok()) << qPrintable(m2.error());
    EXPECT_EQ(m2.value(u"select count(*) from pg_prepared_xacts"_s), u"0"_s);
    const QString again = u"2%1"_s.arg(::getpid());
    PgSession peer(net().member2, korvo::test::peerSettings());
    ASSERT_TRUE(peer.exec(u"begin"_s)) << qPrintable(peer.error());
    ASSERT_TRUE(peer.exec(u"prepare transaction 'korvo:%1:1:1:00000000:-'"_s.arg(again)))
        << qPrintable(peer.error());
    EXPECT_TRUE(waitUntil(
        [&] {
            return logLines(u"member2"_s, 0, u"answers as the origin "_s + again + u" "_s) == 1;
        },
        std::chrono::seconds(60)))
        << "the worker did not look after the reset";
    EXPECT_TRUE(peer.exec(u"rollback prepared 'korvo:%1:1:1:00000000:-'"_s.arg(again)))
        << qPrintable(peer.error());
}
