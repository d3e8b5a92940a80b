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
        EXPECT_EQ(
            db.value(u"select count(*) from pg_extension where extname in ('dblink','pgcrypto')"_s),
            u"2"_s);
    }
}

TEST(Network, MemberServerReadsAnotherThroughServerinfo)
{
    PgSession m2(net().member2);
    ASSERT_TRUE(m2.ok()) << qPrintable(m2.error());
    const QString partner = korvo::test::uniqueId(u"n"_s);
    ASSERT_TRUE(m2.exec(u"insert into puser(member_mid, puid, pcuse) values ($1, 'kim', '0')"_s,
                        {partner}));

    // A member on server 1: the address of server 2 comes from the central serverinfo, then
    // the user ids come from server 2 itself, both through the servers' peer login.
    PgSession m1(net().member1,
                 korvo::test::memberLogin(korvo::test::uniqueId(u"n"_s), net().member1));
    ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
    const auto rows =
        m1.query(u"select puid from korvo_partner_users(korvo_server_address($1), $2)"_s,
                 {net().member2Domain, partner});
    ASSERT_TRUE(m1.error().isEmpty()) << qPrintable(m1.error());
    EXPECT_EQ(rows, QList<QStringList>{{u"kim"_s}});
}

TEST(Network, LinksGoOnlyToOneServerAddressOfTheNetwork)
{
    PgSession m1(net().member1,
                 korvo::test::memberLogin(korvo::test::uniqueId(u"n"_s), net().member1));
    ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
    for (const QString &address :
         {u"10.1.2.3"_s, u"127.0.0.1 password=x"_s, u"127.0.0.0/8"_s, u"korvo-m2"_s}) {
        EXPECT_FALSE(m1.exec(u"select * from korvo_partner_users($1, 'x')"_s, {address}))
            << address.toStdString();
    }
    PgSession fixture(net().member1);
    EXPECT_FALSE(fixture.exec(u"select value from korvo_secret"_s));
    EXPECT_FALSE(fixture.exec(u"select korvo_link($1)"_s, {net().member2}));
}
