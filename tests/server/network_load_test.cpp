// Many logins of many members at work on both member servers at once: every one of them looks
// members up on the central server and sends to a partner on the other member server, and
// none fails; a sign-in meanwhile takes its usual time; the central server's sessions of the
// other servers stay within what their pools open.
#include "tests/server/session_fixture.h"
#include "tests/support/qstringprint.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

using korvo::test::Members;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::sendNotice;
using korvo::test::Servers;
using korvo::test::slowMachineDeadline;
using korvo::test::uniqueId;

namespace {

constexpr int kMembers = 8;       // four on each member server
constexpr int kLoginsEach = 25;   // 200 logins in all
constexpr int kWorkers = 40;      // threads that make the logins' calls

// Runs `work(k)` for k in [0, n) on `threads` threads.
template <class F> void runOn(int threads, size_t n, F work)
{
    std::atomic<size_t> next = 0;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t k = next++; k < n; k = next++)
                work(k);
        });
    for (std::thread &t : pool)
        t.join();
}

}   // namespace

TEST(ServerSessions, TwoHundredLoginsOfEightMembersWorkAtOnce)
{
    std::vector<std::unique_ptr<Members>> members;
    for (int i = 0; i < kMembers; ++i)
        members.push_back(std::make_unique<Members>(i % 2 ? 2 : 1));
    Servers servers;
    const int bound = servers.poolsBound();
    ASSERT_GT(bound, 0);

    // The logins, made one after another by eight threads, and a connection of each, held.
    const size_t n = size_t(kMembers * kLoginsEach);
    std::vector<korvo::ServerSettings> logins(n);
    runOn(8, n, [&](size_t k) { logins[k] = members[k % kMembers]->login(); });
    std::vector<std::unique_ptr<PgSession>> sessions(n);
    runOn(8, n, [&](size_t k) {
        sessions[k] = std::make_unique<PgSession>(members[k % kMembers]->homeAddress, logins[k]);
    });
    for (size_t k = 0; k < n; ++k)
        ASSERT_TRUE(sessions[k]->ok()) << "login " << k << ": " << qPrintable(sessions[k]->error());

    // A sign-in alone: its usual time.
    QElapsedTimer clock;
    clock.start();
    (void)members[0]->login();
    const qint64 usual = clock.elapsed();

    // The central server's sessions of the peer login, watched while the logins work.
    std::atomic<bool> working = true;
    std::atomic<int> mostPeers = 0;
    std::thread watch([&] {
        PgSession base(net().base);
        while (working) {
            const int now = base.value(u"select count(*) from pg_stat_activity "
                                       "where usename = 'korvo_peer'"_s)
                                .toInt();
            mostPeers = std::max(mostPeers.load(), now);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::mutex lock;
    QStringList failures;
    qint64 signIn = -1;
    // Calls begun by the workers: the sign-in in the middle starts once every worker is at work.
    std::atomic<size_t> begun = 0;
    std::thread middle([&] {
        for (size_t now = begun.load(); now < size_t(kWorkers); now = begun.load())
            begun.wait(now);
        QElapsedTimer t;
        t.start();
        const korvo::ServerSettings login = members[1]->login();
        PgSession s(members[1]->homeAddress, login);
        const std::lock_guard<std::mutex> hold(lock);
        signIn = s.ok() ? t.elapsed() : -1;
        if (!s.ok())
            failures << u"the sign-in in the middle: "_s + s.error();
    });
    clock.restart();
    runOn(kWorkers, n, [&](size_t k) {
        ++begun;
        begun.notify_all();
        PgSession &s = *sessions[k];
        const Members &m = *members[k % kMembers];
        QString failure;
        if (s.value(u"select count(*) from korvo_builder_members()"_s).isNull()
            || s.value(u"select korvo_member_server($1)"_s, {m.partner}).isNull())
            failure = u"lookup: "_s + s.error();
        else
            failure = sendNotice(s, m, uniqueId(u"2026"_s, 8));
        if (!failure.isEmpty()) {
            const std::lock_guard<std::mutex> hold(lock);
            failures << u"login %1: %2"_s.arg(k).arg(failure);
        }
    });
    const qint64 all = clock.elapsed();
    middle.join();
    working = false;
    watch.join();

    EXPECT_EQ(failures, QStringList());
    EXPECT_LT(all, slowMachineDeadline(std::chrono::seconds(6)).count())
        << "every login's lookups and send, in ms";
    EXPECT_GE(signIn, 0);
    // A sign-in under this load goes through (before the pool it failed for want of a link to
    // the central server), in about its time alone: within what a busy machine may take.
    EXPECT_LE(signIn, slowMachineDeadline(std::chrono::milliseconds(usual + 1000)).count())
        << "alone it took " << usual << " ms";
    // What the pools open, not the peer login's connection limit: the server itself refuses a
    // session past that limit, so a count taken afterwards could never exceed it.
    EXPECT_LE(mostPeers.load(), bound) << "the central server's sessions of the peer login";
}
