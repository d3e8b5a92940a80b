#pragma once

// The purchase lists of the report centre over orders and over goods receipts: one family of
// four reports, each for all warehouses (variant 0) or per warehouse (variant 1), built from one
// table of names per side. Here: the names, the queries (every value a parameter) and the
// zero-row tests on the prepared rows.
#include "reports/listrows.h"

#include <QString>

namespace korvo {

struct ReportCentreChoices;

// The names of one side of the family.
struct PurchaseListNames
{
    QString group;               // "304" orders, "307" receipts: the report codes are Q<group>...
    QString header;              // "ordmast"
    QString h;                   // its alias "om"
    QString line;                // "orddetail"
    QString d;                   // its alias "od"
    QString date, no, ccode;     // "omdate", "omno", "omccode"
    QString qty, kumk, remark;   // "odqty", "odkumk", "odremark"
    QString linePrefix;          // "ordmast_": the line's key columns
    QString carryOver;           // the yearly carry-over column, "odkumk"
    // The design names of the four reports: totals, lines, customer totals, yearly.
    QString titleTotals, titleLines, titleCustomerTotals, titleYearly;
    // Receipt lines per warehouse order the material code before the date.
    bool materialBeforeDate = false;
};

const PurchaseListNames &purchaseOrderNames();
const PurchaseListNames &goodsReceiptNames();
// The side of a report code ("Q304000" ... "Q309001"), or nullptr.
const PurchaseListNames *purchaseListNamesOf(const QString &code);

enum class PurchaseList {
    Totals,           // Q304000/Q307000: per supplier and material, period and to date
    Lines,            // Q304010/Q307010: the lines of the period
    CustomerTotals,   // Q305000/Q308000: per supplier, period and to date
    Yearly,           // Q306000/Q309000: per supplier by month of the year
};

// The report of a code and its variant; false for a code outside the family.
bool purchaseListOf(const QString &code, PurchaseList *list, bool *perWarehouse);
QString purchaseListCode(const PurchaseListNames &names, PurchaseList list, bool perWarehouse);

// The query of one report for the member and user over the centre's period and order. Columns
// (orders; receipts by their names):
//   Totals: id, [scode, ssname,] omccode, cname, stitem_stcode, stname, stsize, stunit, upr,
//           qty, kumk (the period), nqty, nkumk (everything up to the period's end)
//   Lines:  id, [scode, ssname,] omccode, cname, stitem_stcode, stname, stsize, stunit, upr,
//           omdate, omno, nqty, nkumk, odremark (empty numbers read 0)
//   CustomerTotals: [cudtscode, sname,] cudtccode, cname, qty, kumk, nqty, nkumk
//   Yearly: [scode, sname,] omccode, cname, odkumk (earlier years), dt1 ... dt12, dttot (the
//           year), total (both)
// Every amount sums the lines' whole-won shares of their slips (slipLinesWithShares), so that a
// slip counts at its printed figure in every list.
BoundQuery purchaseListQuery(const PurchaseListNames &names, PurchaseList list, bool perWarehouse,
                             const QString &member, const QString &user,
                             const ReportCentreChoices &choices);

// The figures of a row that the zero-row test reads: the row is left out when all are zero.
// None (the yearly lists): every row is kept.
QStringList purchaseListZeroFields(const PurchaseListNames &names, PurchaseList list,
                                   bool perWarehouse);
// Whether a prepared row is kept when the centre leaves out rows that are all zero.
bool purchaseListRowKept(const PurchaseListNames &names, PurchaseList list, bool perWarehouse,
                         const report::RowSource &rows, int row);

// The report's rows without those that are all zero.
report::RowSource purchaseListNonZero(const PurchaseListNames &names, PurchaseList list,
                                      bool perWarehouse, const report::RowSource &rows);

}   // namespace korvo
