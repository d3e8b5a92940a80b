#pragma once

// The transaction-statement print forms of the report runner: the A4 statement (TfrmQ201000,
// a page per statement with its full head, short head on later pages, blank rows to the totals)
// and the half page (TfrmQ201010, two copies of ten rows; a longer statement continues on
// another sheet with the totals on its last), and the same two for the statements linked to a
// sales tax invoice (TfrmQ201002, TfrmQ201012, and their older layouts with "Old").
#include "app/print/handover.h"
#include "app/print/reportrun_form.h"
#include "platform/report/report.h"
#include "platform/report/rowsource.h"
#include "reports/statement_data.h"
#include "reports/statement_request.h"

#include <QImage>

namespace korvo {

struct StatementStyle
{
    bool linked = false;   // the statements of an invoice, as one document under its date
    bool old = false;      // company names on one line, never raised
};

// What one run reads, once: the lines, the seal, the buyers' site names, the invoice totals.
struct StatementSource
{
    StatementRun run;
    StatementStyle style;
    report::RowSource lines;
    QImage seal;
    QHash<QString, QString> siteNames;   // centre runs that print the buyers' site names
    InvoiceTotals invoice;               // linked statements
    QString invoiceSite;                 // the site cell of a linked print
    PrintForm::Data data;
    QString emptyMessage;   // told when there are no rows
};
StatementSource loadStatementSource(AppContext &ctx, const PrintRequest &request, QObject *owner,
                                    StatementStyle style);

// The site cell of a statement row.
QString statementSiteText(const StatementSource &source, int row);

// A statement print form: the one report of its name over a run's rows. The A4 and the half
// page build m_report in their constructors.
class StatementForm : public PrintForm
{
public:
    report::Report *findReport(const QString &name) override;
    Data printData() const override { return m_source->data; }
    QString emptyMessage() const override { return m_source->emptyMessage; }

protected:
    StatementForm(StatementSource source, const QString &reportName);

    std::shared_ptr<const StatementSource> m_source;
    QString m_reportName;
    report::Report m_report;
};

std::unique_ptr<PrintForm> makeStatementA4(StatementSource source, const QString &reportName);
std::unique_ptr<PrintForm> makeStatementHalf(StatementSource source, const QString &reportName);

// Adds the six forms to the print-form registry.
void registerStatementPrints();

}   // namespace korvo
