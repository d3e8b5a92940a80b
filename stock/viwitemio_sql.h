#pragma once

#include "platform/data/dataaccess.h"
#include "platform/data/decimal.h"

#include <QString>

namespace korvo {

// The queries of the three stock movement views ("자재수불현황", its detail and the yearly
// view). Stock and period movements come from the server's carried-forward stock
// (korvo_stock_carry), so their cost does not grow with the years of history; the customer
// pages read cudtotal. One stock formula everywhere: receipts + returns in − deliveries −
// returns out − disposal − damage (13 + 15 − 12 − 14 − 17 − 18), opening and target stock
// (meitemjaego) counted once per material. Quantities come as numeric columns.
//
// Each function answers the SQL text and its named values; equal texts and values mean an
// unchanged query (the views' reload rule).
struct StockQuery
{
    QString sql;
    SqlValues values;

    bool operator==(const StockQuery &other) const;
};

// The movement view's pages: 0 all warehouses, 1 one customer, 2 one warehouse. Dates are
// "yyyymmdd"; a start after the end gives the stock before the start and no movements.
// Columns: stcode, stname, stsize, stunit and q0 (previous-day stock), q11, q13, q15, q12, q14,
// q17 (disposal + damage), q20 (current stock), q1 (target stock); page 1: q11, q13, q15, q12,
// q14, q1113 (ordered, not yet received). Pages 0 and 2 also list a material that has only
// opening or target stock.
StockQuery stockIoQuery(int page, const QString &mid, const QString &from, const QString &to,
                        const QString &code);

// The detail view of one material: the opening stock row "기초재고", the carried-forward row
// "이월" (the movement balance before the start, when the material has totals before it) and
// the slip lines of the six stock kinds in the period. scode empty: every warehouse.
// Columns: jjdate (the line's date "yyyymmdd", else the row's word), jno, sname, const, gubn,
// qty, qin, qout.
StockQuery stockIoDetailQuery(const QString &mid, const QString &stcode, const QString &from,
                              const QString &to, const QString &scode);
// The material's target stock (column jaego), of one warehouse when scode is not empty.
StockQuery stockIoTargetQuery(const QString &mid, const QString &stcode, const QString &scode);

// The yearly view's movements (radio buttons rb1 .. rb7): 0 deliveries + returns out + disposal
// + damage (on the customer page deliveries + returns out), 1 receipts + returns in,
// 2 receipts, 3 returns in, 4 deliveries, 5 returns out, 6 disposal + damage (not on the
// customer page: no customer has them).
enum class YearMovement { Out, In, Receipts, ReturnsIn, Deliveries, ReturnsOut, Losses };
// Rows per material with a name: q0 (earlier years), q1 .. q12 (months), q13 (q0 + the year).
// page as in stockIoQuery; code the customer (page 1) or warehouse (page 2).
StockQuery stockYearQuery(int page, YearMovement movement, const QString &mid, const QString &year,
                          const QString &code);

// A row of the warehouse pages drawn red: a target stock that is not zero and a current stock
// below it (a null figure counts 0).
bool stockBelowTarget(const Decimal &current, const Decimal &target);

// The day after a "yyyymmdd" date, in the same form (empty for an invalid date).
QString stockNextDay(const QString &ymd);

}   // namespace korvo
