#pragma once

#include "platform/data/queryresult.h"
#include "platform/data/result.h"
#include "platform/data/serverreach.h"
#include "platform/data/serversettings.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct pg_conn;

namespace korvo {

class WorkUnit;

// One statement with its values for $1, $2, ... (NULL as an invalid QVariant).
struct Statement
{
    QString sql;
    QVariantList params;
};

// What the catalog says about a table that changes are written to.
struct TableInfo
{
    unsigned int oid = 0;
    QString name;                         // quoted, schema-qualified where needed
    QStringList columns;                  // by attribute number order
    QHash<int, QString> columnByNumber;   // attribute number -> column name
    QStringList primaryKey;
};

// A connection to one database server over libpq (move-only; closes itself when destroyed).
//
// The server is named by a host name, taken from the connection's parameter lines (the last
// "HostName=" line, as pConnect writes it). The host name resolves to an address through the
// settings' [addresses], then through the resolver hook (member servers, from the central
// serverinfo table); a host that is already an address is used as it is. Credentials come
// from the settings. Every call is synchronous; errors come back as results and the last one
// stays in lastError(). Statements take their values as parameters ($n), never as SQL text.
//
// A connection that was opened stays held until close(): when it is lost (the server ended the
// session, or restarted), the next statement finds that out before it is sent and opens the
// connection again, quietly, to the same address with the same login. Work that the loss cut
// is never repeated unless it is known not to have landed:
//   - a statement of an open transaction or work unit: the work is gone, the unit fails with
//     lostText() and the statements up to its end are refused; the connection is opened again
//     for the next one;
//   - a read (read()) outside a transaction: run once more on the new connection;
//   - any other statement, and a commit: the error says the outcome is not known.
// When the server cannot be reached, the statement fails with unreachableText() (or the text of
// the connection's role) and the next one tries again. A server function that could not reach
// another server (code KV008, see serverreach.h) fails with the text naming that server; the
// server's words stay in the detail. One refused for a busy network (code KV009) fails with
// networkBusyText(), a copy refused while an earlier copy of its document is undecided (code
// KV010) with undecidedCopyText(). A login refused for its limit of connections fails with
// fullText() (code 53300) instead, which says so. A sign-in connection refused because its
// client address holds all its places (the sign-in login's bound per address) waits for a place
// instead, trying again after growing pauses within the connect time, and fails that way only
// once that is up.
// Those pauses run on the caller's thread: whileWaiting, when set, is told of them (to show the
// wait and keep the windows painting) and may give the wait up.
class Connection
{
public:
    using Resolver = std::function<Result<QString>(const QString &host)>;

    explicit Connection(ServerSettings settings = ServerSettings::load());
    ~Connection();
    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&other) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The part the server plays for the client: when set, a server that cannot be reached again
    // is named in the error's text (unreachableServerText) instead of unreachableText().
    void setRole(ServerRole role) { m_role = role; }
    std::optional<ServerRole> role() const { return m_role; }

    const ServerSettings &settings() const { return m_settings; }
    void setSettings(ServerSettings settings) { m_settings = std::move(settings); }
    void setResolver(Resolver resolver) { m_resolver = std::move(resolver); }
    // A resolver that looks host names up in the central serverinfo table (appdomain ->
    // dbaddress, through the gate's korvo_gate_server_address) on the base server, or on its backup when the base cannot be reached.
    // Answers are remembered for the resolver's lifetime.
    static Resolver centralResolver(const ServerSettings &settings);

    // Parameter lines "Name=Value" (such as "HostName= korvo-base").
    QStringList &params() { return m_params; }
    const QStringList &params() const { return m_params; }
    QString hostName() const;

    Result<void> open();                                // connects to hostName()
    Result<void> openHost(const QString &host);         // sets the HostName line, then open()
    Result<void> openAddress(const QString &address);   // bypasses host resolution
    Result<void> reconnect();
    void close();
    // Open, or lost and held to be opened again by the next statement.
    bool connected() const;
    QString address() const { return m_address; }
    Result<QString> resolve(const QString &host) const;

    // While set (milliseconds; 0, the default: none), a statement waits at most that long for
    // its answer and a lost connection is opened again within about that time; when no answer
    // came the connection is dropped and the statement fails as cut (its outcome not known: the
    // server may still finish it). For the last statements before the program ends, which a
    // server that stopped answering must not hold up.
    void setAnswerLimit(int milliseconds) { m_answerLimitMs = milliseconds; }

    // The last error of any call (cleared by nothing; read it right after a failure).
    const DbError &lastError() const { return m_lastError; }

    Result<QueryResult> query(const QString &sql, const QVariantList &params = {});
    // A statement that changes nothing (rows for a dataset, a value looked up): when the
    // connection is lost while it runs outside a transaction, it runs once more after a reconnect.
    Result<QueryResult> read(const QString &sql, const QVariantList &params = {});
    Result<long long> exec(const QString &sql, const QVariantList &params = {});
    // Sends all statements at once in pipeline mode and reads their results: one round trip.
    // Statements after a failing one are not run; the error of the failing one is returned.
    Result<std::vector<QueryResult>> pipeline(const std::vector<Statement> &statements);

    // Table facts from the catalog, cached per connection. The name is looked up with
    // to_regclass, so it never becomes SQL text.
    Result<TableInfo> tableInfo(const QString &table);

    bool inTransaction() const;
    WorkUnit *workUnit() const { return m_unit; }
    // Rolls back the open work unit because of an error found on the client.
    void failWorkUnit(const DbError &error);
    // Round trips to the server so far (each statement or pipeline counts one).
    long long roundTrips() const { return m_roundTrips; }
    pg_conn *handle() const { return m_conn; }

    // The messages of a lost connection, as the user reads them.
    static QString lostText();          // the work was not done
    static QString inDoubtText();       // whether the work landed is not known
    static QString unreachableText();   // the server could not be reached again
    // The login holds as many connections as it may: the member's session login, or (for any
    // other login, such as the shared sign-in login) the server is busy signing others in.
    static QString fullText(bool memberLogin);

    // Called with the text of each statement (a pipeline's first) just before it is sent: lets
    // a test end the session at that moment.
    std::function<void(const QString &sql)> beforeSend;
    // Told, about every 25 ms, while a connect waits for a sign-in place (waiting: true; answer
    // false to give the wait up: the connect then fails with code 57014 and waitGivenUpText()),
    // and once when such a wait ended, however it ended (waiting: false; the answer is not read).
    std::function<bool(bool waiting)> whileWaiting;
    static QString waitGivenUpText();

private:
    friend class WorkUnit;
    enum class Kind { Write, Read };
    enum class Loss { NotDone, Repeat, InDoubt };
    DbError fail(DbError error);
    DbError errorOf(pg_result *result) const;
    Result<QueryResult> run(const QString &sql, const QVariantList &params,
                            Kind kind = Kind::Write);
    Result<QueryResult> send(const QString &sql, const QVariantList &params);
    void noteStatementError(const DbError &error);
    Result<void> connectTo(const QString &address);
    bool waitForPlace(std::chrono::milliseconds pause);
    void endPlaceWait();
    bool live() const;
    bool lostMeanwhile();
    bool transactionOpen() const;
    void drop();
    Result<void> ready(const QString &firstSql, bool *skip);
    Result<void> reopen();
    Loss lossOf(const std::vector<Statement> &sent, bool transactionBefore, Kind kind) const;
    DbError lossError(Loss loss, bool transactionOpened);

    ServerSettings m_settings;
    Resolver m_resolver;
    QStringList m_params;
    QString m_address;
    pg_conn *m_conn = nullptr;
    DbError m_lastError;
    QHash<QString, TableInfo> m_tables;
    WorkUnit *m_unit = nullptr;
    long long m_roundTrips = 0;
    int m_answerLimitMs = 0;
    std::optional<ServerRole> m_role;
    bool m_placeWaiting = false;   // whileWaiting was told of a wait that has not ended
    bool m_held = false;           // opened and not closed: reopened when found lost
    bool m_lostTransaction =
        false;   // a transaction outside a work unit was lost with the connection
    std::unique_ptr<bool> m_ending;   // the server said it is ending the session (a FATAL notice)
};

}   // namespace korvo
