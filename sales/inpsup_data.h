#pragma once

#include "platform/data/decimal.h"
#include "platform/data/queryresult.h"
#include "platform/data/result.h"

#include <QString>
#include <QStringList>

namespace korvo {

class Connection;

// The datasets and statements of the transaction statement window. Every value travels as a
// parameter; the texts below name their parameters (":p_mid" ...) in the order the window
// passes them.

// The key of one statement.
struct SupKey
{
    QString mid, scode, date, no;
    QString sucode = QStringLiteral("##########");
};

namespace supsql {
// The statements of one day with customer and warehouse names: :p_mid, :p_yyyymmdd.
extern const QString mast;
// The lines of one statement; a line whose material row is missing still shows, its name
// marked: :p_mid, :p_scode, :p_syyyymmdd, :p_no.
extern const QString detail;
// The latest statement day of a month: :p_mid, :p_yyyymm.
extern const QString latestDay;
// The member's warehouses, customers (with address, phone and fax put together), the
// customers' sites in the central database, the payment and delivery terms.
extern const QString site;
extern const QString cust;
extern const QString custSites;
extern const QString setcon;
extern const QString delicon;
}   // namespace supsql

// Whether the statement has history rows (it was opened by "수정").
Result<bool> supHasHistory(Connection &conn, const SupKey &key);
// Whether the buyer confirmed the statement ("0" or "6" on the server now).
Result<bool> fConfirmed(Connection &conn, const SupKey &key);
// Copies the header and every line into the history, with who and when, in one work unit.
Result<void> supWriteHistory(Connection &conn, const SupKey &key, const QString &userId);

// What a statement's delete clears besides its rows: its links to tax invoices and, when it was
// the only statement made from a received order request, the order request's carried-on flags.
// Runs before or after the statement's own rows are deleted, in the caller's work unit if any.
struct SupOrigin
{
    QString basecode, smscode, smmid;
};
Result<void> supDeleteSideRows(Connection &conn, const SupKey &key, const SupOrigin &origin);

// Delivery against order: the statements made from the same order request up to this one, and
// the rows per order position with a quantity and price column per statement (qty0, upr0, ...).
struct OrdSupView
{
    QStringList slips;   // date + number of each statement, in order
    QueryResult rows;
    QString sql;   // the query text as run (shown for support)
};
Result<OrdSupView> supOrdSupView(Connection &conn, const SupKey &key, const SupOrigin &origin);

}   // namespace korvo
