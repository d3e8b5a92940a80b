#pragma once

#include "platform/os/inifile.h"

namespace korvo {

// The current user's registry as the client uses it: keys such as "\Software\korvo" holding
// named text values, kept as sections of an INI file (default: registry.ini in the folder of the
// settings file, or the file named by KORVO_REGISTRY). A key is opened, never created by the client:
// while no key is open every read gives the default and every write is refused.
// createKey() exists for set-up (installer, tests).
class RegistryStore
{
public:
    explicit RegistryStore(const QString &filePath = defaultPath());

    static QString defaultPath();

    // Opens an existing key ("\Software\korvo"; leading and trailing backslashes and case do
    // not matter). False, and no key open, when it does not exist.
    bool openKey(const QString &key);
    void closeKey();
    bool keyIsOpen() const { return !m_open.isEmpty(); }
    bool keyExists(const QString &key) const;
    bool createKey(const QString &key);

    bool valueExists(const QString &name) const;
    QString readString(const QString &name, const QString &defaultValue = {}) const;
    // False when no key is open or the file cannot be written.
    bool writeString(const QString &name, const QString &value);

private:
    static QString sectionOf(const QString &key);

    IniFile m_file;
    QString m_open;   // section of the open key, empty when none
};

}   // namespace korvo
