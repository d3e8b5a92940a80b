/*
 * Reads back the mails a test network's mail server has put in its inbox folder and takes them
 * apart for checking. fromNetwork() fills a MailSink from the network's settings; mailTo() and
 * countTo() read the folder afresh through readAll(). The raw message then goes to fromAsRead(),
 * mimeHeader() or mimeParts(), which itself uses mimeHeader() to find the boundary. The other
 * helpers write test files and pick columns out of a page.
 */
#include "tests/support/mailsink.h"

#include "tests/support/testnet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo::test {

MailSink MailSink::fromNetwork()
{
    MailSink sink;
    const QString file = net().settingsFile;
    if (file.isEmpty())
        return sink;
    QSettings ini(file, QSettings::IniFormat);
    sink.host = ini.value(u"mail/host"_s).toString();
    sink.port = ini.value(u"mail/port"_s).toInt();
    sink.caFile = ini.value(u"mail/cafile"_s).toString();
    sink.inbox = ini.value(u"net/mailinbox"_s).toString();
    sink.user = ini.value(u"net/mailuser"_s).toString();
    QFile secret(ini.value(u"net/mailpasswordfile"_s).toString());
    // Trimmed so that a line end after the password in the file does not become part of it; a file
    // that cannot be opened leaves the password empty.
    if (secret.open(QIODevice::ReadOnly))
        sink.password = QString::fromUtf8(secret.readAll()).trimmed();
    return sink;
}

QString MailSink::deadServerSettings(const QString &folder)
{
    const QString ini = QDir(folder).filePath(u"korvo.ini"_s);
    // QFile::copy() does not overwrite, so a copy left by an earlier call has to go first.
    QFile::remove(ini);
    if (!QFile::copy(net().settingsFile, ini))
        return {};
    QSettings s(ini, QSettings::IniFormat);
    s.setValue(u"mail/port"_s, 1);
    // Writes the change out now: the status below then covers the write, and the file is complete
    // before its path is handed on.
    s.sync();
    return s.status() == QSettings::NoError ? ini : QString();
}

QString htmlTemplate(int lineCount, const QMap<int, QString> &lines)
{
    QStringList page;
    for (int k = 1; k <= lineCount; ++k)
        page << u"<!-- %1 -->"_s.arg(k);
    page.first() = u"<html><head><meta charset=\"euc-kr\"></head><body>"_s;
    page.last() = u"</body></html>"_s;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        page[it.key() - 1] = it.value();
    return page.join(u"\r\n"_s) + u"\r\n"_s;
}

// Columns count from 0. For a row of cells A and B and column 1, mid(8) drops the two opening
// tags, the split leaves B with the closing tags behind it, and section() cuts those off. A row
// with too few cells gives an empty string, so the result keeps one entry for each matching row.
QStringList tableColumn(const QStringList &page, int column)
{
    QStringList cells;
    for (const QString &line : page)
        if (line.startsWith(u"<tr><td>"_s))
            cells << line.mid(8).split(u"</td><td>"_s).value(column).section(u"</td>"_s, 0, 0);
    return cells;
}

bool writeFileMakingFolder(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

namespace {

// A mail is a pair of files with one base name. The envelope's first line is the sender, its last
// the session, and what lies between are the recipients: four lines mean two recipients. A pair
// that cannot be opened, or whose envelope has fewer than two lines, is passed over, so a later
// call can still pick it up.
QList<MailSink::Mail> readAll(const QString &inbox)
{
    QList<MailSink::Mail> mails;
    const QDir dir(inbox);
    for (const QString &eml : dir.entryList({u"*.eml"_s}, QDir::Files, QDir::Name)) {
        const QString base = dir.filePath(eml.chopped(4));
        QFile env(base + u".env"_s), msg(base + u".eml"_s);
        if (!env.open(QIODevice::ReadOnly) || !msg.open(QIODevice::ReadOnly))
            continue;
        QStringList lines = QString::fromUtf8(env.readAll()).split(u'\n', Qt::SkipEmptyParts);
        if (lines.size() < 2)
            continue;
        MailSink::Mail m;
        m.from = lines.takeFirst();
        m.session = lines.takeLast();
        m.rcpts = lines;
        m.message = msg.readAll();
        mails << m;
    }
    return mails;
}

}   // namespace

// Reads the inbox at least once, then again every 100 ms until the deadline. The recipient is
// given without angle brackets and must match exactly, case included; of several mails the first
// by file name is returned.
std::optional<MailSink::Mail> MailSink::mailTo(const QString &recipient) const
{
    const auto deadline =
        std::chrono::steady_clock::now() + slowMachineDeadline(std::chrono::seconds(5));
    do {
        for (const Mail &m : readAll(inbox)) {
            if (m.rcpts.contains(u"<"_s + recipient + u">"_s))
                return m;
        }
        QThread::msleep(100);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// Counts what is in the inbox now, without waiting as mailTo() does. A mail that names the
// recipient twice counts once.
int MailSink::countTo(const QString &recipient) const
{
    int n = 0;
    for (const Mail &m : readAll(inbox))
        n += m.rcpts.contains(u"<"_s + recipient + u">"_s) ? 1 : 0;
    return n;
}

// Has Python's email parser read the From header, as an independent check of its encoding. Answers
// the number of addresses, then the first one's display name and address, separated by tabs. A
// message without From makes the script fail, which fails the test and returns an empty string.
QString fromAsRead(const QByteArray &message)
{
    const QString script =
        u"import sys\n"
        "from email import policy\n"
        "from email.parser import BytesParser\n"
        "m = BytesParser(policy=policy.default).parsebytes(sys.stdin.buffer.read())\n"
        "a = m['From'].addresses\n"
        "sys.stdout.write('%d\\t%s\\t%s' % (len(a), a[0].display_name if a else '',"
        " a[0].addr_spec if a else ''))\n"_s;
    QProcess python;
    python.start(u"python3"_s, {u"-c"_s, script});
    python.write(message);
    // The script reads its input to the end, so it would wait forever if the channel stayed open.
    python.closeWriteChannel();
    if (!helperFinished(python) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << python.readAllStandardError().constData();
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput());
}

QString mimeHeader(const QByteArray &message, const QByteArray &name)
{
    const qsizetype end = message.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = message.left(end).split('\n');
    QString value;
    bool in = false;
    for (QByteArray line : lines) {
        line = line.chopped(line.endsWith('\r') ? 1 : 0);
        if (in && (line.startsWith(' ') || line.startsWith('\t'))) {
            // A folded line is joined without its leading white space, so a boundary on a line of
            // its own directly follows the semicolon before it.
            value += QString::fromLatin1(line.trimmed());
            continue;
        }
        in = line.toLower().startsWith(name.toLower() + ":");
        if (in)
            value = QString::fromLatin1(line.mid(name.size() + 1).trimmed());
    }
    // Encoded words (UTF-8, base64), adjacent ones joined.
    static const QRegularExpression word(u"=\\?UTF-8\\?B\\?([^?]*)\\?="_s);
    QString out;
    qsizetype at = 0;
    for (auto it = word.globalMatch(value); it.hasNext();) {
        const auto m = it.next();
        const QString between = value.mid(at, m.capturedStart() - at);
        // White space between two encoded words only separates them and is dropped; other text
        // there is kept, as is whatever stands before the first word.
        if (!between.trimmed().isEmpty() || at == 0)
            out += between;
        out += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        at = m.capturedEnd();
    }
    return out + value.mid(at);
}

// Splits at the boundary, which must be quoted in Content-Type; without one the whole body is a
// single part. Bodies are decoded as base64 whatever encoding a part states.
QList<MimePart> mimeParts(const QByteArray &message)
{
    QList<MimePart> parts;
    const QString type = mimeHeader(message, "Content-Type");
    static const QRegularExpression boundaryRe(u"boundary=\"([^\"]+)\""_s);
    const auto m = boundaryRe.match(type);
    const qsizetype headerEnd = message.indexOf("\r\n\r\n");
    if (!m.hasMatch()) {
        parts << MimePart{message.left(headerEnd),
                          QByteArray::fromBase64(message.mid(headerEnd + 4))};
        return parts;
    }
    const QByteArray boundary = "--" + m.captured(1).toLatin1();
    const QList<QByteArray> pieces = message.mid(headerEnd + 4).split('\n');
    QByteArray current;
    bool inPart = false;
    const auto close = [&] {
        if (!inPart)
            return;
        const qsizetype end = current.indexOf("\r\n\r\n");
        parts << MimePart{current.left(end), QByteArray::fromBase64(current.mid(end + 4))};
        current.clear();
    };
    for (const QByteArray &line : pieces) {
        if (line.startsWith(boundary)) {
            close();
            // The boundary with two more dashes ends the last part, so text after it is ignored,
            // as is text before the first boundary.
            inPart = !line.startsWith(boundary + "--");
            continue;
        }
        if (inPart)
            current += line + "\n";
    }
    return parts;
}

}   // namespace korvo::test
