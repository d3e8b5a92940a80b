#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// The right a menu entry carries: its Tag (0 read and write, 1 view only, 2 no access) and
// whether it can be clicked. Ribbon buttons only take the enabled state of their entry.
struct MenuRight
{
    int tag = 0;
    bool enabled = true;
    bool operator==(const MenuRight &) const = default;
};

// One top entry of the main menu with the names of its sub-entries.
struct MenuTop
{
    QString name;
    QStringList entries;
};

// One row of the user's menu rights (table menulimit).
struct MenuLimitRow
{
    QString memberId;
    QString prgCode;
    QString userId;
    QString mncode;
    QString mnlimit;
};

// Who signed in: the master id, or one user of the member.
struct MenuLimitLogin
{
    bool adminLogin = false;
    QString memberId;
    QString prgCode;
    QString userId;
};

// Rights of the entries and ribbon buttons after sign-in, by component name. Components not
// named keep Tag 0 and stay enabled. Ribbon buttons appear only with their enabled state.
struct MenuLimitResult
{
    QHash<QString, MenuRight> entries;
    QHash<QString, bool> buttons;
    QStringList badRows;   // rights rows whose mnlimit is not a number (entry barred, see below)
};

// Ribbon twin of a menu entry: "agb" + the code, except the material-class entry's "agnMemGrp".
QString menuTwinName(const QString &entryName);

// Applies the sign-in's menu rights to the menu described by `menu`. `buttons` lists the ribbon
// buttons that exist (a twin is only touched when it exists). For a user sign-in only the rows
// of (member, program, user) count; a row whose entry does not exist is ignored. A row whose
// mnlimit is not a number bars its entry (Tag 2, disabled) and is reported in badRows.
MenuLimitResult pMenuLimit(const QList<MenuTop> &menu, const QStringList &buttons,
                           const MenuLimitLogin &login, const QList<MenuLimitRow> &rows);

}   // namespace korvo
