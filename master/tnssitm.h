#pragma once

#include "app/host/formbase.h"
#include "master/meitemcopy.h"
#include "platform/data/clientdataset.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;
class ButtonEdit;
class DataGrid;
class FormHost;

// "기준자재이송": finds standard materials by a synonym of their name, by classification, or
// both, and copies all found ("전체이송") or the marked ones ("선택이송") into the member's
// handled materials; a material the member has under the same name, size and unit is not
// copied again. A copy is one work unit. Modal; materialsCopied() tells the materials window
// to read its list again.
class TfrmTnsSitm final : public DialogForm
{
    Q_OBJECT
public:
    TfrmTnsSitm(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmTnsSitm() override;

    void btnNameSearchClick();      // "자재명칭검색"
    void btnClassSearchClick();     // "분류전체검색"
    void btnInClassSearchClick();   // "분류내자재검색"
    void btnAllClick();             // "전체이송"
    void btnSelClick();             // "선택이송"
    void groupLookup(int level);    // 1 to 4

    ClientDataSet cdstMainitem;
    QLineEdit *edtSearch1 = nullptr;
    QLineEdit *edtSearch2 = nullptr;
    std::array<ButtonEdit *, 4> edtGcode{};
    std::array<QLineEdit *, 4> edtGname{};
    QPushButton *btnNameSearch = nullptr;
    QPushButton *btnClassSearch = nullptr;
    QPushButton *btnInClassSearch = nullptr;
    DataGrid *grdMainitem = nullptr;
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
    void search(const QString &condition, const QString &text, const QString &gcode);
    bool classChosen();
    QString classCode() const;
    void copyRows(CopyScope scope, const QString &question);
};

}   // namespace korvo
