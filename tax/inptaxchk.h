#pragma once

#include "app/host/formhandover.h"
#include "app/messages/senddialog.h"
#include "tax/taxsendrequest.h"

class QPushButton;

namespace korvo {

// "세금계산서 전송": sends the sales tax invoice shown in the sales invoice window to the buying
// member's database (marked sent, "1", and addressed to the buyer in one work unit with the
// copy, so a copy that fails leaves the invoice as it was), leaves the buyer a notice and,
// when ticked, queues the template message. It sends no legal electronic tax invoice. Modal,
// handed the invoice by the invoice window; it closes after a send, sent or not, and the window
// then shows the invoice as it is on the server.
class TfrmInpTaxChk final : public DocSendDialog, public TakesHandOver<TaxSendRequest>
{
    Q_OBJECT
public:
    TfrmInpTaxChk(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const TaxSendRequest &request) override { m_request = request; }

    QPushButton *btnTrans = nullptr;    // "전   송"
    QPushButton *btnCancel = nullptr;   // "취   소"

    Result<void> FormCreate() override;
    void btnTransClick();

private:
    TaxSendRequest m_request;
};

}   // namespace korvo
