#pragma once

// The purchase order (TfrmQ301000, "발주서", a document per order) and the request for
// quotation (TfrmQ302000, "견적의뢰서", a document per request and recipient, addressed to it):
// one layout under the runner's page head and foot, with a document head, ruled lines and a
// closing block that sets the member's company beside the supplier. What differs between the
// two is a description (PurchaseDocLayout); the rows of both carry the same column names.
#include "app/print/handover.h"
#include "app/print/reportrun_form.h"
#include "platform/data/result.h"
#include "platform/report/rowsource.h"
#include "reports/docparts.h"

#include <QList>
#include <QStringList>

class QObject;

namespace korvo {

class AppContext;
class Connection;
struct StatementRun;

struct PurchaseDocCell
{
    QString field;
    QString mask;   // number mask; empty for text
    qreal width = 0;
};

struct PurchaseDocLayout
{
    QString code;              // "Q301000"
    bool order = false;        // the order's mark column, totals row and receiver
    QStringList groupFields;   // one document per key
    qreal headHeight = 0;
    qreal headRow = 0;
    // Rows of the document head: left label, left field, right label, right field (empty: the
    // left pair spans the row).
    QList<QStringList> headRows;
    QStringList titles;             // column titles, one per line cell
    QList<PurchaseDocCell> cells;   // line cells left to right; the last takes the rest
    qreal closingHeight = 0;
    QString leftParty, rightParty;   // "수신처" / "공급처", "갑" / "을"
    QString closingSentence;
};

const PurchaseDocLayout &purchaseOrderLayout();
const PurchaseDocLayout &quotationRequestLayout();

// Rows of the run: the window's document or the centre's range for the user's chosen warehouses
// and customers, a row per line (the request: per recipient and line), ordered by document and
// line number. Columns: mid, scode, whname, ccode, ymd, no1, sdate, man, refer1, stsename,
// stdename, title (request), tkumk, vat, odchk, upr (order), stname, stsize, stunit, qty, kumk,
// remark; the member's eno, ename, eowner, p_eaddr, entel, enfax; the supplier's cname, cowner,
// cno, caddr, ctel, cfax, cman.
Result<report::RowSource> readPurchaseOrderLines(Connection &conn, const QString &memberId,
                                                 const QString &userId, const StatementRun &run);
Result<report::RowSource> readQuotationRequestLines(Connection &conn, const QString &memberId,
                                                    const QString &userId, const StatementRun &run);

std::unique_ptr<PrintForm> makePurchaseDoc(const PurchaseDocLayout &layout, DocRun run,
                                           const QString &printDate);

void registerPurchaseDocPrints();

}   // namespace korvo
