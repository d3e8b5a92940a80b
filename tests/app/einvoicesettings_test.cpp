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
korvo::EinvoiceSettings einvoiceFromIni(const QTemporaryDir &dir, const QByteArray &ini)
{
    static int written = 0;
    QFile f(dir.filePath(u"korvo%1.ini"_s.arg(++written)));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(ini);
    f.close();
    return korvo::loadEinvoiceSettings(f.fileName());
}

}   // namespace

TEST(EinvoiceSettings, ReadFromTheSettingsFileWithoutAPassword)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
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
    EXPECT_EQ(korvo::einvoiceKeyringEntry(s), u"einvoice:tav@10.0.0.5"_s);

    const korvo::EinvoiceSettings empty = einvoiceFromIni(dir, "");
    EXPECT_EQ(empty.database.port, 3306);
    EXPECT_EQ(empty.database.charset, u"utf8mb4"_s);
    EXPECT_FALSE(empty.problem().isEmpty());
    EXPECT_EQ(einvoiceFromIni(dir, "[einvoice]\ncharset=euckr\n").database.charset, u"euckr"_s);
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
    const Case cases[] = {
        {"https://s.example", "https://s.example/", true},
        {"http://s.example", "https://s.example/", false},
        {"https://s.example", "http://s.example/", false},
        {"ftp://s.example", "", false},
        {"", "", false},
    };
    for (const Case &c : cases) {
        const korvo::EinvoiceSettings s =
            einvoiceFromIni(dir, "[einvoice]\nhost=h\ncafile=/ca\npagepath=/p\npageaddress="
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
    s.database.user = u"kept-%1"_s.arg(QCoreApplication::applicationPid());
    EXPECT_FALSE(korvo::fillEinvoicePassword(s, nullptr));
    korvo::keepEinvoicePassword(s, u"pw"_s);
    EXPECT_TRUE(korvo::fillEinvoicePassword(s, nullptr));
    EXPECT_EQ(s.database.password, u"pw"_s);
}
