#pragma once

#include "stock/viwitemio_pages.h"

namespace korvo {

// "자재수불현황": per material, the stock movements of a period over all warehouses, for one
// customer or for one warehouse, with previous-day, current and target stock on the warehouse
// pages (below-target rows red). Only reads. Each change of the period or page reloads the
// page when its query changed.
class TfrmViwItemIO final : public StockIoPages
{
    Q_OBJECT
public:
    TfrmViwItemIO(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    void dtpkFdateChange();

    QString exportName(int page) override;

protected:
    StockQuery queryFor(int page) override;
};

}   // namespace korvo
