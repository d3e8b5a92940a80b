#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo::test {

// The local network's mail sink (server/mailsink.py, started by server/netctl): where it
// listens, its account, and the mails it kept.
struct MailSink
{
    QString host;
    int port = 0;
    QString caFile;
    QString inbox;
    QString user;
    QString password;

    // From the network's settings; empty host when no network runs.
    static MailSink fromNetwork();

    // One kept mail: the envelope (sender, recipients, "tls=1 auth=1 helo=...") and the message.
    struct Mail
    {
        QString from;
        QStringList rcpts;
        QString session;
        QByteArray message;
    };
    // The mail whose envelope names `recipient`, waiting for it as long as a slow machine needs.
    std::optional<Mail> mailTo(const QString &recipient) const;
    // How many kept mails name `recipient` now.
    int countTo(const QString &recipient) const;

    // A copy of the network's settings file in `folder` whose mail server does not answer; the
    // path of the copy (empty when it could not be written).
    static QString deadServerSettings(const QString &folder);
};

// The text of an HTML mail template of `lineCount` lines ended by CR LF: a page whose line k is
// a comment "<!-- k -->" unless `lines` gives it (keys from 1; the first and the last line open
// and close the page).
QString htmlTemplate(int lineCount, const QMap<int, QString> &lines);

// The cells of column `column` (from 0) of the filled page's table rows: the lines that begin
// "<tr><td>", split at "</td><td>", each cell without the row's closing tags.
QStringList tableColumn(const QStringList &page, int column);

// Writes a file (a mail template of the work folder), making its folder; false on failure.
bool writeFileMakingFolder(const QString &path, const QByteArray &bytes);

// The decoded parts of a MIME message, enough for tests: header values (encoded words decoded)
// and the base64 bodies of the parts, with their headers.
struct MimePart
{
    QByteArray headers;
    QByteArray body;   // decoded
};
QString mimeHeader(const QByteArray &message, const QByteArray &name);
// The From header as Python's email package reads it: "count<TAB>display name<TAB>address" of
// its addresses' first (empty on failure, after adding a test failure).
QString fromAsRead(const QByteArray &message);
QList<MimePart> mimeParts(const QByteArray &message);

}   // namespace korvo::test
