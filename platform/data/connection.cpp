#include "platform/data/connection.h"

#include "platform/data/datalog.h"
#include "platform/data/workunit.h"

#include <arpa/inet.h>
#include <poll.h>

#include <libpq-fe.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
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

// PQexecParams that waits at most `limitMs` for the answer: null with *timedOut set when none
// came by then (the caller drops the connection), null alone when it could not be sent.
pg_result *execWithin(pg_conn *conn, const QByteArray &text, const ParamBuffers &buffers,
                      int limitMs, bool *timedOut)
{
    *timedOut = false;
    if (!PQsendQueryParams(conn, text.constData(), int(buffers.values.size()), nullptr,
                           buffers.values.data(), nullptr, nullptr, 0))
        return nullptr;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    while (PQisBusy(conn)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            *timedOut = true;
            return nullptr;
        }
        pollfd p{PQsocket(conn), POLLIN, 0};
        if (::poll(&p, 1, int(left)) < 0 && errno != EINTR)
            break;
        if (!PQconsumeInput(conn))
            break;   // the connection is gone: the result below says so
    }
    // The last result, as PQexecParams answers.
    pg_result *last = nullptr;
    while (pg_result *r = PQgetResult(conn)) {
        PQclear(last);
        last = r;
    }
    return last;
}

// The statement's first word, lower case.
QString firstWord(const QString &sql)
{
    const QString s = sql.trimmed();
    qsizetype end = 0;
    while (end < s.size() && s[end].isLetter())
        ++end;
    return s.left(end).toLower();
}

// Whether the text is exactly the statement `word` (any case, blanks and a trailing ";").
bool isStatement(const QString &sql, QStringView word)
{
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s = s.chopped(1).trimmed();
    return s.compare(word, Qt::CaseInsensitive) == 0;
}

bool isRollback(const QString &sql)
{
    return isStatement(sql, u"rollback") || isStatement(sql, u"abort");
}

bool isBegin(const QString &sql)
{
    const QString w = firstWord(sql);
    return w == u"begin"_s || w == u"start"_s;
}

// Whether the statement may commit: a commit of any kind, or an "end".
bool mayCommit(const QString &sql)
{
    const QString w = firstWord(sql);
    return w == u"commit"_s || w == u"end"_s;
}

// Notices go to the log instead of stderr. A FATAL one arrives when the server ends an idle
// session (terminated, or the server is shutting down): it marks the session as ending.
void noticeReceived(void *ending, const PGresult *notice)
{
    const char *severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
        *static_cast<bool *>(ending) = true;
    qCInfo(lcData, "server: %s",
           qPrintable(QString::fromUtf8(PQresultErrorMessage(notice)).trimmed()));
}

}   // namespace

QString Connection::lostText()
{
    return u"서버와의 연결이 끊어져 작업이 처리되지 않았습니다.\r\r다시 시도해 주십시오."_s;
}

QString Connection::inDoubtText()
{
    return u"서버와의 연결이 끊어져 작업이 처리되었는지 확인하지 못했습니다.\r\r"
           "다시 조회하여 확인한 뒤 진행해 주십시오."_s;
}

QString Connection::unreachableText()
{
    return u"서버에 연결할 수 없습니다.\r\r잠시 후 다시 시도해 주십시오."_s;
}

QString Connection::fullText(bool memberLogin)
{
    if (memberLogin)
        return u"이 회원의 접속이 허용된 수를 넘었습니다.\r\r"
               "사용하지 않는 프로그램이나 창을 닫은 뒤 다시 시도해 주십시오."_s;
    return u"지금은 로그인하려는 접속이 많아 서버가 받지 못했습니다.\r\r"
           "잠시 후 다시 시도해 주십시오."_s;
}

Connection::Connection(ServerSettings settings)
    : m_settings(std::move(settings))
{ }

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
        m_role = other.m_role;
        m_held = std::exchange(other.m_held, false);
        m_lostTransaction = std::exchange(other.m_lostTransaction, false);
        m_ending = std::move(other.m_ending);
        beforeSend = std::move(other.beforeSend);
        whileWaiting = std::move(other.whileWaiting);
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
    if (inet_pton(AF_INET, latin.constData(), buf) == 1
        || inet_pton(AF_INET6, latin.constData(), buf) == 1)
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
        Result<QueryResult> r =
            central.query(u"select korvo_gate_server_address($1)"_s, {host.trimmed()});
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
    return connectTo(address);
}

Result<void> Connection::connectTo(const QString &address)
{
    drop();
    m_address = address;
    // libpq waits at least two seconds for a connection; an answer limit shortens the wait.
    const int settled = std::max(m_settings.connectSeconds, 2);
    const int connectSeconds =
        m_answerLimitMs > 0 ? std::clamp((m_answerLimitMs + 999) / 1000, 2, settled) : settled;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(connectSeconds);
    std::chrono::milliseconds pause(50);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::seconds>(deadline - Clock::now()).count();
        const QByteArray conninfo =
            (m_settings.connectionString(address, int(std::clamp<long long>(left + 1, 2, settled)))
             + u" client_encoding=UTF8 application_name=korvo"_s)
                .toUtf8();
        m_conn = PQconnectdb(conninfo.constData());
        if (PQstatus(m_conn) == CONNECTION_OK)
            break;
        DbError e{u"08001"_s, QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(), {}, false};
        PQfinish(m_conn);
        m_conn = nullptr;
        // Sign-ins from one address (an office behind one router) share the sign-in login's
        // bound of connections per address (server/guard), each holding its place for the
        // moments of its sign-in: refused for that bound, the connection waits for a place
        // within its connect time, trying again after pauses that grow from 50 ms to a second,
        // each of a random length, so that those waiting do not all come back at once.
        if (e.message.contains(u"too many connections for role"_s)
            && e.message.contains(u"from address"_s) && Clock::now() + pause < deadline) {
            if (pause.count() == 50)
                qCWarning(lcData,
                          "connect to %s: the sign-in places of this address are taken; "
                          "waiting for one",
                          qPrintable(address));
            const auto wait = pause / 2
                              + std::chrono::milliseconds(
                                  QRandomGenerator::global()->bounded(int(pause.count() / 2) + 1));
            if (!waitForPlace(wait)) {
                qCWarning(lcData, "connect to %s: the wait for a sign-in place was given up",
                          qPrintable(address));
                return fail(DbError{u"57014"_s, waitGivenUpText(), e.message, false});
            }
            pause = std::min(pause * 2, std::chrono::milliseconds(1000));
            continue;
        }
        endPlaceWait();
        // The server refuses a login at its connection limit with this text (code 53300,
        // which libpq does not hand over for a connection that never opened).
        if (e.message.contains(u"too many connections for role"_s)) {
            const bool member = m_settings.user.startsWith(u"kss_"_s);
            qCWarning(lcData, "connect to %s refused: %s", qPrintable(address),
                      qPrintable(e.message));
            return fail(DbError{u"53300"_s, fullText(member), e.message, false});
        }
        qCWarning(lcData, "connect to %s failed: %s", qPrintable(address), qPrintable(e.message));
        return fail(e);
    }
    endPlaceWait();
    m_ending = std::make_unique<bool>(false);
    PQsetNoticeReceiver(m_conn, &noticeReceived, m_ending.get());
    m_held = true;
    return {};
}

// One pause of a wait for a sign-in place: in short steps, telling whileWaiting at each, which
// may give the wait up.
bool Connection::waitForPlace(std::chrono::milliseconds pause)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + pause;
    for (;;) {
        if (whileWaiting) {
            m_placeWaiting = true;
            if (!whileWaiting(true)) {
                endPlaceWait();
                return false;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return true;
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(25)));
    }
}

void Connection::endPlaceWait()
{
    if (m_placeWaiting && whileWaiting)
        whileWaiting(false);
    m_placeWaiting = false;
}

QString Connection::waitGivenUpText()
{
    return u"로그인할 자리를 기다리다가 취소했습니다."_s;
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
    drop();
    m_held = false;
    m_lostTransaction = false;
}

void Connection::drop()
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
}

bool Connection::live() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

bool Connection::connected() const
{
    return m_held || live();
}

bool Connection::transactionOpen() const
{
    if (!live())
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status != PQTRANS_IDLE && status != PQTRANS_UNKNOWN;
}

// Whether the server has ended the session since the last statement. Reads, without waiting,
// what arrived meanwhile on the idle connection: the server's last words and its close.
bool Connection::lostMeanwhile()
{
    if (!live())
        return true;
    for (int i = 0; i < 16 && live(); ++i) {
        pollfd p{PQsocket(m_conn), POLLIN, 0};
        // Once the server said it is ending the session, its close follows at once.
        if (::poll(&p, 1, *m_ending ? 1000 : 0) <= 0)
            break;
        if (!PQconsumeInput(m_conn))
            break;
        (void)PQisBusy(m_conn);   // parses notices, the FATAL one among them
    }
    return !live() || *m_ending;
}

// Before a statement is sent: refuses it in a failed unit or a lost transaction, and opens a
// lost connection again when no transaction went with it. *skip: a rollback of a transaction
// that is already gone, answered without the server.
Result<void> Connection::ready(const QString &firstSql, bool *skip)
{
    *skip = false;
    if (m_unit && m_unit->m_error)
        return fail(*m_unit->m_error);
    if (m_lostTransaction && !m_unit) {
        // Only the end of the lost transaction is taken: a rollback succeeds, anything else
        // says the work was not done, a commit ending the state.
        if (isRollback(firstSql)) {
            m_lostTransaction = false;
            *skip = true;
            return {};
        }
        if (mayCommit(firstSql))
            m_lostTransaction = false;
        return fail(DbError{u"08006"_s, lostText(), {}, false});
    }
    if (!m_conn && !m_held)
        return fail(DbError{u"08003"_s, u"not connected to a server"_s, {}, false});
    if (m_conn) {
        const bool inTransaction = m_unit || transactionOpen();
        if (!lostMeanwhile())
            return {};
        qCWarning(lcData, "the connection to %s was lost", qPrintable(m_address));
        drop();
        if (inTransaction) {
            const DbError lost{u"08006"_s, lostText(), {}, false};
            if (m_unit) {
                m_unit->fail(lost);
            } else if (isRollback(firstSql)) {
                *skip = true;
                return {};
            } else if (!mayCommit(firstSql)) {
                m_lostTransaction = true;
            }
            return fail(lost);
        }
    }
    return reopen();
}

Result<void> Connection::reopen()
{
    const Result<void> opened = connectTo(m_address);
    if (!opened.ok() && opened.error().sqlState == u"53300"_s)
        return fail(opened.error());
    if (!opened.ok())
        return fail(DbError{u"08001"_s, m_role ? unreachableServerText(*m_role) : unreachableText(),
                            opened.error().message, false});
    qCInfo(lcData, "reconnected to %s", qPrintable(m_address));
    return {};
}

// What a connection lost while `sent` ran means for that work.
Connection::Loss Connection::lossOf(const std::vector<Statement> &sent, bool transactionBefore,
                                    Kind kind) const
{
    const bool commits = std::any_of(sent.cbegin(), sent.cend(),
                                     [](const Statement &st) { return mayCommit(st.sql); });
    if ((transactionBefore || (!sent.empty() && isBegin(sent.front().sql))) && !commits)
        return Loss::NotDone;
    if (kind == Kind::Read && !transactionBefore)
        return Loss::Repeat;
    return Loss::InDoubt;
}

// The error of work cut by a lost connection (already dropped); a transaction outside a work
// unit is remembered as lost until its end comes.
DbError Connection::lossError(Loss loss, bool transactionOpened)
{
    if (loss == Loss::NotDone && transactionOpened && !m_unit)
        m_lostTransaction = true;
    return DbError{u"08006"_s, loss == Loss::InDoubt ? inDoubtText() : lostText(), {}, false};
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
    if (const auto role = unreachableRole(e)) {
        // Another server the call needed: the user reads which one, the log the server's words.
        qCWarning(lcData, "%s: %s", qPrintable(e.message), qPrintable(e.detail));
        e.detail = e.message + u": "_s + e.detail;
        e.message = unreachableServerText(*role);
    } else if (networkBusy(e)) {
        qCWarning(lcData, "%s: %s", qPrintable(e.message), qPrintable(e.detail));
        e.detail = e.message + u": "_s + e.detail;
        e.message = networkBusyText();
    } else if (undecidedCopy(e)) {
        qCWarning(lcData, "%s: %s", qPrintable(e.message), qPrintable(e.detail));
        e.detail = e.message + u": "_s + e.detail;
        e.message = undecidedCopyText();
    }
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

Result<QueryResult> Connection::send(const QString &sql, const QVariantList &params)
{
    const QByteArray text = sql.toUtf8();
    const ParamBuffers buffers(params);
    ++m_roundTrips;
    bool timedOut = false;
    QueryResult result(m_answerLimitMs > 0
                           ? execWithin(m_conn, text, buffers, m_answerLimitMs, &timedOut)
                           : PQexecParams(m_conn, text.constData(), int(params.size()), nullptr,
                                          buffers.values.data(), nullptr, nullptr, 0));
    if (timedOut) {
        qCWarning(lcData, "no answer from %s within %d ms", qPrintable(m_address), m_answerLimitMs);
        drop();
        return DbError{u"08006"_s, u"no answer within %1 ms"_s.arg(m_answerLimitMs), {}, false};
    }
    const ExecStatusType status =
        result.isValid() ? PQresultStatus(result.handle()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return errorOf(result.handle());
    return result;
}

Result<QueryResult> Connection::run(const QString &sql, const QVariantList &params, Kind kind)
{
    if (beforeSend)
        beforeSend(sql);
    bool skip = false;
    if (const Result<void> r = ready(sql, &skip); !r.ok())
        return r.error();
    if (skip)
        return QueryResult();
    const bool transactionBefore = m_unit || transactionOpen();
    Result<QueryResult> r = send(sql, params);
    if (r.ok())
        return r;
    if (live()) {
        noteStatementError(r.error());
        return fail(r.error());
    }
    qCWarning(lcData, "the connection to %s was lost during a statement: %s", qPrintable(m_address),
              qPrintable(r.error().text()));
    drop();
    if (isRollback(sql) && transactionBefore)
        return QueryResult();   // the transaction is gone either way
    const Loss loss = lossOf({Statement{sql, {}}}, transactionBefore, kind);
    if (loss == Loss::Repeat) {
        if (const Result<void> opened = reopen(); !opened.ok())
            return opened.error();
        r = send(sql, params);
        if (r.ok())
            return r;
        if (live())
            return fail(r.error());
        drop();
        return fail(DbError{u"08006"_s, lostText(), {}, false});
    }
    const DbError e = lossError(loss, transactionBefore || isBegin(sql));
    noteStatementError(e);
    return fail(e);
}

Result<QueryResult> Connection::query(const QString &sql, const QVariantList &params)
{
    return run(sql, params);
}

Result<QueryResult> Connection::read(const QString &sql, const QVariantList &params)
{
    return run(sql, params, Kind::Read);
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
    std::vector<QueryResult> results;
    if (statements.empty())
        return results;
    if (beforeSend)
        beforeSend(statements.front().sql);
    bool skip = false;
    if (const Result<void> r = ready(statements.front().sql, &skip); !r.ok())
        return r.error();
    if (skip)
        return fail(DbError{u"08006"_s, lostText(), {}, false});
    const bool transactionBefore = m_unit || transactionOpen();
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
    if (error && !live()) {
        qCWarning(lcData, "the connection to %s was lost during a pipeline: %s",
                  qPrintable(m_address), qPrintable(error->text()));
        drop();
        const Loss loss = lossOf(statements, transactionBefore, Kind::Write);
        error = lossError(loss, transactionBefore || isBegin(statements.front().sql));
    }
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
                                {table.trimmed()}, Kind::Read);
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

}   // namespace korvo
