// A member's share of links to a server: no setting a client can write (SET, set_config, the
// login's defaults, the connection's options) lets its call skip the share; a place is given
// back when its link ends, while the caller's transaction is still open; a call inside another
// to the same server keeps the outer call's place, also when the inner one fails.
#include "tests/server/session_fixture.h"
#include "tests/support/deadline.h"
#include "tests/support/heldsends.h"
#include "tests/support/qstringprint.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using korvo::test::Members;
using korvo::test::net;
using korvo::test::PgSession;

namespace {

// The member's places held by the session of member server 1 with backend `pid`, as its
// superuser sees them (a place is a lock of the two-number kind).
int placesOf(PgSession &su, const QString &pid)
{
    return su
        .value(u"select count(*) from pg_locks where pid = $1::int and locktype = 'advisory' "
               "and objsubid = 2 and granted"_s,
               {pid})
        .toInt();
}

// Waits until `ready` holds, at most as long as a busy machine needs; answers it.
bool waitForShare(const std::function<bool()> &ready)
{
    const auto deadline = std::chrono::steady_clock::now()
                          + korvo::test::slowMachineDeadline(std::chrono::seconds(5));
    while (!ready() && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(20);
    return ready();
}

constexpr int kShare = 6;   // korvo_link_share() on the test network

}   // namespace

// Six renewals of the member wait at the central server (its superuser holds their logins'
// rows there: the moment the share is full), each holding one of the member's six places. Then another login of the member
// renews by every route a client has to a korvo.* setting, all at once: each is told the
// network is busy, and none holds a place. Once the six are let go the same renewals go.
TEST(LinkShare, NoSettingAClientWritesSkipsTheShare)
{
    Members m;
    const auto su = PgSession::superuser(u"member1"_s);
    const auto central = PgSession::superuser(u"base"_s);
    ASSERT_EQ(su->value(u"select korvo_link_share()"_s), QString::number(kShare));

    // A login for each route below, made before the share is full (the sign-in renews it).
    std::vector<korvo::ServerSettings> ownLogins;
    for (int i = 0; i < 4; ++i)
        ownLogins.push_back(m.login());
    // Six logins, a connection each (a renewal holds its login's row here while it renews), their
    // rows at the central server made by a first renewal.
    std::vector<std::unique_ptr<PgSession>> held;
    QStringList logins, links;
    for (int i = 0; i < kShare; ++i) {
        held.push_back(std::make_unique<PgSession>(net().member1, m.login()));
        ASSERT_TRUE(held.back()->ok()) << qPrintable(held.back()->error());
        ASSERT_FALSE(held.back()->value(u"select korvo_session_renew()"_s).isNull())
            << qPrintable(held.back()->error());
        logins << held.back()->value(u"select session_user"_s);
    }
    for (auto &s : held)
        links << u"korvo_link:"_s + s->value(u"select pg_backend_pid()"_s);
    ASSERT_TRUE(central->exec(u"begin"_s));
    ASSERT_EQ(central->value(u"select count(*) from (select 1 from korvo_session_login "
                             "where rolname = any($1::text[]) for update) l"_s,
                             {u"{"_s + logins.join(u',') + u"}"_s}),
              QString::number(kShare))
        << qPrintable(central->error());
    std::vector<QString> renewed(held.size());
    std::vector<std::jthread> holders;
    for (size_t i = 0; i < held.size(); ++i)
        holders.emplace_back([&, i] {
            renewed[i] = held[i]->value(u"select korvo_session_renew()::text"_s);
            if (renewed[i].isNull())
                renewed[i] = u"failed: "_s + held[i]->error();
        });
    // (Seen from a session of its own: a transaction sees the activity of its first look.)
    const auto watch = PgSession::superuser(u"base"_s);
    const auto waiting = [&] { return korvo::test::waitingOnLocks(*watch, links); };
    ASSERT_TRUE(waitForShare([&] { return waiting() == kShare; }))
        << waiting() << " of the six renewals wait at the central server";

    // Every route to a korvo.* setting, each on a login of its own.
    const QString address = net().base;
    struct Route
    {
        QString what;
        QString setUp;   // run on the connection before the renewal ("" for none)
    };
    const QString defaults = u"the login's defaults"_s;
    const QString options = u"the connection's options"_s;
    const std::vector<Route> routes{
        {u"SET"_s, u"set korvo.link_call = '%1'"_s.arg(address)},
        {u"set_config, with every korvo.* setting the schema reads"_s,
         u"select set_config('korvo.link_call', '%1', false), "
         "set_config('korvo.copy_receive', 'on', false), "
         "set_config('korvo.xfer_unit', '1/%1', false)"_s.arg(address)},
        {defaults, {}},
        {options, {}},
    };
    std::vector<std::unique_ptr<PgSession>> tries;
    QString defaultsLogin;
    for (size_t i = 0; i < routes.size(); ++i) {
        const Route &r = routes[i];
        const korvo::ServerSettings &login = ownLogins[i];
        if (r.what == defaults) {
            // (The guard refuses a login its own defaults; the superuser stands in for a server
            // without that guard.)
            defaultsLogin = su->value(u"select quote_ident($1)"_s, {login.user});
            ASSERT_TRUE(
                su->exec(u"alter role %1 set korvo.link_call = '%2'"_s.arg(defaultsLogin, address)))
                << qPrintable(su->error());
        }
        if (r.what == options)
            qputenv("PGOPTIONS", u"-c korvo.link_call=%1"_s.arg(address).toUtf8());
        tries.push_back(std::make_unique<PgSession>(net().member1, login));
        if (r.what == options)
            qunsetenv("PGOPTIONS");
        ASSERT_TRUE(tries.back()->ok()) << qPrintable(tries.back()->error());
        if (!r.setUp.isEmpty()) {
            ASSERT_TRUE(tries.back()->exec(r.setUp)) << qPrintable(tries.back()->error());
        }
        EXPECT_EQ(tries.back()->value(u"select current_setting('korvo.link_call', true)"_s),
                  address)
            << qPrintable(r.what);
    }
    std::vector<QString> answers(routes.size());
    {
        std::vector<std::jthread> attempts;
        for (size_t i = 0; i < routes.size(); ++i)
            attempts.emplace_back([&, i] {
                answers[i] = tries[i]->value(u"select korvo_session_renew()::text"_s);
                if (answers[i].isNull())
                    answers[i] = tries[i]->error();
            });
    }
    for (size_t i = 0; i < routes.size(); ++i) {
        SCOPED_TRACE(qPrintable(routes[i].what));
        EXPECT_TRUE(answers[i].contains(u"korvo_busy"_s)) << qPrintable(answers[i]);
        EXPECT_EQ(placesOf(*su, tries[i]->value(u"select pg_backend_pid()"_s)), 0);
    }

    // The six go on; then the same connections renew.
    ASSERT_TRUE(central->exec(u"rollback"_s));
    holders.clear();
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_FALSE(renewed[i].startsWith(u"failed"_s)) << qPrintable(renewed[i]);
    for (size_t i = 0; i < routes.size(); ++i)
        EXPECT_FALSE(tries[i]->value(u"select korvo_session_renew()::text"_s).isNull())
            << qPrintable(routes[i].what) << ": " << qPrintable(tries[i]->error());
    su->exec(u"alter role %1 reset korvo.link_call"_s.arg(defaultsLogin));
}

// Six logins of the member each renew and look up inside a transaction they keep open:
// their links ended with their statements, and so did their places, so a seventh renews at
// once and no place is held by any of them.
TEST(LinkShare, APlaceIsGivenBackWhenItsLinkEndsInsideAnOpenTransaction)
{
    Members m;
    const auto su = PgSession::superuser(u"member1"_s);
    std::vector<std::unique_ptr<PgSession>> open;
    for (int i = 0; i < kShare; ++i) {
        open.push_back(std::make_unique<PgSession>(net().member1, m.login()));
        ASSERT_TRUE(open.back()->ok()) << qPrintable(open.back()->error());
    }
    for (auto &s : open) {
        ASSERT_TRUE(s->exec(u"begin"_s));
        ASSERT_FALSE(s->value(u"select korvo_session_renew()"_s).isNull())
            << qPrintable(s->error());
        ASSERT_FALSE(s->value(u"select korvo_member_server($1)"_s, {m.partner}).isNull())
            << qPrintable(s->error());
        EXPECT_EQ(placesOf(*su, s->value(u"select pg_backend_pid()"_s)), 0);
    }
    // (With the places kept to the transaction's end it waited five seconds and was told busy.)
    PgSession seventh(net().member1, m.login());
    EXPECT_FALSE(seventh.value(u"select korvo_session_renew()"_s).isNull())
        << qPrintable(seventh.error());
    for (auto &s : open)
        EXPECT_TRUE(s->exec(u"commit"_s)) << qPrintable(s->error());
}

// A call inside another to the same server (both a member's, through the server's link
// helpers) takes no second place and gives back only its own hold: the outer call's place stays
// until the outer call ends, also when the inner call fails at the far server.
TEST(LinkShare, ACallInsideAnotherKeepsTheOuterCallsPlace)
{
    Members m;
    const auto su = PgSession::superuser(u"member1"_s);
    const QString fn = u"korvo_test_nested_"_s + m.mid.toLower();
    // Places held by the session, after each step: the outer call, an inner call, its end, an
    // inner call that fails at the far server, the outer call's end.
    ASSERT_TRUE(su->exec(uR"(
        create function %1(p_address text) returns text
        language plpgsql security definer set search_path = public, pg_temp as $f$
        declare
            v_steps text := '';
            v_value text;
            v_n text;
            v_here text := 'select count(*)::text from pg_locks where pid = pg_backend_pid() '
                           'and locktype = ''advisory'' and objsubid = 2 and granted';
        begin
            v_value := korvo_link_call(p_address);
            execute v_here into v_n;
            v_steps := v_steps || v_n;
            v_value := korvo_link_call(p_address);
            execute v_here into v_n;
            v_steps := v_steps || v_n;
            perform korvo_link_give(p_address);
            execute v_here into v_n;
            v_steps := v_steps || v_n;
            begin
                perform korvo_link_json(p_address, 'central', 'select no_such_function()');
            exception when others then
                execute v_here into v_n;
                v_steps := v_steps || v_n;
            end;
            perform korvo_link_give(p_address);
            execute v_here into v_n;
            return v_steps || v_n;
        end $f$)"_s.arg(fn)))
        << qPrintable(su->error());
    PgSession member(net().member1, m.login());
    ASSERT_TRUE(member.ok()) << qPrintable(member.error());
    ASSERT_TRUE(su->exec(u"grant execute on function %1(text) to %2"_s.arg(
        fn, su->value(u"select quote_ident($1)"_s, {member.value(u"select session_user"_s)}))))
        << qPrintable(su->error());
    EXPECT_EQ(member.value(u"select %1($1)"_s.arg(fn), {net().base}), u"11110"_s)
        << qPrintable(member.error());
    EXPECT_TRUE(su->exec(u"drop function %1(text)"_s.arg(fn))) << qPrintable(su->error());
}
