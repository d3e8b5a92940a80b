#include "tests/support/testnet.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <libpq-fe.h>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo::test {

namespace {

QString runFolder()
{
    const auto env = QProcessEnvironment::systemEnvironment();
    if (env.contains(u"KORVO_NET_DIR"_s))
        return env.value(u"KORVO_NET_DIR"_s);
    const QString source = env.value(u"KORVO_SOURCE_DIR"_s, QStringLiteral(KORVO_DEFAULT_SOURCE_DIR));
    QProcess netctl;
    netctl.start(source + u"/server/netctl"_s, {u"dir"_s});
    netctl.waitForFinished(10000);
    return QString::fromUtf8(netctl.readAllStandardOutput()).trimmed();
}

NetSettings load()
{
    NetSettings s;
    s.dir = runFolder();
    s.settingsFile = s.dir + u"/korvo.ini"_s;
    if (!QFileInfo::exists(s.settingsFile)) {
        std::fprintf(stderr, "no server network at %s: run server/netctl start\n",
                     qPrintable(s.dir));
        return s;
    }
    QSettings ini(s.settingsFile, QSettings::IniFormat);
    s.base = ini.value(u"net/base"_s).toString();
    s.member1 = ini.value(u"net/member1"_s).toString();
    s.member2 = ini.value(u"net/member2"_s).toString();
    s.port = ini.value(u"database/port"_s, 5432).toInt();
    s.dbname = ini.value(u"database/dbname"_s).toString();
    s.user = ini.value(u"database/user"_s).toString();
    s.password = ini.value(u"database/password"_s).toString();
    return s;
}

QString quoted(const QString &v)
{
    QString out = v;
    out.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
    return u"'"_s + out + u"'"_s;
}

} // namespace

const NetSettings &net()
{
    static const NetSettings settings = load();
    return settings;
}

QString connectionString(const QString &address)
{
    const NetSettings &s = net();
    return u"hostaddr=%1 port=%2 dbname=%3 user=%4 password=%5 connect_timeout=5"_s.arg(
        address, QString::number(s.port), quoted(s.dbname), quoted(s.user), quoted(s.password));
}

QString uniqueId(const QString &prefix, int maxLen)
{
    static QAtomicInteger<int> counter = 0;
    const int n = counter.fetchAndAddRelaxed(1);
    const QString id = prefix + QString::number(n, 36) + QString::number(QCoreApplication::applicationPid() % 1679616, 36);
    return id.right(maxLen);
}

PgSession::PgSession(const QString &address)
{
    m_conn = PQconnectdb(connectionString(address).toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK)
        m_error = QString::fromUtf8(PQerrorMessage(m_conn));
    else
        PQsetClientEncoding(m_conn, "UTF8");
}

PgSession::~PgSession()
{
    PQfinish(m_conn);
}

bool PgSession::ok() const
{
    return PQstatus(m_conn) == CONNECTION_OK;
}

QList<QStringList> PgSession::query(const QString &sql, const QList<std::optional<QString>> &params)
{
    std::vector<QByteArray> values;
    std::vector<const char *> pointers;
    values.reserve(params.size());
    for (const auto &p : params) {
        values.push_back(p ? p->toUtf8() : QByteArray());
        pointers.push_back(p ? values.back().constData() : nullptr);
    }
    PGresult *res = PQexecParams(m_conn, sql.toUtf8().constData(), int(pointers.size()), nullptr,
                                 pointers.data(), nullptr, nullptr, 0);
    QList<QStringList> rows;
    const auto status = PQresultStatus(res);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        m_error = QString::fromUtf8(PQresultErrorMessage(res));
        PQclear(res);
        return {};
    }
    m_error.clear();
    for (int r = 0; r < PQntuples(res); ++r) {
        QStringList row;
        for (int c = 0; c < PQnfields(res); ++c)
            row << (PQgetisnull(res, r, c) ? QString() : QString::fromUtf8(PQgetvalue(res, r, c)));
        rows << row;
    }
    PQclear(res);
    return rows;
}

bool PgSession::exec(const QString &sql, const QList<std::optional<QString>> &params)
{
    query(sql, params);
    return m_error.isEmpty();
}

QString PgSession::value(const QString &sql, const QList<std::optional<QString>> &params)
{
    const auto rows = query(sql, params);
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

bool addCentralMembers(PgSession &base, const QList<std::pair<QString, QString>> &members)
{
    for (const auto &[mid, server] : members) {
        if (!base.exec(u"insert into member(mid, mserver) values ($1, nullif($2, ''))"_s,
                       {mid, server}))
            return false;
    }
    return true;
}

} // namespace korvo::test
