// Prepared transactions are the servers' own: on a member server and on the base server, no
// login but the servers' peer login may PREPARE TRANSACTION, whatever its transaction did.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::ServerSettings;
using korvo::test::gateSettings;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::peerSettings;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

const QString kHeld = u"select count(*) from pg_prepared_xacts where gid = $1"_s;

}   // namespace

TEST(PrepareGuard, OnlyThePeerLoginPreparesTransactions)
{
    // A member's session login, valid on its own server and on the base server.
    const ServerSettings member = memberLogin(uniqueId(u"pg"_s), net().member1);
    struct Login
    {
        const char *name;
        ServerSettings login;
        bool readsTables;   // the gate and the peer read none: their transactions stay empty
        bool allowed;
    };
    const Login logins[] = {
        {"member", member, true, false},
        {"gate", gateSettings(), false, false},
        {"maintenance", korvo::test::fixtureSettings(), true, false},
        {"peer", peerSettings(), false, true},
    };
    // What the transaction did before: read, took a lock, or nothing.
    const QStringList works = {u"select count(*) from enter"_s,
                               u"select korvo_meitem_lock(coalesce(korvo_mid(), 'X'))"_s,
                               {}};
    for (const QString &address : {net().member1, net().base}) {
        PgSession watch(address);
        for (const Login &l : logins) {
            for (const QString &work : works) {
                SCOPED_TRACE(address.toStdString() + " " + l.name + " " + work.toStdString());
                PgSession s(address, l.login);
                ASSERT_TRUE(s.ok()) << qPrintable(s.error());
                const QString gid = uniqueId(u"guard-"_s, 30);
                ASSERT_TRUE(s.exec(u"begin"_s));
                if (!work.isEmpty() && l.readsTables) {
                    ASSERT_TRUE(s.exec(work)) << qPrintable(s.error());
                }
                const bool prepared = s.exec(u"prepare transaction '%1'"_s.arg(gid));
                EXPECT_EQ(prepared, l.allowed) << qPrintable(s.error());
                EXPECT_EQ(watch.value(kHeld, {gid}), l.allowed ? u"1"_s : u"0"_s);
                if (prepared) {
                    EXPECT_TRUE(s.exec(u"rollback prepared '%1'"_s.arg(gid)))
                        << qPrintable(s.error());
                } else {
                    EXPECT_TRUE(s.error().contains(u"permission denied to prepare a transaction"_s))
                        << qPrintable(s.error());
                    // The refused transaction ends like any failed one; the session goes on.
                    EXPECT_TRUE(s.exec(u"rollback"_s));
                    EXPECT_EQ(s.value(u"select 1"_s), u"1"_s);
                }
            }
        }
    }
}

// Who may prepare is the server's setting: no member changes it, for its session or its role,
// and no role it takes on lends it the right.
TEST(PrepareGuard, AMemberCannotWidenIt)
{
    const QString mid = uniqueId(u"pw"_s);
    const ServerSettings member = memberLogin(mid, net().member1);
    PgSession s(net().member1, member);
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    EXPECT_EQ(s.value(u"show korvo_guard.prepare_role"_s), u"korvo_peer"_s);
    for (const QString &change :
         {u"set korvo_guard.prepare_role = '%1'"_s.arg(member.user),
          u"select set_config('korvo_guard.prepare_role', '%1', false)"_s.arg(member.user),
          u"alter role \"%1\" set korvo_guard.prepare_role = '%1'"_s.arg(member.user),
          u"set role korvo_peer"_s, u"set session authorization korvo_peer"_s}) {
        SCOPED_TRACE(change.toStdString());
        EXPECT_FALSE(s.exec(change));
    }
    EXPECT_EQ(s.value(u"show korvo_guard.prepare_role"_s), u"korvo_peer"_s);
    ASSERT_TRUE(s.exec(u"set role korvo_member"_s)) << qPrintable(s.error());
    ASSERT_TRUE(s.exec(u"begin"_s));
    const QString gid = uniqueId(u"guard-"_s, 30);
    EXPECT_FALSE(s.exec(u"prepare transaction '%1'"_s.arg(gid)));
    EXPECT_EQ(PgSession(net().member1).value(kHeld, {gid}), u"0"_s);
}
