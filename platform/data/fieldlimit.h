#pragma once

#include "platform/data/values.h"

#include <QString>
#include <QVariant>

namespace korvo {

// What a column can hold, read from the column's type: the length of a character column, the
// digits before the decimal point of a numeric(p, s) or integer column. Every box and grid cell
// that writes a column refuses a value beyond it with a Korean message, before the server sees
// it.
struct FieldLimit
{
    int size = 0;               // characters of varchar(n) / char(n); 0: no limit
    int wholeDigits = 0;        // digits before the point; 0: no limit
    int scale = -1;             // digits after the point the column keeps (rounded beyond); -1: any
    bool nonNegative = false;   // a quantity that cannot be below zero
    // Digits after the point beyond `scale` are refused instead of rounded: a column of whole
    // won whose cell takes what is typed as it stands.
    bool exactScale = false;

    // The limit of a column of the given PostgreSQL type oid and type modifier.
    static FieldLimit ofColumn(unsigned int oid, int typmod);
    // The limit a box or cell gives a numeric column that sets none: the widest amount the
    // company's columns (numeric(15)) and the e-invoice record hold.
    static FieldLimit defaultAmount() { return {0, kDefaultWholeDigits, -1, false}; }
    static constexpr int kDefaultWholeDigits = 15;
    // The limit of a typed quantity or unit price of a document's line: the widest amount's
    // whole digits and kFigureScale digits after the point, more refused (not rounded). The
    // stored columns set no scale; this is the one bound, chosen so that every figure a line
    // can hold is computed exactly by client and server alike: quantity x price of two such
    // figures needs at most 30 + 8 = 38 digits (Decimal's width) and the tax, a tenth of the
    // amounts, 9 digits after the point (Decimal multiplies exactly up to 20).
    static FieldLimit typedFigure() { return {0, kDefaultWholeDigits, kFigureScale, false, true}; }
    static constexpr int kFigureScale = 4;

    // Empty when the value fits; otherwise the message shown to the user, such as
    // "입력할 수 있는 숫자는 정수부 15자리까지입니다." NULL and empty text always fit; trailing
    // blanks beyond a character column's length fit (the server drops them).
    QString refusal(FieldType type, const QVariant &value) const;
};

}   // namespace korvo
