/*
 * Keeps an INI file in memory as a list of sections holding lines, and rewrites the whole file
 * after a change. The constructor loads it once; lookups then work on memory alone, so later
 * changes to the file by others go unseen and are overwritten by the next save. Keys are stored
 * split into name and value, while comments and blank lines keep their raw text, which lets save
 * put them back in place. Lookups go through findSection, and changes end in save.
 */
#include "platform/os/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace korvo {

IniFile::IniFile(QString filePath)
    : m_path(std::move(filePath))
{
    load();
}

// Asks the disk and not the loaded data, so the answer can change during the object's life.
bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

void IniFile::load()
{
    m_sections.clear();
    // This nameless section comes first and takes the lines before the first header; it also
    // guarantees that m_sections.last() is valid below, and it is what remains when the file
    // cannot be opened.
    m_sections.append(Section{});
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray data = file.readAll();
    // The byte order mark is dropped for good, as save writes none.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QStringList lines = QString::fromUtf8(data).split(u'\n');
    for (QString line : lines) {
        // Files with CRLF line ends are read properly, but save writes them back with LF alone.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            m_sections.append(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        // Only the first "=" splits the line, so a value may contain more of them: "a = b=c" gives
        // the key "a" and the value " b=c", leading blank included.
        const qsizetype eq = line.indexOf(u'=');
        // The comment test comes before the split, so "; a=b" stays a comment. A line without "="
        // is kept raw as well and not lost on saving.
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#') || eq < 0) {
            m_sections.last().lines.append(Line{{}, {}, line});
            continue;
        }
        m_sections.last().lines.append(Line{line.left(eq).trimmed(), line.mid(eq + 1), {}});
    }
    // A file that ends with a newline leaves one empty line behind.
    if (!m_sections.last().lines.isEmpty() && m_sections.last().lines.last().key.isEmpty()
        && m_sections.last().lines.last().raw.isEmpty())
        m_sections.last().lines.removeLast();
}

// Ends each line with a newline; load drops the one empty line this yields when splitting,
// otherwise each load and save would add a blank line.
bool IniFile::save()
{
    QString text;
    for (const Section &section : std::as_const(m_sections)) {
        if (!section.name.isEmpty())
            text += u'[' + section.name + u"]\n"_s;
        for (const Line &line : section.lines)
            text += (line.key.isEmpty() ? line.raw : line.key + u'=' + line.value) + u'\n';
    }
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        m_error = u"cannot create folder "_s + info.absolutePath();
        return false;
    }
    // Writes to a temporary file and replaces the old one at commit, so a failed write leaves the
    // previous contents on disk.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

// Returns the first section of that name; the nameless one is never found, even for an empty name.
// The pointer goes stale once m_sections changes.
const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &section : m_sections) {
        if (!section.name.isEmpty() && section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // as_const selects the const overload; without it this function would call itself endlessly.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

// A key with an empty value counts as present, which readString with its default cannot show.
bool IniFile::valueExists(const QString &section, const QString &name) const
{
    const Section *s = findSection(section);
    if (!s)
        return false;
    for (const Line &line : s->lines) {
        if (!line.key.isEmpty() && line.key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &section : m_sections) {
        if (!section.name.isEmpty())
            names.append(section.name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section)) {
        for (const Line &line : s->lines) {
            if (!line.key.isEmpty())
                names.append(line.key);
        }
    }
    return names;
}

// When a key occurs twice, the first one wins; writeString changes that same one.
QString IniFile::readString(const QString &section, const QString &name,
                            const QString &defaultValue) const
{
    if (const Section *s = findSection(section)) {
        for (const Line &line : s->lines) {
            if (!line.key.isEmpty() && line.key.compare(name, Qt::CaseInsensitive) == 0)
                return line.value;
        }
    }
    return defaultValue;
}

// Blanks around the number are allowed: " 42" gives 42. A missing key, an empty value or text such
// as "4x" gives the default.
int IniFile::readInteger(const QString &section, const QString &name, int defaultValue) const
{
    bool ok = false;
    const int value = readString(section, name).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::writeString(const QString &section, const QString &name, const QString &value)
{
    // A line break would end the value early when the file is read again.
    QString cleanValue = value;
    // Each character is replaced singly, so "a\r\nb" becomes "a  b" with two blanks.
    cleanValue.replace(u'\r', u' ').replace(u'\n', u' ');
    Section *s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        // Taken only after the append, which may move the sections in memory.
        s = &m_sections.last();
    }
    bool found = false;
    for (Line &line : s->lines) {
        if (!line.key.isEmpty() && line.key.compare(name, Qt::CaseInsensitive) == 0) {
            line.value = cleanValue;
            found = true;
            break;
        }
    }
    if (!found) {
        // New keys go after the section's last key, before trailing blank lines.
        qsizetype at = s->lines.size();
        // With a=1 followed by two blank lines, `at` falls from 3 to 1 and the new key lands right
        // after a=1. A comment at the end stops the walk, so the key goes below it.
        while (at > 0 && s->lines.at(at - 1).key.isEmpty()
               && s->lines.at(at - 1).raw.trimmed().isEmpty())
            --at;
        s->lines.insert(at, Line{name, cleanValue, {}});
    }
    return save();
}

// An existing section is a success without touching the disk.
bool IniFile::addSection(const QString &section)
{
    if (findSection(section))
        return true;
    m_sections.append(Section{section, {}});
    return save();
}

// A missing section counts as erased and causes no write.
bool IniFile::eraseSection(const QString &section)
{
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (!m_sections.at(i).name.isEmpty()
            && m_sections.at(i).name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.removeAt(i);
            return save();
        }
    }
    return true;
}

bool IniFile::deleteKey(const QString &section, const QString &name)
{
    Section *s = findSection(section);
    if (!s)
        return true;
    // Removes the first match and leaves the loop at once, so the shifted indexes do not matter.
    // Comment lines above the key stay.
    for (qsizetype i = 0; i < s->lines.size(); ++i) {
        if (!s->lines.at(i).key.isEmpty()
            && s->lines.at(i).key.compare(name, Qt::CaseInsensitive) == 0) {
            s->lines.removeAt(i);
            return save();
        }
    }
    return true;
}

}   // namespace korvo
