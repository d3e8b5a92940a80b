/*
 * Implements an editable text grid whose looks and Enter movement follow a list of column
 * definitions. setColumns() stores that list, and the delegate and the cell movement look columns
 * up in it through columnAt(). Enter reaches enterPressed() by two ways, from the grid itself and
 * from a closing editor, and must act once for each key press.
 */
#include "platform/ui/stringgrid.h"

#include "platform/ui/enterastab.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace korvo {

StringGrid::StringGrid(QWidget *parent)
    : QTableWidget(parent)
{
    // The delegate asks for the column at each use, so a later setColumns() needs no new delegate.
    setItemDelegate(new GridDelegate([this](int col) { return columnAt(col); }, true, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

const GridColumn *StringGrid::columnAt(int col) const
{
    // The pointer leads into m_columns and is valid only until setColumns() replaces the list.
    return col >= 0 && col < m_columns.size() ? &m_columns.at(col) : nullptr;
}

void StringGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    setColumnCount(int(columns.size()));
    QStringList captions;
    for (const GridColumn &c : columns)
        captions.append(c.caption);
    setHorizontalHeaderLabels(captions);
    // The header items exist only after the labels are set, so the masks are stored on them
    // afterwards.
    for (int i = 0; i < columns.size(); ++i)
        horizontalHeaderItem(i)->setData(DisplayFormatRole, columns.at(i).displayFormat);
    applyColumnLayout(this, columns);
}

int StringGrid::columnIndex(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString StringGrid::cell(int col, int row) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0)
        return;
    // Grows just far enough: row 5 in a grid of 3 rows gives 6 rows. Columns added this way have
    // no definition, so columnAt() gives null for them.
    if (row >= rowCount())
        setRowCount(row + 1);
    if (col >= columnCount())
        setColumnCount(col + 1);
    if (QTableWidgetItem *it = item(row, col))
        it->setText(text);
    else
        setItem(row, col, new QTableWidgetItem(text));
}

void StringGrid::clearRows()
{
    setRowCount(0);
}

void StringGrid::enterPressed()
{
    if (!moveToNextCell(
            this, [this](int col) { return columnAt(col); }, true)) {
        // With no further cell to move to, the focus leaves the grid.
        if (QWidget *next = nextFocusWidget(window(), this))
            focusAsTab(next);
    }
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter carries the keypad modifier, which is masked out. Enter with Shift or
    // Ctrl goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // From an open editor the key arrives here too; closing the editor moves on then.
        if (state() != QAbstractItemView::EditingState)
            enterPressed();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void StringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in an editor submits it; then move on like Enter outside the editor.
    QTableWidget::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                          ? QAbstractItemDelegate::NoHint
                                          : hint);
    // Runs after the base class has closed the editor, so the move starts from a grid that is no
    // longer editing.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        enterPressed();
}

}   // namespace korvo
