// The approval-line window: lines, boxes dropped from the palette, and the report head that
// prints a line made here.
#include "app/print/reportrun.h"
#include "master/inpsign.h"
#include "platform/data/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/datagrid.h"
#include "tests/master/master_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// The form is found by name and cast with qobject_cast, so a missing form or one of another type
// comes back as null. The tests assert on the pointer before they use it.
TfrmInpSign *openSign(MasterFixture &f)
{
    return f.open<TfrmInpSign>(u"frmInpSign"_s, u"결재코드"_s);
}

// A new line typed into the grid and posted.
bool addLine(TfrmInpSign *w, const QString &code, const QString &name)
{
    // The posted line stays the current one, so boxes dropped right after this call belong to it.
    // A refused append returns before a field is touched.
    ClientDataSet &ds = w->cdstSign;
    if (!ds.append())
        return false;
    ds.fieldByName(u"sicode"_s).setValue(code);
    ds.fieldByName(u"siname"_s).setValue(name);
    return ds.post().ok();
}

QStringList titlesShown(TfrmInpSign *w)
{
    QStringList titles;
    // isHidden() asks for the button's own hide flag. isVisible() would also be false when a
    // parent is not shown, and the list would then come out empty for the wrong reason.
    for (QPushButton *b : w->UP) {
        if (!b->isHidden())
            titles.append(b->text());
    }
    return titles;
}

// Asks the server and not the window's dataset, so a box that was drawn but not stored does not
// show up here. Entries read "3:부장", in sequence order; a line without boxes gives an empty list.
QStringList storedBoxes(MasterFixture &f, const QString &line)
{
    QStringList out;
    for (const QStringList &r :
         f.company.db.query(u"select sdseq::int || ':' || sdname from signdetail"
                            u" where sign_member_mid = $1 and sign_sicode = $2 order by sdseq"_s,
                            {f.company.mid, line}))
        out.append(r.value(0));
    return out;
}

}   // namespace

TEST(InpSign, ALineAndItsBoxes)
{
    MasterFixture f;
    auto *w = openSign(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dgrdSign->toolTip(),
              u"사용여부에서 오른쪽 클릭하시면 사용여부를 지정할 수 있습니다."_s);
    MsgBoxScript script;

    // No line yet: a title dropped asks for the line first and begins one.
    w->pnlRightDragDrop(u"담당"_s);
    EXPECT_EQ(boxes(script), QStringList{u"|결재선 코드를 먼저 입력하심시오."_s});
    // The refused drop has already put the dataset into insert state, which is why the fields
    // below can be set without an append() first.
    EXPECT_EQ(w->cdstSign.state(), ClientDataSet::State::Insert);
    // Still not stored: the same answer, and no box.
    w->cdstSign.fieldByName(u"sicode"_s).setValue(u"a1"_s);
    w->pnlRightDragDrop(u"담당"_s);
    EXPECT_EQ(script.shown().size(), 2);
    EXPECT_TRUE(storedBoxes(f, u"A1"_s).isEmpty());
    w->cdstSign.fieldByName(u"siname"_s).setValue(u"기본결재"_s);
    ASSERT_TRUE(w->cdstSign.post().ok());
    // The code was typed as "a1" and is stored as "A1". The three zeros after it are the use
    // flags, which the test did not set: "A1" + "0" + "0" + "0".
    EXPECT_EQ(f.column(u"select sicode || sicuse || sibuse || sieuse from sign"
                       u" where member_mid = $1"_s),
              QStringList{u"A1000"_s});
    EXPECT_EQ(w->cdstSign.fieldByName(u"sicusename"_s).asString(), u"사용함"_s);
    // Emptied here so that the check after the eighth box covers all the drops, deletes and
    // renames in between.
    script.clear();

    for (const QString &title : {u"담당"_s, u"과장"_s, u"부장"_s})
        w->pnlRightDragDrop(title);
    EXPECT_EQ(storedBoxes(f, u"A1"_s), (QStringList{u"1:담당"_s, u"2:과장"_s, u"3:부장"_s}));
    EXPECT_EQ(titlesShown(w), (QStringList{u"담당"_s, u"과장"_s, u"부장"_s}));

    // The second of three deleted: the rest close up, the next title gets sequence 4.
    w->N12Click(2);
    // N12Click counts boxes from 1 as they are shown, so 2 is 과장 here.
    EXPECT_EQ(titlesShown(w), (QStringList{u"담당"_s, u"부장"_s}));
    w->pnlRightDragDrop(u"사장"_s);
    EXPECT_EQ(storedBoxes(f, u"A1"_s), (QStringList{u"1:담당"_s, u"3:부장"_s, u"4:사장"_s}));
    // Place and sequence now differ: the box in place 2 carries sequence 3. The window has to go
    // by the sequence when it stores a change, or the rename below would miss its row.
    EXPECT_EQ(w->shownSeqs(), (QList<int>{1, 3, 4}));

    // Renaming: a blank text keeps the title, another text replaces it.
    w->N11Click(2);
    // The click argument counts from 1 and the EDIT array from 0, so place 2 is EDIT[1].
    EXPECT_FALSE(w->EDIT[1]->isHidden());
    EXPECT_EQ(w->EDIT[1]->text(), u"부장"_s);
    w->EDIT[1]->setText(u"  "_s);
    w->EDIT1Exit(2);
    EXPECT_EQ(storedBoxes(f, u"A1"_s).value(1), u"3:부장"_s);
    w->N11Click(2);
    w->EDIT[1]->setText(u"팀장"_s);
    w->EDIT1Exit(2);
    EXPECT_TRUE(w->EDIT[1]->isHidden());
    EXPECT_EQ(storedBoxes(f, u"A1"_s).value(1), u"3:팀장"_s);

    // Up to the eighth box; a ninth is refused.
    for (const QString &title : {u"이사"_s, u"상무"_s, u"전무"_s, u"회장"_s, u"차장"_s})
        w->pnlRightDragDrop(title);
    // Three boxes were there and five came: 3 + 5 = 8.
    EXPECT_EQ(storedBoxes(f, u"A1"_s).size(), 8);
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    w->pnlRightDragDrop(u"소장"_s);
    EXPECT_EQ(boxes(script), QStringList{u"|결재란은 8개 이상을 만들 수 없습니다."_s});
    const QStringList stored = storedBoxes(f, u"A1"_s);
    ASSERT_EQ(stored.size(), 8) << qPrintable(stored.join(u' '));
    // The sequences are now 1, 3, 4, 5, 6, 7, 8, 9. The limit counts boxes, so a sequence above 8
    // is fine.
    EXPECT_EQ(stored.last(), u"9:차장"_s);

    // Out of use and back.
    w->mnlUseNClick();
    EXPECT_EQ(f.column(u"select sicuse from sign where member_mid = $1"_s), QStringList{u"1"_s});
    // The name field follows the flag without a reload by the test: "0" reads 사용함, "1" reads 사용안함.
    EXPECT_EQ(w->cdstSign.fieldByName(u"sicusename"_s).asString(), u"사용안함"_s);
    w->mnlUseYClick();
    EXPECT_EQ(f.column(u"select sicuse from sign where member_mid = $1"_s), QStringList{u"0"_s});
}

TEST(InpSign, TheCodeOfAStoredLineIsLocked)
{
    MasterFixture f;
    auto *w = openSign(f);
    ASSERT_NE(w, nullptr);
    MsgBoxScript script;
    ASSERT_TRUE(addLine(w, u"L1"_s, u"결재"_s));
    w->cdstSign.edit();
    w->cdstSign.fieldByName(u"siname"_s).setValue(u"바뀜"_s);
    // recNo() counts from 1 and model rows from 0, hence the minus one. Column 0 holds the code.
    w->dgrdSign->edit(w->dgrdSign->model()->index(w->cdstSign.recNo() - 1, 0));
    EXPECT_EQ(boxes(script),
              QStringList{u"수정오류|결재선코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s});
    // The refusal also drops the edit in progress: the name typed before it is back to what was
    // stored.
    EXPECT_EQ(w->cdstSign.fieldByName(u"siname"_s).asString(), u"결재"_s);
}

TEST(InpSign, ALineGoesWithItsBoxesOrNotAtAll)
{
    MasterFixture f;
    auto *w = openSign(f);
    ASSERT_NE(w, nullptr);
    MsgBoxScript script;
    ASSERT_TRUE(addLine(w, u"L1"_s, u"하나"_s));
    w->pnlRightDragDrop(u"담당"_s);
    w->pnlRightDragDrop(u"과장"_s);
    ASSERT_TRUE(addLine(w, u"L2"_s, u"둘"_s));
    w->pnlRightDragDrop(u"대리"_s);
    script.clear();

    // L1 deleted meanwhile elsewhere: the delete here fails and its boxes are not lost.
    ASSERT_TRUE(w->cdstSign.locate(u"sicode"_s, {u"L1"_s}));
    // Removing the line directly on the server leaves its rows in signdetail, as the check below
    // shows, so the window itself has to see to the boxes.
    ASSERT_TRUE(f.company.db.exec(u"delete from sign where member_mid = $1 and sicode = 'L1'"_s,
                                  {f.company.mid}));
    script.answer(IDYES);
    (void)w->cdstSign.deleteRecord();
    EXPECT_EQ(script.shown().size(), 2);   // the question, then the failure
    // Had the window removed the boxes and kept that after the line's delete failed, this list
    // would be empty. Both deletes must stand or fall together.
    EXPECT_EQ(storedBoxes(f, u"L1"_s), (QStringList{u"1:담당"_s, u"2:과장"_s}));
    // The failed delete must not stay behind as a pending change, or a later apply would try it
    // again.
    EXPECT_EQ(w->cdstSign.changeCount(), 0);
    script.clear();

    // L2 deleted: its line and boxes go together.
    ASSERT_TRUE(w->cdstSign.locate(u"sicode"_s, {u"L2"_s}));
    script.answer(IDNO);
    // Answering no counts as a failed delete for the caller, and nothing reaches the server.
    EXPECT_FALSE(w->cdstSign.deleteRecord().ok());
    EXPECT_EQ(storedBoxes(f, u"L2"_s), QStringList{u"1:대리"_s});
    script.answer(IDYES);
    EXPECT_TRUE(w->cdstSign.deleteRecord().ok());
    EXPECT_TRUE(storedBoxes(f, u"L2"_s).isEmpty());
    EXPECT_EQ(f.column(u"select count(*) from sign where member_mid = $1 and sicode = 'L2'"_s),
              QStringList{u"0"_s});
}

TEST(InpSign, ViewOnly)
{
    MasterFixture f;
    ASSERT_TRUE(f.company.db.exec(
        u"insert into sign (member_mid, sicode, siname, sicuse) values ($1, 'V1', '보기', '0')"_s,
        {f.company.mid}));
    ASSERT_TRUE(
        f.company.db.exec(u"insert into signdetail (sign_member_mid, sign_sicode, sdseq, sdname)"
                          u" values ($1, 'V1', 5, '담당')"_s,
                          {f.company.mid}));
    // Set before the window is opened, with the line and its box already inserted by SQL, since a
    // view-only window cannot make them.
    f.host.setMenuTag(u"mitmSanction"_s, 1);
    auto *w = openSign(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(titlesShown(w), QStringList{u"담당"_s});
    // The label shows the stored sequence, 5, and not the place of the box, which is 1.
    EXPECT_EQ(w->DN[0]->text(), u"5"_s);
    EXPECT_FALSE(w->pnlLeft->isEnabled());
    EXPECT_FALSE(w->pnlRight->isEnabled());
    EXPECT_FALSE(w->mnlUseN->isEnabled());
    EXPECT_TRUE(w->dgrdSign->isReadOnly());
    MsgBoxScript script;
    // These calls go straight to the handlers, past the disabled panels and menu entry, so the
    // handlers must refuse by themselves. They do so without a message, and the delete does not
    // even ask.
    w->pnlRightDragDrop(u"과장"_s);
    w->N12Click(1);
    w->mnlUseNClick();
    EXPECT_FALSE(w->cdstSign.deleteRecord().ok());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(storedBoxes(f, u"V1"_s), QStringList{u"5:담당"_s});
    EXPECT_EQ(f.column(u"select sicuse from sign where member_mid = $1"_s), QStringList{u"0"_s});
}
