// What one member, or anyone with the client's settings file, can hold of a server: each session
// login its few connections, each member its cap of logins, each client address its bound of
// gate connections, the counted check no second backend, and sign-ins of one member at once are
// answered truthfully; an office behind one address signs in together. Meanwhile another member
// signs in and sends.
#include "platform/data/connection.h"
#include "tests/server/loadrefusal.h"
#include "tests/server/sourcerelay.h"
#include "tests/support/gatelogin.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::addSignInMember;
using korvo::test::forgetSignInTries;
using korvo::test::gateCheck;
using korvo::test::gateLogin;
using korvo::test::gateSettings;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

// A member on member server 1 (password Secret1, user KIM1 / kim1), known to the central
// database.
struct Member
{
    QString mid = uniqueId(u"SB"_s);
    PgSession db{net().member1};
    PgSession base{net().base};

    Member()
    {
        addSignInMember(db, mid);
        EXPECT_TRUE(base.exec(u"insert into member(mid, mchk, mserver) values ($1, '0', $2)"_s,
                              {mid, net().member1Domain}))
            << qPrintable(base.error());
    }
    ~Member() { forgetSignInTries(db, mid); }
    korvo::ServerSettings session() { return gateLogin(mid, net().member1, u"Secret1"_s); }
    int liveLogins()
    {
        return db
            .value(u"select count(*) from korvo_session_login "
                   "where member_id = $1 and expires_at > now()"_s,
                   {mid})
            .toInt();
    }
};

// The member behind `login` signs its user in and sends a notice to a member of server 2, as
// the client does: the notice and its copy there in one unit. Answers what failed, or "".
QString signInAndSend(const korvo::ServerSettings &login)
{
    PgSession s(net().member1, login);
    if (!s.ok())
        return s.error();
    if (s.value(u"select state from korvo_user_signin('KIM1', 'kim1')"_s) != u"ok"_s)
        return u"user sign-in: "_s + s.error();
    const QString partner = uniqueId(u"SP"_s);
    if (!s.exec(u"begin"_s))
        return s.error();
    const QString no = s.value(u"select korvo_notice_add('KIM1', '20261215', $1, array['*'], "
                               "'알림', '3', 'C', null)"_s,
                               {partner});
    if (no.isEmpty()
        || s.value(u"select korvo_notice_copy($1, 'KIM1', '20261215', $2, $3)"_s,
                   {net().member2, no, partner})
               .isEmpty()
        || !s.exec(u"commit"_s)) {
        const QString error = s.error();
        s.exec(u"rollback"_s);
        return u"send: "_s + error;
    }
    s.value(u"select korvo_xfer_settle()"_s);
    PgSession far(net().member2);
    if (far.value(u"select count(*) from usernotice where tmid = $1"_s, {partner}) != u"1"_s)
        return u"the notice did not arrive"_s;
    return {};
}

// Links to the server behind `db` that other servers hold for their sessions `pids`: at work or
// in a transaction (a pooled session that served one and went back to its pool idle holds
// nothing for it; `db` the superuser's, who sees every session).
int linksFor(PgSession &db, const QStringList &pids)
{
    return db
        .value(u"select count(*) from pg_stat_activity where state <> 'idle' "
               "and application_name = any(array(select 'korvo_link:' || p "
               "from unnest($1::text[]) p))"_s,
               {u"{"_s + pids.join(u',') + u"}"_s})
        .toInt();
}

// The server's own sessions (korvo_xfer_self) held for its sessions `pids`, at work or in a
// transaction: named after them, or (as a server that does not name them has them) unnamed and
// started since `since` (`db` the superuser's).
int ownSessionsFor(PgSession &db, const QStringList &pids, const QString &since)
{
    return db
        .value(u"select count(*) from pg_stat_activity where state <> 'idle' "
               "and (application_name = any(array(select 'korvo_self:' || p "
               "from unnest($1::text[]) p)) "
               "or (application_name = 'korvo_self' and backend_start >= $2::timestamptz))"_s,
               {u"{"_s + pids.join(u',') + u"}"_s, since})
        .toInt();
}

// A closed connection's server session ends a moment after the close returns: `count` once it
// has fallen to 0, or as it stands after a wait that holds on a slow, busy machine.
int onceEnded(const std::function<int()> &count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int n = count();
    while (n != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        n = count();
    }
    return n;
}

// A session on the server at `address` under `login`, opened again while the loaded machine lets
// the attempt time out (many connections at once on a slow machine), libpq or the server itself;
// any other refusal stands.
std::unique_ptr<PgSession> openPatiently(const QString &address, const korvo::ServerSettings &login)
{
    auto s = std::make_unique<PgSession>(address, login);
    for (int i = 0; i < 20 && korvo::test::refusedUnderLoad(s->error()); ++i)
        s = std::make_unique<PgSession>(address, login);
    return s;
}

}   // namespace

// A counted check that writes (a wrong password, a first sign-in of the day) leaves no second
// backend beside its caller, and neither does a renewal leave a link to the central server.
TEST(SignInBounds, ACheckKeepsNoSecondBackend)
{
    Member m;
    const auto fixture = PgSession::superuser(u"member1"_s);
    const auto base = PgSession::superuser(u"base"_s);
    const QString since = fixture->value(u"select clock_timestamp()"_s);
    const korvo::ServerSettings login = m.session();
    PgSession member(net().member1, login);
    ASSERT_EQ(member.value(u"select state from korvo_user_signin('KIM1', 'kim1')"_s), u"ok"_s);
    PgSession gate(net().member1, gateSettings());
    const struct
    {
        const char *what;
        PgSession *db;
        QString call;
    } cases[] = {
        {"a wrong member password at the gate", &gate,
         u"select state from korvo_gate_member_check('%1', 'wrong')"_s.arg(m.mid)},
        {"a wrong user password", &member, u"select korvo_user_password_ok('KIM1', 'wrong')"_s},
        {"a renewal", &member, u"select korvo_session_renew()"_s},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_FALSE(k.db->value(k.call).isEmpty()) << qPrintable(k.db->error());
        const QStringList pid{k.db->value(u"select pg_backend_pid()"_s)};
        EXPECT_EQ(onceEnded([&] { return ownSessionsFor(*fixture, pid, since); }), 0)
            << "the check's own session ended";
        EXPECT_EQ(onceEnded([&] { return linksFor(*base, pid); }), 0)
            << "the link to the central server ended";
    }
}

// One member's logins hold at most their limit of connections each, and renew in all of them
// without holding anything at the central server; a connection more is refused to that login
// alone, and a sign-in more of the member while all its logins are in use is refused as full,
// not as a wrong password. Meanwhile another member signs in and sends.
TEST(SignInBounds, OneMembersConnectionsAreBounded)
{
    Member m, other;
    PgSession fixture(net().member1);
    const int cap = fixture.value(u"select korvo_session_cap()"_s).toInt();
    const int each = fixture.value(u"select korvo_session_connections()"_s).toInt();
    ASSERT_GT(cap, 0);
    ASSERT_GT(each, 0);
    std::vector<korvo::ServerSettings> logins;
    std::vector<std::unique_ptr<PgSession>> held;
    QStringList pids;
    for (int i = 0; i < cap; ++i) {
        logins.push_back(m.session());
        for (int c = 0; c < each; ++c) {
            held.push_back(std::make_unique<PgSession>(net().member1, logins.back()));
            PgSession &s = *held.back();
            ASSERT_FALSE(s.value(u"select korvo_session_renew()"_s).isEmpty())
                << "login " << i << ", connection " << c << ": " << qPrintable(s.error());
            pids << s.value(u"select pg_backend_pid()"_s);
        }
        PgSession more(net().member1, logins.back());
        EXPECT_FALSE(more.ok()) << "login " << i;
        EXPECT_TRUE(more.error().contains(u"too many connections for role"_s))
            << qPrintable(more.error());
    }
    const auto base = PgSession::superuser(u"base"_s);
    EXPECT_EQ(onceEnded([&] { return linksFor(*base, pids); }), 0);

    PgSession gate(net().member1, gateSettings());
    EXPECT_EQ(gateCheck(gate, m.mid, u"Secret1"_s).value(0), u"full"_s);
    EXPECT_EQ(m.liveLogins(), cap);

    EXPECT_EQ(signInAndSend(other.session()), u""_s);
}

// A flood of the gate, each connection with one wrong check, holds one backend per connection
// and no more; another member signs in and sends meanwhile.
TEST(SignInBounds, AGateFloodLeavesRoomForOthers)
{
    Member m, other;
    const auto fixture = PgSession::superuser(u"member1"_s);
    const QString since = fixture->value(u"select clock_timestamp()"_s);
    constexpr int kFlood = 40;
    std::vector<std::unique_ptr<PgSession>> flood(kFlood);
    std::atomic<int> answered = 0;
    // What each connection that got no answer was told instead.
    std::vector<QString> unanswered(kFlood);
    std::vector<std::jthread> threads;
    for (int i = 0; i < kFlood; ++i)
        threads.emplace_back([&, i] {
            // Forty handshakes at once outlast the connection's time-out on a busy machine.
            flood[i] = openPatiently(net().member1, gateSettings());
            // Refused alike, or locked when this address's failures reach its limit.
            const QString state = gateCheck(*flood[i], uniqueId(u"NO"_s), u"wrong"_s).value(0);
            if (state == u"wrong"_s || state == u"addr_locked"_s)
                ++answered;
            else
                unanswered[i] = state + u" "_s + flood[i]->error();
        });
    threads.clear();   // joined
    PgSession own(net().member1);
    korvo::test::forgetOwnAddressFailures(own, kFlood);
    QStringList told;
    for (const QString &text : unanswered)
        if (!text.isEmpty())
            told << text.trimmed();
    EXPECT_EQ(answered, kFlood) << qPrintable(told.join(u'\n'));
    QStringList pids;
    for (const auto &s : flood)
        pids << s->value(u"select pg_backend_pid()"_s);
    EXPECT_EQ(onceEnded([&] { return ownSessionsFor(*fixture, pids, since); }), 0);

    EXPECT_EQ(signInAndSend(other.session()), u""_s);
}

// One address holds at most its bound of gate connections, however many it opens at once: the
// others are refused with a message that names the address, and a closed one gives its place
// back to that address alone. Meanwhile another member signs in from another address and sends.
TEST(SignInBounds, OneAddressHoldsItsBoundOfGateConnections)
{
    Member other;
    PgSession fixture(net().member1);
    const int bound =
        fixture.value(u"select current_setting('korvo_guard.gate_per_address')"_s).toInt();
    ASSERT_GT(bound, 0) << qPrintable(fixture.error());
    const QString flooder = u"127.0.80.1"_s, office = u"127.0.80.2"_s;
    korvo::test::SourceRelay relay(net().member1, {flooder, office});
    ASSERT_TRUE(relay.ok()) << qPrintable(relay.error());
    const korvo::ServerSettings flooding = relay.through(0, gateSettings());
    const QString refusal =
        u"too many connections for role \"korvo_gate\" from address "_s + flooder;

    // Three times the bound at once, as a flood that reconnects as soon as it is refused.
    const int tries = 3 * bound;
    std::vector<std::unique_ptr<PgSession>> flood(tries);
    std::latch start(tries);
    std::vector<std::thread> threads;
    for (int i = 0; i < tries; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            flood[i] = openPatiently(net().member1, flooding);
        });
    for (std::thread &t : threads)
        t.join();
    std::vector<std::unique_ptr<PgSession>> held;
    for (auto &s : flood) {
        if (s->ok()) {
            EXPECT_EQ(s->value(u"select host(inet_client_addr())"_s), flooder);
            held.push_back(std::move(s));
        } else {
            EXPECT_TRUE(s->error().contains(refusal)) << qPrintable(s->error());
        }
    }
    EXPECT_EQ(int(held.size()), bound);

    // Another member signs in from its own address while the flood holds its bound.
    PgSession gate(net().member1, relay.through(1, gateSettings()));
    ASSERT_TRUE(gate.ok()) << qPrintable(gate.error());
    EXPECT_EQ(gate.value(u"select host(inet_client_addr())"_s), office);
    const QStringList answer = gateCheck(gate, other.mid, u"Secret1"_s);
    ASSERT_EQ(answer.value(0), u"ok"_s) << qPrintable(answer.join(u' '));
    const korvo::ServerSettings login = gateSettings().withLogin(answer.value(1), answer.value(2));
    {
        PgSession member(net().member1, relay.through(1, login));
        ASSERT_FALSE(member.value(u"select korvo_session_renew()"_s).isEmpty())
            << qPrintable(member.error());
    }
    EXPECT_EQ(signInAndSend(login), u""_s);

    // A closed flood connection gives its place back once its session ended: the flooding
    // address gets one more, then none.
    ASSERT_FALSE(held.empty());
    held.pop_back();
    const auto deadline = std::chrono::steady_clock::now()
                          + korvo::test::slowMachineDeadline(std::chrono::seconds(5));
    auto again = openPatiently(net().member1, flooding);
    while (!again->ok() && again->error().contains(refusal)
           && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        again = openPatiently(net().member1, flooding);
    }
    EXPECT_TRUE(again->ok()) << "waited for the closed connection's place: "
                             << qPrintable(again->error());
    PgSession more(net().member1, flooding);
    EXPECT_FALSE(more.ok());
    EXPECT_TRUE(more.error().contains(refusal)) << qPrintable(more.error());
}

// Sixty sign-ins of one member at once (twice its cap): each is answered ok with a login that
// then connects, or refused as full; none is told its right password is wrong, and no login
// ends before its client connected.
TEST(SignInBounds, SixtySignInsAtOnceAreAnsweredTruthfully)
{
    Member m;
    m.session();   // the address signed the member in before, as an office's has
    constexpr int kAtOnce = 60;
    std::mutex guard;
    QStringList refused;
    std::atomic<int> ok = 0, full = 0;
    // Waiting threads block: spinning ones would take the cores the server hashes on.
    std::latch connected(kAtOnce), answered(kAtOnce);
    std::vector<std::thread> threads;
    for (int i = 0; i < kAtOnce; ++i)
        threads.emplace_back([&] {
            const auto gate = openPatiently(net().member1, gateSettings());
            connected.arrive_and_wait();
            const QStringList answer = gateCheck(*gate, m.mid, u"Secret1"_s);
            std::unique_ptr<PgSession> session;
            QString failure;
            if (answer.value(0) == u"ok"_s) {
                session = openPatiently(net().member1,
                                        gateSettings().withLogin(answer.value(1), answer.value(2)));
                if (session->value(u"select korvo_session_renew()"_s).isEmpty())
                    failure = u"login: "_s + session->error();
                else
                    ++ok;
            } else if (answer.value(0) == u"full"_s) {
                ++full;
            } else {
                failure = u"answer: "_s + answer.value(0);
            }
            if (!failure.isEmpty()) {
                std::lock_guard lock(guard);
                refused << failure;
            }
            // The clients stay until every sign-in was answered, as clients at work do.
            answered.arrive_and_wait();
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(refused, QStringList{});
    EXPECT_GT(ok, 0);
    EXPECT_EQ(ok + full, kAtOnce);
}

namespace {

// Times the data layer said a sign-in connection waits for a place of its address.
std::atomic<int> placeWaits = 0;
QtMessageHandler previousHandler = nullptr;

void countPlaceWaits(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && std::string_view(context.category) == "korvo.data"
        && text.contains(u"the sign-in places of this address are taken"_s))
        ++placeWaits;
    if (previousHandler)
        previousHandler(type, context, text);
}

// One sign-in as the client's connections make it: the gate's check on a connection of the
// sign-in login, closed, then the issued login's connection and its renewal. What failed, or "".
QString clientSignIn(const korvo::ServerSettings &gate, const QString &mid)
{
    korvo::ServerSettings login;
    {
        korvo::Connection c(gate);
        if (!c.openAddress(net().member1).ok())
            return u"gate: "_s + c.lastError().message + u" "_s + c.lastError().detail;
        const auto check =
            c.query(u"select state, login, password from korvo_gate_member_check($1, $2)"_s,
                    {mid, u"Secret1"_s});
        if (!check.ok() || check->rowCount() != 1 || check->text(0, 0) != u"ok"_s)
            return u"check: "_s + (check.ok() ? check->text(0, 0) : check.error().message);
        login = gate.withLogin(check->text(0, 1), check->text(0, 2));
    }
    korvo::Connection member(login);
    if (!member.openAddress(net().member1).ok())
        return u"login: "_s + member.lastError().message;
    if (!member.query(u"select korvo_session_renew()"_s).ok())
        return u"renewal: "_s + member.lastError().message;
    return {};
}

}   // namespace

// Twenty clients of an office behind one address sign in at once while its other clients hold
// all of the address's places of the sign-in login: each waits for a place within its connect
// time, and all sign in once those clients are done. The address never holds more than its
// bound meanwhile.
TEST(SignInBounds, AnOfficeBehindOneAddressSignsInTogether)
{
    Member m;
    PgSession fixture(net().member1);
    const int bound =
        fixture.value(u"select current_setting('korvo_guard.gate_per_address')"_s).toInt();
    ASSERT_GT(bound, 0) << qPrintable(fixture.error());
    const QString office = u"127.0.80.3"_s;
    korvo::test::SourceRelay relay(net().member1, {office});
    ASSERT_TRUE(relay.ok()) << qPrintable(relay.error());
    const korvo::ServerSettings gate = relay.through(0, gateSettings());

    std::vector<std::unique_ptr<PgSession>> others;
    for (int i = 0; i < bound; ++i) {
        others.push_back(openPatiently(net().member1, gate));
        ASSERT_TRUE(others.back()->ok()) << qPrintable(others.back()->error());
    }
    placeWaits = 0;
    previousHandler = qInstallMessageHandler(countPlaceWaits);

    constexpr int kAtOnce = 20;
    std::mutex guard;
    QStringList failed;
    std::vector<std::thread> threads;
    for (int i = 0; i < kAtOnce; ++i)
        threads.emplace_back([&] {
            const QString failure = clientSignIn(gate, m.mid);
            if (!failure.isEmpty()) {
                std::lock_guard lock(guard);
                failed << failure;
            }
        });
    // Every one of them met the bound; then the other clients are done.
    const auto deadline = std::chrono::steady_clock::now()
                          + korvo::test::slowMachineDeadline(std::chrono::seconds(2));
    while (placeWaits < kAtOnce && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(placeWaits, kAtOnce) << "sign-ins that waited for a place";
    const auto superuser = PgSession::superuser(u"member1"_s);
    const QString held = u"select count(*) from pg_stat_activity "
                         "where usename = 'korvo_gate' and host(client_addr) = $1"_s;
    EXPECT_EQ(superuser->value(held, {office}).toInt(), bound);
    others.clear();
    for (std::thread &t : threads)
        t.join();
    qInstallMessageHandler(previousHandler);
    EXPECT_EQ(failed, QStringList{});
    EXPECT_EQ(m.liveLogins(), kAtOnce);
}
