/*
 * Translates system paths under c:/korvo into a local folder tree. map() starts from root(), which
 * prefers the process-wide override and otherwise reads the settings file again on each call;
 * ensureFolder() creates whatever map() returns. Names are matched against the disk at call time,
 * so a result can change once folders exist.
 */
#include "platform/os/workfolder.h"

#include "platform/os/inifile.h"
#include "platform/os/settings.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString &overrideRoot()
{
    static QString root;
    return root;
}

// The entry of dir whose name equals name without regard to case; name itself when none.
QString existingEntry(const QString &dir, const QString &name)
{
    if (QFileInfo::exists(dir + u'/' + name))
        return name;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

}   // namespace

QString WorkFolder::root()
{
    if (!overrideRoot().isEmpty())
        return overrideRoot();
    const IniFile settings(settingsFilePath());
    QString dir = settings.readString(u"client"_s, u"workdir"_s).trimmed();
    if (dir.isEmpty())
        return QDir::homePath() + u"/korvo"_s;
    // mid(1) drops only the tilde and keeps the slash: "~/data" becomes the home path plus
    // "/data".
    if (dir.startsWith(u"~/"_s))
        dir = QDir::homePath() + dir.mid(1);
    return QDir::cleanPath(dir);
}

void WorkFolder::setRoot(const QString &localFolder)
{
    overrideRoot() = localFolder.isEmpty() ? QString() : QDir::cleanPath(localFolder);
}

QString WorkFolder::map(const QString &systemPath)
{
    QString path = systemPath;
    path.replace(u'\\', u'/');
    static const QString prefix = u"c:/korvo"_s;
    // The prefix must be followed by a slash or by nothing, so "c:/korvo2/x" is not taken for the
    // work folder.
    if (!path.startsWith(prefix, Qt::CaseInsensitive)
        || (path.size() > prefix.size() && path.at(prefix.size()) != u'/'))
        return path;

    QString local = root();
    const QStringList parts = path.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == u"."_s || part == u".."_s)
            continue;
        // Each part is looked up in the folder resolved so far, so the parts must be handled in
        // order.
        local += u'/' + existingEntry(local, part);
    }
    // The split lost the closing slash; it is put back so that a file name can be appended to the
    // result.
    if (path.endsWith(u'/') && !parts.isEmpty())
        local += u'/';
    return local;
}

bool WorkFolder::ensureFolder(const QString &systemPath)
{
    return QDir().mkpath(map(systemPath));
}

}   // namespace korvo
