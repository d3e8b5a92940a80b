#pragma once

#include "purchase/purchaseform.h"

namespace korvo {

// "입고": the member's goods receipts, what arrived from a supplier into which warehouse on
// which day. Usually made from purchase orders (the slip transfer links each line to its order
// line); deleting a receipt line gives the order line back when no other receipt line comes
// from it. A receipt with approval entries is deleted only after the approvals are settled, and
// the receipt is handed to the purchase tax invoice.
class TfrmInpWar final : public PurchaseForm
{
    Q_OBJECT
public:
    TfrmInpWar(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    QPushButton *btnTnsSlip = nullptr;   // "세금계산서전송"

    void btnTnsSlipClick();
    // The approval entries of the current receipt before it is deleted: signed ones are named
    // and asked about (No keeps the receipt), and any entry needs the approval right. False
    // stops the delete.
    bool fSignListClear();

protected:
    SlipLock stateLock(const SlipLockInput &input) const override;
    void applyLock(const SlipLock &lock) override;
    bool askDeleteDocument() override;
    void lineDeleteLocked() override;
    bool askDeleteLine(ClientDataSet &line) override;
    Result<void> cleanLine(Connection &conn, const SlipLineRef &line) override;
    Result<void> cleanDocument(Connection &conn, const QStringList &key) override;
    std::pair<QString, QString> printQuestion() const override;
};

}   // namespace korvo
