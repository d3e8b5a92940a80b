#include "reports/lineshares.h"

#include "app/core/commproc.h"
#include "platform/report/numbervalue.h"

#include <numeric>

namespace korvo {

namespace {

Decimal amountOf(const QVariant &value)
{
    const Decimal d = report::numberOf(value);
    return d.isNull() ? Decimal(0) : d;
}

bool sameDocument(const report::RowSource &rows, const QList<int> &keys, int a, int b)
{
    for (int k : keys)
        if (rows.value(a, k) != rows.value(b, k))
            return false;
    return true;
}

}   // namespace

report::RowSource withLineShares(const report::RowSource &rows, const QStringList &keys,
                                 const QList<LineShareColumn> &columns)
{
    QStringList names = rows.columns();
    for (const LineShareColumn &c : columns)
        names << c.share;
    for (const LineShareColumn &c : columns)
        if (!c.total.isEmpty())
            names << c.total;
    const int stored = int(rows.columns().size());
    QList<int> keyColumns;
    for (const QString &k : keys)
        keyColumns << rows.columnIndex(k);

    report::RowSource result(names);
    // Each document's rows, then each column's shares over them.
    for (int first = 0; first < rows.rowCount();) {
        int end = first + 1;
        while (end < rows.rowCount() && sameDocument(rows, keyColumns, first, end))
            ++end;
        QList<QList<Decimal>> shares;
        QList<Decimal> totals;
        for (const LineShareColumn &c : columns) {
            QList<Decimal> lines;
            Decimal sum(0);
            for (int r = first; r < end; ++r) {
                lines << amountOf(rows.value(r, c.line));
                sum += lines.last();
            }
            shares << wholeWonShares(lines, wholeWon(sum, Decimal(0)).supply);
            if (!c.total.isEmpty())
                totals << std::accumulate(shares.last().cbegin(), shares.last().cend(), Decimal(0));
        }
        for (int r = first; r < end; ++r) {
            QVariantList values;
            for (int i = 0; i < stored; ++i)
                values << rows.value(r, i);
            for (const QList<Decimal> &s : std::as_const(shares))
                values << QVariant::fromValue(s[r - first]);
            for (const Decimal &t : std::as_const(totals))
                values << QVariant::fromValue(t);
            result.appendRow(values);
        }
        first = end;
    }
    return result;
}

}   // namespace korvo
