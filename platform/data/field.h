#pragma once

#include "platform/data/decimal.h"
#include "platform/data/fieldlimit.h"
#include "platform/data/values.h"

#include <QString>
#include <QVariant>

namespace korvo {

class ClientDataSet;

enum class FieldKind { Data, Calculated };

// A handle on one field of a dataset's current record (or of the record being calculated).
// It stays valid while the dataset keeps its fields (until it is opened again).
// Reading a NULL gives "" from asString(), a null Decimal, 0 from asInteger().
class Field
{
public:
    Field() = default;
    Field(ClientDataSet *dataSet, int index)
        : m_ds(dataSet)
        , m_index(index)
    { }

    bool isValid() const { return m_ds && m_index >= 0; }
    int index() const { return m_index; }
    QString name() const;
    FieldType type() const;
    FieldKind kind() const;
    int size() const;   // declared length of a character column, else 0
    // What the column holds (length, digits); a value beyond it is refused by setValue.
    FieldLimit limit() const;

    bool isNull() const;
    QVariant value() const;
    QString asString() const;
    Decimal asDecimal() const;
    int asInteger() const;
    long long asLargeInt() const;
    bool asBoolean() const;

    // Sets the value, converted to the field's type. The dataset must be editing or inserting
    // (or calculating, for a calculated field). False, with the dataset's lastError(), when
    // that is not so or the value does not fit the type.
    bool setValue(const QVariant &value);
    bool clear() { return setValue(QVariant()); }

private:
    ClientDataSet *m_ds = nullptr;
    int m_index = -1;
};

}   // namespace korvo
