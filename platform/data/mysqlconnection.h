#pragma once

#include "platform/data/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct st_mysql;

namespace korvo {

// Where and how a MySQL (MariaDB) database is reached. Sessions always use TLS, verified
// against caFile (the server's certificate must come from that authority and name the host);
// without a CA file nothing is tried. The password is never logged.
struct MySqlSettings
{
    QString host;
    QString secondHost;   // tried once when the first host cannot be reached
    int port = 3306;
    QString database;
    QString user;
    QString password;
    QString charset = QStringLiteral("utf8mb4");
    QString caFile;
    int connectTimeoutSeconds = 5;
    int readTimeoutSeconds = 30;
};

// The rows of one query, read completely. Values: integer columns as qlonglong, DECIMAL as
// korvo::Decimal, everything else (texts, dates, times) as QString in the server's text form;
// NULL is an invalid QVariant.
class MySqlRows
{
public:
    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return int(m_columns.size()); }
    QString columnName(int column) const { return m_columns.value(column); }
    int columnIndex(const QString &name) const;   // case-insensitive; -1 when absent
    bool isEmpty() const { return m_rows.isEmpty(); }

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &column) const;
    bool isNull(int row, const QString &column) const;
    // The value as text: NULL gives "", a decimal its plain text.
    QString text(int row, int column) const;
    QString text(int row, const QString &column) const;

    // Filled by MySqlConnection.
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// One session with a MySQL (MariaDB) server over libmariadb (move-only; closes itself, rolling
// back an open transaction, when destroyed).
//
// open() connects to settings().host and, when that fails, once to secondHost. Statements are
// server-side prepared statements whose values are bound as parameters ("?" in the text,
// QVariant values: NULL, bool, integers, Decimal, text); values never become SQL text. Every
// call is synchronous; errors come back as results and the last one stays in lastError().
class MySqlConnection
{
public:
    explicit MySqlConnection(MySqlSettings settings = {});
    ~MySqlConnection();
    MySqlConnection(MySqlConnection &&other) noexcept;
    MySqlConnection &operator=(MySqlConnection &&other) noexcept;
    MySqlConnection(const MySqlConnection &) = delete;
    MySqlConnection &operator=(const MySqlConnection &) = delete;

    const MySqlSettings &settings() const { return m_settings; }
    void setSettings(MySqlSettings settings) { m_settings = std::move(settings); }

    // Connects: the first host, then the second host once. Refused without a CA file, when
    // the server offers no TLS or when its certificate is not from the CA.
    Result<void> open();
    void close();
    bool connected() const { return m_mysql != nullptr; }
    // The host the session reached ("" while not connected).
    QString hostUsed() const { return m_hostUsed; }
    // Hosts tried by the last open() (1 or 2).
    int attempts() const { return m_attempts; }
    // The TLS cipher of the session ("" without TLS).
    QString cipher() const;

    const DbError &lastError() const { return m_lastError; }

    // A statement that gives rows.
    Result<MySqlRows> query(const QString &sql, const QVariantList &params = {});
    // A statement that changes rows: the number of rows it changed.
    Result<long long> exec(const QString &sql, const QVariantList &params = {});
    // The AUTO_INCREMENT value the last successful insert of this session drew.
    unsigned long long lastInsertId() const { return m_lastInsertId; }

    // Transactions. A failed statement inside one leaves it open: the caller rolls back.
    Result<void> begin();
    Result<void> commit();
    Result<void> rollback();
    bool inTransaction() const { return m_inTransaction; }

    st_mysql *handle() const { return m_mysql; }

private:
    DbError fail(DbError error);
    DbError sessionError(const QString &context);
    Result<void> connectTo(const QString &host);
    Result<MySqlRows> run(const QString &sql, const QVariantList &params, long long *affected);
    Result<void> plain(const char *sql);

    MySqlSettings m_settings;
    st_mysql *m_mysql = nullptr;
    QString m_hostUsed;
    int m_attempts = 0;
    bool m_inTransaction = false;
    unsigned long long m_lastInsertId = 0;
    DbError m_lastError;
};

}   // namespace korvo
