// The print-selection pickers against the local network: the two-list picker of warehouses,
// customers and classes, and the material picker.
#include "app/core/appcontext.h"
#include "app/lookups/hlpmulti.h"
#include "app/lookups/hlpmulti_meitem.h"
#include "app/print/printchoice.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/data/serversettings.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace korvo {
namespace {

// Drives the pickers against a live member database and checks the result from outside them. The
// fixture seeds three warehouses under a fresh member id, signs in user U1 on the context the
// pickers use, and keeps a separate session, m1, to read the tm_ tables directly. Some tests call
// the list methods without a window; others queue a zero timer and then enter the modal call, so
// the queued code presses the buttons from inside its loop. For the two-list picker, tm_chk 0 puts
// a row in cdstTo and 1 puts it in cdstFrom.
QStringList column(ClientDataSet &ds, const QString &field)
{
    QStringList out;
    const int index = ds.fieldNames().indexOf(field);
    // Rows count from 0 here, while moveRows, addRows and removeRows take row numbers from 1.
    for (int row = 0; row < ds.recordCount(); ++row)
        out << ds.textAt(row, index);
    return out;
}

// A member with three warehouses and two users on member server 1.
class HlpMulti : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on half a setup.
    void SetUp() override
    {
        ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
        // S02 goes in before S01, so a list that comes out in name order did not get that order
        // from the inserts.
        for (const auto &[code, name] :
             {std::pair{u"S02"_s, u"나동창고"_s}, std::pair{u"S01"_s, u"가동창고"_s},
              std::pair{u"S03"_s, u"다동창고"_s}})
            ASSERT_TRUE(
                m1.exec(u"insert into site (member_mid, scode, sname) values ($1, $2, $3)"_s,
                        {mid, code, name}))
                << qPrintable(m1.error());
        ASSERT_TRUE(korvo::test::openAsMember(ctx.SQLConnection, mid, net().member1));
        ctx.signIn.gsMemberId = mid;
        ctx.signIn.gsUserId = u"U1"_s;
        ctx.signIn.gsPrgCode = u"11"_s;
    }

    // Joins code and flag for each warehouse in code order: S01 with flag 0 and S02 with flag 1
    // read "S010,S021". The query runs on m1, so it shows what has reached the server, not what
    // the picker holds in memory.
    QString chosen(const QString &user)
    {
        return m1.value(uR"(select string_agg(scode || tm_chk, ',' order by scode) from tm_site
                             where tm_mid = $1 and tm_uid = $2)"_s,
                        {mid, user});
    }

    PgSession m1{net().member1};
    // gtest builds a new fixture for each test, so each test works under its own member id and
    // rows left by another one do not match its queries.
    QString mid = uniqueId(u"hm"_s);
    AppContext ctx{ServerSettings::load(net().settingsFile)};
    // Built from ctx, so it must stay declared after it: members are initialised in declaration
    // order.
    test::FakeHost host{ctx};
};

TEST_F(HlpMulti, TidyUpMovesAndUsers)
{
    // hlpMultiKind returns a pointer that is null for an unknown kind, so only a known number may
    // be dereferenced like this.
    TfrmHlpMulti picker(ctx, host, *hlpMultiKind(1));
    ASSERT_TRUE(picker.openLists().ok());
    // openLists alone adds no selection rows: the three warehouses exist, yet both lists are empty
    // until tidyUp runs.
    EXPECT_EQ(picker.cdstFrom.recordCount() + picker.cdstTo.recordCount(), 0);

    // "정리" adds every warehouse as chosen; a second time adds nothing.
    ASSERT_TRUE(picker.tidyUp().ok());
    ASSERT_TRUE(picker.tidyUp().ok());
    EXPECT_EQ(chosen(u"U1"_s), u"S010,S020,S030"_s);
    EXPECT_EQ(column(picker.cdstTo, u"sname"_s),
              (QStringList{u"가동창고"_s, u"나동창고"_s, u"다동창고"_s}));

    // "<" on the first and third chosen rows (by name).
    ASSERT_TRUE(picker.moveRows(picker.cdstTo, {1, 3}, u"1"_s).ok());
    // Row numbers 1 and 3 of the name-ordered list are S01 and S03, so their flags turn to 1 and
    // S02 keeps 0.
    EXPECT_EQ(chosen(u"U1"_s), u"S011,S020,S031"_s);
    // Both datasets already show the move, without another openLists call.
    EXPECT_EQ(column(picker.cdstFrom, u"scode"_s), (QStringList{u"S01"_s, u"S03"_s}));
    EXPECT_EQ(column(picker.cdstTo, u"scode"_s), (QStringList{u"S02"_s}));

    // Another user's choice stays apart.
    AppContext other{ServerSettings::load(net().settingsFile)};
    ASSERT_TRUE(korvo::test::openAsMember(other.SQLConnection, mid, net().member1));
    // Copying the whole sign-in keeps the member id the same; only the user id then differs, so
    // both users pick from the same warehouses.
    other.signIn = ctx.signIn;
    other.signIn.gsUserId = u"U2"_s;
    test::FakeHost otherHost{other};
    TfrmHlpMulti second(other, otherHost, *hlpMultiKind(1));
    ASSERT_TRUE(second.openLists().ok());
    ASSERT_TRUE(second.tidyUp().ok());
    EXPECT_EQ(chosen(u"U2"_s), u"S010,S020,S030"_s);
    // U1 still has the 1, 0, 1 pattern from the earlier move, which shows that tidyUp for U2
    // neither reset nor duplicated it.
    EXPECT_EQ(chosen(u"U1"_s), u"S011,S020,S031"_s);

    // ">>" then "<<" leaves every row not chosen.
    ASSERT_TRUE(picker.moveAll(picker.cdstFrom, u"0"_s).ok());
    // The text passed to moveAll is the flag to store: "0" sends the cdstFrom rows S01 and S03
    // back beside S02.
    EXPECT_EQ(chosen(u"U1"_s), u"S010,S020,S030"_s);
    ASSERT_TRUE(picker.moveAll(picker.cdstTo, u"1"_s).ok());
    EXPECT_EQ(chosen(u"U1"_s), u"S011,S021,S031"_s);
    EXPECT_EQ(picker.cdstFrom.recordCount(), 3);
    EXPECT_EQ(picker.cdstTo.recordCount(), 0);
}

TEST_F(HlpMulti, CustomersAndClassesUseTheirOwnTables)
{
    ASSERT_TRUE(
        m1.exec(u"insert into customer (member_mid, ccode, cname) values ($1, 'C1', '가나상사')"_s,
                {mid}));
    ASSERT_TRUE(m1.exec(u"insert into item (member_mid, icode, iname) values ($1, 'I01', '철근')"_s,
                        {mid}));
    // Kind 2 fills tm_customer and kind 3 fills tm_item. Each finds the single row seeded above
    // and ends with it moved to flag 1.
    for (int kind : {2, 3}) {
        TfrmHlpMulti picker(ctx, host, *hlpMultiKind(kind));
        ASSERT_TRUE(picker.openLists().ok());
        ASSERT_TRUE(picker.tidyUp().ok());
        ASSERT_EQ(picker.cdstTo.recordCount(), 1) << kind;
        ASSERT_TRUE(picker.moveAll(picker.cdstTo, u"1"_s).ok());
    }
    // Code C1 followed by flag 1 reads C11. Filtering by member alone is enough, because just one
    // user of this member has rows.
    EXPECT_EQ(m1.value(u"select ccode || tm_chk from tm_customer where tm_mid = $1"_s, {mid}),
              u"C11"_s);
    EXPECT_EQ(m1.value(u"select icode || tm_chk from tm_item where tm_mid = $1"_s, {mid}),
              u"I011"_s);
    EXPECT_EQ(hlpMultiKind(4), nullptr);
}

TEST_F(HlpMulti, WindowMovesMarkedRowsAndRefusesASecondPicker)
{
    // Set near the end of the timer code. It tells a run that went through the checks from one
    // where an ASSERT left the lambda early, since such an ASSERT does not leave the test.
    bool ran = false;
    // Must be queued before pHlpMulti, which does not return until the picker closes; the timer
    // then fires inside the picker's own event loop.
    QTimer::singleShot(0, [&] {
        auto *picker = dynamic_cast<TfrmHlpMulti *>(findOpenDialog(u"frmHlpMulti"_s));
        ASSERT_NE(picker, nullptr);
        // A user without selection rows finds every warehouse chosen at the first opening.
        ASSERT_EQ(picker->cdstTo.recordCount(), 3);
        // With the three warehouses already listed, this button adds nothing and the count stays
        // at 3.
        picker->sbtnInsert->click();
        ASSERT_EQ(picker->cdstTo.recordCount(), 3);
        // Mark the first two chosen rows and press "<".
        QItemSelectionModel *marks = picker->dgrdTo->selectionModel();
        // Model rows count from 0, so these are S01 and S02, which end with flag 1 while S03 keeps
        // 0.
        for (int row : {0, 1})
            marks->select(picker->dgrdTo->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        picker->bbtnUnSelectOne->click();
        EXPECT_EQ(picker->cdstFrom.recordCount(), 2);
        EXPECT_EQ(picker->cdstTo.recordCount(), 1);
        pHlpMulti(ctx, host, 1);   // a second picker does nothing while this one is open
        ran = true;
        // Closes the picker and so lets the pHlpMulti call below return.
        picker->sbtnSelect->click();
    });
    // Has to exist before the picker opens, so that a message box shown meanwhile is recorded.
    MsgBoxScript script;
    pHlpMulti(ctx, host, 1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(chosen(u"U1"_s), u"S011,S021,S030"_s);
}

TEST_F(HlpMulti, MaterialPickerAppliesOnlyOnSelect)
{
    for (const auto &[code, name] :
         {std::pair{u"000000000001"_s, u"철근"_s}, std::pair{u"000000000002"_s, u"각형맨홀"_s}})
        ASSERT_TRUE(
            m1.exec(uR"(insert into meitem (member_mid, stitem_stcode, stname, stsize, stunit)
                               values ($1, $2, $3, '10mm', 'EA'))"_s,
                    {mid, code, name}))
            << qPrintable(m1.error());
    // Reads the stored rows through m1, so it stays at 0 while the choice lives only in the
    // picker's own lists.
    const auto count = [&] {
        return m1.value(u"select count(*) from tm_meitem where tm_mid = $1 and tm_uid = 'U1'"_s,
                        {mid});
    };
    {
        TfrmHlpMeitem picker(ctx, host);
        // The constructor is followed by an explicit FormCreate here, and the source list is read
        // after it.
        ASSERT_TRUE(picker.FormCreate().ok());
        ASSERT_EQ(picker.cdsMeitemfrom.recordCount(), 2);
        picker.addRows({1, 2});
        picker.addRows({1});   // already there: kept once
        EXPECT_EQ(picker.cdsMeitemto.recordCount(), 2);
        // The number refers to the cdsMeitemto list, not to the source list; one of its two rows
        // remains.
        picker.removeRows({2});
        EXPECT_EQ(picker.cdsMeitemto.recordCount(), 1);
        picker.reject();   // "취소": nothing reaches the server
    }
    EXPECT_EQ(count(), u"0"_s);

    // A fresh picker repeats the moves and ends with the select handler, which writes the rows:
    // two, even though row 2 was added twice.
    TfrmHlpMeitem picker(ctx, host);
    ASSERT_TRUE(picker.FormCreate().ok());
    picker.addRows({1, 2});
    picker.addRows({2});
    picker.sbSelectClick();
    EXPECT_EQ(count(), u"2"_s);
    EXPECT_EQ(m1.value(uR"(select string_agg(stname || stsize || stunit, ',' order by stname)
                            from tm_meitem where tm_mid = $1)"_s,
                       {mid}),
              u"각형맨홀10mmEA,철근10mmEA"_s);
}

// Run from the print selections: the picker answers whether it ended with "선택"; a "취소" after
// moves leaves the user's materials to print as they were.
TEST_F(HlpMulti, MaterialPickerAnswersItsEnding)
{
    ASSERT_TRUE(m1.exec(uR"(insert into meitem (member_mid, stitem_stcode, stname, stsize, stunit)
                           values ($1, '000000000001', '철근', '10mm', 'EA'))"_s,
                        {mid}))
        << qPrintable(m1.error());
    // string_agg over no rows gives null; coalesce turns it into the empty text that the cancel
    // case expects.
    const auto chosen = [&] {
        return m1.value(uR"(select coalesce(string_agg(stname, ',' order by stname), '')
                            from tm_meitem where tm_mid = $1 and tm_uid = 'U1')"_s,
                        {mid});
    };
    // The order of the cases matters, since each starts from what the one before left on the
    // server: the second stores the material that the third removes and then keeps by cancelling.
    struct Case
    {
        const char *what;
        const char *button;
        bool answer;
        QString after;
    } cases[] = {
        {"cancel after a move", "sbExit", false, u""_s},
        {"select after a move", "sbSelect", true, u"철근"_s},
        {"cancel after removing", "sbExit", false, u"철근"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString button = QString::fromLatin1(c.button);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto *picker = dynamic_cast<TfrmHlpMeitem *>(findOpenDialog(u"frmHlpMeitem"_s));
            ASSERT_NE(picker, nullptr);
            // The picker opens with the user's stored materials, so the list is empty in the first
            // two cases and holds one row in the third.
            if (picker->cdsMeitemto.isEmpty())
                picker->addRows({1});
            else
                picker->removeRows({1});
            ran = true;
            picker->findChild<QPushButton *>(button)->click();
        });
        MsgBoxScript script;
        EXPECT_EQ(pHlpMeitem(ctx, host), c.answer);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(chosen(), c.after);
    }
}

// Shown at their own size, both pickers show every column of both lists: none hides behind a
// sideways scroll bar.
TEST_F(HlpMulti, ListsShowAllTheirColumns)
{
    // The header length is the sum of the column widths, and the viewport is the area left inside
    // frame and scroll bars. If the first is no larger, nothing has to scroll sideways.
    const auto fits = [](DataGrid *grid) {
        return grid->horizontalHeader()->length() <= grid->viewport()->width();
    };
    for (int kind : {1, 2, 3}) {
        TfrmHlpMulti picker(ctx, host, *hlpMultiKind(kind));
        ASSERT_TRUE(picker.openLists().ok());
        // The widths are measured after show, once the window has been laid out at its own size.
        picker.show();
        EXPECT_TRUE(fits(picker.dgrdFrom)) << kind;
        EXPECT_TRUE(fits(picker.dgrdTo)) << kind;
    }
    TfrmHlpMeitem materials(ctx, host);
    ASSERT_TRUE(materials.FormCreate().ok());
    materials.show();
    EXPECT_TRUE(fits(materials.dgrdFrom));
    EXPECT_TRUE(fits(materials.dgrdTo));
}

}   // namespace
}   // namespace korvo
