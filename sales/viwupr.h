#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "app/kit/pricedslip.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace korvo {

class AppContext;
class EntryForm;
class FormHost;

// "단가전송": rewrites the unit price and amount of every line of the opening entry window's
// slip from one of the member's eight material prices or one of the customer's seven prices,
// then the slip's totals. The opener hands it the slip (PricedSlip) and creates the dialog as
// its child.
class TfrmViwUpr final : public DialogForm, public TakesHandOver<PricedSlip>
{
    Q_OBJECT
public:
    TfrmViwUpr(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    // The slip; the customer's applied price is shown in blue.
    void takeHandOver(const PricedSlip &slip) override;
    const PricedSlip &slip() const { return m_slip; }

    // "단가전송": asks, updates the lines on the server, reloads them and posts the totals.
    // Answers whether the prices were written.
    bool btnuprClick();

    QRadioButton *rbs = nullptr, *rbp = nullptr, *rbCust = nullptr;
    QRadioButton *rb[6] = {};    // rb1..rb6: the member's third to eighth price
    QRadioButton *rbc[7] = {};   // rb11..rb17: the customer's prices
    QPushButton *btnupr = nullptr, *btnClose = nullptr;

private:
    void buildUi();
    // The price column of the choice ("mesupr", "cuupr3"...), empty after a refusal.
    QString priceColumn(bool *customer);

    PricedSlip m_slip;
};

}   // namespace korvo
