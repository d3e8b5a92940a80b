// The servers' own settling when the far side misbehaves: its rounds start while parallel
// queries take every parallel worker; a far server that hangs (its processes stopped) costs the
// round one bounded wait, and another far server is settled meanwhile; a server in recovery and
// a copy of the origin's data at the origin's address decide nothing (the part stays prepared,
// the log says why), and the origin back at its address decides it with no restart of the
// server that holds it.
#include "tests/server/settle_fixture.h"
#include "tests/support/killfixture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace korvo::test::settle;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::waitUntil;

namespace {

// Opens a unit at `origin` that prepares a part at the server at `far` (a call that writes
// nothing) and answers the prefix of its gids; empty when it could not.
QString openUnitWithPartAt(PgSession &unit, const QString &far)
{
    if (!unit.exec(u"begin"_s))
        return {};
    if (unit.value(u"select korvo_xfer_call($1, 'korvo_peer_xfer_pending(''none'')') is null"_s,
                   {far})
            .isEmpty())
        return {};
    return unit.value(u"select korvo_xfer_origin() || txid_current() || ':'"_s);
}

}   // namespace

// Parallel queries take every parallel worker of member2 (max_parallel_workers); the worker's
// round still gets a slot and rolls back a part whose unit at member1 rolled back.
TEST(SettleFar, ARoundStartsWhileParallelQueriesTakeEveryParallelWorker)
{
    PgSession m2(net().member2);
    ASSERT_TRUE(m2.ok()) << qPrintable(m2.error());
    const int parallel = m2.value(u"select current_setting('max_parallel_workers')::int"_s).toInt();
    ASSERT_GT(parallel, 0);
    const QString tag = u"settle_slots_%1"_s.arg(::getpid());

    std::vector<std::thread> queries;
    for (int i = 0; i < parallel; ++i) {
        queries.emplace_back([tag] {
            PgSession s(net().member2);
            s.exec(u"select set_config('application_name', $1, false),"
                   " set_config('force_parallel_mode', 'on', false),"
                   " set_config('parallel_setup_cost', '0', false)"_s,
                   {tag});
            // Ended by the test (pg_cancel_backend) once the part is decided.
            s.exec(u"select pg_sleep(600)"_s);
        });
    }
    const auto workers = [&] {
        return m2
            .value(u"select count(*) from pg_stat_activity"
                   " where backend_type = 'parallel worker' and leader_pid in"
                   " (select pid from pg_stat_activity where application_name = $1)"_s,
                   {tag})
            .toInt();
    };
    EXPECT_TRUE(waitUntil([&] { return workers() == parallel; }, std::chrono::seconds(10)))
        << "the parallel queries hold " << workers() << " of " << parallel << " workers";

    {
        PgSession unit(net().member1);
        const QString prefix = openUnitWithPartAt(unit, net().member2);
        ASSERT_FALSE(prefix.isEmpty()) << qPrintable(unit.error());
        ASSERT_EQ(partsAt(m2, prefix), 1);
        ASSERT_TRUE(unit.exec(u"rollback"_s));
        EXPECT_TRUE(waitUntil([&] { return partsAt(m2, prefix) == 0; }, std::chrono::seconds(15),
                              std::chrono::milliseconds(100)))
            << "no round settled the part while the parallel workers were taken";
        EXPECT_EQ(workers(), parallel) << "the parallel queries ended before the part was decided";
    }

    m2.exec(u"select pg_cancel_backend(pid) from pg_stat_activity where application_name = $1"_s,
            {tag});
    for (auto &t : queries)
        t.join();
}

// member1's processes stopped (SIGSTOP) while base holds committed parts at member1 and at
// member2 that nobody settled: base's worker settles the one at member2 while member1 is still
// stopped, and notes member1 as not answering within its wait (not after the pool's bounds);
// member1 going on, its part is committed too.
TEST(SettleFar, AHungFarServerDelaysNoOther)
{
    PgSession base(net().base), m1(net().member1), m2(net().member2);
    ASSERT_TRUE(base.ok() && m1.ok() && m2.ok())
        << qPrintable(base.error() + m1.error() + m2.error());
    const qint64 logFrom = logEnd(u"base"_s);

    PgSession unit(net().base);
    QString prefix = openUnitWithPartAt(unit, net().member1);
    ASSERT_FALSE(prefix.isEmpty()) << qPrintable(unit.error());
    ASSERT_FALSE(
        unit.value(u"select korvo_xfer_call($1, 'korvo_peer_xfer_pending(''none'')') is null"_s,
                   {net().member2})
            .isEmpty())
        << qPrintable(unit.error());
    ASSERT_EQ(partsAt(m1, prefix), 1);
    ASSERT_EQ(partsAt(m2, prefix), 1);

    ASSERT_TRUE(signalServer(u"member1"_s, SIGSTOP)) << "no postmaster of member1";
    // Committed here; nobody calls the settle that follows a send in the client.
    const bool committed = unit.exec(u"commit"_s);
    const auto records = [&](const QString &address) {
        return base
            .value(u"select count(*) from korvo_xfer where starts_with(gid, $1) and address = $2"_s,
                   {prefix, address})
            .toInt();
    };
    bool member2Settled = false;
    bool member1Cut = false;
    if (committed) {
        member2Settled = waitUntil([&] { return records(net().member2) == 0; },
                                   std::chrono::seconds(15), std::chrono::milliseconds(100));
        // The wait of one call, not the pool's bounds, ended the try at member1.
        member1Cut = waitUntil(
            [&] { return logLines(u"base"_s, logFrom, u"korvo_link: no answer in time"_s) > 0; },
            std::chrono::seconds(15), std::chrono::milliseconds(100));
    }
    // Still stopped when both were seen.
    const int member1Records = records(net().member1);
    signalServer(u"member1"_s, SIGCONT);

    ASSERT_TRUE(committed) << qPrintable(unit.error());
    EXPECT_TRUE(member2Settled) << "the part at member2 stayed in doubt while member1 hung";
    EXPECT_TRUE(member1Cut) << "no try at member1 ended within the call's wait";
    EXPECT_EQ(member1Records, 1) << "member1's part was settled while member1 was stopped";
    EXPECT_EQ(partsAt(m2, prefix), 0);
    // member1 going on: its part is committed (after its back-off).
    EXPECT_TRUE(waitUntil([&] { return records(net().member1) == 0 && partsAt(m1, prefix) == 0; },
                          std::chrono::seconds(40), std::chrono::milliseconds(200)))
        << "member1's part stayed in doubt";
}

// A part of member2 prepared at member1, its unit open at member2; member2 killed, so its unit
// never commits. At member2's address then answer in turn: member2's own data started as a
// standby (in recovery), and a copy of its data folder (the same system identifier); neither
// decides the part, and member1's log says why. member2 started again from its own data: the
// part is rolled back, member1 never restarted.
TEST(SettleFar, NeitherAStandbyNorACopyAnswersForTheOrigin)
{
    PgSession m1(net().member1);
    ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
    const qint64 logFrom = logEnd(u"member1"_s);
    const QString copy = u"data-copy-%1"_s.arg(::getpid());
    const QString standbySignal = dataOf(u"member2"_s) + u"/standby.signal"_s;

    QString prefix;
    {
        PgSession unit(net().member2);
        prefix = openUnitWithPartAt(unit, net().member1);
        ASSERT_FALSE(prefix.isEmpty()) << qPrintable(unit.error());
        ASSERT_EQ(partsAt(m1, prefix), 1);
        ASSERT_TRUE(signalServer(u"member2"_s, SIGKILL));
    }
    const QString origin = prefix.section(u':', 1, 1);
    const auto refusals = [&](const QString &why) { return logLines(u"member1"_s, logFrom, why); };

    // Its data as a standby: in recovery, it decides nothing.
    ASSERT_TRUE(runAsServers({u"cp"_s, u"-a"_s, dataOf(u"member2"_s), dataOf(u"member2"_s, copy)}))
        << "the data folder was not copied";
    ASSERT_TRUE(runAsServers({u"touch"_s, standbySignal}));
    EXPECT_TRUE(waitUntil([&] { return startWithPgCtlAlone(u"member2"_s); },
                          std::chrono::seconds(10), std::chrono::milliseconds(200)))
        << "member2 did not start as a standby";
    EXPECT_TRUE(waitUntil([&] { return refusals(u"The server is in recovery"_s) > 0; },
                          std::chrono::seconds(40), std::chrono::milliseconds(200)))
        << "member1's worker did not note member2 in recovery";
    EXPECT_EQ(partsAt(m1, prefix), 1) << "decided by a standby";
    EXPECT_TRUE(stopWithPgCtl(u"member2"_s));
    ASSERT_TRUE(runAsServers({u"rm"_s, u"-f"_s, standbySignal}));

    // The copy of its data at its address: another origin of the same system.
    EXPECT_TRUE(waitUntil([&] { return startWithPgCtlAlone(u"member2"_s, copy); },
                          std::chrono::seconds(10), std::chrono::milliseconds(200)))
        << "the copy did not start";
    EXPECT_TRUE(waitUntil([&] { return refusals(u"the same system in another data folder"_s) > 0; },
                          std::chrono::seconds(40), std::chrono::milliseconds(200)))
        << "member1's worker did not note the copy";
    EXPECT_EQ(partsAt(m1, prefix), 1) << "decided by a copy of the origin's data";
    EXPECT_GT(refusals(u"does not decide the parts of origin "_s + origin), 0);
    EXPECT_TRUE(stopWithPgCtl(u"member2"_s, copy));
    runAsServers({u"rm"_s, u"-rf"_s, dataOf(u"member2"_s, copy)});

    // member2 back from its own data: the part is rolled back (its unit never committed).
    EXPECT_TRUE(waitUntil([&] { return startWithPgCtlAlone(u"member2"_s); },
                          std::chrono::seconds(10), std::chrono::milliseconds(200)))
        << "member2 did not start again";
    EXPECT_TRUE(waitUntil([&] { return partsAt(m1, prefix) == 0; }, std::chrono::seconds(40),
                          std::chrono::milliseconds(200)))
        << "the part stayed in doubt with its origin back";

    // Back as netctl runs it (its pool's links primed).
    korvo::test::netctl({u"startone"_s, u"member2"_s});
}
