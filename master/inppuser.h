#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QSet>
#include <QWidget>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;

namespace korvo {

class AppContext;
class DataGrid;
class FormHost;

// The users window ("사용자정보"): the member's users on the left, the rights of the user under
// the cursor on the right (one row per menu entry: read and write, view only, no access, set
// from the popup). A new user starts disabled and without rights; double-clicking "판매"
// enables it (adding the missing rights as read and write) or disables it; double-clicking
// "상태" releases a user's sign-in. Passwords are never shown: the column says whether one is
// set, and typing sets a new one (stored hashed). Every change is applied at once; a user row
// and its password go in one work unit. "관리자변경" changes the master id and password on the
// server. A view-only right leaves everything for looking only. Opened only after the administrator
// check (FormCreate); it frees itself when closed.
class TfrmInpPuser final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpPuser(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpPuser() override;

    // The administrator check (refused: the window does not open), then load().
    Result<void> FormCreate() override;
    // The window's lists and boxes, once the check passed.
    Result<void> load();
    bool viewOnly() const { return m_viewOnly; }
    // Whether user `puid` has a stored password (as the server said when the list was read).
    bool passwordStored(const QString &puid) const { return m_withPassword.contains(puid); }

    ClientDataSet cdstPrgMenu;
    ClientDataSet cdstPuser;
    ClientDataSet cdstMenuLimit;
    DataGrid *dbgUser = nullptr;
    DataGrid *dbgLimit = nullptr;
    QMenu *pmnLimit = nullptr;
    QAction *N1 = nullptr;   // 읽기/쓰기
    QAction *N2 = nullptr;   // 조회만가능
    QAction *N3 = nullptr;   // 접근불가
    QWidget *pnlButtons = nullptr;
    QPushButton *btnChange = nullptr;
    QPushButton *btnClose = nullptr;
    QWidget *pnlPass = nullptr;
    QLineEdit *edtOldid = nullptr;
    QLineEdit *edtOldpw = nullptr;
    QLineEdit *edtNewId = nullptr;
    QLineEdit *edtNewpw = nullptr;
    QLineEdit *edtNPass = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;   // 확   인
    QPushButton *AdvGlowButton2 = nullptr;   // 취   소
    QStatusBar *stbStatus = nullptr;

    // Handlers (public for the tests that drive them as a user would).
    void dbgUserDblClick(const QString &field);
    void setLimit(const QString &mnlimit);   // N1Click, N2Click, N3Click
    void pMenuChkAdd();
    void btnChangeClick();
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildPassPanel();
    void connectEvents();

    // data (inppuser_data.cpp)
    bool openUsers();
    void openLimits();
    void readPasswordState();
    void cdstPuserNewRecord();
    void cdstPuserCalcFields(ClientDataSet &ds);
    void cdstMenuLimitCalcFields(ClientDataSet &ds);
    bool cdstPuserBeforePost(ClientDataSet &ds);
    bool cdstPuserBeforeDelete(ClientDataSet &ds);
    void cdstPuserAfterPost();
    void cdstPuserAfterDelete();
    void cdstMenuLimitAfterPost();
    void dsPuserDataChange();
    bool dbgUserEditGuard(int row, const QString &field);
    bool postUser();
    bool saveForClose();

    QSet<QString> m_withPassword;
    QString m_deletingUser;
    QString m_shownUser;
    bool m_viewOnly = false;
    bool m_editLock = false;
    bool m_closing = false;
};

}   // namespace korvo
