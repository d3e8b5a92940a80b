#pragma once

#include "platform/ui/datagridmodel.h"

#include <QPointer>
#include <QTableView>

namespace korvo {

class ClientDataSet;

// A grid bound to a client dataset, with its columns built in code. The grid's current row
// and the dataset's cursor follow each other; editing a cell writes the field through the
// dataset (edit state; the dataset posts when the cursor leaves the record, and the window's
// after-post applies it). Enter moves to the next cell; Escape cancels the record being
// edited; Ctrl+Delete deletes the current record (the dataset's before-delete may refuse);
// arrow-down on the last row appends a record only while appending is switched on, and a new
// record left untouched goes again when the cursor leaves it. A value the record does not keep
// (refused with a message) leaves the cursor on its cell, which takes the next keys. A key
// typed on a read-only cell opens the row's next cell that takes typing. A double click whose
// handler ran a modal window (a picker) gives the keyboard back to the grid and its current
// cell when that window closes.
// The dataset is not owned and must outlive the binding (or be unbound with setDataSet(nullptr)).
class DataGrid : public QTableView
{
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSet(ClientDataSet *dataSet);
    using QTableView::edit;
    ClientDataSet *dataSet() const { return m_model->dataSet(); }

    void setColumns(const QList<GridColumn> &columns);
    void addColumn(const GridColumn &column);
    const QList<GridColumn> &columns() const { return m_model->columns(); }
    int columnIndex(const QString &field) const;   // -1 when there is no such column
    // Widens the columns whose title or values do not fit (widenColumnsToContents); call once
    // the rows are read.
    void widenColumnsToContents();
    // Keeps widening the columns as rows are read and values change, so a long number typed or
    // computed into a cell shows whole (up to the same limit); columns never narrow.
    void setWidenToValues(bool on);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_model->isReadOnly(); }
    // Arrow-down on the last row appends a record; so does typing into a grid without rows.
    void setAppendOnArrowDown(bool on) { m_append = on; }
    // Asked before an editor opens on a cell (row from 0 in the dataset's order, the column's
    // field); answering false keeps the editor closed. The guard may show a message and change
    // the dataset (a code window cancels the row when a stored code is overtyped).
    void setEditGuard(std::function<bool(int row, const QString &field)> guard)
    {
        m_editGuard = std::move(guard);
    }
    bool appendOnArrowDown() const { return m_append; }

    // Colours of a row (from 0 in the dataset's current order); read the row's values with
    // dataSet()->valueAt / textAt.
    void setRowColor(std::function<RowColor(int row)> callback);
    // Orders the records by index field names ("stname;stsize"; "" = as read), keeping the
    // current record.
    void setSortIndex(const QString &indexFieldNames);

    DataGridModel *gridModel() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followDataSet();
    bool moveDataSetTo(int row);
    void enterPressed();
    void reopenRefused(const QPersistentModelIndex &index, const QString &text, bool retype);
    void backToRecord();
    void widenForRows(int first, int last);
    void moveToFirstColumn();
    void moveToTypedCell();

    // The editor whose value the cell refused, while it closes.
    struct RefusedEdit
    {
        QPointer<QWidget> editor;
        QPersistentModelIndex index;
        QString text;
        bool retype = true;   // the editor opens again with the text
    };
    RefusedEdit m_refusedEdit;
    QPersistentModelIndex m_reopening;   // the refused cell, until it opens again
    DataGridModel *m_model = nullptr;
    QList<QMetaObject::Connection> m_connections;
    QList<QMetaObject::Connection> m_widening;
    bool m_syncing = false;
    bool m_append = false;
    std::function<bool(int, const QString &)> m_editGuard;
    int m_column = 0;   // the current column, kept across resets of the rows
};

}   // namespace korvo

namespace korvo {

// How many rows a read-only list lets the user mark.
enum class ListSelection { Single, Extended };

// The one set-up of a read-only list grid: no editing, whole rows selected, the columns given,
// bound to the dataset (not owned).
void setupListGrid(DataGrid *grid, const QList<GridColumn> &columns, ClientDataSet *rows,
                   ListSelection selection = ListSelection::Single);

}   // namespace korvo
