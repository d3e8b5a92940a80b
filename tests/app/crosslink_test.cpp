// A link between servers lasts its call: after a lookup or a send nothing is held for the
// caller, at the peer or in its server's pool, and the next call of the same connection links
// again; a pooled session at the peer that ended is made again, and the call still answers.
#include "tests/support/partnercopy_fixture.h"

#include <QThread>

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
