#pragma once

#include "platform/ui/datagridmodel.h"

#include <QTableView>

namespace korvo {

class ClientDataSet;

// A grid bound to a client dataset, with its columns built in code. The grid's current row
// and the dataset's cursor follow each other; editing a cell writes the field through the
// dataset (edit state; the dataset posts when the cursor leaves the record, and the window's
// after-post applies it). Enter moves to the next cell; Escape cancels the record being
// edited; Ctrl+Delete deletes the current record (the dataset's before-delete may refuse);
// arrow-down on the last row appends a record only while appending is switched on.
// The dataset is not owned and must outlive the binding (or be unbound with setDataSet(nullptr)).
class DataGrid : public QTableView
{
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dataSet() const { return m_model->dataSet(); }

    void setColumns(const QList<GridColumn> &columns);
    void addColumn(const GridColumn &column);
    const QList<GridColumn> &columns() const { return m_model->columns(); }
    int columnIndex(const QString &field) const;   // -1 when there is no such column

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_model->isReadOnly(); }
    void setAppendOnArrowDown(bool on) { m_append = on; }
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
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followDataSet();
    bool moveDataSetTo(int row);
    void enterPressed();

    DataGridModel *m_model = nullptr;
    QList<QMetaObject::Connection> m_connections;
    bool m_syncing = false;
    bool m_append = false;
    int m_column = 0;   // the current column, kept across resets of the rows
};

} // namespace korvo

namespace korvo {

// How many rows a read-only list lets the user mark.
enum class ListSelection { Single, Extended };

// The one set-up of a read-only list grid: no editing, whole rows selected, the columns given,
// bound to the dataset (not owned).
void setupListGrid(DataGrid *grid, const QList<GridColumn> &columns, ClientDataSet *rows,
                   ListSelection selection = ListSelection::Single);

} // namespace korvo
