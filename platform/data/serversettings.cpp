#include "platform/data/serversettings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <algorithm>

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

}   // namespace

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
    const QFileInfo info(file);
    s.readable = info.isFile() && info.isReadable();
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        s.readable = false;
    s.port = ini.value(u"database/port"_s, s.port).toInt();
    s.dbname = ini.value(u"database/dbname"_s, s.dbname).toString();
    s.user = ini.value(u"database/user"_s, s.user).toString();
    s.password = ini.value(u"database/password"_s).toString();
    s.sslMode = ini.value(u"database/sslmode"_s, s.sslMode).toString();
    s.sslRootCert = ini.value(u"database/sslrootcert"_s).toString();
    // A busy or distant server may need longer than the default to take a connection.
    bool number = false;
    const int seconds = ini.value(u"database/connect_timeout"_s).toInt(&number);
    if (number)
        s.connectSeconds = std::clamp(seconds, 2, 300);
    s.baseHost = ini.value(u"hosts/base"_s).toString();
    s.backupHost = ini.value(u"hosts/backup"_s).toString();
    ini.beginGroup(u"addresses"_s);
    const QStringList keys = ini.childKeys();
    for (const QString &key : keys)
        s.addresses.insert(key.toLower(), ini.value(key).toString().trimmed());
    ini.endGroup();
    return s;
}

QString ServerSettings::problem() const
{
    const QString where = QDir::toNativeSeparators(file);
    if (!QFileInfo::exists(file))
        return u"설정 파일이 없습니다.(%1)"_s.arg(where);
    if (!readable)
        return u"설정 파일을 읽을 수 없습니다.(%1)"_s.arg(where);
    if (baseHost.trimmed().isEmpty())
        return u"설정 파일에 기준 서버가 없습니다.([hosts] base, %1)"_s.arg(where);
    // Anything weaker than verify-full would hand the password to whichever server answers.
    if (sslMode.trimmed().compare(u"verify-full"_s, Qt::CaseInsensitive) != 0)
        return u"설정 파일의 sslmode 는 verify-full 이어야 합니다.([database] sslmode=%1, %2)"_s
            .arg(sslMode, where);
    return {};
}

ServerSettings ServerSettings::withLogin(const QString &loginUser,
                                         const QString &loginPassword) const
{
    ServerSettings s = *this;
    s.user = loginUser;
    s.password = loginPassword;
    return s;
}

QString ServerSettings::addressOf(const QString &host) const
{
    return addresses.value(host.trimmed().toLower());
}

QString ServerSettings::connectionString(const QString &address, int connectTimeoutSeconds) const
{
    // The address goes in as host (a numeric one is not looked up), so that verify-full checks
    // the server's certificate against it.
    QString text = u"host=%1 port=%2 dbname=%3 user=%4 password=%5 connect_timeout=%6"_s.arg(
        connValue(address.trimmed()), QString::number(port), connValue(dbname), connValue(user),
        connValue(password),
        QString::number(connectTimeoutSeconds > 0 ? connectTimeoutSeconds : connectSeconds));
    // Always checked against the authority, whatever the file says (problem() refuses a file
    // that asks for less).
    text += u" sslmode='verify-full'"_s;
    if (!sslRootCert.isEmpty())
        text += u" sslrootcert="_s + connValue(sslRootCert);
    return text;
}

}   // namespace korvo
