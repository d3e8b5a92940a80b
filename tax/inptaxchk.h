#pragma once

#include "app/messages/senddialog.h"

class QPushButton;

namespace korvo {

class TfrmInpTax;

// "세금계산서 전송": sends the sales tax invoice shown in the sales invoice window to the buying
// member's database (marked sent, "1", and addressed to the buyer in one work unit with the
// copy, so a copy that fails leaves the invoice as it was), leaves the buyer a notice and,
// when ticked, queues the template message. It sends no legal electronic tax invoice. Modal,
// bound to the invoice window, which it reads; it closes after a send, sent or not.
class TfrmInpTaxChk final : public DocSendDialog
{
    Q_OBJECT
public:
    TfrmInpTaxChk(AppContext &ctx, FormHost &host, TfrmInpTax &invoice, QWidget *parent = nullptr);

    QPushButton *btnTrans = nullptr;    // "전   송"
    QPushButton *btnCancel = nullptr;   // "취   소"

    Result<void> FormCreate() override;
    void btnTransClick();

private:
    QString header(const QString &field) const;

    TfrmInpTax &m_invoice;
};

}   // namespace korvo
