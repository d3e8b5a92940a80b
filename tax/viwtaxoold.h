#pragma once

#include "platform/data/mysqlconnection.h"
#include "tax/viwtaxo.h"

#include <QHash>

namespace korvo {

// "매출 세금계산서 조회" of the older flow (frmViwTaxOOld): the sales invoice list with a last
// column 상태, the invoice's state at the e-invoice service, read from the service's TAX_BILL
// rows of the period each time the date page or a customer's invoices load (only while the
// server date is on or before the switch date), and a drill-down into "frmInpTaxOld".
class TfrmViwTaxOOld final : public TfrmViwTaxO
{
    Q_OBJECT
public:
    TfrmViwTaxOOld(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    // The service's states of the period: (warehouse + "|" + date and number) -> list text.
    // Empty without a connection, after a failed read and after the switch date.
    const QHash<QString, QString> &states() const { return m_states; }
    void readStates();

    MySqlConnection MyConnection1;

protected:
    void beforeInvoicesLoad() override;
    DrillTarget invoiceTarget() const override;

private:
    QHash<QString, QString> m_states;
};

}   // namespace korvo
