#pragma once

// The printed line amounts of document prints: whole-won shares of the document's whole-won
// figure, so that every printed column adds up to the total printed under it.
#include "app/core/slipkind.h"
#include "platform/data/decimal.h"
#include "platform/report/rowsource.h"

#include <QString>
#include <QStringList>

namespace korvo {

struct LineShareColumn
{
    QString line;    // the stored line amount
    QString share;   // the column added: the line's whole-won share
    // A column added (empty: none) holding the document's whole-won figure on each of its rows,
    // for the prints that show it before the lines (a head's total).
    QString total = {};
};

// The rows with each share column added: the rows of one document (a run of rows with equal
// `keys`) get the whole-won shares (wholeWonShares) of their line amounts of the document's
// whole-won figure, their sum rounded to the won (wholeWon); ties go to the lower line number
// (column `number`), so a line's share does not follow the order the print sorts its lines in.
// The stored columns stay as they are.
report::RowSource withLineShares(const report::RowSource &rows, const QStringList &keys,
                                 const QString &number, const QList<LineShareColumn> &columns);

// The lines of the slip `header` (the alias of the kind's header table in a FROM clause), each
// with its whole-won share of the slip (wholeWonShareSql) as the column `won`, to follow that
// header and be given an alias: " cross join lateral (select d.*, <share> as won from <lines> d
// where <the slip's key>) ". Lists that sum these count a slip at its whole-won figure, as it
// prints, whatever rows they sum it in; each slip's lines are read by its key.
QString slipLinesWithShares(const SlipKind &kind, const QString &header);
// The lines of the member's slips of a kind dated up to `toDate` (both SQL terms) as the
// customer totals count them, a line's amount its whole-won share (slipLinesWithShares): the
// columns cudtmid, cudtdate, cudtscode, cudtccode (of the header), qty and kumk. Lines without a
// quantity or an amount are left out, as the totals keep no empty row.
QString slipTotalLines(const SlipKind &kind, const QString &member, const QString &toDate);

}   // namespace korvo
