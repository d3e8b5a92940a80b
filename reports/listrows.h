#pragma once

// Small helpers of the list reports' queries and prepared rows: numbered parameters bound by
// name, numbers of a row read as decimals, and a copy of the rows that pass a test.
#include "platform/data/decimal.h"
#include "platform/report/rowsource.h"

#include <QStringList>
#include <QVariantList>

#include <functional>

namespace korvo {

// A query and its parameters, numbered in the order they were first bound.
struct BoundQuery
{
    QString sql;
    QVariantList params;
    // "$n" of the value bound under that name (bound on first use).
    QString bind(const QString &name, const QVariant &value);

private:
    QStringList m_names;
};

// A row value as a decimal: Decimal values as they are, numbers and numeric text read, null
// and anything else 0.
Decimal listDecimal(const QVariant &value);

// The rows for which keep(row) answers true, in their order.
report::RowSource listRowsWhere(const report::RowSource &rows,
                                const std::function<bool(int row)> &keep);

}   // namespace korvo
