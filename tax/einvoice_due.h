#pragma once

#include "platform/data/result.h"
#include "tax/einvoice_rules.h"

#include <QDateTime>

#include <optional>

namespace korvo {

class Connection;

namespace einvoice {

// A removal at the service that belongs to an invoice deleted or discarded on the member's
// server: the TAX_BILL row (deleted, or marked discarded at `at`), its attached statement, and
// the buyer's notice to send once the mark is in. It is recorded in the member's own work unit
// (table taxeinvdue) and dropped when the service committed, so a commit that failed at the
// service is carried out again later.
struct DueRemoval
{
    QString key;   // b_status
    ServiceKey bill;
    std::optional<ServiceKey> deal;
    bool discard = false;
    QDateTime at;   // del_tm of the mark
    std::optional<DiscardNotice> notice;
};

// The service statements of a due removal: the statement first, then the row. Running them
// again after they once committed changes nothing.
QList<ServiceStatement> dueStatements(const DueRemoval &due);

// On the member's connection (inside the caller's work unit when there is one).
Result<void> recordDue(Connection &conn, const QString &memberId, const DueRemoval &due);
Result<QList<DueRemoval>> readDues(Connection &conn, const QString &memberId);
// Inside a work unit: holds the record until the unit ends; false when it is gone or another
// session holds it (that one carries it out).
Result<bool> claimDue(Connection &conn, const QString &memberId, const ServiceKey &bill);
// Whether this call dropped the record (false: already gone, so its notice went elsewhere).
Result<bool> dropDue(Connection &conn, const QString &memberId, const ServiceKey &bill);

}   // namespace einvoice
}   // namespace korvo
