#pragma once

// A BIFF8 workbook (.xls) of one sheet: the OLE2 container through libgsf and the workbook
// records written here. Only what a plain table needs: text cells (LABEL, UTF-16, formatted as
// text "@"), number cells (NUMBER, general format) and empty cells (BLANK). No widgets.

#include <QList>
#include <QString>

namespace korvo {

struct XlsCell
{
    enum class Kind { Blank, Text, Number };
    Kind kind = Kind::Blank;
    QString text;        // Kind::Text; an empty text is written as an empty cell
    double number = 0;   // Kind::Number

    static XlsCell blank() { return {}; }
    static XlsCell textCell(const QString &t) { return {Kind::Text, t, 0}; }
    static XlsCell numberCell(double v) { return {Kind::Number, {}, v}; }
};
using XlsRow = QList<XlsCell>;

// The longest text a cell keeps (one record without continuation); longer texts are cut.
inline constexpr int kXlsMaxText = 4000;

// Writes rows (the first at sheet row 0) into a new workbook at filePath, replacing a file that
// is there; the sheet is named sheetName. Every cell of the rectangle the rows span is written,
// empty ones as BLANK records (never an empty text cell). Answers "" on success, else why it
// failed (nothing is left at filePath then).
QString writeXlsWorkbook(const QString &filePath, const QString &sheetName,
                         const QList<XlsRow> &rows);

}   // namespace korvo
