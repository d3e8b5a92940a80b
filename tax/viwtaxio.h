#pragma once

#include "tax/taxlistform.h"

class QPushButton;
class QRadioButton;

namespace korvo {

// "폐기 세금계산서 조회(매출/매입)": the discarded copies of one side's invoices ("매출" or
// "매입") of a period, by date or by customer, with sums and exports, and the closable detail
// panel "상세보기" with the lines of the current copy. Each discard is its own copy (sequence
// tmno1, shown with its day); the panel shows that copy's lines only. Changes no data.
class TfrmViwTaxIO final : public TaxListForm
{
    Q_OBJECT
public:
    TfrmViwTaxIO(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    QString kind() const override;
    QString exportName() override;

    QRadioButton *rbSale = nullptr;
    QRadioButton *rbBuy = nullptr;
    QPushButton *btnDisplay = nullptr;
    DetailPanel *plSub = nullptr;
    ClientDataSet cdstDetail;

protected:
    void invoiceMoved() override;
    void pageShown() override;

private:
    void loadLines();
};

}   // namespace korvo
