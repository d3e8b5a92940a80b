/*
 * Moves field values between the server's text form, typed QVariants and display text, and orders
 * them. A column's oid picks the FieldType, valueFromText() builds the value from what the server
 * sent, convertValue() fits other input to a type, and serverText() turns a value back into text
 * for sending. They share one idea of NULL, isNullValue(), which they ask before looking at the
 * type. The functions keep no state.
 */
#include "platform/data/values.h"

#include "platform/data/decimal.h"

using namespace Qt::StringLiterals;

namespace korvo {

FieldType fieldTypeOfOid(unsigned int oid)
{
    switch (oid) {
    case 16:
        return FieldType::Boolean;
    case 17:
        return FieldType::Bytes;
    case 20:
        return FieldType::LargeInt;
    case 21:
    case 23:
    case 26:
        return FieldType::Integer;
    case 700:
    case 701:
    case 790:
    case 1700:
        return FieldType::Decimal;
    case 1082:
        return FieldType::Date;
    case 1114:
    case 1184:
        return FieldType::DateTime;
    // An oid not listed is treated as Text, so the server's text form is handed out unchanged.
    default:
        return FieldType::Text;
    }
}

QVariant valueFromText(FieldType type, const char *text, int length)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::DateTime:
        return QString::fromUtf8(text, length);
    case FieldType::Integer:
        return QByteArray::fromRawData(text, length).toInt();
    case FieldType::LargeInt:
        return QByteArray::fromRawData(text, length).toLongLong();
    case FieldType::Decimal:
        return QVariant::fromValue(Decimal::fromText(text, length));
    case FieldType::Boolean:
        return length > 0 && (text[0] == 't' || text[0] == 'T' || text[0] == '1');
    case FieldType::Bytes: {
        // raw only points into the caller's buffer, so what is returned has to be a copy of its
        // own. Hex text is decoded: \x4142 gives the two bytes "AB".
        const QByteArray raw = QByteArray::fromRawData(text, length);
        if (raw.startsWith("\\x"))
            return QByteArray::fromHex(raw.mid(2));
        return QByteArray(text, length);
    }
    case FieldType::Date: {
        // yyyy-mm-dd -> yyyymmdd
        QString s = QString::fromLatin1(text, length);
        // "2024-03-07" becomes "20240307"; text of another shape, such as "infinity", stays as it
        // is. The length is tested first, so text[4] and text[7] are read only when they exist.
        if (length == 10 && text[4] == '-' && text[7] == '-')
            s = s.left(4) + s.mid(5, 2) + s.mid(8, 2);
        return s;
    }
    }
    return {};
}

bool isNullValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // QVariant does not ask a Decimal it holds whether it is null, so that has to be done here.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().isNull();
    return false;
}

QVariant convertValue(const QVariant &value, FieldType type, bool *ok)
{
    if (ok)
        *ok = true;
    if (isNullValue(value))
        return {};
    const bool isDecimal = value.metaType() == QMetaType::fromType<Decimal>();
    const QString text = isDecimal ? value.value<Decimal>().toText() : value.toString();
    // Blank text means "no value" for these types: it gives NULL with *ok still true, unlike text
    // that does not parse, which gives NULL with *ok false. Text and Bytes keep blanks as data.
    if (type != FieldType::Text && type != FieldType::Bytes && text.trimmed().isEmpty()
        && value.metaType().id() == QMetaType::QString)
        return {};
    bool good = true;
    QVariant out;
    switch (type) {
    case FieldType::Text:
    case FieldType::DateTime:
        out = text;
        break;
    case FieldType::Date: {
        QString s = text.trimmed();
        if (s.size() == 10 && s[4] == u'-' && s[7] == u'-')
            s = s.left(4) + s.mid(5, 2) + s.mid(8, 2);
        out = s;
        break;
    }
    case FieldType::Integer: {
        const Decimal d = isDecimal ? value.value<Decimal>() : Decimal::fromText(text, &good);
        // Whole numbers only, nothing is rounded: 12.5 differs from its truncated 12 and is
        // refused. The magnitude is checked on the Decimal, before the narrowing to int could
        // change the number.
        good = good && !d.isNull() && d == d.truncate(0) && d.abs() <= Decimal(2147483647);
        out = int(d.toInt64());
        break;
    }
    case FieldType::LargeInt: {
        const Decimal d = isDecimal ? value.value<Decimal>() : Decimal::fromText(text, &good);
        good = good && !d.isNull() && d == d.truncate(0);
        out = qlonglong(d.toInt64());
        break;
    }
    case FieldType::Decimal: {
        const Decimal d = isDecimal ? value.value<Decimal>() : Decimal::fromText(text, &good);
        good = good && !d.isNull();
        out = QVariant::fromValue(d);
        break;
    }
    case FieldType::Boolean:
        if (value.metaType().id() == QMetaType::Bool) {
            out = value.toBool();
        } else {
            const QString t = text.trimmed().toLower();
            // Numbers arrive here as their text, so 1 is true and 0 is false, while 2 is refused.
            good = t == u"t"_s || t == u"true"_s || t == u"1"_s || t == u"f"_s || t == u"false"_s
                   || t == u"0"_s;
            out = t == u"t"_s || t == u"true"_s || t == u"1"_s;
        }
        break;
    case FieldType::Bytes:
        out = value.metaType().id() == QMetaType::QByteArray ? value.toByteArray() : text.toUtf8();
        break;
    }
    if (ok)
        *ok = good;
    // A value that does not fit comes back as NULL, so a caller that passes no ok cannot tell it
    // from a real NULL.
    return good ? out : QVariant();
}

std::optional<QByteArray> serverText(const QVariant &value)
{
    // NULL is the missing optional; an empty text is sent as a present, empty value.
    if (isNullValue(value))
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QByteArray(value.toBool() ? "t" : "f");
    case QMetaType::QByteArray:
        return QByteArray("\\x") + value.toByteArray().toHex();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString().toLatin1();
    default:
        break;
    }
    // Tested outside the switch because the type id of Decimal is given at run time and cannot be
    // a case label.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toText().toLatin1();
    return value.toString().toUtf8();
}

QString valueText(const QVariant &value)
{
    if (isNullValue(value))
        return QString();
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toText();
    if (value.metaType().id() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

namespace {

bool isNumber(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt
           || id == QMetaType::ULongLong || v.metaType() == QMetaType::fromType<Decimal>();
}

Decimal asDecimal(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return Decimal(v.toLongLong());
}

}   // namespace

int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    // With a NULL and b not, this is 0 - 1 = -1; two NULLs give 0.
    if (an || bn)
        return int(!an) - int(!bn);
    if (isNumber(a) && isNumber(b)) {
        const int ia = a.metaType().id(), ib = b.metaType().id();
        if ((ia == QMetaType::Int || ia == QMetaType::LongLong)
            && (ib == QMetaType::Int || ib == QMetaType::LongLong)) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            // Two comparisons instead of x - y, which could overflow for values far apart.
            return (x > y) - (x < y);
        }
        return asDecimal(a).compare(asDecimal(b));
    }
    if (isNumber(a) != isNumber(b)) {
        // A number against text typed by a user: compare as numbers when the text is one.
        bool ok = false;
        // Only the text side sets ok, so it tells whether that text was a number. Typed "10"
        // against 9 then gives 1, where comparing as text would put "10" first. Text that is no
        // number falls through to the text comparison.
        const Decimal x = isNumber(a) ? asDecimal(a) : Decimal::fromText(valueText(a), &ok);
        const Decimal y = isNumber(b) ? asDecimal(b) : Decimal::fromText(valueText(b), &ok);
        if (ok && !x.isNull() && !y.isNull())
            return x.compare(y);
    }
    if (a.metaType().id() == QMetaType::Bool && b.metaType().id() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    const int c = valueText(a).compare(valueText(b),
                                       caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return (c > 0) - (c < 0);
}

}   // namespace korvo
