/*
 * Turns typed or fetched text into the values and messages that the customers window stores or
 * shows. Bad input comes back as a flag, a default or an empty string, not as an error.
 * Registration and mobile numbers pass through digitsOf first, so separators do not affect their
 * checks.
 */
#include "master/inpcust_rules.h"

#include "app/core/commproc.h"
#include "app/core/numcheck.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // Only ASCII digits count; QChar::isDigit would let full-width ones through as well.
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

}   // namespace

CustNumber checkCustNumber(CustNumberKind kind, const QString &typed)
{
    CustNumber n;
    n.digits = digitsOf(typed);
    n.stored = typed.trimmed();
    if (kind == CustNumberKind::Business) {
        // The length is tested first, so fBizNoCheck sees exactly ten digits.
        n.valid = n.digits.size() == 10 && fBizNoCheck(n.digits);
        if (n.valid)
            n.stored = n.digits.left(3) + u'-' + n.digits.mid(3, 2) + u'-' + n.digits.mid(5);
    } else {
        // Thirteen digits 1234567890123 become 123456-7890123, the form handed to fJuminNoCheck.
        const QString joined = n.digits.left(6) + u'-' + n.digits.mid(6);
        n.valid = n.digits.size() == 13 && fJuminNoCheck(joined);
        if (n.valid)
            n.stored = joined;
    }
    return n;
}

QString custKindFilterValue(int filterIndex)
{
    switch (filterIndex) {
    case 1:
        return u"0"_s;
    case 2:
        return u"1"_s;
    case 3:
        return u"2"_s;
    default:
        return {};
    }
}

QString custKindOfMember(const QString &memberKind)
{
    bool ok = false;
    const Decimal kind = fStrToAmount(memberKind, &ok);
    // Other numbers are raised by one too; only blank or non-numeric text falls back to "1".
    if (!ok || memberKind.trimmed().isEmpty())
        return u"1"_s;
    return fFloatToStrDef(kind + Decimal(1));
}

QString custInUseMessage(const QStringList &labels)
{
    return u" 해당 거래처로 연결된 데이터가 있습니다. \r\r 작업된 내용 : "_s + labels.join(u',')
           + u"\r\r"_s + u" 연결된 데이터를 삭제후 다시 작업하십시오."_s;
}

QString homePageAddress(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    // "mailto:a" matches and is returned unchanged.
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]*:"_s);
    if (scheme.match(address).hasMatch())
        return address;
    return u"http://"_s + address;
}

QString mobileOfCompany(const QStringList &candidates)
{
    static const QStringList prefixes{u"010"_s, u"011"_s, u"016"_s, u"017"_s, u"018"_s, u"019"_s};
    for (const QString &candidate : candidates) {
        const QString digits = digitsOf(candidate);
        if ((digits.size() != 10 && digits.size() != 11) || !prefixes.contains(digits.left(3)))
            continue;
        // The middle part takes what is left: 01012345678 gives 010-1234-5678, and 0111234567
        // gives 011-123-4567.
        return digits.left(3) + u'-' + digits.mid(3, digits.size() - 7) + u'-' + digits.right(4);
    }
    return {};
}

}   // namespace korvo
