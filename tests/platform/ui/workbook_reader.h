#pragma once

#include <QMap>
#include <QString>

namespace korvo::test {

// Reads the first sheet of a workbook back: cell reference ("A1") -> its value as text,
// strings resolved through the shared strings; numbers prefixed with "n:" ("n:1234.5").
// Unzips with the unzip program; empty when the file is no workbook.
QMap<QString, QString> readSheet(const QString &xlsxPath);
// The number format of each cell of the first sheet that has one: cell reference -> format code
// ("yyyy.mm.dd", "###,###,###,##0").
QMap<QString, QString> readSheetFormats(const QString &xlsxPath);

}   // namespace korvo::test
