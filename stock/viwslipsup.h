#pragma once

#include "app/kit/listframe.h"
#include "platform/data/clientdataset.h"

class QLineEdit;
class QPushButton;

namespace korvo {

// "거래명세서 현장별 조회": the member's statements of a period by customer and by the customer's
// site, in chained lists (customers, their sites, the statements of the chosen site) with the
// details and lines of the current statement, an export, and a double click that opens the
// statement and closes the view. Statements whose site has no row form one entry without a
// name, which lists exactly those statements.
class TfrmViwSlipSup final : public ListForm
{
    Q_OBJECT
public:
    TfrmViwSlipSup(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    QString exportName();

    ClientDataSet cdstCustMast, cdstScodeMast, cdstSlip, cdstDetail;
    DataGrid *DBAdvGrid2 = nullptr;   // customers
    DataGrid *DBAdvGrid1 = nullptr;   // sites
    DataGrid *dgrdSlip = nullptr;
    QLineEdit *AdvEdit2 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;
    QPushButton *btnDisplay = nullptr;
    DetailPanel *plSub = nullptr;

private:
    void buildUi();
    void connectEvents();
    void loadCustomers();
    void loadSites();
    void loadSlips();
    void loadLines();
    void openSlip();
    SqlValues customerValues();
};

}   // namespace korvo
