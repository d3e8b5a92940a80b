/*
 * Gives tests e-invoice accounts of their own on the local network's service database. The set-up
 * account, read from fixture.ini, opens an account when an EinvoiceAccount is made and closes it
 * in the destructor, so the object must outlive whatever logs in with it. settings() and session()
 * use the account's own id and password. useFor() points a connection at a copy of korvo.ini in
 * which the member is mapped to this account.
 */
#include "tests/support/einvoicenet.h"

#include "tests/support/testnet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo::test {

namespace {

// The service's private database, which only the set-up account reaches.
constexpr auto kStoreDatabase = "tavstore";

}   // namespace

EinvoiceSettings einvoiceSettings()
{
    const NetSettings &n = net();
    // The host comes from korvo.ini; user, password and database are then replaced by the set-up
    // account's. A missing value is recorded as a test failure, but the settings are still
    // returned.
    EinvoiceSettings s = loadEinvoiceSettings(n.settingsFile);
    QSettings fixture(n.dir + u"/fixture.ini"_s, QSettings::IniFormat);
    s.database.user = fixture.value(u"einvoice/adminuser"_s).toString();
    s.database.password = fixture.value(u"einvoice/adminpassword"_s).toString();
    s.database.database = QString::fromLatin1(kStoreDatabase);
    EXPECT_FALSE(s.database.host.isEmpty())
        << "korvo.ini has no [einvoice]: run server/netctl start";
    EXPECT_FALSE(s.database.user.isEmpty())
        << "fixture.ini has no e-invoice set-up account: run server/netctl start";
    return s;
}

MySqlConnection einvoiceSession()
{
    MySqlConnection c(einvoiceSettings().database);
    const Result<void> opened = c.open();
    EXPECT_TRUE(opened.ok()) << opened.error().text().toStdString();
    return c;
}

EinvoiceAccount::EinvoiceAccount(const QString &id)
    : m_id(id)
{
    QRandomGenerator *random = QRandomGenerator::global();
    for (int i = 0; i < 24; ++i)
        m_password += QChar(u'a' + int(random->bounded(26)));
    MySqlConnection admin = einvoiceSession();
    const auto opened = admin.exec(u"call open_account(?, ?)"_s, {m_id, m_password});
    EXPECT_TRUE(opened.ok()) << opened.error().text().toStdString();
}

EinvoiceAccount::~EinvoiceAccount()
{
    MySqlConnection admin = einvoiceSession();
    (void)admin.exec(u"call close_account(?)"_s, {m_id});
}

EinvoiceSettings EinvoiceAccount::settings() const
{
    EinvoiceSettings s = loadEinvoiceSettings(net().settingsFile);
    s.database.user = m_id;
    s.database.password = m_password;
    return s;
}

MySqlConnection EinvoiceAccount::session() const
{
    // The result of open() is dropped: unlike in einvoiceSession(), a refused login is no test
    // failure here, so the caller has to check the connection.
    MySqlConnection c(settings().database);
    (void)c.open();
    return c;
}

bool EinvoiceAccount::useFor(Connection &conn, const QString &mid)
{
    ServerSettings s = conn.settings();
    s.file = settingsFileFor(mid);
    if (s.file.isEmpty())
        return false;
    conn.setSettings(s);
    return true;
}

QString EinvoiceAccount::settingsFileFor(const QString &mid)
{
    QFile source(net().settingsFile);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << net().settingsFile.toStdString();
    QByteArray text = source.readAll();
    // The member's line goes first in its section, before the demo members'.
    const QByteArray section = "[einvoiceusers]\n";
    const QByteArray line = mid.toUtf8() + '=' + m_id.toUtf8() + '\n';
    // For a member CO1 and an account acc1 the line is "CO1=acc1", put right after the section's
    // header. Without that section a new one goes at the end, after a line break in case the last
    // line has none.
    if (const qsizetype at = text.indexOf(section); at >= 0)
        text.insert(at + section.size(), line);
    else
        text += '\n' + section + line;
    const QString path = m_dir.filePath(u"korvo.ini"_s);
    QFile copy(path);
    const bool written = copy.open(QIODevice::WriteOnly) && copy.write(text) == text.size();
    EXPECT_TRUE(written) << path.toStdString();
    if (!written)
        return {};
    // The copied file names only the account's id; the password is handed over separately, once
    // the copy is written.
    keepEinvoicePassword(settings(), m_password);
    return path;
}

QString einvoicePageLog()
{
    QSettings ini(net().settingsFile, QSettings::IniFormat);
    return ini.value(u"net/einvoicepagelog"_s).toString();
}

QString einvoicePageErrors()
{
    return QFileInfo(einvoicePageLog()).dir().filePath(u"page.err"_s);
}

}   // namespace korvo::test
