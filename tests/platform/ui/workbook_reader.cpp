/*
 * Reads the first sheet of an .xlsx file for the tests by unpacking single XML entries and walking
 * them with a stream reader. Cell values and number formats both sit behind an index, so each
 * function first loads its lookup table, the shared strings or the styles, and then resolves the
 * cells of sheet1.xml against it.
 */
#include "workbook_reader.h"

#include "tests/support/deadline.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace korvo::test {

namespace {

// Runs unzip -p, which writes the entry to standard output, and returns those bytes. A non-zero
// exit code gives an empty array; the XML loops then end without meeting an element, so the
// callers return empty maps and report no error.
QByteArray unzipEntry(const QString &path, const QString &entry)
{
    QProcess p;
    p.start(u"unzip"_s, {u"-p"_s, path, entry});
    korvo::test::helperFinished(p);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

}   // namespace

QMap<QString, QString> readSheet(const QString &xlsxPath)
{
    QStringList strings;
    QXmlStreamReader shared(unzipEntry(xlsxPath, u"xl/sharedStrings.xml"_s));
    QString current;
    // One si may hold several t runs, which are joined: runs "ab" and "cd" give the single entry
    // "abcd". Appending once per si keeps the list positions equal to the indexes the cells use.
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
            // Type "s" marks v as an index: 2 means the third shared string, and an index past the
            // list gives an empty string. Other types keep their raw value behind "n:". A cell
            // without a v element gets no entry.
            cells.insert(ref, type == u"s"_s ? strings.value(v.toInt()) : u"n:"_s + v);
        }
    }
    return cells;
}

QMap<QString, QString> readSheetFormats(const QString &xlsxPath)
{
    // The styles: format codes by id, then the format id of each cell style.
    QMap<QString, QString> codes;
    QStringList xfFormats;
    QXmlStreamReader styles(unzipEntry(xlsxPath, u"xl/styles.xml"_s));
    // The styles also hold xf elements outside cellXfs, as in cellStyleXfs. Counting those would
    // shift the positions that the cells refer to.
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement() && styles.name() == u"numFmt"_s)
            codes.insert(styles.attributes().value(u"numFmtId"_s).toString(),
                         styles.attributes().value(u"formatCode"_s).toString());
        else if (styles.isStartElement() && styles.name() == u"cellXfs"_s)
            inCellXfs = true;
        else if (styles.isEndElement() && styles.name() == u"cellXfs"_s)
            inCellXfs = false;
        else if (inCellXfs && styles.isStartElement() && styles.name() == u"xf"_s)
            xfFormats << styles.attributes().value(u"numFmtId"_s).toString();
    }
    QMap<QString, QString> formats;
    QXmlStreamReader sheet(unzipEntry(xlsxPath, u"xl/worksheets/sheet1.xml"_s));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement() || sheet.name() != u"c"_s)
            continue;
        const QString style = sheet.attributes().value(u"s"_s).toString();
        // Two steps: s="2" picks the third xf, and its format id picks the code. An id without a
        // numFmt entry gives an empty code and the cell is left out. A missing s converts to 0,
        // hence the separate check for an empty style below.
        const QString code = codes.value(xfFormats.value(style.toInt()));
        if (!style.isEmpty() && !code.isEmpty())
            formats.insert(sheet.attributes().value(u"r"_s).toString(), code);
    }
    return formats;
}

}   // namespace korvo::test
