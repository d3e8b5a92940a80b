// The materials window against the company's own materials.
#include "app/lookups/hlponedialog.h"
#include "app/lookups/lookuptargets.h"
#include "master/inpmeitem.h"
#include "master/inpmeitem_union.h"
#include "master/updmitm.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ribbon.h"
#include "tests/app/entry_fixture.h"
#include "tests/master/master_fixture.h"
#include "tests/support/entryaccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;
using korvo::test::materialNames;
using korvo::test::whenModalOpen;

namespace {

TfrmInpMeitem *openMaterials(MasterFixture &f)
{
    return f.open<TfrmInpMeitem>(u"frmInpMeitem"_s, u"취급자재관리"_s);
}

// Runs `act` on the one-pick lookup once it shows (from inside its modal loop).
void whenLookupOpen(std::function<void(HlpOneDialog &)> act)
{
    // The zero timer fires from whichever event loop runs next. Arm it before the call that opens
    // the lookup, because that call does not return until the dialog closes. The function is
    // captured by copy since this helper has returned by the time the timer fires.
    QTimer::singleShot(0, qApp, [act] {
        auto *dialog = dynamic_cast<HlpOneDialog *>(findFormOrModule(u"frmHlpOne"_s));
        // Until the lookup is visible the helper arms itself again. There is no retry limit, so a
        // lookup that never opens leaves it polling as long as events are processed.
        if (!dialog || !dialog->isVisible()) {
            whenLookupOpen(act);
            return;
        }
        act(*dialog);
    });
}

}   // namespace

TEST(InpMeitem, ListsEveryMaterialAndSearchesTheNameAsTyped)
{
    MasterFixture f;
    // These four rows join the three of the fixture, which makes the 7 expected below. They carry
    // the awkward values: a double quote, an apostrophe (doubled for SQL), a null name and a
    // percent sign.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit) values "
        "($1, '000000000010', '파이프 1\"', '1\"', 'EA'), ($1, '000000000011', 'O''Ring', '', 'EA'), "
        "($1, '000000000012', null, '30', 'EA'), ($1, '000000000013', '100%방수', '', '')"_s,
        {f.company.mid}));
    auto *w = openMaterials(f);
    ASSERT_NE(w, nullptr);
    // The row without a name is listed too (it can be mended).
    EXPECT_EQ(w->cdstMeItem.recordCount(), 7);
    // Locating moves the current row to the nameless material, which is why the cursor is put back
    // with first() before the status text is read.
    EXPECT_TRUE(w->cdstMeItem.locate(u"stitem_stcode"_s, {u"000000000012"_s}));
    EXPECT_TRUE(w->bbtnEdit->isVisibleTo(w));
    // The edit button is offered, but adding stays disabled until the window is switched to edit
    // mode.
    EXPECT_FALSE(w->bbtnAddItem->isEnabled());
    w->cdstMeItem.first();
    // The panel counts the position from 1, followed by the number of rows in the list.
    EXPECT_EQ(w->stsbMeitem->panelText(0), u"※자재갯수 : 1 / 7"_s);

    struct Case
    {
        QString typed;
        QStringList found;
    };
    // Search text is taken literally. As SQL patterns, "%" would match all names that are not null
    // and "_" all that have at least one character; here "%" finds just 100%방수 and "_" finds
    // nothing.
    const Case cases[] = {
        {u"1\""_s, {u"파이프 1\""_s}},   // a double quote is searched as a double quote
        {u"'"_s, {u"O'Ring"_s}},
        {u"%"_s, {u"100%방수"_s}},   // no wildcard
        {u"_"_s, {}},
        {u"시멘"_s, {u"시멘트"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w->edtSearch->setText(c.typed);
        // The handler is called directly here, which checks the search itself; the key press
        // further down checks that Enter reaches it.
        w->edtSearchEnter();
        EXPECT_EQ(materialNames(w->cdstMeItem), c.found);
    }
    // Enter in the search box searches (the window's Enter-as-Tab leaves it alone).
    w->activateWindow();
    // The box needs the focus so that the key press is handled as it would be for a user,
    // including the window's own treatment of Enter.
    w->edtSearch->setFocus();
    w->edtSearch->setText(u"모래"_s);
    QTest::keyClick(w->edtSearch, Qt::Key_Return);
    EXPECT_EQ(materialNames(w->cdstMeItem), QStringList{u"모래"_s});
    // Back to the whole list; typing moves to the nearest name.
    EXPECT_TRUE(w->bbtnAllOpen->isEnabled());
    w->bbtnAllOpenClick();
    EXPECT_EQ(w->cdstMeItem.recordCount(), 7);
    EXPECT_FALSE(w->bbtnAllOpen->isEnabled());
    // Typing moves the current row and does not filter: 철 lands on 철근 while the list stays whole,
    // so the button for the whole list has nothing to undo.
    w->edtSearchChange(u"철"_s);
    EXPECT_EQ(w->cdstMeItem.fieldByName(u"stname"_s).asString(), u"철근"_s);
    // The second panel follows the current row and shows its code, name, size and unit.
    EXPECT_EQ(w->stsbMeitem->panelText(1), u" [ 000000000003 ] [ 철근 ] [ D10 ] [ 톤 ]"_s);
}

TEST(InpMeitem, ViewOnlyBrowsesButChangesNothing)
{
    MasterFixture f;
    // Tag 1 on this menu entry gives view-only rights. It has to be set before the window opens,
    // as the buttons are checked right after opening.
    f.host.setMenuTag(u"mitmUpr"_s, 1);
    auto *w = openMaterials(f);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->bbtnEdit->isVisibleTo(w));
    EXPECT_FALSE(w->bbtnAllOpen->isEnabled());
    MsgBoxScript script;
    // The delete is refused before a question is asked, so the empty script matters as much as the
    // failed result.
    EXPECT_FALSE(w->cdstMeItem.deleteRecord().ok());
    EXPECT_TRUE(script.shown().isEmpty());   // silently
    // The count is read from the database, not from the grid's dataset, and arrives as text.
    EXPECT_EQ(f.column(u"select count(*) from meitem where member_mid = $1"_s),
              QStringList{u"3"_s});
    // The usage list is open to everyone.
    script.answer(IDYES);
    // The yes is queued before the click because a message box would be answered while the click
    // is still running.
    w->bbtnUseClick();
    EXPECT_TRUE(w->pnlUse->isVisibleTo(w));
}

TEST(InpMeitem, EditsAreSavedWithTheirClassification)
{
    MasterFixture f;
    // These classes feed the picker used at the end of the test; 010 is the one picked there.
    ASSERT_TRUE(f.company.db.exec(u"insert into item(member_mid, icode, iname) values "
                                  "($1, '000', '일반'), ($1, '010', '철물')"_s,
                                  {f.company.mid}));
    auto *w = openMaterials(f);
    ASSERT_NE(w, nullptr);
    // Edit mode comes first, since the dataset and its buttons follow the window's mode.
    w->setEditMode();
    EXPECT_TRUE(w->bbtnAddItem->isEnabled());
    ClientDataSet &ds = w->cdstMeItem;
    ASSERT_TRUE(ds.locate(u"stitem_stcode"_s, {u"000000000002"_s}));
    ASSERT_TRUE(ds.edit());
    ds.fieldByName(u"mesupr"_s).setValue(31000);
    // Parentheses and double quotes are part of the name and must come back from the database
    // unchanged.
    ds.fieldByName(u"stname"_s).setValue(u"모래(세척) \"특\""_s);
    // Only the separate level codes are set. The stored megcode is built from them while posting:
    // 01 and 002 become 01002.
    ds.fieldByName(u"megcode1"_s).setValue(u"01"_s);
    ds.fieldByName(u"megcode2"_s).setValue(u"002"_s);
    ASSERT_TRUE(ds.post().ok());
    // Post writes straight through to the database, so no change may be left waiting in the
    // dataset.
    EXPECT_EQ(ds.changeCount(), 0);
    // The row is read back with its own query, and the price is cast to text so that it compares
    // as 31000 without decimals.
    EXPECT_EQ(f.company.db.query(
                  u"select stname, mesupr::text, megcode from meitem where member_mid = $1 "
                  "and stitem_stcode = '000000000002'"_s,
                  {f.company.mid}),
              (QList<QStringList>{{u"모래(세척) \"특\""_s, u"31000"_s, u"01002"_s}}));

    // A level picker opens only under every higher level.
    struct Case
    {
        QString g1, g2, g3, field, refusal;
    };
    // In the first and third cases a lower level is filled while 대분류 is empty, which must still be
    // refused. The message names all the higher levels, not just the one that is missing.
    const Case cases[] = {
        {u""_s, u"002"_s, u""_s, u"megcode2"_s, u" 대분류를 선택한 후 작업하십시오."_s},
        {u"01"_s, u""_s, u""_s, u"megcode3"_s, u" 대분류/중분류를 선택한 후 작업하십시오."_s},
        {u""_s, u"002"_s, u""_s, u"megcode3"_s, u" 대분류/중분류를 선택한 후 작업하십시오."_s},
        {u"01"_s, u"002"_s, u""_s, u"megcode4"_s,
         u" 대분류/중분류/소분류를 선택한 후 작업하십시오."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        // The picker looks at the current record, so each case first stores its codes there.
        // Levels left empty overwrite what the case before had set.
        ASSERT_TRUE(ds.edit());
        ds.fieldByName(u"megcode1"_s).setValue(c.g1);
        ds.fieldByName(u"megcode2"_s).setValue(c.g2);
        ds.fieldByName(u"megcode3"_s).setValue(c.g3);
        ASSERT_TRUE(ds.post().ok());
        MsgBoxScript script;
        // The refusal must come before a lookup opens; nothing is armed here to close one, so a
        // dialog would hold up the test.
        w->pickCell(c.field);
        EXPECT_EQ(boxes(script), QStringList{u"안내|"_s + c.refusal});
    }

    // The class picker writes the picked class and the name follows.
    whenLookupOpen([](HlpOneDialog &d) {
        // This runs inside the lookup's modal loop. Selecting ends the dialog and lets the
        // pickCell call below return.
        ASSERT_TRUE(d.cdstOne.locate(u"icode"_s, {u"010"_s}));
        d.sbtnSelectClick();
    });
    // The call blocks until the callback armed above has picked 010.
    w->pickCell(u"meicode"_s);
    EXPECT_EQ(ds.fieldByName(u"iname"_s).asString(), u"철물"_s);
    // The class is already in the database without a post by the test, so the picker saves its own
    // choice.
    EXPECT_EQ(f.column(u"select meicode from meitem where member_mid = $1 and stitem_stcode = "
                       "'000000000002'"_s),
              QStringList{u"010"_s});
    // No material is typed into the list.
    EXPECT_FALSE(ds.append());
}

TEST(InpMeitem, DeleteOnlyWhatNothingNamesWithItsTotals)
{
    MasterFixture f;
    // A customer price names material 000000000001, which is enough to protect it from deletion.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into custupr(customer_member_mid, customer_ccode, cuscode, stitem_stcode, cuupr1) "
        "values ($1, 'C001', '$$$$', '000000000001', 4800)"_s,
        {f.company.mid}));
    // A totals row names material 000000000003. Totals do not protect a material; they are deleted
    // together with it.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into sudtotal(sudtmid, sudtdate, sudtscode, sudtsucode, sudtstcode, sudticode) "
        "values ($1, '20261201', '$$$$', '##########', '000000000003', '000')"_s,
        {f.company.mid}));
    auto *w = openMaterials(f);
    ASSERT_NE(w, nullptr);
    ClientDataSet &ds = w->cdstMeItem;
    {
        // Outside edit mode a delete does nothing and says nothing.
        MsgBoxScript script;
        ASSERT_TRUE(ds.locate(u"stitem_stcode"_s, {u"000000000003"_s}));
        EXPECT_FALSE(ds.deleteRecord().ok());
        EXPECT_TRUE(script.shown().isEmpty());
    }
    // From here a delete asks first. The first box is the question and the second, read with
    // value(1), tells the outcome.
    w->setEditMode();
    {
        MsgBoxScript script;
        script.answer(IDNO);
        EXPECT_FALSE(ds.deleteRecord().ok());
        // With value(1) a missing second box yields an empty string, so the check fails without
        // reading past the end of the list.
        EXPECT_EQ(boxes(script).value(1), u"안내|사용자가 작업을 취소하였습니다."_s);
    }
    {
        // Named by a customer price only: kept.
        MsgBoxScript script;
        ASSERT_TRUE(ds.locate(u"stitem_stcode"_s, {u"000000000001"_s}));
        // No answer is queued, yet the second box is the refusal for use and not the cancel
        // notice, so the question has been passed before the check for use stops the delete.
        EXPECT_FALSE(ds.deleteRecord().ok());
        EXPECT_EQ(
            boxes(script).value(1),
            u"자재삭제| 해당자재는 전표에서 이미 사용하였습니다. \r\r사용현황조회/거래처별 적용단가를 참조하세요."_s);
        // The refused row must also still be in the dataset, not just in the database.
        EXPECT_EQ(ds.recordCount(), 3);
    }
    {
        MsgBoxScript script;
        ASSERT_TRUE(ds.locate(u"stitem_stcode"_s, {u"000000000003"_s}));
        EXPECT_TRUE(ds.deleteRecord().ok());
        EXPECT_EQ(boxes(script).value(1), u"자재삭제|삭제 완료!"_s);
    }
    EXPECT_EQ(ds.recordCount(), 2);
    // The delete is already stored. A change left pending here could be written or asked about
    // again when the window closes.
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(f.column(u"select stitem_stcode from meitem where member_mid = $1 order by 1"_s),
              (QStringList{u"000000000001"_s, u"000000000002"_s}));
    // Without this the totals of a deleted material would stay behind with no material to belong
    // to.
    EXPECT_EQ(f.column(u"select count(*) from sudtotal where sudtmid = $1"_s), QStringList{u"0"_s});
    // Closing afterwards writes nothing more.
    MsgBoxScript quiet;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(quiet.shown().isEmpty());
}

TEST(InpMeitem, UsageListOpensTheSlipAndCustomerPricesShowTheAppliedColumn)
{
    MasterFixture f;
    const QString mid = f.company.mid;
    // Two warehouses with a statement "0001" on the same day, both with the material.
    for (const QString &scode : {u"$$$$"_s, u"W2"_s}) {
        // Both statements share date and number and differ in the warehouse alone, so a slip can
        // be told apart only when the warehouse is part of its key.
        ASSERT_TRUE(f.company.db.exec(
            u"insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smscode) "
            "values ($1, $2, '20261210', '0001', 'C001', 'S1')"_s,
            {mid, scode}));
        // Each slip names the material on two lines, one priced 5100 and one with a null price.
        // The usage list must fold them into one row showing 5100.
        ASSERT_TRUE(f.company.db.exec(
            u"insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
            "supmast_smno, sdsno, stitem_stcode, sdqty, sdupr) values ($1, $2, '20261210', '0001', "
            "1, '000000000001', 1, 5100), ($1, $2, '20261210', '0001', 2, '000000000001', 1, null)"_s,
            {mid, scode}));
    }
    ASSERT_TRUE(f.company.db.exec(
        u"insert into estmast(member_mid, emdate, emno, emccode) values ($1, '20261205', '0003', 'C002')"_s,
        {mid}));
    // An estimate carries no warehouse, so its usage row is expected with a blank code and an
    // empty warehouse name.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into estdetail(estmast_member_mid, estmast_emdate, estmast_emno, edsno, stitem_stcode, "
        "edupr) values ($1, '20261205', '0003', 1, '000000000001', 4900)"_s,
        {mid}));
    // Prices 1 and 7 are filled and the others left null, which lets the check on upr3 show that a
    // null price reads as 0.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into custupr(customer_member_mid, customer_ccode, cuscode, stitem_stcode, cuupr1, cuupr7) "
        "values ($1, 'C001', 'W2', '000000000001', 4800, 5200)"_s,
        {mid}));
    // 5050 is the material's own price and differs from the 4800 and 5200 of the customer, so the
    // meupr check cannot pass on the wrong source.
    ASSERT_TRUE(f.company.db.exec(u"update meitem set meupr1 = 5050 where member_mid = $1 "
                                  "and stitem_stcode = '000000000001'"_s,
                                  {mid}));
    f.company.ctx.signIn.gsUprNames[2] = u"도매가"_s;
    // Only the statement window is registered, with a test form in its place. The estimate window
    // stays unknown to the host, and the refusal further down depends on that.
    f.host.forms().add(u"frmInpSup"_s, [](AppContext &ctx, FormHost &host, QWidget *parent) {
        return new korvo::test::TestEntryForm(ctx, host, 12, parent);
    });

    auto *w = openMaterials(f);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cdstMeItem.locate(u"stitem_stcode"_s, {u"000000000001"_s}));
    {
        MsgBoxScript script;
        // Two answers are queued, one for the customer prices and one for the usage list opened
        // later in this block, so the script has to outlive both clicks.
        script.answer(IDYES).answer(IDYES);
        w->bbtnCustUprClick();
        // The two panels exclude each other: while customer prices are open the usage button is
        // disabled, and closing them enables it again.
        EXPECT_FALSE(w->bbtnUse->isEnabled());
        ClientDataSet &p = w->cdsCustUpr;
        // The shown boxes are printed on failure, because a refusal message would explain why the
        // list is empty.
        ASSERT_EQ(p.recordCount(), 1) << boxes(script).join(u'\n').toStdString();
        EXPECT_EQ(p.fieldByName(u"cname"_s).asString(), u"대한건설"_s);
        EXPECT_EQ(p.fieldByName(u"sname"_s).asString(), u"제2창고"_s);
        EXPECT_EQ(p.fieldByName(u"uprname"_s).asString(), u"도매가"_s);   // price column "2"
        EXPECT_EQ(p.fieldByName(u"meupr"_s).asString(), u"5050"_s);
        EXPECT_EQ(p.fieldByName(u"upr3"_s).asString(), u"0"_s);
        EXPECT_EQ(p.fieldByName(u"upr7"_s).asString(), u"5200"_s);
        w->bbtnCustUprClick();   // closes the panel
        EXPECT_TRUE(w->bbtnUse->isEnabled());
        w->bbtnUseClick();
    }
    ClientDataSet &u = w->cdstFind;
    QStringList rows;
    for (u.first(); !u.eof(); u.next())
        rows.append(
            u.fieldByName(u"gubn"_s).asString() + u"|"_s + u.fieldByName(u"scode"_s).asString()
            + u"|"_s + u.fieldByName(u"sname"_s).asString() + u"|"_s
            + u.fieldByName(u"udatetext"_s).asString() + u"|"_s + u.fieldByName(u"num"_s).asString()
            + u"|"_s + u.fieldByName(u"upr"_s).asString());
    // Sorting makes the comparison independent of the order in which the list delivers its rows.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{u"견적| ||2026.12.05|0003|4900"_s,
                                 u"납품|$$$$|본사창고|2026.12.10|0001|5100"_s,
                                 u"납품|W2|제2창고|2026.12.10|0001|5100"_s}));

    // A window that is not built yet: the list stays and says which window.
    ASSERT_TRUE(u.locate(u"gubn"_s, {u"견적"_s}));
    {
        MsgBoxScript script;
        // The estimate row leads to a window the host cannot open. The materials window must not
        // close in that case, or the user would lose the list for nothing.
        w->openUsageRow();
        EXPECT_EQ(boxes(script), QStringList{u"안내|견적서 화면은 아직 준비되지 않았습니다."_s});
        EXPECT_TRUE(w->isVisible());
    }
    // The statement of the second warehouse opens at that slip; the materials window closes.
    ASSERT_TRUE(u.locate(u"gubn;scode"_s, {u"납품"_s, u"W2"_s}));
    // The guarded pointer turns null when the window is destroyed. The plain pointer w must not be
    // used after the window has closed.
    QPointer<TfrmInpMeitem> alive(w);
    w->openUsageRow();
    auto *entry = dynamic_cast<korvo::test::TestEntryForm *>(f.host.findForm(u"frmInpSup"_s));
    ASSERT_NE(entry, nullptr);
    // The form receives the stored date 20261210, not the dotted text 2026.12.10 shown in the
    // list.
    EXPECT_EQ(entry->dayText(), u"20261210"_s);
    // The warehouse is the deciding check, since date and number would also fit the slip of $$$$.
    EXPECT_EQ(korvo::test::entry(*entry).cdstMast.fieldByName(u"site_scode"_s).asString(), u"W2"_s);
    EXPECT_EQ(korvo::test::entry(*entry).cdstMast.fieldByName(u"smno"_s).asString(), u"0001"_s);
    // The closed window is destroyed only once pending events are processed, so the pointer is
    // checked after settling.
    MasterFixture::settle();
    EXPECT_TRUE(alive.isNull());
}

TEST(InpMeitem, ChangeWorksOnOneMarkedMaterialAndReleasesTheRange)
{
    MasterFixture f;
    auto *w = openMaterials(f);
    ASSERT_NE(w, nullptr);
    w->setEditMode();
    // Range mode is what enables the change button; edit mode by itself is not checked to do so.
    w->bbtnRangeClick();
    EXPECT_TRUE(w->bbtnChange->isEnabled());
    // Clearing the selection shows that the current row does not count as marked.
    w->dgrdMeitem->clearSelection();
    {
        MsgBoxScript script;
        w->bbtnChangeClick();
        EXPECT_EQ(boxes(script), QStringList{u"작업 오류|선택된 자재가 없습니다."_s});
    }
    // Rows in name order: 모래, 시멘트, 철근. Only 모래 is marked.
    w->dgrdMeitem->selectionModel()->select(w->dgrdMeitem->model()->index(0, 0),
                                            QItemSelectionModel::Select
                                                | QItemSelectionModel::Rows);
    EXPECT_EQ(w->selectedCodes(), QStringList{u"000000000002"_s});
    bool opened = false;
    MsgBoxScript script;
    script.answer(IDYES);
    // The callback is armed before the click, because the dialog blocks that click until it is
    // closed.
    whenModalOpen([&](QWidget *modal) {
        // A different dialog is closed at once so that the test fails on the opened flag and does
        // not hang.
        auto *dialog = qobject_cast<TfrmUpdMitm *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        opened = dialog->windowTitle() == u"회원자재 내용변경"_s;
        // Price is unticked and name ticked, so the run touches the name alone.
        dialog->chkPrice->setChecked(false);
        dialog->chkName->setChecked(true);
        dialog->edtName->setText(u"세척모래"_s);
        // Running does not end the dialog by itself here; the close that follows lets the blocked
        // click return.
        dialog->btnRunClick();
        dialog->btnCloseClick();
    });
    w->bbtnChangeClick();
    EXPECT_TRUE(opened);
    // Ordering by code shows that the middle row alone changed and that its unmarked neighbours
    // kept their names.
    EXPECT_EQ(f.column(u"select stname from meitem where member_mid = $1 order by stitem_stcode"_s),
              (QStringList{u"시멘트"_s, u"세척모래"_s, u"철근"_s}));
    // The list is read again and the range released.
    EXPECT_EQ(materialNames(w->cdstMeItem), (QStringList{u"세척모래"_s, u"시멘트"_s, u"철근"_s}));
    EXPECT_FALSE(w->rangeMode());
    EXPECT_FALSE(w->bbtnChange->isEnabled());
}

TEST(InpMeitem, MergePanelDocksAndMergesTheDoubleClickedMaterials)
{
    MasterFixture f;
    auto *w = openMaterials(f);
    ASSERT_NE(w, nullptr);
    w->setEditMode();
    w->bbtnItemUnionClick();
    // The panel is looked up by object name among the window's children, the same way its removal
    // is checked at the end.
    auto *panel = w->findChild<MeitemUnion *>(u"pnlUnion"_s);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(w->bbtnItemUnion->isEnabled());
    // Joining both buttons in one false check demands that neither is enabled while the panel is
    // docked.
    EXPECT_FALSE(w->bbtnEdit->isEnabled() || w->bbtnTnsSitm->isEnabled());
    EXPECT_TRUE(w->dgrdMeitem->isReadOnly());   // a double click edits no cell
    // A double click on a row lists its material (once), and not a cell picker.
    for (int row : {0, 2, 0}) {
        // Rows 0 and 2 are 모래 and 철근 in name order. The second visit to row 0 must not add 모래
        // again, which leaves two codes.
        const QModelIndex cell = w->dgrdMeitem->model()->index(row, 3);
        w->dgrdMeitem->setCurrentIndex(cell);
        // The signal is sent by hand, so the current cell is set first, as a real double click
        // would have done.
        Q_EMIT w->dgrdMeitem->doubleClicked(cell);
    }
    EXPECT_EQ(panel->codes(), (QStringList{u"000000000002"_s, u"000000000003"_s}));
    ASSERT_EQ(panel->lstUnion->count(), 2);
    EXPECT_EQ(panel->lstUnion->item(1)->text(), u"[철근] [D10] [톤]"_s);

    // The target is 시멘트, which is not itself in the list of materials to be merged.
    panel->edtStname->setText(u"시멘트"_s);
    panel->edtStcode->setText(u"000000000001"_s);
    panel->edtIcode->setText(u"000"_s);
    // With this ticked the two merged materials are deleted, which is why only 시멘트 is left at the
    // end.
    panel->chkDelete->setChecked(true);
    MsgBoxScript script;
    script.answer(IDYES);
    panel->btnWorkClick();
    // This stops the test before last() is called on an empty list, which would be invalid.
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.shown().last().text, u"작업을 완료하였습니다."_s);
    panel->btnCloseClick();
    // The panel goes away through pending events, so without settling findChild could still return
    // it.
    MasterFixture::settle();
    // The panel is gone, the buttons are back and the list holds what the merge left.
    EXPECT_EQ(w->findChild<MeitemUnion *>(u"pnlUnion"_s), nullptr);
    EXPECT_TRUE(w->bbtnItemUnion->isEnabled());
    EXPECT_FALSE(w->dgrdMeitem->isReadOnly());
    EXPECT_EQ(materialNames(w->cdstMeItem), QStringList{u"시멘트"_s});
}
