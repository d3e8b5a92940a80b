// The connection pool beside each server runs supervised: a pool killed while twenty users save
// and send is back by itself and nothing acknowledged is lost; netctl status and check name a
// pool that is down; the first call after a partner's restart goes through; and a committed copy
// whose settle never came is settled by the servers themselves, with nobody's later call.
#include "tests/server/statementsave.h"
#include "tests/support/killfixture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::slowMachineDeadline;
using korvo::test::SupervisorPaused;
using korvo::test::uniqueId;
using korvo::test::waitUntil;

namespace {

const QString kPoolDay = u"20261217"_s;
constexpr int kPoolUsers = 20;

pid_t poolOf(const QString &server)
{
    return korvo::test::poolPid(server);
}

// server/netctl with `args`: its exit status and what it printed (standard output and error).
std::pair<int, QString> netctlOutput(const QStringList &args)
{
    const QString root = QProcessEnvironment::systemEnvironment().value(u"KORVO_SOURCE_DIR"_s);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(root + u"/server/netctl"_s, args);
    if (!p.waitForFinished(int(slowMachineDeadline(std::chrono::seconds(30)).count())))
        return {-1, u"netctl %1 did not end: %2"_s.arg(args.join(u' '),
                                                       QString::fromUtf8(p.readAll()))};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// What a failure prints of the network: netctl status and the supervisor's last lines.
std::string networkSays()
{
    const auto [status, said] = netctlOutput({u"status"_s});
    QFile log(net().dir + u"/supervisor.log"_s);
    QStringList lines;
    if (log.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList last = lines.mid(std::max(0, int(lines.size()) - 20));
    return u"\nnetctl status (%1):\n%2\nsupervisor.log, last lines:\n%3"_s.arg(status)
        .arg(said, last.join(u'\n'))
        .toStdString();
}

// Members a (on member1) and b (on member2), known to the central server.
struct Partners
{
    PgSession base{net().base}, m1{net().member1}, m2{net().member2};
    QString a = uniqueId(u"pa"_s), b = uniqueId(u"pb"_s);

    Partners()
    {
        for (const auto &[mid, domain] :
             {std::pair{a, net().member1Domain}, std::pair{b, net().member2Domain}})
            EXPECT_TRUE(
                base.exec(u"insert into member(mid, mserver) values ($1, $2)"_s, {mid, domain}))
                << qPrintable(base.error());
    }

    // A notice of user `user` of the session's member to b, copied to member2, committed:
    // answers its number, or an empty text (the unit rolled back). With `settle` the unit
    // settles as the client does after it.
    QString send(PgSession &s, const QString &user, bool settle = true)
    {
        QString no;
        if (s.exec(u"begin"_s))
            no = s.value(u"select korvo_notice_add($1, $2, $3, array['*'], 'x', '3', 'C', null)"_s,
                         {user, kPoolDay, b});
        const bool copied = !no.isEmpty()
                            && !s.value(u"select korvo_notice_copy($1, $2, $3, $4, $5)"_s,
                                        {net().member2, user, kPoolDay, no, b})
                                    .isEmpty()
                            && s.exec(u"commit"_s);
        if (!copied) {
            s.exec(u"rollback"_s);
            return {};
        }
        if (settle)
            s.value(u"select korvo_xfer_settle()"_s);
        return no;
    }

    // Whether member2 holds the notice `no` of `user`.
    bool arrived(const QString &user, const QString &no)
    {
        return m2.value(u"select count(*) from usernotice where mid = $1 and sid = $2"
                        " and sdate = $3 and no = $4"_s,
                        {a, user, kPoolDay, no})
               != u"0"_s;
    }
};

}   // namespace

// Twenty users of member1, half saving statements (a number drawn through the pool), half
// sending notices to member2 (a link through the pool), while the pool is killed: it is back by
// itself, every user saves or sends again, and every acknowledged save and send is there.
TEST(PoolSupervision, AKilledPoolIsBackByItselfUnderTwentyUsers)
{
    Partners p;
    std::vector<std::unique_ptr<PgSession>> users =
        korvo::test::memberSessions(p.a, net().member1, kPoolUsers);
    ASSERT_EQ(int(users.size()), kPoolUsers);
    std::vector<QStringList> acknowledged(kPoolUsers);
    std::vector<std::atomic<int>> afterKill(kPoolUsers);
    std::atomic<int> done{0};
    std::atomic<bool> killed{false}, stop{false};
    std::vector<std::thread> working;
    for (int u = 0; u < kPoolUsers; ++u) {
        working.emplace_back([&, u] {
            PgSession &s = *users[u];
            const QString name = u"W%1"_s.arg(u + 1);
            while (!stop) {
                QString no;
                if (u % 2 == 0) {
                    no = korvo::test::beginStatementSave(s, p.a, name, kPoolDay);
                    if (no.isEmpty() || !s.exec(u"commit"_s)) {
                        s.exec(u"rollback"_s);
                        no.clear();
                    }
                } else {
                    no = p.send(s, name);
                }
                if (no.isEmpty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                acknowledged[u] << no;
                ++done;
                if (killed)
                    ++afterKill[u];
            }
        });
    }
    const pid_t pool = poolOf(u"member1"_s);
    EXPECT_GT(pool, 0) << "no pool of member1 noted by its supervisor";
    waitUntil([&] { return done >= 5 * kPoolUsers; }, std::chrono::seconds(5));
    if (pool > 0) {
        killed = true;
        EXPECT_EQ(::kill(pool, SIGKILL), 0);
    }
    const bool everyone = waitUntil(
        [&] {
            for (const auto &n : afterKill) {
                if (n == 0)
                    return false;
            }
            return true;
        },
        std::chrono::seconds(5));
    stop = true;
    for (std::thread &t : working)
        t.join();
    users.clear();
    EXPECT_TRUE(everyone) << "some user did not save or send again after the pool was killed"
                          << networkSays();
    EXPECT_NE(poolOf(u"member1"_s), pool) << networkSays();

    for (int u = 0; u < kPoolUsers; ++u) {
        const QString name = u"W%1"_s.arg(u + 1);
        QStringList lost;
        if (u % 2 == 0) {
            lost = korvo::test::lostSaves(p.m1, p.a, name, kPoolDay, acknowledged[u]);
        } else {
            for (const QString &no : acknowledged[u]) {
                if (!waitUntil([&] { return p.arrived(name, no); }, std::chrono::seconds(3)))
                    lost << no;
            }
        }
        EXPECT_TRUE(lost.isEmpty())
            << "user " << u + 1 << " lost acknowledged work " << qPrintable(lost.join(u','));
    }
}

// A pool that is down, and not by netctl stopone, is named by netctl status and check until it
// is back (the supervisor held still meanwhile, which check names too).
TEST(PoolSupervision, StatusAndCheckNameAPoolThatIsDown)
{
    const pid_t pool = poolOf(u"member2"_s);
    ASSERT_GT(pool, 0) << "no pool of member2 noted by its supervisor";
    {
        SupervisorPaused paused;
        ASSERT_TRUE(paused.ok()) << "no supervisor of the network to hold still";
        ASSERT_EQ(::kill(pool, SIGKILL), 0);
        const auto [status, said] = netctlOutput({u"status"_s});
        EXPECT_EQ(status, 1) << qPrintable(said);
        EXPECT_TRUE(said.contains(u"member2 pool "_s) && said.contains(u" down"_s))
            << qPrintable(said);
        const auto [checked, found] = korvo::test::netctlCheck({u"nobody"_s});
        EXPECT_EQ(checked, 1) << qPrintable(found);
        EXPECT_TRUE(found.contains(u"the pool of member2"_s)) << qPrintable(found);
    }
    std::pair<int, QString> last;
    EXPECT_TRUE(waitUntil(
        [&] {
            last = netctlOutput({u"status"_s});
            return last.first == 0;
        },
        std::chrono::seconds(3)))
        << "netctl status, last answer (" << last.first << "):\n"
        << qPrintable(last.second) << networkSays();
    const auto [checked, found] = korvo::test::netctlCheck({u"nobody"_s});
    EXPECT_EQ(checked, 0) << qPrintable(found) << networkSays();
}

// A notice committed at member1 whose unit never settled (its client gone between the commit
// and the settle) appears at member2 within seconds, with nobody's later call.
TEST(PoolSupervision, ACommittedCopyNobodySettledArrivesByItself)
{
    Partners p;
    PgSession s(net().member1, memberLogin(p.a, net().member1));
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    const QString no = p.send(s, u"u1"_s, false);
    ASSERT_FALSE(no.isEmpty()) << qPrintable(s.error());
    EXPECT_TRUE(waitUntil([&] { return p.arrived(u"u1"_s, no); }, std::chrono::seconds(5)))
        << networkSays();
}

// The first send after the partner's server comes back goes through, however the sends during
// its outage left the pool's logins to it.
TEST(PoolSupervision, TheFirstSendAfterThePartnersRestartGoesThrough)
{
    Partners p;
    PgSession s(net().member1, memberLogin(p.a, net().member1));
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            korvo::test::StoppedServer down(u"member2"_s);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(p.send(s, u"u1"_s).isEmpty());
        }
        const QString no = p.send(s, u"u1"_s);
        EXPECT_FALSE(no.isEmpty()) << qPrintable(s.error()) << networkSays();
    }
}
