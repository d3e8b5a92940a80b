#pragma once

#include "aids/as_rules.h"
#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace korvo {

class DataGrid;
class SpinEdit;

// "A/S 조회": the member's after-service cases of a range of months, on one page by date and on
// another by customer, with the reception and processing memos and persons of the current
// case. A case's site is named from the member's copy of the customer's site (empty without
// one). The window only reads.
class TfrmViwAs final : public WindowForm
{
    Q_OBJECT
public:
    TfrmViwAs(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmViwAs() override;
    Result<void> FormCreate() override;

    // Reads the page shown for the range and filter.
    bool pLoadPage();
    QString fromMonth() const;
    QString toMonth() const;

    SpinEdit *spedYY = nullptr, *spedMM = nullptr, *spedYY1 = nullptr, *spedMM1 = nullptr;
    QRadioButton *rbAll = nullptr, *rbOpen = nullptr, *rbDone = nullptr;
    QTabWidget *pc1 = nullptr;
    QWidget *ts1 = nullptr, *ts2 = nullptr;
    ClientDataSet cdstDate, cdstCust, cdstCustCases;
    DataGrid *dgrdDate = nullptr;
    DataGrid *dgrdCustList = nullptr;
    DataGrid *dgrdCustCases = nullptr;
    QLineEdit *edtFind = nullptr;
    QRadioButton *rbSite = nullptr, *rbAsDate = nullptr;
    QPlainTextEdit *memoS1 = nullptr, *memoE1 = nullptr, *memoS2 = nullptr, *memoE2 = nullptr;
    QLabel *lblMan1 = nullptr, *lblEman1 = nullptr, *lblMan2 = nullptr, *lblEman2 = nullptr;

private:
    void buildUi();
    QWidget *buildDatePage();
    QWidget *buildCustomerPage();
    void connectEvents();
    AsFilter filter() const;
    bool loadCustomerCases();
    void showMemos(ClientDataSet &cases, QPlainTextEdit *s, QLabel *man, QPlainTextEdit *e,
                   QLabel *eman);

    bool m_loading = false;
};

}   // namespace korvo
