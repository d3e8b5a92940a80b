#pragma once

#include "stock/stockslipform.h"

namespace korvo {

// "반품입고": materials a customer sends back into a warehouse (return-in, kind 15).
class TfrmInpHin final : public StockSlipForm
{
    Q_OBJECT
public:
    TfrmInpHin(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

}   // namespace korvo
