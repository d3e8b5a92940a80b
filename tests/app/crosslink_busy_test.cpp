// A send that waited in vain while every link to the partner's server was at work says the
// network is busy, and goes once the links are free; any other call that needs that server says
// the same. It holds every link of server 1's pool to
// server 2 for a while, which would hold up every other test's sends: it runs alone.
#include "platform/data/serverreach.h"
#include "tests/support/partnercopy_fixture.h"

#include <QThread>

#include <chrono>
#include <thread>
#include <vector>

using korvo::test::net;
using korvo::test::PgSession;

namespace {

using CrossLinkBusy = korvo::test::PartnerCopyFixture;

}   // namespace

TEST_F(CrossLinkBusy, ASendPastTheBusyPoolSaysTheNetworkIsBusy)
{
    writeStatement(a);
    int size = 0;
    for (const auto &row : korvo::test::poolShow(u"member1"_s, u"show config"_s))
        if (row.value(u"key"_s) == u"default_pool_size"_s)
            size = row.value(u"value"_s).toInt();
    ASSERT_GT(size, 0);
    // Every link of server 1's pool to server 2 at work for longer than the pool's wait.
    // (They join when the test ends, however it ends.)
    std::vector<std::jthread> holders;
    for (int i = 0; i < size; ++i)
        holders.emplace_back([] {
            const auto su = PgSession::superuser(u"member1"_s);
            su->value(u"select count(*) from dblink(korvo_link($1), 'select pg_sleep(60)') "
                      "as t(x text)"_s,
                      {net().member2});
        });
    const auto deadline = std::chrono::steady_clock::now()
                          + korvo::test::slowMachineDeadline(std::chrono::seconds(1));
    const QString entry = u"korvo_"_s + QString(net().member2).replace(u'.', u'_');
    const auto active = [&] {
        for (const auto &row : korvo::test::poolShow(u"member1"_s, u"show pools"_s))
            if (row.value(u"database"_s) == entry)
                return row.value(u"sv_active"_s).toInt();
        return 0;
    };
    while (active() < size && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(20);
    ASSERT_EQ(active(), size);
    const auto r = sendStatement(b);
    // Any other call that needs that server says the same, not that it cannot be reached.
    const auto users =
        conn.query(u"select * from korvo_partner_users($1, $2)"_s, {net().member2, b});
    // The holders' far statements end now, not when their sleep is over.
    EXPECT_EQ(PgSession::superuser(u"member2"_s)
                  ->value(u"select count(pg_cancel_backend(pid)) from pg_stat_activity "
                          "where query = 'select pg_sleep(60)'"_s),
              QString::number(size));
    holders.clear();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.failure, korvo::CopyFailure::NetworkBusy) << qPrintable(r.reason);
    ASSERT_FALSE(users);
    EXPECT_EQ(users.error().message, korvo::networkBusyText()) << qPrintable(users.error().text());
    // With the links free again the same send goes.
    EXPECT_TRUE(sendStatement(b).done);
}
