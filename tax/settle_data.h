#pragma once

#include "platform/data/dataaccess.h"
#include "platform/data/decimal.h"
#include "platform/data/result.h"

#include <QMap>
#include <QString>

namespace korvo {

class Connection;

// The statements of the settlement windows over invoices (taxmast, each counted at its whole-won
// supply, tax and total: taxWonJoin) and settlement rows (adjdetail). Every value is a bound parameter; the only text that varies is chosen from
// fixed lists (the ORDER BY of a sort choice, the kind test of a note list).

// The balance per customer of the invoice month `ym` ("yyyymm") for kind "0" or "1": invoices of
// earlier months (jmkumk), the month's supply, tax and totals (dtkumk, dtvat, dmkumk), invoiced
// and settled up to the month (nmkumk, nakumk) and the open rest (mjikumk); ordered by name.
// Values: p_mid, p_ym, p_kind.
QString upperListSql();
SqlValues upperListValues(const QString &mid, const QString &ym, const QString &kind);

// The settlement rows of one settlement month with the customer's name. Values: p_mid, p_yyyy,
// p_mm, p_scode, p_sucode, p_kind. `byName`: ordered by customer name, else by day.
QString settleRowsSql(bool byName);
SqlValues settleRowsValues(const QString &mid, const QString &yyyy, const QString &mm,
                           const QString &kind);
// In-memory orders of the settlement list.
QString settleRowsIndex(bool byName);

// The settlement rows of a date range ("yyyymmdd", both included) with addymd and the customer's
// name. Values: p_mid, p_from, p_to, p_kind. `byNoteNo`: ordered by note number.
QString datePageSql(bool byNoteNo);
SqlValues datePageValues(const QString &mid, const QString &from8, const QString &to8,
                         const QString &kind);

// The customers of the kinds of a mode (cchk, empty as "0"), by name. Values: p_mid, p_k1, p_k2.
QString modeCustomersSql();

// The month grid of one customer and year: rows "00", "01".."12", "13", "14" (mm, mm1) with
// mkumk, mvat, mtkumk, mhkumk, mnkumk, mhnkumk, mjikumk. Values: p_mid, p_kind, p_ccode, p_year.
QString monthGridSql();
// The settlement rows of one customer and month. Values: p_mid, p_year, p_mm, p_kind, p_ccode.
QString monthRowsSql();

// The notes of one due day ("yyyymmdd") with a non-zero note amount: receivable (kind "1") or
// payable (every other kind), the customer's name left-joined. Values: p_mid, p_date.
QString noteDaySql(bool receivable);

// The notes falling due in a month ("yyyymm"), summed per due day in one grouped statement:
// receivable (kind "1") and payable (every other kind) per day, and the month's totals. Cash
// amounts do not count; completed and disposed notes do.
struct NoteMonthSums
{
    QMap<int, Decimal> receivable, payable;
    Decimal btot{0}, gtot{0};
};
Result<NoteMonthSums> readNoteSums(Connection &conn, const QString &mid, const QString &ym);

}   // namespace korvo
