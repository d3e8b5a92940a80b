#pragma once

// The slip print over a range of the report centre ("전표", TfrmQ307004): every document of one
// kind whose date and number lie in the centre's range, for the user's chosen warehouses and
// customers, each as a slip on its own pages with its own head lines, sum, remark and closing
// sentence, under the centre's head.
#include "reports/slipprint_kinds.h"

namespace korvo {

struct SlipKind;

// The rows of the range: a row per document line (per recipient and line for a request for
// quotation), columns member_mid, scode, sname, ccode, cname, yyyymmdd, no1, sno, stcode,
// stname, stsize, stunit, qty, upr, kumk, remark, iname, refer1, and the partner's customer
// code and site code (pccode, pscode) whose site name prints after the customer. Parameters:
// member, from key, to key, user. Partner and customer sites are left-joined, so a document
// whose partner has no site row prints.
SlipPrintQuery slipRangeQuery(const SlipKind &kind, const SlipPrintKind &print, bool nameOrder);

// The group of one document: the row fields whose change starts a new document.
QStringList slipRangeGroupKeys(int kind);

// The head lines of the document that starts a page.
struct SlipRangeHeadLines
{
    QString warehouse;           // "창    고 : " name, or empty
    QString customer;            // "거 래 처 : " name ["/" site], or empty
    bool warehouseLow = false;   // the warehouse line moves to the customer line's place
};
SlipRangeHeadLines slipRangeHeadLines(const QString &sname, const QString &sname1,
                                      const QString &cname);

void registerSlipRangePrint();

}   // namespace korvo
