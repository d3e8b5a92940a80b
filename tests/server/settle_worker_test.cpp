// Parts left in doubt are settled by each server itself (the guard module's settle worker), with
// nobody's call: a part whose unit is still open is asked about and left; once its origin is
// killed the far server tries the origin less and less often, saying so once in its log, and
// settles the part soon after the origin is back (started by nothing but pg_ctl, so no settle
// of netctl's helps). The worker holds no database open: netctl reset drops and makes the
// database again while the worker is at work.
#include "tests/support/killfixture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::runFolderPid;
using korvo::test::waitUntil;

namespace {

// What the settle worker of the server behind `db` noted of the server at `address`.
struct Account
{
    int tries = 0;
    int failing = 0;      // failures in a row
    double waits = 0.0;   // seconds until it is tried again (0: at the next round)
};

Account accountOf(PgSession &db, const QString &address)
{
    const auto rows =
        db.query(u"select tries, failing,"
                 " greatest(coalesce(extract(epoch from next_try - clock_timestamp()), 0), 0)"
                 " from korvo_xfer_settle_servers() where address = $1"_s,
                 {address});
    if (rows.isEmpty())
        return {};
    return {rows[0][0].toInt(), rows[0][1].toInt(), rows[0][2].toDouble()};
}

// The parts prepared at the server behind `far` whose gid starts with `prefix`.
int partsAt(PgSession &far, const QString &prefix)
{
    return far
        .value(u"select count(*) from pg_prepared_xacts where starts_with(gid, $1)"_s, {prefix})
        .toInt();
}

QString logFile(const QString &server)
{
    return net().dir + u"/"_s + server + u"/server.log"_s;
}

// The lines of the server's log past byte `from` that hold `text`.
int logLines(const QString &server, qint64 from, const QString &text)
{
    QFile f(logFile(server));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return -1;
    int n = 0;
    while (!f.atEnd()) {
        if (QString::fromUtf8(f.readLine()).contains(text))
            ++n;
    }
    return n;
}

// Starts the server `server`, whose postmaster was killed, with pg_ctl alone, as the servers'
// user: nothing of netctl's runs (no settle at its start). False while the killed server's
// sessions still hold its memory.
bool startWithPgCtlAlone(const QString &server)
{
    const QString pgbin =
        QProcessEnvironment::systemEnvironment().value(u"KORVO_PGBIN"_s,
                                                       u"/usr/lib/postgresql/15/bin"_s);
    QStringList args{pgbin + u"/pg_ctl"_s,
                     u"-D"_s,
                     net().dir + u"/"_s + server + u"/data"_s,
                     u"-l"_s,
                     logFile(server),
                     u"-w"_s,
                     u"-t"_s,
                     u"60"_s,
                     u"start"_s};
    if (::geteuid() == 0)
        args = QStringList{u"-u"_s, u"postgres"_s, u"--"_s} + args;
    QProcess p;
    p.setWorkingDirectory(u"/"_s);
    p.start(::geteuid() == 0 ? u"runuser"_s : args.takeFirst(), args);
    return korvo::test::helperFinished(p) && p.exitStatus() == QProcess::NormalExit
           && p.exitCode() == 0;
}

}   // namespace

TEST(SettleWorker, APartWhoseOriginWasDownIsSettledOnceTheOriginIsBack)
{
    PgSession m1(net().member1), m2(net().member2);
    ASSERT_TRUE(m1.ok() && m2.ok()) << qPrintable(m1.error() + m2.error());
    const qint64 logFrom = QFile(logFile(u"member2"_s)).size();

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

    // member1 back: the part is rolled back (its unit never committed) by member2's worker.
    EXPECT_TRUE(waitUntil([&] { return startWithPgCtlAlone(u"member1"_s); },
                          std::chrono::seconds(10), std::chrono::milliseconds(200)))
        << "member1 did not start again";
    EXPECT_TRUE(waitUntil([&] { return partsAt(m2, prefix) == 0; }, std::chrono::seconds(40),
                          std::chrono::milliseconds(100)))
        << "the part stayed in doubt";
    EXPECT_TRUE(waitUntil([&] { return accountOf(m2, net().member1).failing == 0; },
                          std::chrono::seconds(1)));
    // One line when member1 could not be reached and one when it was again, whatever the rounds.
    EXPECT_EQ(logLines(u"member2"_s, logFrom, u"cannot settle with server "_s + net().member1), 1);
    EXPECT_EQ(logLines(u"member2"_s, logFrom,
                       u"settling with server "_s + net().member1 + u" again"_s),
              1);

    // Back as netctl runs it (its pool's links primed).
    korvo::test::netctl({u"startone"_s, u"member1"_s});
}

// netctl reset drops every database and makes it again from its template while the worker is at
// work (looking each round for the origin of a part at member2 that no server answers for):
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
            std::chrono::seconds(10)))
            << "member2's worker did not look for the part's origin";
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
        std::chrono::seconds(10)))
        << "the worker did not look after the reset";
    EXPECT_TRUE(peer.exec(u"rollback prepared 'korvo:%1:1:1:00000000:-'"_s.arg(again)))
        << qPrintable(peer.error());
}
