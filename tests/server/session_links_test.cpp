// What a call leaves behind on the servers: every path that opens a session of its own (the
// server's own session for a number, a refused notice's note, a send) or a link to a peer (a
// lookup, a send and its settle, the gate's lookups and sign-up, a sign-in) ends it when the
// call returns, but the one own session and the one link per peer that a session login keeps;
// the peer login stays within its connection limit; and one member at its bounds, every
// connection having called every linking function, leaves the central server open to another
// member.
#include "tests/support/gatelogin.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::addSignInMember;
using korvo::test::forgetSignInTries;
using korvo::test::gateLogin;
using korvo::test::gateSettings;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

const QString kDrawDay = u"20261216"_s;

// A member on member server 1 (password Secret1, user KIM1 / kim1) with warehouse S1, known to
// the central database, and a partner member on member server 2.
struct Members
{
    QString mid = uniqueId(u"SL"_s);
    QString partner = uniqueId(u"SP"_s);
    PgSession db{net().member1};
    PgSession base{net().base};
    PgSession far{net().member2};

    Members()
    {
        addSignInMember(db, mid);
        EXPECT_TRUE(base.exec(u"insert into member(mid, mchk, mserver) values ($1, '1', $2), "
                              "($3, '1', $4)"_s,
                              {mid, net().member1Domain, partner, net().member2Domain}))
            << qPrintable(base.error());
        EXPECT_TRUE(far.exec(u"insert into member(mid, mchk, mserver) values ($1, '1', $2)"_s,
                             {partner, net().member2Domain}))
            << qPrintable(far.error());
    }
    ~Members() { forgetSignInTries(db, mid); }
};

// The superusers of the three servers, who see every session.
struct Servers
{
    std::unique_ptr<PgSession> all[3] = {PgSession::superuser(u"base"_s),
                                         PgSession::superuser(u"member1"_s),
                                         PgSession::superuser(u"member2"_s)};
    const char *names[3] = {"base", "member1", "member2"};

    // Backends on server i that the sessions `pids` opened beside themselves: `prefix` is
    // "korvo_link:" (links to a peer) or "korvo_self:" (the server's own session).
    int opened(int i, const QString &prefix, const QStringList &pids)
    {
        return all[i]
            ->value(u"select count(*) from pg_stat_activity where application_name = any("
                    "array(select $1 || p from unnest($2::text[]) p))"_s,
                    {prefix, u"{"_s + pids.join(u',') + u"}"_s})
            .toInt();
    }
    // Waits until server i shows at most `bound` such backends (a closed link's backend ends a
    // moment after the close returns): the count then, or as it stands after the wait.
    int settledAt(int i, const QString &prefix, const QStringList &pids, int bound)
    {
        const auto deadline = std::chrono::steady_clock::now()
                              + korvo::test::slowMachineDeadline(std::chrono::seconds(10));
        int n = opened(i, prefix, pids);
        while (n > bound && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            n = opened(i, prefix, pids);
        }
        return n;
    }
    // The peer login's sessions on server i, and its connection limit there.
    int peerSessions(int i)
    {
        return all[i]
            ->value(u"select count(*) from pg_stat_activity where usename = 'korvo_peer'"_s)
            .toInt();
    }
    int peerLimit(int i)
    {
        return all[i]
            ->value(u"select rolconnlimit from pg_roles where rolname = 'korvo_peer'"_s)
            .toInt();
    }

    // After calls of the sessions `pids`: at most `kept` of the server's own sessions and
    // `kept` links on each server, and the peer login within its limit everywhere.
    void expectLeft(const QStringList &pids, int kept)
    {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_LE(settledAt(i, u"korvo_self:"_s, pids, kept), kept) << "own sessions left";
            EXPECT_LE(settledAt(i, u"korvo_link:"_s, pids, kept), kept) << "links left";
            const int limit = peerLimit(i);
            EXPECT_GT(limit, 0) << "the peer login has a connection limit";
            EXPECT_LE(peerSessions(i), limit);
        }
    }
};

QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A member's notice to the partner with its copy there, in one unit, then settled; answers the
// failure or "".
QString sendNotice(PgSession &s, const Members &m, const QString &day)
{
    if (!s.exec(u"begin"_s))
        return s.error();
    const QString no = s.value(u"select korvo_notice_add('KIM1', $1, $2, array['*'], '알림', "
                               "'3', 'C', null)"_s,
                               {day, m.partner});
    if (no.isEmpty()
        || s.value(u"select korvo_notice_copy($1, 'KIM1', $2, $3, $4)"_s,
                   {net().member2, day, no, m.partner})
               .isEmpty()
        || !s.exec(u"commit"_s)) {
        const QString error = s.error();
        s.exec(u"rollback"_s);
        return error;
    }
    if (s.value(u"select korvo_xfer_settle()"_s).isEmpty())
        return u"settle: "_s + s.error();
    return {};
}

// Every linking function a member's connection calls, with its parameters (each answers a row).
struct Call
{
    QString sql;
    QList<std::optional<QString>> params;
};
std::vector<Call> memberLookups(const Members &m)
{
    return {
        {u"select count(*) from korvo_builder_members()"_s, {}},
        {u"select korvo_member_server($1)"_s, {m.partner}},
        {u"select korvo_server_address($1)"_s, {net().member2Domain}},
        {u"select count(*) from korvo_partner_users($1, $2)"_s, {net().member2, m.partner}},
    };
}

}   // namespace

// Each path, called by two connections of one session login (a member's) or by the gate, leaves
// no session of its own behind when it returns: the server's own sessions and the links end
// with the call, but the one of each that the member's login keeps.
TEST(ServerSessions, EveryPathEndsItsSessionsWithTheCall)
{
    Members m;
    Servers servers;
    const korvo::ServerSettings login = gateLogin(m.mid, net().member1, u"Secret1"_s);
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
        EXPECT_EQ(c.call(b), u""_s);
        servers.expectLeft(pids, 1);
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
        servers.expectLeft(gatePid, 0);
    }
}

// One member at its bounds (every session login with all its connections, on its own server and
// on the central one), each connection having called every linking function and drawn a number:
// the central server holds no more than one link and one own session per login, and another
// member signs in and works there.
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
        logins.push_back(gateLogin(m.mid, net().member1, u"Secret1"_s));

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
                for (int i = 0; i < 20 && held[k]->error().contains(u"timeout expired"_s); ++i)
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

    const QStringList all(pids.begin(), pids.end());
    EXPECT_LE(servers.settledAt(0, u"korvo_self:"_s, all, cap), cap)
        << "one own session per login on the central server";
    EXPECT_LE(servers.settledAt(1, u"korvo_self:"_s, all, cap), cap)
        << "one own session per login on the member's server";
    EXPECT_LE(servers.settledAt(0, u"korvo_link:"_s, all, cap), cap)
        << "one link per login to the central server";
    EXPECT_LE(servers.peerSessions(0), servers.peerLimit(0));

    // Another member signs in (its login made on the central server too) and works there.
    const korvo::ServerSettings login = gateLogin(other.mid, net().member1, u"Secret1"_s);
    PgSession there(net().base, login);
    ASSERT_TRUE(there.ok()) << qPrintable(there.error());
    EXPECT_EQ(there.value(u"select korvo_mid()"_s), other.mid);
    PgSession own(net().member1, login);
    EXPECT_EQ(own.value(u"select korvo_member_server($1)"_s, {other.partner}), net().member2Domain)
        << qPrintable(own.error());
}
