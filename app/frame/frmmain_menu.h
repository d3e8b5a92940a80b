#pragma once

#include "app/core/menulimit.h"

#include <QList>
#include <QString>

namespace korvo {

// What a click on a main-menu entry or ribbon button does.
enum class MenuAction {
    OpenForm,     // opens the window once behind the loading window
    OpenDirect,   // hands the click to the window's own opener (users, member details)
    Close,        // closes the main window
    NoticeStop,   // notice timer off / on
    NoticeSee,    // notice timer on and one check at once
    NoticeView,   // notice timer off and the notice window at once
    HomePage,     // the maker's home page in the default browser
    Manual,       // a page of the online manual in the default browser
    None,         // a button of the home-page tab that has no action
};

// One entry of the main menu and its ribbon button, with the rules its click follows.
struct MenuItemDef
{
    QString entry;           // "mitm" + code; empty for a button without a menu entry
    QString caption;         // menu caption
    QString top;             // top menu entry that holds it
    QString button;          // ribbon button; empty when there is none
    QString buttonCaption;   // empty: the menu caption
    int page = -1;           // ribbon page of the button
    QString rightOf;         // the click does nothing while this entry is barred (or master)
    bool settingsFirst = false;
    bool optionStateToo = false;   // the settings prompt also when gsOptionState is "NO"
    bool closeReopen = false;      // an open instance is closed before the window opens anew
    int slipKind = 0;              // the SlipKindChoice handed to the window it opens (0: none)
    MenuAction action = MenuAction::OpenForm;
    QString formClass, formName, loadCaption;
    QString oldFormClass, oldFormName;   // the older tax-invoice window of the date switch
    bool hidden = false;
};

// A help button of the bottom toolbar: a page of the online manual ("?gubun=" + page).
struct ManualPageDef
{
    QString caption;
    int page = 0;
    bool hidden = false;
};

// The main menu's top entries, in order, with their captions.
struct MenuTopDef
{
    QString name;
    QString caption;
};

const QList<MenuTopDef> &mainMenuTops();
const QList<MenuItemDef> &mainMenuItems();
// The ribbon's page captions, in order.
const QStringList &ribbonPages();
const QList<ManualPageDef> &manualPages();
// The menu as pMenuLimit sees it: top entries with their sub-entries.
QList<MenuTop> mainMenuLayout();
// Every ribbon button name of the main window.
QStringList mainRibbonButtons();
// The theme icon name of an item's ribbon button, one per kind of action.
QString ribbonIconName(const MenuItemDef &item);

}   // namespace korvo
