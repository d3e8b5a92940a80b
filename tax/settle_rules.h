#pragma once

#include "platform/data/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// The pure rules of the settlement windows (payables and receivables, settlement status, note
// calendar): the two modes and their texts, the settlement month, the day check, export names
// and the calendar layout. Table-tested without widgets or a database.

// The mode of the payables/receivables window from the hand-over slip kind: 25 payables,
// anything else receivables.
struct SettleMode
{
    bool payables = true;
    QString kind;          // adjmast_admkind and taxmast.tmkind: "0" payables, "1" receivables
    QString caption;       // "미지급조회 및 지급관리"
    QString upperMonth;    // "매입년월"
    QString settleMonth;   // "지급년월"
    QString upperTotals;   // "총미지급"
    QString lowerTotals;   // "월 지 급"
    QString inymHeader;    // "매입년월": the lower column of addinym
    QString column3, column6, column7, column8, column9;
    QString menuEntry;   // whose Tag is the user's right: mitmTaxTI / mitmTaxT
};
SettleMode settleMode(int slipKind);

// The mode of the settlement status window.
struct SettleViewMode
{
    bool payables = true;
    QString kind;
    QString caption;   // "지급현황/지급어음"
    QString inymHeader;
    QString column4, column5, column6, column7, column8;
    QStringList customerKinds;   // customer.cchk (empty read as "0"): {"0","1"} / {"0","2"}
};
SettleViewMode settleViewMode(int slipKind);

// The warehouse and sub-contract code of every settlement row these windows write.
inline constexpr char16_t kSettleAnyCode[] = u"##########";

// "yyyymm" of a year and month.
QString yearMonth(int year, int month);
// The settlement month that follows the invoice month: December gives January of the next year.
// Empty when year or month is out of range.
QString settlementMonthAfter(int year, int month);

// Whether a "yyyymm" text is refused: six digits, a year from 1900 and a month from 01 to 12.
bool yearMonthRefused(const QString &yyyymm);

// Whether the day text of a new settlement row is refused: it must be two digits from "01" to
// the last day of the settlement month.
bool settleDayRefused(const QString &day, int year, int month);

// Export names (without folder or ending). The kit turns "/" into "_".
// The upper list: caption's first ten characters + "-" + year + "-" + month as shown.
QString upperExportName(const QString &caption, int year, int month);
// The settlement list: caption's characters 15 to 22 + "-" + year + "-" + month.
QString lowerExportName(const QString &caption, int year, int month);

// --- the note calendar

// The 42 cells of a month, column (Sunday first) by row: the day shown, or 0 for a hidden
// cell; and the number of week rows used (4 to 6).
struct CalendarLayout
{
    int days = 0;
    int rows = 0;
    int firstWeekday = 1;   // 1 Sunday .. 7 Saturday
    int cell[7][6] = {};    // [column 0..6][row 0..5]
    int dayAt(int column, int row) const { return cell[column][row]; }
    int shownCount() const;
};
CalendarLayout calendarLayout(int year, int month);

// A note amount as the calendar shows it: "#,###" (zero blank), blanks in front up to 15.
QString noteAmountText(const Decimal &amount);
// The hint of a shown cell: "MM/DD".
QString calendarHint(int month, int day);

}   // namespace korvo
