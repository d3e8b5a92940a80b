// The mail server settings of the installation.
#include "app/messages/mailaccount.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::SmtpSecurity;

// Runs one table of settings texts through loadMailSettings. A key that is absent takes its
// default: port 587, StartTls, no user and the greeting name zerim.
TEST(MailSettings, ReadFromTheSettingsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        QByteArray ini;
        QString host;
        int port;
        SmtpSecurity security;
        QString user, helo;
    };
    // Besides defaults, the rows show that blanks around the host are cut, that TLS is read in
    // capitals, and that an unknown word such as ssl3 falls back to StartTls, not to None. An
    // empty file still gives settings, with an empty host.
    const Case cases[] = {
        {"[mail]\nhost=mail.example.com\n", u"mail.example.com"_s, 587, SmtpSecurity::StartTls,
         u""_s, u"zerim"_s},
        {"[mail]\nhost= smtp.x \nport=465\nsecurity=TLS\nuser=ubo\nhelo=korvo\n", u"smtp.x"_s, 465,
         SmtpSecurity::Tls, u"ubo"_s, u"korvo"_s},
        {"[mail]\nhost=relay\nport=25\nsecurity=none\n", u"relay"_s, 25, SmtpSecurity::None, u""_s,
         u"zerim"_s},
        {"[mail]\nhost=h\nsecurity=ssl3\n", u"h"_s, 587, SmtpSecurity::StartTls, u""_s, u"zerim"_s},
        {"", u""_s, 587, SmtpSecurity::StartTls, u""_s, u"zerim"_s},
    };
    for (const Case &c : cases) {
        // The cases share one path. Truncate removes the text of the case before, and close writes
        // the buffer out before the loader reads.
        QFile f(dir.filePath(u"korvo.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.ini);
        f.close();
        const korvo::SmtpSettings s = korvo::loadMailSettings(f.fileName());
        EXPECT_EQ(s.host, c.host) << c.ini.constData();
        EXPECT_EQ(s.port, c.port) << c.ini.constData();
        EXPECT_EQ(s.security, c.security) << c.ini.constData();
        EXPECT_EQ(s.user, c.user) << c.ini.constData();
        EXPECT_EQ(s.heloName, c.helo) << c.ini.constData();
        EXPECT_TRUE(s.password.isEmpty());
    }
}

TEST(MailSettings, PasswordWithoutAUserIsNeverAskedFor)
{
    korvo::SmtpSettings s;
    s.host = u"h"_s;
    // With no user there is nothing to ask, so the call succeeds at once and leaves the password
    // empty.
    EXPECT_TRUE(korvo::fillMailPassword(s, nullptr));
    EXPECT_TRUE(s.password.isEmpty());
    s.user = u"ubo"_s;
    // User and host together form the entry name, so the same user on two hosts has two entries.
    EXPECT_EQ(korvo::mailKeyringEntry(s), u"smtp:ubo@h"_s);
}
