// What the logins of the client may and may not do on the servers: each member sees and changes
// only its own rows, the gate can only sign in, and neither reaches secrets, links or the schema.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

// The tables of a server that hold member data, each with the column naming the member.
QList<QStringList> memberTables(PgSession &db)
{
    return db.query(uR"(
        select c.relname,
               (select a.attname from pg_attribute a
                 where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
                   and (a.attname = 'mid' or a.attname like '%mid')
                 order by a.attnum limit 1)
          from pg_class c
         where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p')
           and exists (select 1 from pg_attribute a
                        where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
                          and (a.attname = 'mid' or a.attname like '%mid'))
         order by 1)"_s);
}

// An insert of one row of `table` for member `mid`: the member column gets the id, every other
// column without a default that may not be NULL a value of its type. Identity columns draw their
// own value: a fixed one would take a key the table's next row is going to draw.
QString insertFor(PgSession &db, const QString &table, const QString &memberCol, const QString &mid,
                  const QString &tag)
{
    const auto cols = db.query(uR"(
        select a.attname, format_type(a.atttypid, a.atttypmod), t.typcategory,
               coalesce(nullif(a.atttypmod, -1) - 4, 10)
          from pg_attribute a join pg_type t on t.oid = a.atttypid
         where a.attrelid = $1::regclass and a.attnum > 0 and not a.attisdropped
           and (a.attnotnull and not a.atthasdef and a.attidentity = '' or a.attname = $2)
         order by a.attnum)"_s,
                               {table, memberCol});
    QStringList names, values;
    for (const QStringList &c : cols) {
        QString v;
        if (c[0] == memberCol)
            v = u"'%1'"_s.arg(mid);
        else if (c[2] == u"N"_s)
            v = u"1"_s;
        else if (c[2] == u"S"_s)
            v = u"'%1'"_s.arg(tag.left(qMax(1, c[3].toInt())));
        else if (c[2] == u"D"_s)
            v = u"now()"_s;
        else if (c[2] == u"B"_s)
            v = u"false"_s;
        else
            v = u"''"_s;
        names << u"\"%1\""_s.arg(c[0]);
        values << u"%1::%2"_s.arg(v, c[1]);
    }
    return u"insert into \"%1\" (%2) values (%3)"_s.arg(table, names.join(u", "_s),
                                                        values.join(u", "_s));
}

}   // namespace

// Every table with a member column carries row-level security with a policy, on every server.
TEST(Security, EveryTableWithMemberDataHasAPolicy)
{
    for (const QString &address : {net().base, net().member1, net().member2}) {
        PgSession db(address);
        ASSERT_TRUE(db.ok()) << qPrintable(db.error());
        const auto tables = memberTables(db);
        ASSERT_GT(tables.size(), 20);
        for (const QStringList &t : tables) {
            EXPECT_EQ(db.value(u"select relrowsecurity from pg_class where oid = $1::regclass"_s,
                               {t[0]}),
                      u"t"_s)
                << t[0].toStdString() << " on " << address.toStdString();
            EXPECT_NE(db.value(u"select count(*) from pg_policy where polrelid = $1::regclass"_s,
                               {t[0]}),
                      u"0"_s)
                << t[0].toStdString() << " has no policy";
        }
    }
}

// Signed in as one member, no statement reads or changes a row of another member: for every
// table with member data, a row of the other member is invisible, cannot be updated or
// deleted, and no row can be added in its name.
TEST(Security, AMemberNeitherSeesNorChangesAnotherMembersRows)
{
    for (const QString &address : {net().member1, net().base}) {
        SCOPED_TRACE(address.toStdString());
        PgSession fixture(address);
        const QString me = uniqueId(u"RA"_s), other = uniqueId(u"RB"_s);
        PgSession mine(address, memberLogin(me, address));
        ASSERT_TRUE(mine.ok()) << qPrintable(mine.error());

        int tried = 0;
        for (const QStringList &t : memberTables(fixture)) {
            const QString &table = t[0], &col = t[1];
            SCOPED_TRACE(table.toStdString());
            // The other member's row, written by the maintenance login.
            if (!fixture.exec(insertFor(fixture, table, col, other, uniqueId(u"x"_s, 40))))
                continue;   // a table whose rows need more than this (checked by its own tests)
            ++tried;
            const QString count =
                u"select count(*) from \"%1\" where \"%2\" = $1"_s.arg(table, col);
            const QString before = fixture.value(count, {other});
            // Company records and the standard material list are read by every member (their
            // policies say so); nothing else of another member is seen.
            // (A table the member may not read at all sees nothing either.)
            const bool readByAll =
                fixture.value(
                    u"select count(*) from pg_policies where tablename = $1 and cmd = 'SELECT' "
                    "and qual = 'true'"_s,
                    {table})
                != u"0"_s;
            if (!readByAll) {
                const QString seen = mine.value(count, {other});
                EXPECT_TRUE(seen.isNull() || seen == u"0"_s) << "saw " << seen.toStdString();
            }
            const QString rows = mine.value(
                u"with c as (update \"%1\" set \"%2\" = \"%2\" where \"%2\" = $1 returning 1) "
                "select count(*) from c"_s.arg(table, col),
                {other});
            EXPECT_TRUE(rows.isNull() || rows == u"0"_s) << "updated " << rows.toStdString();
            const QString gone =
                mine.value(u"with c as (delete from \"%1\" where \"%2\" = $1 returning 1) "
                           "select count(*) from c"_s.arg(table, col),
                           {other});
            EXPECT_TRUE(gone.isNull() || gone == u"0"_s) << "deleted " << gone.toStdString();
            EXPECT_FALSE(mine.exec(insertFor(fixture, table, col, other, uniqueId(u"y"_s, 40))))
                << "inserted in another member's name";
            EXPECT_EQ(fixture.value(count, {other}), before);
        }
        EXPECT_GT(tried, 10);
    }
}

// The row rules read the session's member from korvo_session_member_id(), which the server's
// guard answers from its own table of session logins and keeps between statements: a member gets
// its own login's member and nothing else, and no statement of its own (taking another login as
// its role or session, its group's role, any setting) makes it another member. Another login's
// end leaves it as it is; its own expiry or sign-out ends it for the next statement of the same
// connection, inside an open transaction too.
TEST(Security, TheSessionsMemberIsTheServersAlone)
{
    const QString address = net().member1;
    PgSession fixture(address);
    const QString me = uniqueId(u"SM"_s), other = uniqueId(u"SO"_s);
    const korvo::ServerSettings myLogin = memberLogin(me, address);
    const korvo::ServerSettings otherLogin = memberLogin(other, address);
    PgSession mine(address, myLogin);
    PgSession theirs(address, otherLogin);
    ASSERT_TRUE(mine.ok() && theirs.ok()) << qPrintable(mine.error() + theirs.error());
    for (const QString &mid : {me, other})
        ASSERT_TRUE(fixture.exec(
            u"insert into customer (member_mid, ccode, cname) values ($1, 'C1', 'x')"_s, {mid}))
            << qPrintable(fixture.error());
    const QString member = u"select coalesce(korvo_session_member_id(), '-')"_s;
    const QString seen = u"select count(*) from customer where member_mid = $1"_s;
    ASSERT_EQ(theirs.value(seen, {other}), u"1"_s);
    EXPECT_EQ(mine.value(member), me);
    EXPECT_EQ(mine.value(u"select korvo_mid()"_s), me);

    // Refused, or done without changing whom the session acts for.
    const QStringList tried = {
        u"set role %1"_s.arg(otherLogin.user),
        u"set session authorization %1"_s.arg(otherLogin.user),
        u"set role korvo_member"_s,
        u"set search_path = pg_temp, public"_s,
        u"set korvo.member_id = '%1'"_s.arg(other),
        u"select set_config('korvo_guard.member_id', '%1', false)"_s.arg(other),
        u"set application_name = '%1'"_s.arg(other),
        u"update korvo_session_login set member_id = '%1' where rolname = session_user"_s.arg(
            other),
        u"create function pg_temp.korvo_session_member_id() returns text"
        " language sql as $$ select '%1'::text $$"_s.arg(other),
    };
    for (const QString &sql : tried) {
        mine.exec(sql);
        mine.exec(u"rollback"_s);
        EXPECT_EQ(mine.value(member), me) << sql.toStdString();
        EXPECT_EQ(mine.value(seen, {other}), u"0"_s) << sql.toStdString();
        EXPECT_EQ(mine.value(seen, {me}), u"1"_s) << sql.toStdString();
    }
    mine.exec(u"reset all"_s);
    mine.exec(u"reset role"_s);
    // The gate has no member to read.
    PgSession gate(address, korvo::test::gateSettings());
    EXPECT_FALSE(gate.exec(u"select korvo_session_member_id()"_s));

    // The other login expires while its transaction is open: its next statement is no member's.
    ASSERT_TRUE(theirs.exec(u"begin"_s));
    EXPECT_EQ(theirs.value(member), other);
    ASSERT_TRUE(fixture.exec(
        u"update korvo_session_login set expires_at = '-infinity' where rolname = $1"_s,
        {otherLogin.user}));
    EXPECT_EQ(theirs.value(member), u"-"_s);
    EXPECT_EQ(theirs.value(seen, {other}), u"0"_s);
    theirs.exec(u"commit"_s);
    EXPECT_EQ(theirs.value(seen, {other}), u"0"_s);
    // ... which leaves this one's as it was.
    EXPECT_EQ(mine.value(member), me);
    EXPECT_EQ(mine.value(seen, {me}), u"1"_s);

    // Signed out in the middle of a transaction: the connection stays, as no member.
    ASSERT_TRUE(mine.exec(u"begin"_s));
    EXPECT_EQ(mine.value(seen, {me}), u"1"_s);
    ASSERT_TRUE(mine.exec(u"select korvo_session_close()"_s)) << qPrintable(mine.error());
    EXPECT_EQ(mine.value(member), u"-"_s);
    EXPECT_EQ(mine.value(seen, {me}), u"0"_s);
    mine.exec(u"commit"_s);
    EXPECT_EQ(mine.value(u"select coalesce(korvo_mid(), '-')"_s), u"-"_s);
    EXPECT_EQ(mine.value(seen, {me}), u"0"_s);
    fixture.exec(u"delete from customer where member_mid = any($1::text[])"_s,
                 {u"{%1,%2}"_s.arg(me, other)});
}

// A document addressed to a member on the same server is read by that member where it is (it is
// not copied) once it is sent: the header and its lines, read only. A third member sees none of
// it, and the receiver sees nothing of a draft.
TEST(Security, TheReceiverReadsWhatIsAddressedToIt)
{
    const QString address = net().member1;
    PgSession fixture(address);
    const QString from = uniqueId(u"DF"_s), to = uniqueId(u"DT"_s), third = uniqueId(u"DX"_s);
    const QString date = u"20261201"_s;
    // Header and line of each kind, sent by `from` ($1) on `date` ($2) to `to` ($3).
    const QStringList setup = {
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smmid, smchk) values ($1, 'S1', $2, '0001', $3, '1')"_s,
        u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, supmast_smno, sdsno) values ($1, 'S1', $2, '0001', 1)"_s,
        u"insert into estmast (member_mid, emdate, emno, emfmid, emchk) values ($1, $2, '0001', $3, '5')"_s,
        u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno) values ($1, $2, '0001', 1)"_s,
        u"insert into ordmast (site_member_mid, site_scode, omdate, omno, ommid, omchk) values ($1, 'S1', $2, '0001', $3, '0')"_s,
        u"insert into orddetail (ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate, ordmast_omno, odsno) values ($1, 'S1', $2, '0001', 1)"_s,
        u"insert into favmast (member_mid, fmscode, fmdate, fmno) values ($1, 'S1', $2, '0001')"_s,
        u"insert into favdetail (favmast_member_mid, favmast_fmscode, favmast_fmdate, favmast_fmno, fdsno) values ($1, 'S1', $2, '0001', 1)"_s,
        u"insert into assest (aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk) values ($1, 'S1', $2, '0001', 'C001', $3, '1')"_s};
    for (const QString &sql : setup) {
        const bool addressed = sql.contains(u"$3"_s);
        ASSERT_TRUE(fixture.exec(sql, addressed ? QList<std::optional<QString>>{from, date, to}
                                                : QList<std::optional<QString>>{from, date}))
            << qPrintable(fixture.error());
    }

    struct Table
    {
        QString name, owner;
    };
    const QList<Table> tables = {{u"supmast"_s, u"site_member_mid"_s},
                                 {u"supdetail"_s, u"supmast_site_member_mid"_s},
                                 {u"estmast"_s, u"member_mid"_s},
                                 {u"estdetail"_s, u"estmast_member_mid"_s},
                                 {u"ordmast"_s, u"site_member_mid"_s},
                                 {u"orddetail"_s, u"ordmast_site_member_mid"_s},
                                 {u"favmast"_s, u"member_mid"_s},
                                 {u"favdetail"_s, u"favmast_member_mid"_s},
                                 {u"assest"_s, u"aefmid"_s}};
    PgSession receiver(address, memberLogin(to, address));
    PgSession outsider(address, memberLogin(third, address));
    ASSERT_TRUE(receiver.ok() && outsider.ok()) << qPrintable(receiver.error() + outsider.error());
    for (const Table &t : tables) {
        SCOPED_TRACE(t.name.toStdString());
        const QString count = u"select count(*) from %1 where %2 = $1"_s.arg(t.name, t.owner);
        EXPECT_EQ(receiver.value(count, {from}), u"1"_s);
        EXPECT_EQ(outsider.value(count, {from}), u"0"_s);
        EXPECT_EQ(receiver.value(u"with c as (update %1 set %2 = %2 where %2 = $1 returning 1) "
                                 "select count(*) from c"_s.arg(t.name, t.owner),
                                 {from}),
                  u"0"_s);
        EXPECT_EQ(receiver.value(u"with c as (delete from %1 where %2 = $1 returning 1) "
                                 "select count(*) from c"_s.arg(t.name, t.owner),
                                 {from}),
                  u"0"_s);
        EXPECT_EQ(fixture.value(count, {from}), u"1"_s);
    }
    // Back to drafts (and a recipient not delivered to): the receiver sees nothing any more.
    for (const QString &sql : {u"update supmast set smchk = '3' where site_member_mid = $1"_s,
                               u"update estmast set emchk = '4' where member_mid = $1"_s,
                               u"update ordmast set omchk = null where site_member_mid = $1"_s,
                               u"update assest set aechk = '3' where aefmid = $1"_s})
        ASSERT_TRUE(fixture.exec(sql, {from})) << qPrintable(fixture.error());
    for (const Table &t : tables) {
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_EQ(receiver.value(u"select count(*) from %1 where %2 = $1"_s.arg(t.name, t.owner),
                                 {from}),
                  u"0"_s);
    }
    for (const Table &t : tables)
        fixture.exec(u"delete from %1 where %2 = $1"_s.arg(t.name, t.owner), {from});
}

// Neither the gate nor a member reads passwords, keys or secrets, links to other servers, makes
// roles, objects or triggers, or writes the server map.
TEST(Security, ClientLoginsReachNoSecretLinkOrSchema)
{
    const QString mid = uniqueId(u"RS"_s);
    PgSession fixture(net().member1);
    ASSERT_TRUE(
        fixture.exec(u"insert into member(mid, mpw, mserver) values ($1, 'pw', 'korvo-m1')"_s,
                     {mid}));
    PgSession gate(net().member1, korvo::test::gateSettings());
    PgSession member(net().member1, memberLogin(mid, net().member1));
    ASSERT_TRUE(gate.ok()) << qPrintable(gate.error());
    ASSERT_TRUE(member.ok()) << qPrintable(member.error());

    const QStringList refused = {
        u"select mpw from member"_s,
        u"select mmspw from member"_s,
        u"select mauthkey from member"_s,
        u"select * from member"_s,
        u"select pupw from puser"_s,
        u"select ehostid, ehostpw from enter"_s,
        u"select * from korvo_secret"_s,
        u"select * from korvo_signin_try"_s,
        u"select * from korvo_session_login"_s,
        // What only the server's functions write: a forged note of a deleted notice would hide
        // a forged copy from the operator's check, a hold or a pending row would block numbers
        // or stock figures of others.
        u"insert into korvo_notice_deleted (mid, sid, sdate, no, fid, tmid, digest) values "
        "('%1', 'A', '20260101', '1', 'A', 'ZZ', 'x')"_s.arg(mid),
        u"select * from korvo_notice_deleted"_s,
        u"select * from korvo_notice_refused"_s,
        u"select * from korvo_numbering_hold"_s,
        u"select * from korvo_stock_pending"_s,
        // A forged mark of a queued fold would keep the member's changes from the totals.
        u"insert into korvo_commit_queued (job, xid) values ('stock_fold', pg_current_xact_id())"_s,
        u"select korvo_commit_due('stock_fold')"_s,
        u"update korvo_session_login set member_id = 'ZZ'"_s,
        u"insert into korvo_signup_number (eno, member_mid) values ('000-00-00000', '%1')"_s.arg(
            mid),
        u"select korvo_session_issue('%1')"_s.arg(mid),
        u"select * from korvo_member_signin('%1', 'pw', '10.0.0.1')"_s.arg(mid),
        u"select * from korvo_signin_check('m:%1', true, '10.0.0.1')"_s.arg(mid),
        u"select korvo_peer_session_open('kss_000000000000000000000000', '%1', 'SCRAM-SHA-256$x', now())"_s
            .arg(mid),
        u"select lo_create(0)"_s,
        u"select korvo_link('%1')"_s.arg(net().member2),
        u"select dblink_connect('x', 'host=%1 dbname=ubo')"_s.arg(net().member2),
        u"select * from dblink('host=%1 dbname=ubo', 'select 1') as t(a int)"_s.arg(net().member2),
        u"select korvo_peer_member_hash('ZZ', 'x')"_s,
        u"select korvo_peer_copy_receive('{}')"_s,
        u"create role korvo_intruder login"_s,
        u"create table intruder (a int)"_s,
        u"create temp table intruder (a int)"_s,
        u"create function intruder() returns int language sql as 'select 1'"_s,
        u"create trigger intruder before insert on customer for each row execute function korvo_member_hash_trigger()"_s,
        u"update serverinfo set dbaddress = '127.0.0.9'"_s,
        u"insert into serverinfo values ('korvo-x', '127.0.0.9')"_s,
        u"update member set mserver = 'korvo-x' where mid = '%1'"_s.arg(mid),
        u"select dbaddress from serverinfo"_s,
        // Declared classes are written through korvo_membergroup_add/_delete only.
        u"insert into membergroup(member_mid, gcode1, gcode2, gcode3) values ('%1', '01', '001', '001')"_s
            .arg(mid),
    };
    for (const QString &sql : refused) {
        EXPECT_FALSE(gate.exec(sql)) << "gate: " << sql.toStdString();
        EXPECT_FALSE(member.exec(sql)) << "member: " << sql.toStdString();
    }
    // The gate reads no member data; only the code lists the sign-up window offers.
    for (const QString &sql : {u"select count(*) from customer"_s, u"select count(*) from enter"_s,
                               u"select count(*) from usernotice"_s})
        EXPECT_FALSE(gate.exec(sql)) << sql.toStdString();
    EXPECT_TRUE(gate.exec(u"select acode, aname from area"_s)) << qPrintable(gate.error());
    // What stays: the member reads its own row's open columns.
    EXPECT_EQ(member.value(u"select mserver from member where mid = $1"_s, {mid}), u"korvo-m1"_s);
    EXPECT_EQ(fixture.value(u"select mserver from member where mid = $1"_s, {mid}), u"korvo-m1"_s);
}

// The servers reach each other as the peer login, which calls the receiving functions only.
TEST(Security, PeersCallOnlyTheReceivingEnds)
{
    PgSession m1(net().member1);
    const QString peer =
        m1.value(u"select count(*) from pg_proc p where p.proname like 'korvo\\_peer\\_%' "
                 "and has_function_privilege('korvo_peer', p.oid, 'execute')"_s);
    EXPECT_GT(peer.toInt(), 3);
    EXPECT_EQ(m1.value(
                  u"select count(*) from pg_proc p where p.pronamespace = 'public'::regnamespace "
                  "and p.proname not like 'korvo\\_peer\\_%' "
                  "and has_function_privilege('korvo_peer', p.oid, 'execute')"_s),
              u"0"_s);
    EXPECT_EQ(
        m1.value(
            u"select count(*) from pg_class c where c.relnamespace = 'public'::regnamespace "
            "and c.relkind in ('r', 'v') and has_table_privilege('korvo_peer', c.oid, 'select')"_s),
        u"0"_s);
    // And the receiving ends answer nobody else, the maintenance login included.
    for (const char *login : {"korvo_member", "korvo_gate", "ubo"}) {
        EXPECT_EQ(
            m1.value(u"select count(*) from pg_proc p where p.proname like 'korvo\\_peer\\_%' "
                     "and has_function_privilege($1, p.oid, 'execute')"_s,
                     {QString::fromLatin1(login)}),
            u"0"_s)
            << login;
    }
}

// The client logins run only what the allow-list (korvo_function_grant) names for them, through
// any grant (their own, a group's, PUBLIC's), on every server: a function nobody listed is closed.
// A real session login is asked too, for what it may hold beside its group's rights.
TEST(Security, ClientLoginsRunOnlyTheListedFunctions)
{
    for (const QString &address : {net().base, net().member1, net().member2}) {
        SCOPED_TRACE(address.toStdString());
        PgSession db(address);
        const QString mid = uniqueId(u"RL"_s);
        PgSession member(address, memberLogin(mid, address));
        ASSERT_TRUE(member.ok()) << qPrintable(member.error());
        const QString sessionLogin = member.value(u"select session_user"_s);
        ASSERT_FALSE(sessionLogin.isEmpty());

        const struct
        {
            QString role;   // whose rights are asked
            QString list;   // the login of the list that holds for it
        } cases[] = {
            {u"korvo_member"_s, u"korvo_member"_s},
            {sessionLogin, u"korvo_member"_s},
            {u"korvo_gate"_s, u"korvo_gate"_s},
            {u"korvo_peer"_s, u"korvo_peer"_s},
        };
        for (const auto &c : cases) {
            const auto unlisted =
                db.query(u"select p.oid::regprocedure::text from pg_proc p "
                         "where p.pronamespace = 'public'::regnamespace "
                         "and has_function_privilege($1, p.oid, 'execute') "
                         "and not exists (select 1 from korvo_function_grant g "
                         "where g.login = $2 and g.fname = p.proname) order by 1"_s,
                         {c.role, c.list});
            EXPECT_TRUE(db.error().isEmpty()) << qPrintable(db.error());
            EXPECT_TRUE(unlisted.isEmpty())
                << qPrintable(c.role) << " runs unlisted " << qPrintable(unlisted.value(0).value(0))
                << " and " << unlisted.size() - 1 << " more";
            EXPECT_GT(db.value(u"select count(*) from pg_proc p "
                               "where p.pronamespace = 'public'::regnamespace "
                               "and has_function_privilege($1, p.oid, 'execute')"_s,
                               {c.role})
                          .toInt(),
                      0)
                << qPrintable(c.role);
        }
        // The list is no client's to read.
        EXPECT_FALSE(member.exec(u"select * from korvo_function_grant"_s));
    }

    // The totals checks are the server's alone: a member asking one about a unit's documents
    // (another member's, whose totals it would tell) is refused for want of the right, as is
    // the gate.
    PgSession fixture(net().member1);
    const QString mid = uniqueId(u"RT"_s);
    ASSERT_TRUE(
        fixture.exec(u"insert into member(mid, mpw, mserver) values ($1, 'pw', 'korvo-m1')"_s,
                     {mid}));
    PgSession member(net().member1, memberLogin(mid, net().member1));
    PgSession gate(net().member1, korvo::test::gateSettings());
    const auto kinds =
        fixture.query(u"select p.oid::regprocedure::text from pg_proc p "
                      "where p.pronamespace = 'public'::regnamespace "
                      "and p.proname like 'korvo\\_totals\\_check\\_%' order by 1"_s);
    ASSERT_GE(kinds.size(), 10);
    for (const QStringList &k : kinds) {
        const QString name = k[0].section(u'(', 0, 0);
        for (PgSession *s : {&member, &gate}) {
            EXPECT_FALSE(s->exec(u"select %1(pg_current_xact_id())"_s.arg(name)))
                << qPrintable(name);
            EXPECT_TRUE(s->error().contains(u"permission denied"_s)) << qPrintable(s->error());
        }
    }
}
