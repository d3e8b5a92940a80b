#include "platform/data/serversettings.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSettings>

#include <arpa/inet.h>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A value for a libpq connection text: quoted, with \ and ' escaped.
QString connValue(const QString &v)
{
    QString out = v;
    out.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
    return u"'"_s + out + u"'"_s;
}

} // namespace

QString ServerSettings::defaultFile()
{
    const QString env = QProcessEnvironment::systemEnvironment().value(u"KORVO_SETTINGS"_s);
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + u"/.config/korvo/korvo.ini"_s;
}

ServerSettings ServerSettings::load(const QString &file)
{
    ServerSettings s;
    s.file = file;
    QSettings ini(file, QSettings::IniFormat);
    s.port = ini.value(u"database/port"_s, s.port).toInt();
    s.dbname = ini.value(u"database/dbname"_s, s.dbname).toString();
    s.user = ini.value(u"database/user"_s, s.user).toString();
    s.password = ini.value(u"database/password"_s).toString();
    s.baseHost = ini.value(u"hosts/base"_s).toString();
    s.backupHost = ini.value(u"hosts/backup"_s).toString();
    ini.beginGroup(u"addresses"_s);
    const QStringList keys = ini.childKeys();
    for (const QString &key : keys)
        s.addresses.insert(key.toLower(), ini.value(key).toString().trimmed());
    ini.endGroup();
    return s;
}

QString ServerSettings::addressOf(const QString &host) const
{
    return addresses.value(host.trimmed().toLower());
}

QString ServerSettings::connectionString(const QString &address, int connectTimeoutSeconds) const
{
    // hostaddr for a numeric address, host for a name or a socket folder.
    unsigned char buf[16];
    const QByteArray latin = address.trimmed().toLatin1();
    const bool numeric = inet_pton(AF_INET, latin.constData(), buf) == 1
                         || inet_pton(AF_INET6, latin.constData(), buf) == 1;
    return u"%1=%2 port=%3 dbname=%4 user=%5 password=%6 connect_timeout=%7"_s.arg(
        numeric ? u"hostaddr"_s : u"host"_s, connValue(address), QString::number(port),
        connValue(dbname), connValue(user), connValue(password),
        QString::number(connectTimeoutSeconds));
}

} // namespace korvo
