#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// A file that travels with a mail.
struct MailAttachment
{
    QString fileName;         // as the receiver sees it (any characters)
    QByteArray contentType;   // "text/html; charset=..." or "application/octet-stream"
    QByteArray data;
};

// One mail: an HTML body in a given character set, sent from one address to several, with
// attachments. Addresses are bare ("kim@example.com"); names and subject are any text.
struct MailMessage
{
    QString fromAddress;
    QString fromName;
    QStringList to;
    QString subject;
    QByteArray htmlBody;   // already encoded in `charset`
    QByteArray charset = "utf-8";
    QList<MailAttachment> attachments;
};

// Whether the text is one plain mail address (local part, "@", domain; no blanks, line breaks,
// angle brackets, commas or semicolons).
bool isMailAddress(const QString &address);

// The addresses of a list typed by a user: separated by commas, semicolons or blanks; an
// address written as "Name <addr>" gives addr. Empty items are dropped. `bad` gets the items
// that are no address.
QStringList splitMailAddresses(const QString &list, QStringList *bad = nullptr);

// The message as it goes over the wire (RFC 5322 with MIME, lines ended by CRLF): header
// texts outside ASCII as UTF-8 encoded words, the body and the attachments in base64. The
// caller has checked the addresses.
QByteArray buildMime(const MailMessage &message, const QDateTime &date, const QByteArray &boundary);

}   // namespace korvo
