/*
 * Offers registry-style keys and values on top of an IniFile, with each key path stored as one
 * section name. Values are read and written in the key last opened, whose section name is kept in
 * m_open, so openKey must succeed first; otherwise reads give the default and writes return false.
 */
#include "platform/os/registrystore.h"

#include "platform/os/settings.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korvo {

RegistryStore::RegistryStore(const QString &filePath)
    : m_file(filePath)
{ }

QString RegistryStore::defaultPath()
{
    const QString fromEnv = qEnvironmentVariable("KORVO_REGISTRY");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Beside the settings file, so a network's settings and its key go together.
    return QFileInfo(settingsFilePath()).absolutePath() + u"/registry.ini"_s;
}

// Brings the spellings of a path to one form: "/Software/Korvo/" becomes "Software\Korvo".
QString RegistryStore::sectionOf(const QString &key)
{
    QString section = key;
    section.replace(u'/', u'\\');
    while (section.startsWith(u'\\'))
        section.remove(0, 1);
    while (section.endsWith(u'\\'))
        section.chop(1);
    return section;
}

bool RegistryStore::keyExists(const QString &key) const
{
    const QString section = sectionOf(key);
    return !section.isEmpty() && m_file.sectionExists(section);
}

bool RegistryStore::openKey(const QString &key)
{
    // Cleared first, so a failed open leaves no key open instead of the previous one.
    m_open.clear();
    if (!keyExists(key))
        return false;
    m_open = sectionOf(key);
    return true;
}

void RegistryStore::closeKey()
{
    m_open.clear();
}

// Creates the key without opening it. An empty path is refused because IniFile never finds a
// nameless section.
bool RegistryStore::createKey(const QString &key)
{
    const QString section = sectionOf(key);
    return !section.isEmpty() && m_file.addSection(section);
}

bool RegistryStore::valueExists(const QString &name) const
{
    return keyIsOpen() && m_file.valueExists(m_open, name);
}

QString RegistryStore::readString(const QString &name, const QString &defaultValue) const
{
    if (!keyIsOpen())
        return defaultValue;
    return m_file.readString(m_open, name, defaultValue);
}

bool RegistryStore::writeString(const QString &name, const QString &value)
{
    return keyIsOpen() && m_file.writeString(m_open, name, value);
}

}   // namespace korvo
