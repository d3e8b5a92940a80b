// The demo network as `netctl demo` loads it: the operator's check finds nothing to report, the
// companies' business numbers pass the customers window's check, and a seller's notice to a
// construction company reaches its users. It replaces the test network's data, so it runs
// alone and leaves the network reset.
#include "app/core/numcheck.h"
#include "app/core/korvoproc.h"
#include "app/notices/custnotice_send.h"
#include "platform/data/connection.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::netctl;
using korvo::test::PgSession;

namespace {

// Puts the clean test network back, however the test ended.
struct ResetAfter
{
    ResetAfter() = default;
    ResetAfter(const ResetAfter &) = delete;
    ResetAfter &operator=(const ResetAfter &) = delete;
    ~ResetAfter() { netctl({u"reset"_s}); }
};

}   // namespace

TEST(DemoNetwork, LoadsCleanForTheCheckWithEveryFeatureAtHand)
{
    const ResetAfter reset;
    netctl({u"demo"_s}, std::chrono::minutes(3));
    ASSERT_FALSE(testing::Test::HasFailure());

    const auto [status, text] = korvo::test::netctlCheck({});
    EXPECT_EQ(status, 0) << qPrintable(text);
    EXPECT_TRUE(text.trimmed().isEmpty()) << qPrintable(text);

    // Every business number of a company or customer, as the servers hold them.
    for (const QString &address : {net().base, net().member1, net().member2}) {
        PgSession db(address);
        const auto numbers =
            db.query(u"select member_mid || ' ' || ccode, cno from customer where cgubn = '0' "
                     "union all select member_mid || ' ' || ecode, eno from enter"_s);
        EXPECT_FALSE(numbers.isEmpty()) << qPrintable(address + u": "_s + db.error());
        for (const QStringList &row : numbers) {
            QString digits = row[1];
            digits.remove(u'-');
            EXPECT_TRUE(korvo::fBizNoCheck(digits))
                << qPrintable(address + u" "_s + row[0] + u": "_s + row[1]);
        }
    }

    // DEMO1's notice to the construction company among its customers (as the notices window
    // sends it) reaches that company's users.
    PgSession demo1(net().member1);
    const QString builder =
        demo1.value(u"select c.ccode from customer c join enter e on e.eno = c.cno "
                    "join member m on m.mid = e.member_mid "
                    "where c.member_mid = 'DEMO1' and m.mchk = '1' order by c.ccode limit 1"_s);
    ASSERT_FALSE(builder.isEmpty()) << qPrintable(demo1.error());
    korvo::SignInState state;
    state.gsMemberId = u"DEMO1"_s;
    state.gsUserId = u"KIM1"_s;
    state.gsBaseDbAddress = net().base;
    state.gsMemberServer = net().member1Domain;
    korvo::Connection conn;
    ASSERT_TRUE(korvo::test::openAsMember(conn, u"DEMO1"_s, net().member1));
    const auto run = korvo::sendCustNotice(conn, state, {{builder, {}, {}, {}}}, u"20261220"_s,
                                           u"20261231"_s, u"자재 입고 안내"_s);
    EXPECT_EQ(run.numbers.size(), 1) << qPrintable(korvo::custNoticeMissedText(run.missed));
    PgSession m2(net().member2);
    EXPECT_NE(m2.value(u"select count(*) from usernotice where mid = 'DEMO1' and tmid = 'BUILD1' "
                       "and sdate = '20261220'"_s),
              u"0"_s);
}
