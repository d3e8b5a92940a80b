#pragma once

#include "platform/data/decimal.h"

#include <QList>
#include <QString>

// The cash book's rules that need no widgets: the seeded accounts, the day of a new booking,
// the running balance and the export's file name.

namespace korvo {

inline const QString kCashExpense = QStringLiteral("지출");
inline const QString kCashIncome = QStringLiteral("수입");

struct CashAccountSeed
{
    QString code;
    QString name;
};
// The accounts a kind ("지출" or "수입") gets when it has none.
const QList<CashAccountSeed> &cashAccountSeeds(const QString &kind);

// The day of a new booking: the server date when it lies in the period from..to (all
// "yyyymmdd"), else the period's last day, so the row stays in the list it was made in.
QString cashNewRowDate(const QString &serverDate, const QString &from, const QString &to);

// What the window may do in a period: reading and printing always; editing only while the
// period's first day is open for entry and the user may write.
struct CashLock
{
    bool canRead = true;
    bool canEdit = false;
};
CashLock cashLock(bool viewOnly, bool firstDayOpen);

// One booking as the balance sees it.
struct CashMove
{
    Decimal in;
    Decimal out;
};
// The running balance after each booking, starting at the carried-forward amount.
QList<Decimal> cashRunningBalance(const Decimal &carried, const QList<CashMove> &moves);

// "금전출납부(" + from + "-" + to + ").xls".
QString cashExportName(const QString &from, const QString &to);

}   // namespace korvo
