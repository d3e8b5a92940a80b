#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

class QPushButton;

namespace korvo {

class DataGrid;

// "그룹관리": the member's business-card groups (busigroup) in one editable grid of code and
// name. A saved code is fixed; "00" is never deleted, nor a group that cards still use. Every
// post and delete is applied at once; a refused apply is shown and stays pending. Run modally
// by the card window, which reloads its groups afterwards.
class TfrmInpBusiG final : public DialogForm
{
    Q_OBJECT
public:
    TfrmInpBusiG(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpBusiG() override;
    Result<void> FormCreate() override;

    ClientDataSet cdsBusiG;
    DataGrid *dgrdBusiG = nullptr;
    QPushButton *btnClose = nullptr;

    void done(int result) override;

private:
    bool groupBeforeDelete(ClientDataSet &ds);
    bool groupBeforePost(ClientDataSet &ds);
    void applyPending();
    void columnChanged();

    bool m_closing = false;
};

}   // namespace korvo
