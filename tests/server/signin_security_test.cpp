// Passwords reach the servers only through the counted checks: no login takes a member password,
// failures lock the caller's address long before the id, and user administration, shared keys,
// notices and large objects are guarded on the server.
#include "tests/support/testnet.h"
#include "tests/support/gatelogin.h"
#include "tests/support/qstringprint.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::gateLogin;
using korvo::test::gateSettings;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::trialAddress;
using korvo::test::trialSubjects;
using korvo::test::uniqueId;

namespace {

// A member on member server 1 with a master (BOSS / boss1) and two users: KIM1 (kim1, full
// rights on the users window) and LEE1 (lee1, view only there).
struct Company
{
    QString mid = uniqueId(u"PW"_s);
    PgSession db{net().member1};

    Company()
    {
        const QStringList setup = {
            u"insert into member(mid, mpw, mmsid, mmspw, mchk) values ($1, 'Secret1', 'BOSS', 'boss1', '0')"_s,
            u"insert into puser(member_mid, puid, pupw, pcuse) values ($1, 'KIM1', 'kim1', '0'), ($1, 'LEE1', 'lee1', '0')"_s,
            u"insert into menulimit values ($1, '11', 'KIM1', 'PUser', '0'), ($1, '11', 'LEE1', 'PUser', '1')"_s};
        for (const QString &sql : setup)
            EXPECT_TRUE(db.exec(sql, {mid})) << qPrintable(db.error());
    }
    // A session of the member, signed in through the gate.
    korvo::ServerSettings session() { return gateLogin(mid, net().member1, u"Secret1"_s); }
};

// The gate's member check with a given client address (the gate itself takes the caller's).
QStringList signInFrom(PgSession &db, const QString &mid, const QString &pw, const QString &addr)
{
    const auto rows =
        db.query(u"select state, coalesce(opens, '') from korvo_member_signin($1, $2, $3::inet)"_s,
                 {mid, pw, addr});
    return rows.isEmpty() ? QStringList{db.error()} : rows.first();
}

}   // namespace

// No login takes a member password, on any server: not the member id, not any old role name;
// and after a sign-in no role name spells the member id.
TEST(SignInSecurity, NoLoginTakesTheMemberPassword)
{
    Company c;
    const korvo::ServerSettings session = c.session();
    for (const QString &address : {net().base, net().member1, net().member2}) {
        SCOPED_TRACE(address.toStdString());
        for (const QString &user : {c.mid, u"km_"_s + c.mid, c.mid.toLower()}) {
            PgSession direct(address, gateSettings().withLogin(user, u"Secret1"_s));
            EXPECT_FALSE(direct.ok()) << user.toStdString();
        }
        PgSession fixture(address);
        EXPECT_EQ(
            fixture.value(u"select count(*) from pg_roles where rolname ilike '%' || $1 || '%'"_s,
                          {c.mid}),
            u"0"_s);
    }
    // The session login works on the member's server and on the base server, as the member.
    for (const QString &address : {net().member1, net().base}) {
        PgSession s(address, session);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        EXPECT_EQ(s.value(u"select korvo_mid()"_s), c.mid);
    }
    // Two computers of one member at once: two sessions, both working.
    PgSession first(net().member1, session), second(net().member1, c.session());
    EXPECT_EQ(first.value(u"select korvo_mid()"_s), c.mid);
    EXPECT_EQ(second.value(u"select korvo_mid()"_s), c.mid);
}

// An unknown id, a wrong password and a member without a stored password get the same answer.
TEST(SignInSecurity, UnknownIdAndWrongPasswordAnswerAlike)
{
    Company c;
    const QString empty = uniqueId(u"PE"_s);
    ASSERT_TRUE(c.db.exec(u"insert into member(mid, mpw) values ($1, null)"_s, {empty}));
    PgSession gate(net().member1, gateSettings());
    const QString sql =
        u"select state, login, password, opens from korvo_gate_member_check($1, $2)"_s;
    const auto unknown = gate.query(sql, {uniqueId(u"PX"_s), u"Secret1"_s});
    const auto wrong = gate.query(sql, {c.mid, u"Secret2"_s});
    const auto noPassword = gate.query(sql, {empty, QString()});
    const auto emptyText = gate.query(sql, {empty, u""_s});
    ASSERT_EQ(unknown.size(), 1) << qPrintable(gate.error());
    EXPECT_EQ(unknown.first().value(0), u"wrong"_s);
    EXPECT_EQ(wrong, unknown);
    EXPECT_EQ(noPassword, unknown);
    EXPECT_EQ(emptyText, unknown);
    // The gate reads no roles that would name members, and no sign-in table.
    EXPECT_FALSE(gate.exec(u"select * from korvo_session_login"_s));
    EXPECT_FALSE(gate.exec(u"select * from korvo_signin_try"_s));
    gateLogin(c.mid, net().member1, u"Secret1"_s);   // clears this id's count from this address
}

// Ten wrong passwords from one address lock the member from that address, not elsewhere: the
// right password from there is refused as locked (with the time it opens), from another address
// it works. The id itself is locked only after many more failures from many addresses.
TEST(SignInSecurity, AStrangerLocksHisAddressNotTheMember)
{
    Company c;
    auto *random = QRandomGenerator::global();
    const QString attacker = trialAddress(20, random->bounded(4096));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(signInFrom(c.db, c.mid, u"guess%1"_s.arg(i), attacker).value(0), u"wrong"_s);
    const QStringList locked = signInFrom(c.db, c.mid, u"Secret1"_s, attacker);
    EXPECT_EQ(locked.value(0), u"addr_locked"_s);
    EXPECT_FALSE(locked.value(1).isEmpty());
    EXPECT_EQ(signInFrom(c.db, c.mid, u"Secret1"_s, trialAddress(21, 1)).value(0), u"ok"_s);

    // Two failures from each of many addresses (none of them slowed): the id locks at 50.
    const QString other = uniqueId(u"PL"_s);
    ASSERT_TRUE(c.db.exec(u"insert into member(mid, mpw) values ($1, 'Right1')"_s, {other}));
    for (int a = 0; a < 25; ++a)
        for (int i = 0; i < 2; ++i)
            signInFrom(c.db, other, u"x"_s, trialAddress(22, a));
    const QStringList idLocked = signInFrom(c.db, other, u"Right1"_s, trialAddress(23, 1));
    EXPECT_EQ(idLocked.value(0), u"id_locked"_s);
    EXPECT_FALSE(idLocked.value(1).isEmpty());
    // Leave no locked address behind.
    c.db.exec(u"delete from korvo_signin_try where subject like $1"_s, {trialSubjects()});
}

// The master change counts its check like the sign-in: wrong old passwords are counted.
TEST(SignInSecurity, MasterChangeIsCounted)
{
    Company c;
    PgSession s(net().member1, c.session());
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    EXPECT_EQ(s.value(u"select korvo_master_change($1, 'BOSS', 'nope', 'BOSS2', 'new1')"_s,
                      {c.mid}),
              u"old"_s);
    EXPECT_EQ(
        c.db.value(u"select failures from korvo_signin_try where scope = 'id' and subject = $1"_s,
                   {u"x:"_s + c.mid}),
        u"1"_s);
    EXPECT_EQ(s.value(u"select korvo_master_change($1, 'BOSS', 'boss1', 'BOSS2', 'new1')"_s,
                      {c.mid}),
              u""_s);
}

// Users are the administrator's: a view-only user sets no other user's password or rights even
// with the master password; the master does; a user changes its own with the old one.
TEST(SignInSecurity, UserAdministrationNeedsTheAdministrator)
{
    Company c;
    const QString kimHash =
        c.db.value(u"select pupw from puser where member_mid = $1 and puid = 'KIM1'"_s, {c.mid});

    PgSession lee(net().member1, c.session());
    ASSERT_EQ(lee.value(u"select state from korvo_user_signin('LEE1', 'lee1')"_s), u"ok"_s);
    EXPECT_EQ(lee.value(u"select korvo_master_password_ok('boss1')"_s), u"t"_s);
    EXPECT_FALSE(lee.exec(u"select korvo_user_password_set($1, 'KIM1', 'mine')"_s, {c.mid}));
    EXPECT_FALSE(
        lee.exec(u"update puser set pupw = 'mine' where member_mid = $1 and puid = 'KIM1'"_s,
                 {c.mid}));
    EXPECT_FALSE(
        lee.exec(u"update menulimit set mnlimit = '0' where puser_member_mid = $1"_s, {c.mid}));
    EXPECT_FALSE(
        lee.exec(u"insert into puser(member_mid, puid, pupw) values ($1, 'NEW1', 'x')"_s, {c.mid}));
    EXPECT_TRUE(lee.exec(u"set role korvo_member"_s)) << qPrintable(lee.error());
    EXPECT_FALSE(
        lee.exec(u"update puser set pupw = 'mine' where member_mid = $1 and puid = 'KIM1'"_s,
                 {c.mid}));
    EXPECT_TRUE(lee.exec(u"reset role"_s));
    EXPECT_EQ(c.db.value(u"select pupw from puser where member_mid = $1 and puid = 'KIM1'"_s,
                         {c.mid}),
              kimHash);
    // The sign-in's own bookkeeping stays open to every session.
    EXPECT_TRUE(
        lee.exec(u"update puser set puauthkey = '1' where member_mid = $1 and puid = 'KIM1'"_s,
                 {c.mid}))
        << qPrintable(lee.error());
    // Its own password: only with the old one.
    EXPECT_EQ(lee.value(u"select korvo_user_password_change('nope', 'lee2')"_s), u"f"_s);
    EXPECT_EQ(lee.value(u"select korvo_user_password_change('lee1', 'lee2')"_s), u"t"_s);

    PgSession boss(net().member1, c.session());
    ASSERT_EQ(boss.value(u"select state from korvo_master_signin('BOSS', 'BOSS1 ')"_s), u"ok"_s);
    EXPECT_EQ(boss.value(u"select korvo_user_password_set($1, 'KIM1', 'kim2')"_s, {c.mid}), u"t"_s)
        << qPrintable(boss.error());
    EXPECT_TRUE(
        boss.exec(u"update menulimit set mnlimit = '0' where puser_member_mid = $1"_s, {c.mid}))
        << qPrintable(boss.error());
    PgSession kim(net().member1, c.session());
    EXPECT_EQ(kim.value(u"select state from korvo_user_signin('KIM1', 'kim2')"_s), u"ok"_s);
}

// Keys members insert are drawn by the server: an explicit link key is refused, and every table
// a member may insert into keys its rows per member or by an identity the server always draws.
TEST(SignInSecurity, NoMemberSpoilsAnotherMembersKeys)
{
    Company c;
    PgSession s(net().member1, c.session());
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    EXPECT_FALSE(
        s.exec(u"insert into relslip (rsid, rmid, slipkind_slcode, slipkind_slcode_rnkind) "
               "values (999999999, $1, '11', '12')"_s,
               {c.mid}));
    EXPECT_TRUE(s.exec(u"insert into relslip (rmid, slipkind_slcode, slipkind_slcode_rnkind) "
                       "values ($1, '11', '12')"_s,
                       {c.mid}))
        << qPrintable(s.error());
    // Overriding the identity does not give the member its key either.
    const QString drawn =
        s.value(u"insert into relslip (rsid, rmid, slipkind_slcode, slipkind_slcode_rnkind) "
                "overriding system value values (999999999, $1, '11', '12') returning rsid"_s,
                {c.mid});
    EXPECT_NE(drawn, u"999999999"_s) << qPrintable(s.error());
    c.db.exec(u"delete from relslip where rmid = $1"_s, {c.mid});
    EXPECT_FALSE(
        s.exec(u"insert into korvo_signup_number (eno, member_mid) values ('999-99-99999', $1)"_s,
               {c.mid}));

    // Tables members may insert into whose primary key neither holds the member column nor is
    // an identity the server always draws. Each is listed with why its key is not shared.
    const QStringList allowed = {};
    for (const QString &address : {net().base, net().member1}) {
        PgSession db(address);
        const auto shared = db.query(uR"(
            select c.relname
              from pg_class c join pg_index i on i.indrelid = c.oid and i.indisprimary
             where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p')
               and has_table_privilege('korvo_member', c.oid, 'insert')
               and (not c.relrowsecurity
                    or exists (select 1 from pg_policy p
                                where p.polrelid = c.oid and p.polcmd in ('a', '*')
                                  and ('{0}'::oid[] @> p.polroles
                                       or 'korvo_member'::regrole = any(p.polroles))))
               and not exists (select 1 from pg_attribute a
                                where a.attrelid = c.oid and a.attnum = any(i.indkey)
                                  and (a.attname = 'mid' or a.attname like '%mid'))
               and exists (select 1 from pg_attribute a
                            where a.attrelid = c.oid and a.attnum = any(i.indkey)
                              and a.attidentity <> 'a')
             order by 1)"_s);
        QStringList names;
        for (const QStringList &row : shared)
            names << row.first();
        EXPECT_EQ(names, allowed) << address.toStdString() << ": " << db.error().toStdString();
    }
}

// The receiver of a notice sets its read mark and nothing else, and deletes nothing of the
// sender's.
TEST(SignInSecurity, TheReceiverOfANoticeOnlyMarksItRead)
{
    Company sender;
    Company receiver;
    ASSERT_TRUE(
        sender.db.exec(u"insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk) "
                       "values ($1, 'S1', '20261201', '1', 'F1', $2, 'hello', '0')"_s,
                       {sender.mid, receiver.mid}));
    PgSession r(net().member1, receiver.session());
    ASSERT_TRUE(r.ok()) << qPrintable(r.error());
    EXPECT_FALSE(
        r.exec(u"update usernotice set userdesc = 'changed' where mid = $1"_s, {sender.mid}));
    EXPECT_FALSE(
        r.exec(u"update usernotice set mid = $2 where mid = $1"_s, {sender.mid, receiver.mid}));
    EXPECT_EQ(r.value(u"with c as (update usernotice set viewchk = '1' where mid = $1 returning 1) "
                      "select count(*) from c"_s,
                      {sender.mid}),
              u"1"_s)
        << qPrintable(r.error());
    // Deleting takes it off the receiver's list only.
    EXPECT_TRUE(r.exec(u"delete from usernotice where mid = $1"_s, {sender.mid}))
        << qPrintable(r.error());
    EXPECT_EQ(r.value(u"select count(*) from usernotice where mid = $1"_s, {sender.mid}), u"0"_s);
    EXPECT_EQ(sender.db.value(u"select userdesc || viewchk from usernotice where mid = $1"_s,
                              {sender.mid}),
              u"hello1"_s);
    PgSession s(net().member1, sender.session());
    EXPECT_EQ(s.value(u"select count(*) from usernotice where mid = $1"_s, {sender.mid}), u"1"_s);
}

// Large objects: neither the gate nor a member makes one; the maintenance login may.
TEST(SignInSecurity, OnlyMaintenanceMakesLargeObjects)
{
    Company c;
    PgSession gate(net().member1, gateSettings());
    PgSession member(net().member1, c.session());
    for (const QString &sql :
         {u"select lo_create(0)"_s, u"select lo_creat(-1)"_s, u"select lo_from_bytea(0, 'x')"_s}) {
        EXPECT_FALSE(gate.exec(sql)) << sql.toStdString();
        EXPECT_FALSE(member.exec(sql)) << sql.toStdString();
    }
    const QString oid = c.db.value(u"select lo_create(0)"_s);
    EXPECT_FALSE(oid.isEmpty()) << qPrintable(c.db.error());
    c.db.exec(u"select lo_unlink($1::oid)"_s, {oid});
}
