#pragma once

#include "app/kit/entryform.h"
#include "app/kit/sliplink.h"
#include "app/kit/transfer.h"

#include <QPointer>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QHBoxLayout;

namespace korvo {

enum class Lookup;

class DBEdit;
class DBMemo;
class DataGrid;
class PartnerPane;
struct GridColumn;

// What differs between the purchase entry windows in the words they show.
struct PurchaseTexts
{
    QString caption;        // window title: "발주서"
    QString dayCaption;     // the day chooser: "발주일자"
    QString noWarehouse;    // "전표추가" without warehouse or day
    QString titleCaption;   // the supplier question of "전표추가"
    QString titleQuestion;
    bool siteWordInPickers = false;   // pickers without warehouse say gsSiteWord + "부터 ..."
    // false: a document without supplier and prices (requests for quotation): no supplier
    // boxes, contact, partner pane or totals.
    bool withSupplier = true;
};

// The frame of the purchase entry windows (orders and goods receipts): the day chooser with
// the day's list, the header panel with warehouse, number, supplier, person, contact and terms,
// the line grid with its order, the totals, the supplier pane with its payables, the toolbar,
// and what they share: the header pickers, the new document with the supplier question, the
// picker hand-over, the companion views and the whole-document delete (one work unit). A
// window adds its own buttons, columns, state rules and what it writes into a new header.
class PurchaseForm : public EntryForm
{
    Q_OBJECT
public:
    // `name` is the form name; the caption is texts.caption.
    PurchaseForm(AppContext &ctx, FormHost &host, const SlipKind &kind, const QString &name,
                 PurchaseTexts texts, QWidget *parent = nullptr);

    Result<void> FormCreate() override;
    // "전표추가": checks, asks, takes the supplier through the title dialog, then draws the
    // number and adds the header. Nothing is added before the supplier is chosen.
    InsertResult btnMastInsertClick() override;
    // What the material picker gets for the current document.
    ViwItemArgs pickerArgs() const;

    // header panel
    QWidget *AdvPanel36 = nullptr;
    QLabel *lblUprchk = nullptr;   // hidden: the supplier's price column
    QPushButton *btnManHelp = nullptr;
    // the day's list, the lines, the totals
    DataGrid *DBAdvGrid3 = nullptr;
    QComboBox *AdvComboBox1 = nullptr;
    QWidget *pnlTotal = nullptr;
    QStatusBar *statusBar1 = nullptr;
    PartnerPane *pane = nullptr;
    // toolbar (a window adds its own between "전표추가" and the views)
    QWidget *pnlToolbar = nullptr;
    QPushButton *tbtnCupr = nullptr, *AdvGlowButton1 = nullptr, *btnViwRSlip = nullptr,
                *btnViwCupr = nullptr, *btnViwio = nullptr, *btnColse = nullptr;

    ClientDataSet cdstSite, cdstCust, cdstSetcon, cdstDelicon;

    // actions shared by the windows
    void btnTnsItemClick() override;
    void dgrdExcuteDblClick();
    void btnDeleteClick() override;
    void btnViwRSlipClick();
    void btnViwCuprClick();
    void btnViwioClick();
    // The open companion views show the current line (run on every move to another line).
    void followLine();
    void tbtnCuprClick();
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();

protected:
    QString mastSql() const override;
    void openLookups() override;
    void showHeader() override;
    void afterHeaderReaction() override;
    // What the lock enables in every purchase window: the insert button, the header panel, the
    // header boxes they all have and the line grid. A window adds its own boxes and buttons.
    void applyLock(const SlipLock &lock) override;
    void closeEvent(QCloseEvent *event) override;

    // --- what a window adds (its constructor sets its columns, buttons and header boxes)
    // Its line columns between "비목" and "비  고" (quantity, price, amount, due date...); the
    // editable ones are typed in, the others read-only.
    void setLineColumns(const QList<GridColumn> &own);
    // The header panel's layout: rows 0-4 hold the frame's boxes, a window adds from row 5.
    QGridLayout *headerGrid() const { return m_headerGrid; }
    // Its own header values of a new document (after the key, state, person and contact).
    virtual void fillNewHeader(ClientDataSet &mast, const QString &ccode)
    {
        Q_UNUSED(mast)
        Q_UNUSED(ccode)
    }
    // Clears the window's own header boxes when another warehouse is chosen (its due date).
    virtual void clearOwnHeaderBoxes() { }
    // The question before the whole document goes; false stops (after its own message).
    virtual bool askDeleteDocument() = 0;
    // A line delete refused by the lock (view only, closed date, state); silent unless the
    // window says why.
    virtual void lineDeleteLocked() { }
    // What a line delete of the current document asks or refuses (not during a whole delete).
    virtual bool askDeleteLine(ClientDataSet &line) = 0;
    // The link clean-up of one line (row of cdstDetail), inside the delete's work unit.
    virtual Result<void> cleanLine(Connection &conn, const SlipLineRef &line) = 0;
    // What else a whole delete removes, inside its work unit.
    virtual Result<void> cleanDocument(Connection &conn, const QStringList &key)
    {
        Q_UNUSED(conn)
        Q_UNUSED(key)
        return {};
    }
    // Whether the picker may open on the current document (the window's state questions).
    virtual bool pickerAllowed() { return true; }
    // Whether "단가적용" may go on (the window's state question).
    virtual bool priceApplyAllowed() { return true; }
    // The question of "전표" and its caption.
    virtual std::pair<QString, QString> printQuestion() const = 0;

    // --- helpers
    // The start of the pass-on buttons ("입고전송", "세금계산서전송"): flushes, needs a warehouse,
    // then answers the document's transfer values (the header boxes); nothing when it stopped.
    std::optional<TransferRequest> handOverDocument();
    QPushButton *addToolButton(const QString &name, const QString &caption);
    // Writes a box into the header when the document's boxes may be changed, and posts it.
    // Header boxes are written only while the lock allows it, the reaction guarded.
    void editToMast(const QString &field, QWidget *box) override;
    QString monthText() const;
    void showStatusLine();
    const PurchaseTexts m_texts;

    ClientDataSet *warehouseList() override { return &cdstSite; }
    ClientDataSet *customerList() override { return &cdstCust; }
    void edtScodeExit() override;
    void edtCustCodeChange(const QString &text) override;
    void edtCustCodeExit() override;
    void scodeLookup() override;
    void custLookup() override;
    // The terms once a warehouse is chosen and a document shown; the focus moves on after.
    void termsHelpClick(Terms terms) override;

private:
    void buildUi();
    QWidget *buildHeader();
    void buildToolbar();
    void connectEvents();
    bool detailBeforeDelete(ClientDataSet &ds);
    void leaveShownDocument();
    // The total boxes show 0 and the status line no line (after the lines closed).
    void showNoTotals();
    void manLookup();
    bool warehouseChosen(QWidget *focusBack);
    void openPicker();

    // The companion views this window opened (related slips, prices, stock), while open.
    QPointer<QWidget> m_relView, m_cuprView, m_ioView;
    QHBoxLayout *m_toolbar = nullptr;
    QGridLayout *m_headerGrid = nullptr;
    int m_ownButtonsAt = 0;
};

}   // namespace korvo
