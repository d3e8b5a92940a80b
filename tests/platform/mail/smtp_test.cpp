// Sending mail against the local network's mail sink: STARTTLS, the account, and the ways a
// transfer fails.
#include "platform/mail/smtpclient.h"
#include "tests/support/mailsink.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::SmtpSecurity;
using korvo::SmtpSettings;
using korvo::SmtpStage;
using korvo::test::MailSink;

namespace {

// A fixture object is built per test, so the sink is looked up afresh each time, and settings()
// and message() return new values that a case may alter without touching the next one.
class Smtp : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test goes on to
    // connect to an empty host.
    void SetUp() override { ASSERT_FALSE(sink.host.isEmpty()) << "no mail sink in the network"; }

    SmtpSettings settings() const
    {
        SmtpSettings s;
        s.host = sink.host;
        s.port = sink.port;
        // The upgrade to TLS, the account and the CA file go together here; the failure table
        // below breaks them one at a time.
        s.security = SmtpSecurity::StartTls;
        s.user = sink.user;
        s.password = sink.password;
        s.caFile = sink.caFile;
        s.heloName = u"zerim"_s;
        s.timeoutSeconds = 10;
        return s;
    }

    korvo::MailMessage message(const QString &to) const
    {
        korvo::MailMessage m;
        m.fromAddress = u"sales@korvo.test"_s;
        m.fromName = u"김담당"_s;
        m.to = {to};
        m.subject = u"견적서"_s;
        m.htmlBody = "<html>ok</html>";
        return m;
    }

    MailSink sink = MailSink::fromNetwork();
};

}   // namespace

TEST_F(Smtp, StartTlsWithTheAccountDeliversAndReportsItsSteps)
{
    // The sink is asked for mail by recipient, so a fresh address per run keeps earlier messages
    // from answering the query.
    const QString to = korvo::test::uniqueId(u"rcpt"_s, 20) + u"@site.test"_s;
    QList<SmtpStage> stages;
    // The callback writes into the local list by reference, and the list is read after sendMail
    // has returned.
    const auto r = korvo::sendMail(settings(), message(to), [&](SmtpStage s) { stages << s; });
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    const auto mail = sink.mailTo(to);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->from, u"<sales@korvo.test>"_s);
    EXPECT_EQ(mail->session, u"tls=1 auth=1 helo=zerim"_s);
    EXPECT_EQ(korvo::test::mimeHeader(mail->message, "Subject"), u"견적서"_s);
    // Checked fatally first, because first(), last() and at(size - 2) below need a list that is
    // long enough.
    ASSERT_GE(stages.size(), 5);
    EXPECT_EQ(stages.first(), SmtpStage::Connecting);
    EXPECT_TRUE(stages.contains(SmtpStage::Begin));
    EXPECT_EQ(stages.at(stages.size() - 2), SmtpStage::End);
    EXPECT_EQ(stages.last(), SmtpStage::Disconnected);
}

TEST_F(Smtp, FailuresSendNothing)
{
    struct Case
    {
        const char *what;
        // The recipient is passed by reference too, since two of the cases break the address and
        // leave the settings as they are.
        std::function<void(SmtpSettings &, QString &to)> change;
    };
    // Each entry changes one thing in a setup that the test above shows to deliver, so a failure
    // can be put down to that change.
    const Case cases[] = {
        {"wrong password", [](SmtpSettings &s, QString &) { s.password = u"wrong"_s; }},
        {"untrusted certificate", [](SmtpSettings &s, QString &) { s.caFile.clear(); }},
        {"account without protection",
         [](SmtpSettings &s, QString &) { s.security = SmtpSecurity::None; }},
        {"nobody listening", [](SmtpSettings &s, QString &) { s.port = 1; }},
        {"refused recipient", [](SmtpSettings &, QString &to) { to = u"refuse-"_s + to; }},
        {"recipient that is no address",
         [](SmtpSettings &, QString &to) { to += u">\r\nRCPT TO:<x@y.z"_s; }},
    };
    for (const Case &c : cases) {
        SmtpSettings s = settings();
        QString to = korvo::test::uniqueId(u"fail"_s, 20) + u"@site.test"_s;
        c.change(s, to);
        const auto r = korvo::sendMail(s, message(to));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.isEmpty()) << c.what;
        // The text compared is the sink's real password, also in the case that sends a wrong one.
        EXPECT_FALSE(r.error.contains(sink.password)) << c.what;
        // Counted under the altered address, since `to` was changed in place.
        EXPECT_EQ(sink.countTo(to), 0) << c.what;
    }
}
