#pragma once

#include "tax/taxinvoiceform.h"

namespace korvo {

// The purchase tax-invoice window ("매입 세금계산서관리"): the invoice frame for the purchase side,
// the supplier (a customer) in the issuing block. The inbox of received invoices re-runs its
// creation (reset) and opens it at the copied invoice (openAt).
class TfrmInpTax1 final : public TaxInvoiceForm
{
    Q_OBJECT
public:
    TfrmInpTax1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

}   // namespace korvo
