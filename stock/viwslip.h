#pragma once

#include "app/host/formhandover.h"
#include "app/kit/statusview.h"
#include "platform/data/clientdataset.h"
#include "stock/viwslip_rules.h"

class QPushButton;
class QRadioButton;

namespace korvo {

struct SlipKindChoice;

// "견적서조회" / "거래명세서조회": the member's estimates (kind 8) or statements (12) of a period,
// all of them by date (page ts1) or those of one customer (ts2), with sums, the details and
// lines of the current document, an export and a double click that opens the document in its
// entry window and closes the list. The kind is the SlipKindChoice the menu hands it; the
// window builds its caption and columns when it takes it, and refuses to open without it. The
// menu closes an open list before it opens another kind.
class TfrmViwSlip final : public StatusPagesForm, public TakesHandOver<SlipKindChoice>
{
    Q_OBJECT
public:
    TfrmViwSlip(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const SlipKindChoice &choice) override;
    Result<void> FormCreate() override;

    int slipKind() const;
    QString exportName() override;

    ClientDataSet cdstSlip, cdstCustMast, cdstSlip1, cdstDetail;
    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;
    QPushButton *btnDisplay = nullptr;
    DetailPanel *plSub = nullptr;

private:
    void buildUi();
    void connectEvents();
    void periodChange();
    void pageChange();
    void loadPage();
    void loadDatePage();
    void loadCustomerPage();
    void loadCustomerSlips();
    void loadLines();
    void openSlip(ClientDataSet &list);
    SqlValues periodValues() const;

    ViwSlipKind m_kind;
    bool m_handed = false;
};

}   // namespace korvo
