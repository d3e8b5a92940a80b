// Server functions for lookups across member databases and notices between members, called
// straight over libpq against the local network.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

// Three members: a on member server 1, b on member server 2, c on member server 1, and d
// without a server on record. a has customers that stand for b, for a non-member and for d.
struct CrossMemberRows
{
    QString a = uniqueId(u"xa"_s), b = uniqueId(u"xb"_s), c = uniqueId(u"xc"_s),
            d = uniqueId(u"xd"_s);
    QString enoB = uniqueId(u"8"_s, 12), enoNone = uniqueId(u"9"_s, 12),
            enoD = uniqueId(u"7"_s, 12);
    PgSession base{net().base}, m1{net().member1}, m2{net().member2};

    CrossMemberRows()
    {
        EXPECT_TRUE(base.ok() && m1.ok() && m2.ok());
        for (const auto &[mid, server] :
             {std::pair{a, net().member1Domain}, std::pair{b, net().member2Domain},
              std::pair{c, net().member1Domain}, std::pair{d, QString()}}) {
            EXPECT_TRUE(base.exec(u"insert into member(mid, mserver) values ($1, nullif($2, ''))"_s,
                                  {mid, server}))
                << qPrintable(base.error());
        }
        EXPECT_TRUE(
            base.exec(u"insert into enter(member_mid, eno, ename) values ($1, $2, '비상사')"_s,
                      {b, enoB}));
        EXPECT_TRUE(
            base.exec(u"insert into enter(member_mid, eno, ename) values ($1, $2, '디건설')"_s,
                      {d, enoD}));
        const QString cust =
            u"insert into customer(member_mid, ccode, cname, cno) values ($1, $2, $3, $4)"_s;
        EXPECT_TRUE(m1.exec(cust, {a, u"C1"_s, u"비상사"_s, enoB})) << qPrintable(m1.error());
        EXPECT_TRUE(m1.exec(cust, {a, u"C2"_s, u"일반거래처"_s, enoNone}));
        EXPECT_TRUE(m1.exec(cust, {a, u"C3"_s, u"번호없음"_s, u""_s}));
        // Each member database keeps the company records of its partners.
        EXPECT_TRUE(
            m2.exec(u"insert into enter(member_mid, eno, ename) values ($1, '1', '에이상사')"_s,
                    {a}));
    }
};

// Settles the session's far parts and reads the far state until it is `want`. A settle covers
// the whole server, so a test running alongside may commit a part first (ours then answers 0,
// and the part may still be committing): the state, not the count, is what a test can check.
QString settleAndRead(PgSession &s, PgSession &far, const QString &sql,
                      const QList<std::optional<QString>> &params, const QString &want)
{
    const auto within = korvo::test::slowMachineDeadline(std::chrono::seconds(5));
    const auto deadline = std::chrono::steady_clock::now() + within;
    QString got;
    while (true) {
        EXPECT_FALSE(s.value(u"select korvo_xfer_settle()"_s).isEmpty()) << qPrintable(s.error());
        got = far.value(sql, params);
        if (got == want || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(got, want) << "the far server did not show it within " << within.count() / 1000
                         << " s of settling: " << qPrintable(sql);
    return got;
}

// Expects the sender `mid`'s notices of day `day` at server `far` ("no:text,..." in number
// order) to be `want` once settled (see settleAndRead).
void settledNotices(PgSession &s, PgSession &far, const QString &mid, const QString &day,
                    const QString &want)
{
    settleAndRead(s, far,
                  u"select string_agg(no || ':' || userdesc, ',' order by no) "
                  "from usernotice where mid = $1 and sdate = $2"_s,
                  {mid, day}, want);
}

}   // namespace

TEST(CrossMemberSql, LookupsThroughTheCentralDatabase)
{
    CrossMemberRows r;
    // Signed in as a (and as c, whose customers are others): the member comes from the session.
    PgSession sa(net().member1, memberLogin(r.a, net().member1));
    PgSession sc(net().member1, memberLogin(r.c, net().member1));
    struct Case
    {
        const char *what;
        PgSession *db;
        QString sql;
        QList<std::optional<QString>> args;
        QString expected;
    };
    const QString custMember = u"select korvo_cust_member($1)"_s;
    const QString memberServer = u"select korvo_member_server($1)"_s;
    const QString serverAddress = u"select korvo_server_address($1)"_s;
    const std::vector<Case> cases = {
        {"customer that is a member", &sa, custMember, {u"C1"_s}, r.b},
        {"customer whose number matches no member", &sa, custMember, {u"C2"_s}, u""_s},
        {"customer without a number", &sa, custMember, {u"C3"_s}, u""_s},
        {"customer code that does not exist", &sa, custMember, {u"NONE"_s}, u""_s},
        {"another member's customer code", &sc, custMember, {u"C1"_s}, u""_s},
        {"blank customer code", &sa, custMember, {u"  "_s}, u""_s},
        {"member on server 2", &sa, memberServer, {r.b}, net().member2Domain},
        {"member without a server", &sa, memberServer, {r.d}, u""_s},
        {"unknown member", &sa, memberServer, {uniqueId(u"xz"_s)}, u""_s},
        {"blank member id", &sa, memberServer, {u""_s}, u""_s},
        {"member id with an apostrophe", &sa, memberServer, {u"a'b"_s}, u""_s},
        {"server 2's address", &sa, serverAddress, {net().member2Domain}, net().member2},
        {"unknown server", &sa, serverAddress, {u"korvo-none"_s}, u""_s},
        {"blank server", &sa, serverAddress, {u""_s}, u""_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.db->value(c.sql, c.args), c.expected)
            << c.what << ": " << qPrintable(c.db->error());
    }
}

TEST(CrossMemberSql, NoticeNumbersCountPerSenderUserAndDay)
{
    const QString mid = uniqueId(u"na"_s), other = uniqueId(u"nb"_s);
    PgSession m1(net().member1, memberLogin(mid, net().member1));
    const QString add =
        u"select korvo_notice_add($1, $2, $3, array['*'], '알림', '3', 'C', null)"_s;
    EXPECT_EQ(m1.value(add, {u"u1"_s, u"20261201"_s, other}), u"1"_s) << qPrintable(m1.error());
    EXPECT_EQ(m1.value(add, {u"u1"_s, u"20261201"_s, uniqueId(u"nc"_s)}), u"2"_s)
        << "numbers run over all receivers";
    EXPECT_EQ(m1.value(add, {u"u2"_s, u"20261201"_s, other}), u"1"_s) << "another user";
    EXPECT_EQ(m1.value(add, {u"u1"_s, u"20261202"_s, other}), u"1"_s) << "another day";

    // Numbers compare as numbers: after 9 comes 10, after 10 comes 11.
    for (int n = 3; n <= 9; ++n)
        m1.value(add, {u"u1"_s, u"20261201"_s, other});
    EXPECT_EQ(m1.value(add, {u"u1"_s, u"20261201"_s, other}), u"10"_s);
    EXPECT_EQ(m1.value(add, {u"u1"_s, u"20261201"_s, other}), u"11"_s);

    // Several users of one company share one number.
    const QString many =
        u"select korvo_notice_add('u3', '20261201', $1, array['p1','p2','p3'], '공지', 'M', null, '20261231')"_s;
    const QString no = m1.value(many, {other});
    EXPECT_EQ(no, u"1"_s);
    EXPECT_EQ(m1.value(u"select count(*) from usernotice where mid = $1 and sid = 'u3' and no = $2 "
                       "and fgroup = 'M' and edate = '20261231' and pgubn is null"_s,
                       {mid, no}),
              u"3"_s);
}

TEST(CrossMemberSql, ClientsDrawingAtOnceNeverShareANumber)
{
    const QString mid = uniqueId(u"nd"_s);
    const korvo::ServerSettings login = memberLogin(mid, net().member1);
    constexpr int clients = 4, draws = 10;
    std::vector<QStringList> drawn(clients);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            PgSession db(net().member1, login);
            for (int k = 0; k < draws; ++k)
                drawn[i] << db.value(
                    u"select korvo_notice_add('u', '20261203', $1, array['*'], 'x', '3', 'C', null)"_s,
                    {u"T"_s + QString::number(i)});
        });
    }
    for (auto &t : threads)
        t.join();
    QSet<QString> all;
    for (const auto &list : drawn)
        for (const QString &no : list)
            all.insert(no);
    EXPECT_EQ(all.size(), clients * draws);
    for (int n = 1; n <= clients * draws; ++n)
        EXPECT_TRUE(all.contains(QString::number(n))) << n;
}

// Two adds of one user and day at once: the second waits on the first's draw until the first
// transaction ends, then draws after it; a number drawn by a transaction that rolled back (it
// left nothing anywhere) is drawn again.
TEST(CrossMemberSql, TwoAddsAtOnceDrawOneAfterTheOther)
{
    struct Case
    {
        const char *what;
        const char *end;
        QString first, second;
    };
    for (const Case &c : {Case{"first commits", "commit", u"1"_s, u"2"_s},
                          Case{"first rolls back", "rollback", u"1"_s, u"1"_s}}) {
        const QString mid = uniqueId(u"nw"_s);
        const korvo::ServerSettings login = memberLogin(mid, net().member1);
        PgSession first(net().member1, login), second(net().member1, login), control(net().member1);
        const QString add = u"select korvo_notice_add('u1', '20261207', 'T', array['*'], 'x', '3', "
                            "'C', null)"_s;
        ASSERT_TRUE(first.exec(u"begin"_s));
        EXPECT_EQ(first.value(add), c.first) << c.what << ": " << qPrintable(first.error());
        const QString pid = second.value(u"select pg_backend_pid()::text"_s);
        QString drawn;
        std::thread waiting([&] { drawn = second.value(add); });
        bool waits = false;
        for (int i = 0; i < 3000 && !waits; ++i) {
            waits = control.value(u"select count(*) from pg_locks where pid = $1::int "
                                  "and not granted"_s,
                                  {pid})
                    != u"0"_s;
            if (!waits)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(first.exec(QString::fromLatin1(c.end)));
        waiting.join();
        EXPECT_TRUE(waits) << c.what << ": the second add never waited on the first";
        EXPECT_EQ(drawn, c.second) << c.what << ": " << qPrintable(second.error());
    }
}

// A notice the sender deleted keeps its number: the copy at the receiver still holds it, so the
// next notice of that user and day takes the number after it.
TEST(CrossMemberSql, ADeletedNoticesNumberIsNotDrawnAgain)
{
    const QString mid = uniqueId(u"nx"_s);
    PgSession s(net().member1, memberLogin(mid, net().member1));
    const QString add =
        u"select korvo_notice_add('u1', '20261208', 'T', array['*'], 'x', '3', 'C', null)"_s;
    ASSERT_EQ(s.value(add), u"1"_s) << qPrintable(s.error());
    ASSERT_EQ(s.value(add), u"2"_s);
    ASSERT_TRUE(s.exec(u"delete from usernotice where mid = $1"_s, {mid}));
    EXPECT_EQ(s.value(add), u"3"_s);
}

// The receiving end takes every row of a copy or none: a row already there as the same notice
// (sent again) is taken with its read mark kept; a row whose key holds another notice refuses
// the whole copy. And a sender whose copy meets such a row keeps nothing of its notice.
TEST(CrossMemberSql, ACopyTakesEveryRowOrFailsItsUnit)
{
    CrossMemberRows r;
    const auto row = [&](const QString &fid, const QString &text) {
        return uR"({"mid":"%1","sid":"u1","sdate":"20261209","no":"1","fid":"%2","tmid":"%3",)"
               uR"("userdesc":"%4","viewchk":"0","fgroup":"3","pgubn":"C"})"_s.arg(r.a, fid, r.b,
                                                                                   text);
    };
    // The sender's server calls in under the peer login.
    PgSession peer(net().member2, korvo::test::peerSettings());
    ASSERT_TRUE(peer.ok()) << qPrintable(peer.error());
    const QString receive = u"select korvo_peer_notice_receive($1::json)"_s;
    const QString rows = u"select fid || ':' || userdesc || ':' || viewchk from usernotice "
                         "where mid = $1 and sdate = '20261209' order by fid"_s;
    EXPECT_EQ(peer.value(receive, {u"["_s + row(u"p1"_s, u"공지"_s) + u","_s
                                   + row(u"*"_s, u"공지"_s) + u"]"_s}),
              u"2"_s)
        << qPrintable(peer.error());
    ASSERT_TRUE(
        r.m2.exec(u"update usernotice set viewchk = '1' where mid = $1 and fid = 'p1'"_s, {r.a}));
    EXPECT_EQ(peer.value(receive, {u"["_s + row(u"p1"_s, u"공지"_s) + u","_s
                                   + row(u"*"_s, u"공지"_s) + u"]"_s}),
              u"2"_s)
        << "sent again: " << qPrintable(peer.error());
    EXPECT_TRUE(peer.value(receive, {u"["_s + row(u"p3"_s, u"새 공지"_s) + u","_s
                                     + row(u"*"_s, u"다른 공지"_s) + u"]"_s})
                    .isEmpty());
    EXPECT_TRUE(peer.error().contains(u"같은 번호의 다른 공지"_s)) << qPrintable(peer.error());
    EXPECT_EQ(r.m2.query(rows, {r.a}), (QList<QStringList>{{u"*:공지:0"_s}, {u"p1:공지:1"_s}}));

    // The sender's unit: its notice draws number 1, which the receiver holds with another text.
    PgSession sa(net().member1, memberLogin(r.a, net().member1));
    ASSERT_TRUE(sa.exec(u"begin"_s));
    const QString no = sa.value(
        u"select korvo_notice_add('u1', '20261209', $1, array['*'], '새 공지', '3', 'C', null)"_s,
        {r.b});
    ASSERT_EQ(no, u"1"_s) << qPrintable(sa.error());
    EXPECT_TRUE(sa.value(u"select korvo_notice_copy($1, 'u1', '20261209', $2, $3)"_s,
                         {net().member2, no, r.b})
                    .isEmpty());
    EXPECT_TRUE(sa.error().contains(u"같은 번호의 다른 공지"_s)) << qPrintable(sa.error());
    sa.exec(u"rollback"_s);
    EXPECT_FALSE(sa.value(u"select korvo_xfer_settle()"_s).isEmpty()) << qPrintable(sa.error());
    EXPECT_EQ(r.m1.value(u"select count(*) from usernotice where mid = $1"_s, {r.a}), u"0"_s);
    EXPECT_EQ(r.m2.query(rows, {r.a}), (QList<QStringList>{{u"*:공지:0"_s}, {u"p1:공지:1"_s}}));
}

// A receiver that holds another notice under the number a sender draws (a copy of a notice
// the sender no longer has, from before its numbers were kept) refuses the copy, and the unit
// rolls its draw back: the refused number is drawn past, so the user's next try that day takes
// the number after it and arrives.
TEST(CrossMemberSql, ARefusedNoticeNumberIsDrawnPast)
{
    CrossMemberRows r;
    PgSession peer(net().member2, korvo::test::peerSettings());
    ASSERT_TRUE(peer.ok()) << qPrintable(peer.error());
    ASSERT_EQ(peer.value(u"select korvo_peer_notice_receive(json_build_array(json_build_object("
                         "'mid', $1::text, 'sid', 'u1', 'sdate', '20261207', 'no', '1', 'fid', '*',"
                         " 'tmid', $2::text, 'userdesc', '옛 공지', 'viewchk', '0')))"_s,
                         {r.a, r.b}),
              u"1"_s)
        << qPrintable(peer.error());

    PgSession sa(net().member1, memberLogin(r.a, net().member1));
    const QString add =
        u"select korvo_notice_add('u1', '20261207', $1, array['*'], '새 공지', '3', 'C', null)"_s;
    const QString copy = u"select korvo_notice_copy($1, 'u1', '20261207', $2, $3)"_s;
    ASSERT_TRUE(sa.exec(u"begin"_s));
    ASSERT_EQ(sa.value(add, {r.b}), u"1"_s) << qPrintable(sa.error());
    EXPECT_TRUE(sa.value(copy, {net().member2, u"1"_s, r.b}).isEmpty());
    EXPECT_TRUE(sa.error().contains(u"같은 번호의 다른 공지"_s)) << qPrintable(sa.error());
    sa.exec(u"rollback"_s);

    ASSERT_TRUE(sa.exec(u"begin"_s));
    const QString next = sa.value(add, {r.b});
    EXPECT_EQ(next, u"2"_s) << qPrintable(sa.error());
    EXPECT_EQ(sa.value(copy, {net().member2, next, r.b}), u"1"_s) << qPrintable(sa.error());
    ASSERT_TRUE(sa.exec(u"commit"_s)) << qPrintable(sa.error());
    settledNotices(sa, r.m2, r.a, u"20261207"_s, u"1:옛 공지,2:새 공지"_s);
}

// Delivered copies of notices the sender deleted stay at the receiver under their numbers,
// also where the sender's record of the highest number drawn does not reach them (numbers
// from before it kept every one): the next notice draws past all of them and arrives at the
// user's first try.
TEST(CrossMemberSql, ANoticeArrivesPastTheDeletedNoticesCopies)
{
    CrossMemberRows r;
    PgSession sa(net().member1, memberLogin(r.a, net().member1));
    const QString add =
        u"select korvo_notice_add('u1', '20261206', $1, array['*'], $2, '3', 'C', null)"_s;
    const QString copy = u"select korvo_notice_copy($1, 'u1', '20261206', $2, $3)"_s;
    const auto send = [&](const QString &text) {
        if (!sa.exec(u"begin"_s))
            return QString();
        const QString no = sa.value(add, {r.b, text});
        if (no.isEmpty() || sa.value(copy, {net().member2, no, r.b}) != u"1"_s
            || !sa.exec(u"commit"_s)) {
            sa.exec(u"rollback"_s);
            return QString();
        }
        EXPECT_FALSE(sa.value(u"select korvo_xfer_settle()"_s).isEmpty()) << qPrintable(sa.error());
        return no;
    };
    for (const QString &text : {u"하나"_s, u"둘"_s, u"셋"_s})
        ASSERT_FALSE(send(text).isEmpty()) << qPrintable(sa.error());
    ASSERT_TRUE(sa.exec(u"delete from usernotice where mid = $1"_s, {r.a}));
    ASSERT_TRUE(r.m1.exec(u"delete from korvo_notice_number where mid = $1"_s, {r.a}));

    EXPECT_EQ(send(u"넷"_s), u"4"_s) << qPrintable(sa.error());
    settledNotices(sa, r.m2, r.a, u"20261206"_s, u"1:하나,2:둘,3:셋,4:넷"_s);
}

TEST(CrossMemberSql, NoticeToAnotherServerLandsInBothDatabasesAndIsPolled)
{
    CrossMemberRows r;
    PgSession sa(net().member1, memberLogin(r.a, net().member1));
    PgSession sb(net().member2, memberLogin(r.b, net().member2));
    const QString text = u"O'Neil 님, '납품서' 도착했습니다.\r\n확인 바랍니다"_s;
    const QString no =
        sa.value(u"select korvo_notice_add('u1', '20261204', $1, array['*'], $2, '3', 'C', null)"_s,
                 {r.b, text});
    ASSERT_EQ(no, u"1"_s) << qPrintable(sa.error());
    const QString copy = u"select korvo_notice_copy($1, 'u1', '20261204', $2, $3)"_s;
    const QString settle = u"select korvo_xfer_settle()"_s;
    EXPECT_EQ(sa.value(copy, {net().member2, no, r.b}), u"1"_s) << qPrintable(sa.error());
    // The far rows are prepared there and show once the sender's commit is settled: by this
    // session below, or already by any other session's settle on that server.
    const QString farCount = u"select count(*) from usernotice where mid = $1 and tmid = $2"_s;
    EXPECT_EQ(settleAndRead(sa, r.m2, farCount, {r.a, r.b}, u"1"_s), u"1"_s);
    EXPECT_EQ(sa.value(copy, {net().member2, no, r.b}), u"1"_s)
        << "a second copy takes the row already there";
    sa.value(settle);

    const QString row = u"select mid, sid, sdate, no, fid, tmid, userdesc, viewchk, fgroup, pgubn, "
                        "coalesce(edate, '-') from usernotice where mid = $1 and tmid = $2"_s;
    const auto local = r.m1.query(row, {r.a, r.b});
    const auto remote = r.m2.query(row, {r.a, r.b});
    ASSERT_EQ(local.size(), 1);
    ASSERT_EQ(remote.size(), 1);
    EXPECT_EQ(remote, local);
    EXPECT_EQ(remote[0], (QStringList{r.a, u"u1"_s, u"20261204"_s, u"1"_s, u"*"_s, r.b, text,
                                      u"0"_s, u"3"_s, u"C"_s, u"-"_s}));

    // The receiver's poll: unread notices to this member from another member, for this user or
    // for all users, shown by this client, not expired, with the sender's company name.
    const QString poll = uR"(
        select a.userdesc, e.ename
          from (select * from usernotice
                 where ((mid = $1 and mid = tmid) or (tmid = $1 and mid <> tmid))
                   and (coalesce(pgubn, '') = '' or pgubn = 'C')
                   and (edate is null or edate >= $3) and viewchk = '0' and fid = $2
                union
                select * from usernotice
                 where ((mid = $1 and mid = tmid) or (tmid = $1 and mid <> tmid))
                   and (coalesce(pgubn, '') = '' or pgubn = 'C')
                   and (edate is null or edate >= $3) and viewchk = '0' and fid = '*') a
          join enter e on a.mid = e.member_mid)"_s;
    const auto polled = sb.query(poll, {r.b, u"anyuser"_s, u"20261204"_s});
    ASSERT_EQ(polled.size(), 1) << qPrintable(sb.error());
    EXPECT_EQ(polled[0], (QStringList{text, u"에이상사"_s}));

    // Reading it on server 2 marks it read there and in the sender's database on server 1.
    const QString mark = u"select korvo_notice_mark_read($1, $2, 'u1', '20261204', '*', $3, $4)"_s;
    EXPECT_EQ(sb.value(mark, {net().member2Domain, r.a, r.b, no}), u"t"_s)
        << qPrintable(sb.error());
    const QString viewchk = u"select viewchk from usernotice where mid = $1 and tmid = $2"_s;
    EXPECT_EQ(settleAndRead(sb, r.m1, viewchk, {r.a, r.b}, u"1"_s), u"1"_s);
    EXPECT_EQ(r.m2.value(viewchk, {r.a, r.b}), u"1"_s);
    EXPECT_TRUE(sb.query(poll, {r.b, u"anyuser"_s, u"20261204"_s}).isEmpty());
}

TEST(CrossMemberSql, MarkingReadWhenTheSenderCannotBeReachedKeepsTheLocalMark)
{
    PgSession m2(net().member2), base(net().base);
    const QString sender = uniqueId(u"ms"_s), reader = uniqueId(u"mr"_s);
    // The sender's server is on record but has no database address.
    ASSERT_TRUE(
        base.exec(u"insert into member(mid, mserver) values ($1, 'korvo-gone')"_s, {sender}));
    ASSERT_TRUE(
        m2.exec(u"insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk) "
                "values ($1, 'u', '20261205', '1', '*', $2, 'x', '0')"_s,
                {sender, reader}));
    PgSession sr(net().member2, memberLogin(reader, net().member2));
    EXPECT_EQ(sr.value(u"select korvo_notice_mark_read($1, $2, 'u', '20261205', '*', $3, '1')"_s,
                       {net().member2Domain, sender, reader}),
              u"f"_s)
        << qPrintable(sr.error());
    EXPECT_EQ(m2.value(u"select viewchk from usernotice where mid = $1 and tmid = $2"_s,
                       {sender, reader}),
              u"1"_s);
}

TEST(CrossMemberSql, PartnerUsersGiveOnlyTheIdsOfReceivingUsers)
{
    PgSession m2(net().member2);
    PgSession m1(net().member1, memberLogin(uniqueId(u"pv"_s), net().member1));
    const QString mid = uniqueId(u"pu"_s);
    const QString user =
        u"insert into puser(member_mid, puid, pupw, puscode, pcuse) values ($1, $2, 'secret', $3, $4)"_s;
    ASSERT_TRUE(m2.exec(user, {mid, u"kim"_s, std::nullopt, u"0"_s})) << qPrintable(m2.error());
    ASSERT_TRUE(m2.exec(user, {mid, u"lee"_s, u""_s, u"0"_s}));
    ASSERT_TRUE(m2.exec(user, {mid, u"site1"_s, u"S01"_s, u"0"_s}));
    ASSERT_TRUE(m2.exec(user, {mid, u"barred"_s, std::nullopt, u"1"_s}));
    const auto rows =
        m1.query(u"select * from korvo_partner_users($1, $2)"_s, {net().member2, mid});
    EXPECT_EQ(rows, (QList<QStringList>{{u"kim"_s}, {u"lee"_s}})) << qPrintable(m1.error());
    EXPECT_TRUE(
        m1.query(u"select * from korvo_partner_users($1, $2)"_s, {net().member2, u"x' or ''='"_s})
            .isEmpty());
}

// A member password change writes the central copy of the hash as a prepared part decided by
// the local commit: a change rolled back after that leaves the central copy as it was.
TEST(CrossMemberSql, MemberPasswordChangeReachesTheCentralCopyOnlyWithItsCommit)
{
    PgSession base(net().base), m1(net().member1);
    const QString mid = uniqueId(u"pw"_s);
    const QString member = u"insert into member(mid, mserver, mpw) values ($1, $2, 'old1')"_s;
    ASSERT_TRUE(base.exec(member, {mid, net().member1Domain})) << qPrintable(base.error());
    ASSERT_TRUE(m1.exec(member, {mid, net().member1Domain})) << qPrintable(m1.error());
    PgSession s(net().member1, memberLogin(mid, net().member1));
    const QString hash = u"select mpw from member where mid = $1"_s;
    const QString settle = u"select korvo_xfer_settle()"_s;
    const QString before = base.value(hash, {mid});

    ASSERT_TRUE(s.exec(u"begin"_s));
    EXPECT_EQ(s.value(u"select korvo_member_password_change('old1', 'new2')"_s), u"t"_s)
        << qPrintable(s.error());
    ASSERT_TRUE(s.exec(u"rollback"_s));
    EXPECT_FALSE(s.value(settle).isEmpty()) << qPrintable(s.error());
    EXPECT_EQ(base.value(hash, {mid}), before);

    // Read while the unit is open: once it commits, another test's settle may decide its part.
    ASSERT_TRUE(s.exec(u"begin"_s));
    EXPECT_EQ(s.value(u"select korvo_member_password_change('old1', 'new2')"_s), u"t"_s)
        << qPrintable(s.error());
    EXPECT_EQ(base.value(hash, {mid}), before) << "prepared there, not yet decided";
    ASSERT_TRUE(s.exec(u"commit"_s)) << qPrintable(s.error());
    EXPECT_EQ(settleAndRead(s, base, hash, {mid}, m1.value(hash, {mid})), m1.value(hash, {mid}));
    EXPECT_NE(base.value(hash, {mid}), before);
    EXPECT_EQ(base.value(hash, {mid}), m1.value(hash, {mid}));
}

// Who may change a notice: its sender the text and state, never the sender or receiver; its
// receiver the read mark and its own list's mark only. A receiver's delete only hides it.
TEST(CrossMemberSql, NoticeChangesAreLimitedToTheirSide)
{
    PgSession m1(net().member1);
    const QString from = uniqueId(u"va"_s), to = uniqueId(u"vb"_s), other = uniqueId(u"vc"_s);
    PgSession sender(net().member1, memberLogin(from, net().member1));
    PgSession receiver(net().member1, memberLogin(to, net().member1));
    const QString add =
        u"select korvo_notice_add('u1', '20261206', $1, array['*'], '원문', '3', 'C', null)"_s;
    ASSERT_EQ(sender.value(add, {to}), u"1"_s) << qPrintable(sender.error());
    const QString where = u" where mid = $1 and tmid = $2 and no = '1'"_s;
    struct Case
    {
        const char *what;
        PgSession *s;
        QString set;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"sender changes the text", &sender, u"userdesc = '고친 글'"_s, true},
        {"sender changes the state", &sender, u"viewchk = '0', edate = '20261231'"_s, true},
        {"sender re-labels the sender", &sender, u"mid = '%1'"_s.arg(other), false},
        {"sender changes the receiver", &sender, u"tmid = '%1'"_s.arg(other), false},
        {"sender changes the sending user", &sender, u"sid = 'u9'"_s, false},
        {"receiver marks it read", &receiver, u"viewchk = '1'"_s, true},
        {"receiver changes the text", &receiver, u"userdesc = '남의 글'"_s, false},
        {"receiver changes the receiver", &receiver, u"tmid = '%1'"_s.arg(other), false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(m1.exec(u"update usernotice set thide = null"_s + where, {from, to}));
        const bool done = c.s->exec(u"update usernotice set "_s + c.set + where, {from, to});
        EXPECT_EQ(done, c.allowed) << c.what << ": " << qPrintable(c.s->error());
        EXPECT_EQ(m1.value(u"select count(*) from usernotice"_s + where, {from, to}), u"1"_s)
            << c.what;
    }
    EXPECT_EQ(m1.value(u"select userdesc || '/' || edate from usernotice"_s + where, {from, to}),
              u"고친 글/20261231"_s);
    EXPECT_EQ(m1.value(u"select count(*) from usernotice where mid = $1 and $2 in (mid, tmid)"_s,
                       {other, other}),
              u"0"_s);

    // The receiver's delete takes it off its list; the sender's row stays. The sender deletes.
    ASSERT_TRUE(m1.exec(u"update usernotice set thide = null"_s + where, {from, to}));
    EXPECT_TRUE(receiver.exec(u"delete from usernotice"_s + where, {from, to}))
        << qPrintable(receiver.error());
    EXPECT_EQ(m1.value(u"select thide from usernotice"_s + where, {from, to}), u"1"_s);
    EXPECT_EQ(receiver.value(u"select count(*) from usernotice"_s + where, {from, to}), u"0"_s);
    EXPECT_EQ(sender.value(u"select count(*) from usernotice"_s + where, {from, to}), u"1"_s);
    EXPECT_TRUE(sender.exec(u"delete from usernotice"_s + where, {from, to}));
    EXPECT_EQ(m1.value(u"select count(*) from usernotice"_s + where, {from, to}), u"0"_s);
}
