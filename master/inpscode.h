#pragma once

#include "app/host/formbase.h"
#include "master/inpscode_rules.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;

namespace korvo {

class AppContext;
class DataGrid;
class DBEdit;
class FormHost;

// The warehouses window ("창고코드"): the member's warehouses in a grid (code, name) with their
// details beside it. A member without any warehouse gets the head-office row "$$$$" 본사창고 on
// opening. Every post is applied at once (a refused one is shown and stays pending); a stored
// code cannot be overtyped; no warehouse is ever deleted here. The address comes from the
// address lookup, the area code from the area-code picker, the mobile number from three boxes.
// Closing, however it happens, saves what is pending and stores the number of warehouses in
// the sign-in state (giSiteCount). The window frees itself when closed.
class TfrmInpScode final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpScode(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpScode() override;

    // Opens the member's warehouses (making the head-office row when there is none).
    Result<void> FormCreate() override;
    bool viewOnly() const { return m_viewOnly; }

    ClientDataSet cdstSite;
    DataGrid *DBAdvGrid1 = nullptr;
    DataGrid *DBAdvGrid2 = nullptr;   // hidden: the spreadsheet export's columns
    QGroupBox *AdvPanel2 = nullptr;
    DBEdit *dedtManager = nullptr;
    DBEdit *dedtZipcode = nullptr;
    QPushButton *sbtnZipcode = nullptr;
    DBEdit *dedtAddr1 = nullptr;
    DBEdit *dedtAddr2 = nullptr;
    DBEdit *dedtAddr3 = nullptr;
    DBEdit *dedtDDD = nullptr;
    QPushButton *sbtnDDD = nullptr;
    DBEdit *dedtTel = nullptr;
    QComboBox *cbHp = nullptr;
    QLineEdit *edtHp1 = nullptr;
    QLineEdit *edtHp2 = nullptr;
    DBEdit *dedtRemark = nullptr;
    DBEdit *dedtAddrOld1 = nullptr;
    DBEdit *dedtAddrOld2 = nullptr;
    QPushButton *bbtnClose = nullptr;
    QStatusBar *stbStatus = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *mitmExcel = nullptr;

    // Handlers (public for the tests that drive them as a user would).
    void dedtZipcodeClickBtn();
    void dedtDDDClickBtn();
    void cbHpExit(MobileBox left);
    void mitmExcelClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildPanel();
    void connectEvents();
    // data (inpscode_data.cpp)
    bool openSites();
    bool appendHeadOffice();
    void cdstSiteNewRecord();
    bool cdstSiteBeforeDelete(ClientDataSet &ds);
    bool cdstSiteBeforePost(ClientDataSet &ds);
    void applyPending();
    bool DBAdvGrid1EditGuard(int row, const QString &field);
    void DBAdvGrid1ColChanging();
    void dsrcSiteDataChange();
    void showHp(const QString &stored);
    bool saveForClose();

    bool m_viewOnly = false;
    bool m_closing = false;
    bool m_showingHp = false;
};

}   // namespace korvo
