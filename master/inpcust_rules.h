#pragma once

#include <QString>
#include <QStringList>

// The customers window's checks and conversions, without widgets.

namespace korvo {

// Kind of a customer's registration number (`cgubn`).
enum class CustNumberKind { Business, Person };

// A registration number as the user typed it, checked: digits only (dashes, blanks and other
// separators are dropped), then the business check digit (ten digits) or the resident check
// (thirteen digits). `stored` is the number in its usual form ("999-99-99999",
// "999999-9999999") when it passed, else the typed text trimmed.
struct CustNumber
{
    bool valid = false;
    QString digits;
    QString stored;
};
CustNumber checkCustNumber(CustNumberKind kind, const QString &typed);

// The kind filter of the list: "전체" (no condition), "매출/매입" ("0"), "매입" ("1"), "매출"
// ("2"). The value of `cchk` to list, or empty for all.
QString custKindFilterValue(int filterIndex);

// The customer kind (`cchk`) of a member company added online: its member kind ("0" seller,
// "1" construction company) plus one; anything else gives "1".
QString custKindOfMember(const QString &memberKind);

// The refusal of a delete: the labels of the places that use the customer, joined by ",".
QString custInUseMessage(const QStringList &labels);

// The address "바로가기" opens for a home page: the text trimmed, with "http://" in front when
// it names no scheme; empty for a blank text.
QString homePageAddress(const QString &text);

// The text-message number of a company added online: the first of the candidates that is a
// mobile number (a prefix 010, 011, 016, 017, 018 or 019 and seven or eight more digits,
// separators ignored), as prefix + "-" + middle + "-" + last four digits; empty when none is.
QString mobileOfCompany(const QStringList &candidates);

}   // namespace korvo
