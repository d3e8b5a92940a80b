#pragma once

#include "app/messages/mailtemplate.h"
#include "platform/data/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// The HTML form of an estimate that the member keeps as a template file, and its filling.
//
// Lines 1 to 201 and from 236 on are the page around the estimate's lines; lines 202 to 235 are
// the block written once per line. Placeholders are single characters (circled letters, digits
// and Hangul letters); every placeholder of a line is replaced, each value HTML-escaped.

// The values of one estimate line for placeholders ⓠ ⓡ ⓢ ⓣ ⓥ ⓧ ⓨ.
struct EstMailLine
{
    QString sno, name, size, unit, qty, upr, kumk;
};

// Every value of the page, keyed by its placeholder; the line placeholders outside the block take
// `currentLine`.
struct EstMailValues
{
    QString customer;   // ⓐ
    QString title;      // ⓑ
    QString place;      // ⓒ
    QString dueDate;    // ⓓ
    QString validity;   // ⓔ
    QString payment;    // ⓕ
    QString delivery;   // ⓖ
    QString company;    // ⓗ
    QString date;       // ⓘ
    QString address;    // ⓙ
    QString owner;      // ⓚ
    QString manager;    // ⓜ: the estimate's person in charge (the mail's writer)
    QString phone;      // ⓝ
    QString fax;        // ⓞ
    QString total;      // ⓟ
    QString supply;     // ①
    QString tax;        // ②
    QString sum;        // ③
    QString remarks;    // ④
    EstMailLine currentLine;
};

inline constexpr int kEstBlockFirst = 202;
inline constexpr int kEstBlockLast = 235;

// The filled page, or the reason the template cannot be used: a template of 202 to 234 lines
// ends inside the line block.
FilledTemplate fillEstimateTemplate(const QStringList &templateLines, const EstMailValues &values,
                                    const QList<EstMailLine> &lines);

// "합계금액 : 일금 " + the total in Korean words + "정  (￦" + the total formatted + ")".
QString estTotalText(const Decimal &total);

}   // namespace korvo
