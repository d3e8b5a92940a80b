/*
 * Derives what a column can hold from its PostgreSQL type and checks values against that limit.
 * Numbers are judged by their text, counting digits on both sides of the point, so no rounding can
 * hide a digit. The checks run in the order sign, decimals, whole digits, and the first that fails
 * supplies the message.
 */
#include "platform/data/fieldlimit.h"

#include "platform/data/decimal.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr unsigned int kOidInt2 = 21, kOidInt4 = 23, kOidInt8 = 20, kOidNumeric = 1700,
                       kOidBpchar = 1042, kOidVarchar = 1043;

// Digits before the point of a number's text ("-0012.50" gives 2, "0.5" gives 0).
int wholeDigitsOf(const QString &numeric)
{
    QString whole = numeric;
    if (whole.startsWith(u'-') || whole.startsWith(u'+'))
        whole.remove(0, 1);
    if (const qsizetype dot = whole.indexOf(u'.'); dot >= 0)
        whole.truncate(dot);
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    return int(whole.size());
}

// Digits after the point that are not trailing zeros ("20.50" gives 1, "20." gives 0).
int fractionDigitsOf(const QString &numeric)
{
    const qsizetype dot = numeric.indexOf(u'.');
    if (dot < 0)
        return 0;
    QString fraction = numeric.mid(dot + 1).trimmed();
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return int(fraction.size());
}

}   // namespace

FieldLimit FieldLimit::ofColumn(unsigned int oid, int typmod)
{
    FieldLimit limit;
    switch (oid) {
    case kOidBpchar:
    case kOidVarchar:
        // The modifier is the declared length plus 4: varchar(20) arrives as 24. Without a length
        // it is -1, which gives 0, no limit.
        limit.size = typmod > 4 ? typmod - 4 : 0;
        break;
    case kOidNumeric:
        if (typmod >= 4) {
            // For numeric(15,2) the modifier is 15 * 65536 + 2 + 4 = 983046. Less 4, the upper
            // half gives 15 and the low bits 2, leaving 13 whole digits.
            const int precision = ((typmod - 4) >> 16) & 0xffff;
            limit.scale = (typmod - 4) & 0x7ff;
            limit.wholeDigits = precision - limit.scale;
            // numeric(p, p) holds only fractions: no digit may stand before the point
            if (limit.wholeDigits <= 0)
                limit.wholeDigits = -1;
        }
        break;
    case kOidInt2:
        limit.wholeDigits = 4;   // up to 32767; five digits do not always fit
        break;
    case kOidInt4:
        limit.wholeDigits = 9;
        break;
    case kOidInt8:
        limit.wholeDigits = 18;
        break;
    default:
        break;
    }
    return limit;
}

QString FieldLimit::refusal(FieldType type, const QVariant &value) const
{
    if (value.isNull())
        return {};
    if (type == FieldType::Text) {
        if (size <= 0)
            return {};
        QString text = value.toString();
        // Drops only as many blanks as needed to reach the size; blanks within it stay.
        while (text.size() > size && text.endsWith(u' '))
            text.chop(1);
        if (text.size() <= size)
            return {};
        return u"%1자까지 입력할 수 있습니다. (입력한 글자 %2자)"_s.arg(size).arg(text.size());
    }
    if (type != FieldType::Decimal && type != FieldType::Integer && type != FieldType::LargeInt)
        return {};
    QString text = value.toString();
    if (value.userType() == qMetaTypeId<Decimal>())
        text = value.value<Decimal>().toText();
    // The parsed value decides, not the minus alone, so -0 and -0.00 pass.
    if (nonNegative && text.trimmed().startsWith(u'-') && Decimal::fromText(text).sign() < 0)
        return u"0보다 작은 수는 입력할 수 없습니다."_s;
    // Trailing zeros are not counted: with scale 4, 1.50000 passes and 1.23456 is refused.
    if (exactScale && scale >= 0 && fractionDigitsOf(text) > scale)
        return scale == 0 ? u"소수점 이하는 입력할 수 없습니다. 정수로 입력하십시오."_s
                          : u"소수점 이하 %1자리까지 입력할 수 있습니다."_s.arg(scale);
    if (wholeDigits == 0)
        return {};
    // Negative marks a column of pure fractions: 0.5 passes, 1 does not.
    if (wholeDigits < 0)
        return wholeDigitsOf(text) > 0 ? u"1보다 작은 숫자만 입력할 수 있습니다."_s : QString();
    if (wholeDigitsOf(text) <= wholeDigits)
        return {};
    return u"입력할 수 있는 숫자는 정수부 %1자리까지입니다."_s.arg(wholeDigits);
}

}   // namespace korvo
