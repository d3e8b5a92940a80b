/*
 * Runs statements on a MySQL server over an enforced TLS session and turns the results into rows
 * of QVariants. open() tries the main host and then the second one; query() and exec() both go
 * through run(), which binds the values, executes and copies the whole result into memory before
 * the statement is closed. The transaction commands are sent as plain text and tracked in a flag
 * that begin(), rollback() and close() consult. Errors are kept by fail() as the last error as
 * well as returned.
 */
#include "platform/data/mysqlconnection.h"

#include "platform/data/datalog.h"
#include "platform/data/decimal.h"
#include "platform/data/values.h"

#include <mysql.h>

#include <QFileInfo>

#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The bound values of one statement; keeps their bytes alive for the call.
struct MySqlParamBuffers
{
    // The entries point into the three vectors below. These get their full size in the constructor
    // and must not grow afterwards, since that would move the elements and leave the pointers
    // dangling.
    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> texts;
    std::vector<long long> numbers;
    std::vector<unsigned long> lengths;

    explicit MySqlParamBuffers(const QVariantList &params)
        : binds(params.size())
        , texts(params.size())
        , numbers(params.size())
        , lengths(params.size())
    {
        for (qsizetype i = 0; i < params.size(); ++i) {
            MYSQL_BIND &b = binds[i];
            // The library also reads members that are not set below, so they have to be zero.
            std::memset(&b, 0, sizeof b);
            const QVariant &v = params[i];
            if (isNullValue(v)) {
                b.buffer_type = MYSQL_TYPE_NULL;
                continue;
            }
            switch (v.metaType().id()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
                // Bool, Int and UInt all fit into a signed 64-bit number, so one buffer type
                // serves them. Other integer types take the text path below.
                numbers[i] =
                    v.metaType().id() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : v.toLongLong();
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &numbers[i];
                continue;
            default:
                break;
            }
            // Decimals and everything else travel as text; the server converts to the column.
            texts[i] = v.metaType() == QMetaType::fromType<Decimal>()
                           ? v.value<Decimal>().toText().toLatin1()
                           : v.toString().toUtf8();
            lengths[i] = static_cast<unsigned long>(texts[i].size());
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = texts[i].data();
            b.buffer_length = lengths[i];
            // The library reads the length through this pointer at execution, so it must point at
            // a stored element and not at a local.
            b.length = &lengths[i];
        }
    }
};

// Lets a unique_ptr close the statement on every way out of run().
struct MySqlStmtClose
{
    void operator()(MYSQL_STMT *s) const { mysql_stmt_close(s); }
};

bool mysqlIntegerType(enum_field_types t)
{
    switch (t) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return true;
    default:
        return false;
    }
}

// Every column is fetched as text, so the type only chooses how to read it back. Integer types,
// YEAR among them, become 64-bit numbers and decimals become Decimal; floats, dates and the rest
// stay text. A decimal that Decimal does not accept is kept as text, so its digits are not lost.
QVariant mysqlValue(enum_field_types type, const char *data, unsigned long length)
{
    const QByteArray bytes(data, qsizetype(length));
    if (mysqlIntegerType(type))
        return QVariant::fromValue(bytes.toLongLong());
    if (type == MYSQL_TYPE_NEWDECIMAL || type == MYSQL_TYPE_DECIMAL) {
        bool ok = false;
        const Decimal d = Decimal::fromText(bytes.constData(), int(bytes.size()), &ok);
        return ok ? QVariant::fromValue(d) : QVariant(QString::fromLatin1(bytes));
    }
    return QString::fromUtf8(bytes);
}

}   // namespace

// Ignores case. When a join returns two columns of one name, the first is found; an unknown name
// gives -1.
int MySqlRows::columnIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// A row or column out of range gives an empty value, including the -1 of an unknown name, because
// QList::value() returns a default there. A misspelled column therefore reads like a NULL.
QVariant MySqlRows::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(column);
}

QVariant MySqlRows::value(int row, const QString &column) const
{
    return value(row, columnIndex(column));
}

bool MySqlRows::isNull(int row, const QString &column) const
{
    return isNullValue(value(row, column));
}

QString MySqlRows::text(int row, int column) const
{
    return valueText(value(row, column));
}

QString MySqlRows::text(int row, const QString &column) const
{
    return text(row, columnIndex(column));
}

MySqlConnection::MySqlConnection(MySqlSettings settings)
    : m_settings(std::move(settings))
{ }

MySqlConnection::~MySqlConnection()
{
    close();
}

// Goes through move assignment, which calls close() first, so m_mysql must start out as null by
// its member default.
MySqlConnection::MySqlConnection(MySqlConnection &&other) noexcept
{
    *this = std::move(other);
}

// Closes its own session first, as the handle would otherwise leak. The source is left with a null
// handle and a cleared flag, so its destructor neither rolls back nor closes the session that has
// moved here.
MySqlConnection &MySqlConnection::operator=(MySqlConnection &&other) noexcept
{
    if (this != &other) {
        close();
        m_settings = std::move(other.m_settings);
        m_mysql = std::exchange(other.m_mysql, nullptr);
        m_hostUsed = std::move(other.m_hostUsed);
        m_attempts = other.m_attempts;
        m_inTransaction = std::exchange(other.m_inTransaction, false);
        m_lastInsertId = other.m_lastInsertId;
        m_lastError = std::move(other.m_lastError);
    }
    return *this;
}

// Stores and returns the error in one step, so that a return statement can do both.
DbError MySqlConnection::fail(DbError error)
{
    m_lastError = error;
    return error;
}

// Reads the error from the connection handle, so it has to run before another call on that handle
// replaces it. The context is used when there is no handle or the library has no message.
DbError MySqlConnection::sessionError(const QString &context)
{
    DbError e;
    if (m_mysql) {
        e.sqlState = QString::fromLatin1(mysql_sqlstate(m_mysql));
        e.message = QString::fromUtf8(mysql_error(m_mysql));
    }
    if (e.message.isEmpty())
        e.message = context;
    return fail(e);
}

// Drops a session that is still open, then tries the hosts in turn. If both fail, the caller gets
// the second host's error; without a second host, the first one's.
Result<void> MySqlConnection::open()
{
    close();
    // Counts the hosts tried: 0 when the certificate file stops the call, otherwise 1 or 2.
    m_attempts = 0;
    if (m_settings.caFile.trimmed().isEmpty())
        return fail(
            DbError::client(u"no certificate authority file is set for the MySQL server"_s));
    // Checked before any connection is tried, so a wrong path gives a message naming the file and
    // not a TLS failure from the library.
    if (!QFileInfo(m_settings.caFile).isReadable())
        return fail(DbError::client(
            u"the certificate authority file %1 cannot be read"_s.arg(m_settings.caFile)));
    Result<void> first = connectTo(m_settings.host);
    if (first.ok())
        return first;
    const QString second = m_settings.secondHost.trimmed();
    if (second.isEmpty())
        return first;
    return connectTo(second);
}

// Works on a local handle and sets m_mysql only after the TLS check, so a failed attempt leaves
// the object closed. Each failing path after mysql_init() has to close the local handle itself.
Result<void> MySqlConnection::connectTo(const QString &host)
{
    ++m_attempts;
    if (host.trimmed().isEmpty())
        return fail(DbError::client(u"no MySQL server host is set"_s));
    MYSQL *m = mysql_init(nullptr);
    if (!m)
        return fail(DbError::client(u"out of memory"_s));
    const QByteArray ca = QFile::encodeName(m_settings.caFile);
    const QByteArray charset =
        (m_settings.charset.trimmed().isEmpty() ? u"utf8mb4"_s : m_settings.charset.trimmed())
            .toLatin1();
    const my_bool yes = 1;
    // Zero or a negative setting becomes one second; cast directly, -1 would turn into a huge
    // unsigned number.
    const unsigned int connectTimeout = unsigned(qMax(1, m_settings.connectTimeoutSeconds));
    const unsigned int readTimeout = unsigned(qMax(1, m_settings.readTimeoutSeconds));
    // The options must be set between mysql_init() and mysql_real_connect(), which does the
    // handshake. The file says who may vouch for the server, ENFORCE demands TLS, and VERIFY has
    // the certificate checked.
    mysql_optionsv(m, MYSQL_OPT_SSL_CA, ca.constData());
    mysql_optionsv(m, MYSQL_OPT_SSL_ENFORCE, &yes);
    mysql_optionsv(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &yes);
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, charset.constData());
    mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    // Writing has no setting of its own and shares the read timeout.
    mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &readTimeout);
    const QByteArray hostText = host.trimmed().toUtf8();
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray database = m_settings.database.toUtf8();
    if (!mysql_real_connect(m, hostText.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(),
                            unsigned(m_settings.port), nullptr, 0)) {
        // The message belongs to the handle, so it is copied before mysql_close() frees it.
        DbError e{QString::fromLatin1(mysql_sqlstate(m)),
                  QString::fromUtf8(mysql_error(m)),
                  {},
                  false};
        mysql_close(m);
        qCWarning(lcData, "MySQL connect to %s failed: %s", hostText.constData(),
                  qPrintable(e.message));
        return fail(e);
    }
    // TLS was enforced and verified by the library; a session without a cipher is refused all
    // the same.
    if (!mysql_get_ssl_cipher(m)) {
        mysql_close(m);
        return fail(DbError::client(u"the MySQL server %1 offers no TLS"_s.arg(host)));
    }
    m_mysql = m;
    m_hostUsed = host.trimmed();
    return {};
}

// Rolls back unfinished work before closing. The result is not looked at, since the end of the
// session ends the transaction too. The settings and the last error stay, so open() can follow,
// and a second close() finds nothing to do.
void MySqlConnection::close()
{
    if (m_mysql) {
        if (m_inTransaction)
            mysql_rollback(m_mysql);
        mysql_close(m_mysql);
    }
    m_mysql = nullptr;
    m_inTransaction = false;
    m_hostUsed.clear();
}

QString MySqlConnection::cipher() const
{
    const char *c = m_mysql ? mysql_get_ssl_cipher(m_mysql) : nullptr;
    return c ? QString::fromLatin1(c) : QString();
}

// Prepares, binds, executes and, when there is a result set, stores and fetches it. With a result
// set, affected receives the number of rows returned; without one, the number the server reports
// as changed.
Result<MySqlRows> MySqlConnection::run(const QString &sql, const QVariantList &params,
                                       long long *affected)
{
    if (!m_mysql)
        return fail(DbError{u"08003"_s, u"not connected to the MySQL server"_s, {}, false});
    std::unique_ptr<MYSQL_STMT, MySqlStmtClose> stmt(mysql_stmt_init(m_mysql));
    if (!stmt)
        return sessionError(u"out of memory"_s);
    // Statement errors are kept on the statement handle and not on the connection, so
    // sessionError() would miss them. The texts are copied before the handle closes.
    auto stmtError = [this, &stmt]() {
        DbError e{QString::fromLatin1(mysql_stmt_sqlstate(stmt.get())),
                  QString::fromUtf8(mysql_stmt_error(stmt.get())),
                  {},
                  false};
        qCWarning(lcData, "MySQL statement failed: %s", qPrintable(e.text()));
        return fail(e);
    };
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(stmt.get(), text.constData(), text.size()) != 0)
        return stmtError();
    // The library reads one bind entry for each marker in the statement, so a shorter list would
    // make it read past the array.
    if (mysql_stmt_param_count(stmt.get()) != unsigned(params.size()))
        return fail(DbError::client(
            u"the statement takes %1 values, %2 given"_s.arg(mysql_stmt_param_count(stmt.get()))
                .arg(params.size())));
    // Must live until mysql_stmt_execute() has returned, as the binds point into it.
    MySqlParamBuffers in(params);
    if (!params.isEmpty() && mysql_stmt_bind_param(stmt.get(), in.binds.data()) != 0)
        return stmtError();
    if (mysql_stmt_execute(stmt.get()) != 0)
        return stmtError();

    MySqlRows rows;
    MYSQL_RES *meta = mysql_stmt_result_metadata(stmt.get());
    // No metadata means the statement returns no rows, as with INSERT or UPDATE.
    if (!meta) {
        if (affected)
            *affected = static_cast<long long>(mysql_stmt_affected_rows(stmt.get()));
        const unsigned long long id = mysql_stmt_insert_id(stmt.get());
        // 0 means that no id was generated; the one from an earlier insert is then kept.
        if (id)
            m_lastInsertId = id;
        return rows;
    }
    // Frees the metadata on every way out; fields points into it, so it has to last through the
    // fetch loop.
    std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES *)> metaHolder(meta, mysql_free_result);
    const my_bool yes = 1;
    // Must come before mysql_stmt_store_result(), which then works out the longest value of each
    // column. The buffers below are sized from that max_length.
    mysql_stmt_attr_set(stmt.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &yes);
    if (mysql_stmt_store_result(stmt.get()) != 0)
        return stmtError();
    const unsigned int columns = mysql_num_fields(meta);
    MYSQL_FIELD *fields = mysql_fetch_fields(meta);
    std::vector<MYSQL_BIND> out(columns);
    std::vector<QByteArray> buffers(columns);
    std::vector<unsigned long> lengths(columns);
    std::vector<my_bool> nulls(columns);
    for (unsigned int c = 0; c < columns; ++c) {
        rows.m_columns << QString::fromUtf8(fields[c].name, int(fields[c].name_length));
        // The extra byte keeps the buffer from being empty and marks what did not fit: a longest
        // value of 10 bytes gives a buffer of 11, so a length of 11 or more goes to the second
        // read below.
        buffers[c].resize(qsizetype(fields[c].max_length) + 1);
        std::memset(&out[c], 0, sizeof(MYSQL_BIND));
        // Asking for text has the library convert each type, which leaves one kind of buffer here
        // and keeps all digits of a decimal for mysqlValue().
        out[c].buffer_type = MYSQL_TYPE_STRING;
        out[c].buffer = buffers[c].data();
        out[c].buffer_length = static_cast<unsigned long>(buffers[c].size());
        out[c].length = &lengths[c];
        out[c].is_null = &nulls[c];
    }
    if (columns > 0 && mysql_stmt_bind_result(stmt.get(), out.data()) != 0)
        return stmtError();
    for (;;) {
        const int r = mysql_stmt_fetch(stmt.get());
        if (r == MYSQL_NO_DATA)
            break;
        // Only 1 is an error. A report of truncated data goes on, because the length test below
        // catches such a column.
        if (r == 1)
            return stmtError();
        QVariantList row;
        row.reserve(columns);
        for (unsigned int c = 0; c < columns; ++c) {
            // Tested first, as the buffer and length of a NULL column say nothing about this row.
            if (nulls[c]) {
                row << QVariant();
                continue;
            }
            if (lengths[c] >= static_cast<unsigned long>(buffers[c].size())) {
                // Longer than the longest the server reported (should not happen): read it whole.
                QByteArray whole(qsizetype(lengths[c]) + 1, '\0');
                MYSQL_BIND one;
                std::memset(&one, 0, sizeof one);
                unsigned long got = 0;
                one.buffer_type = MYSQL_TYPE_STRING;
                one.buffer = whole.data();
                one.buffer_length = static_cast<unsigned long>(whole.size());
                one.length = &got;
                if (mysql_stmt_fetch_column(stmt.get(), &one, c, 0) != 0)
                    return stmtError();
                row << mysqlValue(fields[c].type, whole.constData(), qMin(got, lengths[c]));
                continue;
            }
            row << mysqlValue(fields[c].type, buffers[c].constData(), lengths[c]);
        }
        rows.m_rows << row;
    }
    if (affected)
        *affected = rows.rowCount();
    return rows;
}

Result<MySqlRows> MySqlConnection::query(const QString &sql, const QVariantList &params)
{
    return run(sql, params, nullptr);
}

// For a statement that returns rows this is the number of rows.
Result<long long> MySqlConnection::exec(const QString &sql, const QVariantList &params)
{
    long long affected = 0;
    Result<MySqlRows> r = run(sql, params, &affected);
    if (!r.ok())
        return r.error();
    return affected;
}

// Sends the text without preparing it, for fixed commands that take no values; the command itself
// serves as the message when the library gives none.
Result<void> MySqlConnection::plain(const char *sql)
{
    if (!m_mysql)
        return fail(DbError{u"08003"_s, u"not connected to the MySQL server"_s, {}, false});
    if (mysql_real_query(m_mysql, sql, static_cast<unsigned long>(std::strlen(sql))) != 0)
        return sessionError(QString::fromLatin1(sql));
    return {};
}

Result<void> MySqlConnection::begin()
{
    // MySQL silently commits an open transaction when it receives a second START TRANSACTION, so
    // nesting is refused before anything is sent.
    if (m_inTransaction)
        return fail(DbError::client(u"a transaction is already open"_s));
    Result<void> r = plain("START TRANSACTION");
    // Set only once the server has agreed; after a failed start there is nothing for close() to
    // roll back.
    if (r.ok())
        m_inTransaction = true;
    return r;
}

// Does not ask for an open transaction: the server accepts a COMMIT with nothing to commit.
Result<void> MySqlConnection::commit()
{
    Result<void> r = plain("COMMIT");
    // A failed commit leaves nothing applied: the server rolled back or the session is gone.
    m_inTransaction = false;
    return r;
}

// Succeeds without sending anything when no transaction is open, so it may follow a failed
// commit(), which has already cleared the flag.
Result<void> MySqlConnection::rollback()
{
    if (!m_inTransaction)
        return {};
    // Cleared before sending, so close() does not try a second rollback when this one fails.
    m_inTransaction = false;
    return plain("ROLLBACK");
}

}   // namespace korvo
