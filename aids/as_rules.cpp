/*
 * Holds the pure rules behind the after-service windows: words for kinds, sort fields, splitting
 * and joining phone numbers, and checks on dates and months. Each function works from its
 * arguments alone, so they can be called in any order.
 */
#include "aids/as_rules.h"

#include "app/core/commproc.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace korvo {

const QStringList &asKindNames()
{
    static const QStringList names = {u"오배송"_s, u"하자"_s, u"교환"_s,
                                      u"반품"_s,   u"A/S"_s,  u"기타"_s};
    return names;
}

QString asKindName(int kind)
{
    return kind >= 0 && kind <= 4 ? asKindNames().at(kind) : u"기타"_s;
}

QString asOrderFields(AsOrder order)
{
    switch (order) {
    case AsOrder::CustomerName:
        return u"cname;asccode;assyyyy;assday;asseq"_s;
    case AsOrder::CustomerCode:
        return u"asccode;assyyyy;assday;asseq"_s;
    case AsOrder::Date:
        break;
    }
    return u"assyyyy;assday;asseq"_s;
}

std::array<QString, 3> asMobileParts(const QString &csmshp)
{
    // "010-1234-5678" has 11 characters left and gives 010, 1234, 5678; "011-234-5678" has 10 and
    // gives 011, 234, 5678. Characters after the eleventh are dropped.
    const QString digits = QString(csmshp).remove(u'-').trimmed();
    if (digits.isEmpty())
        return {};
    if (digits.size() <= 10)
        return {digits.left(3), digits.mid(3, 3), digits.mid(6, 4)};
    return {digits.left(3), digits.mid(3, 4), digits.mid(7, 4)};
}

QString asTelephone(const QString &areaCode, const QString &number)
{
    if (areaCode.trimmed().isEmpty())
        return number.trimmed();
    return areaCode.trimmed() + u'-' + number.trimmed();
}

bool asProcessDateValid(const QString &text)
{
    const QString date = text.trimmed();
    if (date.isEmpty())
        return true;
    // The length check comes first, and fromString then rejects days that do not exist, such as
    // "20230229".
    return date.size() == 8 && fIsNumber(date) && QDate::fromString(date, u"yyyyMMdd"_s).isValid();
}

AsMonthRange asOrderMonths(const QString &yyyymm)
{
    return {fPrevMonth(yyyymm), yyyymm};
}

bool asRangeValid(const QString &from, const QString &to)
{
    // Text comparison is enough, since six-character "yyyymm" values sort by time.
    return from.size() == 6 && to.size() == 6 && from <= to;
}

}   // namespace korvo
