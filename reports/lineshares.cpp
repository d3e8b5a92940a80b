/*
 * Splits each document's whole-won supply amount over its lines, so that the lines add up to the
 * document's figure. For report rows in memory, withLineShares gathers adjacent rows with equal
 * keys, has wholeWonShares split their sum and appends the shares as new columns. For queries,
 * slipLinesWithShares builds a join that adds the share as the column won, and slipTotalLines
 * builds a select on top of it.
 */
#include "reports/lineshares.h"

#include "app/core/commproc.h"
#include "platform/report/numbervalue.h"

#include <numeric>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A null amount or line number counts as zero, so one gap in the data does not spoil the
// document's sum.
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
                                 const QString &number, const QList<LineShareColumn> &columns)
{
    QStringList names = rows.columns();
    // Stored columns come first, then all shares, then the totals asked for. The values of each
    // row are appended in this same order below.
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
        // Only adjacent rows are compared, so the source must arrive sorted by the keys; a
        // document split in two would get two separate sets of shares.
        int end = first + 1;
        while (end < rows.rowCount() && sameDocument(rows, keyColumns, first, end))
            ++end;
        QList<QList<Decimal>> shares;
        QList<Decimal> totals, numbers;
        for (int r = first; r < end; ++r)
            numbers << amountOf(rows.value(r, number));
        for (const LineShareColumn &c : columns) {
            QList<Decimal> lines;
            Decimal sum(0);
            for (int r = first; r < end; ++r) {
                lines << amountOf(rows.value(r, c.line));
                sum += lines.last();
            }
            // The lines, the numbers and the resulting shares all run in row order. The tax is
            // passed as zero because only the supply is wanted.
            shares << wholeWonShares(lines, wholeWon(sum, Decimal(0)).supply, numbers);
            // Summed from the shares, not from the raw amounts, so that the total equals what the
            // lines show.
            if (!c.total.isEmpty())
                totals << std::accumulate(shares.last().cbegin(), shares.last().cend(), Decimal(0));
        }
        for (int r = first; r < end; ++r) {
            QVariantList values;
            for (int i = 0; i < stored; ++i)
                values << rows.value(r, i);
            // Shares are counted from the document's first row: if it starts at row 5, row 6 takes
            // share 1. The totals repeat on each row.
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

// The subquery is tied to one header by its four key columns, so the share is worked out over that
// document's lines alone. The text ends without an alias, which the caller must add, as
// slipTotalLines does with d. A header without lines drops out of the cross join.
QString slipLinesWithShares(const SlipKind &kind, const QString &header)
{
    QStringList key;
    for (int i = 0; i < 4; ++i)
        key << u"d."_s + kind.lineKey[i] + u" = "_s + header + u"."_s + kind.headerKey[i];
    const QString share = wholeWonShareSql(u"d."_s + kind.amount, {}, u"d."_s + kind.lineNo);
    return u" cross join lateral (select d.*, "_s + share + u" as won from "_s + kind.lineTable
           + u" d where "_s + key.join(u" and "_s) + u") "_s;
}

// The member and the date go into the text as they stand, so they must be SQL expressions such as
// $1, not bare values.
QString slipTotalLines(const SlipKind &kind, const QString &member, const QString &toDate)
{
    const QStringList &h = kind.headerKey;
    // A line is left out only when both its quantity and its share are zero; a line with an amount
    // but no quantity still counts.
    return u"select h."_s + h[0] + u" as cudtmid, h."_s + h[2] + u" as cudtdate, h."_s + h[1]
           + u" as cudtscode, coalesce(h."_s + kind.letter
           + u"mccode, '') as cudtccode,"
             " coalesce(d."_s
           + kind.quantity + u", 0) as qty, d.won as kumk from "_s + kind.headerTable + u" h"_s
           + slipLinesWithShares(kind, u"h"_s) + u"d where h."_s + h[0] + u" = "_s + member
           + u" and h."_s + h[2] + u" <= "_s + toDate + u" and (coalesce(d."_s + kind.quantity
           + u", 0) <> 0 or d.won <> 0)"_s;
}

}   // namespace korvo
