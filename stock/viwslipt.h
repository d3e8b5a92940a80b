#pragma once

#include "app/kit/listframe.h"
#include "app/kit/periodpicker.h"
#include "platform/data/clientdataset.h"

class QLineEdit;
class QRadioButton;

namespace korvo {

// "거래처별 매출현황": for one sales-side customer at a time, its estimates, statements and
// sales tax invoices of the period in three lists, each with its total. A load runs when the
// customer moves, or when the period differs from the one last loaded. A double click opens the
// document in its entry window and closes the view.
class TfrmViwSlipT final : public ListForm
{
    Q_OBJECT
public:
    TfrmViwSlipT(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    ClientDataSet cdstCustMast, cdstSlip1, cdstSlip2, cdstSlip3;
    DataGrid *dgrdKind = nullptr;
    QLineEdit *edtSearch = nullptr;
    DataGrid *DBAdvGrid1 = nullptr;
    DataGrid *DBAdvGrid2 = nullptr;
    DataGrid *DBAdvGrid3 = nullptr;
    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;

private:
    void buildUi();
    void connectEvents();
    void customerMoved();
    void load();
    void openSlip(int list);

    LoadedPeriod m_loaded;
    bool m_custMoved = false;
    SortChoice *m_sort = nullptr;
};

} // namespace korvo
