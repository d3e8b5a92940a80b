// The code windows (locations, categories, banks) as one design: each case runs over the three.
#include "master/codeform.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "tests/master/master_fixture.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// desc is held by reference, so each description must outlive the list that codeWindows() returns.
struct CodeWindow
{
    const CodeTableDesc &desc;
    QString nameField;
    QString useSql;   // makes code 'U1' used ($1 member)
    // The place the refusal message must name for code 'U1'; it has to match the table that useSql
    // writes to.
    QString place;
};

// Each entry pairs a description with the name column, a statement that puts 'U1' in use and the
// place that use is reported under. A further code window joins the looping cases through one more
// entry here.
QList<CodeWindow> codeWindows()
{
    return {
        {hcodeTable(), u"wcode"_s,
         u"insert into meitemjaego (member_mid, scode, stcode, hno, jaego1)"
         u" values ($1, '$$$$', '000000000001', 'U1', 10)"_s,
         u"취급자재 기초재고"_s},
        {itemTable(), u"iname"_s,
         u"update meitem set meicode = 'U1' where member_mid = $1 and stitem_stcode = '000000000002'"_s,
         u"취급자재"_s},
        {bankTable(), u"bname"_s,
         u"update customer set cbank = 'U1' where member_mid = $1 and ccode = 'C002'"_s,
         u"거래처"_s},
    };
}

// Adds a row through the window's dataset, as typing a new row in the grid does.
bool addRow(CodeForm *w, const CodeWindow &c, const QString &code, const QString &name)
{
    // Gives false if no new row can be opened. Otherwise the result is that of post(), which stays
    // ok even when the server refuses the row: the duplicate 'Z1' below still returns true.
    // Callers must check changeCount() or the message boxes to know whether the row was stored.
    ClientDataSet &ds = w->rows();
    if (!ds.append())
        return false;
    ds.fieldByName(c.desc.codeField).setValue(code);
    ds.fieldByName(c.nameField).setValue(name);
    return ds.post().ok();
}

// Gives a zero-based row, or -1 when no row has that text. setRecNo() counts from one, so a caller
// adds 1 before moving there.
int rowOf(ClientDataSet &ds, const QString &field, const QString &value)
{
    const int f = ds.fieldIndex(field);
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (ds.textAt(r, f) == value)
            return r;
    }
    return -1;
}

}   // namespace

TEST(CodeForm, NewRowsApplyAtOnceAndStoredCodesLock)
{
    for (const CodeWindow &c : codeWindows()) {
        SCOPED_TRACE(qPrintable(c.desc.formName));
        MasterFixture f;
        auto *w = f.open<CodeForm>(c.desc.formName, c.desc.caption);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.desc.caption);
        ClientDataSet &ds = w->rows();
        EXPECT_EQ(ds.objectName(), c.desc.dataSetName);
        // %1 and %2 are filled with the table and code column here, while $1 and $2 stay for the
        // query. The callers pass only the code, as column() supplies the member id for $1 itself.
        const QString count =
            u"select count(*) from %1 where member_mid = $1 and %2 = $2"_s.arg(c.desc.table,
                                                                               c.desc.codeField);

        MsgBoxScript script;
        ASSERT_TRUE(addRow(w, c, u"Z1"_s, u"첫째"_s));
        // No pending change is left after the post, so the row went to the server without a
        // separate save; the count read from the database confirms it.
        EXPECT_EQ(ds.changeCount(), 0);
        EXPECT_EQ(f.column(count, {u"Z1"_s}), QStringList{u"1"_s});
        EXPECT_TRUE(script.shown().isEmpty());

        // Overtyping the stored code: the message, and the row's other edits are dropped too.
        const int row = rowOf(ds, c.desc.codeField, u"Z1"_s);
        ASSERT_GE(row, 0);
        ds.setRecNo(row + 1);
        // The name is changed first so that the row holds an unsaved edit when the code cell is
        // opened. Without it, the check that the refusal drops the other edits would prove
        // nothing.
        ds.edit();
        ds.fieldByName(c.nameField).setValue(u"바뀜"_s);
        // Column 0 is the code, since each description lists its code column first.
        w->grid()->edit(w->grid()->model()->index(row, 0));
        EXPECT_EQ(boxes(script), QStringList{u"수정오류|"_s + c.desc.codeMessage});
        EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
        EXPECT_EQ(ds.fieldByName(c.nameField).asString(), u"첫째"_s);
        script.clear();

        // A second row with the same code: the refusal is shown and the row stays pending ...
        ASSERT_TRUE(addRow(w, c, u"Z1"_s, u"둘째"_s));
        // The refusal arrives as a message box and not through the result of addRow(), so the box
        // count is what shows it.
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().first().caption, u"저장오류"_s);
        EXPECT_TRUE(script.shown().first().text.startsWith(c.desc.codeWord + u"가 이미"_s));
        EXPECT_EQ(ds.changeCount(), 1);
        EXPECT_EQ(f.column(count, {u"Z1"_s}), QStringList{u"1"_s});
        script.clear();
        // ... and, never stored, may take another code, which then lands.
        const int pending = ds.recNo() - 1;
        w->grid()->edit(w->grid()->model()->index(pending, 0));
        EXPECT_TRUE(script.shown().isEmpty());
        // Moving to column 1 leaves the code cell, so the new code is set through the dataset and
        // not typed into a cell editor.
        w->grid()->setCurrentIndex(w->grid()->model()->index(pending, 1));
        ds.edit();
        ds.fieldByName(c.desc.codeField).setValue(u"Z2"_s);
        ASSERT_TRUE(ds.post().ok());
        EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
        // The count falls from 1 back to 0: the pending row itself was stored under 'Z2', and
        // nothing of the refused 'Z1' insert remains.
        EXPECT_EQ(ds.changeCount(), 0);
        EXPECT_EQ(f.column(count, {u"Z2"_s}), QStringList{u"1"_s});
        closeMdiChild(w);
    }
}

TEST(CodeForm, DeleteAsksAndRefusesCodesInUse)
{
    for (const CodeWindow &c : codeWindows()) {
        SCOPED_TRACE(qPrintable(c.desc.formName));
        MasterFixture f;
        const QString insert =
            u"insert into %1 (member_mid, %2, %3) values ($1, $2, $3)"_s.arg(c.desc.table,
                                                                             c.desc.codeField,
                                                                             c.nameField);
        // The three codes play different parts: "000" is fixed in the categories only, 'U1' is put
        // in use by useSql, and 'F1' stays free. They are stored before the window opens, so it
        // loads them as existing rows.
        for (const QString &code : {u"000"_s, u"U1"_s, u"F1"_s})
            ASSERT_TRUE(f.company.db.exec(insert, {f.company.mid, code, u"이름"_s}));
        ASSERT_TRUE(f.company.db.exec(c.useSql, {f.company.mid}));
        auto *w = f.open<CodeForm>(c.desc.formName, c.desc.caption);
        ASSERT_NE(w, nullptr);
        ClientDataSet &ds = w->rows();
        const QString codes =
            u"select %2 from %1 where member_mid = $1 order by 1"_s.arg(c.desc.table,
                                                                        c.desc.codeField);

        MsgBoxScript script;
        // "000": the categories refuse it before asking; elsewhere it is an ordinary code.
        ASSERT_TRUE(ds.locate(c.desc.codeField, {u"000"_s}));
        script.answer(IDNO);
        EXPECT_FALSE(ds.deleteRecord().ok());
        // An empty fixedCode means the window has no protected code, so the delete question is
        // expected. The banks give "삭제|해당 은행을 삭제하시겠습니까?", while the categories give "삭제오류|" and
        // their fixed message, with no question.
        const QString expected = c.desc.fixedCode.isEmpty() ? u"삭제|"_s + c.desc.deleteQuestion
                                                            : u"삭제오류|"_s + c.desc.fixedMessage;
        EXPECT_EQ(boxes(script), QStringList{expected});
        script.clear();

        // A code in use is kept, and the message says where.
        ASSERT_TRUE(ds.locate(c.desc.codeField, {u"U1"_s}));
        // The answer is Yes, so the row can only survive because of the use check. Two boxes in
        // this order show that the check comes after the question.
        script.answer(IDYES);
        EXPECT_FALSE(ds.deleteRecord().ok());
        EXPECT_EQ(boxes(script),
                  (QStringList{u"삭제|"_s + c.desc.deleteQuestion,
                               u"삭제오류|"_s + codeInUseMessage(c.desc, u"U1"_s, c.place)}));
        EXPECT_EQ(f.column(codes), (QStringList{u"000"_s, u"F1"_s, u"U1"_s}));
        script.clear();

        // A free code: No keeps it, Yes deletes it on the server at once.
        ASSERT_TRUE(ds.locate(c.desc.codeField, {u"F1"_s}));
        // No leaves the record current, which is why the Yes that follows needs no second
        // locate().
        script.answer(IDNO);
        EXPECT_FALSE(ds.deleteRecord().ok());
        EXPECT_TRUE(f.column(codes).contains(u"F1"_s));
        script.answer(IDYES);
        EXPECT_TRUE(ds.deleteRecord().ok());
        EXPECT_FALSE(f.column(codes).contains(u"F1"_s));
        closeMdiChild(w);
    }
}

TEST(CodeForm, ViewOnlyChangesNothingAndSaysNothing)
{
    for (const CodeWindow &c : codeWindows()) {
        SCOPED_TRACE(qPrintable(c.desc.formName));
        MasterFixture f;
        ASSERT_TRUE(f.company.db.exec(u"insert into %1 (member_mid, %2) values ($1, 'V1')"_s.arg(
                                          c.desc.table, c.desc.codeField),
                                      {f.company.mid}));
        // The tag is set before the window opens; the value 1 on the menu entry is what makes the
        // form view only in these cases.
        f.host.setMenuTag(c.desc.menuEntry, 1);
        auto *w = f.open<CodeForm>(c.desc.formName, c.desc.caption);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->grid()->isReadOnly());
        EXPECT_EQ(w->grid()->selectionBehavior(), QAbstractItemView::SelectRows);
        MsgBoxScript script;
        // Deletion is tried both by Ctrl+Delete in the grid and by a direct call on the dataset,
        // so a read-only grid alone would not be enough to pass.
        QTest::keyClick(w->grid(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_FALSE(w->rows().deleteRecord().ok());
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(f.column(u"select count(*) from %1 where member_mid = $1"_s.arg(c.desc.table)),
                  QStringList{u"1"_s});
        closeMdiChild(w);
    }
}

// The counterpart of the delete refusal: category "000" cannot be removed, but its name may
// change, and the post stores it without a message.
TEST(CodeForm, TheBasicCategoryIsRenamed)
{
    MasterFixture f;
    ASSERT_TRUE(f.company.db.exec(
        u"insert into item (member_mid, icode, iname) values ($1, '000', '원자재')"_s,
        {f.company.mid}));
    auto *w = f.open<CodeForm>(u"frmInpItem"_s, u"자재구분코드"_s);
    ASSERT_NE(w, nullptr);
    ClientDataSet &ds = w->rows();
    ASSERT_TRUE(ds.locate(u"icode"_s, {u"000"_s}));
    MsgBoxScript script;
    ds.edit();
    ds.fieldByName(u"iname"_s).setValue(u"기본자재"_s);
    ASSERT_TRUE(ds.post().ok());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(f.column(u"select iname from item where member_mid = $1 and icode = '000'"_s),
              QStringList{u"기본자재"_s});
}
