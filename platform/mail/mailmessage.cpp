/*
 * Checks and splits mail addresses and builds a complete MIME message as bytes. buildMime() writes
 * the headers first, passing the subject and the sender's name through helpers that turn text
 * outside printable ASCII into encoded words, then adds the HTML body and the attachments in
 * base64. The message is put together in memory in one pass, so the order of the appends is the
 * order on the wire.
 */
#include "platform/mail/mailmessage.h"

#include <algorithm>
#include <cstdlib>

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A header text: plain when it is printable ASCII, else UTF-8 encoded words of at most 39 bytes
// of text each (a character is never split), folded one per line.
QByteArray headerText(const QString &text)
{
    // A line break counts as not plain too, so such a text takes the encoding path, where the
    // break becomes a blank.
    bool plain = true;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            plain = false;
    }
    if (plain)
        return text.toLatin1();
    QByteArray out;
    QString chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // Readers drop the white space between neighbouring encoded words, so the fold adds no
        // blank to the text.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        QString piece = text.at(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            piece += text.at(++i);
        // Line breaks never reach a header.
        if (piece == u"\r"_s || piece == u"\n"_s)
            piece = u" "_s;
        // 39 bytes give 52 base64 characters, and with the 12 of the frame a word is 64 long,
        // within the 75 that RFC 2047 allows. Hangul syllables take 3 bytes each, so 13 of them
        // fill a word.
        if ((chunk + piece).toUtf8().size() > 39)
            flush();
        chunk += piece;
    }
    flush();
    return out;
}

// Cuts base64 into lines of at most 76 characters, the MIME limit, each closed by CRLF. 100 bytes
// give 136 characters, so one line of 76 and one of 60; empty data gives no line.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// A display name as RFC 5322 reads it as one phrase: words of atom characters go as they are;
// other printable ASCII (a comma, a parenthesis, a point, "@" ...) as one quoted string with "\"
// and '"' escaped; anything else as encoded words, whose text no reader splits.
QByteArray displayName(const QString &name)
{
    static const QRegularExpression atoms(
        u"^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+( [A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*$"_s);
    if (atoms.match(name).hasMatch())
        return name.toLatin1();
    const bool printable = std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() <= 0x7e;
    });
    if (!printable)
        return headerText(name);
    QByteArray quoted = "\"";
    for (QChar c : name) {
        if (c == u'\\' || c == u'"')
            quoted += '\\';
        quoted += char(c.unicode());
    }
    return quoted + '"';
}

QByteArray mailbox(const QString &name, const QString &address)
{
    const QString shown = name.trimmed();
    if (shown.isEmpty())
        return "<" + address.toLatin1() + ">";
    return displayName(shown) + " <" + address.toLatin1() + ">";
}

// The file name parameter in RFC 2231 form (UTF-8, percent-encoded).
QByteArray fileNameParam(const QString &name)
{
    return "filename*=UTF-8''" + QUrl::toPercentEncoding(name);
}

}   // namespace

bool isMailAddress(const QString &address)
{
    static const QRegularExpression pattern(
        u"^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"_s);
    return address.size() <= 254 && pattern.match(address).hasMatch();
}

QStringList splitMailAddresses(const QString &list, QStringList *bad)
{
    QStringList addresses;
    static const QRegularExpression separators(u"[,;]"_s);
    for (QString item : list.split(separators, Qt::SkipEmptyParts)) {
        item = item.trimmed();
        const int open = item.lastIndexOf(u'<');
        // For "Name <address>" only the part in the brackets is kept.
        if (open >= 0 && item.endsWith(u'>'))
            item = item.mid(open + 1, item.size() - open - 2).trimmed();
        // Items without brackets may hold several addresses parted by blanks, so each word is
        // judged alone. Rejected words are appended to *bad, which is not cleared first;
        // duplicates are kept.
        for (const QString &word : item.split(u' ', Qt::SkipEmptyParts)) {
            if (isMailAddress(word))
                addresses << word;
            else if (bad)
                *bad << word;
        }
    }
    return addresses;
}

QByteArray buildMime(const MailMessage &m, const QDateTime &date, const QByteArray &boundary)
{
    QByteArray out;
    const QByteArray from = mailbox(m.fromName, m.fromAddress);
    out += "From: " + from + "\r\n";
    out += "Sender: " + from + "\r\n";
    QByteArray to;
    for (const QString &a : m.to)
        to += (to.isEmpty() ? "" : ",\r\n ") + ("<" + a.toLatin1() + ">");
    out += "To: " + to + "\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    // The zone in minutes, with the sign written apart so that both divisions work on a positive
    // number: -210 gives 3 and 30, hence "-0330", and 540 gives "+0900". The C locale keeps day
    // and month names English.
    const int offset = date.offsetFromUtc() / 60;
    const int absOffset = std::abs(offset);
    out += "Date: " + QLocale::c().toString(date, u"ddd, dd MMM yyyy HH:mm:ss "_s).toLatin1()
           + (offset < 0 ? "-" : "+")
           + u"%1%2"_s.arg(absOffset / 60, 2, 10, QChar(u'0'))
                 .arg(absOffset % 60, 2, 10, QChar(u'0'))
                 .toLatin1()
           + "\r\n";
    const QString domain = m.fromAddress.section(u'@', 1);
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@"
           + domain.toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    // This block ends the message's own headers when there are no attachments and otherwise serves
    // as the first part. The body is sent as the bytes it holds; charset only labels them.
    const QByteArray html = "Content-Type: text/html; charset=" + m.charset
                            + "\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                            + base64Lines(m.htmlBody);
    if (m.attachments.isEmpty())
        return out + html;
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + html;
    for (const MailAttachment &a : m.attachments) {
        // A boundary has to start a line, which holds because base64Lines() ends its output with
        // CRLF. Base64 has no "-", so the encoded data cannot be mistaken for a boundary.
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + a.contentType + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + fileNameParam(a.fileName) + "\r\n\r\n";
        out += base64Lines(a.data);
    }
    return out + "--" + boundary + "--\r\n";
}

}   // namespace korvo
