#pragma once

#include <QHash>
#include <QString>

namespace korvo {

// The client's settings for reaching the servers, read from an INI file:
//   [database]  port, dbname, user, password      the gate login (it can only sign in)
//               sslmode, sslrootcert              TLS: verify-full against that authority
//               connect_timeout                   seconds to wait for a connection (5)
//   [hosts]     base, backup        host names of the base server and its backup
//   [addresses] <host name>=<address>
// The file is the one named by the environment variable KORVO_SETTINGS, else
// ~/.config/korvo/korvo.ini. A missing file gives the defaults (port 5432, database "ubo",
// user "korvo_gate", no password, no hosts) and says so in problem(). After the sign-in the
// member's connections use withLogin() of the same settings. The password is never logged.
struct ServerSettings
{
    QString file;   // where the settings came from
    int port = 5432;
    QString dbname = QStringLiteral("ubo");
    QString user = QStringLiteral("korvo_gate");
    QString password;
    QString sslMode = QStringLiteral("verify-full");
    QString sslRootCert;                 // the certificate authority's file
    int connectSeconds = 5;              // how long a connection may take to open (2..300)
    QString baseHost;                    // [hosts] base
    QString backupHost;                  // [hosts] backup
    QHash<QString, QString> addresses;   // host name (lower case) -> address

    bool readable = false;   // the file was there and could be read

    static QString defaultFile();
    static ServerSettings load(const QString &file = defaultFile());

    // What keeps these settings from reaching any server (no file, an unreadable one, no base
    // host), naming the file; empty when nothing does.
    QString problem() const;
    // The same servers under another login (a member's role and its password).
    ServerSettings withLogin(const QString &loginUser, const QString &loginPassword) const;

    // The address of a host name from [addresses] (case-insensitive), else empty.
    QString addressOf(const QString &host) const;
    // libpq connection text for an address, credentials included (never log it); waits
    // connectSeconds for the connection unless told a time.
    QString connectionString(const QString &address, int connectTimeoutSeconds = 0) const;
};

}   // namespace korvo
