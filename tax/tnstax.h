#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "app/print/handover.h"
#include "platform/data/clientdataset.h"
#include "tax/tnstax_data.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvo {

class DataGrid;
class DatePicker;

// "세금계산서전송": turns the delivery statement (kind 12) or goods receipt (kind 13) shown in
// the entry window that opens it, or the customer's slips of a period (all of them or the ones
// selected), into one sales or purchase tax invoice with a single line that carries their
// total. Modal: it reads only the request the opening window hands over (TakesHandOver) and
// the stored slips, and writes the invoice, its links and the slips' invoiced marks in one work
// unit (tnsConvert). It closes with Accepted once an invoice is written, and the opening window
// then reads its lines again.
class TfrmTnsTax final : public DialogForm, public TakesHandOver<TransferRequest>
{
    Q_OBJECT
public:
    // Opened by name: the request comes as the caller's hand-over, before FormCreate.
    TfrmTnsTax(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmTnsTax() override;

    Result<void> FormCreate() override;
    // Keeps the request; the payment kinds follow its slip kind (a receipt's are the purchase
    // side's).
    void takeHandOver(const TransferRequest &request) override
    {
        m_request = request;
        showSanctionItems();
    }

    // "전체전송" (all == true) and "부분전송".
    void AdvGlowButton2Click();
    void AdvGlowButton3Click();
    // The handler of the mode buttons, the period pickers, the scope buttons and the site box.
    void pModeChange();
    void siteLookup();

    int slipKind() const { return m_request.giSlipKind; }
    bool periodMode() const;
    // The number the last finished conversion used (empty before).
    const QString &writtenNumber() const { return m_written; }

    QRadioButton *rbNo = nullptr, *rbFromTo = nullptr;
    DatePicker *dtpkFrom = nullptr, *dtpkTo = nullptr;
    QRadioButton *rbChkScode1 = nullptr, *rbChkScode = nullptr;
    QLineEdit *edtCcode = nullptr, *edtCname = nullptr;
    QPushButton *btnSiteHelp = nullptr;
    QLineEdit *edtCustCode = nullptr, *edtCustName = nullptr;
    DatePicker *dtpkDate = nullptr;
    QLineEdit *edtNo = nullptr, *edtMan = nullptr, *edtSummary = nullptr;
    QGroupBox *rgSanction = nullptr;
    QList<QRadioButton *> sanctionItems;
    QLineEdit *edtKumk = nullptr, *edtVat = nullptr, *edtTkumk = nullptr;
    DataGrid *dbgFrom = nullptr;
    QLabel *EllipsLabel2 = nullptr;
    QPushButton *btnClose = nullptr, *AdvGlowButton2 = nullptr, *AdvGlowButton3 = nullptr;

    ClientDataSet cdstList;   // the period list

private:
    // The payment kinds of the request's slip kind, the usual one chosen.
    void showSanctionItems();
    void buildUi();
    void connectEvents();
    void dtpkDateChange();
    void showTotals(const TnsTotals &totals);
    void showSlipSite();
    QString payKind() const;
    QList<TnsSlipKey> chosenSlips(bool all) const;
    TnsTotals listTotals(const QList<int> &rows);
    QList<int> selectedRows() const;
    void transfer(bool all);
    bool checksPass();
    bool linkedAnswered(const QList<TnsSlipKey> &slips);

    TransferRequest m_request;
    QString m_siteCode, m_siteName;   // the statement's own site (one-slip mode)
    QString m_partnerMid;
    QString m_written;
    QWidget *m_periodRow = nullptr, *m_scopeRow = nullptr, *m_siteRow = nullptr;
    bool m_ready = false;
};

}   // namespace korvo
