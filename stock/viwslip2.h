#pragma once

#include "app/kit/listframe.h"
#include "platform/data/clientdataset.h"

class QLineEdit;
class QRadioButton;

namespace korvo {

// "창고별 매출현황": for one of the member's warehouses, its statements ("거래명세(납품)") or
// return-in slips ("반품입고") of the period with all customers, three orders, sums and an
// export; a double click opens the document in its entry window and closes the view.
class TfrmViwSlip2 final : public ListForm
{
    Q_OBJECT
public:
    TfrmViwSlip2(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    // The slip kind of the checked kind button: 12 or 15.
    int slipKind() const;
    QString exportName();

    ClientDataSet cdstSiteMast, cdstSlip1, cdsSql;
    DataGrid *dgrdKind = nullptr;
    DataGrid *dgrdSlip1 = nullptr;
    QLineEdit *edtSearch = nullptr;
    QRadioButton *rbtn12 = nullptr;
    QRadioButton *rbtn15 = nullptr;
    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;
    QRadioButton *rb3 = nullptr;

private:
    void buildUi();
    void connectEvents();
    void load();
    void openSlip();
    QString listSql() const;

    SortChoice *m_sort = nullptr;
};

}   // namespace korvo
