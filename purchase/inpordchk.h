#pragma once

#include "app/host/formhandover.h"
#include "app/messages/senddialog.h"
#include "purchase/ordsendrequest.h"

class QLabel;
class QPushButton;

namespace korvo {

class Connection;

// The change of a purchase order that goes with e-mailing it: the state ("4" e-mailed) and the
// supplier's member id (a send to the supplier sets its state on the server, korvo_doc_send).
// Only a written or e-mailed order ("3", "4") is changed; fails when the order is gone or in
// another state.
Result<void> ordSendChange(Connection &conn, const OrderRef &order, const QString &state,
                           const QString &receiver);

// "발주 전송": sends the purchase-order window's current order to its supplier, with or without
// unit prices: marks it sent and addressed to the supplier and copies it into the supplier's
// database in one work unit (a copy that fails leaves the order as it was and sendable), posts
// the notice and, when ticked, queues the template message. "메일전송" opens the e-mail window
// for the same order. Opened modally by the order window, which hands it the order; it closes
// after a send, sent or not.
class TfrmInpOrdChk final : public DocSendDialog, public TakesHandOver<OrdSendRequest>
{
    Q_OBJECT
public:
    TfrmInpOrdChk(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const OrdSendRequest &request) override { m_request = request; }

    QLabel *EllipsLabel1 = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;   // "발주자료전송"
    QPushButton *AdvGlowButton2 = nullptr;   // "취   소"
    QPushButton *AdvGlowButton3 = nullptr;   // "메일전송"

    // Fills the boxes from the order; false when the dialog cannot be used (it then closes as
    // soon as it runs).
    Result<void> FormCreate() override;
    void AdvGlowButton1Click();
    void AdvGlowButton3Click();

    // The order it sends.
    const OrderRef &orderRef() const { return m_request.ref; }
    // What "메일전송" hands the mail window: the order, the company row, the text message and
    // the price choice.
    OrdMailRequest mailRequest() const
    {
        return {m_request, ownCompany(), smsAlong(), withoutPrices()};
    }
    // The template file of the purchase-order e-mail, and the page written from it.
    static QString templatePath();
    static QString outputPath();

private:
    OrdSendRequest m_request;
};

}   // namespace korvo
