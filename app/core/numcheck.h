#pragma once

#include "platform/data/decimal.h"

#include <QDate>
#include <QString>

// Check digits of the two Korean registration numbers, amounts in Korean words and conversions
// between "yyyymmdd" text and dates.

namespace korvo {

// Business registration number: exactly ten digits (no hyphens) with a correct check digit.
bool fBizNoCheck(const QString &text);
// Resident registration number: six digits, one separator (not examined), seven digits, a
// correct check digit, and a first digit after the separator from 1 to 4 (born in the 1900s:
// 1, 2; from 2000 on: 3, 4).
bool fJuminNoCheck(const QString &text);
// A whole amount in Korean words ending in "원" ("일만이천삼백사십오원"; 0 gives "원"; a
// negative amount starts with "-"). Amounts with a fraction, null, or of more than twelve
// characters have no words: the result is empty.
QString fNumToHangul(const Decimal &amount);
// The date of an all-digit text whose first eight characters are a valid "yyyymmdd"; an invalid
// QDate (no valid date) for anything else, the year 0000 included.
QDate fDate8Check(const QString &text);
// The date as "yyyymmdd"; empty for an invalid date.
QString fDateToStr8(const QDate &date);
// The text with every ch replaced by replacement.
QString fReplaceChar(const QString &text, QChar ch, const QString &replacement);

}   // namespace korvo
