#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace korvo {

class ClientDataSet;

// A table model over a ClientDataSet (not owned), for the data grid.
//
// Contract:
// - Rows are the dataset's records in its current order (index, filter, range); row r is
//   record number r + 1. Columns are the fields named by setColumns() (all fields by default).
// - Roles: Qt::DisplayRole gives the value as text (NULL as ""; Decimal as numeric text, not
//   formatted); Qt::EditRole gives the value (QVariant: QString, int, qlonglong, korvo::Decimal,
//   bool, invalid for NULL); FieldNameRole the field name; IsNullRole whether it is NULL.
//   Header: setHeaders() captions, else the field names; vertical header the record number.
// - Editing: setData(EditRole) moves the dataset to the row, puts it into edit state, sets the
//   field and, when the dataset was browsing before, posts at once (so its after-post handlers
//   apply the change). When the dataset was already editing or inserting, the record stays in
//   that state for the caller to post. A refused edit or post answers false. Calculated
//   fields and read-only datasets are not editable.
// - Current row: currentRowChanged(row) follows the dataset's scrolling (after-scroll) and is
//   sent again after every reset; setCurrentRow(row) moves the dataset. A change in the set or
//   order of records resets the model; a change of one record's values (an edit, a post that
//   keeps the record in place, an apply) emits dataChanged for its row only.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { FieldNameRole = Qt::UserRole + 1, IsNullRole };

    explicit DataSetModel(ClientDataSet *dataSet, QObject *parent = nullptr);

    ClientDataSet *dataSet() const { return m_ds; }
    void setColumns(const QStringList &fieldNames);   // empty: every field
    QStringList columns() const;
    void setHeaders(const QStringList &captions);
    int fieldIndexOfColumn(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    int currentRow() const;
    void setCurrentRow(int row);

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    void reset();
    void resolveColumns();

    ClientDataSet *m_ds;
    QStringList m_columnNames;
    QStringList m_headers;
    std::vector<int> m_fields;   // field index of each column
};

}   // namespace korvo
