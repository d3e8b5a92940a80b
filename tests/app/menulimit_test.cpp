/*
 * Runs pMenuLimit over the real menu layout and ribbon buttons with a made-up login and made-up
 * rights rows, and reads back the entries map, the buttons map and the bad rows. The helpers build
 * a login and rows that match each other by default, so a test spells out just what should differ.
 * For a user the maps hold what a matching row touched, so absence from a map is itself a result
 * that the tests check. For the master the rows count for nothing and a fixed set of entries stays
 * open. The last test checks the menu table itself, on whose unique names these lookups by name
 * depend.
 */
#include "app/core/menulimit.h"
#include "app/frame/frmmain_menu.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::MenuLimitRow;
using korvo::MenuRight;

namespace {

// The leading false makes this an ordinary user; the master test passes true in that place. The
// other three values are the ones row() fills in, so user() and row() match unless a test
// overrides the id.
korvo::MenuLimitLogin user(const QString &id = u"u1"_s)
{
    return {false, u"M1"_s, u"11"_s, id};
}

// Only the user id can be varied here. A row of another member or warehouse has to be written out
// as a brace list, as the test of foreign rows does.
MenuLimitRow row(const QString &code, const QString &limit, const QString &userId = u"u1"_s)
{
    return {u"M1"_s, u"11"_s, userId, code, limit};
}

korvo::MenuLimitResult apply(const korvo::MenuLimitLogin &login, const QList<MenuLimitRow> &rows)
{
    return korvo::pMenuLimit(korvo::mainMenuLayout(), korvo::mainRibbonButtons(), login, rows);
}

}   // namespace

TEST(MenuLimit, UserRightsByCode)
{
    struct Case
    {
        QString code, limit, entry, twin;
        MenuRight right;
    };
    // Rights "0" and "1" both leave the entry enabled and differ in the number alone, so both
    // fields of MenuRight are compared. Right "2" is the one that disables.
    const QList<Case> cases = {
        {u"Sup"_s, u"0"_s, u"mitmSup"_s, u"agbSup"_s, {0, true}},
        {u"Sup"_s, u"1"_s, u"mitmSup"_s, u"agbSup"_s, {1, true}},
        {u"Sup"_s, u"2"_s, u"mitmSup"_s, u"agbSup"_s, {2, false}},
        // the material-class entry's twin has its own name
        {u"MemGrp"_s, u"2"_s, u"mitmMemGrp"_s, u"agnMemGrp"_s, {2, false}},
        // twins are found without regard to case
        {u"Custupr"_s, u"2"_s, u"mitmCustupr"_s, u"agbCustUpr"_s, {2, false}},
        {u"ViwTAXIO"_s, u"1"_s, u"mitmViwTAXIO"_s, u"agbViwTaxIO"_s, {1, true}},
        // an entry without a ribbon twin
        {u"Base"_s, u"2"_s, u"mitmBase"_s, QString(), {2, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.code + u'=' + c.limit).toStdString());
        const auto result = apply(user(), {row(c.code, c.limit)});
        EXPECT_EQ(result.entries.value(c.entry), c.right);
        if (!c.twin.isEmpty()) {
            ASSERT_TRUE(result.buttons.contains(c.twin));
            // A button has no number of its own: rights 0 and 1 both come out as true, right 2 as
            // false.
            EXPECT_EQ(result.buttons.value(c.twin), c.right.enabled);
        }
        // One row may change one entry. The button count is at most one rather than exactly one,
        // because mitmBase has no twin.
        EXPECT_EQ(result.entries.size(), 1);
        EXPECT_LE(result.buttons.size(), 1);
    }
}

TEST(MenuLimit, UserRowsOfOthersAndUnknownCodesAreIgnored)
{
    // The first three rows each differ from the login in a single field: user, member, then
    // warehouse. The fourth matches the login but names no entry. That leaves Estimate alone,
    // hence the count of 1.
    const auto result = apply(user(), {
                                          row(u"Sup"_s, u"2"_s, u"u2"_s),   // another user
                                          {u"M2"_s, u"11"_s, u"u1"_s, u"Order"_s, u"2"_s},
                                          {u"M1"_s, u"12"_s, u"u1"_s, u"War"_s, u"2"_s},
                                          row(u"NoSuchWindow"_s, u"2"_s),
                                          row(u"Estimate"_s, u"1"_s),
                                      });
    EXPECT_EQ(result.entries.size(), 1);
    EXPECT_EQ(result.entries.value(u"mitmEstimate"_s), (MenuRight{1, true}));
    // entries without a row keep Tag 0 and stay enabled
    EXPECT_FALSE(result.entries.contains(u"mitmSup"_s));
    // A code without an entry is passed over silently; badRows is for rights that cannot be read.
    EXPECT_TRUE(result.badRows.isEmpty());
}

TEST(MenuLimit, GarbledRightBarsTheEntry)
{
    const auto result = apply(user(), {row(u"Sup"_s, u"x"_s), row(u"War"_s, QString())});
    // An unreadable or null right ends up like "2", so damaged data closes an entry instead of
    // opening it.
    EXPECT_EQ(result.entries.value(u"mitmSup"_s), (MenuRight{2, false}));
    EXPECT_EQ(result.entries.value(u"mitmWar"_s), (MenuRight{2, false}));
    // The default of true makes an absent button fail this check too.
    EXPECT_FALSE(result.buttons.value(u"agbSup"_s, true));
    EXPECT_EQ(result.badRows.size(), 2);
}

// The Config row would give a user {2, false}; the master still gets {0, true}. The master's open
// entries are present in the map with that value, whereas a user's entries without a row are
// absent.
TEST(MenuLimit, MasterReachesOnlySettingsUsersMemberGroupingClosingAndHelp)
{
    // Rights rows do not matter for the master.
    const auto result = apply({true, u"M1"_s, u"11"_s, u"admin"_s}, {row(u"Config"_s, u"2"_s)});
    struct Case
    {
        QString entry;
        MenuRight right;
    };
    const QList<Case> entries = {
        {u"mitmBase"_s, {0, true}},       {u"mitmOption"_s, {0, true}},
        {u"mitmHelp"_s, {0, true}},       {u"mitmOUT"_s, {2, false}},
        {u"mitmIN"_s, {2, false}},        {u"mitmTax"_s, {2, false}},
        {u"mitmEtc"_s, {2, false}},       {u"N7"_s, {2, false}},
        {u"mitmConfig"_s, {0, true}},     {u"mitmPUser"_s, {0, true}},
        {u"mitmClose"_s, {0, true}},      {u"mitmMemGrp"_s, {0, true}},
        {u"mitmReMem"_s, {0, true}},      {u"mitmUrl"_s, {0, true}},
        {u"mitmHelpI"_s, {0, true}},      {u"mitmCustomer"_s, {2, false}},
        {u"mitmNoticStop"_s, {2, false}},
    };
    for (const Case &c : entries) {
        SCOPED_TRACE(c.entry.toStdString());
        ASSERT_TRUE(result.entries.contains(c.entry));
        EXPECT_EQ(result.entries.value(c.entry), c.right);
    }
    // Sub-entries of a barred top keep their own state; their buttons are disabled.
    EXPECT_FALSE(result.entries.contains(u"mitmSup"_s));
    // agbSup is disabled here although mitmSup has no entry in the result, so a button's state
    // cannot be worked out from the entries map alone.
    const QList<std::pair<QString, bool>> buttons = {
        {u"agbConfig"_s, true},       {u"agnMemGrp"_s, true}, {u"agbPUser"_s, true},
        {u"agbReMem"_s, true},

        {u"agbCustomer"_s, false},    {u"agbSup"_s, false},   {u"agbViwOrd"_s, false},
        {u"AdvGlowButton2"_s, false}, {u"agbTaxM"_s, false},  {u"agbNoticStop"_s, false},
        {u"agbViwSche"_s, false},
    };
    for (const auto &[name, enabled] : buttons) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(result.buttons.contains(name));
        EXPECT_EQ(result.buttons.value(name), enabled);
    }
    // Buttons without a menu twin are left alone.
    // (The close, home-page and help buttons are no "agb" + code twins of their entries.)
    for (const QString &name : {u"agbNoticSee"_s, u"agbColse"_s, u"agbZrmUrl"_s, u"agbHelp"_s})
        EXPECT_FALSE(result.buttons.contains(name)) << name.toStdString();
    EXPECT_FALSE(result.buttons.contains(u"agbClose1"_s));
}

TEST(MenuTable, EveryEntryAndButtonIsNamedOnce)
{
    // Entry and button names go into one lowercase list, because twins are matched without regard
    // to case: two names differing only in case would make a lookup ambiguous.
    QStringList names;
    for (const auto &item : korvo::mainMenuItems()) {
        if (!item.entry.isEmpty())
            names.append(item.entry.toLower());
        if (!item.button.isEmpty())
            names.append(item.button.toLower());
        if (item.action == korvo::MenuAction::OpenForm) {
            EXPECT_FALSE(item.formName.isEmpty()) << item.button.toStdString();
            EXPECT_FALSE(item.loadCaption.isEmpty()) << item.button.toStdString();
        }
    }
    // The set drops repeats, so the sizes differ as soon as one name occurs twice.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
}
