#pragma once

#include "platform/ui/gridcolumn.h"

#include <QTableWidget>

namespace korvo {

// A grid of text cells not bound to a dataset, with columns set up as in the data grid
// (caption, width, alignment, number mask, read-only, hidden, colour). Cells are addressed
// column first, as the windows do: cell(col, row). Enter moves to the next cell.
class StringGrid : public QTableWidget
{
public:
    explicit StringGrid(QWidget *parent = nullptr);

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    int columnIndex(const QString &field) const;   // -1 when unknown

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);   // grows the grid when needed
    // Removes all rows (the columns stay).
    void clearRows();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    const GridColumn *columnAt(int col) const;
    void enterPressed();

    QList<GridColumn> m_columns;
};

}   // namespace korvo
