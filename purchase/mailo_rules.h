#pragma once

#include "app/messages/mailtemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// The HTML form of a purchase order that the member keeps as a template file, and its filling.
//
// Lines 163 to 193 are the block written once per order line; the lines around it are the
// page. Placeholders are single characters; every placeholder of a line is replaced, each value
// HTML-escaped (a material name keeps "<" and ">" visible as "<&nbsp;" and "&nbsp;>").

// One order line: the values of placeholders ⓜ to ⓢ.
struct OrdMailLine
{
    QString name, size, unit;
    QString qty;   // as stored
    // The unit price as stored and the amount as the line's whole-won share of the order's
    // supply (EntryForm::lineShares); both show in whole won, as the order's print shows them.
    QString upr, kumk;
    QString dueDate;   // "yyyymmdd" or empty
    QString remark;
};

// Every value of the page; the line placeholders outside the block take `currentLine`.
struct OrdMailValues
{
    QString warehouse;         // ⓐ: name, five blanks, "[code]"
    QString date;              // ⓑ: year.month.day as the window shows them
    QString number;            // ⓒ
    QString manager;           // ⓓ and ⑤
    QString total;             // ⓔ
    QString supplier;          // ⓖ
    QString dueDate;           // ⓗ: "yyyymmdd" or empty
    QString payment;           // ⓘ
    QString delivery;          // ⓙ
    QString supply;            // ㉠
    QString vat;               // ㉡
    QString remarks;           // ⓣ
    QString ownAddress;        // ⓧ
    QString ownName;           // ⓨ
    QString ownOwner;          // ①
    QString ownNumber;         // ②
    QString ownPhone;          // ③
    QString ownFax;            // ④
    QString supplierAddress;   // ⑥
    QString supplierName;      // ⑦
    QString supplierOwner;     // ⑧
    QString supplierNumber;    // ⑨
    QString supplierPhone;     // ⑩
    QString supplierFax;       // ⑪
    QString contact;           // ⑫
    QString today;             // ㉢
    OrdMailLine currentLine;
    // Sent without prices: the total, supply amount, tax and every unit price and amount stay
    // empty, in the block and outside it.
    bool withoutPrices = false;
};

inline constexpr int kOrdBlockFirst = 163;
inline constexpr int kOrdBlockLast = 193;

// The filled page, or the reason the template cannot be used: a template of 163 to 192 lines
// ends inside the line block.
FilledTemplate fillOrderTemplate(const QStringList &templateLines, const OrdMailValues &values,
                                 const QList<OrdMailLine> &lines);

}   // namespace korvo
