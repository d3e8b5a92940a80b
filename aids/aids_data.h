#pragma once

#include "aids/as_rules.h"
#include "platform/data/decimal.h"
#include "platform/data/result.h"

#include <QList>
#include <QString>

#include <utility>

// Reads and writes of the business cards, the cash book and the after-service cases that are
// more than a dataset's own apply. Each call runs on the member's connection under the member's
// own rights; the server takes the member from the session where it draws numbers.

namespace korvo {

class Connection;

// The next number of an aid table: "busicard" (key ""), "cash" (key the day "yyyymmdd") or
// "asmgnt" (key the month "yyyymm"), drawn by the server's counters.
Result<int> aidNextSeq(Connection &member, const QString &table, const QString &key);

// ---- business cards

struct CardGroup
{
    QString code;
    QString name;
};
// The member's groups by code; when it has none, group "00" "업무" is made first.
Result<QList<CardGroup>> cardGroups(Connection &member, const QString &memberId);
// How many of the member's cards are in the group.
Result<int> cardsInGroup(Connection &member, const QString &memberId, const QString &code);

// ---- cash book

// Gives the kind its seeded accounts when it has none; answers whether it seeded.
Result<bool> cashSeedAccounts(Connection &member, const QString &memberId, const QString &kind);
// The sum of income minus expense of every booking before from ("yyyymmdd").
Result<Decimal> cashCarried(Connection &member, const QString &memberId, const QString &from);

struct CashRow
{
    QString cdate;
    int cseq = 0;
    QString cgubn, cicode, ciname, cbigo, cremark;
    Decimal in, out;
};
// The bookings of from..to with their account names, by date and sequence.
Result<QList<CashRow>> cashPeriod(Connection &member, const QString &memberId, const QString &from,
                                  const QString &to);

// ---- after-service cases

struct AsKey
{
    QString month;   // assyyyy
    int day = 0;     // assday
    int seq = 0;     // asseq
};

// The case list of the entry window for one month ("dstpAs"): named values :mid, :ym.
QString asMonthSql(AsFilter filter);
// The one-pick lists of the entry window: the member's customers with contact and numbers
// (:p_mid), and the received order requests of months :p_from..:p_to (:p_mid, "yyyymm").
QString asCustomerLookupSql();
QString asOrderLookupSql();

struct AsCase
{
    AsKey key;
    QString asccode, asscode, asman, asrela, ascman, aschp1, aschp2, aschp3, asctel, aseman,
        asedate;
    int asgubn = 0;
    int asend = 0;
};
// Writes a case and its two memos in one work unit. A stored case whose day changed moves
// (with its memos) first: `storedDay` is the day it has on the server, 0 for a new case.
Result<void> asSaveCase(Connection &member, const QString &memberId, const AsCase &c, int storedDay,
                        const QString &receptionMemo, const QString &processMemo);
// Deletes a case and its memos in one work unit.
Result<void> asDeleteCase(Connection &member, const AsKey &key);
// The memo of a case ("S" reception, "E" processing); '' when it has none. Reads only.
Result<QString> asMemo(Connection &member, const QString &memberId, const AsKey &key,
                       const QString &gubn);
// Copies the customer's site from the central database (korvo_as_site_copy): what it did.
Result<QString> asSiteCopy(Connection &member, const QString &ccode, const QString &scode);

// The lists of the after-service view over months from..to ("yyyymm"): the cases of a range
// ("dstpFind5", named values :mid, :from, :to), ordered as the date page shows them; the
// customers with cases in the range ("dstpFind1"); one customer's cases ("dstpFind2", also
// :ccode).
QString asRangeSql(AsFilter filter);
QString asRangeCustomersSql();
QString asRangeCustomerCasesSql(AsFilter filter);

}   // namespace korvo
