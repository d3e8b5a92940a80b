#pragma once

#include "app/messages/senddialog.h"

class QLabel;
class QPushButton;

namespace korvo {

class Connection;
class TfrmInpOrd;

// One purchase order of the member.
struct OrderRef
{
    QString mid, scode, date, no;
};

// The sender's change of a purchase order that goes with sending it: the state ("1" sent with
// prices, "5" without, "4" e-mailed) and the supplier's member id; a send (not an e-mail) also
// writes the send date `sendDate` and the base code (date and number). Only a written or
// e-mailed order ("3", "4") is changed; fails when the order is gone or in another state.
Result<void> ordSendChange(Connection &conn, const OrderRef &order, const QString &state,
                           const QString &receiver, const QString &sendDate = {});

// "발주 전송": sends the purchase-order window's current order to its supplier, with or without
// unit prices: marks it sent and addressed to the supplier and copies it into the supplier's
// database in one work unit (a copy that fails leaves the order as it was and sendable), posts
// the notice and, when ticked, queues the template message. "메일전송" opens the e-mail window
// for the same order. At opening it enables the order window's "전표" when the supplier is a
// company of the network and disables it otherwise. Opened modally by the order window, which it
// reads; it closes after a send, sent or not.
class TfrmInpOrdChk final : public DocSendDialog
{
    Q_OBJECT
public:
    TfrmInpOrdChk(AppContext &ctx, FormHost &host, TfrmInpOrd &order, QWidget *parent = nullptr);

    QLabel *EllipsLabel1 = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;   // "발주자료전송"
    QPushButton *AdvGlowButton2 = nullptr;   // "취   소"
    QPushButton *AdvGlowButton3 = nullptr;   // "메일전송"

    // Fills the boxes from the order window; false when the dialog cannot be used (it then
    // closes as soon as it runs).
    Result<void> FormCreate() override;
    void AdvGlowButton1Click();
    void AdvGlowButton3Click();

    // The order window it works on, and the order.
    TfrmInpOrd &order() const { return m_order; }
    OrderRef orderRef() const;
    // The template file of the purchase-order e-mail, and the page written from it.
    static QString templatePath();
    static QString outputPath();

private:
    TfrmInpOrd &m_order;
};

}   // namespace korvo
