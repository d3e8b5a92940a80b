#pragma once

#include "purchase/purchaseform.h"

class QLabel;

namespace korvo {

class MaskDateEdit;
struct DeleteQuestion;
struct OrdSendRequest;

// "발주서": the member's purchase orders to its suppliers. The day's orders are listed; an
// order is added for a warehouse and a supplier, its lines come through the material picker
// and every change is applied at once. Beyond entry it shows whether the supplier has the order
// and confirmed it, shows the supplier's payables, hands the order to the goods receipt, the
// send dialog and the prints, and sends the supplier's contact a text message.
class TfrmInpOrd final : public PurchaseForm
{
    Q_OBJECT
public:
    TfrmInpOrd(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    MaskDateEdit *medtSdate = nullptr;
    QLabel *laOrdchk = nullptr, *lblOrd = nullptr, *lblSendDate = nullptr;
    QPushButton *btnTnsSlip = nullptr, *btnTnsOrd = nullptr, *btnPrt = nullptr;

    // "입고전송": the order's lines into a goods receipt (the transfer window).
    void btnTnsSlipClick();
    // "발주서발송": the send dialog; a send or an e-mail shows the order anew.
    void btnTnsOrdClick();
    // What the send dialog gets: the order as this window shows it, with its e-mail. Enables
    // "전표" when the supplier is a company of the network and disables it otherwise.
    OrdSendRequest sendRequest();
    // "발주서": the purchase-order print.
    void btnPrtClick();
    // The state labels and the send date.
    void pStateShow();

protected:
    SlipLock stateLock(const SlipLockInput &input) const override;
    void applyLock(const SlipLock &lock) override;
    void showHeader() override;
    void afterHeaderReaction() override;
    void fillNewHeader(ClientDataSet &mast, const QString &ccode) override;
    void clearOwnHeaderBoxes() override;
    bool askDeleteDocument() override;
    bool askDeleteLine(ClientDataSet &line) override;
    Result<void> cleanLine(Connection &conn, const SlipLineRef &line) override;
    bool pickerAllowed() override;
    bool priceApplyAllowed() override;
    std::pair<QString, QString> printQuestion() const override;

private:
    bool ask(const DeleteQuestion &q);
};

}   // namespace korvo
