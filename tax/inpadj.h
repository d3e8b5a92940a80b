#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "platform/data/clientdataset.h"
#include "tax/settle_rules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace korvo {

class DataGrid;
class SpinEdit;
class StatusPanels;
class SumFooter;
struct SlipKindChoice;

// "미지급조회 및 지급관리" / "미수금조회 및 수금관리": per customer the balance of one invoice month
// (upper list, read only) and the editable settlement rows of the following month (lower list,
// each change written to the server at once). The mode comes from the SlipKindChoice the menu
// hands it (25 payables, else receivables), which builds the window, and holds for the window's
// life; the menu entry is closed and the window made anew to change it. Without it the window
// refuses to open.
class TfrmInpAdj final : public WindowForm, public TakesHandOver<SlipKindChoice>
{
    Q_OBJECT
public:
    TfrmInpAdj(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpAdj() override;
    void takeHandOver(const SlipKindChoice &choice) override;
    Result<void> FormCreate() override;

    const SettleMode &mode() const { return m_mode; }
    bool viewOnly() const { return m_viewOnly; }
    // Reloads the upper list of the upper month (and sets the settlement month after it).
    void loadUpper();
    // Reloads the settlement rows of the settlement month.
    void loadLower();
    // The pickers of a settlement-grid column (a double click there).
    void pickForColumn(const QString &field);

    ClientDataSet cdsTotal, cdsAdjD;
    DataGrid *dgrdIn = nullptr;
    DataGrid *DBGrid1 = nullptr;
    SpinEdit *speYear = nullptr, *speMonth = nullptr;         // the invoice month
    SpinEdit *speAdjYear = nullptr, *speAdjMonth = nullptr;   // the settlement month
    QLabel *lblYm = nullptr, *lblAdjYm = nullptr;
    QLineEdit *edtFind = nullptr;     // "업체검색"
    QLineEdit *edtSearch = nullptr;   // "검  색", shown in name order
    QRadioButton *rbtnDay = nullptr, *rbtnName = nullptr;
    QPushButton *bbtnExit = nullptr;
    StatusPanels *StatusBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void buildUpper(QVBoxLayout *layout);
    void buildLower(QVBoxLayout *layout);
    void connectEvents();
    void applyModeTexts();
    void sortChanged();
    void cdsAdjDNewRecord();
    void cdsAdjDFieldChanged(const QString &field);
    bool cdsAdjDBeforePost(ClientDataSet &ds);
    bool cdsAdjDBeforeDelete(ClientDataSet &ds);
    bool applyPending();
    // The month's sums, and the caption's mark while rows are not stored.
    void showSums();
    bool gridEditGuard(int row, const QString &field);
    void moveToColumn(const QString &field);
    QString upperMonth() const;
    QString settleMonth() const;

    SettleMode m_mode;
    bool m_handed = false;
    bool m_viewOnly = false;
    bool m_closing = false;
    QString m_loadedMonth;   // "yyyymm" of the settlement rows shown
    SumFooter *m_upperSums = nullptr;
    SumFooter *m_lowerSums = nullptr;
};

}   // namespace korvo
