#pragma once

#include "app/host/formbase.h"
#include "exchange/viwtax_write.h"
#include "platform/data/clientdataset.h"

#include <QHash>

#include <utility>

class QPushButton;

namespace korvo {

class DataGrid;

// "매입세금계산서조회(업체에서 전송분)": the sales tax invoices that suppliers sent to the member
// and that it has not taken over yet (sales side, state "1"), newest first, with the
// supplier's company name and the lines of the current one (their supply amounts and taxes
// the invoice's whole-won shares, receivedLineShares, so that they add up to the invoice as
// shown). "세금계산서로 전송" turns the current invoice into the member's own purchase invoice
// (writeReceivedInvoice), shows it in the purchase invoice window and closes. View only (menu Tag 1 of mitmSendTax) disables it.
class TfrmViwTax final : public WindowForm
{
    Q_OBJECT
public:
    TfrmViwTax(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    // The current invoice's key; empty without one.
    SupplierInvoiceKey currentInvoice();
    void dsrcTaxMastDataChange();
    void bbtnTaxGoClick();

    ClientDataSet cdstTaxMast;
    ClientDataSet cdstTaxDetail;
    DataGrid *DBGrid1 = nullptr;
    DataGrid *dgrdExcute = nullptr;
    QPushButton *bbtnTaxGo = nullptr;
    QPushButton *bbtnExit = nullptr;

private:
    void buildUi();
    Result<void> openInvoices();
    void showInvoice(const ReceivedInvoiceResult &written, const QString &date);
    void cdstTaxDetailAfterOpen();
    void cdstTaxDetailCalcFields(ClientDataSet &ds);

    QString m_linesKey;
    // The shown lines' whole-won supply amounts and taxes by line number.
    QHash<QString, std::pair<Decimal, Decimal>> m_wonLines;
};

}   // namespace korvo
