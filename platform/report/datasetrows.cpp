/*
 * Fills a RowSource cell by cell from a client data set or a query result: the column names go in
 * first, then one list of values per row, built in column index order.
 */
#include "platform/report/datasetrows.h"

#include "platform/data/clientdataset.h"
#include "platform/data/queryresult.h"

namespace korvo::report {

RowSource rowsOf(const ClientDataSet &dataSet)
{
    RowSource rows(dataSet.fieldNames());
    const int fields = dataSet.fieldCount();
    // An inactive data set contributes no rows, and its record count is not asked for.
    const int count = dataSet.isActive() ? dataSet.recordCount() : 0;
    for (int r = 0; r < count; ++r) {
        QVariantList values;
        values.reserve(fields);
        for (int f = 0; f < fields; ++f)
            values.append(dataSet.valueAt(r, f));
        rows.appendRow(values);
    }
    return rows;
}

RowSource rowsOf(const QueryResult &result)
{
    QStringList columns;
    // With an invalid result both counts are zero, so the source has neither columns nor rows.
    const int count = result.isValid() ? result.columnCount() : 0;
    for (int c = 0; c < count; ++c)
        columns.append(result.columnName(c));
    RowSource rows(columns);
    const int rowCount = result.isValid() ? result.rowCount() : 0;
    for (int r = 0; r < rowCount; ++r) {
        QVariantList values;
        values.reserve(count);
        for (int c = 0; c < count; ++c)
            values.append(result.value(r, c));
        rows.appendRow(values);
    }
    return rows;
}

}   // namespace korvo::report
