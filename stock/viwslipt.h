#pragma once

#include "stock/custslipview.h"

class QRadioButton;

namespace korvo {

// "거래처별 매출현황": for one sales-side customer at a time, its estimates, statements and
// sales tax invoices of the period in three lists, each with its total. Loads as every view by
// customer does (CustSlipView). A double click opens the document in its entry window and
// closes the view.
class TfrmViwSlipT final : public CustSlipView
{
    Q_OBJECT
public:
    TfrmViwSlipT(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    ClientDataSet cdstSlip1, cdstSlip2, cdstSlip3;
    DataGrid *DBAdvGrid1 = nullptr;
    DataGrid *DBAdvGrid2 = nullptr;
    DataGrid *DBAdvGrid3 = nullptr;
    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;

protected:
    void loadLists(const SqlValues &values) override;

private:
    void buildUi();
    void connectEvents();
    void openSlip(int list);

    SortChoice *m_sort = nullptr;
};

}   // namespace korvo
