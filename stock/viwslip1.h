#pragma once

#include "app/kit/statusview.h"
#include "app/kit/periodpicker.h"
#include "platform/data/clientdataset.h"

class QPushButton;
class QRadioButton;

namespace korvo {

struct SlipKind;

// "기간/창고별 매입현황": the member's purchase orders, goods receipts or return-out slips of the
// period, all of them by date (page ts1) or those of one warehouse (ts2), with sums, the lines
// of the current document, an export and a double click that opens the document in its entry
// window and closes the view.
class TfrmViwSlip1 final : public StatusPagesForm
{
    Q_OBJECT
public:
    TfrmViwSlip1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    // The slip kind of the checked kind button: 11, 13 or 14.
    int slipKind() const;
    QString exportName() override;

    ClientDataSet cdstSiteMast, cdstSlip, cdstSlip1, cdstDetail, cdsSql;
    QRadioButton *rbtn11 = nullptr;
    QRadioButton *rbtn13 = nullptr;
    QRadioButton *rbtn14 = nullptr;
    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;
    QRadioButton *rb3 = nullptr;
    QPushButton *btnDisplay = nullptr;
    DetailPanel *plSub = nullptr;

private:
    void buildUi();
    void connectEvents();
    void load();
    void loadWarehouseSlips();
    void loadLines();
    void openSlip(ClientDataSet &list);
    const SlipKind &kind() const;
    QString columns(bool withWarehouseName) const;

    LoadedPeriod m_loaded;
};

}   // namespace korvo
