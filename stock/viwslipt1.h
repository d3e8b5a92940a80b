#pragma once

#include "app/kit/listframe.h"
#include "app/kit/periodpicker.h"
#include "platform/data/clientdataset.h"

class QLineEdit;

namespace korvo {

// "거래처별 매입현황": for one purchase-side customer at a time, the requests for quotation sent
// to it, the purchase orders, the goods receipts and the purchase tax invoices of the period,
// each list with the details of its current row ("전표정보"). Loads as the sales view by customer
// does; a double click opens the document in its entry window and closes the view.
class TfrmViwSlipT1 final : public ListForm
{
    Q_OBJECT
public:
    TfrmViwSlipT1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    ClientDataSet cdstCustMast, cdstSlip0, cdstSlip1, cdstSlip2, cdstSlip3;
    DataGrid *dgrdKind = nullptr;
    QLineEdit *edtSearch = nullptr;
    DataGrid *DBAdvGrid0 = nullptr;
    DataGrid *DBAdvGrid1 = nullptr;
    DataGrid *DBAdvGrid2 = nullptr;
    DataGrid *DBAdvGrid3 = nullptr;

private:
    void buildUi();
    QWidget *buildList(int n, const QString &title);
    void customerMoved();
    void load();
    void openSlip(int list);
    ClientDataSet &list(int n);

    LoadedPeriod m_loaded;
    bool m_custMoved = false;
};

} // namespace korvo
