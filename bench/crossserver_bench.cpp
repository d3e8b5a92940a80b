// Work across servers: a cross-member lookup (the one the client runs at every new
// document), twenty members on server 1 sending statements to a partner on server 2 at the
// same time for a minute (each send a new statement: its number drawn, written and copied in one
// unit, the copy prepared at the partner and committed with it, then settled), then twenty users
// of ONE member doing the same for a minute, all in one warehouse on one day. Prints times, sends per second, the median and 99th percentile
// of each run, the lookup's 99th percentile meanwhile, one member's median against the mixed
// one and, after the network's resolver ran, the acknowledged sends whose copy is missing at the
// partner (must be 0), against the aims of bench/aims.h. Then one login sending from its first
// and its second connection in turn (their medians compared), another member's send median and
// lookup p99 while one member's thirty connections hold its share of the links (against the same
// without them), and 200 logins of eight members looking members up at once (the connections
// the central server holds meanwhile). Last, in each of three rounds, the partner's server stopped
// and started again (netctl stopone, startone) and the first send right after it against the
// median of sends at rest before it: it must go through.
// KORVO_BENCH_SECONDS shortens each senders' run.
#include "bench/aims.h"
#include "bench/sendbench.h"
#include "platform/data/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::bench::percentile;

namespace {

constexpr int kSenders = 20;
constexpr int kLines = 10;
const korvo::bench::SendersAndPartner kMembers{u"BXS"_s, kSenders, u"BXPART"_s};
const QString &kPartner = kMembers.partner;

using korvo::bench::run;

// Runs server/netctl of the source tree with `args` ("stopone", "member2") on the bench's
// network: whether it ended well (what it printed goes to stderr otherwise).
bool netctl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KORVO_SOURCE_DIR "/server/netctl"), args);
    if (p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    std::fprintf(stderr, "netctl %s failed: %s\n", qPrintable(args.join(u' ')),
                 qPrintable(
                     QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())));
    return false;
}

// 200 logins of eight members (25 each, senders 3 to 10), a connection of each held, looking a
// member up at once from 40 threads: the most connections the central server holds meanwhile
// (but the superuser's), and of them the peer login's (the member server's pool bounds those).
bool centralConnections(korvo::bench::Servers &net)
{
    constexpr int kEach = 25;
    constexpr int kOf = 8;
    std::vector<std::optional<korvo::ServerSettings>> logins(size_t(kEach * kOf));
    std::vector<std::thread> threads;
    for (int m = 0; m < kOf; ++m)
        threads.emplace_back([&, m] {
            for (int i = 0; i < kEach; ++i)
                logins[size_t(m * kEach + i)] =
                    korvo::bench::memberSettings(kMembers.sender(m + 3), u"Bench1!"_s);
        });
    for (std::thread &t : threads)
        t.join();
    std::vector<std::optional<korvo::Connection>> conns(logins.size());
    for (size_t k = 0; k < logins.size(); ++k) {
        if (!logins[k])
            return false;
        conns[k].emplace(*logins[k]);
        if (!conns[k]->openAddress(korvo::bench::netAddress(*logins[k], u"member1"_s)).ok())
            return false;
    }
    std::atomic<bool> working = true;
    double most = 0, mostPeers = 0;
    std::thread watch([&] {
        while (working) {
            // Every login's sessions (the maintenance login sees their login, not their kind).
            auto r =
                net.base.query(u"select count(*), count(*) filter (where usename = 'korvo_peer') "
                               "from pg_stat_activity where usename <> 'postgres'"_s);
            if (r) {
                most = std::max(most, r->text(0, 0).toDouble());
                mostPeers = std::max(mostPeers, r->text(0, 1).toDouble());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::atomic<size_t> next = 0;
    std::atomic<int> failed = 0;
    threads.clear();
    for (int t = 0; t < 40; ++t)
        threads.emplace_back([&] {
            for (size_t k = next++; k < conns.size(); k = next++)
                for (int i = 0; i < 5; ++i)
                    if (!conns[k]->query(u"select korvo_member_server($1)"_s, {kPartner}))
                        ++failed;
        });
    for (std::thread &t : threads)
        t.join();
    working = false;
    watch.join();
    std::printf("200 logins of 8 members on server 1 looking members up at once\n");
    korvo::bench::Aims::show("central server's connections, most", most, "");
    korvo::bench::Aims::show("of them the peer login's", mostPeers, "");
    korvo::bench::Aims::show("lookups that failed", failed.load(), "");
    return true;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::optional<korvo::bench::Servers> net = korvo::bench::openServers();
    if (!net || !korvo::bench::prepareSenders(*net, kMembers, kLines))
        return 1;
    korvo::bench::Aims aims;
    const std::optional<std::vector<korvo::ServerSettings>> signedIn =
        korvo::bench::senderLogins(kMembers, kSenders);
    if (!signedIn)
        return 1;
    const std::vector<korvo::ServerSettings> &logins = *signedIn;
    // The users of one member each sign in with a login of their own, as their clients do (a
    // login holds only a few connections).
    std::vector<korvo::ServerSettings> userLogins{logins[0]};
    while (userLogins.size() < size_t(kSenders)) {
        auto s = korvo::bench::memberSettings(kMembers.sender(1), u"Bench1!"_s);
        if (!s)
            return 1;
        userLogins.push_back(*s);
    }

    // The lookup, through the pool.
    {
        std::optional<korvo::Connection> client = korvo::bench::openServer(u"member1"_s, logins[0]);
        if (!client)
            return 1;
        for (int i = 0; i < 5; ++i)
            (void)client->query(u"select korvo_member_server($1)"_s, {kPartner});
        std::vector<double> ms;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer t;
            t.start();
            auto r = client->query(u"select korvo_member_server($1)"_s, {kPartner});
            if (!r || r->text(0, 0) != u"korvo-m2"_s) {
                std::fprintf(stderr, "lookup failed\n");
                return 1;
            }
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("cross-member lookup (200 calls)\n");
        korvo::bench::Aims::show("median", percentile(ms, 0.5), "ms");
        aims.below("p99", percentile(ms, 0.99), korvo::bench::aim::kWarmLinkLookupP99Ms, "ms");
    }

    const int seconds = std::max(1, qEnvironmentVariableIntValue("KORVO_BENCH_SECONDS") > 0
                                        ? qEnvironmentVariableIntValue("KORVO_BENCH_SECONDS")
                                        : 60);
    korvo::bench::StatementSender statements(kPartner, kLines);
    const auto sendOne = [&](korvo::Connection &conn, const QString &s) {
        return statements.send(conn, s);
    };

    // Twenty senders at once: each its own member (mixed), or all users of one member, who
    // share the warehouse, the day and so the day's number counter and stock totals.
    const auto runSenders = [&](bool oneMember, const std::function<void()> &meanwhile) {
        std::mutex lock;
        std::vector<double> latencies;
        std::vector<std::thread> threads;
        QElapsedTimer wall;
        wall.start();
        for (int i = 0; i < kSenders; ++i) {
            threads.emplace_back([&, i] {
                const korvo::ServerSettings &login = (oneMember ? userLogins : logins)[size_t(i)];
                korvo::Connection conn(login);
                if (!conn.openAddress(korvo::bench::netAddress(login, u"member1"_s)).ok()) {
                    statements.fail();
                    return;
                }
                const QString s = kMembers.sender(oneMember ? 1 : i + 1);
                std::vector<double> mine;
                while (wall.elapsed() < seconds * 1000LL)
                    if (const auto ms = sendOne(conn, s))
                        mine.push_back(*ms);
                std::lock_guard guard(lock);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        }
        if (meanwhile)
            threads.emplace_back([&] {
                while (wall.elapsed() < seconds * 1000LL)
                    meanwhile();
            });
        for (std::thread &t : threads)
            t.join();
        const double elapsed = wall.elapsed() / 1000.0;
        std::printf("%d %s on server 1 to a partner on server 2, %d-line statements, %.0f s\n",
                    kSenders, oneMember ? "users of one member" : "members", kLines, elapsed);
        korvo::bench::Aims::show("sends per second", double(latencies.size()) / elapsed, "/s");
        korvo::bench::Aims::show("send: median", percentile(latencies, 0.5), "ms");
        korvo::bench::Aims::show("send: p99", percentile(latencies, 0.99), "ms");
        return percentile(latencies, 0.5);
    };

    // The lookup, through the pool.while the mixed senders run, as a client opening a document
    // then.
    std::vector<double> busyLookups;
    std::optional<korvo::Connection> looker;
    looker.emplace(logins[0]);
    if (!looker->openAddress(korvo::bench::netAddress(logins[0], u"member1"_s)).ok())
        return 1;
    (void)looker->query(u"select korvo_member_server($1)"_s, {kPartner});
    const double mixedMedian = runSenders(false, [&] {
        QElapsedTimer t;
        t.start();
        if (looker->query(u"select korvo_member_server($1)"_s, {kPartner}))
            busyLookups.push_back(t.nsecsElapsed() / 1e6);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    korvo::bench::Aims::show("lookup meanwhile: p99", percentile(busyLookups, 0.99), "ms");
    aims.below("mixed send: median", mixedMedian, korvo::bench::aim::kMixedSendMedianMs, "ms");
    const double oneMedian = runSenders(true, {});
    aims.below("one member's median / the mixed median", oneMedian / std::max(mixedMedian, 1e-3),
               korvo::bench::aim::kOneMemberSendsMedianRatio, "x");

    // One login sending from its first connection and its second in turn: a connection after
    // the first holds nothing more or less than the first.
    {
        std::optional<korvo::Connection> conns[2];
        std::vector<double> ms[2];
        for (auto &c : conns) {
            c.emplace(logins[1]);
            if (!c->openAddress(korvo::bench::netAddress(logins[1], u"member1"_s)).ok())
                return 1;
        }
        for (int i = 0; i < 60; ++i)
            for (int c = 0; c < 2; ++c)
                if (const auto t = sendOne(*conns[c], kMembers.sender(2)))
                    ms[c].push_back(*t);
        std::printf("one login sending from two connections in turn (60 sends each)\n");
        korvo::bench::Aims::show("first connection: median", percentile(ms[0], 0.5), "ms");
        korvo::bench::Aims::show("second connection: median", percentile(ms[1], 0.5), "ms");
        aims.below("second / first",
                   percentile(ms[1], 0.5) / std::max(percentile(ms[0], 0.5), 1e-3),
                   korvo::bench::aim::kSecondConnectionRatio, "x");
    }
    aims.none("sends that failed", statements.failures());

    // Another member while one member holds its share of the links: thirty connections of
    // sender 20 looking its partner's users up at the partner's server without pause (what it
    // sends past its share waits for its own places or is told busy), while sender 2 sends 40
    // statements one after another and sender 3 looks its partner's users up 200 times; the same
    // without the crowd first.
    {
        std::vector<std::optional<korvo::Connection>> crowd;
        for (int i = 0; i < 10; ++i) {
            const auto login = korvo::bench::memberSettings(kMembers.sender(20), u"Bench1!"_s);
            if (!login)
                return 1;
            for (int j = 0; j < 3; ++j) {
                crowd.emplace_back(*login);
                if (!crowd.back()->openAddress(korvo::bench::netAddress(*login, u"member1"_s)).ok())
                    return 1;
            }
        }
        const QString far = korvo::bench::netAddress(logins[0], u"member2"_s);
        std::optional<korvo::Connection> sender;
        std::optional<korvo::Connection> looker3;
        sender.emplace(logins[1]);
        looker3.emplace(logins[2]);
        if (!sender->openAddress(korvo::bench::netAddress(logins[1], u"member1"_s)).ok()
            || !looker3->openAddress(korvo::bench::netAddress(logins[2], u"member1"_s)).ok())
            return 1;
        const auto measure = [&](bool crowded, double &sendMedian, double &lookupP99) {
            std::atomic<bool> working = crowded;
            std::atomic<int> refused = 0;
            std::vector<std::thread> threads;
            if (crowded)
                for (auto &c : crowd)
                    threads.emplace_back([&] {
                        while (working)
                            if (!c->query(u"select count(*) from korvo_partner_users($1, $2)"_s,
                                          {far, kPartner}))
                                ++refused;
                    });
            std::vector<double> sends;
            std::vector<double> lookups;
            std::thread lookupThread([&] {
                for (int i = 0; i < 200; ++i) {
                    QElapsedTimer t;
                    t.start();
                    if (looker3->query(u"select count(*) from korvo_partner_users($1, $2)"_s,
                                       {far, kPartner}))
                        lookups.push_back(t.nsecsElapsed() / 1e6);
                    else
                        statements.fail();
                }
            });
            for (int i = 0; i < 40; ++i)
                if (const auto ms = sendOne(*sender, kMembers.sender(2)))
                    sends.push_back(*ms);
            lookupThread.join();
            working = false;
            for (std::thread &t : threads)
                t.join();
            sendMedian = percentile(sends, 0.5);
            lookupP99 = percentile(lookups, 0.99);
            std::printf("another member's work%s\n",
                        crowded ? ", one member's thirty connections at its share" : "");
            korvo::bench::Aims::show("send: median", sendMedian, "ms");
            korvo::bench::Aims::show("partner's users lookup: p99", lookupP99, "ms");
            if (crowded)
                korvo::bench::Aims::show("the crowd's calls told busy", refused.load(), "");
        };
        double quietSend = 0, quietLookup = 0, crowdedSend = 0, crowdedLookup = 0;
        measure(false, quietSend, quietLookup);
        measure(true, crowdedSend, crowdedLookup);
        korvo::bench::Aims::show("send median: crowded / quiet",
                                 crowdedSend / std::max(quietSend, 1e-3), "x");
        korvo::bench::Aims::show("lookup p99: crowded / quiet",
                                 crowdedLookup / std::max(quietLookup, 1e-3), "x");
    }
    aims.none("sends that failed, with one member at its share", statements.failures());

    if (!centralConnections(*net))
        return 1;

    // What netctl resolve does, then every acknowledged send must have its copy.
    const QString all = u"{%1,%2,%3}"_s.arg(korvo::bench::netAddress(logins[0], u"base"_s),
                                            korvo::bench::netAddress(logins[0], u"member1"_s),
                                            korvo::bench::netAddress(logins[0], u"member2"_s));
    for (korvo::Connection *c : {&net->member1, &net->member2})
        (void)c->query(u"select korvo_xfer_settle($1::text[], false)"_s, {all});
    const QString list = u"{"_s + kMembers.senders().join(u","_s) + u"}"_s;
    auto copies = net->member2.query(
        u"select count(*) from supmast where site_member_mid = any($1::text[]) and smmid = $2"_s,
        {list, kPartner});
    const int lost =
        copies ? statements.acknowledged() - copies->text(0, 0).toInt() : statements.acknowledged();
    std::printf("  %-44s %9d\n", "acknowledged sends", statements.acknowledged());
    aims.none("acknowledged sends without a copy", lost);

    // The first send after the partner's server restarts: in each round twenty sends at rest,
    // then server 2 stopped and started again, then one send right after startone returned
    // (startone has every pool open a link to the restarted server first, so none refuses it).
    {
        constexpr int kRounds = 3;
        constexpr int kAtRest = 20;
        std::optional<korvo::Connection> sender;
        sender.emplace(logins[3]);
        if (!sender->openAddress(korvo::bench::netAddress(logins[3], u"member1"_s)).ok())
            return 1;
        const QString s = kMembers.sender(4);
        const int failedBefore = statements.failures();
        int firstFailed = 0;
        double worst = 0;
        std::printf("the first send after the partner's server restarts (%d rounds)\n", kRounds);
        for (int round = 1; round <= kRounds; ++round) {
            std::vector<double> rest;
            for (int i = 0; i < kAtRest; ++i)
                if (const auto ms = sendOne(*sender, s))
                    rest.push_back(*ms);
            if (!netctl({u"stopone"_s, u"member2"_s}) || !netctl({u"startone"_s, u"member2"_s}))
                return 1;
            const std::optional<double> first = sendOne(*sender, s);
            const double median = percentile(rest, 0.5);
            if (!first)
                ++firstFailed;
            const double ratio = first ? *first / std::max(median, 1e-3) : 0;
            worst = std::max(worst, ratio);
            std::printf("  round %d: at rest median %8.2f ms, first send %s, %6.2f x\n", round,
                        median, first ? qPrintable(u"%1 ms"_s.arg(*first, 8, 'f', 2)) : "   failed",
                        ratio);
        }
        aims.none("first sends after a restart that failed", firstFailed);
        aims.none("sends at rest that failed", statements.failures() - failedBefore - firstFailed);
        aims.below("first send / median at rest, worst round", worst,
                   korvo::bench::aim::kFirstSendAfterRestartRatio, "x");
    }
    return aims.exitCode();
}
