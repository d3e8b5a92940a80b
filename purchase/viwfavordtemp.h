#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "purchase/inpordsub_data.h"

#include <QDialog>

class QPushButton;

namespace korvo {

class AppContext;
class FormHost;
class SpinEdit;

// "발주서 작성": writes the purchase order from the quotation chosen in the comparison (the
// request's terms, the chosen supplier's lines and prices) for the day of the spin edits, then
// shows it in the purchase-order window. It works on its own copy of the chosen lines, never
// on the comparison, handed to it before it opens (takeHandOver); it closes with Accepted once
// the order is written.
class TfrmViwFavOrdTemp final : public DialogForm, public TakesHandOver<QuotationOrder>
{
    Q_OBJECT
public:
    TfrmViwFavOrdTemp(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const QuotationOrder &order) override { m_order = order; }

    // "발주서 작성": asks, checks the user's right and the closing, writes the order in one
    // work unit and shows it.
    void btnMakeClick();
    // Whether the user may write purchase orders (says so when not).
    static bool orderRightGiven(FormHost &host);
    // The number of the order written (empty before).
    const QString &writtenNumber() const { return m_number; }

    SpinEdit *spedYY = nullptr, *spedMM = nullptr, *spedDD = nullptr;
    QPushButton *btnMake = nullptr, *btnClose = nullptr;

private:
    QString dayText() const;
    void monthChanged();
    void showOrder(const QString &date);

    QuotationOrder m_order;
    QString m_number;
};

}   // namespace korvo
