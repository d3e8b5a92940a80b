// Edit boxes and total boxes to the header (mastEditToField, saveEntry, sumToBox).
#include "app/kit/entryplumbing.h"
#include "platform/data/serverreach.h"
#include "platform/ui/buttonedit.h"
#include "tests/app/entry_fixture.h"
#include "tests/support/entryaccess.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using korvo::test::EntryFixture;
using korvo::test::TestEntryForm;

TEST(EntryPlumbing, NothingHappensWithoutAHeader)
{
    QWidget form;
    korvo::ClientDataSet mast(&form);
    auto *box = korvo::makeNamed<QLineEdit>(&form, u"edtMan"_s);
    box->setText(u"김"_s);
    EXPECT_TRUE(korvo::mastEditToField(mast, u"smman"_s, box).ok());
    EXPECT_TRUE(korvo::saveEntry(mast, nullptr));
    EXPECT_FALSE(mast.isActive());
}

TEST(EntryPlumbing, BoxesWriteTheHeaderAndTotalsShowRightAligned)
{
    EntryFixture f;
    f.statement(u"$$$$"_s, u"20261210"_s, u"0001"_s, {});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(korvo::test::entry(*w).cdstMast.recordCount(), 1);

    // Separators are dropped, and the post stores the value at once.
    w->box(u"edtMan"_s)->setText(u"1,234"_s);
    ASSERT_TRUE(
        korvo::mastEditToField(korvo::test::entry(*w).cdstMast, u"smman"_s, w->box(u"edtMan"_s))
            .ok());
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.state(), korvo::ClientDataSet::State::Browse);
    EXPECT_EQ(f.value(u"select smman from supmast where site_member_mid = $1"_s), u"1234"_s);

    // A date picker and an edit with button.
    auto *picker = korvo::makeNamed<korvo::DatePicker>(w, u"medtSdate"_s);
    picker->setYmd(u"20261224"_s);
    auto *terms = korvo::makeNamed<korvo::DBButtonEdit>(w, u"edtSetcon"_s);
    terms->setText(u"0,1"_s);
    ASSERT_TRUE(korvo::mastEditToField(korvo::test::entry(*w).cdstMast, u"smplace"_s, picker).ok());
    ASSERT_TRUE(
        korvo::mastEditToField(korvo::test::entry(*w).cdstMast, u"stsetcon_stsecode"_s, terms)
            .ok());
    EXPECT_EQ(f.value(u"select smplace || '/' || stsetcon_stsecode from supmast"
                      " where site_member_mid = $1"_s),
              u"20261224/01"_s);

    // Mode 1: a number with separators is shown again right-aligned in 16 characters and
    // stored plain, without posting.
    korvo::sumToBox(korvo::test::entry(*w).cdstMast, &korvo::test::entry(*w).cdstDetail,
                    w->box(u"edtKumk"_s), u"smkumk"_s, u"1,234,567"_s, 1);
    EXPECT_EQ(w->box(u"edtKumk"_s)->text(), u"       1,234,567"_s);
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.state(), korvo::ClientDataSet::State::Edit);
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.fieldByName(u"smkumk"_s).asString(), u"1234567"_s);
    // Mode 0 over no lines (a null aggregate) and over an inactive one: a right-aligned 0.
    korvo::sumToBox(korvo::test::entry(*w).cdstMast, &korvo::test::entry(*w).cdstDetail,
                    w->box(u"edtVat"_s), u"smvat"_s, u"acalkumk"_s, 0);
    EXPECT_EQ(w->box(u"edtVat"_s)->text(), u"               0"_s);
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.fieldByName(u"smvat"_s).asString(), u"0"_s);
    korvo::test::entry(*w).cdstDetail.setAggregatesActive(false);
    korvo::sumToBox(korvo::test::entry(*w).cdstMast, &korvo::test::entry(*w).cdstDetail,
                    w->box(u"edtTkumk"_s), u"smtkumk"_s, u"acalkumk"_s, 0);
    EXPECT_EQ(w->box(u"edtTkumk"_s)->text(), u"               0"_s);
    // A supply typed over no lines is not the lines' total: the server refuses it, the window
    // says why and keeps it unsaved, and the stored header keeps its totals.
    korvo::MsgBoxScript script;
    EXPECT_FALSE(
        korvo::saveEntry(korvo::test::entry(*w).cdstMast, &korvo::test::entry(*w).cdstDetail));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown().at(0).text.contains(korvo::totalsRefusedText()))
        << qPrintable(script.shown().at(0).text);
    EXPECT_EQ(f.value(u"select coalesce(smkumk, 0)::bigint || '/' || coalesce(smvat, 0)::integer"
                      " from supmast where site_member_mid = $1"_s),
              u"0/0"_s);
    korvo::test::entry(*w).cdstMast.cancelUpdates();

    // A header being inserted takes the value but is not posted.
    ASSERT_TRUE(korvo::test::entry(*w).cdstMast.append());
    w->box(u"edtMan"_s)->setText(u"새담당"_s);
    ASSERT_TRUE(
        korvo::mastEditToField(korvo::test::entry(*w).cdstMast, u"smman"_s, w->box(u"edtMan"_s))
            .ok());
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.state(), korvo::ClientDataSet::State::Insert);
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.fieldByName(u"smman"_s).asString(), u"새담당"_s);
    korvo::test::entry(*w).cdstMast.cancel();
}

TEST(ButtonEdit, TheButtonAndF4Click)
{
    korvo::ButtonEdit box;
    box.setObjectName(u"edtScode"_s);
    box.show();
    QSignalSpy clicks(&box, &korvo::ButtonEdit::buttonClicked);
    box.button()->trigger();
    QTest::keyClick(&box, Qt::Key_F4);
    QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClicks(&box, u"A1"_s);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(box.text(), u"A1"_s);
}
