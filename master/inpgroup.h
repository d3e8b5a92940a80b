#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace korvo {

class AppContext;
class DataGrid;
class FormHost;

// The material classes a member declares ("취급자재 분류작업"), kept in the central database on
// the base server, through a connection of the window's own. Above: the member's declared
// level-3 classes (also those whose codes the classification no longer holds, so they can be
// removed); below: levels 1 and 2 and a check list of level 3 to add from. Declarations are
// written by the server functions korvo_membergroup_add / _delete, which act for the session's
// member only; a refusal is shown. A view-only right disables adding and deleting.
class TfrmInpGroup final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpGroup(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpGroup() override;

    Result<void> FormCreate() override;

    Connection SQLConnectionB;
    ProviderConnection sckiTotalBase;
    ClientDataSet cdstGroup, cdstGroup1, cdstGroup2, cdstGroup3;
    DataGrid *dgrdGroup = nullptr;
    DataGrid *dgrdGroup1 = nullptr;
    DataGrid *dgrdGroup2 = nullptr;
    QListWidget *chklGroup3 = nullptr;
    QCheckBox *chkAll = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;
    QPushButton *bbtnClose = nullptr;

    // "분류추가": declares the ticked level-3 classes.
    void AdvGlowButton1Click();
    // "한줄삭제" (and Ctrl+Delete in the member's grid): removes the current declared class.
    void btnDeleteClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    // data (inpgroup_data.cpp)
    bool connectBase();
    void openMemberGroups();
    void dsrcGroup1DataChange();
    void dsrcGroup2DataChange();
    void chkAllClick();
    bool removeCurrent();
    void report(const QStringList &refused);

    bool m_viewOnly = false;
    bool m_filling = false;
};

}   // namespace korvo
