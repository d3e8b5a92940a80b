#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// A key file of sections and name=value lines, as the system's INI files are used: names of
// sections and keys compare without regard to case, values are UTF-8 text kept verbatim, and every
// write goes to disk at once (so a crash never loses a written key). Comments (";" or "#") and the
// order of sections and keys survive a rewrite. Not thread-safe; one object per file at a time.
class IniFile
{
public:
    explicit IniFile(QString filePath);

    QString filePath() const { return m_path; }
    bool exists() const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &name) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QString readString(const QString &section, const QString &name,
                       const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &name, int defaultValue = 0) const;

    // Each write creates the file, its folder and the section when missing. False when the file
    // cannot be written; the value is then kept in memory only and lastError() tells why.
    bool writeString(const QString &section, const QString &name, const QString &value);
    bool addSection(const QString &section);
    bool eraseSection(const QString &section);
    bool deleteKey(const QString &section, const QString &name);

    QString lastError() const { return m_error; }

private:
    struct Line
    {
        QString key;   // empty for comments and blank lines
        QString value;
        QString raw;   // the line as read, for comments
    };
    struct Section
    {
        QString name;   // empty for lines before the first section
        QList<Line> lines;
    };

    void load();
    bool save();
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);

    QString m_path;
    QList<Section> m_sections;
    QString m_error;
};

}   // namespace korvo
