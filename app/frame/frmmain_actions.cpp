// What the main menu's entries and the ribbon's buttons do when clicked.
#include "app/core/appcontext.h"
#include "app/core/einvoicesettings.h"
#include "app/core/slipkind.h"
#include "app/frame/frmmain.h"
#include "platform/os/inifile.h"
#include "platform/os/settings.h"
#include "platform/os/shellopen.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace korvo {

// Turns a click, given by name, into its action. The name is looked up among the menu items, and
// runItem checks availability and rights before it branches on the item's action. Items that open
// a window go on through openMenuForm, which settles the form name, to openForm and createForm,
// where the registry builds the window with the context and this frame as its host. A name without
// an item does nothing.
void TfrmMain::menuClick(const QString &name)
{
    if (const MenuItemDef *item = itemByName(name))
        runItem(*item);
}

void TfrmMain::runItem(const MenuItemDef &item)
{
    if (!windowAvailable(item))
        return;
    const SignInState &state = m_ctx.signIn;
    // An item without rightOf passes with no rights check here; with one, a master sign-in is
    // enough to refuse the click.
    if (!item.rightOf.isEmpty() && (state.gbAdminLogin || !menuAllowed(item.rightOf)))
        return;

    // Every action but OpenForm returns inside the switch, so the code after it serves OpenForm
    // alone.
    switch (item.action) {
    case MenuAction::Close:
        close();
        return;
    case MenuAction::NoticeStop:
        mitmNoticStopClick();
        return;
    case MenuAction::NoticeSee:
        agbNoticSeeClick();
        return;
    case MenuAction::NoticeView:
        AdvGlowButton1Click();
        return;
    case MenuAction::HomePage:
        openHomePage();
        return;
    case MenuAction::Manual:
        openManual(-1);
        return;
    case MenuAction::None:
        return;
    case MenuAction::OpenDirect:
        openDirect(item.formName);
        return;
    case MenuAction::OpenForm:
        break;
    }

    // The prompt doesn't stop the click: the requested window opens afterwards, without a second
    // look at the settings. With gsOptionDone "1" and gsOptionState "NO", only items with
    // optionStateToo prompt.
    if (item.settingsFirst
        && (state.gsOptionDone == u"0"_s
            || (item.optionStateToo && state.gsOptionState == u"NO"_s))) {
        fMsgBox(u"프로그램 사용전 환경설정을 해야합니다."_s, u"안내"_s, MB_OK);
        openSettingsWindow();
    }
    openMenuForm(item);
}

void TfrmMain::openMenuForm(const MenuItemDef &item)
{
    QString formName = item.formName;
    if (!item.oldFormName.isEmpty()) {
        // The older tax-invoice windows served only up to the switch date, and the list for a
        // few members named in the settings.
        const QString date = m_ctx.signIn.gsServerDate;
        // A text comparison, so both dates need the same year-first, fixed-width form. The switch
        // date itself still counts as older.
        const bool older = date <= QStringView(kTaxSwitchDate);
        bool useOld = older;
        if (item.entry == u"mitmTaxViewO"_s) {
            const QStringList members = IniFile(settingsFilePath())
                                            .readString(u"taxinvoice"_s, u"oldlistmembers"_s)
                                            .split(u',', Qt::SkipEmptyParts);
            // Ids must match exactly, since the split trims no spaces: "a, b" holds "a" and " b".
            useOld = older && members.contains(m_ctx.signIn.gsMemberId);
        }
        if (useOld && m_forms.contains(item.oldFormName))
            formName = item.oldFormName;
        // Leaves before the close below, so an open window isn't closed when nothing could replace
        // it.
        if (!m_forms.contains(formName))
            return;
    }
    if (item.closeReopen) {
        // Qualified because the member findForm hides the free function and returns the inner
        // widget, not the sub-window.
        if (QMdiSubWindow *open = korvo::findForm(m_mdi, formName)) {
            // The window saves its pending work while it closes; it may refuse.
            if (!open->close())
                return;
            // Deleted at once, since a closed sub-window may linger until the event loop runs and
            // openForm would find it again.
            delete open;
        }
    }
    // A window shared by several entries is handed the entry's kind before it builds itself.
    openForm(formName, item.loadCaption,
             item.slipKind != 0 ? handing(SlipKindChoice{item.slipKind}) : HandOverStep());
}

void TfrmMain::openDirect(const QString &formName)
{
    QWidget *window = createForm(formName);
    if (!window)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        // Nothing else frees the dialog, which was created without a parent; it must not be
        // touched after exec().
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->exec();
        return;
    }
    QMdiSubWindow *sub = addMdiChild(m_mdi, window, formName);
    window->show();
    m_mdi->setActiveSubWindow(sub);
}

QWidget *TfrmMain::openForm(const QString &formName, const QString &caption,
                            const HandOverStep &handOver)
{
    // A window already open can still be raised when its name isn't registered.
    if (!m_forms.contains(formName) && !korvo::findForm(m_mdi, formName))
        return nullptr;
    // handOver is captured by reference, so the lambda must not be kept beyond this call.
    return openMdiForm(m_mdi, formName, caption, [this, formName, &handOver] {
        return createForm(formName, nullptr, handOver);
    });
}

QWidget *TfrmMain::findForm(const QString &formName) const
{
    QMdiSubWindow *open = korvo::findForm(m_mdi, formName);
    return open ? open->widget() : nullptr;
}

QWidget *TfrmMain::createForm(const QString &formName, QWidget *parent,
                              const HandOverStep &handOver)
{
    return m_forms.create(formName, m_ctx, *this, parent, handOver);
}

void TfrmMain::openSettingsWindow()
{
    // One settings window at a time: a second request raises the open one.
    openForm(u"frmInpMoption"_s, u"환경설정"_s);
}

void TfrmMain::openHomePage()
{
    const QString home = makerSetting(u"homepage"_s);
    if (!home.isEmpty())
        ShellOpen::openUrl(home);
}

void TfrmMain::openManual(int page)
{
    QString base = makerSetting(u"homepage"_s);
    if (base.isEmpty())
        return;
    while (base.endsWith(u'/'))
        base.chop(1);
    QString address = base + u"/man/index.html"_s;
    // Page 0 is a real page and gives "?gubun=0"; the menu's -1 leaves the address without a
    // query.
    if (page >= 0)
        address += u"?gubun="_s + QString::number(page);
    ShellOpen::openUrl(address);
}

}   // namespace korvo
