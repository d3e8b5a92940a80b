// The links between servers are kept per server session: a link used again opens no second
// session at the peer; a link whose peer session ended is made again once, and the call that
// finds it broken still answers.
#include "tests/support/partnercopy_fixture.h"

#include <QThread>

#include <chrono>

using korvo::test::net;
using korvo::test::PartnerCopyFixture;
using korvo::test::PgSession;

namespace {

class CrossLink : public PartnerCopyFixture
{
protected:
    // Sessions at the server at `address` that serve the links of the client's server session.
    QString linkSessions(const QString &address)
    {
        PgSession db(address);
        return db.value(u"select count(*) from pg_stat_activity where application_name = $1"_s,
                        {u"korvo_link:"_s + serverPid()});
    }

    QString serverPid() { return conn.query(u"select pg_backend_pid()::text"_s)->text(0, 0); }

    QString lookup() { return conn.query(u"select korvo_member_server($1)"_s, {b})->text(0, 0); }
};

}   // namespace

TEST_F(CrossLink, ALinkUsedAgainOpensOneSessionAtThePeer)
{
    ASSERT_EQ(lookup(), net().member2Domain);
    ASSERT_EQ(lookup(), net().member2Domain);
    EXPECT_EQ(linkSessions(net().base), u"1"_s);

    // A send uses the kept central link and one link to the partner's server, twice.
    writeStatement(a);
    ASSERT_TRUE(sendStatement(b).done);
    ASSERT_TRUE(sendStatement(b).done);
    EXPECT_EQ(linkSessions(net().base), u"1"_s);
    EXPECT_EQ(linkSessions(net().member2), u"1"_s);
}

TEST_F(CrossLink, ALinkWhosePeerSessionEndedIsMadeAgainOnce)
{
    ASSERT_EQ(lookup(), net().member2Domain);
    PgSession db(net().base);
    ASSERT_EQ(db.value(u"select count(pg_terminate_backend(pid)) from pg_stat_activity "
                       "where application_name = $1"_s,
                       {u"korvo_link:"_s + serverPid()}),
              u"1"_s);
    // The ended session leaves the server a moment later.
    const auto within = korvo::test::slowMachineDeadline(std::chrono::seconds(3));
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (linkSessions(net().base) != u"0"_s && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(10);
    ASSERT_EQ(linkSessions(net().base), u"0"_s)
        << "the ended link session was still there after " << within.count() / 1000 << " s";
    EXPECT_EQ(lookup(), net().member2Domain);
    EXPECT_EQ(lookup(), net().member2Domain);
    EXPECT_EQ(linkSessions(net().base), u"1"_s);
}
