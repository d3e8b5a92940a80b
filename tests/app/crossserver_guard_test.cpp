// The exactly-once mechanism guarded against members: no member holds prepared transactions of
// its own, one member's parts in flight cannot fill a server's slots (and only they are refused
// as too many), a member's rolled-back write does not stay prepared at the far server, and the
// test hooks are not a member's to use.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

struct Pair
{
    PgSession base{net().base}, m1{net().member1}, m2{net().member2};
    QString a = uniqueId(u"ga"_s), b = uniqueId(u"gb"_s), c = uniqueId(u"gc"_s);

    Pair()
    {
        for (const auto &[mid, domain] :
             {std::pair{a, net().member1Domain}, std::pair{b, net().member2Domain},
              std::pair{c, net().member1Domain}})
            EXPECT_TRUE(
                base.exec(u"insert into member(mid, mserver) values ($1, $2)"_s, {mid, domain}))
                << qPrintable(base.error());
    }

    // A notice of user u<n> of `s`'s member to `to`, its far part prepared at server 2; the unit
    // stays open. Each user draws its own numbers, so open units do not wait for each other.
    static bool openSend(PgSession &s, const QString &to, int n, QString *error = nullptr)
    {
        const QString user = u"u%1"_s.arg(n);
        bool ok = s.exec(u"begin"_s);
        const QString no =
            ok ? s.value(
                u"select korvo_notice_add($1, '20261201', $2, array['*'], 'x', '3', 'C', null)"_s,
                {user, to})
               : QString();
        ok = !no.isEmpty()
             && !s.value(u"select korvo_notice_copy($1, $2, '20261201', $3, $4)"_s,
                         {net().member2, user, no, to})
                     .isEmpty();
        if (error)
            *error = s.error();
        return ok;
    }

    int farParts(const QString &mid)
    {
        return m2
            .value(u"select count(*) from pg_prepared_xacts where gid like 'korvo:%' "
                   "and split_part(gid, ':', 6) = substr(md5($1), 1, 8)"_s,
                   {mid})
            .toInt();
    }
};

}   // namespace

TEST(CrossServerGuard, AMembersOwnPreparedTransactionIsRolledBackByTheNextSettle)
{
    Pair p;
    const korvo::ServerSettings login = memberLogin(p.a, net().member1);
    const QString gid = uniqueId(u"mine-"_s, 20);
    const QString write = u"insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, "
                          "viewchk) values ($1, 'u', '20261201', '1', '*', $1, 'held', '0')"_s;
    const QString held = u"select count(*) from pg_prepared_xacts where gid = $1"_s;
    // The server's guard refuses the member's PREPARE TRANSACTION outright.
    PgSession own(net().member1, login);
    ASSERT_TRUE(own.exec(u"begin"_s));
    ASSERT_TRUE(own.exec(write, {p.a})) << qPrintable(own.error());
    EXPECT_FALSE(own.exec(u"prepare transaction '%1'"_s.arg(gid)));
    EXPECT_EQ(p.m1.value(held, {gid}), u"0"_s);
    ASSERT_TRUE(own.exec(u"rollback"_s));
    // A server without the guard lets it through: the superuser stands in for that, as the
    // member's login, and the next settle still rolls the member's part back.
    const auto super = PgSession::superuser(u"member1"_s);
    ASSERT_TRUE(super->ok()) << qPrintable(super->error());
    ASSERT_TRUE(super->exec(u"set session authorization \"%1\""_s.arg(login.user)));
    ASSERT_TRUE(super->exec(u"begin"_s));
    ASSERT_TRUE(super->exec(write, {p.a})) << qPrintable(super->error());
    ASSERT_TRUE(super->exec(u"prepare transaction '%1'"_s.arg(gid))) << qPrintable(super->error());
    // It is the member's; a settle of another test on this server may already have ended it.
    const QString owner =
        p.m1.value(u"select owner from pg_prepared_xacts where gid = $1"_s, {gid});
    EXPECT_TRUE(owner == login.user || owner.isEmpty()) << qPrintable(owner);
    // Another member's settle rolls it back.
    PgSession other(net().member1, memberLogin(p.c, net().member1));
    EXPECT_FALSE(other.value(u"select korvo_xfer_settle()"_s).isEmpty())
        << qPrintable(other.error());
    EXPECT_EQ(p.m1.value(held, {gid}), u"0"_s);
    EXPECT_EQ(p.m1.value(u"select count(*) from usernotice where mid = $1"_s, {p.a}), u"0"_s);
}

TEST(CrossServerGuard, ARolledBackWriteDoesNotStayPreparedAfterItsSessionEnds)
{
    Pair p;
    {
        PgSession s(net().member1, memberLogin(p.a, net().member1));
        ASSERT_TRUE(Pair::openSend(s, p.b, 1)) << qPrintable(s.error());
        // Counted while the unit is open: once it rolls back, any settle of another test on
        // this server may already decide its part.
        EXPECT_EQ(p.farParts(p.a), 1);
        ASSERT_TRUE(s.exec(u"rollback"_s));
    }   // the session ends without settling
    // Any later settle on that server decides it, though that session never linked to server 2.
    PgSession other(net().member1, memberLogin(p.c, net().member1));
    EXPECT_FALSE(other.value(u"select korvo_xfer_settle()"_s).isEmpty())
        << qPrintable(other.error());
    EXPECT_EQ(p.farParts(p.a), 0);
    EXPECT_EQ(p.m2.value(u"select count(*) from usernotice where mid = $1"_s, {p.a}), u"0"_s);
}

TEST(CrossServerGuard, OneMembersPartsInFlightAreCapped)
{
    Pair p;
    // Each client login holds a few connections only, so the member's units in flight come
    // from several logins, as from several users' clients.
    korvo::ServerSettings login;
    std::vector<std::unique_ptr<PgSession>> open;
    QString error;
    int held = 0;
    for (; held < 40; ++held) {
        if (held % 3 == 0)
            login = memberLogin(p.a, net().member1);
        open.push_back(std::make_unique<PgSession>(net().member1, login));
        if (!Pair::openSend(*open.back(), p.b, held, &error))
            break;
        // The units held so far stay at work: a session login idle in its transaction for
        // longer than its bound is ended by the server, and its part with it.
        for (std::size_t i = 0; i + 1 < open.size(); ++i)
            ASSERT_TRUE(open[i]->exec(u"select 1"_s)) << qPrintable(open[i]->error());
    }
    EXPECT_EQ(held, 30) << "parts one member may hold in flight at once";
    EXPECT_TRUE(error.contains(u"보내는 중인 문서가 너무 많습니다"_s)) << qPrintable(error);
    EXPECT_EQ(p.farParts(p.a), 30);
    // Another member still sends.
    PgSession c(net().member1, memberLogin(p.c, net().member1));
    EXPECT_TRUE(Pair::openSend(c, p.b, 1)) << qPrintable(c.error());
    EXPECT_TRUE(c.exec(u"commit"_s));
    // Once a's units end (rolled back, not settled), the next send decides their parts first
    // and goes through.
    for (auto &s : open)
        s->exec(u"rollback"_s);
    open.clear();
    PgSession again(net().member1, login);
    EXPECT_TRUE(Pair::openSend(again, p.b, 99)) << qPrintable(again.error());
    EXPECT_TRUE(again.exec(u"commit"_s));
    EXPECT_FALSE(again.value(u"select korvo_xfer_settle()"_s).isEmpty());
    EXPECT_EQ(p.farParts(p.a), 0);
    EXPECT_EQ(p.m2.value(u"select count(*) from usernotice where mid = $1"_s, {p.a}), u"1"_s);
}

// A far call that answers no row is not taken for a full server: it is prepared like any
// other, answers NULL, and goes with the caller's transaction.
TEST(CrossServerGuard, AFarCallThatAnswersNoRowIsNotRefused)
{
    Pair p;
    PgSession s(net().member1);
    ASSERT_TRUE(s.exec(u"begin"_s));
    const auto answer =
        s.query(u"select korvo_xfer_call($1, 'korvo_peer_xfer_pending(''none'')') is null"_s,
                {net().member2});
    EXPECT_EQ(answer, QList<QStringList>{{u"t"_s}}) << qPrintable(s.error());
    const QString txid = s.value(u"select txid_current()::text"_s);
    EXPECT_EQ(korvo::test::preparedPartsOf(p.m2, p.m1, txid), 1);
    ASSERT_TRUE(s.exec(u"rollback"_s));
    EXPECT_FALSE(s.value(u"select korvo_xfer_settle()"_s).isEmpty()) << qPrintable(s.error());
    EXPECT_EQ(korvo::test::preparedPartsOf(p.m2, p.m1, txid), 0);
}

TEST(CrossServerGuard, TheTestHooksAreNoMembersToSwitchOrCall)
{
    Pair p;
    PgSession s(net().member1, memberLogin(p.a, net().member1));
    const QStringList refused = {
        u"insert into korvo_secret(name, value) values ('test_hooks', 'on')"_s,
        u"update korvo_secret set value = 'on' where name = 'test_hooks'"_s,
        u"select korvo_xfer_hook('settle')"_s,
        u"select korvo_xfer_drop_foreign()"_s,
        u"select korvo_xfer_self()"_s,
    };
    for (const QString &sql : refused)
        EXPECT_FALSE(s.exec(sql)) << qPrintable(sql);
    PgSession gate(net().member1, korvo::test::gateSettings());
    EXPECT_FALSE(gate.exec(u"select korvo_xfer_hook('settle')"_s));
}
