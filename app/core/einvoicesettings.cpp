/*
 * Loads the e-invoice service's settings from the ini file, checks them, builds the service's web
 * addresses and connects to its database. openEinvoiceConnection runs the database path in order:
 * load the settings, require host and user, find the password, connect. Passwords are remembered
 * across calls in one static hash, keyed by account and host. Each web address passes through
 * einvoiceHttpsUrl, so an invalid QUrl is the common sign of an unusable one.
 */
#include "app/core/einvoicesettings.h"

#include "app/core/signinkeyring.h"

#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Passwords found or given during this run, by keyring entry.
QHash<QString, QString> &einvoiceKeptPasswords()
{
    // Created on first use and kept until the program ends. No lock guards it, so it belongs to
    // the GUI thread, where the password dialog has to run as well.
    static QHash<QString, QString> kept;
    return kept;
}

QUrl einvoiceHttpsUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https"_s || url.host().isEmpty())
        return {};
    return url;
}

}   // namespace

QString EinvoiceSettings::problem() const
{
    if (database.host.isEmpty())
        return u"설정 파일의 [einvoice] host 가 없습니다."_s;
    if (database.user.isEmpty())
        return u"설정 파일에 이 회원의 전자세금계산서 서비스 계정([einvoice] user)이 없습니다."_s;
    if (database.caFile.isEmpty())
        return u"설정 파일의 [einvoice] cafile 이 없습니다."_s;
    if (!einvoiceHttpsUrl(pageAddress).isValid())
        return u"설정 파일의 [einvoice] pageaddress 는 https 주소여야 합니다."_s;
    // The home page is optional: blank is accepted, and only a filled-in address that is not https
    // counts as a problem.
    if (!homePage.trimmed().isEmpty() && !homePageUrl().isValid())
        return u"설정 파일의 [einvoice] homepage 는 https 주소여야 합니다."_s;
    return {};
}

QString EinvoiceSettings::webAddress() const
{
    QUrl url = einvoiceHttpsUrl(homePage);
    if (!url.isValid())
        url = einvoiceHttpsUrl(pageAddress);
    if (!url.isValid())
        return {};
    // port() gives -1 when the address names none, so "host:8443" keeps its port while a plain
    // host is shown alone.
    return url.port() > 0 ? url.host() + u":"_s + QString::number(url.port()) : url.host();
}

QUrl EinvoiceSettings::issuePage(const QString &memberId, const QString &docNum,
                                 const QString &docSeq) const
{
    QUrl url = einvoiceHttpsUrl(pageAddress);
    if (!url.isValid())
        return {};
    QString path = pagePath.trimmed();
    // A URL with a host becomes invalid when its path lacks the leading slash. An empty pagePath
    // becomes "/", and setPath replaces any path that pageAddress carried.
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    url.setPath(path);
    // Each value is encoded whole, so "&", "=", "+" or "#" in one cannot add or end a field.
    auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    // The values are already encoded, and StrictMode takes them as they stand: a member id "A&B"
    // arrives as "A%26B" and is not encoded twice.
    url.setQuery(u"id="_s + encoded(memberId) + u"&tNum="_s + encoded(docNum) + u"&tSeq="_s
                     + encoded(docSeq) + u"&send=send"_s,
                 QUrl::StrictMode);
    return url;
}

QUrl EinvoiceSettings::homePageUrl() const
{
    return einvoiceHttpsUrl(homePage);
}

bool EinvoiceSettings::onServiceSite(const QUrl &url) const
{
    const QUrl site = einvoiceHttpsUrl(pageAddress);
    if (!site.isValid() || url.scheme() != u"https"_s)
        return false;
    // port(443) fills in the https default, so an address without a port equals one with ":443",
    // while ":8443" is another site. The whole host must match; a subdomain does not.
    return url.host().compare(site.host(), Qt::CaseInsensitive) == 0
           && url.port(443) == site.port(443);
}

EinvoiceSettings loadEinvoiceSettings(const QString &settingsFile, const QString &memberId)
{
    QSettings ini(settingsFile, QSettings::IniFormat);
    auto text = [&ini](const char *key) {
        return ini.value(u"einvoice/"_s + QLatin1StringView(key)).toString().trimmed();
    };
    EinvoiceSettings s;
    s.database.host = text("host");
    s.database.secondHost = text("secondhost");
    s.database.port = ini.value(u"einvoice/port"_s, 3306).toInt();
    s.database.database = text("database");
    s.database.user = text("user");
    if (!memberId.trimmed().isEmpty()) {
        const QString own =
            ini.value(u"einvoiceusers/"_s + memberId.trimmed()).toString().trimmed();
        // A blank entry keeps the shared account. The chosen user also becomes part of the keyring
        // entry, so members with separate accounts have separate passwords.
        if (!own.isEmpty())
            s.database.user = own;
    }
    const QString charset = text("charset");
    // A missing or blank key leaves the default that MySqlSettings brings along.
    if (!charset.isEmpty())
        s.database.charset = charset;
    s.database.caFile = text("cafile");
    s.pageAddress = text("pageaddress");
    s.pagePath = text("pagepath");
    s.homePage = text("homepage");
    return s;
}

QString einvoiceKeyringEntry(const EinvoiceSettings &settings)
{
    // This text is the lookup key for stored passwords; with another format, those already in the
    // keyring would no longer be found.
    return u"einvoice:"_s + settings.database.user + u"@"_s + settings.database.host;
}

void keepEinvoicePassword(const EinvoiceSettings &settings, const QString &password)
{
    einvoiceKeptPasswords().insert(einvoiceKeyringEntry(settings), password);
}

bool fillEinvoicePassword(EinvoiceSettings &settings, QWidget *parent)
{
    if (!settings.database.password.isEmpty())
        return true;
    // The entry is built from user and host, so both must be filled in before this call.
    const QString entry = einvoiceKeyringEntry(settings);
    QString password = einvoiceKeptPasswords().value(entry);
    if (password.isEmpty())
        password = signinkeyring::read(entry);
    if (password.isEmpty() && parent) {
        bool ok = false;
        const QString typed =
            QInputDialog::getText(parent, u"전자세금계산서 서버 비밀번호"_s,
                                  settings.database.user + u"@"_s + settings.database.host
                                      + u" 의 비밀번호를 입력하십시오."_s,
                                  QLineEdit::Password, {}, &ok);
        if (ok && !typed.isEmpty()) {
            // The result of the keyring write is ignored on purpose: without a keyring the
            // password still serves for this run through keepEinvoicePassword.
            password = typed;
            (void)signinkeyring::write(entry, typed);
        }
    }
    if (password.isEmpty())
        return false;
    keepEinvoicePassword(settings, password);
    settings.database.password = password;
    return true;
}

Result<void> openEinvoiceConnection(MySqlConnection &connection, const QString &settingsFile,
                                    const QString &memberId, QWidget *parent)
{
    EinvoiceSettings settings = loadEinvoiceSettings(settingsFile, memberId);
    // Host and user come first because they form the keyring entry; without them the user could be
    // asked for the password of a nameless account.
    if (settings.database.host.isEmpty())
        return DbError::client(u"설정 파일의 [einvoice] host 가 없습니다."_s);
    if (settings.database.user.isEmpty())
        return DbError::client(
            u"설정 파일에 이 회원의 전자세금계산서 서비스 계정([einvoice] user)이 없습니다."_s);
    if (!fillEinvoicePassword(settings, parent))
        return DbError::client(u"전자세금계산서 서버의 비밀번호가 없습니다."_s);
    connection.setSettings(settings.database);
    return connection.open();
}

}   // namespace korvo
