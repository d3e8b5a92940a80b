/*
 * Checks how stored settings become a form, how the form becomes a row again, and what a saved row
 * changes in the sign-in state, without a window or a database. moptionFormFor builds the form
 * from an optional row. moptionRowToStore takes the old row along with the edited form, because
 * some values are kept from the old row when the form leaves them open. applyMoptionToSignIn then
 * carries the saved row into SignInState.
 */
#include "app/core/korvoproc.h"
#include "master/inpmoption_rules.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

// The position is the price number used by defaultUpr and meuprname, so index 4 is 단가3.
const std::array<QString, 8> kDefaults{u"표준단가"_s, u"공시단가"_s, u"단가1"_s, u"단가2"_s,
                                       u"단가3"_s,    u"단가4"_s,    u"단가5"_s, u"단가6"_s};

// Mixes filled and blank names, so that one row shows both a stored name and a default.
MoptionRow storedRow()
{
    MoptionRow row;
    row.moeday = u"25"_s;
    row.mofree = u"20261201"_s;
    row.mupr = u"3"_s;
    row.mbchk = u"1"_s;
    row.meuprname = {u"기준가"_s, QString(), u"도매"_s, QString(),
                     QString(),   QString(), QString(), u"특가"_s};
    return row;
}

}   // namespace

TEST(MoptionRules, FormWithoutARow)
{
    // No row at all gives -1, no default price. A row with a blank mupr gives 0 instead, as the
    // next test shows.
    const MoptionForm form = moptionFormFor(std::nullopt);
    EXPECT_EQ(form.names, kDefaults);
    EXPECT_EQ(form.defaultUpr, -1);
    EXPECT_EQ(form.closeDay, u"0"_s);
    EXPECT_TRUE(form.taxSeal);
    EXPECT_TRUE(form.slipSeal);
}

TEST(MoptionRules, FormOfAStoredRow)
{
    MoptionForm form = moptionFormFor(storedRow());
    EXPECT_EQ(form.names[0], u"기준가"_s);
    EXPECT_EQ(form.names[1], u"공시단가"_s);   // a blank name shows its default
    EXPECT_EQ(form.names[7], u"특가"_s);
    EXPECT_EQ(form.defaultUpr, 3);
    // Follows from mbchk "1" in the stored row; without a row the seal is on.
    EXPECT_FALSE(form.taxSeal);
    EXPECT_TRUE(form.slipSeal);
    EXPECT_EQ(form.closeDay, u"25"_s);

    // A blank default price shows the first price as the default.
    MoptionRow blank = storedRow();
    blank.mupr.clear();
    EXPECT_EQ(moptionFormFor(blank).defaultUpr, 0);
}

TEST(MoptionRules, ReleaseBoxOffered)
{
    // Restore is offered only when the release date is today; an earlier date or none offers
    // Release.
    EXPECT_EQ(releaseBoxFor(u"20261213"_s, u"20261213"_s), ReleaseBox::Restore);
    EXPECT_EQ(releaseBoxFor(u"20261212"_s, u"20261213"_s), ReleaseBox::Release);
    EXPECT_EQ(releaseBoxFor(QString(), u"20261213"_s), ReleaseBox::Release);
}

TEST(MoptionRules, RowToStore)
{
    struct Case
    {
        const char *name;
        bool hasOld;
        bool release, restore;
        int defaultUpr;
        QString closeDay;
        QString mofree, mupr, moeday;
    };
    // In the last case -1 means that no price was picked, so mupr keeps the old "3", just as
    // mofree keeps its date. In the first case there is no old row and both stay empty.
    const Case cases[] = {
        {"new row, nothing picked", false, false, false, -1, u""_s, u""_s, u""_s, u"0"_s},
        {"release today", true, true, false, 2, u"5"_s, u"20261213"_s, u"2"_s, u"5"_s},
        {"restore the closing", true, false, true, 0, u"31"_s, u""_s, u"0"_s, u"31"_s},
        {"neither keeps mofree", true, false, false, -1, u"25"_s, u"20261201"_s, u"3"_s, u"25"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MoptionForm form = moptionFormFor(c.hasOld ? std::optional(storedRow()) : std::nullopt);
        form.releaseTicked = c.release;
        form.restoreTicked = c.restore;
        form.defaultUpr = c.defaultUpr;
        form.closeDay = c.closeDay;
        form.names[4] = QString();   // an emptied edit stores its default name
        form.taxSeal = true;
        form.slipSeal = false;
        const MoptionRow row =
            moptionRowToStore(c.hasOld ? std::optional(storedRow()) : std::nullopt, form,
                              u"20261213"_s);
        EXPECT_EQ(row.mofree, c.mofree);
        EXPECT_EQ(row.mupr, c.mupr);
        EXPECT_EQ(row.moeday, c.moeday);
        EXPECT_EQ(row.motax, u"0"_s);
        EXPECT_EQ(row.mbchk, QString());
        EXPECT_EQ(row.mbupr, u"1"_s);
        EXPECT_EQ(row.meuprname[4], u"단가3"_s);
    }
}

TEST(MoptionRules, SignInValuesAfterSaving)
{
    SignInState state;
    state.gsOptionDone = u"0"_s;
    state.gsOptionState = u"NO"_s;
    MoptionRow row = storedRow();
    row.moeday = u"0"_s;
    row.mupr.clear();
    row.meuprname[1] = u"공시"_s;
    applyMoptionToSignIn(state, row);
    // The closing day "0" reaches the sign-in state padded to two digits.
    EXPECT_EQ(state.gsCloseDay, u"00"_s);
    EXPECT_EQ(state.gsCloseFree, u"20261201"_s);
    EXPECT_EQ(state.giDefaultUpr, -1);   // blank counts as none, as at sign-in
    EXPECT_EQ(state.gsUprNames[1], u"공시"_s);
    EXPECT_EQ(state.gsUprNames[2], u"도매"_s);
    EXPECT_EQ(state.gsOptionDone, u"1"_s);   // the menu stops asking for settings at once
    EXPECT_EQ(state.gsOptionState, u"0"_s);

    row.mupr = u"7"_s;
    applyMoptionToSignIn(state, row);
    EXPECT_EQ(state.giDefaultUpr, 7);
}
