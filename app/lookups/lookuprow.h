#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace korvo {

class ClientDataSet;

// The row a lookup's user chose: each field of the list with its value as text. Field names
// compare without regard to case.
class LookupRow
{
public:
    void set(const QString &field, const QString &value)
    {
        m_values.insert(field.toLower(), value);
    }
    bool has(const QString &field) const { return m_values.contains(field.toLower()); }
    // The value of a field; empty when the list has no such field.
    QString value(const QString &field) const { return m_values.value(field.toLower()); }

private:
    QHash<QString, QString> m_values;
};

// The current record of an open dataset as a lookup row (every field; empty values on an empty
// dataset).
LookupRow lookupRowOf(ClientDataSet &source);

}   // namespace korvo
