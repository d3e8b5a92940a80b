// Notices to customers: the checks before a send, and a send run against the local network.
#include "app/core/korvoproc.h"
#include "app/notices/custnotice_rules.h"
#include "app/notices/custnotice_send.h"
#include "platform/data/connection.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

// An empty answer from custNoticeSendCheck means the notice may go out. Each refused case breaks
// one rule and keeps the other inputs valid, so a failure points at that rule.
TEST(CustNoticeRules, ChecksBeforeSending)
{
    const QString noRecipients = u"받는 회원 ID 가 지정되지 않았습니다."_s;
    const QString empty = u"공지내용이 비었습니다."_s;
    const QString dates = u"마감일자 < 공지일자 "_s;
    const QString tooLong = u"255자를 넘길 수 없습니다.\r\r참고로 엔터는 2글자"_s;
    struct Case
    {
        const char *what;
        int count;
        QString text, from, to, answer;
    };
    // A line break counts as two characters against the limit of 255: 253 letters and one break
    // make 255 and pass, 254 and one break make 256 and are refused. A last day equal to the
    // notice date passes, as the first case shows.
    const Case cases[] = {
        {"255 characters", 1, QString(255, u'공'), u"20261201"_s, u"20261201"_s, u""_s},
        {"256 characters", 1, QString(256, u'공'), u"20261201"_s, u"20261231"_s, tooLong},
        {"253 and a line break", 1, QString(253, u'a') + u"\n"_s, u"20261201"_s, u"20261231"_s,
         u""_s},
        {"254 and a line break", 1, QString(254, u'a') + u"\n"_s, u"20261201"_s, u"20261231"_s,
         tooLong},
        {"no recipients", 0, u"x"_s, u"20261201"_s, u"20261231"_s, noRecipients},
        {"blank text", 2, u" \n "_s, u"20261201"_s, u"20261231"_s, empty},
        {"last day before the notice date", 1, u"x"_s, u"20261202"_s, u"20261201"_s, dates},
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::custNoticeSendCheck(c.count, c.text, c.from, c.to), c.answer) << c.what;
    // A lone line feed becomes a carriage return and line feed; a pair already there is kept, not
    // doubled.
    EXPECT_EQ(korvo::custNoticeStoredText(u"a\nb\r\nc"_s), u"a\r\nb\r\nc"_s);
}

// The group picks the label, and its case matters: "m" and "mx" give the customer label, while "M"
// falls through to the user ID, as group "3" does.
TEST(CustNoticeRules, ReceivingUserNames)
{
    struct Case
    {
        QString fgroup, fid, shown;
    };
    const Case cases[] = {
        {u"0"_s, u"kim"_s, u"전체ID"_s},  {u"1"_s, u"kim"_s, u"본사ID"_s},
        {u"2"_s, u"kim"_s, u"현장ID"_s},  {u"m"_s, u"kim"_s, u"거래처"_s},
        {u"mx"_s, u"kim"_s, u"거래처"_s}, {u"M"_s, u"kim"_s, u"kim"_s},
        {u"3"_s, u"*"_s, u"*"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::custNoticeUserName(c.fgroup, c.fid), c.shown) << qPrintable(c.fgroup);
}

// b is on server 2, c on the sender's own server, d has no server and X1 is no member, so one run
// covers a far copy, a shared server and both kinds of miss.
TEST(CustNoticeSend, ReachesEachCompanyAndNamesThoseItMissed)
{
    PgSession base(net().base), m1(net().member1), m2(net().member2);
    const QString a = uniqueId(u"na"_s), b = uniqueId(u"nb"_s), c = uniqueId(u"nc"_s),
                  d = uniqueId(u"nd"_s);
    const QString enoB = uniqueId(u"1"_s, 12), enoC = uniqueId(u"2"_s, 12),
                  enoD = uniqueId(u"3"_s, 12);
    for (const auto &[mid, server, eno] :
         {std::tuple{b, net().member2Domain, enoB}, std::tuple{c, net().member1Domain, enoC},
          std::tuple{d, QString(), enoD}}) {
        // The empty domain of d is stored as NULL, which later makes it a missed company for want
        // of a server.
        ASSERT_TRUE(
            base.exec(u"insert into member(mid, mserver, mchk) values ($1, nullif($2, ''), '1')"_s,
                      {mid, server}));
        ASSERT_TRUE(base.exec(u"insert into enter(member_mid, eno) values ($1, $2)"_s, {mid, eno}));
    }
    const QString cust =
        u"insert into customer(member_mid, ccode, cname, cno) values ($1, $2, $3, $4)"_s;
    ASSERT_TRUE(m1.exec(cust, {a, u"B1"_s, u"비건설"_s, enoB}));
    ASSERT_TRUE(m1.exec(cust, {a, u"C1"_s, u"씨건설"_s, enoC}));
    ASSERT_TRUE(m1.exec(cust, {a, u"X1"_s, u"비회원"_s, uniqueId(u"4"_s, 12)}));
    ASSERT_TRUE(m1.exec(cust, {a, u"D1"_s, u"디건설"_s, enoD}));
    const QString user =
        u"insert into puser(member_mid, puid, pupw, puscode, pcuse) values ($1, $2, 'pw', $3, $4)"_s;
    // Three of these five users are expected to receive: site has a sub code and gone has pcuse
    // '1', and neither shows up in b's rows below. A null sub is bound as SQL NULL.
    for (const auto &[puid, sub, barred] :
         {std::tuple{u"kim"_s, QString(), u"0"_s}, std::tuple{u"lee"_s, QString(), u"0"_s},
          std::tuple{u"park"_s, QString(), u"0"_s}, std::tuple{u"site"_s, u"S1"_s, u"0"_s},
          std::tuple{u"gone"_s, QString(), u"1"_s}})
        ASSERT_TRUE(
            m2.exec(user, {b, puid, sub.isNull() ? std::nullopt : std::optional(sub), barred}));
    ASSERT_TRUE(m1.exec(user, {c, u"choi"_s, std::nullopt, u"0"_s}));

    korvo::SignInState state;
    state.gsMemberId = a;
    state.gsUserId = u"boss"_s;
    state.gsBaseDbAddress = net().base;
    state.gsMemberServer = net().member1Domain;
    korvo::Connection conn;
    ASSERT_TRUE(korvo::test::openAsMember(conn, a, net().member1));

    const QString text = korvo::custNoticeStoredText(u"연말 휴무 안내\n'12/31' 휴무입니다"_s);
    // Reachable and unreachable companies alternate here, so the check also shows that a miss does
    // not stop those after it.
    const auto run = korvo::sendCustNotice(conn, state,
                                           {{u"B1"_s, u"비건설"_s, enoB, b},
                                            {u"X1"_s, u"비회원"_s, {}, {}},
                                            {u"C1"_s, u"씨건설"_s, enoC, c},
                                            {u"D1"_s, u"디건설"_s, enoD, d}},
                                           u"20261220"_s, u"20261231"_s, text);
    // Four recipients yield two numbers: B1 takes 1 and C1 takes 2, so the missed X1 between them
    // uses up none.
    EXPECT_EQ(run.numbers, (QStringList{u"1"_s, u"2"_s}));
    ASSERT_EQ(run.missed.size(), 2);
    EXPECT_EQ(run.missed[0].ccode, u"X1"_s);
    EXPECT_EQ(run.missed[1].ccode, u"D1"_s);
    EXPECT_EQ(korvo::custNoticeMissedText(run.missed),
              u"다음 거래처에는 공지사항이 전달되지 않았습니다.\rX1 비회원 : 회원사를 찾을 수 없음"
              "\rD1 디건설 : 서버 정보 없음"_s);

    // Three receiving users of b, one number, in both databases.
    const QString rows = u"select fid, no, sdate, edate, userdesc, viewchk, fgroup from usernotice "
                         "where mid = $1 and tmid = $2 order by fid"_s;
    const auto own = m1.query(rows, {a, b});
    ASSERT_EQ(own.size(), 3);
    EXPECT_EQ(own[0],
              (QStringList{u"kim"_s, u"1"_s, u"20261220"_s, u"20261231"_s, text, u"0"_s, u"M"_s}));
    EXPECT_EQ(m2.query(rows, {a, b}), own);
    // c shares the sender's server: its rows are the own rows.
    EXPECT_EQ(m1.query(rows, {a, c}).size(), 1);
    // Nothing of c's notice goes to server 2. The single row on server 1 is choi's; writing the
    // far copy there as well would have made two.
    EXPECT_TRUE(m2.query(rows, {a, c}).isEmpty());
}
