#pragma once

#include <QString>

namespace korvo {

class FormHost;

// The one rule for what an inbox or dialog writes from a partner's document (a confirmed copy and
// its statement, an estimate answering a request, a goods receipt, a purchase invoice): the user
// needs the full right (Tag 0) on the menu entry of the window whose documents are written. A
// view-only right (1) and no access (2) both refuse.
struct MadeDocument
{
    QString menuEntry;   // "mitmSup"
    QString what;        // "거래명세서를", the object of the refusal text
};

// The documents the inboxes write, by the window that writes them.
MadeDocument madeStatement();         // 거래명세서 (a request's copy and its statement)
MadeDocument madeEstimate();          // 견적서 (the answer to a request for quotation)
MadeDocument madeGoodsReceipt();      // 입고전표 (from a supplier's statement)
MadeDocument madePurchaseInvoice();   // 세금계산서(매입) (from a supplier's invoice)

// Whether the user may write `made` (no message).
bool mayWrite(const FormHost &host, const MadeDocument &made);
// The same, telling the user "<what> 작성할 권한이 없습니다." when not.
bool checkMayWrite(const FormHost &host, const MadeDocument &made);

}   // namespace korvo
