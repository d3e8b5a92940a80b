#pragma once

#include "stock/stockslipform.h"

namespace korvo {

// "반품출고": materials a warehouse sends back to a customer (return-out, kind 14).
class TfrmInpGiv final : public StockSlipForm
{
    Q_OBJECT
public:
    TfrmInpGiv(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

}   // namespace korvo
