#pragma once

#include "app/host/formbase.h"

#include "platform/data/clientdataset.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace korvo {

class AppContext;
class DataGrid;
class FormHost;
class SpinEdit;
class YearChart;

// "년도별 매출/매입현황": a year's tax-invoice totals per month, sales and purchases, as a table
// and a line chart, for all customers ("   전  체   ") or for the customer chosen in a list
// ("   거래처별   "). Only reads. "그래프출력" prints the page's chart on one landscape page.
class TfrmViwYIO final : public WindowForm
{
    Q_OBJECT
public:
    TfrmViwYIO(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmViwYIO() override;
    Result<void> FormCreate() override;

    // The year table's SQL of the year (and customer, when given); shared by both pages.
    static QString yearSql(bool oneCustomer);

    void dsrcCustMastDataChange();   // the refresh
    void spedYYChange();
    // Prints a page's chart after the question; false when it was not printed.
    bool printChart(int page);

    SpinEdit *spedYY = nullptr;
    QPushButton *bbtnExit = nullptr;
    QTabWidget *pc1 = nullptr;
    DataGrid *dgrdSlip = nullptr;
    DataGrid *dgrdSlip1 = nullptr;
    DataGrid *dgrdKind = nullptr;
    QLineEdit *edtSearch = nullptr;
    QLineEdit *edtCno = nullptr;
    QLineEdit *edtTel = nullptr;
    QLineEdit *edtCman = nullptr;
    QLineEdit *edtCsmshp = nullptr;
    QCheckBox *AdvOfficeCheckBox1 = nullptr;
    QCheckBox *AdvOfficeCheckBox2 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;
    QLineEdit *AdvEdit2 = nullptr;
    QLineEdit *AdvEdit3 = nullptr;
    QLineEdit *AdvEdit4 = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;
    QPushButton *AdvGlowButton2 = nullptr;
    YearChart *DecisionGraph1 = nullptr;
    YearChart *DecisionGraph2 = nullptr;
    ClientDataSet cdstCustMast, cdstSlip, cdstSlip1;
    int queriesRun = 0;   // year-table queries sent, for the reload rules

private:
    void buildUi();
    QWidget *buildAllPage();
    QWidget *buildCustomerPage();
    void connectEvents();
    void showCustomer();
    void fillChart(ClientDataSet &ds, YearChart *chart, QLineEdit *salesTotal,
                   QLineEdit *purchaseTotal);
    bool openYear(ClientDataSet &ds, const QString &provider, bool oneCustomer);

    QString m_allYear;   // the year cdstSlip holds
    bool m_attached = false;
};

}   // namespace korvo
