#pragma once

// What the slip print knows of each document kind it prints: the report id of the member's
// print options, the word of the closing sentence, the header's remark column and whether unit
// prices and amounts print. With the slip kinds (app/core/slipkind.h) it makes the row query, the
// date-and-number text and the warehouse and customer lines of the page head. Pure functions.
#include "app/print/handover.h"

#include <QString>
#include <QVariantList>

namespace korvo {

struct SlipKind;

struct SlipPrintKind
{
    int code = 0;
    QString reportId;       // rptinfo_ricode of the print options
    QString word;           // "상기와 같이 [" word "] 합니다."
    QString remarkColumn;   // the header's remark, printed in the totals block
    bool priced = true;     // unit price and amount from the lines; else printed as 0
};

// The nine kinds the slip print takes ("7", "8", "11" ... "15", "17", "18"); nullptr for others.
const SlipPrintKind *slipPrintKind(int code);

struct SlipPrintQuery
{
    QString sql;
    QVariantList params;
};

// The rows of one document: a row per line (per recipient and line for a request for
// quotation), columns member_mid, scode, sname, ccode, cname, yyyymmdd, no1, refer1, sno,
// remark, stcode, stname, stsize, stunit, qty, upr, kumk, iname. The document is found by its
// key (member, warehouse, date, number); material, cost item, warehouse and recipient are joined
// so that no line drops: a material missing from the member's list prints its code.
SlipPrintQuery slipPrintQuery(const SlipKind &kind, const SlipPrintKind &print,
                              const PrintRequest &request, const QString &memberId);

// "2011년 03월 05일  [ 0002 ]" from "201103050002".
QString slipPrintDateNoText(const QString &dateNo);
// "상기와 같이 [입고] 합니다."
QString slipPrintClosing(const SlipPrintKind &print);

// The warehouse and customer lines of the page head. `recipient` is the customer of the page
// (a request for quotation prints a group per recipient).
struct SlipPrintHeadLines
{
    QString warehouse;           // "창    고 : " name, or empty
    QString customer;            // "거 래 처 : " name ["/" site], or empty
    bool warehouseLow = false;   // no customer: the warehouse line takes the customer line's place
};
SlipPrintHeadLines slipPrintHeadLines(const PrintRequest &request, int kind,
                                      const QString &recipient);

}   // namespace korvo
