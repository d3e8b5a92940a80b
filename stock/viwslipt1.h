#pragma once

#include "stock/custslipview.h"

namespace korvo {

// "거래처별 매입현황": for one purchase-side customer at a time, the requests for quotation sent
// to it, the purchase orders, the goods receipts and the purchase tax invoices of the period,
// each list with the details of its current row ("전표정보"). Loads as every view by customer
// does (CustSlipView); a double click opens the document in its entry window and closes the
// view.
class TfrmViwSlipT1 final : public CustSlipView
{
    Q_OBJECT
public:
    TfrmViwSlipT1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    ClientDataSet cdstSlip0, cdstSlip1, cdstSlip2, cdstSlip3;
    DataGrid *DBAdvGrid0 = nullptr;
    DataGrid *DBAdvGrid1 = nullptr;
    DataGrid *DBAdvGrid2 = nullptr;
    DataGrid *DBAdvGrid3 = nullptr;

protected:
    void loadLists(const SqlValues &values) override;

private:
    void buildUi();
    QWidget *buildList(int n, const QString &title);
    void openSlip(int list);
    ClientDataSet &list(int n);
};

}   // namespace korvo
