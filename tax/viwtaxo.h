#pragma once

#include "tax/taxlistform.h"

class QPushButton;

namespace korvo {

// "매출 세금계산서 조회": the member's sales invoices of a period by date or by customer, with
// sums and exports; a double click opens the invoice in "frmInpTax". "국세청 일괄제출 Excel"
// writes the period's invoices as the tax office's bulk-issue workbook (.xls): six empty rows,
// then one row per invoice by date and number, in layout 1 (59 columns) up to 100 invoices and
// layout 2 (51, without the supplier's columns) above.
class TfrmViwTaxO : public TaxListForm
{
    Q_OBJECT
public:
    TfrmViwTaxO(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // "국세청 일괄제출 Excel": the question, the rows, the workbook, the closing message. Answers
    // the local path written, "" when nothing was written.
    QString agbHometaxClick();

    QPushButton *agbHometax = nullptr;
    ClientDataSet cdsExcell;
    DataGrid *DBAdvGrid1 = nullptr;   // hidden: the workbook's rows, no header

protected:
    // The same window under another form name (the older flow's twin).
    TfrmViwTaxO(AppContext &ctx, FormHost &host, const QString &formName, QWidget *parent);
};

}   // namespace korvo
