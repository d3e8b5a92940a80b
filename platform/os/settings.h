#pragma once

#include <QString>

namespace korvo {

// Where the client's own files live. The settings file is the INI named by the environment
// variable KORVO_SETTINGS, else korvo.ini in the user's config folder (~/.config/korvo).
QString settingsFilePath();
// The user's config folder of the client (~/.config/korvo), where the registry store lives too.
QString configFolder();

}   // namespace korvo
