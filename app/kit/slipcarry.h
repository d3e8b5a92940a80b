#pragma once

#include "platform/data/decimal.h"
#include "platform/data/result.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace korvo {

class ClientDataSet;
class Connection;
class FormHost;
struct SlipKind;

// The slip transfer carries the lines of an open source slip into a new slip of the next kind:
// a request for quotation (7) into a purchase order (11), an estimate (8) into a transaction
// statement (12), a purchase order (11) into a goods receipt (13).

// What the source window hands to the transfer. Every value is given here by the source window
// itself; what a kind has not (a request's customer, an estimate's warehouse) stays empty.
struct CarrySource
{
    int kind = 0;       // 7, 8 or 11
    QString scode;      // source warehouse: the request's fmscode, the order's site_scode
    QString date, no;   // source date "yyyymmdd" and number
    QString ccode;      // source customer (empty for a request)
    QString man, setcon, delicon, cman, place, refer;
    QString fmid;             // member behind the source's partner (estimate: emfmid)
    QString siteCode;         // the estimate's site
    QString dueDate;          // the request's due date "yyyymmdd"
    QString sucode;           // the source's sub-contract code (blank: "##########")
    bool inputOrder = true;   // the source window lists its lines in input order (else by name)
    QPointer<ClientDataSet> lines;   // the source window's lines, read again after a transfer
};

// The target kind of a source kind (7 -> 11, 8 -> 12, 11 -> 13); 0 for any other.
int carryTargetKind(int sourceKind);

// The source slip's lines as the transfer lists them (lines whose material the member does not
// handle are left out): sno, stcode, icode, qty, upr, remark, brand, chk, stname, stsize,
// stunit, intcqty (the transfer quantity, empty), and the header's sucode, ccode, basecode.
// Parameters :p_mid, :p_scode (not for estimates), :p_date, :p_no.
QString carrySourceSql(const SlipKind &source);

// The new slip's header values.
struct CarryTarget
{
    QString scode, date, ccode, man, cman, refer, place, dueDate, fmid, siteCode, setcon, delicon;
};

// One line to carry: its place in the list (the target line number is the first line number
// plus the place), the source line's number, material, cost item, quantity to carry, source
// price, remark and brand.
struct CarryLine
{
    int place = 0;
    QString sno, stcode, icode;
    Decimal qty, upr;
    QString remark, brand;
};

struct CarryResult
{
    QString number;   // the new slip's number
    Decimal kumk, vat, tkumk;
};

// Writes the new slip, its lines, one link per line and the source lines' carried-on flags in
// one work unit on the connection: an error leaves nothing behind and is returned. The header
// is only ever inserted: when a slip was saved meanwhile under the number drawn, the next number
// is drawn. Lines carried from a request for quotation have no price or amount. The tax is the
// supply amount × 0.1 with the fraction dropped.
Result<CarryResult> carrySlip(Connection &conn, const QString &memberId, const CarrySource &source,
                              const CarryTarget &target, const QList<CarryLine> &lines);

// The number the next slip of the target kind, warehouse and day is expected to get (the
// number itself is drawn when the slip is written).
Result<QString> carryExpectedNumber(Connection &conn, const QString &memberId, int targetKind,
                                    const QString &scode, const QString &date);

// The window that runs the transfer ("frmTnsSlip") takes its source through this interface.
class SlipCarrier
{
public:
    virtual ~SlipCarrier() = default;
    virtual void setSource(const CarrySource &source) = 0;
};

// Opens the transfer dialog modally for the source; a program without it says so.
void pTnsSlip(FormHost &host, QWidget *parent, const CarrySource &source);

}   // namespace korvo
