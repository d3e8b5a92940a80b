#pragma once

#include "app/kit/slipstate.h"

#include <QString>

namespace korvo {

// What decides whether "전표추가" of a stock slip window may add a slip.
struct StockInsertInput
{
    bool viewOnly = false;        // the window's menu entry has Tag 1
    bool dateOpen = true;         // fSlipOpen of the chosen date
    bool slipShown = false;       // the chosen warehouse, date (customer, site) already has a slip
    QString scode;                // the warehouse box, trimmed
    bool withCustomer = false;    // return slips name a customer
    QString ccode;                // the customer box, trimmed
    bool customerKnown = false;   // the code is one of the member's customers
};

// Why "전표추가" adds nothing, in the order the window checks.
enum class StockInsertRefusal {
    None,
    ViewOnly,    // silent: the button is disabled
    SlipShown,   // silent: the button is disabled
    ClosedDate,
    NoWarehouse,
    NoCustomer,
    UnknownCustomer,
};

StockInsertRefusal stockInsertCheck(const StockInsertInput &input);
// The message of a refusal; empty for the silent ones. The return windows and the damage and
// disposal window word the closed date apart.
QString stockInsertMessage(StockInsertRefusal refusal, bool returnSlip);
// The question before a slip is added: the warehouse by its name, the date and the number it is
// expected to get.
QString stockInsertQuestion(const QString &warehouse, const QString &date8, const QString &number);

// The lock of a stock slip window: "전표추가" (insert) on an open date without a slip, the
// lines (gridEditable) and their deletes on an open date with a slip, "자재추가" (actions) on
// an open date; view only allows none of them. Lines are never appended in the grid.
SlipLock stockSlipLock(bool viewOnly, bool dateOpen, bool slipShown);

// The status-bar text of the line position: "※자재갯수 : 2 / 5".
QString stockLineCountText(int recNo, int count);

}   // namespace korvo
