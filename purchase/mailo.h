#pragma once

#include "app/messages/maildialog.h"
#include "purchase/ordsendrequest.h"

namespace korvo {

// "메일 발송": the purchase order as an HTML e-mail. At opening it fills the member's template
// with the order window's order and writes the page that "미리보기" shows; "메일발송" sends the
// page, written anew to name the "작성자" the window shows as the person in charge, to the supplier, then, when the send dialog asks, queues the text message, marks the order
// e-mailed ("4", the supplier's member id) and tells the supplier by a notice that the order was
// e-mailed. A failed transfer changes nothing. Opened modally by the purchase-order send
// dialog, which hands it the order; it stays open after a send.
class TfrmmailO final : public DocMailDialog, public TakesHandOver<OrdMailRequest>
{
    Q_OBJECT
public:
    TfrmmailO(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const OrdMailRequest &request) override;

    // Fills the boxes and writes the page; false (after saying why) when the template cannot be
    // read or used.
    Result<void> FormCreate() override;

protected:
    bool makePage(const QString &writer) override;
    void afterSent() override;

private:
    OrdSendRequest m_order;
    bool m_withoutPrices = false;
};

}   // namespace korvo
