// The e-invoice service's settings of the installation.
#include "app/core/einvoicesettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each call writes a file of its own: settings files are cached by name within the process, and
// a file rewritten within the same moment could be read as it was.
korvo::EinvoiceSettings einvoiceFromIni(const QTemporaryDir &dir, const QByteArray &ini,
                                        const QString &memberId = {})
{
    // The counter is shared by all tests of the process and rises before use, so the names run
    // korvo1.ini, korvo2.ini and so on, across the tests' separate directories too.
    static int written = 0;
    QFile f(dir.filePath(u"korvo%1.ini"_s.arg(++written)));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(ini);
    // Closing writes out what QFile still buffers. The loader opens the file by name while f is
    // alive, so without this it could find the file empty.
    f.close();
    return korvo::loadEinvoiceSettings(f.fileName(), memberId);
}

}   // namespace

TEST(EinvoiceSettings, ReadFromTheSettingsFileWithoutAPassword)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The port differs from the default 3306, so 3307 can only come from the file, and the blanks
    // around the second host must be trimmed. The password line is there to show that it is
    // ignored.
    const korvo::EinvoiceSettings s = einvoiceFromIni(
        dir, "[einvoice]\nhost=10.0.0.5\nsecondhost= web.example \nport=3307\ndatabase=tavnet\n"
             "user=tav\npassword=never-read\ncafile=/etc/ca.pem\n"
             "pageaddress=https://web.example:8445\npagepath=/tavnet/send.php\n"
             "homepage=https://web.example/\n");
    EXPECT_EQ(s.database.host, u"10.0.0.5"_s);
    EXPECT_EQ(s.database.secondHost, u"web.example"_s);
    EXPECT_EQ(s.database.port, 3307);
    EXPECT_EQ(s.database.database, u"tavnet"_s);
    EXPECT_EQ(s.database.user, u"tav"_s);
    EXPECT_EQ(s.database.charset, u"utf8mb4"_s);
    EXPECT_EQ(s.database.caFile, u"/etc/ca.pem"_s);
    EXPECT_TRUE(s.database.password.isEmpty());
    EXPECT_EQ(s.webAddress(), u"web.example"_s);
    EXPECT_TRUE(s.problem().isEmpty()) << s.problem().toStdString();
    // The keyring entry is made of the account and the first host; the second host has no part in
    // it.
    EXPECT_EQ(korvo::einvoiceKeyringEntry(s), u"einvoice:tav@10.0.0.5"_s);

    // An empty file still gives the default port and character set, but these alone do not make
    // the service usable, so a problem is reported.
    const korvo::EinvoiceSettings empty = einvoiceFromIni(dir, "");
    EXPECT_EQ(empty.database.port, 3306);
    EXPECT_EQ(empty.database.charset, u"utf8mb4"_s);
    EXPECT_FALSE(empty.problem().isEmpty());
    EXPECT_EQ(einvoiceFromIni(dir, "[einvoice]\ncharset=euckr\n").database.charset, u"euckr"_s);
}

TEST(EinvoiceSettings, EachMemberSignsInWithItsOwnAccount)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray users = "[einvoiceusers]\nDEMO1=demo1\nDEMO3=demo3\n";
    const QByteArray shared =
        "[einvoice]\nhost=h\ncafile=/ca\npageaddress=https://s.example\n" + users;
    // The same accounts plus a general user, which serves as the fallback for members that are not
    // listed.
    const QByteArray withUser =
        "[einvoice]\nhost=h\nuser=own\ncafile=/ca\npageaddress=https://s.example\n" + users;
    struct Case
    {
        QByteArray ini;
        QString member, account;
    };
    // A member's own account wins over the general user: with user=own, DEMO1 still gets demo1,
    // while the unlisted DEMO2 gets own.
    const Case cases[] = {
        {shared, u"DEMO1"_s, u"demo1"_s},
        {shared, u"DEMO3"_s, u"demo3"_s},
        {shared, u"DEMO2"_s, u""_s},   // a member without an account of its own has none
        {shared, u""_s, u""_s},
        {withUser, u"DEMO2"_s, u"own"_s},
        {withUser, u"DEMO1"_s, u"demo1"_s},
    };
    for (const Case &c : cases) {
        const korvo::EinvoiceSettings s = einvoiceFromIni(dir, c.ini, c.member);
        EXPECT_EQ(s.database.user, c.account) << c.member.toStdString();
        // No account: the service cannot be used, and says so.
        EXPECT_EQ(s.problem().isEmpty(), !c.account.isEmpty()) << c.member.toStdString();
        // Each account keeps its password under its own keyring entry.
        if (!c.account.isEmpty()) {
            EXPECT_EQ(korvo::einvoiceKeyringEntry(s), u"einvoice:"_s + c.account + u"@h"_s);
        }
    }
}

TEST(EinvoiceSettings, OnlyHttpsPagesAreTaken)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        QByteArray page, home;
        bool ok;
    };
    // Both addresses are judged: one plain http address, page or home, is enough for a problem.
    const Case cases[] = {
        {"https://s.example", "https://s.example/", true},
        {"http://s.example", "https://s.example/", false},
        {"https://s.example", "http://s.example/", false},
        {"ftp://s.example", "", false},
        {"", "", false},
    };
    for (const Case &c : cases) {
        // Host, user and certificate file are always filled in, so a problem can only come from
        // the two addresses.
        const korvo::EinvoiceSettings s =
            einvoiceFromIni(dir, "[einvoice]\nhost=h\nuser=u\ncafile=/ca\npagepath=/p\npageaddress="
                                     + c.page + "\nhomepage=" + c.home + "\n");
        EXPECT_EQ(s.problem().isEmpty(), c.ok) << c.page.constData() << " " << c.home.constData();
        EXPECT_EQ(s.issuePage(u"id"_s, u"20220115"_s, u"1"_s).isValid(),
                  c.page.startsWith("https:"))
            << c.page.constData();
    }
}

TEST(EinvoiceSettings, AKeptPasswordIsUsedAndNobodyIsAskedWithoutAWindow)
{
    korvo::EinvoiceSettings s;
    s.database.host = u"h"_s;
    // The process id gives this run a keyring entry of its own, so a password kept by a process
    // with another id does not make the first fill succeed.
    s.database.user = u"kept-%1"_s.arg(QCoreApplication::applicationPid());
    // With no password kept and no parent window, the fill returns false. The same call succeeds
    // once the password is kept.
    EXPECT_FALSE(korvo::fillEinvoicePassword(s, nullptr));
    korvo::keepEinvoicePassword(s, u"pw"_s);
    EXPECT_TRUE(korvo::fillEinvoicePassword(s, nullptr));
    EXPECT_EQ(s.database.password, u"pw"_s);
}
