#pragma once
// The benchmarks' way onto the local server network that ./run bench starts.
#include "platform/data/connection.h"

#include <QProcessEnvironment>
#include <QSettings>

#include <libpq-fe.h>

#include <cstdio>
#include <optional>
#include <string>

namespace korvo::bench {

// The run folder's client settings under the maintenance login of fixture.ini (for setting up
// data), or nothing (with the reason on stderr) when KORVO_NET_DIR is not set.
inline std::optional<ServerSettings> fixtureSettings()
{
    using namespace Qt::StringLiterals;
    const QString dir = QProcessEnvironment::systemEnvironment().value(u"KORVO_NET_DIR"_s);
    if (dir.isEmpty()) {
        std::fprintf(stderr, "KORVO_NET_DIR is not set: run through ./run bench\n");
        return std::nullopt;
    }
    const QSettings fixture(dir + u"/fixture.ini"_s, QSettings::IniFormat);
    return ServerSettings::load(dir + u"/korvo.ini"_s)
        .withLogin(fixture.value(u"fixture/user"_s).toString(),
                   fixture.value(u"fixture/password"_s).toString());
}

// An address of the running network's korvo.ini ("base", "member1", "member2").
inline QString netAddress(const ServerSettings &settings, const QString &name)
{
    using namespace Qt::StringLiterals;
    return QSettings(settings.file, QSettings::IniFormat).value(u"net/"_s + name).toString();
}

// A connection to the server `name` of the running network under `settings` (by default the
// maintenance login), or nothing (with the reason on stderr).
inline std::optional<Connection> openServer(const QString &name,
                                            std::optional<ServerSettings> settings = std::nullopt)
{
    if (!settings)
        settings = fixtureSettings();
    if (!settings)
        return std::nullopt;
    Connection conn(*settings);
    if (!conn.openAddress(netAddress(*settings, name)).ok()) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(conn.lastError().text()));
        return std::nullopt;
    }
    return conn;
}

// A connection to member server 1 under the maintenance login.
inline std::optional<Connection> openMember1()
{
    using namespace Qt::StringLiterals;
    return openServer(u"member1"_s);
}

// Makes the database role of member `mid` with `password` on member server 1 and the base
// server (as the demo load does) and answers settings that sign in as it, or nothing.
inline std::optional<ServerSettings> memberSettings(const QString &mid, const QString &password)
{
    using namespace Qt::StringLiterals;
    const std::optional<ServerSettings> fixture = fixtureSettings();
    if (!fixture)
        return std::nullopt;
    for (const QString &name : {u"member1"_s, u"base"_s}) {
        std::optional<Connection> conn = openServer(name, fixture);
        if (!conn)
            return std::nullopt;
        auto made = conn->query(u"select korvo_admin_member_role($1, $2)"_s, {mid, password});
        if (!made) {
            std::fprintf(stderr, "member role: %s\n", qPrintable(made.error().text()));
            return std::nullopt;
        }
    }
    return fixture->withLogin(u"km_"_s + mid, password);
}

// Runs `sql` on the server `name` ("base", "member1", "member2") as the tables' owner: the
// servers' superuser over the run folder's local socket. For what only an owner may do
// (analyze, switching triggers off and on), since the maintenance login owns no table.
inline bool runAsOwner(const char *name, const std::string &sql)
{
    const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KORVO_NET_DIR"));
    const std::string conninfo = "host=" + (dir + QStringLiteral("/") + QString::fromLatin1(name)
                                            + QStringLiteral("/sock")).toStdString()
                                 + " port=5432 user=postgres dbname=ubo";
    PGconn *c = PQconnectdb(conninfo.c_str());
    PGresult *r = PQstatus(c) == CONNECTION_OK ? PQexec(c, sql.c_str()) : nullptr;
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "%s on %s: %s\n", sql.substr(0, 60).c_str(), name, PQerrorMessage(c));
    PQclear(r);
    PQfinish(c);
    return ok;
}

// Refreshes the planner's statistics of `tables` (a comma-separated list) on the server `name`.
inline bool analyzeAsOwner(const char *name, const std::string &tables)
{
    return runAsOwner(name, "analyze " + tables);
}

} // namespace korvo::bench
