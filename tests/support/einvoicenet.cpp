#include "tests/support/einvoicenet.h"

#include "tests/support/testnet.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo::test {

EinvoiceSettings einvoiceSettings()
{
    const NetSettings &n = net();
    EinvoiceSettings s = loadEinvoiceSettings(n.settingsFile);
    QSettings fixture(n.dir + u"/fixture.ini"_s, QSettings::IniFormat);
    s.database.password = fixture.value(u"einvoice/password"_s).toString();
    EXPECT_FALSE(s.database.host.isEmpty())
        << "korvo.ini has no [einvoice]: run server/netctl start";
    return s;
}

EinvoiceSettings keepEinvoiceFixturePassword()
{
    EinvoiceSettings s = einvoiceSettings();
    keepEinvoicePassword(s, s.database.password);
    return s;
}

MySqlConnection einvoiceSession()
{
    MySqlConnection c(einvoiceSettings().database);
    const Result<void> opened = c.open();
    EXPECT_TRUE(opened.ok()) << opened.error().text().toStdString();
    return c;
}

QString einvoicePageLog()
{
    QSettings ini(net().settingsFile, QSettings::IniFormat);
    return ini.value(u"net/einvoicepagelog"_s).toString();
}

}   // namespace korvo::test
