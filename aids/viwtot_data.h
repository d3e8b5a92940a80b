#pragma once

#include "platform/data/dataaccess.h"

#include <QString>

// The queries of the sales and purchase calendar. Table and column names come from a fixed
// table; the member, month and day travel as parameters.

namespace korvo {

enum class TotBasis { Statements, TaxInvoices };   // 거래명세서/입고 기준, 세금계산서 기준
enum class TotSide { Sales, Purchases };           // 매출, 매입

struct TotQuery
{
    QString sql;
    SqlValues values;
};

// 건별: one row per date and customer (sdate, ccode, cname, ccno, tkumk), ordered by date.
TotQuery totMonthByCustomer(TotBasis basis, TotSide side, const QString &memberId,
                            const QString &yyyymm);
// 금액별: one row with b01.. / g01.. up to the month's length, btot, gtot and tkumk 0.
TotQuery totMonthByAmount(TotBasis basis, const QString &memberId, const QString &yyyymm,
                          int monthLength);
// The documents of one side on one day (tkumk, cname), by customer code and number;
// nonZeroOnly leaves out documents whose total is zero.
TotQuery totDayDocuments(TotBasis basis, TotSide side, const QString &memberId,
                         const QString &yyyymmdd, bool nonZeroOnly);

}   // namespace korvo
