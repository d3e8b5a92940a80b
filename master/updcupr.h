#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "master/pricescale.h"
#include "platform/data/decimal.h"
#include "platform/data/result.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvo {

class AppContext;
class Connection;
class FormHost;
class RoundingChoice;

// One material marked in the cross table, with the member's eight prices as loaded.
struct MarkedMaterial
{
    QString code;
    std::array<Decimal, 8> prices;
};

// What the cross table hands to the price change.
struct CustPriceChange
{
    QString scode;   // warehouse
    QString ccode;   // the chosen customer
    QString cname;
    int sourcePrice = 1;    // member price k (1 to 8) shown in the table
    QString targetColumn;   // cuupr7, cuupr3 or cuupr4 as "단가보기"
    QList<MarkedMaterial> materials;
};

// Writes the customer price target = scale(member price k, rate, rounding) for every marked
// material of the customer and warehouse, creating missing price rows with the other prices 0.
// One statement: all rows or none. Answers the number of rows written.
Result<int> writeCustomerPrices(Connection &conn, const QString &mid, const CustPriceChange &change,
                                int sourcePrice, const QString &targetColumn, const Decimal &rate,
                                PriceRounding mode);

// "거래처자재 단가변경": copies one of the member's prices, scaled and made whole, into one
// kind of the chosen customer's prices for the materials marked in the cross table. The cross
// table opens it as its child and hands it the change (takeHandOver). An empty or zero rate is
// refused; a run is one work unit. Modal; the caller runs it and, when it closes with Accepted
// (a run was made), reads the cross table again.
class TfrmUpdCupr final : public DialogForm, public TakesHandOver<CustPriceChange>
{
    Q_OBJECT
public:
    TfrmUpdCupr(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    // The customer, the marked materials and the prices the table shows, chosen at the start.
    void takeHandOver(const CustPriceChange &change) override;

    void btnRunClick();   // "변경작업"
    // Closes with Accepted once a run was made, whatever closed the dialog.
    void done(int result) override;

    std::array<QRadioButton *, 8> rbtnSource{};
    QRadioButton *rbtnT7 = nullptr;   // 납품단가
    QRadioButton *rbtnT3 = nullptr;   // 발주단가
    QRadioButton *rbtnT4 = nullptr;   // 입고단가
    QRadioButton *rbtnT1 = nullptr;   // 견적단가
    QLineEdit *edtRate = nullptr;
    QRadioButton *rbtnCut = nullptr;
    QRadioButton *rbtnRound = nullptr;
    QRadioButton *rbtnRaise = nullptr;
    QLabel *lblCust = nullptr;
    QPushButton *btnRun = nullptr;
    QPushButton *btnClose = nullptr;

private:
    void buildUi();
    int sourcePrice() const;
    QString targetColumn() const;

    bool m_ran = false;
    CustPriceChange m_change;
    RoundingChoice *m_rounding = nullptr;
};

}   // namespace korvo
