#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// What the system knows of one slip kind: its code, names, tables, key and line columns,
// providers and entry window. The one place where these names are spelled; the numbering,
// the material transfer, the slip links and the entry windows read them from here.
//
// Key lists are in key order: member, warehouse, date, number. Kinds without a warehouse in the
// key (estimates) leave the warehouse entry empty. A column a kind does not have is empty
// (requests for quotation carry no price or amount).
struct SlipKind
{
    int code = 0;             // 7, 8, 11, 12, 13, 14, 15, 17, 18, 24
    QString prefix;           // long prefix: "sup"
    QString letter;           // short letter: "s"
    QString headerTable;      // "supmast"
    QString lineTable;        // "supdetail"
    QStringList headerKey;    // "site_member_mid", "site_scode", "smdate", "smno"
    QStringList lineKey;      // "supmast_site_member_mid", ... (the header key in the lines)
    QString lineNo;           // "sdsno"
    QString displayOrder;     // "sdseq"
    QString material;         // "stitem_stcode"
    QString costItem;         // "sdicode"
    QString quantity;         // "sdqty"
    QString price;            // "sdupr"
    QString amount;           // "sdkumk"
    QString carriedOn;        // "sdchk": "1" when the line was carried into the next document
    QString state;            // "smchk" (SlipStatus)
    QString subContract;      // "smsucode"
    QString headerProvider;   // "dstpSUPM"
    QString lineProvider;     // "dstpSUPD"
    QString formName;         // entry window: "frmInpSup"
    QString menuEntry;        // its menu entry, whose Tag is the view-only right: "mitmSup"
    QString side;             // tax invoices: the trade side a window shows (the value of
                              // the key's fifth column, "1" sales, "0" purchase); else empty

    bool hasWarehouseKey() const { return !headerKey.value(1).isEmpty(); }
    QString dateColumn() const { return headerKey.value(2); }
    QString numberColumn() const { return headerKey.value(3); }
    // The line table's key: the header key followed by the line number.
    QStringList lineFullKey() const { return QStringList(lineKey) << lineNo; }
};

// Every slip kind, in code order.
const QList<SlipKind> &slipKinds();
// The kind of that code / header table / line table (case-insensitive); nullptr when none.
const SlipKind *slipKind(int code);
const SlipKind *slipKindByHeader(const QString &headerTable);
const SlipKind *slipKindByLine(const QString &lineTable);

// The kind a menu entry opens a window shared by several entries in: the status list (8
// estimates, 12 statements) and the settlement windows (25 payables, 26 receivables). The menu
// hands it as a typed value (app/host/formhandover.h); the window builds its captions and
// columns from it.
struct SlipKindChoice
{
    int kind = 0;
};

// The table prefix ("sup", long) or column letter ("s") of kinds 7, 8, 11, 12, 13 and 24; an
// empty text for every other kind, so names built from it lose their prefix.
QString fSlipPrefix(int kind, bool longForm);

}   // namespace korvo
