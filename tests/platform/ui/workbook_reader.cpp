#include "workbook_reader.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace korvo::test {

namespace {

QByteArray unzipEntry(const QString &path, const QString &entry)
{
    QProcess p;
    p.start(u"unzip"_s, {u"-p"_s, path, entry});
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

}   // namespace

QMap<QString, QString> readSheet(const QString &xlsxPath)
{
    QStringList strings;
    QXmlStreamReader shared(unzipEntry(xlsxPath, u"xl/sharedStrings.xml"_s));
    QString current;
    bool inSi = false;
    while (!shared.atEnd()) {
        shared.readNext();
        if (shared.isStartElement() && shared.name() == u"si"_s) {
            inSi = true;
            current.clear();
        } else if (inSi && shared.isStartElement() && shared.name() == u"t"_s) {
            current += shared.readElementText();
        } else if (shared.isEndElement() && shared.name() == u"si"_s) {
            strings.append(current);
            inSi = false;
        }
    }

    QMap<QString, QString> cells;
    QXmlStreamReader sheet(unzipEntry(xlsxPath, u"xl/worksheets/sheet1.xml"_s));
    QString ref, type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"c"_s) {
            ref = sheet.attributes().value(u"r"_s).toString();
            type = sheet.attributes().value(u"t"_s).toString();
        } else if (sheet.isStartElement() && sheet.name() == u"v"_s) {
            const QString v = sheet.readElementText();
            cells.insert(ref, type == u"s"_s ? strings.value(v.toInt()) : u"n:"_s + v);
        }
    }
    return cells;
}

}   // namespace korvo::test
