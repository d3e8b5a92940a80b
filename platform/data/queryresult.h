#pragma once

#include "platform/data/values.h"

#include <QString>
#include <QVariant>

#include <memory>

struct pg_result;

namespace korvo {

// The rows of one statement as the server sent them (owns the libpq result; move-only).
// Values are read in their text form or converted to field values (see values.h).
class QueryResult
{
public:
    QueryResult() = default;
    explicit QueryResult(pg_result *result);

    bool isValid() const { return m_result != nullptr; }
    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString &name) const;   // case-insensitive; -1 when absent
    unsigned int columnOid(int column) const;
    FieldType columnType(int column) const;
    unsigned int columnTable(int column) const;   // oid of the table the column comes from, or 0
    int columnTableColumn(int column) const;      // its attribute number there, or 0
    long long affectedRows() const;               // of INSERT/UPDATE/DELETE

    bool isNull(int row, int column) const;
    const char *rawText(int row, int column) const;
    int rawLength(int row, int column) const;
    QString text(int row, int column) const;     // NULL gives a null QString
    QVariant value(int row, int column) const;   // typed; NULL gives an invalid QVariant

    pg_result *handle() const { return m_result.get(); }

private:
    struct Clear
    {
        void operator()(pg_result *r) const;
    };
    std::unique_ptr<pg_result, Clear> m_result;
};

}   // namespace korvo
