#pragma once

// The stock movement reports of the report centre: the movement summary (a row per material,
// or per warehouse and material) and the stock ledger (every movement of the period after the
// carry-forward, with a running stock). Here: the movements counted, the queries (every value a
// parameter), the zero-row tests and the ledger's prepared rows.
#include "reports/listrows.h"

#include <QList>
#include <QString>

namespace korvo {

struct ReportCentreChoices;

// A slip kind that moves stock, with its tables and columns.
struct StockMovement
{
    int kind = 0;
    QString header, line;      // "warmast", "wardetail"
    QString date, no, ccode;   // "wmdate", "wmno", "wmccode" ("" when the slip has no customer)
    QString qty, kumk, sno;    // "wdqty", "wdkumk", "wdsno"
    QString gubn;              // the ledger's word, "입고"
    QString column;            // the summary's column prefix: w, h, s, g, l, j
    bool in = false;           // adds to stock; else takes from it
};

// Receipts (13) and returns in (15) add; deliveries (12), returns out (14), damage (18) and
// disposal (17) take away, as the stock totals count them.
const QList<StockMovement> &stockMovements();

// Q401000 / Q401001: a row per [warehouse and] material. Columns: [scode, sname,] stcode,
// stname, stsize, stunit, upr; the carry-forward before the period jjqty, jjkumk; per movement
// wqty, wkumk (receipts), hqty, hkumk (returns in), sqty, skumk (deliveries), gqty, gkumk
// (returns out), ljqty, ljkumk (damage and disposal); eqty, ekumk (in), nqty, nkumk (out) and
// the stock jgqty, jgkumk = carry-forward + in - out. Empty figures count 0. Amounts are whole
// won: a slip's lines at their whole-won shares of it, the carry-forward rounded.
BoundQuery stockSummaryQuery(bool perWarehouse, const QString &member, const QString &user,
                             const ReportCentreChoices &choices);
// Kept when the centre leaves out zero rows: a movement in the period, or stock held.
bool stockSummaryRowKept(const report::RowSource &rows, int row);

// Q402000 / Q402001: a row per movement line of the period after one carry-forward row per
// [warehouse and] material (kdate "00000000", kno "0000", gubn "이월"). Columns: [scode,
// sname,] stcode, stname, stsize, stunit, kdate, kno, gubn, juk (warehouse and customer name),
// eqty (in), nqty (out).
BoundQuery stockLedgerQuery(bool perWarehouse, const QString &member, const QString &user,
                            const ReportCentreChoices &choices);
// Kept when the centre leaves out zero rows: something came in or went out.
bool stockLedgerRowKept(const report::RowSource &rows, int row);

// The ledger's rows as printed: the query's columns and date1 ("전기이월" on the carry-forward
// row, else the date as yyyy.mm.dd), no1 (the number; empty on the carry-forward) and jea, the
// running stock of the group (the material, or warehouse and material), from 0 at its start,
// jeatext (the running stock as printed) and stlabel ("[ 시멘트 ][ 40kg ][ 포 ]").
report::RowSource stockLedgerRows(const report::RowSource &rows, bool perWarehouse);
// The group of a ledger row: its material, or its warehouse and material.
QString stockLedgerGroupKey(const report::RowSource &rows, int row, bool perWarehouse);
// The running stock as printed: with its decimals, grouped, empty for 0.
QString stockRunningText(const Decimal &stock);

}   // namespace korvo
