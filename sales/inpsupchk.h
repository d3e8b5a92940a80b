#pragma once

#include "app/host/formhandover.h"
#include "app/messages/senddialog.h"
#include "sales/sendrequests.h"

class QPushButton;

namespace korvo {

// "납품 발송": sends the statement window's current statement to the buyer company: marks it
// sent with or without prices and addressed to the buyer, copies it into the buyer's database
// (in one work unit with the mark, so a copy that fails leaves the statement as it was),
// posts the notice and, when ticked, queues the template message to the buyer's mobile phone.
// Opened modally by the statement window, which hands it the statement; it closes after a send,
// sent or not.
class TfrmInpSupChk : public DocSendDialog, public TakesHandOver<SupSendRequest>
{
    Q_OBJECT
public:
    TfrmInpSupChk(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const SupSendRequest &request) override { m_request = request; }

    QPushButton *btnTrans = nullptr;    // "납품자료전송"
    QPushButton *btnCancel = nullptr;   // "취   소"

    // Fills the boxes from the statement; false when the dialog cannot be used (it then closes
    // as soon as it runs).
    Result<void> FormCreate() override;
    void btnTransClick();

protected:
    TfrmInpSupChk(AppContext &ctx, FormHost &host, bool resend, QWidget *parent);

private:
    void buildOwnUi();

    SupSendRequest m_request;
    const bool m_resend;
};

// "납품 발송(재전송)": sends a statement again; the statement's note and its history rows
// record the resend.
class TfrmInpSupChkRe final : public TfrmInpSupChk
{
    Q_OBJECT
public:
    TfrmInpSupChkRe(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

}   // namespace korvo
