/*
 * Keeps report rows in memory and finds their values by position, with a hash from lower-cased
 * column names to positions.
 */
#include "platform/report/rowsource.h"

namespace korvo::report {

RowSource::RowSource(const QStringList &columns)
    : m_columns(columns)
{
    for (int i = 0; i < columns.size(); ++i)
        m_index.insert(columns[i].toLower(), i);
}

int RowSource::columnIndex(const QString &name) const
{
    // This first probe succeeds only for names already in lower case and saves converting them.
    auto it = m_index.constFind(name);
    if (it != m_index.constEnd())
        return *it;
    return m_index.value(name.toLower(), -1);
}

void RowSource::appendRow(const QVariantList &values)
{
    m_rows.append(values);
}

QVariant RowSource::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    // QList::value() yields a null QVariant past the end of a short row.
    return m_rows[row].value(column);
}

}   // namespace korvo::report
