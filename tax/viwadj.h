#pragma once

#include "app/host/formhandover.h"
#include "app/kit/listframe.h"
#include "platform/data/clientdataset.h"
#include "tax/settle_rules.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace korvo {

class DataGrid;
class SpinEdit;
class SortChoice;
struct SlipKindChoice;

// "지급현황/지급어음" / "수금현황/받을어음": the settlement rows of a period (date page) and, per
// customer and year, the invoiced and settled amounts month by month with the settlement rows of
// the chosen month (customer page). Read only; the mode comes from the SlipKindChoice the menu
// hands it (25 payables, else receivables), which builds the window; without it the window
// refuses to open.
class TfrmViwAdj final : public ListForm, public TakesHandOver<SlipKindChoice>
{
    Q_OBJECT
public:
    TfrmViwAdj(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmViwAdj() override;
    void takeHandOver(const SlipKindChoice &choice) override;
    Result<void> FormCreate() override;

    const SettleViewMode &mode() const { return m_mode; }
    void loadDates();
    void showCustomerPage();
    void loadMonths();
    void loadMonthRows();

    ClientDataSet cdsDate, cdsCust, cdsMonth, cdsDetail;
    QTabWidget *pgcMain = nullptr;
    DataGrid *dgrdDate = nullptr, *dgrdCust = nullptr, *dgrdMonth = nullptr, *dgrdDetail = nullptr;
    QRadioButton *rbtnDate = nullptr, *rbtnNo = nullptr;
    QLineEdit *edtNoSearch = nullptr, *edtFind = nullptr, *edtTotal = nullptr;
    QLineEdit *edtCno = nullptr, *edtTel = nullptr, *edtMan = nullptr, *edtFax = nullptr;
    SpinEdit *speYear = nullptr;
    QLabel *lblMonth = nullptr;

private:
    void buildUi();
    QWidget *buildDatePage();
    QWidget *buildCustomerPage();
    void connectEvents();
    void showCustomer();
    void updateTotal();
    QString exportBase() const;

    SettleViewMode m_mode;
    bool m_handed = false;
    SortChoice *m_sort = nullptr;
    bool m_customersOpen = false;
};

}   // namespace korvo
