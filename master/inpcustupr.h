#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace korvo {

class AppContext;
class BusyIndicator;
class ButtonEdit;
class DataGrid;
class FormHost;
class StatusPanels;

// "거래처별 단가관리": the prices of one customer (all warehouses or one), edited in the grid
// and applied at once; a price row is deleted only after a question, and never with a
// view-only right. The usage panel lists, for the current row, the slips of that customer,
// warehouse and material with the highest unit price on each. It frees itself when closed.
class TfrmInpCustupr final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpCustupr(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpCustupr() override;

    Result<void> FormCreate() override;
    void btnOpenClick();       // "전체자재 Open"
    void btnUseClick();        // "사용현황조회"
    void btnUseCloseClick();   // "닫 기"
    void pUseOpen();
    void custLookup();
    void siteLookup();
    void edtCustCodeExit();   // leaving the code box: the customer's name, or the lookup

    ClientDataSet cdstCustupr;
    ClientDataSet cdstCust;
    ClientDataSet cdsSql;
    ClientDataSet cdsUse;
    ButtonEdit *edtCustCode = nullptr;
    QLabel *elblCustName = nullptr;
    QLabel *elblCustgubn = nullptr;
    QLabel *elblCustgubn1 = nullptr;
    QRadioButton *rbtnAll = nullptr;
    QRadioButton *rbtnSite = nullptr;
    QWidget *pnlSite = nullptr;
    ButtonEdit *edtScode = nullptr;
    QLabel *elblSiteName = nullptr;
    QLineEdit *edtSearch = nullptr;
    QPushButton *btnOpen = nullptr;
    BusyIndicator *aniSearch = nullptr;
    DataGrid *grdCustupr = nullptr;
    QLabel *lblMainitem = nullptr;
    QPushButton *bbtnClose = nullptr;
    // The window's own status line: count and material of the current row.
    StatusPanels *stsbWork = nullptr;
    QPushButton *btnUse = nullptr;
    QWidget *pnlUse = nullptr;
    DataGrid *grdUse = nullptr;
    QPushButton *btnUseClose = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    void showCustomer(bool fromLookup);
    void edtSearchExit();
    void edtSearchChange();
    void closeList();
    void cdstCustuprDataChange();
    void showMainitem();
    void applyPrices();
    bool cdstCustuprBeforeDelete(ClientDataSet &ds);
    void exportToExcel();

    QMenu *m_popup = nullptr;
    bool m_viewOnly = false;
    bool m_closing = false;
};

}   // namespace korvo
