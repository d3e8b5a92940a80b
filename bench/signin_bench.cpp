// Sign-ins from one client address, as an office of twenty clients makes them: each one the
// gate's member check, the session login's connection and its renewal (its copy on the central
// server), and the user's sign-in. First one at a time, then twenty at once (three rounds);
// prints the median and the 99th percentile of a whole sign-in against their aims, the median of
// twenty at once against one alone, and the machine's load.
#include "bench/aims.h"
#include "bench/benchnet.h"
#include "platform/data/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <latch>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::bench::percentile;

namespace {

constexpr int kAtOnce = 20;
constexpr int kRounds = 3;
constexpr int kAlone = 10;
const QString kMember = u"BSIGN"_s;
const QString kPassword = u"Bench1!"_s;

QString userId(int i)
{
    return u"U%1"_s.arg(i, 2, 10, QChar(u'0'));
}

using korvo::bench::run;

// The member on server 1 (known to the central database) with one user per client.
bool prepare(korvo::Connection &base, korvo::Connection &m1)
{
    for (korvo::Connection *c : {&base, &m1}) {
        run(*c, u"delete from puser where member_mid = $1"_s, {kMember});
        if (!run(*c, u"delete from member where mid = $1"_s, {kMember}))
            return false;
    }
    if (!run(base, u"insert into member(mid, mserver) values ($1, 'korvo-m1')"_s, {kMember})
        || !run(m1, u"insert into member(mid, mpw, mserver) values ($1, $2, 'korvo-m1')"_s,
                {kMember, kPassword}))
        return false;
    for (int i = 1; i <= kAtOnce; ++i)
        if (!run(m1, u"insert into puser(member_mid, puid, pupw, pcuse) values ($1, $2, $3, '0')"_s,
                 {kMember, userId(i), u"pw"_s + userId(i)}))
            return false;
    // Counts and known addresses of earlier runs go.
    return run(m1, u"delete from korvo_signin_try where subject like '%' || $1 || '%'"_s,
               {kMember});
}

// One whole sign-in of user `i`: its time in ms (negative on failure) and the session login's
// connection, which stays open as a client's does until it exits.
struct SignedIn
{
    double ms = -1;
    std::optional<korvo::Connection> session;
};

SignedIn signIn(const korvo::ServerSettings &gateSettings, const QString &address, int i)
{
    QElapsedTimer t;
    t.start();
    korvo::Connection gate(gateSettings);
    if (!gate.openAddress(address).ok())
        return {};
    auto issued =
        gate.query(u"select state, login, password from korvo_gate_member_check($1, $2)"_s,
                   {kMember, kPassword});
    gate.close();
    if (!issued || issued->rowCount() == 0 || issued->text(0, 0) != u"ok"_s) {
        std::fprintf(stderr, "member check: %s\n",
                     issued ? qPrintable(issued->text(0, 0)) : qPrintable(issued.error().text()));
        return {};
    }
    korvo::Connection session(gateSettings.withLogin(issued->text(0, 1), issued->text(0, 2)));
    if (!session.openAddress(address).ok() || !session.query(u"select korvo_session_renew()"_s)) {
        std::fprintf(stderr, "session login: %s\n", qPrintable(session.lastError().text()));
        return {};
    }
    auto user = session.query(u"select state from korvo_user_signin($1, $2)"_s,
                              {userId(i), u"pw"_s + userId(i)});
    if (!user || user->rowCount() == 0 || user->text(0, 0) != u"ok"_s) {
        std::fprintf(stderr, "user sign-in failed\n");
        return {};
    }
    return {t.nsecsElapsed() / 1e6, std::move(session)};
}

// Ends a client's session login as the client does when it exits, so that the logins of earlier
// sign-ins do not pile up past the member's cap and every later sign-in trims one; not timed.
void signOut(SignedIn &s)
{
    if (s.session && !s.session->query(u"select korvo_session_close()"_s))
        std::fprintf(stderr, "sign-out: %s\n", qPrintable(s.session->lastError().text()));
    s.session.reset();
}

// The machine's load average over the last minute, as the figures depend on it; 0 when unknown.
double machineLoad()
{
    double load = 0;
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<korvo::ServerSettings> fixture = korvo::bench::fixtureSettings();
    std::optional<korvo::Connection> base = korvo::bench::openServer(u"base"_s);
    std::optional<korvo::Connection> m1 = korvo::bench::openServer(u"member1"_s);
    if (!fixture || !base || !m1 || !prepare(*base, *m1))
        return 1;
    // The run folder's korvo.ini holds the gate login, as a client's settings file does.
    const korvo::ServerSettings gateSettings = korvo::ServerSettings::load(fixture->file);
    const QString address = korvo::bench::netAddress(gateSettings, u"member1"_s);

    std::vector<double> alone;
    for (int k = 0; k < kAlone; ++k) {
        SignedIn s = signIn(gateSettings, address, 1 + k % kAtOnce);
        if (s.ms < 0)
            return 1;
        alone.push_back(s.ms);
        signOut(s);
    }

    std::vector<double> together;
    std::mutex lock;
    std::atomic<int> failures{0};
    for (int round = 0; round < kRounds; ++round) {
        // The threads block while they wait: spinning ones would take the cores the servers
        // hash the passwords on.
        std::latch started(kAtOnce + 1);
        std::latch signedIn(kAtOnce);
        std::vector<std::thread> threads;
        for (int i = 1; i <= kAtOnce; ++i)
            threads.emplace_back([&, i] {
                started.arrive_and_wait();
                SignedIn s = signIn(gateSettings, address, i);
                {
                    std::lock_guard guard(lock);
                    if (s.ms < 0)
                        ++failures;
                    else
                        together.push_back(s.ms);
                }
                // The clients close once all have signed in, not while others still do.
                signedIn.arrive_and_wait();
                signOut(s);
            });
        started.arrive_and_wait();
        for (std::thread &t : threads)
            t.join();
    }

    std::printf("sign-ins of one member from one address (member check, session login, user)\n");
    korvo::bench::Aims aims;
    korvo::bench::Aims::show("alone: median", percentile(alone, 0.5), "ms");
    korvo::bench::Aims::show("alone: p99", percentile(alone, 0.99), "ms");
    aims.below("20 at once: median", percentile(together, 0.5),
               korvo::bench::aim::kSignInsAtOnceMedianMs, "ms");
    aims.below("20 at once: p99", percentile(together, 0.99),
               korvo::bench::aim::kSignInsAtOnceP99Ms, "ms");
    aims.below("20 at once: median / alone: median",
               percentile(together, 0.5) / std::max(percentile(alone, 0.5), 1.0),
               korvo::bench::aim::kSignInsAtOnceRatio, "x");
    korvo::bench::Aims::show("machine load (1 minute)", machineLoad(), "");
    aims.none("sign-ins at once that failed", failures.load());
    return aims.exitCode();
}
