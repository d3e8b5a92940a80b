#pragma once

#include "app/host/formbase.h"
#include "app/kit/slipcarry.h"
#include "platform/data/clientdataset.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace korvo {

class AppContext;
class DataGrid;
class DatePicker;
class FormHost;

// "전표전송": carries the lines of an open source slip (request for quotation, estimate,
// purchase order) into a new slip of the next kind, all of them with their quantities
// ("전체이송") or the transfer quantities typed in the list ("선택이송"). The new slip, its
// lines, their links and the source lines' carried-on flags are written in one work unit.
class TfrmTnsSlip final : public DialogForm, public SlipCarrier
{
    Q_OBJECT
public:
    TfrmTnsSlip(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    void setSource(const CarrySource &source) override;

    QLabel *lblTitle = nullptr;
    DatePicker *dtpkDate = nullptr, *dtpkSdate = nullptr;
    QLineEdit *edtNo = nullptr, *edtScode = nullptr, *edtSname = nullptr, *edtCustCode = nullptr,
              *edtCustName = nullptr, *edtCman = nullptr, *edtMan = nullptr, *edtPlace = nullptr,
              *edtSetcon = nullptr, *edtSetName = nullptr, *edtDelicon = nullptr,
              *edtDeliName = nullptr;
    QRadioButton *rgRefer1 = nullptr, *rgRefer2 = nullptr;
    QPushButton *btnScodeHelp = nullptr, *btnCustHelp = nullptr, *btnManHelp = nullptr,
                *btnSetconHelp = nullptr, *btnDeliconHelp = nullptr;
    DataGrid *dgrdExcute = nullptr;
    QPushButton *btnRange = nullptr, *btnQtyApply = nullptr, *btnSelTrans = nullptr,
                *btnAllTrans = nullptr, *btnClose = nullptr;
    QStatusBar *stsbTns = nullptr;

    ClientDataSet cdstSite, cdstCust, cdstSetcon, cdstDelicon;
    ClientDataSet cdstSource;   // the source slip's lines ("cdstEst", "cdstFav", "cdstORD")

    void btnAllTransClick();
    void btnSelTransClick();
    void btnRangeClick();
    void btnQtyApplyClick();
    // Sets a row's transfer quantity (text); refused above the row's quantity.
    bool setTransferQuantity(const QString &qty);

    int targetKind() const { return carryTargetKind(m_source.kind); }
    const CarrySource &source() const { return m_source; }

private:
    void buildUi();
    void connectEvents();
    void openLookups();
    void openSource();
    void showNumber();
    void edtScodeExit();
    void showCustomer();
    void showTerms();
    void scodeLookup();
    void custLookup();
    void manLookup();
    void termsLookup(bool settlement);
    bool refused(bool all);
    void transfer(bool all);
    void intcqtyChanged(const QString &field);

    CarrySource m_source;
    bool m_checking = false;
};

}   // namespace korvo
