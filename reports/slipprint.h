#pragma once

// The slip print ("전표"): one document of an entry window as a simple list of its lines under
// the slip-print head (app/print/reportrun_slip.h), with the warehouse and customer lines, the date
// and number, the total, the header remark and the closing sentence of its kind. A request for
// quotation prints a page group per recipient. The entry windows open it by name
// ("frmQ307003") with the document as its typed hand-over (EntryForm::openSlipPrint); it prints
// through the preview and is gone when the preview closes.
#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "app/print/handover.h"
#include "app/print/reportrun_slip.h"
#include "platform/report/report.h"
#include "platform/report/reportdocument.h"

#include <memory>

namespace korvo {

class FormRegistry;
struct SlipPrintKind;

// The report of one slip print, filled with its rows; the head is added by pPrintSlip. A
// document is a run of rows with equal `documentKeys` (empty: the one slip's keys); its lines
// print as whole-won shares of its total.
std::unique_ptr<report::Report> slipPrintReport(const PrintRequest &request,
                                                const SlipPrintKind &print, report::RowSource rows,
                                                const QString &serverDate,
                                                const QStringList &documentKeys = {});

// Reads options, approval lines and rows of the request's document and lays the print out.
// A failed query is an error; a document without rows is refused (told to the user, aborted).
Result<report::ReportDocument> slipPrintDocument(AppContext &ctx, const PrintRequest &request);

class TfrmQ307003 : public DialogForm, public TakesHandOver<PrintRequest>
{
public:
    TfrmQ307003(AppContext &ctx, FormHost &host, PrintRequest request, QWidget *parent);
    // Opened by name: the request comes as the opener's hand-over, before FormCreate.
    TfrmQ307003(AppContext &ctx, FormHost &host, QWidget *parent)
        : TfrmQ307003(ctx, host, PrintRequest{}, parent)
    { }
    void takeHandOver(const PrintRequest &request) override { m_request = request; }

    Result<void> FormCreate() override;
    // Shows the preview of the laid-out print; the form is done when it closes.
    int exec() override;

    const report::ReportDocument &document() const { return m_document; }

private:
    PrintRequest m_request;
    report::ReportDocument m_document;
};

// Registers the window "frmQ307003" (its request is the opener's typed hand-over) and
// the print form "TfrmQ307003" of the report runner.
void registerSlipPrint(FormRegistry &forms);

}   // namespace korvo
