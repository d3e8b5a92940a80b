#pragma once

#include "tax/taxlistform.h"

namespace korvo {

// "매입 세금계산서 조회": the member's purchase invoices of a period by date or by supplier,
// with sums and exports; a double click opens the invoice in "frmInpTax1".
class TfrmViwTaxI final : public TaxListForm
{
    Q_OBJECT
public:
    TfrmViwTaxI(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

}   // namespace korvo
