#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/result.h"

class QLineEdit;
class QPushButton;

namespace korvo {

class DataGrid;

// The recipient picker of the customer-notice window ("거래처 선택"): the member's customers that
// are construction companies of the network on the left, the chosen ones (the user's `tm_cust`
// rows, emptied each time the picker opens) on the right. Every move is written to `tm_cust`
// at once, so "선택" and "취소" both just close.
class TfrmHlpCust final : public DialogForm
{
public:
    TfrmHlpCust(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // Opens both lists (the chosen list emptied first). Errors are returned.
    Result<void> FormCreate() override;

    ClientDataSet cdsCustFrom, cdsCustTo;
    DataGrid *dbLabor = nullptr;   // "전  체"
    DataGrid *dbTo = nullptr;      // "선  택"
    QLineEdit *edtSearch = nullptr;
    QPushButton *sbtnAdd = nullptr, *sbtnAddAll = nullptr, *sbtnDel = nullptr,
                *sbtnDelAll = nullptr, *sbtnSelect = nullptr, *sbtnExit = nullptr;

    // ">" / ">>": the marked rows (the current one when none is marked) or all rows move right.
    Result<void> addCustomers(bool all);
    // "<" / "<<": the marked rows (or the current one) or all rows leave the chosen list.
    Result<void> removeCustomers(bool all);

private:
    void buildUi();
    void connectEvents();
    Result<void> openChosen();
    void report(const Result<void> &done);
};

}   // namespace korvo
