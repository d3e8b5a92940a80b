#pragma once

#include "app/kit/entryform.h"
#include "app/kit/transfer.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace korvo {

class DBEdit;
class DBMemo;
class DataGrid;
class LateLoad;
class MaskDateEdit;
class PartnerPane;
struct EstSendRequest;

// "견적서": the member's estimates to its customers. An estimate belongs to a customer and
// optionally one of its construction sites, has no warehouse, and is numbered per member and
// day. An estimate that answers a builder's request for quotation (basecode set) keeps the
// builder's lines: none are added and their quantities stay. From an estimate the window makes a
// transaction statement (the slip transfer), prints, applies prices, sends it back to the
// builder, shows related slips and sends a text message.
class TfrmInpEst final : public EntryForm
{
    Q_OBJECT
public:
    TfrmInpEst(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    // Wide enough to show every column of the lines beside the estimate list.
    QSize sizeHint() const override;

    // header panel
    QWidget *pnlHeader = nullptr;
    QLineEdit *edtSiteCode = nullptr, *edtSiteName = nullptr;
    QLineEdit *edtTitle = nullptr, *edtAterm = nullptr, *edtPlace = nullptr;
    MaskDateEdit *dtpkSdate = nullptr;
    QLabel *laEstchk = nullptr, *lblEst = nullptr, *lblUprchk = nullptr;
    QPushButton *btnSiteHelp = nullptr, *btnManHelp = nullptr;
    // the day's list and the lines
    DataGrid *DBAdvGrid3 = nullptr;
    QWidget *pnlTotal = nullptr;
    // toolbar
    QWidget *pnlToolbar = nullptr;
    QPushButton *tbtnCupr = nullptr, *btnTnsEst = nullptr, *btnTnsSlip = nullptr, *btnPrt = nullptr,
                *AdvGlowButton1 = nullptr, *btnViwRSlip = nullptr, *btnColse = nullptr;
    PartnerPane *pane = nullptr;   // the customer and its receivables
    QStatusBar *stsbEst = nullptr;

    ClientDataSet cdstCust, cdstSite, cdstSetcon, cdstDelicon;

    Result<void> FormCreate() override;
    // "전표추가": checks, asks, asks for the title when the box has none, adds the estimate.
    InsertResult btnMastInsertClick() override;
    // What the material picker gets for this estimate.
    ViwItemArgs pickerArgs() const;
    // What the send dialog gets: the estimate as this window shows it, with its e-mail.
    EstSendRequest sendRequest();

    // actions
    void btnTnsItemClick() override;
    void dgrdExcuteDblClick();
    void btnDeleteClick() override;
    void btnTnsSlipClick();
    void btnTnsEstClick();
    void tbtnCuprClick();
    void btnViwRSlipClick();
    void btnPrtClick();
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();

protected:
    ClientDataSet *customerList() override { return &cdstCust; }
    ClientDataSet *siteList() override { return &cdstSite; }
    void edtCustCodeChange(const QString &text) override;
    void custLookup() override;
    QString mastSql() const override;
    QString detailSql() const override;
    void openLookups() override;
    void showHeader() override;
    void applyLock(const SlipLock &lock) override;
    void afterHeaderReaction() override;
    QString siteColumn() const override { return QStringLiteral("emfscode"); }
    std::pair<QLineEdit *, QLineEdit *> siteBoxes() const override
    {
        return {edtSiteCode, edtSiteName};
    }
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildHeader();
    // Runs the send dialog on the estimate; a send or an e-mail shows the estimate anew.
    void openSendDialog();
    QWidget *buildToolbar();
    void connectEvents();
    bool detailBeforeDelete(ClientDataSet &ds);
    Result<void> cleanLine(Connection &conn, int row);
    bool detailBeforeInsert(ClientDataSet &ds);
    void detailScrolled();
    PrintRequest estimatePrintRequest(const QString &kind) const;

    QString currentBasecode() const;
    bool linesOpen() const;
    void clearHeaderBoxes();
    void refreshReceivables();
    void showStatusLine();
    void edtSiteCodeChanged();
    // The customers' sites come from the central server (a slow call): read after the first
    // paint, or at once when the site box needs them sooner.
    void openSites();

    void edtSiteCodeExit();
    void siteLookup();
    void manLookup();
    void edtTitleExit();
    void openPicker();
    void followLine();

    QPointer<QWidget> m_relView;   // the related-slip view this window opened
    LateLoad *m_sites = nullptr;   // opens cdstSite (openSites)
};

}   // namespace korvo
