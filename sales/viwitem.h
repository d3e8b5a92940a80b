#pragma once

#include "app/host/formbase.h"
#include "app/kit/transfer.h"
#include "platform/data/clientdataset.h"
#include "platform/data/result.h"

#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QWidget;

namespace korvo {

class AppContext;
class DataGrid;
class FormHost;

// The material picker "자재 검색": the user types quantities into the list of the member's
// materials (eight prices) or of one customer's prices (seven kinds); each quantity makes or
// changes a row of the pick list, and "자재전송" hands the pick list to the transfer, which
// writes the lines into the entry window's line dataset. The pick list lives in the window only.
// The target dataset is not owned; it must outlive the picker.
class TfrmViwItem final : public DialogForm, public ItemPicker
{
    Q_OBJECT
public:
    TfrmViwItem(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // Takes the entry window's hand-over (target slip, its line fields, the price column to
    // show first), loads the lists and sets the mode up; errors are shown and leave the lists
    // empty.
    void setTransferArgs(const ViwItemArgs &args) override;
    bool showsCustomerPrices() const override { return customerMode(); }
    const ViwItemArgs &transferArgs() const { return m_args; }
    QString gsDefaultIcodeValue = QStringLiteral("000");

    ClientDataSet cdstMeItem;    // the member's materials
    ClientDataSet cdstCuItem;    // one customer's prices
    ClientDataSet cdstStItemT;   // the pick list (layout of tm_sel_stitem)
    ClientDataSet cdstCust;      // the member's customers (customer mode)

    QRadioButton *rbtnMeitem = nullptr;
    QRadioButton *rbtnCustitem = nullptr;
    QComboBox *cb2 = nullptr;
    QWidget *pnlCust = nullptr;
    QLineEdit *edtCustCode = nullptr;
    QPushButton *btnCustHelp = nullptr;
    QLineEdit *edtCustName = nullptr;
    QCheckBox *chkScode = nullptr;
    QWidget *pnlSearch = nullptr;
    QLineEdit *edtSearch = nullptr;
    QPushButton *btnSearch = nullptr;
    QCheckBox *chkKey = nullptr;
    DataGrid *dgrdStitem = nullptr;
    QPushButton *btnTran = nullptr;
    QPushButton *btnClose = nullptr;
    QStatusBar *stsbItem = nullptr;

    // Loads the member's materials (the hand-over's name filter when one is set) and opens the
    // empty pick list. Errors are returned; the lists then stay empty.
    Result<void> loadLists();
    // Opens the empty pick list unless it is open; every read of a material list calls it.
    Result<void> openPickList();
    // Sets up the chosen mode: prices, columns, panels, the search button.
    void rbtnMeitemClick();
    // Sets the quantity of the current list row as the user does in "전송수량".
    bool setQuantity(const QString &qtyText);
    // "자재전송".
    void btnTranClick();
    // Loads the customer's prices for the code in the customer box (customer mode).
    Result<void> loadCustomerPrices(bool warehouseOnly);
    // Searches: Enter in the search box (by name), "전체조회"/"재조회".
    Result<void> searchByName(const QString &text);
    void btnSearchClick();
    void pDbClose();

    bool customerMode() const;
    // The price field of the current choice for the current mode ("mesupr", "upr7", ...).
    QString priceField() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    void fillPriceChoice();
    void buildColumns();
    void listAfterPost();
    void edtSearchChange(const QString &text);
    void edtCustCodeChange(const QString &text);
    void edtCustCodeExit();
    void custLookup();
    Result<void> openMaterials(const QString &sql, const QVariantList &values);
    ClientDataSet &list();
    void showPosition();

    ViwItemArgs m_args;
    bool m_modeSetUp = false;
    QString m_lastCustomer;   // the code whose prices are shown
};

}   // namespace korvo
