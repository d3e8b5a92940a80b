// A member server killed (SIGKILL of its postmaster) while twenty users of one member save
// statements, each in a warehouse of its own: once netctl starts it again, every save that the
// server acknowledged (its commit answered) is there. The server runs durable for the test
// (DurableServer), as netctl starts it for use, whatever setting the suite runs with.
#include "tests/server/statementsave.h"
#include "tests/support/killfixture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;
using korvo::test::DurableServer;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;
using korvo::test::waitUntil;

namespace {

const QString kCrashDay = u"20261216"_s;
constexpr int kCrashUsers = 20;

// One whole save in `warehouse`: begun (beginStatementSave) and committed. Answers the number
// when the commit was answered, else an empty text.
QString saveCommitted(PgSession &db, const QString &mid, const QString &warehouse)
{
    const QString no = korvo::test::beginStatementSave(db, mid, warehouse, kCrashDay);
    return !no.isEmpty() && db.exec(u"commit"_s) ? no : QString();
}

// Whether a process of the server is left (a session the postmaster's death has not ended
// yet): every process of a PostgreSQL server works in the server's data folder.
bool processesLeft(const QString &server)
{
    const QString data = QFileInfo(net().dir + u"/"_s + server + u"/data"_s).canonicalFilePath();
    const QStringList pids = QDir(u"/proc"_s).entryList({u"[0-9]*"_s}, QDir::Dirs);
    for (const QString &pid : pids) {
        if (QFileInfo(u"/proc/"_s + pid + u"/cwd"_s).canonicalFilePath() == data)
            return true;
    }
    return false;
}

}   // namespace

TEST(CrashDurability, AKilledMemberServerKeepsEveryAcknowledgedSave)
{
    DurableServer durable(u"member1"_s);
    const QString mid = uniqueId(u"cd"_s);
    std::vector<std::unique_ptr<PgSession>> users =
        korvo::test::memberSessions(mid, net().member1, kCrashUsers);
    ASSERT_EQ(int(users.size()), kCrashUsers);

    // Each user saves until its server is gone, keeping the numbers whose commit was answered.
    std::vector<QStringList> acknowledged(kCrashUsers);
    std::atomic<int> saves{0};
    // A check that ends the test before the kill stops the users, and they are joined.
    std::atomic<bool> giveUp{false};
    std::vector<std::jthread> saving;
    const auto stopSaving = qScopeGuard([&] {
        giveUp = true;
        saving.clear();
    });
    for (int u = 0; u < kCrashUsers; ++u) {
        saving.emplace_back([&, u] {
            const QString warehouse = u"W%1"_s.arg(u + 1);
            for (QString no = saveCommitted(*users[u], mid, warehouse); !no.isEmpty() && !giveUp;
                 no = saveCommitted(*users[u], mid, warehouse)) {
                acknowledged[u] << no;
                ++saves;
            }
        });
    }
    // The kill comes while every user is saving: after some saves of each on the average.
    waitUntil([&] { return saves >= 10 * kCrashUsers; }, std::chrono::seconds(5),
              std::chrono::milliseconds(5));
    const pid_t postmaster = korvo::test::runFolderPid(u"member1/data/postmaster.pid"_s);
    ASSERT_GT(postmaster, 0) << "no postmaster.pid of member1";
    ASSERT_EQ(::kill(postmaster, SIGKILL), 0);
    saving.clear();   // joined
    users.clear();

    // The server's sessions end once they notice their postmaster gone; a new one starts only
    // after the last of them, and once the killed postmaster is reaped (until then its pid
    // still answers, and netctl would take the server for a running one).
    ASSERT_TRUE(
        waitUntil([&] { return !processesLeft(u"member1"_s) && ::kill(postmaster, 0) != 0; },
                  std::chrono::seconds(5)))
        << "the killed server or its sessions did not end";
    durable.start();

    PgSession check(net().member1);
    ASSERT_TRUE(check.ok()) << qPrintable(check.error());
    int total = 0;
    for (int u = 0; u < kCrashUsers; ++u) {
        const QStringList lost =
            korvo::test::lostSaves(check, mid, u"W%1"_s.arg(u + 1), kCrashDay, acknowledged[u]);
        total += int(acknowledged[u].size());
        EXPECT_TRUE(lost.isEmpty())
            << "user " << u + 1 << " lost acknowledged saves " << qPrintable(lost.join(u','));
    }
    EXPECT_GE(total, kCrashUsers) << "too few saves before the kill to tell anything";
}
