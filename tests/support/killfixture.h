#pragma once
// What the tests share that kill a process of the network while users of a member work: the
// users' sessions, a process id from the run folder, a wait for an event, and the acknowledged
// saves a server no longer holds.
#include "tests/support/testnet.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/types.h>

namespace korvo::test {

// `count` sessions of member `mid` on the server at `address`, each under the session login
// that memberLogin issues, as that many signed-in users of the member. Fewer when one does not
// open (its error added to the calling test's failures).
inline std::vector<std::unique_ptr<PgSession>> memberSessions(const QString &mid,
                                                              const QString &address, int count)
{
    std::vector<std::unique_ptr<PgSession>> sessions;
    for (int i = 0; i < count; ++i) {
        auto session = std::make_unique<PgSession>(address, memberLogin(mid, address));
        if (!session->ok()) {
            ADD_FAILURE() << qPrintable(session->error());
            break;
        }
        sessions.push_back(std::move(session));
    }
    return sessions;
}

// The process id on the first line of the pid file `file` of the run folder
// ("member1/data/postmaster.pid", "state/pool.member1"); 0 without one.
inline pid_t runFolderPid(const QString &file)
{
    QFile f(net().dir + QStringLiteral("/") + file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(f.readLine().trimmed().toLong());
}

// The pid of the pool of `server` ("member1"), as its supervisor noted it (state/pool.NAME holds
// it and its start time); 0 without one.
inline pid_t poolPid(const QString &server)
{
    QFile f(net().dir + QStringLiteral("/state/pool.") + server);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(QString::fromUtf8(f.readLine()).section(u' ', 0, 0).trimmed().toLong());
}

// The supervisor's pid (state/supervisor.pid of the run folder holds it and its start time); 0
// without one.
inline pid_t supervisorPid()
{
    QFile f(net().dir + QStringLiteral("/state/supervisor.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(QString::fromUtf8(f.readLine()).section(u' ', 0, 0).trimmed().toLong());
}

// Waits until `done` holds, asking it every `every`, up to slowMachineDeadline(usual); answers
// whether it held.
inline bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds usual,
                      std::chrono::milliseconds every = std::chrono::milliseconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + slowMachineDeadline(usual);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}

// The numbers of `acknowledged` (statements of member `mid` in `warehouse` on `day` whose commit
// was answered) that the server behind `db` does not hold: saves it lost.
inline QStringList lostSaves(PgSession &db, const QString &mid, const QString &warehouse,
                             const QString &day, const QStringList &acknowledged)
{
    const QStringList stored =
        db.value(QStringLiteral("select string_agg(smno, ',') from supmast"
                                " where site_member_mid = $1 and site_scode = $2 and smdate = $3"),
                 {mid, warehouse, day})
            .split(u',', Qt::SkipEmptyParts);
    QStringList lost;
    for (const QString &no : acknowledged) {
        if (!stored.contains(no))
            lost << no;
    }
    return lost;
}

// Keeps the network's supervisor stopped (SIGSTOP) for its lifetime: a pool killed meanwhile
// stays down.
class SupervisorPaused
{
public:
    SupervisorPaused()
        : m_pid(supervisorPid())
    {
        m_ok = m_pid > 0 && ::kill(m_pid, SIGSTOP) == 0;
    }
    ~SupervisorPaused()
    {
        if (m_ok)
            ::kill(m_pid, SIGCONT);
    }
    SupervisorPaused(const SupervisorPaused &) = delete;
    SupervisorPaused &operator=(const SupervisorPaused &) = delete;
    bool ok() const { return m_ok; }

private:
    pid_t m_pid;
    bool m_ok = false;
};

}   // namespace korvo::test
