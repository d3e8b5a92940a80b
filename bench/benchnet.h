#pragma once
// The benchmarks' way onto the local server network that ./run bench starts.
#include "platform/data/connection.h"

#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>

#include <libpq-fe.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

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

// Signs member `mid` in on member server 1 through the gate, as the client does: the member row
// there gets `password` for the moment of the sign-in (a row made for it is removed again).
// Answers settings with the session login the gate issued, or nothing.
inline std::optional<ServerSettings> memberSettings(const QString &mid, const QString &password)
{
    using namespace Qt::StringLiterals;
    const std::optional<ServerSettings> fixture = fixtureSettings();
    if (!fixture)
        return std::nullopt;
    std::optional<Connection> conn = openServer(u"member1"_s, fixture);
    if (!conn)
        return std::nullopt;
    auto old = conn->query(u"select mpw from member where mid = $1"_s, {mid});
    if (!old)
        return std::nullopt;
    const bool had = old->rowCount() > 0;
    const QString oldHash = had ? old->text(0, 0) : QString();
    auto set = had ? conn->exec(u"update member set mpw = $2 where mid = $1"_s, {mid, password})
                   : conn->exec(u"insert into member(mid, mpw) values ($1, $2)"_s, {mid, password});
    if (!set) {
        std::fprintf(stderr, "member row: %s\n", qPrintable(set.error().text()));
        return std::nullopt;
    }
    // The run folder's korvo.ini holds the gate login, as a client's settings file does.
    std::optional<ServerSettings> answer;
    std::optional<Connection> gate = openServer(u"member1"_s, ServerSettings::load(fixture->file));
    auto issued = gate ? gate->query(u"select state, login, password "
                                     u"from korvo_gate_member_check($1, $2)"_s,
                                     {mid, password})
                       : conn->query(u"select 'no gate', '', ''"_s);
    if (issued && issued->rowCount() > 0 && issued->text(0, 0) == u"ok"_s) {
        answer = fixture->withLogin(issued->text(0, 1), issued->text(0, 2));
        // The session login makes its copy on the central server, as the client does.
        std::optional<Connection> session = openServer(u"member1"_s, answer);
        if (!session || !session->query(u"select korvo_session_renew()"_s))
            std::fprintf(stderr, "session login of %s not renewed\n", qPrintable(mid));
    } else
        std::fprintf(stderr, "gate sign-in of %s failed\n", qPrintable(mid));
    if (had)
        (void)conn->exec(u"update member set mpw = nullif($2, '') where mid = $1"_s,
                         {mid, oldHash});
    else
        (void)conn->exec(u"delete from member where mid = $1"_s, {mid});
    return answer;
}

// Runs `sql` on the server `name` ("base", "member1", "member2") as the tables' owner: the
// servers' superuser over the run folder's local socket. For what only an owner may do
// (analyze, switching triggers off and on), since the maintenance login owns no table.
inline bool runAsOwner(const char *name, const std::string &sql)
{
    const QString dir =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("KORVO_NET_DIR"));
    const std::string conninfo =
        "host="
        + (dir + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral("/sock"))
              .toStdString()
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

// Runs one statement on `conn`; a failure is written to stderr.
inline bool run(Connection &conn, const QString &sql, const QVariantList &params = {})
{
    auto r = conn.exec(sql, params);
    if (!r.ok())
        std::fprintf(stderr, "%s\n", qPrintable(r.error().text()));
    return r.ok();
}

// The three servers of the running network under the maintenance login.
struct Servers
{
    Connection base, member1, member2;
};

// Opens the three servers, or nothing (with the reason on stderr).
inline std::optional<Servers> openServers()
{
    using namespace Qt::StringLiterals;
    std::optional<Connection> base = openServer(u"base"_s);
    std::optional<Connection> m1 = base ? openServer(u"member1"_s) : std::nullopt;
    std::optional<Connection> m2 = m1 ? openServer(u"member2"_s) : std::nullopt;
    if (!m2)
        return std::nullopt;
    return Servers{std::move(*base), std::move(*m1), std::move(*m2)};
}

// The members of a bench of sends between the member servers: `count` senders of server 1
// named `prefix` and a two-digit number, and one partner of server 2.
struct SendersAndPartner
{
    QString prefix;
    int count = 0;
    QString partner;

    QString sender(int i) const
    {
        using namespace Qt::StringLiterals;
        return prefix + u"%1"_s.arg(i, 2, 10, QChar(u'0'));
    }
    QStringList senders() const
    {
        QStringList all;
        for (int i = 1; i <= count; ++i)
            all << sender(i);
        return all;
    }
    // The partner and the senders as a text array for "= any($1::text[])".
    QString array() const
    {
        using namespace Qt::StringLiterals;
        return u"{"_s + (QStringList{partner} + senders()).join(u","_s) + u"}"_s;
    }
    // Removes their statements from `conn` (lines first) and their number counters and holds,
    // so that every run draws its numbers from 1 again (a counter kept from earlier runs would
    // pass 9,999, beyond the four digits of a document number).
    bool clearStatements(Connection &conn) const
    {
        using namespace Qt::StringLiterals;
        return run(conn, u"delete from supdetail where supmast_site_member_mid = any($1::text[])"_s,
                   {array()})
               && run(conn, u"delete from supmast where site_member_mid = any($1::text[])"_s,
                      {array()})
               && run(conn, u"delete from korvo_numbering where mid = any($1::text[])"_s, {array()})
               && run(conn, u"delete from korvo_numbering_hold where mid = any($1::text[])"_s,
                      {array()});
    }
    // Makes their member rows of the central server anew, each naming its server.
    bool registerAtBase(Connection &base) const
    {
        using namespace Qt::StringLiterals;
        if (!run(base, u"delete from member where mid = any($1::text[])"_s, {array()})
            || !run(base, u"insert into member(mid, mserver) values ($1, 'korvo-m2')"_s, {partner}))
            return false;
        for (const QString &s : senders())
            if (!run(base, u"insert into member(mid, mserver) values ($1, 'korvo-m1')"_s, {s}))
                return false;
        return true;
    }
};

}   // namespace korvo::bench
