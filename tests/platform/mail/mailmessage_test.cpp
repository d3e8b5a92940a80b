// Mail messages: addresses typed by users, and the message as it goes over the wire.
#include "platform/mail/mailmessage.h"
#include "tests/support/mailsink.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::MailMessage;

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
    m.subject =
        u"견적서 — 2026년 12월 (긴 제목이 여러 조각으로 나뉘어도 그대로 읽혀야 합니다)\r\nBcc: x@y"_s;
    m.htmlBody = QByteArray("<html>\xb0\xa1</html>");   // "가" in the Korean code page
    m.charset = "KS_C_5601-1987";
    m.attachments.append({u"견적서.htm"_s, "text/html; charset=KS_C_5601-1987", "<p>a</p>"});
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
    for (const QByteArray &line : head.split('\n'))
        EXPECT_LE(line.size(), 78) << line.constData();

    const auto parts = korvo::test::mimeParts(wire);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].headers.contains("text/html; charset=KS_C_5601-1987"));
    EXPECT_EQ(parts[0].body, m.htmlBody);
    EXPECT_TRUE(
        parts[1].headers.contains("attachment; filename*=UTF-8''%EA%B2%AC%EC%A0%81%EC%84%9C.htm"));
    EXPECT_EQ(parts[1].body, QByteArray("<p>a</p>"));
}
