#include "platform/report/datasetrows.h"

#include "platform/data/clientdataset.h"

namespace korvo::report {

RowSource rowsOf(const ClientDataSet &dataSet)
{
    RowSource rows(dataSet.fieldNames());
    const int fields = dataSet.fieldCount();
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

} // namespace korvo::report
