#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace korvo {

class AppContext;
class DataGrid;
class FormHost;
class StatusPanels;

// "취급자재추가": new materials are first entered as staging rows (name, size, unit, class and
// classification, checked on every post and stored at once), then "취급자재전송" turns each
// pending row into a material with a new code unless the member has the same name, size and
// unit already, and marks the row with the outcome. The second tab lists the handled rows.
class TfrmInpAddItem final : public DialogForm
{
    Q_OBJECT
public:
    TfrmInpAddItem(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpAddItem() override;

    // Loads the pending rows; a failure says "쿼리 실패" and leaves the tabs disabled.
    Result<void> FormCreate() override;

    ClientDataSet cdstCmeitem;    // pending rows
    ClientDataSet cdstCmeitem1;   // handled rows

    QTabWidget *pgcMain = nullptr;
    DataGrid *dgrdCmeitem = nullptr;
    DataGrid *dgrdCmeitem1 = nullptr;
    QCheckBox *chkCopy = nullptr;
    QProgressBar *prgTrans = nullptr;
    QPushButton *btnTrans = nullptr;
    QPushButton *btnClose = nullptr;
    StatusPanels *stsbAdd = nullptr;

    // The picker of a class or classification cell of the current row.
    void pickCell(const QString &field);
    // "취급자재전송".
    void btnTransClick();
    void pgcMainChange(int tab);

protected:
    void done(int result) override;

private:
    void buildUi();
    void connectEvents();
    bool openPending();
    bool openHandled();
    void pendingNewRecord();
    bool pendingBeforeInsert(ClientDataSet &ds);
    bool pendingBeforePost(ClientDataSet &ds);
    bool pendingBeforeDelete(ClientDataSet &ds);
    void pendingFieldChanged(const QString &field);
    void applyPending();
    void showStatus();
    void gridDoubleClick();
    void focusColumn(const QString &field);
    bool refuse(const QString &text, const QString &field, bool pick);

    // The row that was current when an insert began, for "상위자재 복사".
    std::optional<QStringList> m_above;
    bool m_picking = false;
};

}   // namespace korvo
