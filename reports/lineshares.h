#pragma once

// The printed line amounts of document prints: whole-won shares of the document's whole-won
// figure, so that every printed column adds up to the total printed under it.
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
// whole-won figure, their sum rounded to the won (wholeWon). The stored columns stay as they
// are.
report::RowSource withLineShares(const report::RowSource &rows, const QStringList &keys,
                                 const QList<LineShareColumn> &columns);

}   // namespace korvo
