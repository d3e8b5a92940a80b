// The stock and synonyms window against the company's own rows.
#include "master/inpmeitemj.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "tests/master/master_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

TfrmInpMeitemJ *openStock(MasterFixture &f)
{
    return f.open<TfrmInpMeitemJ>(u"frmInpMeitemJ"_s, u"취급자재 재고/동의어관리"_s);
}

// Builds one "warehouse|location|mark" text per row, where mark 1 means the warehouse or location
// no longer exists. Sorting removes the dependence on row order. The loop leaves the dataset at
// its end, so callers must locate a row again before editing.
QStringList stockRows(ClientDataSet &ds)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out.append(ds.fieldByName(u"sname"_s).asString() + u"|"_s
                   + ds.fieldByName(u"wcode"_s).asString() + u"|"_s
                   + ds.fieldByName(u"gone"_s).asString());
    out.sort();
    return out;
}

// Fills the boxes as the pickers would and presses add. Mind the names: hno, the location's code,
// goes into edtWcode, and wcode, the location's text, goes into edtWname.
void addStock(TfrmInpMeitemJ *w, const QString &scode, const QString &sname, const QString &hno,
              const QString &wcode)
{
    w->edtScode->setText(scode);
    w->edtSname->setText(sname);
    w->edtWcode->setText(hno);
    w->edtWname->setText(wcode);
    w->btnJaegoAddClick();
}

}   // namespace

TEST(InpMeitemJ, StockRowsOfDeletedWarehousesAndLocationsAreShownMarked)
{
    MasterFixture f;
    const QString mid = f.company.mid;
    // Only H1 and H2 exist as locations, so a stock row on H9 points to nothing.
    ASSERT_TRUE(f.company.db.exec(u"insert into hcode(member_mid, hno, wcode) values "
                                  "($1, 'H1', '1번선반'), ($1, 'H2', '2번선반')"_s,
                                  {mid}));
    // Of the four rows, one names the unknown warehouse W9 and one the unknown location H9. The
    // last belongs to another material and must not be listed.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into meitemjaego(member_mid, scode, stcode, hno, jaego1, jaego2) values "
        "($1, '$$$$', '000000000001', 'H1', 10, 20), ($1, 'W9', '000000000001', 'H1', 5, 0), "
        "($1, '$$$$', '000000000001', 'H9', 7, 0), ($1, '$$$$', '000000000002', 'H1', 1, 1)"_s,
        {mid}));
    auto *w = openStock(f);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->pnlDetail->isEnabled());
    ASSERT_TRUE(w->cdstMeItem.locate(u"stitem_stcode"_s, {u"000000000001"_s}));
    // A join that dropped unmatched rows would show one row here and hide stock that is still
    // stored.
    EXPECT_EQ(stockRows(w->cdsMJaego),
              (QStringList{u"(삭제된 창고 W9)|1번선반|1"_s, u"본사창고|(삭제된 위치 H9)|1"_s,
                           u"본사창고|1번선반|0"_s}));

    // Adding: boxes required, one row per warehouse and location.
    f.company.ctx.signIn.giSiteCount = 2;
    w->setEditMode();
    EXPECT_TRUE(w->pnlDetail->isEnabled());
    {
        MsgBoxScript script;
        // The warehouse is given but the location is empty; one of the two is not enough.
        addStock(w, u"W2"_s, u"제2창고"_s, u""_s, u""_s);
        EXPECT_EQ(boxes(script), QStringList{u"안내|창고와 위치를 지정하십시오"_s});
    }
    addStock(w, u"W2"_s, u"제2창고"_s, u"H2"_s, u"2번선반"_s);
    EXPECT_TRUE(w->edtScode->text().isEmpty());   // several warehouses: emptied
    // Adding the same warehouse and location again must not create a second row.
    addStock(w, u"W2"_s, u"제2창고"_s, u"H2"_s, u"2번선반"_s);
    // The text joins row count and opening stock: 1/0 means a single row that starts at zero,
    // despite two attempts.
    EXPECT_EQ(f.column(
                  u"select count(*) || '/' || sum(jaego1) from meitemjaego where member_mid = $1 "
                  "and stcode = '000000000001' and scode = 'W2'"_s),
              QStringList{u"1/0"_s});
    // The opening stock is typed in place and saved at once.
    ASSERT_TRUE(w->cdsMJaego.locate(u"scode;hno"_s, {u"W2"_s, u"H2"_s}));
    // No save call follows the post; the query below finds the 12 already stored.
    ASSERT_TRUE(w->cdsMJaego.edit());
    w->cdsMJaego.fieldByName(u"jaego1"_s).setValue(12);
    ASSERT_TRUE(w->cdsMJaego.post().ok());
    EXPECT_EQ(f.column(
                  u"select jaego1::text from meitemjaego where member_mid = $1 and scode = 'W2'"_s),
              QStringList{u"12"_s});
    // Another computer stored a row meanwhile: the refusal is shown and the list reread.
    ASSERT_TRUE(
        f.company.db.exec(u"insert into meitemjaego(member_mid, scode, stcode, hno, jaego1) "
                          "values ($1, 'W2', '000000000001', 'H1', 3)"_s,
                          {mid}));
    {
        MsgBoxScript script;
        // The window has not read the other computer's row, so the duplicate comes to light when
        // the row is saved.
        addStock(w, u"W2"_s, u"제2창고"_s, u"H1"_s, u"1번선반"_s);
        EXPECT_EQ(boxes(script).value(0),
                  u"저장오류|이미 등록되어 있는 자료입니다.\r화면을 다시 읽습니다."_s);
        // The refused row must not stay pending, or it would be sent again with the next save.
        EXPECT_EQ(w->cdsMJaego.changeCount(), 0);
        // Five rows are the three from the start, W2 with H2 added here, and W2 with H1 stored
        // from outside.
        EXPECT_EQ(w->cdsMJaego.recordCount(), 5);
    }
    // A member with one warehouse keeps it in the boxes.
    f.company.ctx.signIn.giSiteCount = 1;
    // The default warehouse is what the boxes return to after an add when the member has a single
    // one.
    f.company.ctx.signIn.gsDefaultScode = u"$$$$"_s;
    f.company.ctx.signIn.gsDefaultSname = u"본사창고"_s;
    addStock(w, u"$$$$"_s, u"본사창고"_s, u"H2"_s, u"2번선반"_s);
    EXPECT_EQ(w->edtScode->text(), u"$$$$"_s);
    // The location is emptied even so, since the next row needs a different one.
    EXPECT_TRUE(w->edtWcode->text().isEmpty());
}

TEST(InpMeitemJ, MakersAreNumberedPerMaterialAndSynonymsSaved)
{
    MasterFixture f;
    const QString mid = f.company.mid;
    // Another material already holds numbers 1 and 2. Numbering over the whole table would
    // continue with 3, so these rows expose a count that ignores the material.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into maker(member_mid, stitem_stcode, mno, mname) values "
        "($1, '000000000002', 1, '다른자재'), ($1, '000000000002', 2, '또다른')"_s,
        {mid}));
    auto *w = openStock(f);
    ASSERT_NE(w, nullptr);
    w->setEditMode();
    ASSERT_TRUE(w->cdstMeItem.locate(u"stitem_stcode"_s, {u"000000000001"_s}));
    for (const QString &name : {u"한일시멘트"_s, u"쌍용양회"_s}) {
        // No number is set by the test; it is assigned on the way to the database and must come
        // out as 1 and then 2.
        ASSERT_TRUE(w->cdstmaker.append());
        w->cdstmaker.fieldByName(u"mname"_s).setValue(name);
        w->cdstmaker.fieldByName(u"mupr"_s).setValue(4900);
        ASSERT_TRUE(w->cdstmaker.post().ok());
    }
    EXPECT_EQ(f.column(u"select mno::text || mname from maker where member_mid = $1 "
                       "and stitem_stcode = '000000000001' order by mno"_s),
              (QStringList{u"1한일시멘트"_s, u"2쌍용양회"_s}));
    // The dataset itself must know the assigned number, because later edits of the row depend on
    // the key it holds.
    EXPECT_EQ(w->cdstmaker.fieldByName(u"mno"_s).asString(), u"2"_s);

    w->edtMtname->setFocus();
    // As typed (an input method delivers Hangul as whole text).
    w->edtMtname->setText(u"세멘;씨멘트"_s);
    // In Qt setText does not emit textEdited, so both signals are sent by hand: the first marks
    // the text as typed by the user, the second ends the entry and leads to the save.
    Q_EMIT w->edtMtname->textEdited(w->edtMtname->text());
    Q_EMIT w->edtMtname->editingFinished();
    EXPECT_EQ(
        f.column(
            u"select mtname from meitem where member_mid = $1 and stitem_stcode = '000000000001'"_s),
        QStringList{u"세멘;씨멘트"_s});
    // The window adds and deletes no material.
    EXPECT_FALSE(w->cdstMeItem.append());
    MsgBoxScript script;
    // Edit mode is on here, so the silent refusal is a rule of this window and not a matter of
    // rights.
    EXPECT_FALSE(w->cdstMeItem.deleteRecord().ok());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST(InpMeitemJ, ViewOnlyCannotEnterEditMode)
{
    MasterFixture f;
    // This window has its own menu entry, so its rights are set apart from those of the materials
    // window.
    f.host.setMenuTag(u"mitmUprJ"_s, 1);
    auto *w = openStock(f);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->bbtnEdit->isEnabled());
    EXPECT_FALSE(w->pnlDetail->isEnabled());
    MsgBoxScript script;
    // The picker is called directly, past the disabled panel, and must still refuse by itself with
    // a notice.
    w->pickClass();
    EXPECT_EQ(boxes(script), QStringList{u"안내|수정모드로 변경하세요."_s});
    w->edtSearch->setText(u"모래"_s);
    // Searching changes no data and so stays open to view-only users; 모래 matches one of the three
    // materials.
    w->edtSearchEnter();
    EXPECT_EQ(w->cdstMeItem.recordCount(), 1);
}
