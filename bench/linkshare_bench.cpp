// What the members' share of links costs the calls that take a place: a lookup at the central
// server (one login, one after another), a send of one login alone, sends of eight members at
// once (mixed), and one member's sends while its other connections look up without pause (its
// places shared among them). Medians (and the lookups' 90th percentile); run it against two
// networks side by side (bench/linkshare_compare.sh) to compare two trees' schemas and guard
// modules on the same machine at the same moment. KORVO_BENCH_SECONDS sets the mixed run.
#include "bench/aims.h"
#include "bench/sendbench.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::bench::percentile;

namespace {

constexpr int kSenders = 8;
constexpr int kLines = 10;
const korvo::bench::SendersAndPartner kMembers{u"BLS"_s, kSenders, u"BLSPART"_s};

std::optional<korvo::Connection> connect(const korvo::ServerSettings &login)
{
    return korvo::bench::openServer(u"member1"_s, login);
}

// `n` lookups at the central server on `conn`: their times (ms); false on a failure.
bool lookups(korvo::Connection &conn, int n, std::vector<double> &ms)
{
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        auto r = conn.query(u"select korvo_member_server($1)"_s, {kMembers.partner});
        if (!r || r->text(0, 0) != u"korvo-m2"_s) {
            std::fprintf(stderr, "lookup failed\n");
            return false;
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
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
    korvo::bench::StatementSender sender(kMembers.partner, kLines);
    const std::optional<std::vector<korvo::ServerSettings>> signedIn =
        korvo::bench::senderLogins(kMembers, kSenders);
    if (!signedIn)
        return 1;
    const std::vector<korvo::ServerSettings> &logins = *signedIn;
    const int seconds = std::max(1, qEnvironmentVariableIntValue("KORVO_BENCH_SECONDS") > 0
                                        ? qEnvironmentVariableIntValue("KORVO_BENCH_SECONDS")
                                        : 20);

    // Lookups of one login, one after another.
    {
        std::optional<korvo::Connection> c = connect(logins[0]);
        std::vector<double> warm, ms;
        if (!c || !lookups(*c, 10, warm) || !lookups(*c, 300, ms))
            return 1;
        std::printf("lookups at the central server, one login (300)\n");
        korvo::bench::Aims::show("lookup: median", percentile(ms, 0.5), "ms");
        korvo::bench::Aims::show("lookup: p90", percentile(ms, 0.9), "ms");
    }

    // One login sending alone.
    {
        std::optional<korvo::Connection> c = connect(logins[1]);
        if (!c)
            return 1;
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i)
            (void)sender.send(*c, kMembers.sender(2));
        for (int i = 0; i < 60; ++i)
            if (const auto t = sender.send(*c, kMembers.sender(2)))
                ms.push_back(*t);
        std::printf("one login sending alone (60 sends)\n");
        korvo::bench::Aims::show("send alone: median", percentile(ms, 0.5), "ms");
    }

    // Eight members sending at once.
    {
        std::mutex lock;
        std::vector<double> ms;
        std::vector<std::thread> threads;
        QElapsedTimer wall;
        wall.start();
        for (int i = 0; i < kSenders; ++i)
            threads.emplace_back([&, i] {
                std::optional<korvo::Connection> c = connect(logins[size_t(i)]);
                if (!c) {
                    sender.fail();
                    return;
                }
                std::vector<double> mine;
                while (wall.elapsed() < seconds * 1000LL)
                    if (const auto t = sender.send(*c, kMembers.sender(i + 1)))
                        mine.push_back(*t);
                std::lock_guard guard(lock);
                ms.insert(ms.end(), mine.begin(), mine.end());
            });
        for (std::thread &t : threads)
            t.join();
        std::printf("%d members sending at once, %d s\n", kSenders, seconds);
        korvo::bench::Aims::show("mixed send: median", percentile(ms, 0.5), "ms");
        korvo::bench::Aims::show("sends per second", double(ms.size()) / (wall.elapsed() / 1e3),
                                 "/s");
    }

    // One member's sends while three more connections of it (another login) look up.
    {
        const auto other = korvo::bench::memberSettings(kMembers.sender(3), u"Bench1!"_s);
        std::optional<korvo::Connection> c = connect(logins[2]);
        if (!other || !c)
            return 1;
        std::vector<std::optional<korvo::Connection>> lookers;
        for (int i = 0; i < 3; ++i) {
            lookers.push_back(connect(*other));
            if (!lookers.back())
                return 1;
        }
        std::atomic<bool> working = true;
        std::mutex lock;
        std::vector<double> looked;
        std::vector<std::thread> threads;
        for (auto &l : lookers)
            threads.emplace_back([&] {
                std::vector<double> mine;
                while (working)
                    if (!lookups(*l, 1, mine))
                        sender.fail();
                std::lock_guard guard(lock);
                looked.insert(looked.end(), mine.begin(), mine.end());
            });
        std::vector<double> ms;
        for (int i = 0; i < 60; ++i)
            if (const auto t = sender.send(*c, kMembers.sender(3)))
                ms.push_back(*t);
        working = false;
        for (std::thread &t : threads)
            t.join();
        std::printf("one member sending beside three of its connections looking up (60 sends)\n");
        korvo::bench::Aims::show("send beside lookups: median", percentile(ms, 0.5), "ms");
        korvo::bench::Aims::show("its lookups meanwhile: median", percentile(looked, 0.5), "ms");
    }
    aims.none("sends and lookups that failed", sender.failures());
    return aims.exitCode();
}
