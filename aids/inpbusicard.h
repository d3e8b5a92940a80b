#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvo {

class DBEdit;
class DataGrid;

// "명함관리": the member's business cards (table busicard) in a list with an edit panel, sorted
// into groups (busigroup, kept in the dialog "그룹관리"). Every post and delete is applied to
// the server at once; a refused apply is shown and the change stays pending. Card numbers come
// from the server's counter; a new card the server cannot number is not posted (it is refused
// with the reason and stays as typed). The group box matches a card's group by its code and writes only a
// real change. A view-only user (menu Tag 1) browses only. The window frees itself when closed.
class TfrmInpBusiCard final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpBusiCard(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpBusiCard() override;
    Result<void> FormCreate() override;

    // Reads the member's groups into the group box (making "00" "업무" when it has none).
    bool pLoadGroups();

    ClientDataSet cdstBusiCard;
    QComboBox *cmbxSearch = nullptr;
    QLineEdit *edtSearch = nullptr;
    DataGrid *dgrdCust = nullptr;
    DataGrid *dgrdExcel = nullptr;   // the hidden list the export writes
    QPushButton *btnInsert = nullptr;
    QPushButton *btnDelete = nullptr;
    QWidget *pnlRight = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *btnGroup = nullptr;
    DBEdit *edtName = nullptr, *edtPosition = nullptr, *edtCompany = nullptr;
    DBEdit *edtTelDdd = nullptr, *edtTel = nullptr, *edtFaxDdd = nullptr, *edtFax = nullptr;
    QPushButton *btnTelDdd = nullptr, *btnFaxDdd = nullptr;
    QComboBox *cbHp = nullptr;
    QLineEdit *edtHp1 = nullptr, *edtHp2 = nullptr;
    QPushButton *btnSms = nullptr;
    DBEdit *edtZip = nullptr, *edtAddr1 = nullptr, *edtAddr2 = nullptr, *edtAddr3 = nullptr;
    DBEdit *edtAddrOld1 = nullptr, *edtAddrOld2 = nullptr;
    QPushButton *btnZip = nullptr;
    DBEdit *edtEmail = nullptr, *edtUrl = nullptr, *edtRemark = nullptr;
    QPushButton *btnMail = nullptr, *btnUrl = nullptr;
    QPushButton *btnExcel = nullptr, *btnClose = nullptr;

    void btnSmsClick();
    void btnGroupClick();
    void btnMailClick();
    void btnUrlClick();
    void btnZipClick();
    void btnExcelClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildPanel();
    void connectEvents();
    void searchChange();
    void cardNewRecord();
    // Gives a new card its number from the server's counter, unless it has one.
    Result<void> numberNewCard();
    bool cardBeforePost(ClientDataSet &ds);
    bool cardBeforeDelete(ClientDataSet &ds);
    void applyPending();
    void showCard();
    void groupLeft();
    void postCard();
    bool viewOnly() const { return m_viewOnly; }

    bool m_viewOnly = false;
    bool m_closing = false;
    bool m_showing = false;
};

}   // namespace korvo
