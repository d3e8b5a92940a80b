#pragma once

#include "app/kit/entryform.h"
#include "app/kit/transfer.h"

#include <QPointer>
#include "sales/inpsup_rules.h"

class QCheckBox;
class QMdiSubWindow;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace korvo {

class AmountEdit;
class DBEdit;
class DBMemo;
class DataGrid;
class PartnerPane;
class StringGrid;
struct SupKey;
struct SupSendRequest;

// "거래명세서(납품전표)": the supplier's transaction statements, which double as delivery
// slips. The day's statements are listed; a statement is added for a warehouse and a customer,
// its lines come only through the material picker, and every change is applied at once (the
// entry-form base). Beyond entry it shows the state of a sent statement and lets it be modified
// and sent again, shows the customer's receivables, prints, compares deliveries with the
// customer's order request and hands the statement to the views and windows of later steps.
class TfrmInpSup final : public EntryForm
{
    Q_OBJECT
public:
    TfrmInpSup(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // Business number of the builder whose statements come only from its order requests.
    static QString orderOnlyBuilderCno();

    // header panel
    QWidget *pnlHeader = nullptr;
    QLineEdit *edtCCode = nullptr, *edtCName = nullptr;
    QLineEdit *edtPlace = nullptr, *edtOrdDay = nullptr;
    QLabel *laSupchk = nullptr, *lblSup = nullptr, *lblUprchk = nullptr;
    QWidget *advpnlReSend = nullptr;
    QPushButton *btnmodify = nullptr, *btnReSend = nullptr, *AdvGlowButton3 = nullptr;
    QPushButton *btnCSiteHelp = nullptr, *btnManHelp = nullptr;
    // the day's list and the lines
    DataGrid *DBAdvGrid3 = nullptr;
    QRadioButton *rbMastSort1 = nullptr, *rbMastSort2 = nullptr;
    StringGrid *dbgOrdSup = nullptr;
    QWidget *pnlTotal = nullptr;
    // toolbar
    QWidget *pnlToolbar = nullptr;
    QPushButton *tbtnCupr = nullptr, *btnTnsSup = nullptr, *btnTnsSlip = nullptr, *btnPrt = nullptr,
                *btnPrt1 = nullptr, *AdvGlowButton1 = nullptr, *btnViwRSlip = nullptr,
                *btnViwCupr = nullptr, *btnViwio = nullptr, *btnRefresh = nullptr,
                *btnClose = nullptr;
    PartnerPane *pane = nullptr;   // the customer and its receivables
    QStatusBar *stsbSup = nullptr;

    ClientDataSet cdstSite, cdstCust, cdstCSite, cdstSetcon, cdstDelicon;

    Result<void> FormCreate() override;
    // "전표추가": asks, refuses, draws the number and adds the statement.
    InsertResult btnMastInsertClick() override;

    // What the material picker gets for this statement.
    ViwItemArgs pickerArgs() const;
    // What the send dialogs get: the statement as this window shows it.
    SupSendRequest sendRequest();

    // actions
    void btnTnsItemClick() override;
    void dgrdExcuteDblClick();
    void btnDeleteClick() override;
    void btnmodifyClick();
    void btnTnsSupClick();
    void btnReSendClick();
    void btnPrtClick(bool halfPage);
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();
    void AdvGlowButton3Click();
    void btnViwRSlipClick();
    void btnViwCuprClick();
    void btnViwioClick();
    void tbtnCuprClick();
    void btnTnsSlipClick();
    void pStateShow();

protected:
    QString mastSql() const override;
    QString detailSql() const override;
    void openLookups() override;
    void showHeader() override;
    void applyLock(const SlipLock &lock) override;
    bool hasHistory() override;
    void afterHeaderReaction() override;
    std::pair<QLineEdit *, QLineEdit *> siteBoxes() const override { return {edtCCode, edtCName}; }
    ClientDataSet *warehouseList() override { return &cdstSite; }
    ClientDataSet *customerList() override { return &cdstCust; }
    ClientDataSet *siteList() override { return &cdstCSite; }
    void edtCustCodeChange(const QString &text) override;
    void scodeLookup() override;
    void custLookup() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildHeader();
    // Runs a send dialog on the statement; a send shows the statement anew.
    void openSendDialog(const QString &formName, const QString &caption);
    QWidget *buildToolbar();
    void connectEvents();
    bool detailBeforeDelete(ClientDataSet &ds);
    Result<void> cleanLine(Connection &conn, int row);
    bool detailBeforePost(ClientDataSet &ds) override;

    SupKey currentKey() const;
    void clearHeaderBoxes(bool keepCustomer = false);
    void showCustomer(const QString &code);
    void refreshReceivables();
    void showSiteName();
    void showStatusLine();

    void edtCCodeExit();
    void siteLookup();
    void manLookup();
    void afterNewBoxes();
    void subWindowActivated(QMdiSubWindow *sub);

    void openPicker();
    bool sendChecks();
    bool refusedAsConfirmed();
    bool orderOnlyBuilder() const;
    void setOrderView(bool on);

    bool m_orderView = false;
    bool m_active = false;   // the frame's active child window is this one
    bool m_watchingArea = false;
    // The companion views this window opened; they follow its current line.
    QPointer<QWidget> m_relView, m_cuprView, m_ioView;
    void followLine();
};

}   // namespace korvo
