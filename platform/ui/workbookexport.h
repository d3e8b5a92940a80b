#pragma once

#include <QString>
#include <QStringList>

class QTableView;

namespace korvo {

struct WorkbookOptions
{
    bool header = true;        // first written row: the column captions
    int firstRow = 0;          // sheet row (from 0) where writing starts
    QStringList textColumns;   // captions of columns written as text even when they hold numbers
    // The overwrite question ("%s" = the path); empty: the usual one.
    QString overwriteQuestion;
    // The closing message; empty: the path followed by "\r\r저장하였습니다.".
    QString doneMessage;
    // A BIFF8 workbook (.xls, platform/ui/xlsworkbook.h) instead of .xlsx, for receivers that
    // read only that format. Outside textColumns a text that reads as a number is written as a
    // number; no number formats.
    bool xls = false;
};

// Writes the visible columns and rows of a grid into a new workbook (.xlsx, or .xls with
// options.xls) at filePath,
// replacing a file that is there. A cell holds what the grid shows. Numbers are written as
// numbers (with the column's mask as their number format), rounded as the mask shows them, so
// that a sum in the sheet is the sum of the shown figures: a model's raw value when it gives
// one (RawValueRole), otherwise a cell text that reads as a number without a leading zero
// ("1,234", "-5.5"; not "0001"). A raw value that is a date is a date cell shown "yyyy.mm.dd"
// (the text the grid shows in a .xls). Answers "" on success, else why it failed.
QString writeWorkbook(const QTableView *view, const QString &filePath,
                      const WorkbookOptions &options = {});

// The windows' spreadsheet export of a grid to "c:\korvo\excel\" + name (mapped into the work
// folder; a ".xls" or ".xlsx" ending of name is replaced by ".xlsx" (".xls" with options.xls),
// and "/" or "\" in name become "_"). Creates the folder (failure: the error box "Cannot create c:\korvo\excel", nothing
// written), asks before overwriting, writes and shows the closing message. Answers the local
// path written, or "" when nothing was written.
QString exportGridToExcel(const QTableView *view, const QString &name,
                          const WorkbookOptions &options = {});
// The local path exportGridToExcel writes for that name, for messages that name it beforehand.
QString excelExportPath(const QString &name, bool xls = false);

}   // namespace korvo
