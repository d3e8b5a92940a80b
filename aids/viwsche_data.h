#pragma once

#include "platform/data/result.h"

#include <QHash>
#include <QString>

// The schedule's rows: one memo per member and day, the row of the lowest sequence.

namespace korvo {

class ClientDataSet;
class ProviderConnection;

// The memos of the days of one month ("yyyymm"), by day "yyyymmdd"; days without a row are
// absent. Reads only.
Result<QHash<QString, QString>> scheduleMonth(ClientDataSet &ds, ProviderConnection &server,
                                              const QString &memberId, const QString &yyyymm);

// Writes the memo of one day: into the day's first row, or as a new row (sequence 1, title
// "일정") when the day has none. One statement, so a failure leaves the day as it was.
Result<void> scheduleSaveDay(ClientDataSet &ds, ProviderConnection &server, const QString &memberId,
                             const QString &yyyymmdd, const QString &memo);

}   // namespace korvo
