#pragma once

#include "platform/data/decimal.h"
#include "platform/data/result.h"

#include <QList>
#include <QString>

namespace korvo {

class Connection;

// The data side of the tax invoice made from delivery statements (kind 12, a sales invoice) or
// goods receipts (kind 13, a purchase invoice): the slips' stored totals, their existing links
// and the conversion itself, on the member's own connection. Every value travels as a
// parameter; the member is the session's own (korvo_tax_insert takes it from the session).

// One slip of the member: warehouse, date "yyyymmdd" and number.
struct TnsSlipKey
{
    QString scode, date, no;
    bool operator==(const TnsSlipKey &) const = default;
};

// A slip's existing link to an invoice.
struct TnsLinked
{
    TnsSlipKey slip;
    QString invoiceDate, invoiceNo;
};

// What the dialog chose; amounts are not part of it: the conversion sums the slips' whole-won
// figures.
struct TnsConversion
{
    int kind = 12;             // 12 statements, 13 goods receipts
    QString scode;             // the invoice's warehouse (the head office)
    QString date;              // invoice date "yyyymmdd"
    QString ccode;             // the slips' customer
    QString man;               // person in charge
    QString summary;           // the line's item text (적요)
    QString payKind;           // the line's payment kind (tdgubn)
    QString remark;            // tmremark
    QString partnerMid;        // tmcmid: the buying member (statements) or the supplier's
    QString partnerSite;       // tmcscode: the statement's site; empty for receipts
    QString issueDate;         // tmhdate: the server date
    QList<TnsSlipKey> slips;   // in list order; never empty
};

// What was written.
struct TnsWritten
{
    QString number;
    Decimal kumk, vat, tkumk;
};

// "1" for statements (sales), "0" for goods receipts (purchase).
QString tnsSide(int kind);

// The totals of the given slips, each slip at its whole-won supply, tax and total (wholeWon, as
// it was printed and as the period list shows it), so that the invoice made of them is the sum
// of its rows.
struct TnsTotals
{
    Decimal kumk = 0, vat = 0, tkumk = 0;
};
Result<TnsTotals> tnsSlipTotals(Connection &member, const QString &memberId, int kind,
                                const QList<TnsSlipKey> &slips);

// The links the given slips already have, in slip order.
Result<QList<TnsLinked>> tnsLinkedInvoices(Connection &member, const QString &memberId, int kind,
                                           const QList<TnsSlipKey> &slips);

// The command of the period list (slips of one customer in a period, optionally of one site of
// a statement's customer) with the columns site_scode, mdate, mno, mkumk, mvat, mtkumk (the
// slip's whole-won figures),
// site_member_mid and gubn ("발행" when linked). Parameters :mid, :ccode, :dfrom, :dto and, for
// statements, :site (empty text: every site).
QString tnsPeriodSql(int kind);

// One work unit: the header under the next number of its day (drawn inside the unit, so a
// conversion never touches an existing invoice), its one line, a link per slip (added, or an
// existing one re-pointed) and the invoiced mark on every line of the slips. The header and the
// line carry the same amounts: the sums of the slips' whole-won figures. Nothing is left when any step fails.
Result<TnsWritten> tnsConvert(Connection &member, const QString &memberId,
                              const TnsConversion &conversion);

}   // namespace korvo
