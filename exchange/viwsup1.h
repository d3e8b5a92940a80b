#pragma once

#include "app/host/formbase.h"
#include "exchange/viwsupwar1_write.h"
#include "platform/data/clientdataset.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korvo {

class DataGrid;

// "납품요청/구매조회": the delivery statements that suppliers sent to the member and that wait
// to be received (state "1", the supplier with a company record here), newest first, with
// their lines as the supplier names them. A line whose material or cost item the supplier's
// rows lack is shown marked. "입고전표로 전송" turns the current statement into a goods receipt
// (the dialog frmViwSupWar1, handed the statement), after which this window closes. View only
// (menu Tag 1 of mitmSendSup) disables the button.
class TfrmViwSup1 final : public WindowForm
{
    Q_OBJECT
public:
    TfrmViwSup1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    Result<void> FormCreate() override;

    // The current statement's key; empty without one.
    SupplierStatementKey currentStatement();
    // A field of the current statement ("smscode", "basecode", "smman").
    QString currentText(const QString &field);
    // Reads the waiting statements again (one was received elsewhere meanwhile).
    void reloadStatements();

    void dsrcSupMastDataChange();
    void Edit1Change();
    void cbxFindChange();
    void bbtnWarGoClick();

    ClientDataSet cdstSupMast;
    ClientDataSet cdstSupDetail;
    DataGrid *DBGrid1 = nullptr;
    DataGrid *dgrdExcute = nullptr;
    QPlainTextEdit *dmemRefer = nullptr;
    QComboBox *cbxFind = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *bbtnExit = nullptr;
    QPushButton *bbtnWarGo = nullptr;

private:
    void buildUi();
    void connectEvents();
    Result<void> openStatements();

    QString m_linesKey;   // the statement whose lines are loaded
};

}   // namespace korvo
