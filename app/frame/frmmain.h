#pragma once

#include "app/core/menulimit.h"
#include "app/frame/frmmain_menu.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/notices/noticelist.h"
#include "app/notices/noticepoll.h"
#include "platform/data/clientdataset.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace korvo {

class AppContext;
class Connection;
class HiddenPage;
class ProviderConnection;
class ProgressBar;
class Ribbon;
class StatusPanels;

// The main window: the frame in which every menu window opens as a child window, with the main
// menu and its ribbon, the per-user menu rights, the status bar and progress bar that all
// windows share, the connection to the member's own server, the notice poll and the sign-in
// watchdog. One instance lives while the program runs; windows reach it only as their FormHost.
//
// Menu entries whose window is not part of the program yet stay disabled; everything else
// follows the user's rights (pMenuLimit).
class TfrmMain final : public QMainWindow, public FormHost
{
public:
    explicit TfrmMain(AppContext &ctx, QWidget *parent = nullptr);
    ~TfrmMain() override;

    AppContext &context() { return m_ctx; }

    // --- FormHost
    // The connections are the context's.
    Connection &SQLConnection() override;
    ProviderConnection &sckiTotal() override;
    ProviderConnection &sckiBase() override;
    ClientDataSet &cdsSql() override { return m_cdsSql; }
    int menuTag(const QString &entryName) const override;
    ProgressBar *prsbWork() override { return m_prsbWork; }
    // Panels: member id, user id, user name, and a spare one.
    StatusPanels *stsbWork() override { return m_stsbWork; }
    QMdiArea *mdiArea() const override { return m_mdi; }
    FormRegistry &forms() override { return m_forms; }
    QWidget *openForm(const QString &formName, const QString &caption,
                      const HandOverStep &handOver = {}) override;
    QWidget *findForm(const QString &formName) const override;
    QWidget *createForm(const QString &formName, QWidget *parent = nullptr,
                        const HandOverStep &handOver = {}) override;
    ZipLookup *zipLookup() override { return m_zipLookup; }

    // The hidden web page (WebBrowser1) that the address lookup loads its page into; the main
    // window owns it. Its lookup tells the status bar's spare panel when an address was cut.
    void setWebBrowser(HiddenPage *page);
    HiddenPage *WebBrowser1 = nullptr;

    Ribbon *AdvToolBarPager1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;

    // --- menu rights
    // Applies the signed-in user's rights rows (or the master's fixed rights) to the menu.
    void pMenuLimit(const QList<MenuLimitRow> &rows);
    // Whether the user's rights allow the entry (a barred entry's click does nothing).
    bool menuAllowed(const QString &entryName) const;
    QAction *menuEntry(const QString &entryName) const;
    QAction *ribbonButton(const QString &buttonName) const;
    // Re-reads which windows exist and enables their entries (after windows were registered).
    void refreshMenu();

    // --- window opening
    // Runs the click of a menu entry or ribbon button by its name.
    void menuClick(const QString &name);

    // The settings window (raised when it is open already).
    void openSettingsWindow();

    // --- notices
    // Who brings up the notices window: the user (a button, a start-up notice) or the poll.
    enum class NoticeCall { Asked, Poll };
    // Flashes the taskbar button and opens the notices window, or reloads and raises it. The
    // poll's window never takes the keyboard from a child window being worked in: it opens
    // behind that one, and one already open is only reloaded.
    void showNoticeWindow(NoticeCall call = NoticeCall::Asked);
    // The sign-in's start-up notices, read over the sign-in's base connection.
    void showStartNotices(Connection &base);
    // Enabled by the sign-in: the first notice check follows 10 seconds later.
    void startNoticeTimer();
    NoticeLogin noticeLogin() const;
    void Timer1Timer();
    void Timer2Timer();
    void mitmNoticStopClick();
    void agbNoticSeeClick();
    void AdvGlowButton1Click();

    // The stop handler that closing the main window runs (sign-in keys, connections).
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void buildMenu();
    void buildRibbon();
    void buildManualBar();
    void applyEnabled();
    bool windowAvailable(const MenuItemDef &item) const;
    const MenuItemDef *itemByName(const QString &name) const;
    void runItem(const MenuItemDef &item);
    void openMenuForm(const MenuItemDef &item);
    void openDirect(const QString &formName);
    void openManual(int page);
    void openHomePage();
    QString makerSetting(const QString &key, const QString &fallback = {}) const;

    AppContext &m_ctx;
    FormRegistry m_forms;
    ClientDataSet m_cdsSql;
    ProgressBar *m_prsbWork = nullptr;
    StatusPanels *m_stsbWork = nullptr;
    QMdiArea *m_mdi = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QHash<QString, QAction *> m_entries;   // by lower-case name
    QHash<QString, QMenu *> m_tops;        // by lower-case name
    QHash<QString, QAction *> m_buttons;   // by lower-case name
    QHash<QString, MenuRight> m_rights;    // entries, by lower-case name
    QHash<QString, bool> m_buttonRights;   // ribbon buttons, by lower-case name
    std::function<void()> m_closeHandler;
    bool m_closing = false;
    QStringList m_noticeKeys;         // the unread notices the last check found
    QStringList m_noticesDismissed;   // those known when the user closed the notices window
    bool m_noticeShown = false;       // the notices window was opened since the last close
    ZipLookup *m_zipLookup = nullptr;
};

}   // namespace korvo
