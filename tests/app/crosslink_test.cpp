// A link between servers lasts its call: after a lookup or a send nothing is held for the
// caller, at the peer or in its server's pool, and the next call of the same connection links
// again; a pooled session at the peer that ended is made again, and the call still answers.
// The link helpers are the server's own; a second copy of a document while the first is
// undecided is refused at once; a settle after a commit visits only its unit's servers.
#include "platform/data/serverreach.h"
#include "tests/support/partnercopy_fixture.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using korvo::test::net;
using korvo::test::PartnerCopyFixture;
using korvo::test::PgSession;

namespace {

class CrossLink : public PartnerCopyFixture
{
protected:
    // Sessions at the server at `address` that serve the client's server session now: named for
    // it, at work or in a transaction (`idle`: also those back in their pool, idle).
    QString linkSessions(const QString &address, bool idle = false)
    {
        PgSession db(address);
        return db.value(u"select count(*) from pg_stat_activity where application_name = $1 "
                        "and ($2 or state <> 'idle')"_s,
                        {u"korvo_link:"_s + serverPid(), idle ? u"t"_s : u"f"_s});
    }
    // The client's server session's connections to its server's pool.
    int poolClients()
    {
        int n = 0;
        for (const auto &client : korvo::test::poolShow(u"member1"_s, u"show clients"_s))
            n += client.value(u"remote_pid"_s) == serverPid() ? 1 : 0;
        return n;
    }
    // What the client's server session holds beside itself, once a closed link has left.
    int held()
    {
        const auto deadline = std::chrono::steady_clock::now()
                              + korvo::test::slowMachineDeadline(std::chrono::seconds(3));
        int n = 0;
        do {
            n = poolClients() + linkSessions(net().base).toInt()
                + linkSessions(net().member2).toInt();
            if (n == 0)
                break;
            QThread::msleep(10);
        } while (std::chrono::steady_clock::now() < deadline);
        return n;
    }

    QString serverPid() { return conn.query(u"select pg_backend_pid()::text"_s)->text(0, 0); }

    QString lookup() { return conn.query(u"select korvo_member_server($1)"_s, {b})->text(0, 0); }
};

}   // namespace

TEST_F(CrossLink, ALinkEndsWithItsCall)
{
    ASSERT_EQ(lookup(), net().member2Domain);
    EXPECT_EQ(held(), 0);
    ASSERT_EQ(lookup(), net().member2Domain);
    EXPECT_EQ(held(), 0);

    // A send links to the central server and to the partner's server, twice.
    writeStatement(a);
    ASSERT_TRUE(sendStatement(b).done);
    EXPECT_EQ(held(), 0);
    ASSERT_TRUE(sendStatement(b).done);
    EXPECT_EQ(held(), 0);
}

TEST_F(CrossLink, APooledSessionThatEndedIsMadeAgain)
{
    // The pooled session at the central server that served a lookup (back in its pool) is
    // ended; another test's link may have taken that session in between (its name is then that
    // link's), so the lookup is made again until one is found.
    PgSession db(net().base);
    const auto wait = std::chrono::steady_clock::now()
                      + korvo::test::slowMachineDeadline(std::chrono::seconds(3));
    QString ended;
    do {
        ASSERT_EQ(lookup(), net().member2Domain);
        ended = db.value(u"select count(pg_terminate_backend(pid)) from pg_stat_activity "
                         "where application_name = $1"_s,
                         {u"korvo_link:"_s + serverPid()});
    } while (ended == u"0"_s && std::chrono::steady_clock::now() < wait);
    ASSERT_EQ(ended, u"1"_s) << "no pooled session of the lookup was found to end";
    // The ended session leaves the server a moment later.
    const auto within = korvo::test::slowMachineDeadline(std::chrono::seconds(3));
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (linkSessions(net().base, true) != u"0"_s && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(10);
    ASSERT_EQ(linkSessions(net().base, true), u"0"_s)
        << "the ended link session was still there after " << within.count() / 1000 << " s";
    EXPECT_EQ(lookup(), net().member2Domain);
    EXPECT_EQ(lookup(), net().member2Domain);
    EXPECT_EQ(held(), 0);
}

// The link helpers are the server's own: a member's session login calls none of them (one of
// them handed out the pool's connection string, another read the pool's console).
TEST_F(CrossLink, AMemberCallsNoLinkHelper)
{
    for (const QString &call :
         {u"select korvo_reach($1)"_s, u"select korvo_reach($1, 'central')"_s,
          u"select korvo_link_failed($1, null, 'query_wait_timeout')"_s,
          u"select korvo_link_json($1, 'central', 'select 1')"_s,
          u"select korvo_pool_busy($1, 'query_wait_timeout')"_s, u"select korvo_link($1)"_s,
          u"select korvo_link_try($1, '', 6, 12)"_s,
          u"select korvo_link_take($1, '\\x00'::bytea, 6)"_s}) {
        SCOPED_TRACE(qPrintable(call));
        const auto r = conn.query(call, {net().base});
        ASSERT_FALSE(r);
        // Not granted, or no such function at all.
        EXPECT_TRUE(r.error().sqlState == u"42501"_s || r.error().sqlState == u"42883"_s)
            << qPrintable(r.error().text());
    }
}

// A second send of a document while the first is undecided at the partner's server (its unit
// prepared there, not committed) is refused at once by the member's own server (the first
// claims the document), before it links to the partner: it never waits on the first. Once the
// first is rolled back, the document goes again.
TEST_F(CrossLink, ASecondCopyWhileTheFirstIsUndecidedIsRefusedAtOnce)
{
    writeStatement(a);
    const korvo::ServerSettings login = korvo::test::memberLogin(a, net().member1);
    PgSession first(net().member1, login), second(net().member1, login);
    ASSERT_TRUE(first.ok() && second.ok());
    const QString send = u"select done::text || ':' || reason from korvo_doc_send('statement', "
                         "'[\"S2\",\"20261210\",\"0001\"]', $1)"_s;
    const QString link = u"korvo_link:"_s + second.value(u"select pg_backend_pid()::text"_s);
    ASSERT_TRUE(first.exec(u"begin"_s));
    ASSERT_EQ(first.value(send, {b}), u"true:"_s) << qPrintable(first.error());

    std::atomic<bool> returned = false;
    QString answer, error;
    std::thread other([&] {
        second.exec(u"begin"_s);
        answer = second.value(send, {b});
        error = second.error();
        second.exec(u"rollback"_s);
        returned = true;
    });
    // While the second call runs, its link at the partner's server never waits on a lock.
    bool waited = false;
    const auto su2 = PgSession::superuser(u"member2"_s);   // sees other logins' waits
    const auto deadline = std::chrono::steady_clock::now()
                          + korvo::test::slowMachineDeadline(std::chrono::seconds(2));
    while (!returned && std::chrono::steady_clock::now() < deadline) {
        waited = waited
                 || su2->value(u"select count(*) from pg_stat_activity where application_name = $1 "
                               "and wait_event_type = 'Lock'"_s,
                               {link})
                        != u"0"_s;
        QThread::msleep(10);
    }
    other.join();
    EXPECT_FALSE(waited);
    EXPECT_EQ(answer, u"false:another send of the document is at work"_s)
        << qPrintable(answer + error);
    // The client names the failure, which the send dialogs tell in their own text.
    const korvo::PartnerCopyResult refused =
        korvo::copyToPartner(conn, state, korvo::PartnerDocKind::Statement,
                             {u"S2"_s, u"20261210"_s, u"0001"_s}, b);
    EXPECT_EQ(refused.failure, korvo::CopyFailure::Sending) << qPrintable(refused.reason);
    ASSERT_TRUE(first.exec(u"rollback"_s));
    ASSERT_TRUE(second.exec(u"begin"_s));
    EXPECT_EQ(second.value(send, {b}), u"true:"_s) << qPrintable(second.error());
    second.exec(u"rollback"_s);
}

// A client's settle right after its unit committed visits the servers that unit wrote to, not
// every server its server ever wrote to: after a unit that wrote to the central server only it
// never reaches member server 2 (were that one down, it would wait for it there). After a
// rollback the settle still visits every server the unit may have written to.
TEST_F(CrossLink, ASettleAfterACommitVisitsOnlyTheUnitsServers)
{
    // Member server 1 has written to member server 2 before.
    writeStatement(a);
    ASSERT_TRUE(sendStatement(b).done);
    const QString key = m1.value(u"select korvo_xfer_hold_key('settle_listed')::text"_s);
    ASSERT_FALSE(key.isEmpty()) << qPrintable(m1.error());
    const korvo::ServerSettings login = korvo::test::memberLogin(a, net().member1);
    struct Case
    {
        QString end;
        bool visitsMember2;
    };
    for (const Case &c : {Case{u"commit"_s, false}, Case{u"rollback"_s, true}}) {
        SCOPED_TRACE(qPrintable(c.end));
        PgSession s(net().member1, login);
        ASSERT_TRUE(s.ok());
        const QString pid = s.value(u"select pg_backend_pid()::text"_s);
        ASSERT_TRUE(s.exec(u"begin"_s));
        ASSERT_TRUE(s.exec(u"select korvo_company_publish($1, $2)"_s, {net().base, a}))
            << qPrintable(s.error());
        ASSERT_TRUE(s.exec(c.end));
        // A settle that reads member server 2's list stops there while the lock is held.
        ASSERT_TRUE(s.exec(u"select set_config('korvo.test_hold', $1, false)"_s,
                           {u"settle_listed:"_s + net().member2}));
        ASSERT_TRUE(m1.exec(u"select pg_advisory_lock($1::bigint)"_s, {key}));
        std::atomic<bool> returned = false;
        std::thread settle([&] {
            s.value(u"select korvo_xfer_settle()"_s);
            returned = true;
        });
        bool stopped = false;
        const auto deadline = std::chrono::steady_clock::now()
                              + korvo::test::slowMachineDeadline(std::chrono::seconds(3));
        while (!returned && !stopped && std::chrono::steady_clock::now() < deadline) {
            stopped = m1.value(u"select count(*) from pg_stat_activity where pid = $1::int "
                               "and application_name like 'korvo_hold:settle_listed:%'"_s,
                               {pid})
                      != u"0"_s;
            QThread::msleep(10);
        }
        // Joined before any check can end the test (the unlock lets it go).
        const bool unlocked = m1.exec(u"select pg_advisory_unlock($1::bigint)"_s, {key});
        settle.join();
        ASSERT_TRUE(unlocked) << qPrintable(m1.error());
        EXPECT_EQ(stopped, c.visitsMember2);
    }
}
