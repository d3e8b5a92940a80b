#pragma once

#include "platform/data/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The small routines that every window calls: blank and number tests, amounts and their formats,
// pads, month arithmetic, splitting, byte-exact cuts of Korean text, the telephone-number check.
// None keeps state. Amounts are exact decimals.

namespace korvo {

// Empty, or only blanks (code 32; a tab is not a blank).
bool fIsBlank(const QString &text);
// Not blank and every character a digit 0-9.
bool fIsNumber(const QString &text);

// The amount in a text: 0 for a blank text; otherwise blanks, "#", ",", the letters A-Z and
// a-z and "[", "]", "{", "}" are dropped and the rest (at most 22 characters) is read as a
// decimal number. Anything else (a won sign, two points) is no number: null, *ok false.
Decimal fStrToAmount(const QString &text, bool *ok = nullptr);
// The amount without its fraction (toward zero).
Decimal fTruncAmount(const Decimal &amount);
// "#,##0.##"; empty for 0.
QString fFormatAmount(const Decimal &amount);
// The amounts of a document as they leave the company (prints, the tax office's workbook, the
// e-invoice record): whole won as the windows show them, supply and tax rounded half away from
// zero and the total their sum, so that supply + tax = total wherever they appear. The stored
// amounts keep their decimals. Null counts as 0.
struct WholeWon
{
    Decimal supply, tax, total;
};
WholeWon wholeWon(const Decimal &supply, const Decimal &tax);
// The whole-won amounts of a document's lines (their supply amounts, or their taxes) that add up
// to the document's whole-won figure `whole` (from wholeWon): each line is rounded down to the
// won, then the won still missing go one each to the lines with the largest fractions, the lower
// line number (`numbers`, one per line) first on a tie, so that a line gets the same share
// whatever order the lines come in. Lines whose sum differs from the document by more than
// their rounding (stored data that do not add up) are each rounded alone. Null counts as 0; the
// stored amounts keep their decimals.
QList<Decimal> wholeWonShares(const QList<Decimal> &lines, const Decimal &whole,
                              const QList<Decimal> &numbers);
// The server's twin of wholeWonShares for a query over slip lines: the expression of a line's
// whole-won share of its document, where `amount` is the line's amount, `document` the columns
// of its document's key (comma-separated; none: the rows are one document) and `number` its
// line number. The query must hold every line of each document it shares.
QString wholeWonShareSql(const QString &amount, const QString &document, const QString &number);
// The server's twin of wholeWon for statements that sum invoices: the join
// "cross join lateral korvo_whole_won(<invoice>.tmkumk, <invoice>.tmvat) <won>", which gives each
// invoice row of taxmast (alias `invoice`) its whole-won supply, tax and total as <won>.supply,
// <won>.tax and <won>.total. Lists, footers and balances sum these, never the stored decimals.
QString taxWonJoin(const QString &invoice, const QString &won);
// The server's whole-won total (korvo_whole_won) of a document's stored supply amount and tax,
// for a list's total column: "(select total from korvo_whole_won(<supply>, <tax>))". Beside the
// supply and tax columns shown whole, a row's total is then their sum, as the document's print
// and window show it (1,810,017.5 + 181,001.75 totals 1,991,020, not 1,991,019).
QString wholeWonTotalSql(const QString &supply, const QString &tax);
// A document's header totals from its lines, the one statement of them in the client (the entry
// windows, the price dialog, the receipt made from a received statement all take it; the
// server's twin is korvo_header_totals, which its check and its own writers use): supply the
// sum of the line amounts, tax a tenth of it exactly, total the two added. The one exception: a
// document carried from an earlier one keeps the tax with its fraction dropped until its lines
// next change, so a `heldTax` (the tax the header holds, or that the document it is made from
// states) that is the tenth with its fraction dropped stays. Null counts as 0; no held tax
// gives the tenth.
struct HeaderTotals
{
    Decimal supply, tax, total;
};
HeaderTotals headerTotals(const Decimal &supply, const Decimal &heldTax = Decimal());
// The totals of a document carried from an earlier one: the tax with its fraction dropped.
HeaderTotals carriedTotals(const Decimal &supply);
// "0" for an empty text; otherwise the amount of the trimmed text as "#,##0", prefixed with
// blanks up to width characters. Text that is no number gives "" and *ok false.
QString fFormatNumW(const QString &text, int width, bool *ok = nullptr);
// "#,###" (0 gives an empty text), prefixed with blanks up to width characters.
QString fFormatAmountW(const Decimal &amount, int width);
// The amount of the text as "###,###,###,##0.##". Text that is no number gives "", *ok false.
QString fFormatAmountL(const QString &text, bool *ok = nullptr);
// The shortest text of the amount ("12.5"); "0" for a null amount.
QString fFloatToStrDef(const Decimal &amount);

// The text, prefixed with blanks up to width characters (not trimmed).
QString fRightAlign(const QString &text, int width);
// The trimmed text, prefixed (fLPad) or followed (fRPad) by pad until it is length characters
// long; a longer text stays as it is.
QString fLPad(const QString &text, int length, const QString &pad);
QString fRPad(const QString &text, int length, const QString &pad);
// "0" for an empty text; otherwise the text without every ch, trimmed.
QString fDelChar(const QString &text, QChar ch);
// The text without every character that occurs in chars.
QString fRemoveChars(const QString &text, const QString &chars);
// The last n characters.
QString fRightStr(const QString &text, int n);
// count bytes of the text in the Korean code page from byte index (1-based), never splitting a
// double-byte character: a start on a second byte moves one byte back, a character cut at the
// end becomes a blank; the result is trimmed.
QString fCopyB(const QString &text, int index, int count);
// Splits at delimiter: "a;;b" gives a, "", b; "a;b;" gives a, b, ""; no delimiter gives the
// whole text as the one item.
QStringList fSplit(const QString &text, const QString &delimiter);

// Month arithmetic on "yyyymm" (empty for a text that is not six digits).
QString fPrevMonth(const QString &yyyymm);
QString fNextMonth(const QString &yyyymm);
bool fIsLeapYear(int year);
// Days of the month (1-12; 0 for any other month).
int fDaysInMonth(int year, int month);
// day, or the real length of the month when day passes the month's nominal length (30 for
// April, June, September, November, 28 for February, 31 for the others).
int fDayClamp(int year, int month, int day);
// Today's date of this computer, "yyyymmdd".
QString fTodayYMD();
// Whether the text is a date: "yyyy.m.d" with "." "/" or "-" between the parts, or "yyyymmdd".
bool fIsDate(const QString &text);
// The date of "yyyymmdd"; the server date serverDate ("yyyymmdd") when the text is blank or
// not a valid date.
QDate fDate8ToDate(const QString &text, const QString &serverDate);

// 1 when the text holds any character other than the letters A-Z, a-z and the digits 0-9
// (so Korean characters count), else 0.
int fHasSpecialChar(const QString &text);
// Telephone number: 0 valid; 1 all one digit; 2 not only digits; 3 fewer than 7 or more than
// 11 digits; 4 blank. Blanks, "-", ")" and "." are ignored.
int fCheckPhoneNo(const QString &text);

}   // namespace korvo
