#pragma once

#include "app/lookups/hlponedialog.h"

#include <QList>

#include <utility>

class QLineEdit;

namespace korvo {

struct SignInState;

// The named lookups of the program. Each one's list (SQL text and parameters) and its usual
// columns are defined here once; a window takes them with lookupArgs, sets the headers or
// widths its screen shows where they differ, a search text, the add button, and runs fHlpOne,
// which hands back the chosen row.
enum class Lookup {
    Customer,         // the member's customers: cname, ccode, cno, cman, ctel (area code and
                      // number), cchk
    Warehouse,        // the member's warehouses: sname, scode
    WarehouseInUse,   // the same, without the ones out of use
    CustomerSite,     // the sites of one customer (a server function over the central
                      // database; the ones out of use left out): sname, scode
    User,             // the member's users in use: puname, puid
    Bank,             // the member's banks: bcode, bname
    TaxOffice,        // the tax offices: tname, tno1
    MaterialClass,    // the member's material classes: iname, icode
    Material,         // the member's materials: stname, stsize, stunit, stitem_stcode, meicode
    PaymentTerms,     // "결제조건": stsename, stsecode
    DeliveryTerms,    // "인도조건": stdename, stdecode
};

// The lookup's list for the signed-in member, with its usual columns (fields, headers,
// widths). `customer` is the customer code of a CustomerSite lookup.
HlpOneArgs lookupArgs(Lookup which, const SignInState &signIn, const QString &customer = {});

// Runs the lookup on the member's server (fHlpOne) and shows fields of the chosen row in the
// caller's boxes (field name, box). Answers whether a row was chosen; a cancel writes nothing.
// An error reading the list is returned before anything shows.
Result<bool> pickInto(AppContext &ctx, FormHost &host, const HlpOneArgs &args,
                      const QList<std::pair<QString, QLineEdit *>> &boxes);

// As pickInto, into columns of the current record of `record` (field of the row, column): the
// record goes into edit mode unless it is editing already and is left unposted for the caller.
// A column the record lacks is an error.
Result<bool> pickIntoRecord(AppContext &ctx, FormHost &host, const HlpOneArgs &args,
                            ClientDataSet &record,
                            const QList<std::pair<QString, QString>> &columns);

// The person-in-charge lookup (Lookup::User of the signed-in member, columns `widths`): the
// chosen user's name into `box`.
Result<bool> pickPerson(AppContext &ctx, FormHost &host, QLineEdit *box, const QString &widths);

}   // namespace korvo
