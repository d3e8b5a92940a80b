/*
 * Works out which menu entries and ribbon buttons are open after a sign-in, as a plain calculation
 * that touches no window. A master sign-in takes its rights from the two fixed lists and returns
 * early, so the rows are not read; a user sign-in starts with nothing recorded and takes its
 * rights from the matching rows. Both paths record ribbon twins through setTwin, which gets their
 * names from menuTwinName. Lookups by name use lower-case keys.
 */
#include "app/core/menulimit.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kEntryPrefix = u"mitm"_s;

// Top entries that stay open to the master id, and the sub-entries the master may use there.
const QStringList kMasterTops = {u"mitmBase"_s, u"mitmOption"_s, u"mitmHelp"_s};
const QStringList kMasterEntries = {u"mitmConfig"_s, u"mitmPUser"_s, u"mitmClose"_s,
                                    u"mitmMemGrp"_s, u"mitmReMem"_s};

}   // namespace

QString menuTwinName(const QString &entryName)
{
    if (entryName == u"mitmMemGrp"_s)
        return u"agnMemGrp"_s;
    // The prefix is cut off by length without being tested, so the name must start with it:
    // "mitmOrder" gives "agbOrder".
    return u"agb"_s + entryName.mid(kEntryPrefix.size());
}

MenuLimitResult pMenuLimit(const QList<MenuTop> &menu, const QStringList &buttons,
                           const MenuLimitLogin &login, const QList<MenuLimitRow> &rows)
{
    MenuLimitResult result;
    // Components are found by name without regard to case ("mitmCustupr" has the twin
    // "agbCustUpr"); results carry the names as they exist.
    QHash<QString, QString> buttonByKey;
    for (const QString &button : buttons)
        buttonByKey.insert(button.toLower(), button);
    auto setTwin = [&](const QString &entry, bool enabled) {
        // A missing key gives an empty text, which leaves an entry without a twin out of the
        // result.
        const QString twin = buttonByKey.value(menuTwinName(entry).toLower());
        if (!twin.isEmpty())
            result.buttons.insert(twin, enabled);
    };

    if (login.adminLogin) {
        for (const MenuTop &top : menu) {
            if (kMasterTops.contains(top.name)) {
                result.entries.insert(top.name, {0, true});
                for (const QString &entry : top.entries) {
                    const bool open = top.name == u"mitmHelp"_s || kMasterEntries.contains(entry);
                    result.entries.insert(entry, open ? MenuRight{0, true} : MenuRight{2, false});
                    setTwin(entry, open);
                }
            } else {
                result.entries.insert(top.name, {2, false});
                // Barring the top already keeps its menu from opening, but the ribbon twins can be
                // clicked on their own and are closed one by one.
                for (const QString &entry : top.entries)
                    setTwin(entry, false);
            }
        }
        // The by-customer order-request button follows the order-request button.
        if (buttonByKey.contains(u"advglowbutton2"_s) && result.buttons.contains(u"agbViwOrd"_s))
            result.buttons.insert(u"AdvGlowButton2"_s, result.buttons.value(u"agbViwOrd"_s));
        return result;
    }

    QHash<QString, QString> entryByKey;
    for (const MenuTop &top : menu) {
        entryByKey.insert(top.name.toLower(), top.name);
        for (const QString &entry : top.entries)
            entryByKey.insert(entry.toLower(), entry);
    }

    for (const MenuLimitRow &row : rows) {
        if (row.memberId != login.memberId || row.prgCode != login.prgCode
            || row.userId != login.userId)
            continue;
        // The code "Order" is looked up as "mitmorder"; tops are keys too, so a row can also set
        // the right of a whole menu.
        const QString entry = entryByKey.value((kEntryPrefix + row.mncode).toLower());
        if (entry.isEmpty())
            continue;
        bool isNumber = false;
        const int tag = row.mnlimit.trimmed().toInt(&isNumber);
        MenuRight right;
        if (isNumber) {
            // "1" gives {1, true}, view only but clickable, and "2" gives {2, false}.
            right = {tag, tag != 2};
        } else {
            // A garbled right must not open more than it would have closed.
            right = {2, false};
            result.badRows.append(row.mncode + u'=' + row.mnlimit);
        }
        // A later row for the same entry replaces the earlier right.
        result.entries.insert(entry, right);
        setTwin(entry, right.enabled);
    }
    return result;
}

}   // namespace korvo
