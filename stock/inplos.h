#pragma once

#include "stock/stockslipform.h"

namespace korvo {

// "폐기 / 파손": materials that leave a warehouse without a customer, damaged (tab "파손관리",
// kind 18) or disposed of (tab "폐기관리", kind 17); no tax.
class TfrmInpLos final : public StockSlipForm
{
    Q_OBJECT
public:
    TfrmInpLos(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

}   // namespace korvo
