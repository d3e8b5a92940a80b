// The counted password checks hold whatever the caller does with its transaction, one server
// answers a member's sign-in, strangers cannot lock a member out, lookups are counted, and
// session logins end when they expire, when the password that opened them changes and beyond a
// member's cap.
#include "tests/support/testnet.h"
#include "tests/support/gatelogin.h"
#include "tests/support/qstringprint.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::endSessionAtHold;
using korvo::test::forgetSignInTries;
using korvo::test::gateCheck;
using korvo::test::gateLogin;
using korvo::test::gateSettings;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::trialAddress;
using korvo::test::trialSubjects;
using korvo::test::uniqueId;

namespace {

// A member on member server 1 (password Secret1) with a master (BOSS / boss1) and the users
// KIM1 (kim1) and LEE1 (lee1).
struct Seller
{
    QString mid = uniqueId(u"SC"_s);
    PgSession db{net().member1};

    Seller()
    {
        const QStringList setup = {
            u"insert into member(mid, mpw, mmsid, mmspw, mchk) values ($1, 'Secret1', 'BOSS', 'boss1', '0')"_s,
            u"insert into puser(member_mid, puid, pupw, pcuse) values ($1, 'KIM1', 'kim1', '0'), ($1, 'LEE1', 'lee1', '0')"_s};
        for (const QString &sql : setup)
            EXPECT_TRUE(db.exec(sql, {mid})) << qPrintable(db.error());
    }
    ~Seller()
    {
        // The test's failures leave no count behind (the test address is shared by every test).
        forgetSignInTries(db, mid);
    }
    korvo::ServerSettings session() { return gateLogin(mid, net().member1, u"Secret1"_s); }
    // The failures counted for one id ('m:', 'x:' or 'u:' + the rest).
    int failures(const QString &subject)
    {
        return db
            .value(u"select coalesce((select failures from korvo_signin_try "
                   "where scope = 'id' and subject = $1), 0)"_s,
                   {subject})
            .toInt();
    }
    // The gate's member check given the client's address.
    QString signInFrom(const QString &pw, const QString &addr, const QString &who = {})
    {
        return db.value(u"select state from korvo_member_signin($1, $2, $3::inet)"_s,
                        {who.isEmpty() ? mid : who, pw, addr});
    }
    // The count of one check from an address, without the wait it may ask for: state and slow.
    QStringList count(const QString &subject, bool fits, const QString &addr)
    {
        const auto rows = db.query(
            u"select state, slow::text from korvo_signin_count($1, $2::boolean, $3::inet)"_s,
            {subject, fits ? u"true"_s : u"false"_s, addr});
        return rows.isEmpty() ? QStringList{db.error()} : rows.first();
    }
    // Locks a scope's subject as its limit of failures does (an id for an hour, an address for
    // fifteen minutes).
    bool lock(const QString &scope, const QString &subject)
    {
        return db.exec(
            u"insert into korvo_signin_try(scope, subject, failures, first_at, locked_until) "
            "values ($1, $2, case $1 when 'id' then 50 else 100 end, now(), "
            "now() + case $1 when 'id' then interval '1 hour' else interval '15 minutes' end) "
            "on conflict (scope, subject) do update "
            "set failures = excluded.failures, first_at = excluded.first_at, "
            "locked_until = excluded.locked_until"_s,
            {scope, subject});
    }
    QString counted(const QString &scope, const QString &subject)
    {
        return db.value(u"select coalesce((select failures from korvo_signin_try "
                        "where scope = $1 and subject = $2), 0)"_s,
                        {scope, subject});
    }
};

// Waits until `done` holds, polling; false when it never does.
bool waitFor(const std::function<bool()> &done)
{
    for (int i = 0; i < 12000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}   // namespace

// A wrong password is counted even when the caller rolls its transaction back, or runs the check
// in a sub-transaction that it undoes: for every counted function, from the gate and from a
// member's own session.
TEST(SignInCount, CountSurvivesTheCallersTransaction)
{
    Seller c;
    PgSession gate(net().member1, gateSettings());
    PgSession member(net().member1, c.session());
    PgSession kim(net().member1, c.session());
    ASSERT_EQ(kim.value(u"select state from korvo_user_signin('KIM1', 'kim1')"_s), u"ok"_s);
    // Signed in like a client's session (a refused password ends a login no user signed in on).
    ASSERT_EQ(member.value(u"select state from korvo_user_signin('LEE1', 'lee1')"_s), u"ok"_s);
    const QString m = c.mid;
    struct Case
    {
        PgSession *db;
        QString call;
        QString subject;
    } cases[] = {
        {&gate, u"korvo_gate_member_check('%1', 'wrong')"_s.arg(m), u"m:"_s + m},
        {&member, u"korvo_master_password_ok('wrong')"_s, u"x:"_s + m},
        {&member, u"korvo_user_password_ok('LEE1', 'wrong')"_s, u"u:%1:LEE1"_s.arg(m)},
        {&member, u"korvo_master_change('%1', 'BOSS', 'wrong', 'BOSS2', 'new1')"_s.arg(m),
         u"x:"_s + m},
        {&member, u"korvo_member_password_change('wrong', 'Other1')"_s, u"m:"_s + m},
        {&kim, u"korvo_user_password_change('wrong', 'kim9')"_s, u"u:%1:KIM1"_s.arg(m)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.call.toStdString());
        const int before = c.failures(k.subject);
        ASSERT_TRUE(k.db->exec(u"begin"_s));
        EXPECT_TRUE(k.db->exec(u"select "_s + k.call)) << qPrintable(k.db->error());
        ASSERT_TRUE(k.db->exec(u"rollback"_s));
        EXPECT_EQ(c.failures(k.subject), before + 1);
        EXPECT_TRUE(k.db->exec(u"do $$ begin perform %1; raise exception 'undo'; "
                               "exception when raise_exception then null; end $$"_s.arg(k.call)))
            << qPrintable(k.db->error());
        EXPECT_EQ(c.failures(k.subject), before + 2);
    }
    // Rolled-back guesses lock the id from this address like any others.
    for (int i = 0; i < 8; ++i) {
        gate.exec(u"begin"_s);
        gateCheck(gate, m, u"guess%1"_s.arg(i));
        gate.exec(u"rollback"_s);
    }
    EXPECT_EQ(gateCheck(gate, m, u"Secret1"_s).value(0), u"addr_locked"_s);
}

// The central server keeps a copy of every member but answers no sign-in of a member whose own
// server is another: the member's server alone counts and answers.
TEST(SignInCount, OnlyTheMembersOwnServerAnswers)
{
    Seller c;
    PgSession base(net().base);
    ASSERT_TRUE(
        base.exec(u"insert into member(mid, mpw, mchk, mserver) values ($1, 'Secret1', '0', $2)"_s,
                  {c.mid, net().member1Domain}))
        << qPrintable(base.error());
    PgSession gate(net().base, gateSettings());
    EXPECT_EQ(gateCheck(gate, c.mid, u"Secret1"_s).value(0), u"wrong"_s);
    PgSession own(net().member1, gateSettings());
    EXPECT_EQ(gateCheck(own, c.mid, u"Secret1"_s).value(0), u"ok"_s);
    base.exec(u"delete from member where mid = $1"_s, {c.mid});
}

// The lock rule. Failures from many addresses lock the id against strangers only: the member's
// own address (one that signed it in before) still gets in with the right password. One address
// that keeps guessing one id locks that pair, not the member elsewhere. A right sign-in clears
// only its own pair: not the address's count, not another id's.
TEST(SignInCount, AStrangerCannotLockAMemberOut)
{
    Seller c;
    const QString office = trialAddress(1, 1);
    ASSERT_EQ(c.signInFrom(u"Secret1"_s, office), u"ok"_s);
    for (int a = 0; a < 25; ++a)
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(c.signInFrom(u"x%1"_s.arg(i), trialAddress(2, a)), u"wrong"_s);
    EXPECT_EQ(c.signInFrom(u"Secret1"_s, trialAddress(3, 1)), u"id_locked"_s);
    EXPECT_EQ(c.signInFrom(u"Secret1"_s, office), u"ok"_s);
    // A wrong password from there is counted and answered like any other.
    EXPECT_EQ(c.signInFrom(u"wrong"_s, office), u"wrong"_s);

    // One address guessing one id: locked there after ten, answered elsewhere.
    Seller d;
    const QString guesser = trialAddress(4, 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d.signInFrom(u"g%1"_s.arg(i), guesser), u"wrong"_s);
    EXPECT_EQ(d.signInFrom(u"Secret1"_s, guesser), u"addr_locked"_s);
    EXPECT_EQ(d.signInFrom(u"Secret1"_s, trialAddress(4, 2)), u"ok"_s);

    // The guesser's own right sign-in clears neither its address's count nor the other id's.
    Seller e;
    const QString shared = trialAddress(5, 1);
    for (int i = 0; i < 2; ++i)
        e.signInFrom(u"g%1"_s.arg(i), shared);
    auto addrFailures = [&] {
        return e.db.value(
            u"select failures from korvo_signin_try where scope = 'addr' and subject = $1"_s,
            {shared});
    };
    const QString before = addrFailures();
    EXPECT_EQ(before, u"2"_s);
    EXPECT_EQ(d.signInFrom(u"Secret1"_s, shared), u"ok"_s);
    EXPECT_EQ(addrFailures(), before);
    EXPECT_EQ(
        e.db.value(u"select failures from korvo_signin_try where scope = 'pair' and subject = $1"_s,
                   {u"m:%1@%2"_s.arg(e.mid, shared)}),
        u"2"_s);
    c.db.exec(u"delete from korvo_signin_try where subject like $1"_s, {trialSubjects()});
}

// While an id is locked against strangers, an address that signed it in before gets in with the
// right password, and its wrong guesses are counted and slowed like any others, also when the
// caller rolls them back: the tenth in a row locks the id from there, the right password too.
// They do not extend the id's lock. A stranger's check is answered without regard to its
// password. The same holds for a view-only user guessing the master password in its session.
TEST(SignInCount, GuessesDuringAnIdLockAreCounted)
{
    Seller c;
    const QString office = trialAddress(6, 1);
    const QString stranger = trialAddress(6, 2);
    const QString id = u"m:"_s + c.mid;
    // Sessions of the master and of a view-only user, from one address.
    PgSession boss(net().member1, c.session());
    ASSERT_EQ(boss.value(u"select state from korvo_master_signin('BOSS', 'boss1')"_s), u"ok"_s);
    PgSession lee(net().member1, c.session());
    ASSERT_EQ(lee.value(u"select state from korvo_user_signin('LEE1', 'lee1')"_s), u"ok"_s);
    ASSERT_EQ(c.signInFrom(u"Secret1"_s, office), u"ok"_s);
    ASSERT_TRUE(c.lock(u"id"_s, id)) << qPrintable(c.db.error());
    const QString until = u"select locked_until from korvo_signin_try "
                          "where scope = 'id' and subject = $1"_s;
    const QString idUntil = c.db.value(until, {id});
    EXPECT_EQ(c.signInFrom(u"Secret1"_s, stranger), u"id_locked"_s);
    EXPECT_EQ(c.signInFrom(u"wrong"_s, stranger), u"id_locked"_s);
    EXPECT_EQ(c.counted(u"pair"_s, id + u"@"_s + stranger), u"0"_s);
    EXPECT_EQ(c.signInFrom(u"Secret1"_s, office), u"ok"_s);

    ASSERT_TRUE(c.db.exec(u"begin"_s));
    EXPECT_EQ(c.signInFrom(u"guess1"_s, office), u"wrong"_s);
    ASSERT_TRUE(c.db.exec(u"rollback"_s));
    EXPECT_EQ(c.counted(u"pair"_s, id + u"@"_s + office), u"1"_s);
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(c.count(id, false, office),
                  (QStringList{u"wrong"_s, i >= 3 ? u"true"_s : u"false"_s}))
            << "guess " << i;
    EXPECT_EQ(c.signInFrom(u"guess10"_s, office), u"wrong"_s);
    EXPECT_EQ(c.signInFrom(u"Secret1"_s, office), u"addr_locked"_s);
    EXPECT_EQ(c.counted(u"pair"_s, id + u"@"_s + office), u"10"_s);
    EXPECT_EQ(c.db.value(until, {id}), idUntil);

    // The user guesses the master password in its session: nine guesses are on record, its own
    // tenth locks the master's id from there.
    const QString self = lee.value(u"select host(inet_client_addr())"_s);
    const QString master = u"x:"_s + c.mid;
    ASSERT_TRUE(c.lock(u"id"_s, master));
    ASSERT_TRUE(c.db.exec(u"insert into korvo_signin_try(scope, subject, failures, first_at) "
                          "values ('pair', $1, 9, now())"_s,
                          {master + u"@"_s + self}));
    EXPECT_EQ(lee.value(u"select korvo_master_password_ok('guess10')"_s), u"f"_s);
    EXPECT_EQ(c.counted(u"pair"_s, master + u"@"_s + self), u"10"_s);
    EXPECT_EQ(lee.value(u"select korvo_master_password_ok('boss1')"_s), u"f"_s);
    c.db.exec(u"delete from korvo_signin_try where subject like $1"_s, {trialSubjects()});
}

// A failure counted while its lock is live (a check that read no lock just before another set
// it) keeps the lock as it stands: it neither ends it nor extends it, and it says so.
TEST(SignInCount, AFailureKeepsALiveLock)
{
    Seller c;
    const QString office = trialAddress(9, 1);
    const struct
    {
        QString scope;
        QString subject;
        int limit;
    } cases[] = {{u"pair"_s, u"m:%1@%2"_s.arg(c.mid, office), 10},
                 {u"addr"_s, office, 100},
                 {u"id"_s, u"m:"_s + c.mid, 50}};
    const QString until = u"select locked_until from korvo_signin_try "
                          "where scope = $1 and subject = $2"_s;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.scope.toStdString());
        ASSERT_TRUE(c.lock(k.scope, k.subject)) << qPrintable(c.db.error());
        const QString before = c.db.value(until, {k.scope, k.subject});
        const QString counted =
            c.db.value(u"select korvo_signin_bump($1, $2, $3::integer, interval '1 hour', "
                       "interval '1 hour', clock_timestamp())"_s,
                       {k.scope, k.subject, QString::number(k.limit)});
        EXPECT_GT(counted.toInt(), k.limit) << qPrintable(c.db.error());
        EXPECT_EQ(c.db.value(until, {k.scope, k.subject}), before);
    }
    EXPECT_EQ(c.signInFrom(u"Secret1"_s, office), u"addr_locked"_s);
    c.db.exec(u"delete from korvo_signin_try where subject like $1"_s, {trialSubjects()});
}

// A caller whose transaction reads an older snapshot than its statement sees every lock set
// since: a right password is refused when its id was locked from there meanwhile.
TEST(SignInCount, AnOldSnapshotSeesNewLocks)
{
    Seller c;
    const QString office = trialAddress(7, 1);
    const QString id = u"m:"_s + c.mid;
    ASSERT_EQ(c.signInFrom(u"Secret1"_s, office), u"ok"_s);
    PgSession caller(net().member1);
    ASSERT_TRUE(caller.exec(u"begin isolation level repeatable read"_s));
    ASSERT_EQ(caller.value(u"select count(*) from korvo_signin_try where subject = $1"_s,
                           {id + u"@"_s + office}),
              u"0"_s);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(c.count(id, false, office).value(0), u"wrong"_s);
    EXPECT_EQ(caller.value(u"select state from korvo_member_signin($1, 'Secret1', $2::inet)"_s,
                           {c.mid, office}),
              u"addr_locked"_s)
        << qPrintable(caller.error());
    caller.exec(u"rollback"_s);
    c.db.exec(u"delete from korvo_signin_try where subject like $1"_s, {trialSubjects()});
}

// An address locked by its failures stops the ids it never signed in, not those it did, so one
// stranger behind an office's shared address does not stop the office's own members: not at
// their server, not at the central server's lookup of the member (which learns the addresses
// from the session logins' renewals). Their wrong passwords are still counted.
TEST(SignInCount, AnAddressLockStopsOnlyIdsItNeverSignedIn)
{
    Seller c, d;
    const QString office = trialAddress(8, 1);
    ASSERT_EQ(c.signInFrom(u"Secret1"_s, office), u"ok"_s);
    ASSERT_TRUE(c.lock(u"addr"_s, office)) << qPrintable(c.db.error());
    EXPECT_EQ(c.signInFrom(u"Secret1"_s, office), u"ok"_s);
    EXPECT_EQ(d.signInFrom(u"Secret1"_s, office), u"addr_locked"_s);
    EXPECT_EQ(c.signInFrom(u"wrong"_s, office), u"wrong"_s);
    EXPECT_EQ(c.counted(u"pair"_s, u"m:%1@%2"_s.arg(c.mid, office)), u"1"_s);

    // The renewal of a session login tells the central server the client's address.
    PgSession base(net().base);
    const korvo::ServerSettings login = c.session();
    PgSession s(net().member1, login);
    const QString self = s.value(u"select host(inet_client_addr())"_s);
    EXPECT_EQ(
        base.value(u"select count(*) from korvo_signin_known where subject = $1 and addr = $2"_s,
                   {u"m:"_s + c.mid, self}),
        u"1"_s);
    ASSERT_TRUE(base.exec(u"insert into korvo_signin_known(subject, addr, last_ok) "
                          "values ($1, $2, now())"_s,
                          {u"m:"_s + c.mid, office}));
    ASSERT_TRUE(
        base.exec(u"insert into korvo_signin_try(scope, subject, failures, first_at, locked_until) "
                  "values ('addr', $1, 100, now(), now() + interval '15 minutes')"_s,
                  {office}));
    const QString lookup = u"select korvo_signin_lookup(true, $1, $2::inet)"_s;
    EXPECT_EQ(base.value(lookup, {c.mid, office}), u"t"_s) << qPrintable(base.error());
    EXPECT_EQ(base.value(lookup, {d.mid, office}), u"f"_s);
    for (PgSession *db : {&c.db, &base})
        db->exec(u"delete from korvo_signin_try where subject like $1"_s, {trialSubjects()});
    base.exec(u"delete from korvo_signin_known where subject in ($1, $2)"_s,
              {u"m:"_s + c.mid, u"m:"_s + d.mid});
}

// A test program clears at its start the high count of failures of its own address only: a lock
// that a test running alongside set on a trial address of its own stays. Trial addresses are
// written as the server writes them, so that they compare equal with what it keeps.
TEST(SignInCount, AProgramStartingLeavesOtherAddressesLocked)
{
    Seller c;
    const std::pair<int, int> pairs[] = {{0, 0}, {10, 1}, {4095, 4095}};
    for (const auto &[a, b] : pairs) {
        const QString address = trialAddress(a, b);
        EXPECT_EQ(c.db.value(u"select host($1::inet)"_s, {address}), address);
        EXPECT_EQ(c.db.value(u"select $1 like $2"_s, {address, trialSubjects()}), u"t"_s);
    }
    const QString office = trialAddress(10, 1);
    ASSERT_TRUE(c.lock(u"addr"_s, office)) << qPrintable(c.db.error());
    PgSession starting(net().member1);
    korvo::test::clearOwnAddressFailures(starting);
    EXPECT_EQ(c.counted(u"addr"_s, office), u"100"_s);
    EXPECT_EQ(c.signInFrom(u"Secret1"_s, office), u"addr_locked"_s);
    c.db.exec(u"delete from korvo_signin_try where subject like $1"_s, {trialSubjects()});
}

// The gate's lookups that tell ids apart count against the caller's address like failed
// sign-ins: an unknown member id, a taken id or registration number. Programs starting alongside
// clear a high count of this address only after the test has read it.
TEST(SignInCount, LookupsAreCounted)
{
    Seller c;
    const korvo::test::OwnAddressCountHold holdBase(net().base), holdMember(net().member1);
    ASSERT_TRUE(holdBase.ok() && holdMember.ok());
    PgSession gate(net().member1, gateSettings());
    PgSession base(net().base, gateSettings());
    const QString self = gate.value(u"select host(inet_client_addr())"_s);
    ASSERT_FALSE(self.isEmpty()) << qPrintable(gate.error());
    auto count = [&](const QString &at) {
        PgSession fixture(at);
        return fixture
            .value(u"select coalesce((select failures from korvo_signin_try "
                   "where scope = 'addr' and subject = $1), 0)"_s,
                   {self})
            .toInt();
    };
    const int atBase = count(net().base);
    EXPECT_EQ(base.value(u"select korvo_gate_member_server($1)"_s, {uniqueId(u"NO"_s)}), u""_s)
        << qPrintable(base.error());
    EXPECT_GE(count(net().base), atBase + 1);
    const int atMember = count(net().member1);
    EXPECT_EQ(gate.value(u"select korvo_gate_id_free($1, $2)"_s, {net().base, c.mid}), u"f"_s)
        << qPrintable(gate.error());
    EXPECT_GE(count(net().member1), atMember + 1);
}

// Session logins: an expired one acts for no member even while its role is still valid; a
// rolled-back sign-in leaves no login on any server; a renewal extends a live one on its
// server and the central one.
TEST(SignInCount, SessionLoginsEndWhenTheyShould)
{
    Seller c;
    const korvo::ServerSettings login = c.session();
    PgSession s(net().member1, login);
    ASSERT_EQ(s.value(u"select korvo_mid()"_s), c.mid);
    ASSERT_TRUE(
        c.db.exec(u"update korvo_session_login set expires_at = now() - interval '1 minute' "
                  "where rolname = $1"_s,
                  {login.user}));
    EXPECT_EQ(s.value(u"select coalesce(korvo_mid(), 'none')"_s), u"none"_s);
    EXPECT_FALSE(s.exec(u"select korvo_session_renew()"_s));

    PgSession gate(net().member1, gateSettings());
    ASSERT_TRUE(gate.exec(u"begin"_s));
    const QStringList rolled = gateCheck(gate, c.mid, u"Secret1"_s);
    ASSERT_EQ(rolled.value(0), u"ok"_s);
    ASSERT_TRUE(gate.exec(u"rollback"_s));
    for (const QString &at : {net().member1, net().base}) {
        PgSession r(at, gateSettings().withLogin(rolled.value(1), rolled.value(2)));
        EXPECT_FALSE(r.ok()) << at.toStdString();
    }

    const korvo::ServerSettings fresh = c.session();
    PgSession f(net().member1, fresh);
    PgSession base(net().base);
    ASSERT_TRUE(
        c.db.exec(u"update korvo_session_login set expires_at = now() + interval '1 minute' "
                  "where rolname = $1"_s,
                  {fresh.user}));
    EXPECT_FALSE(f.value(u"select korvo_session_renew()"_s).isEmpty()) << qPrintable(f.error());
    for (PgSession *db : {&c.db, &base})
        EXPECT_EQ(
            db->value(u"select expires_at > now() + interval '11 hours' from korvo_session_login "
                      "where rolname = $1"_s,
                      {fresh.user}),
            u"t"_s);
}

// A sign-in whose member password passed but whose user or master password was refused leaves
// no live login: the one its member step made ends at once, on the member's server and the
// central one, even when the caller rolls its transaction back. A login whose user signed in
// lives on through a wrong password typed later.
TEST(SignInCount, AFailedSignInLeavesNoLogin)
{
    Seller c;
    const struct Case
    {
        const char *what;
        QString before;   // run first in the attempt's session, when given
        QString call;
        bool rollback;
        bool ends;
    } cases[] = {
        {"a wrong user password", {}, u"korvo_user_signin('KIM1', 'wrong')"_s, false, true},
        {"a wrong master password", {}, u"korvo_master_signin('BOSS', 'wrong')"_s, false, true},
        {"a wrong user password, rolled back",
         {},
         u"korvo_user_signin('KIM1', 'wrong')"_s,
         true,
         true},
        {"a wrong password after the user signed in", u"select korvo_user_signin('KIM1', 'kim1')"_s,
         u"korvo_user_password_ok('LEE1', 'wrong')"_s, false, false},
        // The client ends an attempt that did not end signed in (a declined question, a refusal
        // of its own) itself, with or without a user signed in.
        {"the attempt ends its own login", {}, u"korvo_session_close()"_s, false, true},
        {"the attempt ends its own login after the user signed in, rolled back",
         u"select korvo_user_signin('KIM1', 'kim1')"_s, u"korvo_session_close()"_s, true, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const korvo::ServerSettings login = c.session();
        PgSession s(net().member1, login);
        PgSession base(net().base, login);
        ASSERT_EQ(s.value(u"select korvo_mid()"_s), c.mid) << qPrintable(s.error());
        ASSERT_TRUE(base.ok()) << qPrintable(base.error());
        if (!k.before.isEmpty()) {
            ASSERT_TRUE(s.exec(k.before)) << qPrintable(s.error());
        }
        ASSERT_TRUE(!k.rollback || s.exec(u"begin"_s));
        EXPECT_TRUE(s.exec(u"select "_s + k.call)) << qPrintable(s.error());
        ASSERT_TRUE(!k.rollback || s.exec(u"rollback"_s));
        // The attempt's own connection answers as no member; no new one is taken anywhere.
        EXPECT_EQ(s.value(u"select coalesce(korvo_mid(), 'none')"_s), k.ends ? u"none"_s : c.mid);
        EXPECT_EQ(base.exec(u"select 1"_s), !k.ends);
        for (const QString &at : {net().member1, net().base}) {
            PgSession again(at, login);
            EXPECT_EQ(again.ok() && again.value(u"select korvo_mid()"_s) == c.mid, !k.ends)
                << at.toStdString();
        }
    }
}

// A login whose client was cut between the member check and the user sign-in (no user signed
// in on it, no connection left) ends at the member's next sign-in once it has been left unused
// long enough, on both servers; a login with a connection, one a user signed in on and a young
// one stay.
TEST(SignInCount, ALoginLeftUnusedEndsAtTheNextSignIn)
{
    Seller c;
    const korvo::ServerSettings cut = c.session();
    const korvo::ServerSettings held = c.session();
    const korvo::ServerSettings user = c.session();
    const korvo::ServerSettings young = c.session();
    PgSession holding(net().member1, held);
    ASSERT_EQ(holding.value(u"select korvo_mid()"_s), c.mid) << qPrintable(holding.error());
    {
        PgSession u(net().member1, user);
        ASSERT_EQ(u.value(u"select state from korvo_user_signin('KIM1', 'kim1')"_s), u"ok"_s);
    }
    // Three of them were last renewed longer ago than an unused login may stay.
    ASSERT_TRUE(c.db.exec(u"update korvo_session_login set expires_at = expires_at - "
                          u"korvo_session_unused_life() - interval '1 minute' "
                          u"where rolname = any($1::text[])"_s,
                          {u"{%1,%2,%3}"_s.arg(cut.user, held.user, user.user)}))
        << qPrintable(c.db.error());
    c.session();
    PgSession base(net().base);
    const QString live = u"select count(*) from korvo_session_login "
                         u"where rolname = $1 and expires_at > now()"_s;
    const struct
    {
        const korvo::ServerSettings &login;
        const char *name;
        bool lives;
    } logins[] = {{cut, "cut", false},
                  {held, "held", true},
                  {user, "user", true},
                  {young, "young", true}};
    for (const auto &l : logins) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(c.db.value(live, {l.login.user}), l.lives ? u"1"_s : u"0"_s);
        EXPECT_EQ(base.value(live, {l.login.user}), l.lives ? u"1"_s : u"0"_s);
        PgSession again(net().member1, l.login);
        EXPECT_EQ(again.ok(), l.lives);
    }
}

// A password change ends the session logins it opened, on the member's server and the central
// one, and keeps the changing session: the member password ends every other login of the member,
// a user's password that user's other logins only.
TEST(SignInCount, APasswordChangeEndsItsLogins)
{
    Seller c;
    const korvo::ServerSettings changer = c.session();
    const korvo::ServerSettings other = c.session();
    PgSession a(net().member1, changer);
    PgSession b(net().member1, other);
    PgSession bBase(net().base, other);
    ASSERT_TRUE(bBase.ok()) << qPrintable(bBase.error());
    ASSERT_EQ(a.value(u"select korvo_member_password_change('Secret1', 'Secret2')"_s), u"t"_s)
        << qPrintable(a.error());
    a.exec(u"select korvo_xfer_settle()"_s);   // the new password's copy on the central server
    EXPECT_FALSE(b.exec(u"select 1"_s));
    EXPECT_FALSE(bBase.exec(u"select 1"_s));
    for (const QString &at : {net().member1, net().base}) {
        PgSession again(at, other);
        EXPECT_FALSE(again.ok() && again.value(u"select korvo_mid()"_s) == c.mid)
            << at.toStdString();
    }
    EXPECT_EQ(a.value(u"select korvo_mid()"_s), c.mid);

    const korvo::ServerSettings kim1 = gateLogin(c.mid, net().member1, u"Secret2"_s);
    const korvo::ServerSettings kim2 = gateLogin(c.mid, net().member1, u"Secret2"_s);
    const korvo::ServerSettings lee = gateLogin(c.mid, net().member1, u"Secret2"_s);
    PgSession k1(net().member1, kim1), k2(net().member1, kim2), l(net().member1, lee);
    ASSERT_EQ(k1.value(u"select state from korvo_user_signin('KIM1', 'kim1')"_s), u"ok"_s);
    ASSERT_EQ(k2.value(u"select state from korvo_user_signin('KIM1', 'kim1')"_s), u"ok"_s);
    ASSERT_EQ(l.value(u"select state from korvo_user_signin('LEE1', 'lee1')"_s), u"ok"_s);
    ASSERT_EQ(k1.value(u"select korvo_user_password_change('kim1', 'kim2')"_s), u"t"_s)
        << qPrintable(k1.error());
    EXPECT_FALSE(k2.exec(u"select 1"_s));
    EXPECT_EQ(l.value(u"select korvo_mid()"_s), c.mid);
    EXPECT_EQ(k1.value(u"select korvo_mid()"_s), c.mid);
}

// One member holds at most its cap of live session logins on a server: a sign-in at the cap
// ends the oldest idle login (its client connected once and has no connection now); when every
// login is in use or still waits for its client to connect, the sign-in is refused as full and
// ends none of them.
TEST(SignInCount, SessionLoginsPerMemberAreCapped)
{
    Seller c;
    const int cap = c.db.value(u"select korvo_session_cap()"_s).toInt();
    ASSERT_GT(cap, 0) << qPrintable(c.db.error());
    PgSession gate(net().member1, gateSettings());
    const QStringList first = gateCheck(gate, c.mid, u"Secret1"_s);
    PgSession inUse(net().member1, gateSettings().withLogin(first.value(1), first.value(2)));
    ASSERT_TRUE(inUse.ok());
    const korvo::ServerSettings idle = c.session();   // renewed, its connection closed
    QList<QStringList> waiting;
    for (int i = 2; i < cap; ++i) {
        waiting << gateCheck(gate, c.mid, u"Secret1"_s);
        ASSERT_EQ(waiting.last().value(0), u"ok"_s);
    }
    const QString live = u"select count(*) from korvo_session_login "
                         "where member_id = $1 and expires_at > now()"_s;
    EXPECT_EQ(c.db.value(live, {c.mid}).toInt(), cap);
    // At the cap: the idle login makes room.
    const QStringList last = gateCheck(gate, c.mid, u"Secret1"_s);
    EXPECT_EQ(last.value(0), u"ok"_s);
    PgSession ended(net().member1, idle);
    EXPECT_FALSE(ended.ok() && ended.value(u"select korvo_mid()"_s) == c.mid);
    // Nothing idle is left: refused as full, with the cap.
    const auto refused = gate.query(
        u"select state, coalesce(login, ''), opens from korvo_gate_member_check($1, 'Secret1')"_s,
        {c.mid});
    ASSERT_FALSE(refused.isEmpty()) << qPrintable(gate.error());
    EXPECT_EQ(refused.first(), (QStringList{u"full"_s, u""_s, QString::number(cap)}));
    EXPECT_EQ(c.db.value(live, {c.mid}).toInt(), cap);
    EXPECT_EQ(inUse.value(u"select korvo_mid()"_s), c.mid);
    // Logins issued before and not connected yet still connect.
    for (const QStringList &w : {waiting.first(), last}) {
        PgSession late(net().member1, gateSettings().withLogin(w.value(1), w.value(2)));
        EXPECT_EQ(late.value(u"select korvo_mid()"_s), c.mid) << qPrintable(late.error());
    }
}

// Sign-ins from one address run side by side: while one waits after its count (here on the
// session login table, held by the test), another from the same address is answered.
TEST(SignInCount, SignInsFromOneAddressRunSideBySide)
{
    Seller c, d;
    PgSession holder(net().member1);
    ASSERT_TRUE(holder.exec(u"begin"_s));
    ASSERT_TRUE(holder.exec(u"lock table korvo_session_login in share row exclusive mode"_s));
    std::atomic<bool> firstDone = false;
    QString firstState;
    std::thread first([&] {
        PgSession gate(net().member1, gateSettings());
        firstState = gateCheck(gate, c.mid, u"Secret1"_s).value(0);
        firstDone = true;
    });
    bool waiting = false;
    waitFor([&] {
        waiting = holder.value(u"select count(*) > 0 from pg_locks "
                               "where relation = 'korvo_session_login'::regclass and not granted"_s)
                  == u"t"_s;
        return waiting;
    });
    EXPECT_TRUE(waiting) << "the first sign-in was never seen waiting on the held table";
    // The second one is answered while the first still waits: seen done, never held up by the
    // table's lock.
    PgSession second(net().member1, gateSettings());
    const QString secondPid = second.value(u"select pg_backend_pid()::text"_s);
    std::atomic<bool> secondDone = false;
    QString secondState;
    std::thread other([&] {
        secondState = gateCheck(second, d.mid, u"wrong"_s).value(0);
        secondDone = true;
    });
    bool secondWaits = false;
    EXPECT_TRUE(waitFor([&] {
        secondWaits =
            holder.value(u"select pg_backend_pid() = any(pg_blocking_pids($1::int))"_s, {secondPid})
            == u"t"_s;
        return secondDone || secondWaits;
    })) << "the second sign-in was neither answered nor seen waiting";
    EXPECT_FALSE(secondWaits) << "the second sign-in waits for the first one";
    EXPECT_FALSE(firstDone);
    holder.exec(u"rollback"_s);
    other.join();
    first.join();
    EXPECT_EQ(secondState, u"wrong"_s);
    EXPECT_EQ(firstState, u"ok"_s);
}

// Twenty sign-ins of one member from one address run side by side: while one stands inside the
// making of its login (its transaction open), the other nineteen are answered and none waits
// for it. Cut there, it leaves no login behind.
TEST(SignInCount, SignInsOfOneMemberRunSideBySide)
{
    Seller c;
    c.session();   // the address signed the member in before, as an office's has
    QStringList heldAnswer;
    std::thread held([&] {
        PgSession gate(net().member1, gateSettings());
        gate.exec(u"select set_config('korvo.test_hold', 'session_made', false)"_s);
        heldAnswer = gateCheck(gate, c.mid, u"Secret1"_s);
    });
    PgSession watcher(net().member1);
    QString heldPid;
    EXPECT_TRUE(waitFor([&] {
        heldPid = watcher.value(u"select pid from pg_stat_activity "
                                "where application_name = 'korvo_hold:session_made'"_s);
        return !heldPid.isEmpty();
    }));

    constexpr int kOthers = 19;
    std::mutex guard;
    QList<QStringList> answers;
    std::atomic<int> done = 0;
    std::vector<std::thread> others;
    for (int i = 0; i < kOthers; ++i)
        others.emplace_back([&] {
            PgSession gate(net().member1, gateSettings());
            const QStringList answer = gateCheck(gate, c.mid, u"Secret1"_s);
            std::lock_guard lock(guard);
            answers << answer;
            ++done;
        });
    bool waited = false;
    waitFor([&] {
        waited = watcher.value(u"select count(*) > 0 from pg_stat_activity a "
                               "where $1::integer = any(pg_blocking_pids(a.pid))"_s,
                               {heldPid})
                 == u"t"_s;
        return waited || done == kOthers;
    });
    EXPECT_FALSE(waited) << "a sign-in waits for the held one";
    EXPECT_EQ(done, kOthers);
    EXPECT_TRUE(endSessionAtHold(watcher, u"korvo_gate"_s, u"session_made"_s));
    for (std::thread &t : others)
        t.join();
    held.join();
    ASSERT_EQ(answers.size(), kOthers);
    for (const QStringList &answer : answers)
        EXPECT_EQ(answer.value(0), u"ok"_s);
    EXPECT_NE(heldAnswer.value(0), u"ok"_s);
    EXPECT_EQ(c.db.value(u"select count(*) from korvo_session_login "
                         "where member_id = $1 and expires_at > now()"_s,
                         {c.mid}),
              QString::number(kOthers + 1));
}

// Every function that runs with its owner's rights names its search path, on every server.
TEST(SignInCount, SecurityDefinerFunctionsPinTheirSearchPath)
{
    for (const QString &at : {net().base, net().member1, net().member2}) {
        PgSession db(at);
        const auto open = db.query(uR"(
            select p.oid::regprocedure::text from pg_proc p
             where p.prosecdef
               and p.pronamespace not in ('pg_catalog'::regnamespace, 'information_schema'::regnamespace)
               and not exists (select 1 from unnest(coalesce(p.proconfig, '{}')) s
                                where s like 'search\_path=%')
             order by 1)"_s);
        QStringList names;
        for (const QStringList &row : open)
            names << row.first();
        EXPECT_TRUE(db.error().isEmpty()) << qPrintable(db.error());
        EXPECT_EQ(names, QStringList{}) << at.toStdString();
    }
}

// Passwords are hashed at the cost the server's settings name, and no login changes it for its
// own session: neither the member's session login nor the gate hashes more cheaply than the
// network does.
TEST(SignInCount, PasswordHashesTakeTheServersCost)
{
    Seller c;
    const QString cost = c.db.value(u"select current_setting('korvo_guard.password_cost')"_s);
    ASSERT_FALSE(cost.isEmpty()) << qPrintable(c.db.error());
    const QString prefix = u"$2a$%1$"_s.arg(cost.toInt(), 2, 10, QChar(u'0'));
    EXPECT_TRUE(c.db.value(u"select korvo_hash_password('kim1')"_s).startsWith(prefix));
    EXPECT_TRUE(c.db.value(u"select mpw from member where mid = $1"_s, {c.mid}).startsWith(prefix));
    PgSession member(net().member1, c.session());
    PgSession gate(net().member1, gateSettings());
    for (PgSession *login : {&member, &gate}) {
        EXPECT_FALSE(login->exec(u"set korvo_guard.password_cost = 4"_s));
        EXPECT_FALSE(login->exec(u"select set_config('korvo_guard.password_cost', '4', false)"_s));
        EXPECT_EQ(login->value(u"select current_setting('korvo_guard.password_cost')"_s), cost);
    }
}
