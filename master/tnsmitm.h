#pragma once

#include "app/host/formbase.h"
#include "master/meitemcopy.h"
#include "platform/data/clientdataset.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;
class ButtonEdit;
class DataGrid;
class FormHost;

// "거래처자재이송": finds, by name, the handled materials of the company behind one of the
// member's customers (read on that company's server by a server function that returns only what
// a copy needs, prices only when that company opened them) and copies all found or the marked
// ones into the member's materials; a material the member has under the same name, size and
// unit is not copied again. A copy is one work unit. Modal; materialsCopied() tells the
// materials window to read its list again.
class TfrmTnsMitm final : public DialogForm
{
    Q_OBJECT
public:
    TfrmTnsMitm(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmTnsMitm() override;

    Result<void> FormCreate() override;
    void custLookup();
    void edtCustCodeExit();
    void btnSearchClick();   // "검색"
    void btnAllClick();      // "전체이송"
    void btnSelClick();      // "선택이송"

    ClientDataSet cdstCust;
    ClientDataSet cdstCuitem;
    ButtonEdit *edtCustCode = nullptr;
    QLineEdit *edtCustName = nullptr;
    QLineEdit *edtSearch = nullptr;
    QPushButton *btnSearch = nullptr;
    DataGrid *grdCuitem = nullptr;
    QLabel *lblCount = nullptr;
    QPushButton *btnAll = nullptr;
    QPushButton *btnSel = nullptr;
    QPushButton *btnClose = nullptr;

Q_SIGNALS:
    void materialsCopied();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void edtCustCodeChange();
    void copyRows(CopyScope scope, const QString &question);
};

}   // namespace korvo
