#pragma once

#include "app/host/formbase.h"
#include "master/inpscode_rules.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace korvo {

class AppContext;
class DataGrid;
class DBEdit;
class DBRadioGroup;
class FormHost;

// The customers window ("거래처정보"): the member's customers (buyers and suppliers) in a list
// with a kind filter and a search box, the current customer's details beside it. Every post and
// delete is applied at once (a refused one is shown and stays pending). A stored code cannot be
// overtyped. Registration numbers are checked (typed with or without dashes) and must not be
// another customer's. A customer still used by documents, tax invoices, settlement, prices or
// history is not deleted; deleting one removes its stock totals in the same work unit. A member
// company of the network can be added online with its company record. The same window is the
// add form of the customer pickers (then shown modally). It frees itself when closed.
class TfrmInpCust final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpCust(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpCust() override;

    // Opens the list (again) with the current kind filter.
    Result<void> FormCreate() override;
    bool viewOnly() const { return m_viewOnly; }

    ClientDataSet cdstCust;
    ClientDataSet cdstSql;
    DataGrid *dgrdCust = nullptr;
    DataGrid *DBAdvGrid1 = nullptr;   // hidden: the spreadsheet export's columns
    QWidget *pnlTop = nullptr;
    QWidget *pnlLeft = nullptr;
    QWidget *pnlRight = nullptr;
    QWidget *pnlInsert = nullptr;
    QRadioButton *rb11 = nullptr;   // 전체
    QRadioButton *rb12 = nullptr;   // 매출/매입
    QRadioButton *rb13 = nullptr;   // 매입
    QRadioButton *rb14 = nullptr;   // 매출
    QComboBox *cbSearch = nullptr;
    QLineEdit *edtSearch = nullptr;
    QToolButton *nbFirst = nullptr;
    QToolButton *nbPrior = nullptr;
    QToolButton *nbNext = nullptr;
    QToolButton *nbLast = nullptr;
    QToolButton *nbInsert = nullptr;
    QToolButton *nbDelete = nullptr;
    QPushButton *btnOnline = nullptr;
    QPushButton *bbtnClose = nullptr;

    DBRadioGroup *rgCchk = nullptr;
    DBRadioGroup *rgCgubn = nullptr;
    QLabel *lblNo = nullptr;
    DBEdit *dedtNo = nullptr;
    DBEdit *dedtOwner = nullptr;
    DBEdit *dedtMan = nullptr;
    DBEdit *dedtZipcode = nullptr;
    QPushButton *sbtnZipcode = nullptr;
    DBEdit *dedtAddr1 = nullptr;
    DBEdit *dedtAddr2 = nullptr;
    DBEdit *dedtAddr3 = nullptr;
    DBEdit *dedtAddrOld1 = nullptr;
    DBEdit *dedtAddrOld2 = nullptr;
    DBEdit *dedtDDD = nullptr;
    QPushButton *sbtnDDD = nullptr;
    DBEdit *dedtTel = nullptr;
    DBEdit *dedtFaxDDD = nullptr;
    QPushButton *sbtnFaxDDD = nullptr;
    DBEdit *dedtFax = nullptr;
    QComboBox *cbHp = nullptr;
    QLineEdit *edtHp1 = nullptr;
    QLineEdit *edtHp2 = nullptr;
    QPushButton *btnSms = nullptr;
    DBEdit *dedtStatus = nullptr;
    DBEdit *dedtItem = nullptr;
    DBEdit *dedtEmail = nullptr;
    QPushButton *btnEmail = nullptr;
    DBEdit *dedtUrl = nullptr;
    QPushButton *btnUrl = nullptr;
    DBEdit *dedtRemark = nullptr;
    DBEdit *dedtBank = nullptr;
    QPushButton *sbtnBank = nullptr;
    DBEdit *dedtBranch = nullptr;
    DBEdit *dedtBankNo = nullptr;
    DBEdit *dedtBankName = nullptr;
    DBEdit *dedtTman = nullptr;
    DBEdit *dedtThp = nullptr;
    DBEdit *dedtTemail = nullptr;
    DBRadioGroup *rgUprchk = nullptr;

    QLineEdit *edtCcode = nullptr;
    QLineEdit *edtCname = nullptr;
    QLineEdit *edtCno = nullptr;
    QLabel *lblMchk = nullptr;
    QPushButton *btnBuilder = nullptr;
    QPushButton *btnSeller = nullptr;
    QPushButton *bbtnInsert = nullptr;
    QPushButton *bbtnInsertClose = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QAction *mitmExcel = nullptr;

    // Handlers (public for the tests that drive them as a user would).
    void rb12Click();
    void edtSearchChange();
    void dedtNoExit();
    void cbHpExit(MobileBox left);
    void dedtDDDClickBtn(bool fax);
    void dedtZipcodeClickBtn();
    void dedtBankClickBtn();
    void btnEmailClick();
    void btnUrlClick();
    void btnSmsClick();
    void btnOnlineClick();
    void btnMemberListClick(const QString &memberKind);
    void bbtnInsertClick();
    void bbtnInsertCloseClick();
    void mitmExcelClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildTop();
    QWidget *buildDetail();
    QWidget *buildInsertPanel();
    void connectEvents();
    void setNumberLabel();
    void setPanelsEnabled(bool enabled);

    // data (inpcust_data.cpp)
    void cdstCustAfterScroll();
    void cdstCustNewRecord();
    bool cdstCustBeforePost(ClientDataSet &ds);
    bool checkNumber(ClientDataSet &ds);
    bool cdstCustBeforeDelete(ClientDataSet &ds);
    void cdstCustAfterPost();
    void cdstCustAfterDelete();
    bool dgrdCustEditGuard(int row, const QString &field);
    void dgrdCustColChanging();
    bool saveForClose();
    bool postPending();

    // online addition (inpcust_online.cpp)
    bool customerExists(const QString &field, const QString &value);
    void copyCompanyRecord(const QString &memberKind, const QString &number);

    bool m_viewOnly = false;
    bool m_closing = false;
    bool m_showingHp = false;
    QString m_deletingCode;
};

}   // namespace korvo
