// The staging window of new materials against the company's own rows.
#include "app/lookups/hlponedialog.h"
#include "app/lookups/lookuptargets.h"
#include "master/inpadditem.h"
#include "platform/ui/datagrid.h"
#include "tests/master/master_fixture.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// Drives the staging window for new materials through its dataset, buttons and close path, then
// compares the message boxes and the rows on the company's database with what the window shows.
// openAddItem has the fixture's host create the form, and stage feeds rows into cdstCmeitem, so a
// posted row passes the window's own checks. Posted rows reach cmeitem at once; the transfer
// button then registers them in meitem or marks why it did not. Answers to message boxes are
// queued in a MsgBoxScript before the step that asks.
std::unique_ptr<TfrmInpAddItem> openAddItem(MasterFixture &f)
{
    std::unique_ptr<TfrmInpAddItem> d(
        qobject_cast<TfrmInpAddItem *>(f.host.createForm(u"frmInpAddItem"_s, nullptr)));
    if (d)
        d->show();
    return d;
}

// Appends a staging row and posts it; answers whether the post went through.
bool stage(TfrmInpAddItem &d, const QStringList &values)
{
    // The order is the contract with the callers: values are matched to these fields by position.
    static const QStringList fields{u"cmname"_s,   u"cmsize"_s,   u"cmunit"_s,
                                    u"cmeicode"_s, u"cmgcode1"_s, u"cmgcode2"_s};
    ClientDataSet &ds = d.cdstCmeitem;
    if (!ds.append())
        return false;
    // value(i) gives a null string past the end of the list, so a short list leaves the last
    // fields blank. Three values fill name, size and unit and leave cmeicode, cmgcode1 and
    // cmgcode2 empty, which makes a row without a class.
    for (int i = 0; i < fields.size(); ++i)
        ds.fieldByName(fields[i]).setValue(values.value(i));
    // A refused post leaves the row being entered, so the caller can correct it and post again, or
    // has to cancel it.
    return ds.post().ok();
}

}   // namespace

TEST(InpAddItem, StagingRowsAreCheckedAndNumberedByTheServer)
{
    MasterFixture f;
    // Declared after the fixture, so the window is destroyed first, while the host and the company
    // still exist.
    auto d = openAddItem(f);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->pgcMain->isEnabled());
    {
        MsgBoxScript script;
        // Name and size are both blank, yet one box appears: the check stops at the first missing
        // field. With the name filled in, the second post gets as far as the size.
        EXPECT_FALSE(stage(*d, {u""_s, u""_s}));
        d->cdstCmeitem.fieldByName(u"cmname"_s).setValue(u"각재"_s);
        EXPECT_FALSE(d->cdstCmeitem.post().ok());
        EXPECT_EQ(boxes(script), (QStringList{u"입력오류|자재 품명을 입력해 주세요."_s,
                                              u"입력오류|자재 규격을 입력해 주세요."_s}));
        // The refused row is still open; without this the next stage call would not start from a
        // clean row.
        d->cdstCmeitem.cancel();
    }
    {
        // A missing class opens the class picker after the refusal.
        MsgBoxScript script;
        bool pickerShown = false;
        QTimer::singleShot(0, qApp, [&pickerShown] {
            std::function<void()> look = [&pickerShown, &look] {
                auto *dialog = dynamic_cast<HlpOneDialog *>(findFormOrModule(u"frmHlpOne"_s));
                if (!dialog || !dialog->isVisible()) {
                    QTimer::singleShot(10, qApp, look);
                    return;
                }
                pickerShown = true;
                dialog->sbtnExitClick();
            };
            look();
        });
        // Name, size and unit pass here, so the class is the one thing left to refuse.
        EXPECT_FALSE(stage(*d, {u"각재"_s, u"30x30"_s, u"개"_s}));
        EXPECT_EQ(boxes(script), QStringList{u"입력오류|자재구분은 필수입력사항 입니다."_s});
        // Events are processed while waiting, so the picker may also open after the post has
        // returned. The limit is three seconds, adjusted by slowMachineDeadline.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return pickerShown; },
                            int(korvo::test::slowMachineDeadline(std::chrono::seconds(3)).count())))
            << "the class picker never opened";
        d->cdstCmeitem.cancel();
    }
    ASSERT_TRUE(stage(*d, {u"각재"_s, u"30x30"_s, u"개"_s, u"000"_s, u"01"_s, u"001"_s}));
    // The same name in another size is a staging row of its own.
    ASSERT_TRUE(stage(*d, {u"각재"_s, u"45x45"_s, u"개"_s, u"000"_s, u"01"_s, u"001"_s}));
    // No change is left waiting in the dataset: each post has already been applied to the server.
    EXPECT_EQ(d->cdstCmeitem.changeCount(), 0);
    // The day is asked of the database, so a test machine in another time zone does not upset the
    // comparison.
    const QString today = f.company.db.value(u"select to_char(localtimestamp, 'YYYYMMDD')"_s);
    // stage sets none of these four columns. The numbers count up from 1 within the member, and
    // both marks start as 1.
    EXPECT_EQ(f.company.db.query(u"select cmseq::text, cmdate, cmchk1, cmchk2 from cmeitem "
                                 "where member_mid = $1 order by cmseq"_s,
                                 {f.company.mid}),
              (QList<QStringList>{{u"1"_s, today, u"1"_s, u"1"_s},
                                  {u"2"_s, today, u"1"_s, u"1"_s}}));
    // An edit of the first row keeps its number and day.
    ASSERT_TRUE(d->cdstCmeitem.locate(u"cmsize"_s, {u"30x30"_s}));
    ASSERT_TRUE(d->cdstCmeitem.edit());
    d->cdstCmeitem.fieldByName(u"cmunit"_s).setValue(u"본"_s);
    ASSERT_TRUE(d->cdstCmeitem.post().ok());
    // Number and unit are joined, so "1본" proves in one value that the unit changed and the number
    // did not.
    EXPECT_EQ(f.column(u"select cmseq::text || cmunit from cmeitem where member_mid = $1 "
                       "and cmsize = '30x30'"_s),
              QStringList{u"1본"_s});
    // "상위자재 복사" starts a new row with the row above.
    d->chkCopy->setChecked(true);
    ASSERT_TRUE(d->cdstCmeitem.append());
    // Both staged rows have this name and class code 001, so the expected values hold whichever of
    // the two is copied.
    EXPECT_EQ(d->cdstCmeitem.fieldByName(u"cmname"_s).asString(), u"각재"_s);
    EXPECT_EQ(d->cdstCmeitem.fieldByName(u"cmgcode2"_s).asString(), u"001"_s);
    d->cdstCmeitem.cancel();
}

TEST(InpAddItem, TransferRegistersFindsDuplicatesAndKeepsRowsWithoutClass)
{
    MasterFixture f;
    auto d = openAddItem(f);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(stage(*d, {u"타일 \"A\""_s, u"300\"x300"_s, u"장"_s, u"000"_s, u"01"_s, u"001"_s}));
    // An exact repeat may be staged; it is the transfer that recognises it as a duplicate.
    ASSERT_TRUE(stage(*d, {u"타일 \"A\""_s, u"300\"x300"_s, u"장"_s, u"000"_s, u"01"_s, u"001"_s}));
    // Saved through the close button without its class: stays pending with its mark.
    ASSERT_TRUE(
        f.company.db.exec(u"insert into cmeitem(member_mid, cmname, cmsize, cmunit, cmgcode1, "
                          "cmgcode2, cmchk1, cmchk2) values ($1, '합판', '12T', '장', '01', "
                          "'001', '1', '1')"_s,
                          {f.company.mid}));
    ASSERT_TRUE(stage(*d, {u"시멘트"_s, u"40kg"_s, u"포"_s, u"000"_s, u"01"_s, u"001"_s}));
    // The blank unit is accepted. The class 002 tells this row from the plywood row above, which
    // was written with 001.
    ASSERT_TRUE(stage(*d, {u"합판"_s, u"12T"_s, u""_s, u"000"_s, u"01"_s, u"002"_s}));
    // Loads the pending page again, so that the row written by SQL is counted with the four staged
    // ones.
    d->pgcMainChange(0);
    ASSERT_EQ(d->cdstCmeitem.recordCount(), 5);
    {
        MsgBoxScript script;
        script.answer(IDOK);
        d->btnTransClick();
        EXPECT_EQ(boxes(script), (QStringList{u"취급자재 추가!|취급자재로 추가하시겠습니까? "_s,
                                              u"전송확인|전송이 완료되었습니다."_s}));
    }
    // Row 1 is registered, which makes row 2 a duplicate of it within the same run. Row 4 was
    // staged once and is still a duplicate, because the member's materials already hold it.
    // Handled rows get cmchk2 0; row 3 keeps 1 and so stays pending.
    EXPECT_EQ(f.company.db.query(u"select cmseq::text, cmchk2, cmremark from cmeitem "
                                 "where member_mid = $1 order by cmseq"_s,
                                 {f.company.mid}),
              (QList<QStringList>{{u"1"_s, u"0"_s, u"등록완료"_s},
                                  {u"2"_s, u"0"_s, u"동일자재 존재"_s},
                                  {u"3"_s, u"1"_s, u"자재구분/분류오류"_s},
                                  {u"4"_s, u"0"_s, u"동일자재 존재"_s},
                                  {u"5"_s, u"0"_s, u"등록완료"_s}}));
    // Names and sizes keep their double quotes; the codes follow the member's last one.
    EXPECT_EQ(
        f.company.db.query(u"select stitem_stcode, stname, stsize, coalesce(stunit, ''), meicode, "
                           "megcode, megcode0 from meitem where member_mid = $1 "
                           "and stitem_stcode > '000000000003' order by 1"_s,
                           {f.company.mid}),
        (QList<QStringList>{{u"000000000004"_s, u"타일 \"A\""_s, u"300\"x300"_s, u"장"_s, u"000"_s,
                             u"01001"_s, u"00"_s},
                            {u"000000000005"_s, u"합판"_s, u"12T"_s, u""_s, u"000"_s, u"01002"_s,
                             u"00"_s}}));
    // Only the row without a class stays pending; the handled rows are listed newest first.
    EXPECT_EQ(d->cdstCmeitem.recordCount(), 1);
    // Changing the page loads the handled rows: five staged less the one still pending makes four.
    d->pgcMain->setCurrentIndex(1);
    ASSERT_EQ(d->cdstCmeitem1.recordCount(), 4);
    EXPECT_EQ(d->cdstCmeitem1.fieldByName(u"cmname"_s).asString(), u"합판"_s);
    {
        // Nothing pending that can go: the next transfer marks the same row again.
        MsgBoxScript script;
        script.answer(IDOK);
        d->pgcMain->setCurrentIndex(0);
        d->btnTransClick();
        // Three earlier materials and the two registered above make five; a second run must not
        // register the handled rows again.
        EXPECT_EQ(f.column(u"select count(*) from meitem where member_mid = $1"_s),
                  QStringList{u"5"_s});
    }
}

TEST(InpAddItem, ClosingWithARowBeingEnteredAsksToKeepOrDropIt)
{
    MasterFixture f;
    auto d = openAddItem(f);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->cdstCmeitem.append());
    // The size is left blank on purpose, so that choosing to keep the row runs into a refusal.
    d->cdstCmeitem.fieldByName(u"cmname"_s).setValue(u"각재"_s);
    {
        // Keep: the row is checked, and a refused row keeps the window open.
        MsgBoxScript script;
        script.answer(IDYES);
        d->reject();
        EXPECT_TRUE(d->isVisible());
        // Box 0 is the question whether to keep the row. value(1) gives an empty string if no
        // second box came, so the comparison fails instead of reading past the list.
        EXPECT_EQ(boxes(script).value(1), u"입력오류|자재 규격을 입력해 주세요."_s);
    }
    {
        MsgBoxScript script;
        script.answer(IDNO);
        // The refused row is still being entered, so closing asks a second time; No drops it and
        // lets the window go.
        d->reject();
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(f.column(u"select count(*) from cmeitem where member_mid = $1"_s),
              QStringList{u"0"_s});
}

TEST(InpAddItem, TypingIntoTheEmptyGridStartsARowThatClosingDoesNotDropUnasked)
{
    MasterFixture f;
    auto d = openAddItem(f);
    ASSERT_NE(d, nullptr);
    // Focus and key events need an active window; without it focusWidget below could be null.
    QApplication::setActiveWindow(d.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    ASSERT_EQ(d->cdstCmeitem.recordCount(), 0);
    d->dgrdCmeitem->setFocus();
    QTest::keyClick(d->dgrdCmeitem, Qt::Key_G);   // starts the row and its editor
    ASSERT_EQ(d->cdstCmeitem.state(), ClientDataSet::State::Insert);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Replaces what the key left in the editor. Setting the text directly avoids composing Korean
    // from key presses.
    editor->setText(u"각재"_s);
    ASSERT_EQ(d->cdstCmeitem.state(), ClientDataSet::State::Insert);
    // The typed name reaches the row once the cell is left, as a click on the close button does.
    d->btnClose->setFocus();
    EXPECT_EQ(d->cdstCmeitem.fieldByName(u"cmname"_s).asString(), u"각재"_s);
    {
        MsgBoxScript script;
        // Cancel is the third way out: the window stays open and the row stays as typed, neither
        // saved nor dropped.
        script.answer(IDCANCEL);
        d->btnClose->click();
        EXPECT_EQ(boxes(script), QStringList{u"취급자재추가|입력중인 자재를 저장하시겠습니까?"_s});
        EXPECT_TRUE(d->isVisible());
    }
    EXPECT_EQ(d->cdstCmeitem.fieldByName(u"cmname"_s).asString(), u"각재"_s);
    d->cdstCmeitem.cancel();
}
