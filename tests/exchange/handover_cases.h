#pragma once
// Orders whose line amounts have halves and quarters, as the hand-over to a supplier must keep
// them, with the figures the orderer's window and prints show for them: each line's whole-won
// share of the order and the whole-won supply, tax and total; and the amounts an inbox's grid
// shows.
#include "app/core/commproc.h"
#include "platform/data/decimal.h"
#include "platform/ui/datagrid.h"

#include <QAbstractItemModel>

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo::test {

struct HandOverLine
{
    const char *qty, *upr;
};

struct HandOverCase
{
    const char *name;
    QList<HandOverLine> lines;
    const char *amounts;   // the line amounts as the orderer stores them
    const char *shares;    // the line amounts as the orderer's prints show them
    const char *whole;     // supply/tax/total as the orderer's window shows them
};

inline const QList<HandOverCase> &handOverCases()
{
    static const QList<HandOverCase> cases{
        {"2.5 + 2.5", {{"1", "2.5"}, {"1", "2.5"}}, "2.5,2.5", "3,2", "5/1/6"},
        {"2.5 x 3, 2.5 x 3, 2 x 905,001.25",
         {{"3", "2.5"}, {"3", "2.5"}, {"2", "905001.25"}},
         "7.5,7.5,1810002.5",
         "8,8,1810002",
         "1810018/181002/1991020"},
        {"a single 0.5", {{"1", "0.5"}}, "0.5", "1", "1/0/1"},
    };
    return cases;
}

// A document as stored, in the terms of the case: "amounts | shares | supply/tax/total", the
// shares and the whole figures made from the stored amounts and header by the one shares
// function, as the window and the prints make them (figures without the zeros their scale
// adds: "2.50" -> "2.5").
inline QString handOverFigures(const QList<Decimal> &amounts, const QList<Decimal> &numbers,
                               const Decimal &supply, const Decimal &tax)
{
    const WholeWon won = wholeWon(supply, tax);
    QStringList stored, shares;
    for (const Decimal &a : amounts)
        stored << a.toPlainText();
    for (const Decimal &s : wholeWonShares(amounts, won.supply, numbers))
        shares << s.toPlainText();
    return stored.join(u',') + QStringLiteral(" | ") + shares.join(u',') + QStringLiteral(" | ")
           + won.supply.toPlainText() + u'/' + won.tax.toPlainText() + u'/'
           + won.total.toPlainText();
}

inline QString handOverFigures(const HandOverCase &c)
{
    return QString::fromLatin1(c.amounts) + QStringLiteral(" | ") + QString::fromLatin1(c.shares)
           + QStringLiteral(" | ") + QString::fromLatin1(c.whole);
}

// The figures `grid` shows under its caption "금액", one per line without the thousands'
// commas, joined by ",".
inline QString gridAmounts(DataGrid *grid)
{
    QAbstractItemModel *model = grid->model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("금액"))
            column = c;
    if (column < 0)
        return QStringLiteral("no column 금액");
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, column).data().toString().remove(u',');
    return shown.join(u',');
}

}   // namespace korvo::test
