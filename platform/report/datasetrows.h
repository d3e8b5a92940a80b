#pragma once

// Report rows from a client data set: its fields by name and its visible records in their current
// order (index, range and filter apply), values as the data set holds them (Decimal for numbers).
#include "platform/report/rowsource.h"

namespace korvo {
class ClientDataSet;
class QueryResult;
}

namespace korvo::report {

RowSource rowsOf(const ClientDataSet &dataSet);
// Report rows from a query's result: its columns by name, its rows in order, typed values.
RowSource rowsOf(const QueryResult &result);

}   // namespace korvo::report
