#pragma once

#include "platform/data/clientdataset.h"
#include "sales/materialview.h"

namespace korvo {

class DataGrid;

// "단가조회": the prices of the entry window's current material for every customer of the
// member (customers of both kinds and of the opener's side), for the opener's warehouse. It
// stays on top and follows the opener's current line.
class TfrmViwCupr final : public MaterialView
{
    Q_OBJECT
public:
    TfrmViwCupr(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    // The first line and the opener's side, whose customers the view lists.
    void takeHandOver(const FollowedLine &line) override;

    DataGrid *dgrdCupr = nullptr;
    ClientDataSet cdstViwCupr;

protected:
    void refresh() override;

private:
    QString m_side;
};

}   // namespace korvo
