#pragma once

#include "stock/viwitemio_pages.h"

class QRadioButton;

namespace korvo {

class SpinEdit;

// "자재 입/출고(년도별)": per material, one chosen movement summed over the earlier years
// ("전년"), per month of a year and in total ("총계"), over all warehouses, for one customer or
// for one warehouse. Only reads; reloads when the year, the movement or the page changes.
class TfrmViwItemYIO final : public StockIoPages
{
    Q_OBJECT
public:
    TfrmViwItemYIO(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    void spedYYChange();
    YearMovement movement() const;

    SpinEdit *spedYY = nullptr;
    QRadioButton *rb1 = nullptr, *rb2 = nullptr, *rb3 = nullptr, *rb4 = nullptr, *rb5 = nullptr,
                 *rb6 = nullptr, *rb7 = nullptr;

    QString exportName(int page) override;

protected:
    StockQuery queryFor(int page) override;

private:
    QString year() const;
};

}   // namespace korvo
