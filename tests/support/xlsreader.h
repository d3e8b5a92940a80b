/*
 * readXls opens the workbook, makes sheet 0 active, copies its cells into a sparse hash and closes
 * the freexl handle on every return. The XlsRead it returns owns its strings, so it outlives the
 * handle.
 */
#pragma once
// Reads a .xls workbook back through libfreexl for tests (link PkgConfig freexl): the first
// sheet's size and its cells as "t:text" (text), "n:number" (number) or "" (empty).
#include <freexl.h>

#include <QFile>
#include <QHash>
#include <QPair>
#include <QString>

namespace korvo::test {

struct XlsRead
{
    // Set only after the whole sheet was walked; while false, error says which step failed.
    bool ok = false;
    QString error;
    unsigned rows = 0;
    unsigned columns = 0;
    QHash<QPair<unsigned, unsigned>, QString> cells;

    // Zero-based; a position with no entry, even outside the sheet, gives an empty string.
    QString cell(unsigned row, unsigned column) const { return cells.value({row, column}); }
};

inline XlsRead readXls(const QString &path)
{
    XlsRead read;
    const void *handle = nullptr;
    const QByteArray local = QFile::encodeName(path);
    const int opened = freexl_open(local.constData(), &handle);
    if (opened != FREEXL_OK) {
        read.error = QStringLiteral("freexl_open: ") + QString::number(opened);
        freexl_close(handle);
        return read;
    }
    unsigned sheets = 0;
    unsigned short columns = 0;
    // The order matters: the dimensions are those of the active worksheet, so the sheet is
    // selected first.
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets < 1
        || freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &read.rows, &columns) != FREEXL_OK) {
        read.error = QStringLiteral("no sheet");
        freexl_close(handle);
        return read;
    }
    read.columns = columns;
    for (unsigned r = 0; r < read.rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                continue;
            switch (value.type) {
            case FREEXL_CELL_INT:
                read.cells.insert({r, c},
                                  QStringLiteral("n:") + QString::number(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                // 15 significant digits hide binary rounding: 0.1 + 0.2 reads "n:0.3", and a whole
                // 3.0 reads "n:3", just like an integer cell.
                read.cells.insert({r, c}, QStringLiteral("n:")
                                              + QString::number(value.value.double_value, 'g', 15));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                read.cells.insert({r, c},
                                  QStringLiteral("t:") + QString::fromUtf8(value.value.text_value));
                break;
            // Other cell types get no entry, so cell() can't tell them from blanks.
            default:
                break;
            }
        }
    }
    freexl_close(handle);
    read.ok = true;
    return read;
}

}   // namespace korvo::test
