#pragma once

#include "app/kit/entryform.h"
#include "app/kit/transfer.h"

class QFocusEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabBar;

namespace korvo {

class DataGrid;
class ListOpener;

// One slip kind a stock slip window shows: its kind code and the words it uses.
struct StockSlipPage
{
    int kind = 0;            // 14, 15, 17, 18
    QString tab;             // tab caption ("파손관리"); empty in a window of one kind
    QString word;            // the line columns' word: "반품", "파손", "폐기"
    QString printQuestion;   // "반품출고전표를 출력하시겠습니까??"
    QString printCaption;    // "반품출고전표출력"
    QString priceFormat = QStringLiteral("###,###,###,##0");
    QString amountFormat = QStringLiteral("###,###,###,##0");
};

// What sets the stock slip windows apart; each window is this row and nothing more.
struct StockSlipDesign
{
    QString formName;               // "frmInpGiv"
    QString caption;                // "반품출고"
    QString dateCaption;            // "반품일자"
    QString closeName;              // the close button's name: "btnClose" / "btnColse"
    QList<StockSlipPage> pages;     // one page, or two on tabs (tsLos)
    bool withCustomer = true;       // customer, customer's site and tax (return slips)
    bool anySiteByCode = false;     // a typed site code finds sites out of use too (return-out)
    bool postOnGridLeave = false;   // leaving the line grid posts the line being edited
};

// The stock slip window: goods returned out or in, damaged or disposed of. It shows the slip of
// one warehouse and date (and, for returns, one customer and the customer's site): the boxes
// choose, pMastOpen loads at most one slip, "전표추가" adds it, lines come only from the
// material picker and every change is saved at once (the entry-form base). A window of two
// kinds shows them on two tabs; the tab decides the kind of every action.
class StockSlipForm : public EntryForm
{
    Q_OBJECT
public:
    StockSlipForm(AppContext &ctx, FormHost &host, StockSlipDesign design,
                  QWidget *parent = nullptr);

    Result<void> FormCreate() override;
    InsertResult btnMastInsertClick() override;
    // The page of the kind shown.
    const StockSlipPage &page() const;
    // Shows another kind (a tab); false when pending work could not be saved.
    // `reload` false leaves the load to the caller.
    bool showKind(int kind, bool reload = true);
    // What the material picker gets for the shown slip.
    ViwItemArgs pickerArgs() const;

    // header
    QWidget *pnlHeader = nullptr;
    QLineEdit *edtCcode = nullptr, *edtCname = nullptr;
    QPushButton *btnCcodeHelp = nullptr;
    QTabBar *tsLos = nullptr;   // the kinds, when there are two
    // lines and totals
    QWidget *pnlTotal = nullptr;
    QStatusBar *statusBar1 = nullptr;
    // toolbar
    QPushButton *btnPrt = nullptr, *btnClose = nullptr;

    ClientDataSet cdstSite, cdstCust, cdstCSite;

    void btnTnsItemClick() override;
    void dgrdExcuteDblClick();
    void btnPrtClick();

protected:
    QString mastSql() const override;
    QList<SqlValue> mastFilters() const override;
    bool mastReady() const override;
    void showShownFilters() override;
    void openLookups() override;
    void showHeader() override;
    void afterHeaderReaction() override;
    SlipLock stateLock(const SlipLockInput &input) const override;
    void applyLock(const SlipLock &lock) override;
    void showTotals() override;
    void openAtPlace(const QString &site, int slipKind) override;
    std::pair<QLineEdit *, QLineEdit *> siteBoxes() const override { return {edtCcode, edtCname}; }
    ClientDataSet *warehouseList() override { return &cdstSite; }
    ClientDataSet *customerList() override { return &cdstCust; }
    ClientDataSet *siteList() override { return &cdstCSite; }
    void edtScodeChange(const QString &text) override;
    void edtCustCodeChange(const QString &text) override;
    // Leaving an empty code box opens its lookup.
    void edtScodeExit() override;
    void edtCustCodeExit() override;
    void scodeLookup() override;
    void custLookup() override;

private:
    void buildUi();
    QWidget *buildHeader();
    QWidget *buildToolbar();
    void setLineColumns();
    void connectEvents();

    void edtCcodeChange(const QString &text);
    // The code boxes choose the slip. A code the window or a lookup puts into a box reads the
    // slip at once; a typed one only shows its name, and the slip is read once, when its box is
    // left (codeBoxFocusOut, or Enter: codeBoxLeft): so a slip that cannot be read is said once,
    // after the box, and no key typed into the box goes to that message.
    void codeChanged(const QLineEdit *box);
    void codeBoxLeft(QLineEdit *box, void (StockSlipForm::*emptyLookup)());
    void codeBoxFocusOut(const QFocusEvent &event);
    // Reads the slip of the boxes' codes unless it is the one shown; false when it could not be
    // read (the load said why).
    bool readChosenSlip();
    // Whether what the window shows is not what the boxes choose (a slip, or nothing when no
    // warehouse is chosen).
    bool slipToRead();
    // The codes that choose the slip: as in the boxes, and as the shown slip holds them.
    QStringList boxCodes() const;
    QStringList shownSlipCodes();
    void showSiteName();
    void siteLookup();
    bool customerKnown() const;
    QString expectedStoredNumber(const QString &scode, const QString &date8);
    void showStoredTotalsOf();
    void showStatusLine();
    // The lookup lists read again after they failed (the server was down when the window
    // opened), and the shown codes named from them.
    void reopenFailedLookups();
    void openLookupLists(ListOpener &lists);
    // The material picker for the document; `nameSearch` lists only the materials so named.
    void openPicker(const QString &nameSearch = {});
    void searchTypedName();
    bool detailBeforeDelete(ClientDataSet &ds);
    bool detailBeforePost(ClientDataSet &ds) override;
    void tsLosChange(int index);
    bool eventFilter(QObject *watched, QEvent *event) override;

    const StockSlipDesign m_design;
    int m_page = 0;
    bool m_searching = false;       // a typed material name is being handed to the picker
    bool m_lookupsFailed = false;   // a lookup list could not be read: read them again
    bool m_reading = false;         // readChosenSlip is at work
    bool m_readAgain = false;       // a box changed while it was
    QStringList m_readCodes;        // the codes of what the last load showed
    QString m_typedName;
};

}   // namespace korvo
