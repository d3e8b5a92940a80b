#include "platform/ui/icons.h"

#include <QStandardPaths>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

QIcon themeIcon(const QString &name)
{
    // Chosen on first use, so tests and the program see the same icons. Platforms without a
    // desktop theme (offscreen) know no icon folders: the system's are added.
    if (QIcon::themeName() != QString::fromUtf16(kIconTheme)) {
        QStringList paths = QIcon::themeSearchPaths();
        const QStringList system =
            QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, u"icons"_s,
                                      QStandardPaths::LocateDirectory);
        for (const QString &path : system) {
            if (!paths.contains(path))
                paths.append(path);
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QString::fromUtf16(kIconTheme));
    }
    return QIcon::fromTheme(name);
}

QIcon programIcon()
{
    // A box of goods: materials kept in stock and traded.
    return themeIcon(u"package-x-generic"_s);
}

}   // namespace korvo
