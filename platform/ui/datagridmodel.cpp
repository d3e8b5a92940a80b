/*
 * Dresses a dataset's table model for a grid: reads pass through the proxy and pick up figures,
 * masks, colours and alignment from the grid columns, while writes are cleaned, checked and sent
 * down to the dataset. Position in m_columns is the column number in both proxy and source, so a
 * change of columns or dataset goes through applyColumns to keep the two in step. setData compares
 * the typed text with what EditRole returns, so those two must agree on the form of a value. A
 * value that is not kept may leave a record for takeRefused, which the caller collects after the
 * failed write.
 */
#include "platform/ui/datagridmodel.h"

#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/values.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Decides which fields get commas stripped on input and a double from RawValueRole.
bool isNumeric(FieldType type)
{
    return type == FieldType::Decimal || type == FieldType::Integer || type == FieldType::LargeInt;
}

}   // namespace

DataGridModel::DataGridModel(QObject *parent)
    : QIdentityProxyModel(parent)
{ }

void DataGridModel::setDataSet(ClientDataSet *dataSet)
{
    // The old source is deleted only after the proxy has moved to the new one, so the proxy never
    // points at a destroyed model.
    DataSetModel *old = m_source;
    m_ds = dataSet;
    m_source = dataSet ? new DataSetModel(dataSet, this) : nullptr;
    // The source model is the connection's context, so the connection ends with it and rebinding
    // leaves none behind.
    if (dataSet)
        connect(dataSet, &ClientDataSet::changeTakenBack, m_source, [this] {
            if (m_committing)
                m_takenBack = true;
        });
    // Runs before setSourceModel so that views meet the new source with its columns already in
    // place.
    applyColumns();
    setSourceModel(m_source);
    delete old;
}

ClientDataSet *DataGridModel::dataSet() const
{
    return m_ds;
}

void DataGridModel::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    applyColumns();
}

void DataGridModel::applyColumns()
{
    // Without a source the columns just wait in m_columns; setDataSet applies them later.
    if (!m_source)
        return;
    QStringList fields, captions;
    for (const GridColumn &c : std::as_const(m_columns)) {
        fields.append(c.field);
        captions.append(c.caption);
    }
    // A grid without columns shows none (not every field).
    m_source->setColumns(fields.isEmpty() ? QStringList{QString()} : fields);
    m_source->setHeaders(captions);
}

const GridColumn *DataGridModel::columnAt(int col) const
{
    return col >= 0 && col < m_columns.size() ? &m_columns.at(col) : nullptr;
}

int DataGridModel::fieldIndex(int col) const
{
    // The size check also gives -1 for the placeholder column of a grid without columns.
    return m_source && col < m_columns.size() ? m_source->fieldIndexOfColumn(col) : -1;
}

QString DataGridModel::shownText(const QModelIndex &index, const GridColumn &column) const
{
    if (column.shownFigure)
        return column.shownFigure(index.row());
    if (m_shownFigures) {
        // An empty string is a figure too and shows as a blank cell; only nullopt falls back to
        // the field's value.
        if (std::optional<QString> figure = m_shownFigures(index.row(), column.field))
            return *figure;
    }
    return QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    const GridColumn *column = columnAt(index.column());
    if (!index.isValid() || !column || !m_ds)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = shownText(index, *column);
        if (column->dateMask)
            return maskedDate(text.trimmed());
        return column->displayFormat.isEmpty() ? text : formatNumber(text, column->displayFormat);
    }
    // Skips shownText, so an editor starts from the field's own value even where the cell displays
    // a computed figure.
    case Qt::EditRole:
        if (column->dateMask)
            return maskedDate(
                QIdentityProxyModel::data(index, Qt::DisplayRole).toString().trimmed());
        return QIdentityProxyModel::data(index, Qt::DisplayRole);
    case RawValueRole: {
        // The value as the grid shows it: a number as its mask rounds it, a masked date a date.
        const int f = fieldIndex(index.column());
        const QString text = shownText(index, *column);
        // An empty numeric cell falls through and stays empty text, so it is not exported as 0.
        if (f >= 0 && isNumeric(m_ds->field(f).type()) && !text.isEmpty())
            return roundedAsShown(text, column->displayFormat).toDouble();
        if (column->dateMask) {
            // "20240229" becomes a date; "20230229" is no real day and stays text.
            const QDate day = QDate::fromString(text.trimmed(), u"yyyyMMdd"_s);
            if (day.isValid())
                return day;
        }
        return text;
    }
    case NumericFieldRole: {
        const int f = fieldIndex(index.column());
        return f >= 0 && isNumeric(m_ds->field(f).type());
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column->alignment);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        // The row's colour wins over the column's; an invalid one falls through, and the column
        // supplies a background only.
        if (m_rowColor) {
            const RowColor colors = m_rowColor(index.row());
            const QColor &c = role == Qt::BackgroundRole ? colors.background : colors.foreground;
            if (c.isValid())
                return c;
        }
        if (role == Qt::BackgroundRole && column->color.isValid())
            return column->color;
        return {};
    }
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == DisplayFormatRole)
        return section < m_columns.size() ? m_columns.at(section).displayFormat : QString();
    return QIdentityProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    const GridColumn *column = columnAt(index.column());
    // Editing is only taken away here, never granted beyond what the source allows.
    if (m_readOnly || !column || column->readOnly)
        f &= ~Qt::ItemIsEditable;
    return f;
}

bool DataGridModel::refuse(const QModelIndex &index, const QVariant &value, const QString &message)
{
    // Recorded before the message opens, so a takeRefused call made while it is up already finds
    // the entry.
    m_refused = Refused{QPersistentModelIndex(index), value.toString()};
    m_refusing = true;
    showMessage(message);
    m_refusing = false;
    return false;
}

bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // While a refusal's message is up (an editor losing the focus to it commits again).
    if (m_refusing)
        return false;
    // The flags are checked again here, so a read-only cell also refuses writes that come without
    // an editor.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int f = fieldIndex(index.column());
    QString text = value.toString();
    // A typed "1,234 " becomes "1234" and equals a stored "1234", so nothing is written.
    if (isNumeric(m_ds->field(f).type()))
        text = text.remove(u',').trimmed();
    QString shown = data(index, Qt::EditRole).toString();
    if (const GridColumn *column = columnAt(index.column()); column && column->dateMask) {
        // A date is stored as "yyyymmdd" or not at all; half a date or no date is refused.
        text = dateDigits(text);
        shown = dateDigits(shown);
        // An unchanged value passes even if the stored date is invalid, and an empty one passes so
        // that a date can be cleared.
        if (text != shown && !text.isEmpty() && !QDate::fromString(text, u"yyyyMMdd"_s).isValid()) {
            return refuse(index, value,
                          u"'"_s + value.toString().trimmed() + u"' : 올바른 날짜가 아닙니다."_s);
        }
    }
    // An editor closed without a change leaves the record alone.
    if (text == shown)
        return true;
    // Both flags are set just before the write, so m_takenBack reports only a take-back signalled
    // during this call.
    m_committing = true;
    m_takenBack = false;
    const bool set = QIdentityProxyModel::setData(index, text, role);
    m_committing = false;
    // The source can report success although the record took the change back while posting, so
    // both are checked.
    if (set && !m_takenBack)
        return true;
    const DbError &error = m_ds->lastError();
    // Only an error that is not an abort is shown here, and the typed text is kept for another
    // try.
    if (!set && !error.aborted && !error.message.isEmpty())
        return refuse(index, value, u"'"_s + value.toString() + u"' : "_s + error.message);
    // Not kept (given up or taken back), and already said why: the cell stays current with its
    // stored value. A change a hook refused but kept in the record being edited goes on as typed.
    if (m_takenBack || (error.aborted && m_ds->state() == ClientDataSet::State::Browse))
        m_refused = Refused{QPersistentModelIndex(index), QString(), false};
    return false;
}

}   // namespace korvo
