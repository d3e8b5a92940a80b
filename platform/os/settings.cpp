/*
 * Builds both paths afresh on each call, so a changed KORVO_SETTINGS takes effect at the next
 * call; an empty value counts as unset.
 */
#include "platform/os/settings.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace korvo {

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/korvo"_s;
}

QString settingsFilePath()
{
    const QString fromEnv = qEnvironmentVariable("KORVO_SETTINGS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return configFolder() + u"/korvo.ini"_s;
}

}   // namespace korvo
