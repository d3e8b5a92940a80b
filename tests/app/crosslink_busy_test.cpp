// A send that waited in vain while every link to the partner's server was at work says the
// network is busy, and goes once the links are free; any other call that needs that server says
// the same. One member's many connections hold only its share of those links; a number draw with
// the server's own pool full names this server. They fill pools of server 1 for a while, which
// would hold up every other test's sends: they run alone.
#include "platform/data/serverreach.h"
#include "tests/support/heldsends.h"
#include "tests/support/partnercopy_fixture.h"
#include "tests/support/qstringprint.h"

#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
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

// One member's many connections, each sending a document that the partner's server holds at
// its far step (the test's stop there, korvo_xfer_far_hook), hold no more than the member's
// share of the links to that server; the rest wait for the member's own places, holding no
// link, and are then told that the network is busy. Another member of the same server meanwhile
// looks up and sends there as usual.
TEST_F(CrossLinkBusy, OneMembersManyConnectionsLeaveAnotherMembersLinks)
{
    constexpr int kConnections = 30;
    constexpr int kLogins = 10;   // three connections each
    writeStatement(a);
    // c's statements 0001..0030 to b, one line each, each sent once.
    ASSERT_TRUE(m1.exec(uR"(
        insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, smchk,
                            smman, smkumk, smvat, smtkumk)
        select $1, 'S2', '20261210', lpad(g::text, 4, '0'), 'C1', $2, '3', '김철수', 1000, 100,
               1100
          from generate_series(1, $3::int) g)"_s,
                        {c, b, QString::number(kConnections)}))
        << qPrintable(m1.error());
    ASSERT_TRUE(m1.exec(uR"(
        insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,
                              supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr,
                              sdkumk, sdremark)
        select $1, 'S2', '20261210', lpad(g::text, 4, '0'), 1, 1, 'M1', 'I1', 1, 1000, 1000, '줄'
          from generate_series(1, $2::int) g)"_s,
                        {c, QString::number(kConnections)}))
        << qPrintable(m1.error());
    const auto sendSql = [](int k) {
        return u"select done::text || ':' || reason from korvo_doc_send('statement', "
               "'[\"S2\",\"20261210\",\"%1\"]', $1)"_s.arg(k, 4, 10, QChar(u'0'));
    };
    std::vector<std::unique_ptr<PgSession>> sessions;
    for (int i = 0; i < kLogins; ++i) {
        const korvo::ServerSettings login = korvo::test::memberLogin(c, net().member1);
        for (int j = 0; j < kConnections / kLogins; ++j) {
            sessions.push_back(std::make_unique<PgSession>(net().member1, login));
            ASSERT_TRUE(sessions.back()->ok()) << qPrintable(sessions.back()->error());
        }
    }
    for (int k = 1; k <= kConnections; ++k) {
        PgSession &s = *sessions[0];
        ASSERT_TRUE(s.exec(u"begin"_s));
        ASSERT_EQ(s.value(sendSql(k), {b}), u"true:"_s) << qPrintable(s.error());
        ASSERT_TRUE(s.exec(u"commit"_s));
        s.value(u"select korvo_xfer_settle()"_s);
    }
    QStringList links;
    for (auto &s : sessions)
        links << u"korvo_link:"_s + s->value(u"select pg_backend_pid()::text"_s);
    int size = 0;
    for (const auto &row : korvo::test::poolShow(u"member1"_s, u"show config"_s))
        if (row.value(u"key"_s) == u"default_pool_size"_s)
            size = row.value(u"value"_s).toInt();
    ASSERT_GT(size, 0);
    // The share; a server without one lets a member take the whole pool.
    const int named = m1.value(u"select korvo_link_share()"_s).toInt();
    const int share = named > 0 ? std::min(size, named) : size;

    // Written anew, each statement goes again. Member server 2 stops c's copies at their far
    // step: each resend waits there.
    ASSERT_TRUE(m1.exec(u"update supmast set smchk = '3' where site_member_mid = $1"_s, {c}));
    const auto stop = PgSession::superuser(u"member2"_s);
    ASSERT_TRUE(stop->exec(u"select pg_advisory_lock(korvo_xfer_hold_key('copy:' || $1))"_s, {c}))
        << qPrintable(stop->error());
    korvo::test::SendsAtOnce sends;
    // Let go before the senders are joined, however the test ends.
    const auto letGo = qScopeGuard([&] { stop->exec(u"select pg_advisory_unlock_all()"_s); });
    sends.start(
        sessions, [&](size_t k) { return sendSql(int(k) + 1); }, b);
    const auto su2 = PgSession::superuser(u"member2"_s);
    const auto waiting = [&] { return korvo::test::waitingOnLocks(*su2, links); };
    const auto deadline = std::chrono::steady_clock::now()
                          + korvo::test::slowMachineDeadline(std::chrono::seconds(2));
    const int refused = share < size ? kConnections - share : 0;
    while ((waiting() < share || sends.finished < refused)
           && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(20);
    ASSERT_EQ(waiting(), share);
    ASSERT_GE(sends.finished.load(), refused);

    // The other member of server 1, meanwhile: lookups there and at the central server, a send.
    const auto users =
        conn.query(u"select count(*) from korvo_partner_users($1, $2)"_s, {net().member2, b});
    EXPECT_TRUE(users) << qPrintable(users.error().text());
    const auto server = conn.query(u"select korvo_member_server($1)"_s, {b});
    EXPECT_TRUE(server) << qPrintable(server.error().text());
    const auto sent = sendStatement(b);
    EXPECT_TRUE(sent.done) << qPrintable(sent.reason);
    // c's sends past its share were told the network is busy, holding no link meanwhile.
    int busy = 0;
    for (const QString &a : sends.answers)
        busy += a.startsWith(u"false:the network is busy"_s) ? 1 : 0;
    EXPECT_EQ(busy, refused);
}

// A write across servers that meets a row another transaction holds at the far server is told
// busy at once (a copy: the partner's server busy with a send; another write: the network
// busy), its link given back: the copy's claim of the rows it replaces waits for none, other
// locks there only briefly (korvo_xfer_lock_wait). Each case's holder keeps the row until the
// write has answered.
TEST_F(CrossLinkBusy, AWriteMeetingARowHeldAtTheFarServerIsToldBusy)
{
    writeStatement(a);
    ASSERT_TRUE(sendStatement(b).done);
    ASSERT_TRUE(conn.query(u"select korvo_company_publish($1, $2)"_s, {net().base, a}));
    struct Case
    {
        const char *what;
        QString server;   // where the row is held
        QString hold;     // the holder's lock ($1: the member)
        std::function<std::optional<korvo::DbError>()> write;
    };
    const std::vector<Case> cases{
        {"a copy whose earlier copy's header the partner's server holds", u"member2"_s,
         u"select from supmast where site_member_mid = $1 for update"_s,
         [&]() -> std::optional<korvo::DbError> {
             const auto r = sendStatement(b);
             EXPECT_EQ(r.failure, korvo::CopyFailure::Busy) << qPrintable(r.reason);
             return std::nullopt;
         }},
        {"a company record the central server holds", u"base"_s,
         u"select from enter where member_mid = $1 for update"_s,
         [&]() -> std::optional<korvo::DbError> {
             const auto r = conn.query(u"select korvo_company_publish($1, $2)"_s, {net().base, a});
             if (r)
                 return korvo::DbError{};
             return r.error();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto holder = PgSession::superuser(c.server);
        ASSERT_TRUE(holder->exec(u"begin"_s));
        ASSERT_TRUE(holder->exec(c.hold, {a})) << qPrintable(holder->error());
        const std::optional<korvo::DbError> error = c.write();
        if (error) {
            EXPECT_EQ(error->message, korvo::networkBusyText()) << qPrintable(error->text());
        }
        // Nothing of the write waits at the far server, and no place stays held here.
        EXPECT_EQ(PgSession::superuser(c.server)->value(
                      u"select count(*) from pg_stat_activity where wait_event_type = "
                      "'Lock' and usename = 'korvo_peer'"_s),
                  u"0"_s);
        ASSERT_TRUE(holder->exec(u"rollback"_s));
    }
    // With the rows free again the same writes go.
    EXPECT_TRUE(sendStatement(b).done);
    EXPECT_TRUE(conn.query(u"select korvo_company_publish($1, $2)"_s, {net().base, a}));
}

// With the server's own pool full (every session of it at work), a number draw fails with this
// server's text, in Korean, not with the pool's words.
TEST_F(CrossLinkBusy, ANumberDrawWithTheOwnPoolFullSaysThisServerIsAtFault)
{
    int size = 0;
    for (const auto &row : korvo::test::poolShow(u"member1"_s, u"show databases"_s))
        if (row.value(u"name"_s) == u"korvo_self"_s)
            size = row.value(u"pool_size"_s).toInt();
    ASSERT_GT(size, 0);
    std::vector<std::jthread> holders;
    for (int i = 0; i < size; ++i)
        holders.emplace_back([] {
            const auto su = PgSession::superuser(u"member1"_s);
            su->value(u"select count(*) from dblink(korvo_xfer_self(), 'select pg_sleep(60)') "
                      "as t(x text)"_s);
        });
    const auto su1 = PgSession::superuser(u"member1"_s);
    const auto busy = [&] {
        return su1
            ->value(u"select count(*) from pg_stat_activity where usename = 'korvo_self' "
                    "and query = 'select pg_sleep(60)'"_s)
            .toInt();
    };
    const auto deadline = std::chrono::steady_clock::now()
                          + korvo::test::slowMachineDeadline(std::chrono::seconds(1));
    while (busy() < size && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(20);
    ASSERT_EQ(busy(), size);
    const auto drawn = conn.query(u"select korvo_mast_seq('supmast', $1, 'S2', '20261210')"_s, {a});
    EXPECT_EQ(su1->value(u"select count(pg_cancel_backend(pid)) from pg_stat_activity "
                         "where query = 'select pg_sleep(60)'"_s),
              QString::number(size));
    holders.clear();
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().message, korvo::unreachableServerText(korvo::ServerRole::Own))
        << qPrintable(drawn.error().text());
}
