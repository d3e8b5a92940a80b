#pragma once

#include "platform/ui/gridcolumn.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>
#include <vector>

namespace korvo {

class ClientDataSet;

// Colours of one grid row; invalid colours keep the grid's own.
struct RowColor
{
    QColor background;
    QColor foreground;
};

// The table a data grid shows: one row per visible record of a client dataset (in its current
// order, range and filter), one column per grid column bound to a field by name. Display text
// carries the column's number mask; EditRole is the plain value; RawValueRole a number for
// numeric fields. setData() writes the field of that record, putting the dataset into edit
// state (the dataset posts when its cursor leaves the record). Reads the dataset directly,
// so 100,000 records cost nothing until they are painted. The dataset is not owned.
class DataGridModel : public QAbstractTableModel
{
public:
    explicit DataGridModel(QObject *parent = nullptr);

    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dataSet() const { return m_ds; }
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn *columnAt(int col) const;
    int fieldIndex(int col) const;   // -1 when the dataset has no such field
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setRowColor(std::function<RowColor(int row)> callback) { m_rowColor = std::move(callback); }
    // Called before a record is changed through setData; the grid moves the cursor there.
    std::function<bool(int row)> selectRow;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Rereads everything (the dataset's records changed as a whole).
    void reset();
    void rowChanged(int row);

private:
    void resolveFields();

    QPointer<ClientDataSet> m_ds;
    QList<GridColumn> m_columns;
    std::vector<int> m_fieldIndexes;
    bool m_readOnly = false;
    std::function<RowColor(int)> m_rowColor;
};

} // namespace korvo
