// Mail messages: addresses typed by users, and the message as it goes over the wire.
#include "platform/mail/mailmessage.h"
#include "tests/support/deadline.h"
#include "tests/support/mailsink.h"
#include "tests/support/qstringprint.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::MailMessage;

// Only a bare address passes, without display name, angle brackets or list. A line break must
// fail, since it would end the line the address is written into.
TEST(MailAddress, PlainAddressesOnly)
{
    struct Case
    {
        QString text;
        bool ok;
    };
    const Case cases[] = {
        {u"kim@example.com"_s, true},
        {u"a.b+c@mail.example.co.kr"_s, true},
        {u""_s, false},
        {u"kim"_s, false},
        {u"kim@"_s, false},
        {u"kim @example.com"_s, false},
        {u"kim@example.com\r\nRCPT TO:<x@y>"_s, false},
        {u"<kim@example.com>"_s, false},
        {u"kim@example.com,lee@example.com"_s, false},
        {u"김@example.com"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::isMailAddress(c.text), c.ok) << qPrintable(c.text);
}

// A name in front of an angle-bracketed address lands in neither list, and the gap between two
// commas gives no entry. Only text that is no address goes to bad.
TEST(MailAddress, ListsSplitOnCommasSemicolonsAndBlanks)
{
    QStringList bad;
    const QStringList got = korvo::splitMailAddresses(
        u" kim@a.com; 이현장 <lee@b.co.kr>,, park@c.net  choi@d.org ; 틀린주소"_s, &bad);
    EXPECT_EQ(got,
              (QStringList{u"kim@a.com"_s, u"lee@b.co.kr"_s, u"park@c.net"_s, u"choi@d.org"_s}));
    EXPECT_EQ(bad, QStringList{u"틀린주소"_s});
}

TEST(MailMime, HeadersBodyAndAttachmentRoundTrip)
{
    MailMessage m;
    m.fromAddress = u"sales@korvo.test"_s;
    m.fromName = u"새한건자재 김담당"_s;
    m.to = {u"buyer@site.test"_s, u"second@site.test"_s};
    // The break is two characters, and each comes back as a blank, hence the two blanks before Bcc
    // in the expected subject.
    m.subject =
        u"견적서 — 2026년 12월 (긴 제목이 여러 조각으로 나뉘어도 그대로 읽혀야 합니다)\r\nBcc: x@y"_s;
    // The body is handed over as bytes already in the code page named by charset, and has to come
    // back byte for byte.
    m.htmlBody = QByteArray("<html>\xb0\xa1</html>");   // "가" in the Korean code page
    m.charset = "KS_C_5601-1987";
    m.attachments.append({u"견적서.htm"_s, "text/html; charset=KS_C_5601-1987", "<p>a</p>"});
    // A fixed moment with a fixed offset of 9 * 3600 seconds, so the Date header can be compared
    // as literal text ending in +0900.
    const QDateTime date(QDate(2026, 12, 13), QTime(10, 20, 30), QTimeZone(9 * 3600));
    const QByteArray wire = korvo::buildMime(m, date, "BOUND");

    EXPECT_EQ(
        korvo::test::mimeHeader(wire, "Subject"),
        u"견적서 — 2026년 12월 (긴 제목이 여러 조각으로 나뉘어도 그대로 읽혀야 합니다)  Bcc: x@y"_s);
    EXPECT_EQ(korvo::test::mimeHeader(wire, "From"), u"새한건자재 김담당 <sales@korvo.test>"_s);
    EXPECT_EQ(korvo::test::mimeHeader(wire, "Date"), u"Sun, 13 Dec 2026 10:20:30 +0900"_s);
    EXPECT_TRUE(korvo::test::mimeHeader(wire, "To").contains(u"<second@site.test>"_s));
    // Nothing of the subject's line break reached the header block as a header of its own.
    const QByteArray head = wire.left(wire.indexOf("\r\n\r\n"));
    EXPECT_FALSE(head.contains("\r\nBcc:"));
    // Splitting at the line feed leaves the carriage return on the line, so 78 allows 77 visible
    // bytes.
    for (const QByteArray &line : head.split('\n'))
        EXPECT_LE(line.size(), 78) << line.constData();

    const auto parts = korvo::test::mimeParts(wire);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].headers.contains("text/html; charset=KS_C_5601-1987"));
    EXPECT_EQ(parts[0].body, m.htmlBody);
    // The file name travels as percent-encoded UTF-8: the first syllable is the bytes EA B2 AC,
    // while .htm stays readable.
    EXPECT_TRUE(
        parts[1].headers.contains("attachment; filename*=UTF-8''%EA%B2%AC%EC%A0%81%EC%84%9C.htm"));
    EXPECT_EQ(parts[1].body, QByteArray("<p>a</p>"));
}

namespace {

// How Python's email package reads the From and Sender headers of each message: for each
// message one line "<count>\t<display name>\t<address>" per header (count = the addresses the
// reader found), read by the modern header parser.
QStringList readByPython(const QList<QByteArray> &wires)
{
    // Removes the files when it goes out of scope, so it must outlive the Python process.
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < wires.size(); ++i) {
        QFile f(dir.filePath(QString::number(i) + u".eml"_s));
        // An empty result makes the caller's size check fail, so a write error cannot pass
        // unnoticed.
        if (!f.open(QIODevice::WriteOnly) || f.write(wires[i]) != wires[i].size())
            return {};
        files << f.fileName();
    }
    // A single \n ends a line of the script, while \\t reaches Python as its own tab escape. A
    // message without a Sender header would raise an error there and end in a non-zero exit code.
    const QString script = u"import sys\n"
                           "from email import policy\n"
                           "from email.parser import BytesParser\n"
                           "for path in sys.argv[1:]:\n"
                           "    with open(path, 'rb') as f:\n"
                           "        m = BytesParser(policy=policy.default).parse(f)\n"
                           "    for h in ('From', 'Sender'):\n"
                           "        a = m[h].addresses\n"
                           "        n = a[0] if a else None\n"
                           "        print('%d\\t%s\\t%s' % (len(a), n.display_name if n else '',"
                           " n.addr_spec if n else ''))\n"_s;
    QProcess python;
    // What follows the script text becomes sys.argv[1:], so the output keeps the order of wires.
    python.start(u"python3"_s, QStringList{u"-c"_s, script} + files);
    if (!korvo::test::helperFinished(python) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << python.readAllStandardError().constData();
        return {};
    }
    // Skips the empty piece after the last line break. A header without addresses still prints its
    // tabs, so it keeps its place.
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}   // namespace

// A writer's name goes out as one display name whatever it holds: every special character of
// the address syntax, quotes and backslashes, Korean beside a comma.
TEST(MailMime, DisplayNamesReadBackAsOneAddress)
{
    QStringList names{u"Kim, Young-eop (Purchasing)"_s, u"김영업, 구매팀 (본사)"_s, u"Plain Name"_s,
                      u"  padded  "_s};
    // One name for each of the 13 special characters; with the four above and the one below that
    // makes 18.
    for (QChar special : u"()<>[]:;@\\,.\""_s)
        names << u"Kim "_s + special + u" Lee"_s;
    names << u"\"Kim\" \\\"Lee\\\""_s;
    QList<QByteArray> wires;
    for (const QString &name : names) {
        MailMessage m;
        m.fromAddress = u"sales@korvo.test"_s;
        m.fromName = name;
        m.to = {u"buyer@site.test"_s};
        m.subject = u"s"_s;
        m.charset = "UTF-8";
        wires << korvo::buildMime(m, QDateTime::currentDateTime(), "B");
    }
    const QStringList read = readByPython(wires);
    // Two lines per message, so 36 for 18 names. The indexes below rely on it.
    ASSERT_EQ(read.size(), 2 * names.size());
    for (int i = 0; i < names.size(); ++i)
        for (int h = 0; h < 2; ++h)
            EXPECT_EQ(read[2 * i + h], u"1\t"_s + names[i].trimmed() + u"\tsales@korvo.test"_s)
                << qPrintable(names[i]) << (h ? " (Sender)" : " (From)");
}
