#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The after-service windows' rules that need no widgets.

namespace korvo {

// The kinds of a case, by asgubn: 0 "오배송", 1 "하자", 2 "교환", 3 "반품", 4 "A/S", 5 "기타".
const QStringList &asKindNames();
// The list's word for a kind: the name for 0-4, "기타" for anything else.
QString asKindName(int kind);

// The filter of both lists.
enum class AsFilter { All, Open, Done };   // "전체", "미처리", "처리완료"
// The sort of the entry window's list: "날짜순", "거래처명순", "거래처코드순".
enum class AsOrder { Date, CustomerName, CustomerCode };
// The client dataset's index fields of that order.
QString asOrderFields(AsOrder order);

// A customer's mobile number (csmshp) in the case's three parts: without its "-", the first
// three characters, then 3 + 4 characters when it has at most 10, else 4 + 4. Empty stays
// empty. The prefix is kept even when the prefix box has no such entry.
std::array<QString, 3> asMobileParts(const QString &csmshp);
// The customer's telephone as the case stores it: area code + "-" + number, or the number alone.
QString asTelephone(const QString &areaCode, const QString &number);

// A processing date the case may keep: empty, or a valid "yyyymmdd" date.
bool asProcessDateValid(const QString &text);

// The months an order lookup lists for the window's month "yyyymm": the month before and the
// month itself (January lists December of the year before).
struct AsMonthRange
{
    QString from;
    QString to;
};
AsMonthRange asOrderMonths(const QString &yyyymm);

// Whether a range of months ("yyyymm") can list anything: the start not after the end.
bool asRangeValid(const QString &from, const QString &to);

}   // namespace korvo
