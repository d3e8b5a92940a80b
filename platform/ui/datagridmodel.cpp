#include "platform/ui/datagridmodel.h"

#include "platform/data/clientdataset.h"
#include "platform/data/values.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/msgbox.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

bool isNumeric(FieldType type)
{
    return type == FieldType::Decimal || type == FieldType::Integer
           || type == FieldType::LargeInt;
}

} // namespace

DataGridModel::DataGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataGridModel::setDataSet(ClientDataSet *dataSet)
{
    beginResetModel();
    m_ds = dataSet;
    resolveFields();
    endResetModel();
}

void DataGridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    resolveFields();
    endResetModel();
}

void DataGridModel::resolveFields()
{
    m_fieldIndexes.assign(size_t(m_columns.size()), -1);
    if (!m_ds || !m_ds->isActive())
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        m_fieldIndexes[size_t(i)] = m_ds->findField(m_columns.at(i).field).index();
}

const GridColumn *DataGridModel::columnAt(int col) const
{
    return col >= 0 && col < m_columns.size() ? &m_columns.at(col) : nullptr;
}

int DataGridModel::fieldIndex(int col) const
{
    return col >= 0 && col < int(m_fieldIndexes.size()) ? m_fieldIndexes[size_t(col)] : -1;
}

void DataGridModel::reset()
{
    beginResetModel();
    resolveFields();
    endResetModel();
}

void DataGridModel::rowChanged(int row)
{
    if (row >= 0 && row < rowCount())
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_ds || !m_ds->isActive())
        return 0;
    return m_ds->recordCount();
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_ds || !m_ds->isActive())
        return {};
    const int f = fieldIndex(index.column());
    const GridColumn &column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        if (f < 0)
            return QString();
        const QString text = m_ds->textAt(index.row(), f);
        return column.displayFormat.isEmpty() ? text : formatNumber(text, column.displayFormat);
    }
    case Qt::EditRole:
        return f < 0 ? QString() : m_ds->textAt(index.row(), f);
    case RawValueRole: {
        if (f < 0)
            return QString();
        const QVariant value = m_ds->valueAt(index.row(), f);
        if (isNumeric(m_ds->field(f).type()) && !isNullValue(value))
            return valueText(value).toDouble();
        return valueText(value);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (m_rowColor) {
            const RowColor colors = m_rowColor(index.row());
            const QColor &c = role == Qt::BackgroundRole ? colors.background : colors.foreground;
            if (c.isValid())
                return c;
        }
        if (role == Qt::BackgroundRole && column.color.isValid())
            return column.color;
        return {};
    }
    default:
        return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    if (role == DisplayFormatRole)
        return m_columns.at(section).displayFormat;
    return {};
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_readOnly && !m_columns.at(index.column()).readOnly
        && fieldIndex(index.column()) >= 0 && m_ds && !m_ds->isReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int f = fieldIndex(index.column());
    if (selectRow && !selectRow(index.row()))
        return false;
    if (m_ds->recNo() - 1 != index.row())
        return false;
    QString text = value.toString();
    if (isNumeric(m_ds->field(f).type()))
        text = text.remove(u',').trimmed();
    if (m_ds->textAt(index.row(), f) == text && m_ds->state() == ClientDataSet::State::Browse)
        return true;   // nothing typed: the record stays as it is
    if (m_ds->state() == ClientDataSet::State::Browse && !m_ds->edit())
        return false;
    Field field = m_ds->field(f);
    if (!field.setValue(text)) {
        showMessage(u"'"_s + value.toString() + u"' : "_s + m_ds->lastError().message);
        return false;
    }
    return true;
}

} // namespace korvo
