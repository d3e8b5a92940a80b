// The server's advisory locks are its functions' own: neither the gate login nor another
// member's session login takes, tries or waits on one of their keys, whichever way it computes
// the key, and the owner's change goes through while they try.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>

using namespace Qt::StringLiterals;
using korvo::test::gateSettings;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::slowMachineDeadline;
using korvo::test::uniqueId;

namespace {

// Every way to give back, take or try an advisory lock, for a key given as SQL arguments (one
// bigint, or two integers): the give-backs first, so that a lock a call got stays held.
const QStringList kLockCalls = {
    u"pg_advisory_unlock"_s,        u"pg_advisory_unlock_shared"_s,
    u"pg_advisory_lock"_s,          u"pg_advisory_lock_shared"_s,
    u"pg_advisory_xact_lock"_s,     u"pg_advisory_xact_lock_shared"_s,
    u"pg_try_advisory_lock"_s,      u"pg_try_advisory_lock_shared"_s,
    u"pg_try_advisory_xact_lock"_s, u"pg_try_advisory_xact_lock_shared"_s,
};

// One lock of the server: the key as the server's functions compute it, and as they computed it
// before they locked through korvo_lock (either is known from the schema); the owner's change
// that takes it, run by the owner's session login (%1 its member id, %2 a fresh text).
struct LockCase
{
    const char *name;
    QString key;   // SQL arguments of the lock functions
    QString oldKey;
    QStringList change;
    bool byGate = false;   // the change is a sign-up, run by a client at the gate
};

// The ways a client might take the key: each lock function, and the server's own helpers.
QStringList attempts(const LockCase &c, const QString &owner)
{
    QStringList all{u"select pg_advisory_unlock_all()"_s};
    for (const QString &key : {c.key, c.oldKey})
        for (const QString &call : kLockCalls)
            all << u"select %1(%2)"_s.arg(call, key);
    all << u"select korvo_lock('stock', array['%1/W1/20261214'])"_s.arg(owner)
        << u"select korvo_lock('carry', array['%1'], true)"_s.arg(owner)
        << u"select korvo_lock_member('meitem', '%1')"_s.arg(owner)
        << u"select korvo_lock_key('signup', '')"_s;
    return all;
}

bool runAll(PgSession &db, const QStringList &statements, const QString &owner,
            const QString &fresh)
{
    for (const QString &sql : statements)
        if (!db.exec(QString(sql).replace(u"%1"_s, owner).replace(u"%2"_s, fresh)))
            return false;
    return true;
}

}   // namespace

TEST(LockKeys, ClientLoginsTakeNoneOfTheServersLocksAndTheOwnersChangeGoesThrough)
{
    const QString address = net().member1;
    PgSession fixture(address);
    ASSERT_TRUE(fixture.ok()) << qPrintable(fixture.error());
    const QString owner = uniqueId(u"LK"_s), other = uniqueId(u"LX"_s), partner = uniqueId(u"LP"_s);
    ASSERT_TRUE(
        fixture.exec(u"insert into member(mid, mserver) values ($1, 'korvo-m1')"_s, {owner}))
        << qPrintable(fixture.error());
    ASSERT_TRUE(fixture.exec(u"insert into enter(member_mid, eno, ename) values ($1, $2, 'P')"_s,
                             {partner, partner + u"-no"_s}))
        << qPrintable(fixture.error());
    const auto ownerLogin = memberLogin(fixture, owner, address);
    const auto otherLogin = memberLogin(fixture, other, address);

    // A statement line of the owner's warehouse W1 on `day` (a day of an ended month also takes
    // the carried rows' lock).
    const auto statement = [](const QString &day) {
        return QStringList{
            u"begin"_s,
            u"insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode)"
            " values ('%1', 'W1', '"_s
                + day + u"', '0001', '##########', 'C1')"_s,
            u"insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
            " supmast_smno, sdsno, stitem_stcode, sdicode, sdqty, sdkumk)"
            " values ('%1', 'W1', '"_s
                + day + u"', '0001', 1, 'M1', '000', 1, 100)"_s,
            u"commit"_s};
    };
    const QString day = u"20261214"_s, oldDay = u"20250105"_s;
    const QList<LockCase> cases = {
        {"stock totals of a member, warehouse and day",
         u"hashtextextended('stock:%1/W1/%2', 0)"_s.arg(owner, day),
         u"hashtextextended('korvo_stock:%1/W1/%2', 0)"_s.arg(owner, day), statement(day)},
        {"carried stock of a member", u"hashtextextended('carry:%1', 0)"_s.arg(owner),
         u"hashtextextended('korvo_carry:%1', 0)"_s.arg(owner), statement(oldDay)},
        {"a member's materials",
         u"hashtextextended('meitem:%1', 0)"_s.arg(owner),
         u"hashtext('korvo_meitem'), hashtext('%1')"_s.arg(owner),
         {u"select korvo_partner_material('자재 %2', '', 'EA')"_s}},
        {"a member's tax invoice numbers of a warehouse, day and side",
         u"hashtextextended('taxmast:%1/W1/%2/0', 0)"_s.arg(owner, day),
         u"hashtext('taxmast'), hashtext('%1/W1/%2/0')"_s.arg(owner, day),
         {u"select korvo_tax_insert('W1', '%1', '0', '{}'::jsonb)"_s.arg(day)}},
        {"a member's partner registration",
         u"hashtextextended('partner_register:%1', 0)"_s.arg(owner),
         u"hashtext('korvo_partner_register'), hashtext('%1')"_s.arg(owner),
         {u"select korvo_partner_register('%1', 'P1', '2', '20261214')"_s.arg(partner)}},
        {"a member's request for quotation",
         u"hashtextextended('quotation:%1/W1/%2/0001', 0)"_s.arg(owner, day),
         u"hashtext('korvo_quotation'), hashtext('%1/W1/%2/0001')"_s.arg(owner, day),
         {}},
        {"a sender's copy at its partner's server",
         u"hashtextextended('copy:%1/statement:[]', 0)"_s.arg(owner),
         u"hashtext('korvo_copy:%1'), hashtext('statement:[]')"_s.arg(owner),
         {}},
        {"sign-ups of the server",
         u"hashtextextended('signup:', 0)"_s,
         u"hashtext('korvo_signup')"_s,
         {u"select korvo_gate_member_signup('%1', jsonb_build_object('mid', 'S' || left('%2', 9),"
          " 'mpw', 'new1', 'mmsid', 'B' || left('%2', 9), 'mmspw', 'boss9'),"
          " jsonb_build_object('eno', '9' || '%2', 'ename', '새회사'))"_s.arg(net().base)},
         true},
    };

    for (const LockCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The gate and another member try every way, each call on its own; a lock a call got
        // would stay with its session (session locks) while the owner works.
        PgSession gate(address, gateSettings());
        PgSession stranger(address, otherLogin);
        ASSERT_TRUE(gate.ok() && stranger.ok()) << qPrintable(gate.error() + stranger.error());
        for (PgSession *s : {&gate, &stranger}) {
            // Where a call is let through, a wait on the other's lock ends.
            ASSERT_TRUE(s->exec(u"set lock_timeout = 1000"_s)) << qPrintable(s->error());
            for (const QString &sql : attempts(c, owner)) {
                EXPECT_FALSE(s->exec(sql))
                    << (s == &gate ? "gate: " : "member: ") << sql.toStdString();
                EXPECT_TRUE(s->error().contains(u"permission denied"_s))
                    << sql.toStdString() << ": " << qPrintable(s->error());
            }
        }
        if (c.change.isEmpty())
            continue;
        // The owner's change, with a bound on its waits: a key held by either stops it.
        PgSession ownerSession(address, c.byGate ? gateSettings() : ownerLogin);
        ASSERT_TRUE(ownerSession.ok()) << qPrintable(ownerSession.error());
        const auto usual = std::chrono::milliseconds(500);
        ASSERT_TRUE(ownerSession.exec(u"set lock_timeout = %1"_s.arg(
            std::chrono::milliseconds(slowMachineDeadline(usual)).count())));
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(runAll(ownerSession, c.change, owner, uniqueId(u"c"_s)))
            << qPrintable(ownerSession.error());
        EXPECT_LT(t.elapsed(), slowMachineDeadline(usual).count());
    }
    // The owner's own session may lock only its own member's work through the helper.
    PgSession mine(address, ownerLogin);
    EXPECT_TRUE(mine.exec(u"select korvo_lock_member('meitem', $1)"_s, {owner}))
        << qPrintable(mine.error());
    EXPECT_FALSE(mine.exec(u"select korvo_lock_member('meitem', $1)"_s, {other}));
}

// Every client login runs with a lock timeout: the gate and the session logins the server makes
// at sign-in, on the member's server and on the central one.
TEST(LockKeys, ClientLoginsWaitForALockOnlyForAWhile)
{
    const QString mid = uniqueId(u"LT"_s);
    const auto login = memberLogin(mid, net().member1);
    for (const QString &address : {net().member1, net().base}) {
        SCOPED_TRACE(address.toStdString());
        PgSession gate(address, gateSettings());
        PgSession member(address, login);
        ASSERT_TRUE(gate.ok() && member.ok()) << qPrintable(gate.error() + member.error());
        for (PgSession *s : {&gate, &member}) {
            const QString ms =
                s->value(u"select setting::int * case unit when 's' then 1000 else 1 end "
                         "from pg_settings where name = 'lock_timeout'"_s);
            EXPECT_GT(ms.toInt(), 0);
            EXPECT_LE(ms.toInt(), 10000);
        }
    }
}

// Nor does a client login hold a whole table, or undo its guards: a member's LOCK TABLE of a
// table of every member is refused (and another member writes meanwhile); neither the gate nor
// a session login changes its role's settings, which every later connection of it (of every
// client, for the gate) would start with; and the gate's sessions keep their idle timeout, so
// none holds a transaction open for long.
TEST(LockKeys, ClientLoginsHoldNoTableAndKeepTheirGuards)
{
    const QString address = net().member1;
    const QString mid = uniqueId(u"LG"_s), other = uniqueId(u"LH"_s);
    PgSession member(address, memberLogin(mid, address));
    PgSession gate(address, gateSettings());
    ASSERT_TRUE(member.ok() && gate.ok()) << qPrintable(member.error() + gate.error());

    ASSERT_TRUE(member.exec(u"begin"_s));
    EXPECT_FALSE(member.exec(u"lock table supmast in access exclusive mode"_s));
    EXPECT_TRUE(member.error().contains(u"permission denied"_s)) << qPrintable(member.error());
    PgSession writer(address, memberLogin(other, address));
    ASSERT_TRUE(writer.exec(u"set lock_timeout = %1"_s.arg(
        std::chrono::milliseconds(slowMachineDeadline(std::chrono::milliseconds(500))).count())));
    EXPECT_TRUE(writer.exec(
        u"insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode)"
        " values ($1, 'W1', '20261214', '0001', '##########', 'C1')"_s,
        {other}))
        << qPrintable(writer.error());
    member.exec(u"rollback"_s);
    EXPECT_FALSE(gate.exec(u"lock table area in access share mode"_s));

    // Values each login has already, so that nothing changes where the change is let through.
    EXPECT_FALSE(member.exec(u"alter role current_user set lock_timeout = '10s'"_s));
    EXPECT_FALSE(gate.exec(u"alter role current_user set idle_session_timeout = '30s'"_s));
    EXPECT_TRUE(gate.error().contains(u"permission denied"_s)) << qPrintable(gate.error());

    const QString idle = gate.value(u"show idle_in_transaction_session_timeout"_s);
    ASSERT_FALSE(idle.isEmpty());
    for (const QString &off :
         {u"set idle_in_transaction_session_timeout = 0"_s,
          u"select set_config('idle_in_transaction_session_timeout', '0', false)"_s,
          u"set idle_in_transaction_session_timeout = '1h'"_s}) {
        SCOPED_TRACE(off.toStdString());
        EXPECT_FALSE(gate.exec(off));
        EXPECT_EQ(gate.value(u"show idle_in_transaction_session_timeout"_s), idle);
    }
    // Within one transaction too: the statement fails, and the transaction holds nothing.
    ASSERT_TRUE(gate.exec(u"begin"_s));
    EXPECT_FALSE(gate.exec(
        u"select set_config('idle_in_transaction_session_timeout', '0', false), now()"_s));
    EXPECT_TRUE(gate.exec(u"rollback"_s));
    EXPECT_EQ(gate.value(u"show idle_in_transaction_session_timeout"_s), idle);
}
