#pragma once

#include "app/kit/statusview.h"
#include "platform/data/clientdataset.h"
#include "tax/taxlist_rules.h"

class QRadioButton;

namespace korvo {

// What one tax-invoice list window is: its names, the invoices it reads and the words it shows.
struct TaxListDef
{
    QString formName;   // "frmViwTaxO"
    QString caption;    // "매출 세금계산서 조회"
    TaxListSource source = TaxListSource::Invoices;
    QString kind;               // "1" sales, "0" purchase; empty: the window's side buttons choose
    bool siteColumn = true;     // "현장명" in the lists
    bool orderButtons = true;   // "현장순" / "일자순" over the customer's invoices
    TaxListOrder order = TaxListOrder::SiteFirst;   // the customer's invoices as read
    QString customerCaption;   // the date list's customer column: "건설사명(업체)"
    QString masterCaption;     // the customer list's name column: "건설사(업체)"
    QString exportPrefix;      // "매출세금계산서"
};

// The frame of the tax-invoice lists: the period, the pages "일자별" (every invoice of the
// period) and "거래처별" (the customers with invoices, "찾아보기" nearest-name search, navigator,
// and the current customer's invoices), sums under each list and "엑셀로 저장하기". A list is
// read again only when its statement or values changed; the current customer's invoices at
// every move of the customer list. Invoices (not discarded copies) open in their entry window on
// a double click, which closes the list.
class TaxListForm : public StatusPagesForm
{
    Q_OBJECT
public:
    TaxListForm(AppContext &ctx, FormHost &host, TaxListDef def, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    // The side shown: "1" sales, "0" purchase.
    virtual QString kind() const { return m_def.kind; }
    // The name the export of the active page's list gets.
    QString exportName() override;
    const TaxListDef &def() const { return m_def; }

    ClientDataSet cdstSlip, cdstCustMast, cdstSlip1;
    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;

protected:
    // Loads the list of the page shown (when its statement changed).
    void loadPage();
    // The period, member and side of every statement.
    SqlValues listValues() const;
    // The current invoice of a list moved or its list was read again.
    virtual void invoiceMoved() { }
    // The page shown changed (after its load).
    virtual void pageShown() { }
    // Runs before the date page's invoices or the current customer's invoices are read.
    virtual void beforeInvoicesLoad() { }
    // The entry window a double click opens the invoice in.
    virtual DrillTarget invoiceTarget() const;

private:
    void buildUi();
    void connectEvents();
    void periodChange();
    void pageChange();
    void loadDatePage();
    void loadCustomerPage();
    void loadCustomerInvoices();
    void openInvoice(ClientDataSet &list);

    const TaxListDef m_def;
};

}   // namespace korvo
