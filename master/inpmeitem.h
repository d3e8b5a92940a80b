#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "platform/data/clientdataset.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace korvo {

class AppContext;
class DataGrid;
class FormHost;
class StatusPanels;

// "취급자재 관리": the member's handled materials. Browsing and searching for everyone; after
// the administrator check the cells are edited (name, size, unit and prices typed, class and
// classification picked), rows deleted when nothing names them, and the material functions
// opened. Side panels show where the current material was used (opening that slip in its entry
// window) and the prices its customers get. Every post and delete is applied at once; a
// refused apply is shown and stays pending. The window frees itself when closed.
//
// The material functions (bulk update, copies, merge panel) are windows of their own that get
// this window as their parent and use its public part.
class TfrmInpMeitem final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpMeitem(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpMeitem() override;

    // Opens the lists; errors are shown.
    Result<void> FormCreate() override;

    ClientDataSet cdstMeItem;   // the materials (member_mid, stitem_stcode, stname, ...)
    ClientDataSet cdstItem;     // the member's cost-item classes
    ClientDataSet cdstFind;     // usage list of the current material
    ClientDataSet cdsCustUpr;   // customer prices of the current material
    ClientDataSet cdsSql;

    DataGrid *dgrdMeitem = nullptr;
    DataGrid *dgrdUse = nullptr;
    DataGrid *dgrdCustUpr = nullptr;
    QLineEdit *edtSearch = nullptr;
    QPushButton *bbtnAllOpen = nullptr;
    QPushButton *bbtnEdit = nullptr;
    QPushButton *bbtnAddItem = nullptr;
    QPushButton *bbtnRange = nullptr;
    QPushButton *bbtnChange = nullptr;
    QPushButton *bbtnRelease = nullptr;
    QPushButton *bbtnTnsMitm = nullptr;
    QPushButton *bbtnTnsSitm = nullptr;
    QPushButton *bbtnItemUnion = nullptr;
    QPushButton *bbtnUse = nullptr;
    QPushButton *bbtnCustUpr = nullptr;
    QPushButton *bbtnExcel = nullptr;
    QPushButton *bbtnClose = nullptr;
    QWidget *pnlUse = nullptr;
    QWidget *pnlCustUpr = nullptr;
    StatusPanels *stsbMeitem = nullptr;

    bool editMode() const { return m_editMode; }
    bool rangeMode() const { return m_rangeMode; }
    bool allLoaded() const { return m_allLoaded; }

    // "전체자재 Open": every material of the member, in name, size and unit order.
    void bbtnAllOpenClick();
    // Enter in the search box: the materials whose name holds the typed text (as typed).
    void edtSearchEnter();
    // Typing once the whole list is loaded: the nearest name.
    void edtSearchChange(const QString &text);
    // "수정모드": the administrator check, then edit mode.
    void bbtnEditClick();
    // Enters edit mode without asking (after the check has passed).
    void setEditMode();
    // The cell picker of a class or classification column of the current row.
    void pickCell(const QString &field);
    // The delete rule: true (after deleting the material and its totals on the server) when
    // nothing names the material; false after saying why.
    bool pDeleteCheck();
    // Loads the usage list / the customer prices of the current material.
    void pUseOpen();
    void pCustUprOpen();
    void bbtnUseClick();
    void bbtnCustUprClick();
    // Opens the slip of the current usage row in its entry window.
    void openUsageRow();
    void bbtnRangeClick();
    void bbtnChangeClick();
    void bbtnReleaseClick();
    void bbtnAddItemClick();
    void bbtnTnsSitmClick();
    void bbtnTnsMitmClick();
    void bbtnItemUnionClick();
    // "엑셀저장": the grid's rows and columns into a workbook.
    void exportToExcel();

    // --- for the material functions
    // The codes of the materials marked in range mode, in the grid's order.
    QStringList selectedCodes() const;
    // While muted, the status bar, usage list and customer prices do not follow the rows.
    void setMuted(bool muted);
    // Reads the materials again, keeping the current material when it is still there.
    void refreshMaterials();

Q_SIGNALS:
    // A double click on a material while the merge panel is open.
    void unionPick(const QString &code, const QString &name, const QString &size,
                   const QString &unit);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void buildGrids();
    void connectEvents();
    bool openMaterials(const QString &nameFilter, bool keepCode);
    void openItems();
    void materialsScrolled();
    void showStatus();
    bool meItemBeforePost(ClientDataSet &ds);
    bool meItemBeforeDelete(ClientDataSet &ds);
    void applyPending();
    void gridDoubleClick();
    void gridPressed();
    void setButtonBars(bool enabled);
    // `join` joins the new window to this one (master/meitemtools.h).
    void openModal(const QString &formName, const QString &caption, const HandOverStep &join = {});
    void dockUnionPanel(QWidget *panel);
    bool emptyListRefused(const QString &text);

    QHash<QString, QString> m_itemNames;   // class code -> class name
    QWidget *pnlTop = nullptr;
    QWidget *pnlBottom = nullptr;
    QMenu *m_popup = nullptr;
    QAction *mitmRange = nullptr;
    QAction *mitmChange = nullptr;
    QAction *mitmRelease = nullptr;
    QAction *mitmExcel = nullptr;
    QPointer<QWidget> m_unionPanel;
    bool m_viewOnly = false;
    bool m_editMode = false;
    bool m_rangeMode = false;
    bool m_allLoaded = false;
    bool m_muted = false;
    bool m_closing = false;
    bool m_deletedOnServer = false;
};

}   // namespace korvo
