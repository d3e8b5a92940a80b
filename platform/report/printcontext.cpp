/*
 * Looks up fields and sums for the row being laid out, using sources the layout has set and this
 * class does not own.
 */
#include "platform/report/printcontext.h"

#include "platform/data/values.h"

namespace korvo::report {

QVariant PrintContext::field(const QString &name) const
{
    if (m_subRows && m_subRow >= 0) {
        const int column = m_subRows->columnIndex(name);
        // A sub-row column hides a main-row field of the same name, even when its value is null.
        if (column >= 0)
            return m_subRows->value(m_subRow, column);
    }
    if (m_rows && m_row >= 0)
        return m_rows->value(m_row, name);
    return {};
}

QString PrintContext::text(const QString &name) const
{
    return valueText(field(name));
}

Decimal PrintContext::sumValue(const QString &name) const
{
    if (!m_sums)
        return {};
    return m_sums->value(name);
}

}   // namespace korvo::report
