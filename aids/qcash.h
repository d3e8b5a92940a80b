#pragma once

#include "aids/aids_data.h"
#include "platform/report/report.h"

#include <QString>

namespace korvo {

// The period the cash window hands to its print.
struct CashPrintPeriod
{
    QString from;   // "yyyymmdd"
    QString to;
};

// Implemented by the window that runs the print (the runner's owner).
class CashPrintSource
{
public:
    virtual ~CashPrintSource() = default;
    virtual CashPrintPeriod cashPrintPeriod() const = 0;
};

// The cash book's page: title, period, the carried-forward amount, one line per booking with its
// running balance, and the totals. The rows are the stored bookings of the period.
report::Report qCashReport(const CashPrintPeriod &period, const Decimal &carried,
                           const QList<CashRow> &rows);

// Registers TfrmQcash (report "qrptQcash") with the report runner.
void registerQCash();

}   // namespace korvo
