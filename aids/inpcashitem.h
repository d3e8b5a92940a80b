#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

class QPushButton;
class QTabWidget;

namespace korvo {

class DataGrid;

// "계정관리": the member's cash-book accounts (cashitem) on two pages, expense and income, each
// a grid of code and name over the one dataset. A kind without accounts gets its seeded ones
// when its page is shown. A saved code is fixed. Every post and delete is applied at once; a
// refused apply is shown and stays pending. A view-only user (menu Tag 1) changes neither page.
class TfrmInpCashItem final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpCashItem(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpCashItem() override;
    Result<void> FormCreate() override;

    // Shows the accounts of page `index` (0 expense, 1 income), seeding the kind when empty.
    bool pShowPage(int index);
    QString kind() const;

    ClientDataSet cdsCashItem;
    QTabWidget *pcItem = nullptr;
    DataGrid *dgrdOut = nullptr;   // "   지출항목     "
    DataGrid *dgrdIn = nullptr;    // "   수입항목     "
    QPushButton *btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DataGrid *currentGrid() const;
    bool savePending();
    bool itemBeforeDelete(ClientDataSet &ds);
    bool itemBeforePost(ClientDataSet &ds);
    void applyPending();
    void columnChanged();

    bool m_viewOnly = false;
    bool m_closing = false;
    int m_page = -1;
};

}   // namespace korvo
