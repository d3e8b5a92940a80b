/*
 * Reads cells and column metadata straight from a libpq result that the object owns and clears
 * once. text() and value() both test for NULL first and then decode the same raw bytes, value() by
 * the column's type oid.
 */
#include "platform/data/queryresult.h"

#include <libpq-fe.h>

namespace korvo {

void QueryResult::Clear::operator()(pg_result *r) const
{
    PQclear(r);
}

QueryResult::QueryResult(pg_result *result)
    : m_result(result)
{ }

int QueryResult::rowCount() const
{
    // A default-constructed object counts as zero rows and columns, so columnIndex() on it ends at
    // -1.
    return m_result ? PQntuples(m_result.get()) : 0;
}

int QueryResult::columnCount() const
{
    return m_result ? PQnfields(m_result.get()) : 0;
}

QString QueryResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result.get(), column));
}

int QueryResult::columnIndex(const QString &name) const
{
    // When several columns share a name, as in a join, the leftmost wins.
    for (int c = 0; c < columnCount(); ++c) {
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

unsigned int QueryResult::columnOid(int column) const
{
    return PQftype(m_result.get(), column);
}

FieldType QueryResult::columnType(int column) const
{
    return fieldTypeOfOid(columnOid(column));
}

unsigned int QueryResult::columnTable(int column) const
{
    return PQftable(m_result.get(), column);
}

int QueryResult::columnTableColumn(int column) const
{
    return PQftablecol(m_result.get(), column);
}

long long QueryResult::affectedRows() const
{
    const char *n = m_result ? PQcmdTuples(m_result.get()) : "";
    // libpq gives the count as text: "3" becomes 3, and the empty string it returns for commands
    // without a count becomes 0.
    return n && *n ? QByteArray(n).toLongLong() : 0;
}

bool QueryResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result.get(), row, column);
}

const char *QueryResult::rawText(int row, int column) const
{
    // The pointer belongs to the result and dies with it. SQL NULL reads as an empty string here,
    // so only isNull() tells the two apart.
    return PQgetvalue(m_result.get(), row, column);
}

int QueryResult::rawLength(int row, int column) const
{
    return PQgetlength(m_result.get(), row, column);
}

QString QueryResult::text(int row, int column) const
{
    if (isNull(row, column))
        return QString();
    return QString::fromUtf8(rawText(row, column), rawLength(row, column));
}

QVariant QueryResult::value(int row, int column) const
{
    if (isNull(row, column))
        return {};
    return valueFromText(columnType(column), rawText(row, column), rawLength(row, column));
}

}   // namespace korvo
