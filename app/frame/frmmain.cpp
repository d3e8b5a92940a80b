/*
 * Builds the main window's menu, ribbon and manual bar from the tables that describe them, and
 * keeps menu and ribbon in step with the user's rights. Clicks on menu entries and ribbon buttons
 * both go to menuClick() with the item's name. pMenuLimit() turns the rights rows into m_rights
 * and m_buttonRights, and applyEnabled() combines these with windowAvailable() to set the actions.
 * The hashes of actions and rights have lower-case names as keys, so a name has to be lowered
 * before a lookup.
 */
#include "app/frame/frmmain.h"

#include "app/core/appcontext.h"
#include "app/lookups/ziplookup.h"
#include "platform/os/inifile.h"
#include "platform/os/settings.h"
#include "platform/ui/icons.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/ribbon.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kTitle = u"(주)제림 dud arudoz KorvoPro"_s;

}   // namespace

TfrmMain::TfrmMain(AppContext &ctx, QWidget *parent)
    : QMainWindow(parent)
    , m_ctx(ctx)
{
    setObjectName(u"frmMain"_s);
    setWindowTitle(kTitle);
    m_cdsSql.setObjectName(u"cdsSql"_s);
    m_cdsSql.setRemoteServer(&ctx.sckiTotal);
    m_cdsSql.setProviderName(u"dstpFind5"_s);
    buildUi();

    // Timer1 is only set to 10 seconds here, while Timer2 starts at once and fires every 200
    // seconds.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(u"Timer2"_s);
    Timer2->setInterval(200000);
    connect(Timer2, &QTimer::timeout, this, &TfrmMain::Timer2Timer);
    Timer2->start();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::setWebBrowser(HiddenPage *page)
{
    // The lookup was made with a reference to the old page, so it goes first; a null page leaves
    // the window without a lookup.
    delete m_zipLookup;
    m_zipLookup = nullptr;
    WebBrowser1 = page;
    if (!page)
        return;
    page->setParent(this);
    m_zipLookup = new ZipLookup(m_ctx, *this, *page, this);
    // Panel 3 is the fourth and last of the panels buildUi() adds.
    m_zipLookup->showStatus = [this](const QString &text) { m_stsbWork->setPanelText(3, text); };
}

Connection &TfrmMain::SQLConnection()
{
    return m_ctx.SQLConnection;
}

ProviderConnection &TfrmMain::sckiTotal()
{
    return m_ctx.sckiTotal;
}

ProviderConnection &TfrmMain::sckiBase()
{
    return m_ctx.sckiBase;
}

void TfrmMain::buildUi()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AdvToolBarPager1 = new Ribbon(central);
    AdvToolBarPager1->setObjectName(u"AdvToolBarPager1"_s);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(u"mdiArea"_s);
    setupMdiArea(m_mdi);
    // On a small screen a child window may be larger than the area: let the user scroll to it.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(AdvToolBarPager1);
    // Stretch 1 gives the area the height the ribbon leaves over.
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);

    buildMenu();
    buildRibbon();
    buildManualBar();

    m_stsbWork = new StatusPanels(this);
    m_stsbWork->setObjectName(u"stsbWork"_s);
    for (int width : {150, 150, 300, 50})
        m_stsbWork->addPanel(width);
    setStatusBar(m_stsbWork);
    // The progress bar runs along the bottom edge, under the manual's buttons.
    m_prsbWork = new ProgressBar(this);
    m_prsbWork->setObjectName(u"prsbWork"_s);
    m_prsbWork->setRange(0, 20);
    m_prsbWork->setValue(0);
    m_prsbWork->setTextVisible(false);
    m_stsbWork->addPermanentWidget(m_prsbWork, 1);

    // Must come last, as it needs the actions made above. No rights are loaded yet, so the
    // defaults leave everything enabled whose window or setting is available.
    applyEnabled();
}

void TfrmMain::buildRibbon()
{
    QList<RibbonPage *> pages;
    QList<RibbonGroup *> groups;
    for (int i = 0; i < ribbonPages().size(); ++i) {
        const QString caption = ribbonPages().at(i);
        pages.append(AdvToolBarPager1->addPage(u"AdvPage"_s + QString::number(i + 1), caption));
        groups.append(pages.last()->addGroup(caption.trimmed()));
    }
    RibbonGroup *noticeGroup = nullptr;
    QHash<int, RibbonGroup *> closeGroups;
    for (const MenuItemDef &item : mainMenuItems()) {
        // An item without a button is for the menu only, and a page outside the list has no group
        // to go to.
        if (item.button.isEmpty() || item.page < 0 || item.page >= pages.size())
            continue;
        RibbonGroup *group = groups.at(item.page);
        if (item.action == MenuAction::Close) {
            // Every page ends with its closing button, in a group of its own without a caption.
            if (!closeGroups.contains(item.page))
                closeGroups.insert(item.page, pages.at(item.page)->addGroup(QString()));
            group = closeGroups.value(item.page);
        } else if (item.action == MenuAction::NoticeStop || item.action == MenuAction::NoticeSee
                   || item.action == MenuAction::NoticeView
                   || item.formName == u"frmHalvNotice"_s) {
            // Made at the first notice item, on that item's page; later notice items join it
            // whatever their own page says.
            if (!noticeGroup)
                noticeGroup = pages.at(item.page)->addGroup(u"공지사항"_s);
            group = noticeGroup;
        }
        const QString caption = item.buttonCaption.isEmpty() ? item.caption : item.buttonCaption;
        QAction *action = group->addButton(item.button, caption, themeIcon(ribbonIconName(item)));
        // The lambda outlives the loop, so it captures its own copy of the name.
        const QString name = item.button;
        connect(action, &QAction::triggered, this, [this, name] { menuClick(name); });
        m_buttons.insert(item.button.toLower(), action);
    }
    // The ribbon's help button opens the maker's home page.
    QAction *help = AdvToolBarPager1->addCornerButton(u"AdvToolBarPagerHelp"_s, u"?"_s,
                                                      themeIcon(u"help-browser"_s));
    connect(help, &QAction::triggered, this, &TfrmMain::openHomePage);
    // The window opens on the second page, so ribbonPages() must hold at least two.
    AdvToolBarPager1->selectPage(ribbonPages().at(1));
}

void TfrmMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"mnuMain"_s);
    for (const MenuTopDef &top : mainMenuTops()) {
        QMenu *menu = bar->addMenu(top.caption);
        menu->setObjectName(top.name);
        menu->menuAction()->setObjectName(top.name);
        m_tops.insert(top.name.toLower(), menu);
        // A top is stored here as well, so menuEntry() finds it and applyEnabled() gives it a Tag.
        m_entries.insert(top.name.toLower(), menu->menuAction());
        for (const MenuItemDef &item : mainMenuItems()) {
            if (item.top != top.name || item.entry.isEmpty())
                continue;
            QAction *action = menu->addAction(item.caption);
            action->setObjectName(item.entry);
            // A hidden entry still gets its action, so it can be found by name and carries a
            // right.
            action->setVisible(!item.hidden);
            if (item.action == MenuAction::Manual)
                action->setShortcut(QKeySequence(Qt::Key_F1));
            const QString name = item.entry;
            connect(action, &QAction::triggered, this, [this, name] { menuClick(name); });
            m_entries.insert(item.entry.toLower(), action);
        }
    }
}

void TfrmMain::buildManualBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setMovable(false);
    for (const ManualPageDef &page : manualPages()) {
        QAction *action = ToolBar1->addAction(page.caption);
        action->setObjectName(u"tbtnManual"_s + QString::number(page.page));
        const int number = page.page;
        connect(action, &QAction::triggered, this, [this, number] { openManual(number); });
        // Set once while building; applyEnabled() does not visit these actions.
        action->setEnabled(!makerSetting(u"homepage"_s).isEmpty());
    }
    addToolBar(Qt::BottomToolBarArea, ToolBar1);
}

QAction *TfrmMain::menuEntry(const QString &entryName) const
{
    return m_entries.value(entryName.toLower());
}

QAction *TfrmMain::ribbonButton(const QString &buttonName) const
{
    return m_buttons.value(buttonName.toLower());
}

void TfrmMain::pMenuLimit(const QList<MenuLimitRow> &rows)
{
    // Read from the shared sign-in state, which has to be filled before this call.
    const MenuLimitLogin login{m_ctx.signIn.gbAdminLogin, m_ctx.signIn.gsMemberId,
                               m_ctx.signIn.gsPrgCode, m_ctx.signIn.gsUserId};
    // The free function needs its korvo:: prefix, because this method of the same name hides it.
    const MenuLimitResult result =
        korvo::pMenuLimit(mainMenuLayout(), mainRibbonButtons(), login, rows);
    for (const QString &bad : result.badRows)
        qWarning("menu right not a number, entry barred: %s", qUtf8Printable(bad));
    // Cleared first, or entries barred for an earlier sign-in would stay barred for the next user.
    m_rights.clear();
    m_buttonRights.clear();
    for (auto it = result.entries.cbegin(); it != result.entries.cend(); ++it)
        m_rights.insert(it.key().toLower(), it.value());
    for (auto it = result.buttons.cbegin(); it != result.buttons.cend(); ++it)
        m_buttonRights.insert(it.key().toLower(), it.value());
    applyEnabled();
}

int TfrmMain::menuTag(const QString &entryName) const
{
    // An entry without a recorded right gets a default MenuRight, so 0, full access.
    return m_rights.value(entryName.toLower()).tag;
}

bool TfrmMain::menuAllowed(const QString &entryName) const
{
    return m_rights.value(entryName.toLower()).enabled;
}

void TfrmMain::refreshMenu()
{
    // Needed after windows were registered in m_forms or the homepage setting changed, since
    // availability is not watched.
    applyEnabled();
}

bool TfrmMain::windowAvailable(const MenuItemDef &item) const
{
    switch (item.action) {
    case MenuAction::OpenForm:
    case MenuAction::OpenDirect: {
        const FormRegistry &registry = m_forms;
        // Either name will do, so an item also counts as available when just its oldFormName is
        // registered.
        return registry.contains(item.formName)
               || (!item.oldFormName.isEmpty() && registry.contains(item.oldFormName));
    }
    case MenuAction::HomePage:
    case MenuAction::Manual:
        return !makerSetting(u"homepage"_s).isEmpty();
    case MenuAction::None:
        return false;
    default:
        return true;
    }
}

void TfrmMain::applyEnabled()
{
    // Tops follow their right alone, so an open top may hold entries that are greyed out.
    for (auto it = m_tops.cbegin(); it != m_tops.cend(); ++it)
        it.value()->menuAction()->setEnabled(m_rights.value(it.key()).enabled);
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        setTag(it.value(), m_rights.value(it.key()).tag);
    for (const MenuItemDef &item : mainMenuItems()) {
        const bool available = windowAvailable(item);
        if (!item.entry.isEmpty()) {
            // Both conditions must hold: a right cannot open a window that is not registered, and
            // a registered window stays shut without the right. An entry with Tag 1 remains
            // clickable.
            if (QAction *action = menuEntry(item.entry))
                action->setEnabled(available && m_rights.value(item.entry.toLower()).enabled);
        }
        if (!item.button.isEmpty()) {
            // A button without a recorded right counts as allowed, hence the default true.
            if (QAction *button = ribbonButton(item.button))
                button->setEnabled(available && m_buttonRights.value(item.button.toLower(), true));
        }
    }
}

const MenuItemDef *TfrmMain::itemByName(const QString &name) const
{
    for (const MenuItemDef &item : mainMenuItems()) {
        // Either the menu entry or its ribbon button identifies the item, so both names lead to
        // the same definition.
        if (item.entry.compare(name, Qt::CaseInsensitive) == 0
            || item.button.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

QString TfrmMain::makerSetting(const QString &key, const QString &fallback) const
{
    return IniFile(settingsFilePath()).readString(u"maker"_s, key, fallback);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        // Set before the handler runs, so a close() from inside it does not start the handler
        // again. The timers stop first, so no tick falls into its work.
        m_closing = true;
        Timer1->stop();
        Timer2->stop();
        if (m_closeHandler)
            m_closeHandler();
    }
    // The handler has no say in whether the window closes: the base class gets the event either
    // way.
    QMainWindow::closeEvent(event);
}

}   // namespace korvo
