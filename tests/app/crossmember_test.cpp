// The cross-member routines of the client over a real connection to member server 1.
#include "app/core/korvoproc.h"
#include "app/partners/crossmember.h"
#include "platform/data/connection.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

// Member a on server 1 (signed in), b on server 2, c on server 1, d without a server; a's
// customer "C1" stands for b.
class CrossMember : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.ok() && m1.ok() && m2.ok());
        ASSERT_TRUE(korvo::test::addCentralMembers(base, {{a, net().member1Domain},
                                                          {b, net().member2Domain},
                                                          {c, net().member1Domain},
                                                          {d, QString()}}));
        ASSERT_TRUE(base.exec(u"insert into enter(member_mid, eno) values ($1, $2)"_s, {b, enoB}));
        ASSERT_TRUE(m1.exec(
            u"insert into customer(member_mid, ccode, cname, cno) values ($1, 'C1', '비상사', $2)"_s,
            {a, enoB}));
        state.gsMemberId = a;
        state.gsUserId = u"kim"_s;
        state.gsServerDate = u"20261210"_s;
        state.gsBaseDbAddress = net().base;
        state.gsMemberServer = net().member1Domain;
        ASSERT_TRUE(conn.openAddress(net().member1).ok()) << qPrintable(conn.lastError().text());
    }

    // Rows of a's notices to `to` in one database: fid, userdesc, viewchk, fgroup, pgubn, no.
    static QList<QStringList> rows(PgSession &db, const QString &from, const QString &to)
    {
        return db.query(u"select fid, userdesc, viewchk, fgroup, pgubn, no from usernotice "
                        "where mid = $1 and tmid = $2 order by no::int"_s,
                        {from, to});
    }

    QString a = uniqueId(u"ca"_s), b = uniqueId(u"cb"_s), c = uniqueId(u"cc"_s),
            d = uniqueId(u"cd"_s), enoB = uniqueId(u"6"_s, 12);
    PgSession base{net().base}, m1{net().member1}, m2{net().member2};
    korvo::Connection conn{korvo::test::memberLogin(a, net().member1)};
    korvo::SignInState state;
};

}   // namespace

TEST_F(CrossMember, LookupsAnswerFromTheCentralDatabase)
{
    EXPECT_EQ(korvo::fCustMember(conn, state, u"C1"_s).valueOr(u"?"_s), b);
    EXPECT_EQ(korvo::fCustMember(conn, state, u"C9"_s).valueOr(u"?"_s), u""_s);
    EXPECT_EQ(korvo::fMemberServer(conn, state, b).valueOr(u"?"_s), net().member2Domain);
    EXPECT_EQ(korvo::fMemberServer(conn, state, d).valueOr(u"?"_s), u""_s);
    EXPECT_EQ(korvo::fServerAddress(conn, state, net().member2Domain).valueOr(u"?"_s),
              net().member2);
    EXPECT_EQ(korvo::fServerAddress(conn, state, u"korvo-none"_s).valueOr(u"?"_s), u""_s);

    // A blank argument gives '' without asking the server, even when the server is gone.
    korvo::Connection closed{korvo::test::gateSettings()};
    EXPECT_EQ(korvo::fMemberServer(closed, state, u"  "_s).valueOr(u"?"_s), u""_s);
    EXPECT_EQ(korvo::fCustMember(closed, state, u""_s).valueOr(u"?"_s), u""_s);
}

TEST_F(CrossMember, NoticeToAMemberOnAnotherServerLandsInBothDatabases)
{
    const QString text = u"O'Neil 님, \"견적서\"가 도착했습니다.\r\n확인 바랍니다 ☎"_s;
    auto no = korvo::pUserNotice(conn, state, b, text);
    ASSERT_TRUE(no.ok()) << qPrintable(no.error().text());
    EXPECT_EQ(no.value(), u"1"_s);
    const QStringList expected = {u"*"_s, text, u"0"_s, u"3"_s, u"C"_s, u"1"_s};
    EXPECT_EQ(rows(m1, a, b), QList<QStringList>{expected});
    EXPECT_EQ(rows(m2, a, b), QList<QStringList>{expected});

    // The next notice of the same user and day takes the next number, in both databases.
    EXPECT_EQ(korvo::pUserNotice(conn, state, b, u"둘째"_s).valueOr(u"?"_s), u"2"_s);
    EXPECT_EQ(rows(m2, a, b).size(), 2);
}

// The everyday correction: a notice with a wrong text is deleted by its sender and sent again.
// The receiver gets the corrected one; the copy of the deleted one stays there (a delivered
// copy is not taken back).
TEST_F(CrossMember, ANoticeDeletedAndSentAgainReachesTheReceiver)
{
    ASSERT_EQ(korvo::pUserNotice(conn, state, b, u"단가 틀림"_s).valueOr(u"?"_s), u"1"_s);
    ASSERT_TRUE(conn.exec(u"delete from usernotice where mid = $1 and sid = $2 and sdate = $3 "
                          "and no = '1'"_s,
                          {a, state.gsUserId, state.gsServerDate})
                    .ok());
    auto again = korvo::pUserNotice(conn, state, b, u"단가 고침"_s);
    ASSERT_TRUE(again.ok()) << qPrintable(again.error().text());
    EXPECT_EQ(again.value(), u"2"_s);
    const QStringList corrected = {u"*"_s, u"단가 고침"_s, u"0"_s, u"3"_s, u"C"_s, u"2"_s};
    EXPECT_EQ(rows(m1, a, b), QList<QStringList>{corrected});
    EXPECT_EQ(rows(m2, a, b),
              (QList<QStringList>{{u"*"_s, u"단가 틀림"_s, u"0"_s, u"3"_s, u"C"_s, u"1"_s},
                                  corrected}));
}

TEST_F(CrossMember, NoticesThatNeedNoCopyStayInTheOwnDatabase)
{
    struct Case
    {
        const char *what;
        QString target;
    };
    for (const Case &k : {Case{"the member itself", a}, Case{"a member on the same server", c},
                          Case{"a member without a server on record", d}}) {
        auto no = korvo::pUserNotice(conn, state, k.target, u"알림"_s);
        ASSERT_TRUE(no.ok()) << k.what << ": " << qPrintable(no.error().text());
        EXPECT_EQ(rows(m1, a, k.target).size(), 1) << k.what;
        EXPECT_TRUE(rows(m2, a, k.target).isEmpty()) << k.what;
    }
    // The numbers count over all receivers of the user's day.
    EXPECT_EQ(m1.value(u"select string_agg(no, ',' order by no) from usernotice where mid = $1"_s,
                       {a}),
              u"1,2,3"_s);

    // A blank target writes nothing.
    EXPECT_EQ(korvo::pUserNotice(conn, state, u" "_s, u"x"_s).valueOr(u"?"_s), u""_s);
    EXPECT_EQ(m1.value(u"select count(*) from usernotice where mid = $1"_s, {a}), u"3"_s);
}

TEST_F(CrossMember, ReadingANoticeMarksTheSendersCopy)
{
    ASSERT_EQ(korvo::pUserNotice(conn, state, b, u"읽어 주세요"_s).valueOr(u"?"_s), u"1"_s);

    // b reads it on server 2.
    korvo::Connection conn2{korvo::test::memberLogin(b, net().member2)};
    ASSERT_TRUE(conn2.openAddress(net().member2).ok());
    korvo::SignInState reader = state;
    reader.gsMemberId = b;
    reader.gsUserId = u"lee"_s;
    reader.gsMemberServer = net().member2Domain;
    auto marked =
        korvo::pUserNoticeMarkRead(conn2, reader, {a, u"kim"_s, u"20261210"_s, u"*"_s, b, u"1"_s});
    ASSERT_TRUE(marked.ok()) << qPrintable(marked.error().text());
    EXPECT_TRUE(marked.value());
    EXPECT_EQ(rows(m2, a, b).value(0).value(2), u"1"_s);
    EXPECT_EQ(rows(m1, a, b).value(0).value(2), u"1"_s);
}

// A notice and its copy are one unit: when the copy cannot be made, the sender keeps nothing.
TEST_F(CrossMember, FailedCopyIsReportedAndNothingIsKept)
{
    const QString gone = uniqueId(u"korvo-g"_s, 20);
    // An address inside the network where no server of it answers.
    ASSERT_TRUE(
        base.exec(u"insert into serverinfo(appdomain, dbaddress) values ($1, '127.0.0.254')"_s,
                  {gone}))
        << qPrintable(base.error());
    struct Case
    {
        const char *what;
        QString server;
    };
    for (const Case &k : {Case{"server without an address", u"korvo-gone"_s},
                          Case{"server that cannot be reached", gone}}) {
        const QString e = uniqueId(u"ce"_s);
        ASSERT_TRUE(
            base.exec(u"insert into member(mid, mserver) values ($1, $2)"_s, {e, k.server}));
        auto no = korvo::pUserNotice(conn, state, e, u"못 가는 공지"_s);
        EXPECT_FALSE(no.ok()) << k.what;
        EXPECT_TRUE(rows(m1, a, e).isEmpty()) << k.what;
    }
}
