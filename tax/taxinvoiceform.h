#pragma once

#include "app/kit/entryform.h"
#include "app/lookups/lookuprow.h"
#include "tax/taxinvoice_rules.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QGridLayout;
class QHBoxLayout;

namespace korvo {

class DBEdit;
class DBMemo;
class DataGrid;
class DatePicker;
struct GridColumn;

// What differs between the sales and the purchase invoice window in the words they show.
struct TaxTexts
{
    QString name;                // form name: "frmInpTax"
    QString caption;             // "매출 세금계산서관리"
    QString menuEntry;           // "mitmTaxM": its Tag is the view-only right
    QString copyTitle;           // "(공급자 보관용)"
    QString ownBlock;            // the own company's block: "공급자"
    QString partnerBlock;        // the customer's block: "공급받는자"
    QString insertQuestionEnd;   // "번 세금계산서를 추가합니다" (the purchase side adds ".")
    QString deleteQuestion;   // "해당 계산서를 삭제합니다. "
    QString gridHint;         // "결재 : 5,6,7 가능"
    QString statusText;       // the status bar's payment kinds
    QString relatedHint;      // the hint of "관련전표"
    QString personHeader;     // the person picker's second column: "사용자id"
};

// The kit's slip kind of tax invoices for one side: the header key ends in the side, the state
// is the partner send state tmcchk, the window and menu entry are the side's.
const SlipKind &taxSlipKind(TradeSide side);

// The tax-invoice entry window of one side, in the layout of a paper tax invoice: the own
// company's and the customer's blocks (mirrored by side), book numbers, persons, remark, the
// taxation kind (과세구분), 청구/영수, "전자세금계산서 여부", the issue date, the number box with a
// navigator, the line grid with the payment kind (결재) per line and the totals. Every invoice
// is added under the head-office warehouse with the one numbering routine (tax/taxnumbering.h).
// Lines compute their amounts exactly (tdkumk = qty x price, tdvat = 10 % unrounded when taxed)
// and the header sums the lines' own tax. Delete and discard are one work unit each (the
// discard keeps a copy in taxmastj/taxdetailj first). Opening writes nothing.
class TaxInvoiceForm : public EntryForm
{
    Q_OBJECT
public:
    TaxInvoiceForm(AppContext &ctx, FormHost &host, TradeSide side, TaxTexts texts,
                   QWidget *parent = nullptr);

    Result<void> FormCreate() override;
    // "계산서추가": closed date, question, customer picker, then the header under the next
    // number. Nothing is written before the customer is chosen.
    InsertResult btnMastInsertClick() override;

    TradeSide side() const { return m_side; }
    const TaxLock &taxLock() const { return m_taxLock; }
    // Sets the current line's payment kind and posts it (the 결재 column's menu).
    bool setLineKind(const QString &kind);
    // "계산서삭제", "폐기처리", "세금계산서", "관련전표".
    void btnDeleteClick() override;
    void btnDiscardClick();
    void btnTaxPrintClick();
    void btnViwRSlipClick();
    // The customer picker (the button of the customer box); answers the chosen row with the
    // member company behind it. Nothing when the picker was cancelled or the server could not
    // answer: that is said in one message and the window stays as it was.
    struct PickedCustomer
    {
        LookupRow row;
        QString member;
    };
    std::optional<PickedCustomer> pickCustomer();
    void pickPersonInCharge();

    // header
    QWidget *pnlHeader = nullptr;
    QPushButton *spedMastInsert = nullptr;
    QWidget *dnavMaster = nullptr;
    QLabel *lblMsg = nullptr;
    // person panel
    QWidget *AdvPanel21 = nullptr;
    DBEdit *dedtMan = nullptr, *dedtHp = nullptr, *dedtMail = nullptr;
    QPushButton *btnManHelp = nullptr;
    DatePicker *meditHdate = nullptr;
    // invoice panel
    QWidget *pnlOutMain = nullptr;
    QLabel *lblCopyTitle = nullptr;
    DBEdit *dedtKun = nullptr, *dedtHo = nullptr, *dedtIno = nullptr, *dedtNum = nullptr;
    QLineEdit *edtEno = nullptr, *edtEname = nullptr, *edtEowner = nullptr, *edtEaddr = nullptr,
              *edtEstatus = nullptr, *edtEitem = nullptr;
    QLineEdit *edtCno = nullptr, *edtCname = nullptr, *edtCowner = nullptr, *edtCaddr = nullptr,
              *edtCstatus = nullptr, *edtCitem = nullptr;
    DBEdit *dedtCcode = nullptr;
    DBEdit *dedtCman = nullptr, *dedtChp = nullptr, *dedtCmail = nullptr;
    DBMemo *dmemRefer1 = nullptr;
    QComboBox *cmbGubn = nullptr;
    QCheckBox *chkTaxbill = nullptr;
    // totals
    QWidget *AdvPanel2 = nullptr;
    QLineEdit *edtOutKumk = nullptr, *edtOutVat = nullptr, *edtOutTkumk = nullptr;
    QComboBox *cmbChk = nullptr;
    // lines and buttons
    DataGrid *dgrdOut = nullptr;
    QStatusBar *statusBar1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn6 = nullptr, *btnViwRSlip = nullptr,
                *AdvGlowButton1 = nullptr, *BitBtn3 = nullptr;

    ClientDataSet cdstCust, cdstEnter;

protected:
    QString mastSql() const override;
    QString detailSql() const override;
    void openLookups() override;
    // The customer list again (a customer added meanwhile); false when it could not be read.
    bool openCustomers();
    void setEntryTabOrder();
    void afterHeaderReaction() override;
    SlipLock stateLock(const SlipLockInput &input) const override;
    void applyLock(const SlipLock &lock) override;
    void showTotals() override;
    // The total boxes show the stored header as the invoice is printed and sent (wholeWon):
    // whole-won supply and tax and their sum; empty without a shown invoice.
    void showWholeWon();
    // The whole-won share (wholeWonShares) of the line at `row` (in the grid's order) of the
    // invoice's whole-won supply amount (field tdkumk) or tax (tdvat), as the print, the
    // e-invoice and the partner's copy show it; the lines add up to the boxes.
    QString lineShare(int row, const QString &field);
    GridColumn lineShareColumn(const QString &field, const QString &caption, int width);
    // No standard warehouse or total boxes: the paper's own blocks stand for them.
    HeaderParts headerParts() const override;

    // --- what a side adds
    // Its own header boxes after the invoice panel's rows (the sales site box), its buttons.
    QGridLayout *invoiceGrid() const { return m_invoiceGrid; }
    QHBoxLayout *buttonBar() const { return m_buttons; }
    QPushButton *addButton(const QString &name, const QString &caption, int at = -1);
    // Shows what only the side shows of the current invoice (the site name).
    virtual void showOwnBoxes() { }
    // The customer's values of a new header besides the customer columns.
    virtual void fillNewHeader(QVariantMap &columns) { Q_UNUSED(columns) }
    // The customer was chosen for the shown invoice (not a new one): the side's follow-up.
    virtual void customerChanged() { }
    // Asks the print's site question; false when cancelled. `siteName` is what to print.
    virtual bool printSiteName(QString &siteName)
    {
        siteName.clear();
        return true;
    }
    // The lock of the shown invoice for the input (a window with its own lock rule overrides it).
    virtual TaxLock taxLockFor(const TaxLockInput &input) const { return taxInvoiceLock(input); }
    // Delete and discard: whether the removal may go on before the question (false: stopped,
    // after the window said why), and the removal itself: `local` deletes the invoice on the
    // member's server (the discard keeps its copy first) and answers whether that committed.
    // A window with rows elsewhere wraps it.
    virtual bool removalReady(bool discard)
    {
        Q_UNUSED(discard)
        return true;
    }
    virtual bool runRemoval(bool discard, const std::function<bool()> &local)
    {
        Q_UNUSED(discard)
        return local();
    }
    // A last step inside `local`'s work unit on the member's server (a window with rows
    // elsewhere records there what is due at the other side).
    virtual Result<void> removalSideRows(Connection &conn, bool discard)
    {
        Q_UNUSED(conn)
        Q_UNUSED(discard)
        return {};
    }
    // Whether the current invoice has lines (after flushing nothing).
    bool hasLines() const;
    QString headerText(const QString &field) const;
    // Writes one header column at once (put into edit, set, posted and applied); a refusal is
    // shown and cancelled. Nothing happens without an invoice or when the value is the same.
    void writeHeader(const QString &field, const QString &value);
    const TaxTexts m_texts;

private:
    void buildUi();
    QWidget *buildPersonPanel();
    QWidget *buildInvoicePanel();
    QWidget *buildTotalsPanel();
    void buildLineGrid();
    void connectEvents();
    void bindBoxes();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showCompany();
    void showCustomerBlock();
    void custHelpClick();
    void lineAfterInsert();
    void lineFieldChange(const QString &field);
    bool detailBeforePost(ClientDataSet &ds) override;
    // Its lines are typed by name, not picked.
    bool linesNeedMaterial() const override { return false; }
    bool lineBeforeDelete(ClientDataSet &ds);
    bool lineEditGuard(int row, const QString &field);
    void lineKindMenu(const QPoint &pos);
    bool focusNeedsInvoice(QWidget *target);
    // The removal's rows beside the invoice: its slip links and invoiced marks by the invoice's
    // own key, then what the window keeps of it elsewhere.
    Result<void> dropInvoiceLinks(Connection &conn, const QStringList &key, bool discard);

    const TradeSide m_side;
    mutable TaxLock m_taxLock;
    QGridLayout *m_invoiceGrid = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QList<QWidget *> m_needInvoice;   // widgets that ask for "계산서추가" first
};

}   // namespace korvo
