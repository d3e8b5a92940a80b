// What a call leaves behind on the servers: every path that opens a session of its own (the
// server's own session for a number, a refused notice's note, a send) or a link to a peer (a
// lookup, a send and its settle, the gate's lookups and sign-up, a sign-in) ends it when the
// call returns, whoever calls it and however often: nothing is kept for a login; the peer
// login and the server's own session stay within their connection limits; and one member at
// its bounds, every connection having called every linking function, leaves the central server
// open to another member.
#include "tests/server/loadrefusal.h"
#include "tests/server/session_fixture.h"
#include "tests/support/qstringprint.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <functional>
#include <thread>

using korvo::test::Call;
using korvo::test::gateLogin;
using korvo::test::gateSettings;
using korvo::test::memberLookups;
using korvo::test::Members;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::sendNotice;
using korvo::test::Servers;
using korvo::test::uniqueId;

namespace {

const QString kDrawDay = u"20261216"_s;

QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

}   // namespace

// Each path, called by two connections of one session login (a member's) or by the gate, leaves
// no session of its own behind when it returns: the server's own sessions and the links end
// with the call, the first connection's as the second's.
TEST(ServerSessions, EveryPathEndsItsSessionsWithTheCall)
{
    Members m;
    Servers servers;
    const korvo::ServerSettings login = m.login();
    PgSession a(net().member1, login), b(net().member1, login);
    ASSERT_EQ(a.value(u"select state from korvo_user_signin('KIM1', 'kim1')"_s), u"ok"_s)
        << qPrintable(a.error());
    const QStringList pids{a.value(u"select pg_backend_pid()"_s),
                           b.value(u"select pg_backend_pid()"_s)};

    struct Case
    {
        QString what;
        std::function<QString(PgSession &)> call;   // answers the failure or ""
    };
    std::vector<Case> cases;
    const auto statement = [](const QString &sql, const QList<std::optional<QString>> &params) {
        return [sql, params](PgSession &s) {
            return s.value(sql, params).isNull() ? u"%1: %2"_s.arg(sql, s.error()) : QString();
        };
    };
    for (const QString &table :
         {u"estmast"_s, u"favmast"_s, u"taxmast"_s, u"ordmast"_s, u"ord2mast"_s, u"supmast"_s,
          u"warmast"_s, u"givmast"_s, u"hinmast"_s, u"junmast"_s, u"losmast"_s})
        cases.push_back(
            {u"a number of "_s + table,
             statement(u"select korvo_mast_seq($1, $2, 'S1', $3)"_s, {table, m.mid, kDrawDay})});
    for (const Call &c : memberLookups(m))
        cases.push_back({c.sql, statement(c.sql, c.params)});
    cases.push_back({u"a send and its settle"_s,
                     [&](PgSession &s) { return sendNotice(s, m, uniqueId(u"2026"_s, 8)); }});
    // The partner's server holds another notice under the number the next draw gives: the copy
    // is refused and the number noted in the server's own session.
    cases.push_back({u"a notice with a refused number"_s, [&](PgSession &s) -> QString {
                         const QString day = uniqueId(u"2027"_s, 8);
                         if (!m.far.exec(u"insert into usernotice(mid, sid, sdate, no, fid, tmid, "
                                         "userdesc) values ($1, 'KIM1', $2, '1', '*', $3, "
                                         "'다른 공지')"_s,
                                         {m.mid, day, m.partner}))
                             return m.far.error();
                         const QString error = sendNotice(s, m, day);
                         if (!error.contains(u"같은 번호의 다른 공지"_s))
                             return u"not refused: "_s + error;
                         if (m.db.value(u"select count(*) from korvo_notice_refused "
                                        "where mid = $1 and sdate = $2 and no = 1"_s,
                                        {m.mid, day})
                             != u"1"_s)
                             return u"the refused number was not noted"_s;
                         return {};
                     }});
    cases.push_back({u"a renewal"_s, statement(u"select korvo_session_renew()"_s, {})});

    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.what));
        EXPECT_EQ(c.call(a), u""_s);
        EXPECT_EQ(servers.heldOnceEnded(1, pids), 0) << "left by the first connection";
        EXPECT_EQ(c.call(b), u""_s);
        EXPECT_EQ(servers.heldOnceEnded(1, pids), 0) << "left by the second connection";
        servers.expectWithinLimits();
    }

    // The gate keeps nothing: its lookups, a sign-up with its settle, a sign-in.
    PgSession gate(net().member1, gateSettings());
    const QStringList gatePid{gate.value(u"select pg_backend_pid()"_s)};
    const QString newcomer = uniqueId(u"SN"_s), number = uniqueId(u"9"_s);
    const struct
    {
        const char *what;
        QString sql;
        QList<std::optional<QString>> params;
        QString answer;
    } gateCases[] = {
        {"an id lookup", u"select korvo_gate_id_free($1, $2)"_s, {net().base, newcomer}, u"t"_s},
        {"a number lookup",
         u"select korvo_gate_number_free($1, $2)"_s,
         {net().base, number},
         u"t"_s},
        {"a sign-up",
         u"select korvo_gate_member_signup($1, $2::jsonb, $3::jsonb)"_s,
         {net().base,
          json({{u"mid"_s, newcomer},
                {u"mpw"_s, u"new1"_s},
                {u"mmsid"_s, u"BOSS9"_s},
                {u"mmspw"_s, u"boss9"_s}}),
          json({{u"eno"_s, number}, {u"ename"_s, u"새회사"_s}})},
         u""_s},
        {"the sign-up's settle", u"select korvo_gate_xfer_settle() >= 0"_s, {}, u"t"_s},
        {"a sign-in",
         u"select state from korvo_gate_member_check($1, 'Secret1')"_s,
         {m.mid},
         u"ok"_s},
    };
    for (const auto &c : gateCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gate.value(c.sql, c.params), c.answer) << qPrintable(gate.error());
        EXPECT_EQ(servers.heldOnceEnded(1, gatePid), 0);
        servers.expectWithinLimits();
    }
}

// One member at its bounds (every session login with all its connections, on its own server and
// on the central one), each connection having called every linking function and drawn a number:
// no connection holds a link or an own session afterwards, the central server's peer and own
// sessions stay within what the pools open, and another member signs in and works there.
TEST(ServerSessions, OneMemberAtItsBoundsLeavesBaseOpen)
{
    Members m, other;
    Servers servers;
    PgSession fixture(net().member1);
    const int cap = fixture.value(u"select korvo_session_cap()"_s).toInt();
    const int each = fixture.value(u"select korvo_session_connections()"_s).toInt();
    ASSERT_GT(cap, 0);
    ASSERT_GT(each, 0);
    std::vector<korvo::ServerSettings> logins;
    for (int i = 0; i < cap; ++i)
        logins.push_back(m.login());

    std::vector<std::unique_ptr<PgSession>> held(size_t(cap * each * 2));
    std::vector<QString> pids(held.size()), failures(held.size());
    std::vector<std::thread> threads;
    std::atomic<size_t> next = 0;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (size_t k = next++; k < held.size(); k = next++) {
                const QString &address = k % 2 ? net().base : net().member1;
                const korvo::ServerSettings &login = logins[k / size_t(2 * each)];
                held[k] = std::make_unique<PgSession>(address, login);
                // Many connections at once outlast a connection's time-out on a busy machine.
                for (int i = 0; i < 20 && korvo::test::refusedUnderLoad(held[k]->error()); ++i)
                    held[k] = std::make_unique<PgSession>(address, login);
                PgSession &s = *held[k];
                pids[k] = s.value(u"select pg_backend_pid()"_s);
                std::vector<Call> calls = memberLookups(m);
                calls.push_back(
                    {u"select korvo_mast_seq('supmast', $1, 'S1', $2)"_s, {m.mid, kDrawDay}});
                for (const Call &c : calls)
                    if (s.value(c.sql, c.params).isNull())
                        failures[k] += c.sql + u": "_s + s.error() + u"\n"_s;
            }
        });
    for (std::thread &t : threads)
        t.join();
    for (size_t k = 0; k < held.size(); ++k)
        EXPECT_EQ(failures[k], u""_s) << "connection " << k;

    QStringList at[2];   // the connections' pids on the central server and on the member's
    for (size_t k = 0; k < held.size(); ++k)
        at[k % 2 ? 0 : 1] << pids[k];
    EXPECT_EQ(servers.heldOnceEnded(0, at[0]), 0)
        << "held for the connections to the central server";
    EXPECT_EQ(servers.heldOnceEnded(1, at[1]), 0)
        << "held for the connections to the member's server";
    EXPECT_LE(servers.sessionsOf(0, u"korvo_peer"_s), servers.poolsBound());
    servers.expectWithinLimits();

    // Another member signs in (its login made on the central server too) and works there.
    const korvo::ServerSettings login = gateLogin(other.mid, net().member1, u"Secret1"_s);
    PgSession there(net().base, login);
    ASSERT_TRUE(there.ok()) << qPrintable(there.error());
    EXPECT_EQ(there.value(u"select korvo_mid()"_s), other.mid);
    PgSession own(net().member1, login);
    EXPECT_EQ(own.value(u"select korvo_member_server($1)"_s, {other.partner}), net().member2Domain)
        << qPrintable(own.error());
}
