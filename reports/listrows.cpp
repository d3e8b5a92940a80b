/*
 * Numbers query parameters by name, reads row values as decimals with null turned into 0, and
 * copies the rows that a predicate accepts.
 */
#include "reports/listrows.h"

#include "platform/report/numbervalue.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString BoundQuery::bind(const QString &name, const QVariant &value)
{
    qsizetype i = m_names.indexOf(name);
    // A name bound before keeps its first value and the new one is ignored. Both lists grow
    // together, so the name at index 2 is "$3".
    if (i < 0) {
        m_names << name;
        params << value;
        i = m_names.size() - 1;
    }
    return u"$%1"_s.arg(i + 1);
}

Decimal listDecimal(const QVariant &value)
{
    const Decimal d = report::numberOf(value);
    return d.isNull() ? Decimal(0) : d;
}

report::RowSource listRowsWhere(const report::RowSource &rows,
                                const std::function<bool(int row)> &keep)
{
    report::RowSource out(rows.columns());
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (!keep(r))
            continue;
        QVariantList values;
        values.reserve(rows.columns().size());
        for (int c = 0; c < rows.columns().size(); ++c)
            values << rows.value(r, c);
        out.appendRow(values);
    }
    return out;
}

}   // namespace korvo
