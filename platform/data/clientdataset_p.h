#pragma once

// Record storage of ClientDataSet, shared by its source files.

#include "platform/data/clientdataset.h"
#include "platform/data/expression.h"
#include "platform/data/fieldlimit.h"

namespace korvo {

struct ClientDataSet::FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    FieldKind kind = FieldKind::Data;
    unsigned int tableOid = 0;   // where the column comes from, for applying
    int tableColumn = 0;
    FieldLimit limit;   // what the column holds; setting a value beyond it is refused
};

// A record. Fetched records read their values from the fetched result until they are changed;
// changed and inserted ones hold their own values. Values shared between "values" and
// "original" are copied on the next change.
struct ClientDataSet::Row
{
    int src = -1;       // row of the fetched result, or -1
    long long id = 0;   // bookmark
    UpdateStatus status = UpdateStatus::Unmodified;
    long long changeSeq = 0;                  // order of first change, for applying
    std::shared_ptr<const Values> values;     // current values, when not the fetched ones
    std::shared_ptr<const Values> original;   // values as last read or applied
    mutable std::shared_ptr<Values> calc;     // calculated fields
    mutable long long calcGeneration = 0;
};

struct ClientDataSet::AggregateDef
{
    QString name;
    QString text;
    std::shared_ptr<Expression> expr;
    mutable QVariant value;
    mutable long long generation = 0;
};

struct ClientDataSet::Change
{
    int rowIndex = -1;   // in m_rows, or -1 for a deleted row
    const Row *row = nullptr;
};

}   // namespace korvo
