#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace korvo {

class AppContext;
class BusyIndicator;
class ButtonEdit;
class DataGrid;
class FormHost;
class StatusPanels;

// A customer kept by the last query of the cross table.
struct KeptCustomer
{
    QString code;
    QString name;
};

// "거래처별 단가조회": every named material of the member against its customers (at most 100
// columns, in the chosen order) for one kind of price at one warehouse, with one of the
// member's eight prices beside. Choosing a cell of a customer column chooses that customer
// (its column yellow); the choice is kept as a column, so "단가변경" acts on the same customer
// until another is chosen. In range mode several rows are marked and "단가변경" opens the
// price change for them. The list itself is read only. It frees itself when closed.
class TfrmInpCustupr1 final : public WindowForm
{
    Q_OBJECT
public:
    static constexpr int kMaxCustomers = 100;

    TfrmInpCustupr1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpCustupr1() override;

    Result<void> FormCreate() override;
    void btnQueryClick();   // "거래처별 단가조회"
    void btnRan1Click();    // "범위지정"
    void btnRan2Click();    // "단가변경"
    void btnRan3Click();    // "범위해제"
    void siteLookup();
    // Reads the list again from the server, keeping the current row (after a price change).
    void refreshList();

    const QList<KeptCustomer> &keptCustomers() const { return m_customers; }
    int chosenCustomer() const { return m_chosen; }   // index into keptCustomers(), -1 none
    void chooseCustomer(int index);
    // The source price k (1 to 8) the member-price box shows.
    int memberPrice() const;
    // The customer price column of "단가보기" (cuupr7, cuupr3 or cuupr4).
    QString customerPriceColumn() const;

    ClientDataSet cdstCustupr;
    ClientDataSet cdsSql;
    ButtonEdit *edtScode = nullptr;
    QLabel *elblSiteName = nullptr;
    QRadioButton *rbtnSale = nullptr;      // 매출
    QRadioButton *rbtnBuy = nullptr;       // 매입
    QRadioButton *rbtnBoth = nullptr;      // 매출/매입
    QRadioButton *rbtnAllCust = nullptr;   // 전체
    QRadioButton *rbtnSupr = nullptr;      // 납품단가
    QRadioButton *rbtnOupr = nullptr;      // 발주단가
    QRadioButton *rbtnWupr = nullptr;      // 입고단가
    QRadioButton *rbtnByName = nullptr;    // 거래처명칭순
    QRadioButton *rbtnByCode = nullptr;    // 거래처코드순
    QComboBox *cmbUpr = nullptr;           // 회원단가
    QLineEdit *edtSearch = nullptr;
    QPushButton *btnQuery = nullptr;
    BusyIndicator *aniSearch = nullptr;
    DataGrid *grdCustupr = nullptr;
    QLabel *lblMainitem = nullptr;
    QPushButton *bbtnClose = nullptr;
    // The window's own status line: count and material of the current row.
    StatusPanels *stsbWork = nullptr;
    QPushButton *btnRan1 = nullptr;
    QPushButton *btnRan2 = nullptr;
    QPushButton *btnRan3 = nullptr;
    QAction *mitmRan1 = nullptr;
    QAction *mitmRan2 = nullptr;
    QAction *mitmRan3 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildChoices();
    void connectEvents();
    void choicesChanged();
    void buildColumns();
    void paintCustomerColumns();
    void showMemberPrice();
    void setRange(bool on);
    void gridCurrentChanged();
    void cdstCustuprDataChange();
    void exportToExcel();

    QMenu *m_popup = nullptr;
    QList<KeptCustomer> m_customers;
    int m_chosen = -1;
    bool m_viewOnly = false;
};

}   // namespace korvo
