#pragma once

#include "app/host/formbase.h"

#include "aids/qtotio.h"
#include "aids/viwtot_data.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace korvo {

class AppContext;
class DataGrid;
class FormHost;
class MonthGrid;
class SpinEdit;

// "매출/매입보기 ": one month as a calendar of day cells showing, per day, the customers traded
// with (건별) or the day's sales and purchase amounts (금액별), from the statements and goods
// receipts or from the tax invoices; a double click on a day lists its documents at the right.
// The window only reads. Its print (금액별 only) is TfrmQTotIO through the report runner.
class TfrmViwTot final : public WindowForm, public TotCalendarSource
{
    Q_OBJECT
public:
    TfrmViwTot(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmViwTot() override;
    Result<void> FormCreate() override;

    TotCalendarSnapshot totCalendarSnapshot() const override;

    // The selected date "yyyymmdd"; empty when no day is selected.
    QString selectedDate() const { return m_selDate; }
    void pShowDayDetail(int column, int row);

    SpinEdit *spedYY = nullptr;
    SpinEdit *spedMM = nullptr;
    QRadioButton *rbSort1 = nullptr;
    QRadioButton *rbSort2 = nullptr;
    QRadioButton *rbSide1 = nullptr;   // 매출
    QRadioButton *rbSide2 = nullptr;   // 매입
    QRadioButton *rbGubn1 = nullptr;
    QRadioButton *rbGubn2 = nullptr;
    QGroupBox *grpSide = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLineEdit *DBAdvEdit3 = nullptr;
    QLineEdit *DBAdvEdit4 = nullptr;
    QLineEdit *AdvEdit1 = nullptr;
    QLabel *AdvPanel9 = nullptr;
    DataGrid *dgrdSlip = nullptr;
    DataGrid *dgrdSlip1 = nullptr;
    QLineEdit *DBEdit2 = nullptr;
    QLineEdit *DBEdit9 = nullptr;
    QLabel *lblDayTotal = nullptr;
    QLabel *lblDayTotal1 = nullptr;
    MonthGrid *calendar = nullptr;
    ClientDataSet cdsSql, cdstSlip, cdstSlip1;

private:
    void buildUi();
    void connectEvents();
    void spedChange();
    void rbGubn1Click();
    void sideClick();
    void rbSort1Click();
    void pLoadMonth();
    void fillByCustomer();
    void fillByAmount();
    void clearDetail();
    void BitBtn1Click();
    bool byAmount() const;
    TotBasis basis() const;
    TotSide side() const;
    QLabel *line(int column, int row, int which) const;   // 0 B, 1 G, 2 K
    bool openQuery(ClientDataSet &ds, const QString &provider, const TotQuery &q);
    void setDayTotal(QLineEdit *edit, ClientDataSet &ds);

    QWidget *m_firstList = nullptr;
    QWidget *m_secondList = nullptr;
    Decimal m_btot, m_gtot;   // the month's sales and purchases in the amounts mode
    QString m_selDate;
    int m_selColumn = 0;
    int m_selRow = 0;
};

}   // namespace korvo
