// What the tests of the servers' own settling share: the worker's account of a far server, the
// parts prepared at a server, its log, and its servers started and stopped by pg_ctl alone (so
// that nothing of netctl's settles meanwhile).
#pragma once

#include "tests/support/deadline.h"
#include "tests/support/testnet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace korvo::test::settle {

// What the settle worker of the server behind `db` noted of the server at `address`.
struct Account
{
    int tries = 0;
    int failing = 0;      // failures in a row
    double waits = 0.0;   // seconds until it is tried again (0: at the next round)
};

inline Account accountOf(PgSession &db, const QString &address)
{
    const auto rows =
        db.query(QStringLiteral(
                     "select tries, failing,"
                     " greatest(coalesce(extract(epoch from next_try - clock_timestamp()), 0), 0)"
                     " from korvo_xfer_settle_servers() where address = $1"),
                 {address});
    if (rows.isEmpty())
        return {};
    return {rows[0][0].toInt(), rows[0][1].toInt(), rows[0][2].toDouble()};
}

// The parts prepared at the server behind `far` whose gid starts with `prefix`.
inline int partsAt(PgSession &far, const QString &prefix)
{
    return far
        .value(QStringLiteral("select count(*) from pg_prepared_xacts where starts_with(gid, $1)"),
               {prefix})
        .toInt();
}

inline QString logFile(const QString &server)
{
    return net().dir + QStringLiteral("/") + server + QStringLiteral("/server.log");
}

// The lines of the server's log past byte `from` that hold `text`.
inline int logLines(const QString &server, qint64 from, const QString &text)
{
    QFile f(logFile(server));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return -1;
    int n = 0;
    while (!f.atEnd()) {
        if (QString::fromUtf8(f.readLine()).contains(text))
            ++n;
    }
    return n;
}

inline qint64 logEnd(const QString &server)
{
    return QFile(logFile(server)).size();
}

// Runs a program as the servers' user (root runs it through runuser); true when it ended well.
inline bool runAsServers(QStringList args)
{
    if (::geteuid() == 0)
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")}
               + args;
    QProcess p;
    p.setWorkingDirectory(QStringLiteral("/"));
    p.start(::geteuid() == 0 ? QStringLiteral("runuser") : args.takeFirst(), args);
    return helperFinished(p) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline QString pgBin(const QString &program)
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("KORVO_PGBIN"),
                                                          QStringLiteral(
                                                              "/usr/lib/postgresql/15/bin"))
           + QStringLiteral("/") + program;
}

// The data folder `folder` ("data" of the server, or a copy beside it) of `server`.
inline QString dataOf(const QString &server, const QString &folder = QStringLiteral("data"))
{
    return net().dir + QStringLiteral("/") + server + QStringLiteral("/") + folder;
}

// Starts the data folder `folder` of `server` with pg_ctl alone, as the servers' user: nothing
// of netctl's runs (no settle at its start). False while a killed server's sessions still hold
// its memory.
inline bool startWithPgCtlAlone(const QString &server,
                                const QString &folder = QStringLiteral("data"))
{
    return runAsServers({pgBin(QStringLiteral("pg_ctl")), QStringLiteral("-D"),
                         dataOf(server, folder), QStringLiteral("-l"), logFile(server),
                         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                         QStringLiteral("start")});
}

// Stops the server of the data folder `folder` of `server` at once (pg_ctl's immediate mode).
inline bool stopWithPgCtl(const QString &server, const QString &folder = QStringLiteral("data"))
{
    return runAsServers({pgBin(QStringLiteral("pg_ctl")), QStringLiteral("-D"),
                         dataOf(server, folder), QStringLiteral("-m"), QStringLiteral("immediate"),
                         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                         QStringLiteral("stop")});
}

// The postmaster of `server`, from its pid file; 0 without one.
inline pid_t postmasterOf(const QString &server)
{
    QFile pidFile(dataOf(server) + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(pidFile.readLine().trimmed().toLong());
}

// Sends `signal` to every process of `server`: its postmaster first (stopped, it starts no
// other), then the postmaster's children, from /proc. False when it has no postmaster.
inline bool signalServer(const QString &server, int signal)
{
    const pid_t postmaster = postmasterOf(server);
    if (postmaster <= 0 || ::kill(postmaster, signal) != 0)
        return false;
    const QString task = QStringLiteral("/proc/%1/task").arg(postmaster);
    for (const QString &thread : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(task + QStringLiteral("/") + thread + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().simplified().split(' ')) {
            if (child.toLong() > 0)
                ::kill(pid_t(child.toLong()), signal);
        }
    }
    return true;
}

}   // namespace korvo::test::settle
