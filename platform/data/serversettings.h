#pragma once

#include <QHash>
#include <QString>

namespace korvo {

// The client's settings for reaching the servers, read from an INI file:
//   [database]  port, dbname, user, password
//   [hosts]     base, backup        host names of the base server and its backup
//   [addresses] <host name>=<address>
// The file is the one named by the environment variable KORVO_SETTINGS, else
// ~/.config/korvo/korvo.ini. A missing file gives the defaults (port 5432, database and user
// "ubo", no password, no hosts). The password is never logged.
struct ServerSettings
{
    QString file;            // where the settings came from
    int port = 5432;
    QString dbname = QStringLiteral("ubo");
    QString user = QStringLiteral("ubo");
    QString password;
    QString baseHost;        // [hosts] base
    QString backupHost;      // [hosts] backup
    QHash<QString, QString> addresses;   // host name (lower case) -> address

    static QString defaultFile();
    static ServerSettings load(const QString &file = defaultFile());

    // The address of a host name from [addresses] (case-insensitive), else empty.
    QString addressOf(const QString &host) const;
    // libpq connection text for an address, credentials included (never log it).
    QString connectionString(const QString &address, int connectTimeoutSeconds = 5) const;
};

} // namespace korvo
