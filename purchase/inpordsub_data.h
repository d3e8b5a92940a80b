#pragma once

#include "platform/data/result.h"
#include "purchase/inpordsub_rules.h"

#include <QList>
#include <QString>

#include <functional>

namespace korvo {

class Connection;

// What the comparison and the order made from it read of the member's request for quotation.
struct QuotationRequest
{
    QString scode, date, no;   // the request's key (with the member)
    QString basecode, man, setcon, delicon, refer1;
};

// The request with that key of the member; an error when it is not on the server.
Result<QuotationRequest> readQuotationRequest(Connection &conn, const QString &mid,
                                              const QString &scode, const QString &date,
                                              const QString &no);
// The suppliers that answered the request (their latest estimate each), as the member's
// customers of the same business registration number; a supplier that is no customer of the
// member is not among them.
Result<QList<QuoteSupplier>> readQuoteSuppliers(Connection &conn, const QString &mid,
                                                const QuotationRequest &request);
// The request's lines with the member's materials, by line number.
Result<QList<RequestLine>> readRequestLines(Connection &conn, const QString &mid,
                                            const QuotationRequest &request);
// The lines of the answering estimates with the suppliers' materials and the member's material
// of the same name, size and unit (the first by code when there are several).
Result<QList<QuoteLine>> readQuoteLines(Connection &conn, const QString &mid,
                                        const QuotationRequest &request);

// A purchase order made from the quotation of one supplier.
struct QuotationOrder
{
    QuotationRequest request;
    QString ccode;   // the supplier's customer code
    QList<QuoteOrderLine> lines;
};

// Writes the order for `date` ("yyyymmdd") in one work unit on the connection: the header
// (written, not sent, "3"; the request's person, terms, remark and basecode; the totals of the
// lines) under the next order number, and one line per order line with the next line numbers of
// the order. `progress` hears how many lines are written. Answers the order's number; on any
// error nothing is written.
Result<QString> writeQuotationOrder(Connection &conn, const QString &mid,
                                    const QuotationOrder &order, const QString &date,
                                    const std::function<void(int)> &progress = {});

}   // namespace korvo
