// The local server network: servers up, schema loaded, servers reaching each other.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;

TEST(Network, EveryServerRunsUboInSeoulTime)
{
    for (const QString &address : {net().base, net().member1, net().member2}) {
        PgSession db(address);
        ASSERT_TRUE(db.ok()) << qPrintable(address) << ": " << qPrintable(db.error());
        EXPECT_EQ(db.value(u"select current_database()"_s), u"ubo"_s);
        EXPECT_EQ(db.value(u"show timezone"_s), u"Asia/Seoul"_s);
        EXPECT_EQ(db.value(u"select count(*) from pg_extension where extname in ('dblink','pgcrypto')"_s),
                  u"2"_s);
    }
}

TEST(Network, MemberServerReadsAnotherThroughServerinfo)
{
    PgSession m2(net().member2);
    ASSERT_TRUE(m2.ok()) << qPrintable(m2.error());
    const QString marker = korvo::test::uniqueId(u"n"_s);
    ASSERT_TRUE(m2.exec(u"create table if not exists nettest (k text primary key, v text)"_s));
    ASSERT_TRUE(m2.exec(u"insert into nettest values ($1, '둘째 서버')"_s, {marker}));

    // From member server 1: the address of member server 2 comes from the central serverinfo,
    // then the row comes from member server 2 itself.
    PgSession m1(net().member1);
    ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
    const QString sql = uR"(
        select r.v
          from dblink(korvo_link((select s.dbaddress
                                    from dblink(korvo_link($1),
                                                format('select dbaddress from serverinfo where appdomain = %L', $2::text))
                                         as s(dbaddress varchar(60)))),
                      format('select v from nettest where k = %L', $3::text)) as r(v text))"_s;
    const auto rows = m1.query(sql, {net().base, net().member2Domain, marker});
    ASSERT_TRUE(m1.error().isEmpty()) << qPrintable(m1.error());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], u"둘째 서버"_s);
}

TEST(Network, ClientCannotReadTheServerSecretOrLinkOutside)
{
    PgSession m1(net().member1);
    ASSERT_TRUE(m1.ok());
    EXPECT_FALSE(m1.exec(u"select value from korvo_secret"_s));
    EXPECT_FALSE(m1.exec(u"select korvo_link('10.1.2.3')"_s));
    EXPECT_FALSE(m1.exec(u"select korvo_link('127.0.0.1 password=x')"_s));
}
