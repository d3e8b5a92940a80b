#pragma once

#include "app/kit/listframe.h"
#include "platform/data/clientdataset.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvo {

// "자재수불현황(상세)": for one material and a period, its opening stock ("기초재고"), the
// movement balance before the period ("이월") and every stock slip line of the period, with the
// resulting stock ("재고") and the target stock; over all warehouses or one ("창고별", chosen
// with the warehouse picker). Only reads. The stock equals the movement view's current stock.
class TfrmViwItemIO2 final : public ListForm
{
    Q_OBJECT
public:
    TfrmViwItemIO2(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmViwItemIO2() override;
    Result<void> FormCreate() override;

    void dtpkFdateChange();
    void edtSearchChange(const QString &text);
    void rbSort1Click();
    void edtScodeButtonClick();
    void dsrcMastDataChange();

    QLineEdit *edtSearch = nullptr;
    DataGrid *DBAdvGrid2 = nullptr;   // materials
    DataGrid *DBAdvGrid1 = nullptr;   // slip lines
    QLineEdit *edtStock = nullptr;    // "재고"
    QLineEdit *edtJae = nullptr;      // "적정재고"
    QRadioButton *rbSort1 = nullptr, *rbSort2 = nullptr;
    QWidget *pnlScode = nullptr;
    QLineEdit *edtScode = nullptr;
    QPushButton *btnScode = nullptr;
    QLabel *elblSiteName = nullptr;
    ClientDataSet cdstMast, cdstSlip, cdstJae;

private:
    QString material();
    QString warehouse() const;
    void showStock();
    bool m_moving = false;   // a search moves the material list: one reload afterwards
};

}   // namespace korvo
