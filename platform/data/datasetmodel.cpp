#include "platform/data/datasetmodel.h"

#include "platform/data/clientdataset.h"

namespace korvo {

DataSetModel::DataSetModel(ClientDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_ds(dataSet)
{
    connect(m_ds, &ClientDataSet::rowsReset, this, &DataSetModel::reset);
    connect(m_ds, &ClientDataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && !m_fields.empty())
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(m_ds, &ClientDataSet::afterScroll, this,
            [this] { Q_EMIT currentRowChanged(currentRow()); });
    resolveColumns();
}

void DataSetModel::setColumns(const QStringList &fieldNames)
{
    beginResetModel();
    m_columnNames = fieldNames;
    resolveColumns();
    endResetModel();
}

QStringList DataSetModel::columns() const
{
    QStringList names;
    for (int f : m_fields)
        names.append(f >= 0 && f < m_ds->fieldCount() ? m_ds->fieldNames().at(f) : QString());
    return m_columnNames.isEmpty() ? names : m_columnNames;
}

void DataSetModel::setHeaders(const QStringList &captions)
{
    m_headers = captions;
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DataSetModel::resolveColumns()
{
    m_fields.clear();
    if (m_columnNames.isEmpty()) {
        for (int f = 0; f < m_ds->fieldCount(); ++f)
            m_fields.push_back(f);
        return;
    }
    for (const QString &name : m_columnNames)
        m_fields.push_back(m_ds->fieldIndex(name));
}

void DataSetModel::reset()
{
    beginResetModel();
    resolveColumns();
    endResetModel();
    // Views lose their current index on a reset: tell them where the dataset stands.
    if (currentRow() >= 0)
        Q_EMIT currentRowChanged(currentRow());
}

int DataSetModel::fieldIndexOfColumn(int column) const
{
    return column >= 0 && column < int(m_fields.size()) ? m_fields[column] : -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // What has come: a view does not wait for the rest of a long list (see setFirstRows).
    return parent.isValid() || !m_ds->isActive() ? 0 : m_ds->readRowCount();
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_ds->isActive() && m_ds->hasRowsToCome();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        (void)m_ds->readRest();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    const int f = fieldIndexOfColumn(index.column());
    if (!index.isValid() || f < 0 || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_ds->textAt(index.row(), f);
    case Qt::EditRole:
        return m_ds->valueAt(index.row(), f);
    case FieldNameRole:
        return m_ds->fieldNames().at(f);
    case IsNullRole: {
        const QVariant v = m_ds->valueAt(index.row(), f);
        return isNullValue(v);
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < m_headers.size())
        return m_headers[section];
    const int f = fieldIndexOfColumn(section);
    return f >= 0 ? m_ds->fieldNames().at(f) : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int f = fieldIndexOfColumn(index.column());
    if (f >= 0 && !m_ds->isReadOnly() && m_ds->field(f).kind() == FieldKind::Data)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int f = fieldIndexOfColumn(index.column());
    if (role != Qt::EditRole || f < 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.row() != m_ds->recNo() - 1 && !m_ds->setRecNo(index.row() + 1))
        return false;
    const bool wasBrowsing = m_ds->state() == ClientDataSet::State::Browse;
    if (!m_ds->edit())
        return false;
    if (!m_ds->field(f).setValue(value)) {
        if (wasBrowsing)
            m_ds->cancel();
        return false;
    }
    return !wasBrowsing || m_ds->post().ok();
}

int DataSetModel::currentRow() const
{
    return m_ds->isActive() ? m_ds->recNo() - 1 : -1;
}

void DataSetModel::setCurrentRow(int row)
{
    if (row != currentRow())
        m_ds->setRecNo(row + 1);
}

}   // namespace korvo
