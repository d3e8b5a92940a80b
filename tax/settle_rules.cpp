/*
 * Turns numbers and texts into the window modes, month texts, input checks, export names and
 * calendar grid of the settlement windows. Month texts are zero-padded to a fixed width because
 * the settlement queries match and order them as text. The refusal checks answer true for bad
 * input, while the month step and the calendar answer an unusable month with an empty text or an
 * empty grid instead of an error.
 */
#include "tax/settle_rules.h"

#include "app/core/commproc.h"

#include <QDate>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

SettleMode settleMode(int slipKind)
{
    SettleMode m;
    m.payables = slipKind == 25;
    if (m.payables) {
        m.kind = u"0"_s;
        m.caption = u"미지급조회 및 지급관리"_s;
        m.upperMonth = u"매입년월"_s;
        m.settleMonth = u"지급년월"_s;
        m.upperTotals = u"총미지급"_s;
        m.lowerTotals = u"월 지 급"_s;
        m.inymHeader = u"매입년월"_s;
        m.column3 = u"전월매입누계"_s;
        m.column6 = u"당월매입액"_s;
        m.column7 = u"매입누계액"_s;
        m.column8 = u"결제누계액"_s;
        m.column9 = u"미지급잔액"_s;
        m.menuEntry = u"mitmTaxTI"_s;
    } else {
        m.kind = u"1"_s;
        m.caption = u"미수금조회 및 수금관리"_s;
        m.upperMonth = u"매출년월"_s;
        m.settleMonth = u"수금년월"_s;
        m.upperTotals = u"총미수금"_s;
        m.lowerTotals = u"월 수 금"_s;
        m.inymHeader = u"매출년월"_s;
        m.column3 = u"전월매출누계"_s;
        m.column6 = u"당월매출액"_s;
        m.column7 = u"매출누계액"_s;
        m.column8 = u"수금누계액"_s;
        m.column9 = u"미수금잔액"_s;
        m.menuEntry = u"mitmTaxT"_s;
    }
    return m;
}

SettleViewMode settleViewMode(int slipKind)
{
    SettleViewMode m;
    m.payables = slipKind == 25;
    if (m.payables) {
        m.kind = u"0"_s;
        m.caption = u"지급현황/지급어음"_s;
        m.inymHeader = u"매입년월"_s;
        m.column4 = u"매 입 계"_s;
        m.column5 = u"현금결제"_s;
        m.column6 = u"어음결제"_s;
        m.column7 = u"결 제 계"_s;
        m.column8 = u"미지급잔액"_s;
        // Kind "0" is in both modes, and modeCustomersSql reads a blank cchk as "0", so customers
        // without a kind are offered for payments and for receipts.
        m.customerKinds = {u"0"_s, u"1"_s};
    } else {
        m.kind = u"1"_s;
        m.caption = u"수금현황/받을어음"_s;
        m.inymHeader = u"매출년월"_s;
        m.column4 = u"매 출 계"_s;
        m.column5 = u"현금수금"_s;
        m.column6 = u"어음수금"_s;
        m.column7 = u"수 금 계"_s;
        m.column8 = u"미수금잔액"_s;
        m.customerKinds = {u"0"_s, u"2"_s};
    }
    return m;
}

// Padding only adds zeros and cuts nothing: 2024 and 3 give "202403", but a five-digit year would
// give seven characters.
QString yearMonth(int year, int month)
{
    return QString::number(year).rightJustified(4, u'0')
           + QString::number(month).rightJustified(2, u'0');
}

QString settlementMonthAfter(int year, int month)
{
    // The year stops at 9998 so that the step from December still ends in a four-digit year, 9999.
    if (year < 1 || year > 9998 || month < 1 || month > 12)
        return {};
    return fNextMonth(yearMonth(year, month));
}

bool yearMonthRefused(const QString &yyyymm)
{
    // Length and plain ASCII digits are tested first, so the number conversions below cannot fail.
    // The year has no upper limit beyond its four digits.
    if (yyyymm.size() != 6 || !std::all_of(yyyymm.begin(), yyyymm.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        }))
        return true;
    const int month = yyyymm.mid(4, 2).toInt();
    return yyyymm.left(4).toInt() < 1900 || month < 1 || month > 12;
}

bool settleDayRefused(const QString &day, int year, int month)
{
    // The size test must come first because at() needs an existing character. isDigit also accepts
    // digits of other scripts, hence the limit of 127.
    if (day.size() != 2 || !day.at(0).isDigit() || !day.at(1).isDigit() || day.at(0).unicode() > 127
        || day.at(1).unicode() > 127)
        return true;
    // Two-digit texts sort like their numbers, so text comparison is enough: with a last day of
    // "28", "29" and "00" are both refused.
    const QString last = QString::number(fDaysInMonth(year, month)).rightJustified(2, u'0');
    return day < u"01"_s || day > last;
}

QString upperExportName(const QString &caption, int year, int month)
{
    return caption.left(10) + u"-"_s + QString::number(year) + u"-"_s + QString::number(month);
}

QString lowerExportName(const QString &caption, int year, int month)
{
    // Position 14 is the fifteenth character. A caption of 14 characters or fewer adds nothing, so
    // 2024 and 3 then give "-2024-3"; the month is not padded.
    return caption.mid(14, 8) + u"-"_s + QString::number(year) + u"-"_s + QString::number(month);
}

int CalendarLayout::shownCount() const
{
    int n = 0;
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r)
            n += cell[c][r] > 0 ? 1 : 0;
    return n;
}

CalendarLayout calendarLayout(int year, int month)
{
    CalendarLayout l;
    const QDate first(year, month, 1);
    // An impossible year or month leaves the defaults: no days, no rows and 42 hidden cells.
    if (!first.isValid())
        return l;
    l.days = first.daysInMonth();
    l.firstWeekday = first.dayOfWeek() % 7 + 1;   // Qt: Monday 1 .. Sunday 7
    // Blank cells before the first day plus the days, rounded up to whole weeks. March 2024 starts
    // on a Friday, so firstWeekday is 6 and rows is (31 + 5 + 6) / 7 = 6; a 28-day February
    // starting on a Sunday gives 4.
    l.rows = (l.days + l.firstWeekday - 1 + 6) / 7;
    for (int day = 1; day <= l.days; ++day) {
        // Counts cells from the first Sunday position, starting at 0. In March 2024 day 1 has
        // index 5, column 5 of row 0, and day 31 has index 35, column 0 of row 5. The highest
        // possible index is 36, within the 42 cells.
        const int index = l.firstWeekday - 1 + day - 1;
        l.cell[index % 7][index / 7] = day;
    }
    return l;
}

QString noteAmountText(const Decimal &amount)
{
    // A null amount is formatted as zero, so both look the same in the calendar.
    return fFormatAmountW(amount.isNull() ? Decimal(0) : amount, 15);
}

QString calendarHint(int month, int day)
{
    return QString::number(month).rightJustified(2, u'0') + u"/"_s
           + QString::number(day).rightJustified(2, u'0');
}

}   // namespace korvo
