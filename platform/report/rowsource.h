#pragma once

// A plain in-memory table of report rows: named columns, rows of values (text or numbers).
// The report engine reads nothing else, so any data set can feed it through a small copy step.
// Column names are looked up ignoring case; an unknown column reads as a null value.
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace korvo::report {

class RowSource
{
public:
    RowSource() = default;
    explicit RowSource(const QStringList &columns);

    const QStringList &columns() const { return m_columns; }
    int columnIndex(const QString &name) const;
    // A row with fewer values than columns reads nulls for the rest.
    void appendRow(const QVariantList &values);
    int rowCount() const { return int(m_rows.size()); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const { return value(row, columnIndex(name)); }

private:
    QStringList m_columns;
    QHash<QString, int> m_index;   // lower-case name -> column
    QList<QVariantList> m_rows;
};

}   // namespace korvo::report
