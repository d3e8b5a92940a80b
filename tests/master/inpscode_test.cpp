// The warehouses window on the local network: the head-office row, the code lock, no deletes,
// a refused duplicate shown, the mobile boxes, the area-code picker and the warehouse count.
#include "app/lookups/ziplookup.h"
#include "master/inpscode.h"
#include "master/telhelp.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "tests/master/master_fixture.h"
#include "tests/support/addresspage.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// Opens the window through the host under its form name and caption. The tests check the result
// for null before using it.
TfrmInpScode *openScode(MasterFixture &f)
{
    return f.open<TfrmInpScode>(u"frmInpScode"_s, u"창고코드"_s);
}

// Moves the dataset's cursor to the warehouse with this code and returns false if there is none.
// The mobile boxes follow the cursor, so the tests call this before they read or fill them.
bool gotoCode(ClientDataSet &ds, const QString &code)
{
    return ds.locate(u"scode"_s, {code});
}

// Leaves a mobile box: the focus-out it gets when the user moves on (the offscreen platform has
// no active window to move the focus in), or the one of its own list popping up.
void leave(TfrmInpScode *w, MobileBox box, Qt::FocusReason reason = Qt::TabFocusReason)
{
    // The casts give the branches one common type, as the conditional operator cannot join
    // pointers to a combo box and a line edit by itself.
    QWidget *widget = box == MobileBox::Prefix   ? static_cast<QWidget *>(w->cbHp)
                      : box == MobileBox::Middle ? static_cast<QWidget *>(w->edtHp1)
                                                 : static_cast<QWidget *>(w->edtHp2);
    QFocusEvent out(QEvent::FocusOut, reason);
    // sendEvent delivers the event before it returns, so it may live on the stack. processEvents
    // then runs what the handlers posted, and the caller can check messages and stored values
    // straight away.
    QCoreApplication::sendEvent(widget, &out);
    QCoreApplication::processEvents();
}

}   // namespace

TEST(InpScode, FirstOpenMakesTheHeadOfficeRow)
{
    MasterFixture f;
    // Without its warehouses the company looks as it does before the window's first use, which is
    // when the head-office row has to be made.
    ASSERT_TRUE(f.company.db.exec(u"delete from site where member_mid = $1"_s, {f.company.mid}));
    MsgBoxScript script;
    TfrmInpScode *w = openScode(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"창고코드"_s);
    EXPECT_EQ(w->cdstSite.recordCount(), 1);
    // changeCount counts edits not yet applied to the server, so zero means the new row is already
    // stored.
    EXPECT_EQ(w->cdstSite.changeCount(), 0) << "saved at once";
    // The five flags join to 00111: sbasis and ssect are 0, shire, stdpay and stotal are 1. The
    // eight use flags are 0, and the date is the server's. In PostgreSQL one null would make the
    // whole joined text null, so this also shows that each of these columns was filled.
    EXPECT_EQ(f.column(u"select scode || '|' || sname || '|' || sbasis || ssect || shire || stdpay"
                       u" || stotal || '|' || sbuse || scuse || sause || spuse || snuse || shuse"
                       u" || smuse || seuse || '|' || srdate from site where member_mid = $1"_s),
              QStringList(
                  {u"$$$$|본사창고|00111|00000000|"_s + f.company.ctx.signIn.gsServerDate}));
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    closeMdiChild(w);
}

TEST(InpScode, CodesLockAndNothingIsDeleted)
{
    MasterFixture f;
    MsgBoxScript script;
    TfrmInpScode *w = openScode(f);
    ASSERT_NE(w, nullptr);
    ClientDataSet &ds = w->cdstSite;
    // The fixture's company starts with two warehouses, the head office $$$$ and W2. The later
    // counts build on this.
    ASSERT_EQ(ds.recordCount(), 2);

    // A new warehouse: the creation values, applied at once.
    ASSERT_TRUE(ds.append());
    ds.fieldByName(u"scode"_s).setValue(u"W3"_s);
    ds.fieldByName(u"sname"_s).setValue(u"제3창고"_s);
    ASSERT_TRUE(ds.post().ok());
    EXPECT_EQ(ds.changeCount(), 0);
    // Only the code and name were typed. shire 1, scuse 0 and the server's date were filled in by
    // the window, which gives 10 followed by the date.
    EXPECT_EQ(
        f.column(
            u"select shire || scuse || srdate from site where member_mid = $1 and scode = 'W3'"_s),
        QStringList({u"10"_s + f.company.ctx.signIn.gsServerDate}));

    // Overtyping a stored code: the message, and the row's edits are cancelled.
    ASSERT_TRUE(gotoCode(ds, u"W2"_s));
    ds.edit();
    ds.fieldByName(u"sname"_s).setValue(u"바뀜"_s);
    // recNo counts from 1 and model rows from 0, hence the minus one. Column 0 is the code, and
    // trying to edit it is what sets off the message.
    w->DBAdvGrid1->edit(w->DBAdvGrid1->model()->index(ds.recNo() - 1, 0));
    EXPECT_EQ(boxes(script),
              QStringList({u"수정오류|창고코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s}));
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    // The name typed before the attempt is lost with it: the whole row goes back to its stored
    // values, not just the code.
    EXPECT_EQ(ds.fieldByName(u"sname"_s).asString(), u"제2창고"_s);
    script.clear();

    // A duplicate code is refused by the server: said, and kept for correction.
    ASSERT_TRUE(ds.append());
    ds.fieldByName(u"scode"_s).setValue(u"W2"_s);
    ds.fieldByName(u"sname"_s).setValue(u"중복"_s);
    // post() succeeds although the server refuses the row: it is accepted locally, and the refusal
    // arrives as a message. The row then stays as one unapplied change, which cancelUpdates()
    // below has to drop before the test goes on.
    ASSERT_TRUE(ds.post().ok());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().caption, u"저장오류"_s);
    EXPECT_TRUE(script.shown().first().text.startsWith(u"이미 등록된 창고코드입니다."_s));
    EXPECT_EQ(ds.changeCount(), 1);
    ds.cancelUpdates();
    script.clear();

    // Delete never removes a warehouse.
    ASSERT_TRUE(gotoCode(ds, u"W2"_s));
    // Ctrl+Delete is sent to the grid itself, so the key goes through the same handling as the
    // user's.
    QTest::keyClick(w->DBAdvGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(
        boxes(script),
        QStringList(
            {u"삭제오류|창고코드는 삭제할 수 없습니다.\r\r 삭제시 (주)제림에 연락바랍니다"_s}));
    // Three rows are left: $$$$, W2 and the W3 added above. The refused duplicate never reached
    // the table.
    EXPECT_EQ(f.column(u"select count(*) from site where member_mid = $1"_s),
              QStringList({u"3"_s}));
    closeMdiChild(w);
}

TEST(InpScode, ViewOnlyLocksAndDeletesSilently)
{
    MasterFixture f;
    // Menu tag 1 is what makes the window view only, so it is set before the window opens.
    f.host.setMenuTag(u"mitmScode"_s, 1);
    MsgBoxScript script;
    TfrmInpScode *w = openScode(f);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->viewOnly());
    EXPECT_FALSE(w->AdvPanel2->isEnabled());
    EXPECT_TRUE(w->DBAdvGrid1->isReadOnly());
    // The delete is refused here as well, but without the message an editable window shows. The
    // script stays empty and both rows remain.
    EXPECT_FALSE(w->cdstSite.deleteRecord().ok());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(w->cdstSite.recordCount(), 2);
    closeMdiChild(w);
}

TEST(InpScode, MobileNumberBoxes)
{
    MasterFixture f;
    // The number is written to the database before the window opens, so the window loads it with
    // the row.
    ASSERT_TRUE(f.company.db.exec(
        u"update site set sm_hp1 = '010-1234-5678' where member_mid = $1 and scode = 'W2'"_s,
        {f.company.mid}));
    MsgBoxScript script;
    TfrmInpScode *w = openScode(f);
    ASSERT_NE(w, nullptr);
    ClientDataSet &ds = w->cdstSite;
    ASSERT_TRUE(gotoCode(ds, u"W2"_s));
    EXPECT_EQ(w->cbHp->currentText(), u"010"_s);
    EXPECT_EQ(w->edtHp1->text(), u"1234"_s);
    EXPECT_EQ(w->edtHp2->text(), u"5678"_s);
    ASSERT_TRUE(gotoCode(ds, u"$$$$"_s));
    EXPECT_EQ(w->cbHp->currentText(), u"    "_s);
    EXPECT_EQ(w->edtHp1->text(), QString());

    // A row added after W2 shows no number (not W2's).
    ASSERT_TRUE(gotoCode(ds, u"W2"_s));
    ASSERT_TRUE(ds.append());
    EXPECT_EQ(w->cbHp->currentText(), u"    "_s);
    EXPECT_EQ(w->edtHp1->text(), QString());
    EXPECT_EQ(w->edtHp2->text(), QString());
    // Cancelling the new row returns the cursor to W2, and the boxes must be filled again from its
    // stored number.
    ds.cancel();
    EXPECT_EQ(w->edtHp2->text(), u"5678"_s) << "back on W2";

    // Letters in a box are refused, the box emptied and nothing stored; not while the prefix
    // list's popup or another window takes the focus.
    ASSERT_TRUE(gotoCode(ds, u"W2"_s));
    w->edtHp1->setText(u"12a4"_s);
    // These two focus losses do not mean the user has finished with the box. Checking 12a4 now
    // would raise a message while a list or another window is open, so the check waits for an
    // ordinary focus change.
    leave(w, MobileBox::Middle, Qt::PopupFocusReason);
    leave(w, MobileBox::Middle, Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    leave(w, MobileBox::Middle);
    EXPECT_EQ(boxes(script), QStringList({u"안내|숫자만 입력하세요!"_s}));
    EXPECT_EQ(w->edtHp1->text(), QString());
    // Only the box was emptied. The stored number keeps its old value until a whole valid one
    // replaces it.
    EXPECT_EQ(f.column(u"select sm_hp1 from site where member_mid = $1 and scode = 'W2'"_s),
              QStringList({u"010-1234-5678"_s}));
    script.clear();

    // A whole number is stored at once; the blank prefix with empty boxes clears it.
    w->cbHp->setCurrentText(u"017"_s);
    w->edtHp1->setText(u"987"_s);
    // The last box still shows 5678 from the stored number, so changing the prefix to 017 and the
    // middle to 987 already makes a whole number, 017-987-5678.
    leave(w, MobileBox::Middle);
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    EXPECT_EQ(f.column(u"select sm_hp1 from site where member_mid = $1 and scode = 'W2'"_s),
              QStringList({u"017-987-5678"_s}));
    // Index 6 is the blank entry at the end of the prefix list.
    w->cbHp->setCurrentIndex(6);
    w->edtHp1->clear();
    w->edtHp2->clear();
    leave(w, MobileBox::Last);
    // An empty string would pass through coalesce unchanged, so the text null shows that the
    // column was really set to null.
    EXPECT_EQ(
        f.column(
            u"select coalesce(sm_hp1, 'null') from site where member_mid = $1 and scode = 'W2'"_s),
        QStringList({u"null"_s}));
    closeMdiChild(w);
}

TEST(InpScode, AreaCodePickerStartsOnTheCode)
{
    MasterFixture f;
    TfrmInpScode *w = openScode(f);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(gotoCode(w->cdstSite, u"W2"_s));
    ASSERT_TRUE(w->cdstSite.edit());
    w->cdstSite.fieldByName(u"ddd_ddno"_s).setValue(u"051"_s);
    ASSERT_TRUE(w->cdstSite.post().ok());
    QString seen;
    // dedtDDDClickBtn() does not return until the picker closes, so the test's steps have to run
    // from the picker's own event loop. The timer is started first and fires there. seen is
    // captured by reference, which works because the click returns only after the lambda has run.
    QTimer::singleShot(0, w, [&seen] {
        auto *picker = qobject_cast<TfrmTelHelp *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), u"지역전화번호"_s);
        // Read before the cursor is moved, because locate() below changes what is chosen.
        seen = picker->chosenCode();
        // The user moves to 대구 and double-clicks it.
        ASSERT_TRUE(picker->cdstDdd.locate(u"ddname"_s, {u"대구"_s}));
        // The cursor position becomes a model index again: recNo from 1, rows from 0.
        const QModelIndex cell = picker->dgrdDdd->model()->index(picker->cdstDdd.recNo() - 1, 1);
        Q_EMIT picker->dgrdDdd->doubleClicked(cell);
    });
    w->dedtDDDClickBtn();
    EXPECT_EQ(seen, u"051"_s) << "the list starts on the row's area code";
    EXPECT_EQ(w->cdstSite.fieldByName(u"ddd_ddno"_s).asString(), u"053"_s);
    EXPECT_EQ(w->dedtDDD->text(), u"053"_s);

    // Closed without a choice: the code stays.
    QTimer::singleShot(0, w, [] { QApplication::activeModalWidget()->close(); });
    QString code = u"02"_s;
    // A false result tells the caller that nothing was chosen, and code keeps the 02 it came in
    // with.
    EXPECT_FALSE(pDddHelp(f.host, code, w));
    EXPECT_EQ(code, u"02"_s);
    closeMdiChild(w);
}

TEST(InpScode, AddressLookupNeedsCodeAndNameAndFillsTheRow)
{
    MasterFixture f;
    MsgBoxScript script;
    TfrmInpScode *w = openScode(f);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cdstSite.append());
    // The first click finds no code and asks for it; the second, with the code filled in, asks for
    // the name. Neither starts the lookup, so the address page is never loaded.
    w->dedtZipcodeClickBtn();
    w->cdstSite.fieldByName(u"scode"_s).setValue(u"W9"_s);
    w->dedtZipcodeClickBtn();
    EXPECT_EQ(boxes(script), QStringList({u"안내|코드를 입력하신후 진행하세요"_s,
                                          u"안내|명칭을 입력하신후 진행하세요"_s}));
    EXPECT_TRUE(f.host.addressPage().loaded.isEmpty());
    script.clear();

    // The chosen address goes into the new row, which is applied at once.
    w->cdstSite.fieldByName(u"sname"_s).setValue(u"제9창고"_s);
    // The page's answer is prepared before the click that opens it.
    f.host.addressPage().answerNext({{u"zipNo"_s, u"48058"_s},
                                     {u"roadAddrPart1"_s, u"부산광역시 해운대구 센텀중앙로 79"_s},
                                     {u"addrDetail"_s, u"3층"_s},
                                     {u"roadAddrPart2"_s, u"(우동)"_s},
                                     {u"jibunAddr"_s, u"부산광역시 해운대구 우동 1509"_s}});
    // The spy must exist before the click, since it records only what is emitted after it was
    // made. The answer comes in through the event loop, and the test gives it five seconds.
    QSignalSpy done(f.host.zipLookup(), &ZipLookup::finished);
    w->dedtZipcodeClickBtn();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    EXPECT_EQ(w->dedtAddr1->text(), u"부산광역시 해운대구 센텀중앙로 79"_s);
    // The detail 3층 is stored twice, in saddr2 beside the road address and in saddrold2 beside the
    // older lot address. The test itself never posts the row, so finding it in the table shows
    // that the lookup did.
    EXPECT_EQ(f.column(u"select szipcode || '|' || saddr1 || '|' || saddr2 || '|' || saddr3"
                       u" || '|' || saddrold1 || '|' || saddrold2 from site"
                       u" where member_mid = $1 and scode = 'W9'"_s),
              QStringList({u"48058|부산광역시 해운대구 센텀중앙로 79|3층|(우동)"
                           u"|부산광역시 해운대구 우동 1509|3층"_s}));
    closeMdiChild(w);
}

TEST(InpScode, EveryClosingCountsTheWarehouses)
{
    MasterFixture f;
    // Starting from zero means the 3 expected below can only come from the closing.
    f.company.ctx.signIn.giSiteCount = 0;
    TfrmInpScode *w = openScode(f);
    ASSERT_NE(w, nullptr);
    // The row is never posted here. Closing has to post it before counting, or W3 would be missing
    // from both the count and the table.
    ASSERT_TRUE(w->cdstSite.append());
    w->cdstSite.fieldByName(u"scode"_s).setValue(u"W3"_s);
    w->cdstSite.fieldByName(u"sname"_s).setValue(u"제3창고"_s);
    // Closed with the row still being typed, by the title bar rather than "작업종료".
    EXPECT_TRUE(closeMdiChild(w));
    MasterFixture::settle();
    // $$$$, W2 and the new W3 make three, and the table below agrees with the count kept for the
    // session.
    EXPECT_EQ(f.company.ctx.signIn.giSiteCount, 3);
    EXPECT_EQ(f.column(u"select count(*) from site where member_mid = $1"_s),
              QStringList({u"3"_s}));
}
