#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace korvo {

// The kinds of field values the data layer hands out. Values travel as QVariant:
//   Text, Date, DateTime -> QString   (a date column reads as "yyyymmdd")
//   Integer -> int, LargeInt -> qlonglong, Decimal -> korvo::Decimal (numeric and float columns)
//   Boolean -> bool, Bytes -> QByteArray; NULL is an invalid (default) QVariant.
enum class FieldType { Text, Integer, LargeInt, Decimal, Boolean, Bytes, Date, DateTime };

// The field type for a PostgreSQL type oid.
FieldType fieldTypeOfOid(unsigned int oid);

// A value from the server's text form.
QVariant valueFromText(FieldType type, const char *text, int length);

// A value converted to a field type (text "12.5" to Decimal, 3 to "3", ...); an empty text
// becomes NULL for every type but Text. *ok is false when the value does not fit the type.
QVariant convertValue(const QVariant &value, FieldType type, bool *ok = nullptr);

// The text form sent to the server for a value, or nothing for NULL.
std::optional<QByteArray> serverText(const QVariant &value);

// The display text of a value: Decimal as numeric text, NULL as "".
QString valueText(const QVariant &value);

bool isNullValue(const QVariant &value);

// Orders two values of one field: NULL first, then by type (numbers numerically, texts by
// code point). Returns <0, 0, >0.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive = false);

}   // namespace korvo
