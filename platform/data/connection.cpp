#include "platform/data/connection.h"

#include "platform/data/datalog.h"
#include "platform/data/workunit.h"

#include <arpa/inet.h>

#include <libpq-fe.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {

Q_LOGGING_CATEGORY(lcData, "korvo.data")

namespace {

// Parameter texts in a form libpq takes; keeps the bytes alive for the call.
struct ParamBuffers
{
    std::vector<std::optional<QByteArray>> texts;
    std::vector<const char *> values;

    explicit ParamBuffers(const QVariantList &params)
    {
        texts.reserve(params.size());
        values.reserve(params.size());
        for (const QVariant &v : params)
            texts.push_back(serverText(v));
        for (const auto &t : texts)
            values.push_back(t ? t->constData() : nullptr);
    }
};

} // namespace

Connection::Connection(ServerSettings settings) : m_settings(std::move(settings)) {}

Connection::~Connection()
{
    close();
}

Connection::Connection(Connection &&other) noexcept
{
    *this = std::move(other);
}

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        close();
        m_settings = std::move(other.m_settings);
        m_resolver = std::move(other.m_resolver);
        m_params = std::move(other.m_params);
        m_address = std::move(other.m_address);
        m_conn = std::exchange(other.m_conn, nullptr);
        m_lastError = std::move(other.m_lastError);
        m_tables = std::move(other.m_tables);
        m_unit = std::exchange(other.m_unit, nullptr);
        if (m_unit)
            m_unit->m_conn = this;
        m_roundTrips = other.m_roundTrips;
    }
    return *this;
}

QString Connection::hostName() const
{
    // The last HostName line wins: pConnect appends the new host after removing the first.
    for (qsizetype i = m_params.size() - 1; i >= 0; --i) {
        const QString &line = m_params[i];
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().toUpper() == u"HOSTNAME"_s)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

DbError Connection::fail(DbError error)
{
    m_lastError = error;
    return error;
}

Result<QString> Connection::resolve(const QString &host) const
{
    const QString name = host.trimmed();
    if (name.isEmpty())
        return DbError::client(u"no server host name given"_s);
    const QString fromSettings = m_settings.addressOf(name);
    if (!fromSettings.isEmpty())
        return fromSettings;
    unsigned char buf[16];
    const QByteArray latin = name.toLatin1();
    if (inet_pton(AF_INET, latin.constData(), buf) == 1 || inet_pton(AF_INET6, latin.constData(), buf) == 1)
        return name;
    if (m_resolver) {
        Result<QString> r = m_resolver(name);
        if (r.ok() && !r.value().trimmed().isEmpty())
            return r.value().trimmed();
        if (!r.ok())
            return r.error();
    }
    return DbError::client(u"server host %1 is unknown"_s.arg(name));
}

Connection::Resolver Connection::centralResolver(const ServerSettings &settings)
{
    auto known = std::make_shared<QHash<QString, QString>>();
    return [settings, known](const QString &host) -> Result<QString> {
        const QString key = host.trimmed().toLower();
        if (const auto it = known->constFind(key); it != known->cend())
            return *it;
        Connection central(settings);
        Result<void> opened = central.openHost(settings.baseHost);
        if (!opened.ok() && !settings.backupHost.isEmpty())
            opened = central.openHost(settings.backupHost);
        if (!opened.ok())
            return opened.error();
        Result<QueryResult> r = central.query(
            u"select korvo_gate_server_address($1)"_s, {host.trimmed()});
        if (!r.ok())
            return r.error();
        if (r->rowCount() == 0 || r->text(0, 0).trimmed().isEmpty())
            return DbError::client(u"server host %1 is not in serverinfo"_s.arg(host));
        const QString address = r->text(0, 0).trimmed();
        known->insert(key, address);
        return address;
    };
}

Result<void> Connection::open()
{
    const Result<QString> address = resolve(hostName());
    if (!address.ok())
        return fail(address.error());
    return openAddress(address.value());
}

Result<void> Connection::openHost(const QString &host)
{
    for (qsizetype i = 0; i < m_params.size(); ++i) {
        const qsizetype eq = m_params[i].indexOf(u'=');
        if (eq > 0 && m_params[i].left(eq).trimmed().toUpper() == u"HOSTNAME"_s)
            m_params.removeAt(i--);
    }
    m_params.append(u"HostName= "_s + host);
    return open();
}

Result<void> Connection::openAddress(const QString &address)
{
    close();
    m_address = address;
    const QByteArray conninfo = (m_settings.connectionString(address)
                                 + u" client_encoding=UTF8 application_name=korvo"_s)
                                    .toUtf8();
    m_conn = PQconnectdb(conninfo.constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        DbError e{u"08001"_s, QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(), {}, false};
        PQfinish(m_conn);
        m_conn = nullptr;
        qCWarning(lcData, "connect to %s failed: %s", qPrintable(address), qPrintable(e.message));
        return fail(e);
    }
    return {};
}

Result<void> Connection::reconnect()
{
    if (!m_address.isEmpty() && hostName().isEmpty())
        return openAddress(m_address);
    return open();
}

void Connection::close()
{
    if (m_unit)
        m_unit->fail(DbError::client(u"the connection was closed during a work unit"_s));
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
}

bool Connection::connected() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

bool Connection::inTransaction() const
{
    return m_conn && PQtransactionStatus(m_conn) != PQTRANS_IDLE;
}

DbError Connection::errorOf(pg_result *result) const
{
    DbError e;
    if (result) {
        e.sqlState = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        e.message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        e.detail = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
    }
    if (e.message.isEmpty())
        e.message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    if (e.sqlState.isEmpty() && PQstatus(m_conn) != CONNECTION_OK)
        e.sqlState = u"08006"_s;
    return e;
}

void Connection::failWorkUnit(const DbError &error)
{
    if (m_unit)
        m_unit->fail(error);
}

void Connection::noteStatementError(const DbError &error)
{
    if (m_unit)
        m_unit->fail(error);
}

Result<QueryResult> Connection::run(const QString &sql, const QVariantList &params)
{
    if (!m_conn)
        return fail(DbError{u"08003"_s, u"not connected to a server"_s, {}, false});
    if (m_unit && m_unit->m_error)
        return fail(*m_unit->m_error);
    const QByteArray text = sql.toUtf8();
    const ParamBuffers buffers(params);
    ++m_roundTrips;
    QueryResult result(PQexecParams(m_conn, text.constData(), int(params.size()), nullptr,
                                    buffers.values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = result.isValid() ? PQresultStatus(result.handle())
                                                   : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const DbError e = errorOf(result.handle());
        noteStatementError(e);
        return fail(e);
    }
    return result;
}

Result<QueryResult> Connection::query(const QString &sql, const QVariantList &params)
{
    return run(sql, params);
}

Result<long long> Connection::exec(const QString &sql, const QVariantList &params)
{
    Result<QueryResult> r = run(sql, params);
    if (!r.ok())
        return r.error();
    return r.value().affectedRows();
}

Result<std::vector<QueryResult>> Connection::pipeline(const std::vector<Statement> &statements)
{
    if (!m_conn)
        return fail(DbError{u"08003"_s, u"not connected to a server"_s, {}, false});
    if (m_unit && m_unit->m_error)
        return fail(*m_unit->m_error);
    std::vector<QueryResult> results;
    if (statements.empty())
        return results;
    if (PQenterPipelineMode(m_conn) != 1)
        return fail(errorOf(nullptr));
    std::optional<DbError> error;
    for (const Statement &st : statements) {
        const QByteArray text = st.sql.toUtf8();
        const ParamBuffers buffers(st.params);
        if (!PQsendQueryParams(m_conn, text.constData(), int(st.params.size()), nullptr,
                               buffers.values.data(), nullptr, nullptr, 0)) {
            error = errorOf(nullptr);
            break;
        }
    }
    if (!error && !PQpipelineSync(m_conn))
        error = errorOf(nullptr);
    ++m_roundTrips;
    // Read until the sync's result: one result (then a null) per statement sent.
    bool synced = error.has_value();
    while (!synced) {
        pg_result *r = PQgetResult(m_conn);
        if (!r) {
            if (PQstatus(m_conn) != CONNECTION_OK) {
                if (!error)
                    error = errorOf(nullptr);
                break;
            }
            continue;
        }
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            synced = true;
        } else if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            results.emplace_back(r);
        } else if (status == PGRES_PIPELINE_ABORTED) {
            PQclear(r);
        } else {
            if (!error)
                error = errorOf(r);
            PQclear(r);
        }
    }
    PQexitPipelineMode(m_conn);
    if (error) {
        noteStatementError(*error);
        return fail(*error);
    }
    return results;
}

Result<TableInfo> Connection::tableInfo(const QString &table)
{
    const QString key = table.trimmed().toLower();
    if (const auto it = m_tables.constFind(key); it != m_tables.cend())
        return *it;
    Result<QueryResult> r = run(uR"(
        select c.oid, c.oid::regclass::text, a.attnum, quote_ident(a.attname),
               coalesce(a.attnum = any (i.indkey), false)
          from pg_class c
          join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
          left join pg_index i on i.indrelid = c.oid and i.indisprimary
         where c.oid = to_regclass($1)
         order by a.attnum)"_s,
                                {table.trimmed()});
    if (!r.ok())
        return r.error();
    const QueryResult &q = r.value();
    if (q.rowCount() == 0)
        return fail(DbError{u"42P01"_s, u"table %1 does not exist"_s.arg(table), {}, false});
    TableInfo info;
    info.oid = q.text(0, 0).toUInt();
    info.name = q.text(0, 1);
    for (int row = 0; row < q.rowCount(); ++row) {
        const QString column = q.text(row, 3);
        info.columns.append(column);
        info.columnByNumber.insert(q.text(row, 2).toInt(), column);
        if (q.text(row, 4) == u"t"_s)
            info.primaryKey.append(column);
    }
    m_tables.insert(key, info);
    return info;
}

} // namespace korvo
