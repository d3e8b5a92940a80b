#pragma once

#include <QIcon>
#include <QString>

namespace korvo {

// Icons come by name from one freely licensed icon theme installed with the system (Tango,
// Debian package tango-icon-theme), loaded at run time; nothing is copied into the program.
// A name the theme lacks, or a system without the theme, gives a null icon.
inline constexpr char16_t kIconTheme[] = u"Tango";

QIcon themeIcon(const QString &name);
// The program's own icon (windows, task bar).
QIcon programIcon();

}   // namespace korvo
