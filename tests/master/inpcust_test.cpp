// The customers window on the local network: new rows, the number checks, the code lock and the
// own business row, the delete rule over every place that uses a customer, the kind filter,
// view only, and the online addition of a member company.
#include "master/inpcust.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "tests/master/master_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// Opens the customers window through the fixture and works it by its dataset, grid and controls,
// then checks the boxes shown and the rows stored in the customer table. The fixture supplies two
// customers, C001 and C002; other rows a test needs are inserted by SQL before the window opens.
// addCustomer enters a customer through cdstCust, so the checks made on posting run as they do for
// a user. The MsgBoxScript exists before the window does, and its answers are queued before the
// step that asks, in the order of the boxes.
TfrmInpCust *openCust(MasterFixture &f)
{
    return f.open<TfrmInpCust>(u"frmInpCust"_s, u"거래처관리"_s);
}

// A new customer typed into the window and posted.
Result<void> addCustomer(TfrmInpCust *w, const QString &code, const QString &name,
                         const QString &number, const QString &gubn = u"0"_s)
{
    ClientDataSet &ds = w->cdstCust;
    // A refused append is turned into an error of its own, so callers see one kind of result
    // whether the row could not be started or not be posted.
    if (!ds.append())
        return DbError::client(u"append refused"_s);
    ds.fieldByName(u"ccode"_s).setValue(code);
    ds.fieldByName(u"cname"_s).setValue(name);
    // The kind decides how the number is checked: 0 as a business registration number, 1 as a
    // resident number.
    ds.fieldByName(u"cgubn"_s).setValue(gubn);
    ds.fieldByName(u"cno"_s).setValue(number);
    // After a refusal the row is still being entered; the caller has to cancel it.
    return ds.post();
}

}   // namespace

TEST(InpCust, NewCustomerDefaultsAndNumberTypedWithoutDashes)
{
    MasterFixture f;
    MsgBoxScript script;
    TfrmInpCust *w = openCust(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"거래처정보"_s);
    // These are the fixture's own two customers.
    EXPECT_EQ(w->cdstCust.recordCount(), 2);
    ASSERT_TRUE(addCustomer(w, u"C003"_s, u"새거래처"_s, u"2208105122"_s).ok());
    EXPECT_EQ(w->cdstCust.changeCount(), 0) << "applied at once";
    // Read as cno, then cgubn 0, cchk 2 and uprchk 0 run together, then cdate. addCustomer sets
    // neither cchk, uprchk nor cdate, so those three show the defaults of a new customer.
    EXPECT_EQ(f.column(u"select cno || '|' || cgubn || cchk || uprchk || '|' || cdate "
                       u"from customer where member_mid = $1 and ccode = 'C003'"_s),
              QStringList({u"220-81-05122|020|20261213"_s}));
    // A valid number has to pass without any question; if a box did appear, its text is printed.
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    closeMdiChild(w);
}

TEST(InpCust, AfterSavingANewCustomerAClickGoesToTheCustomerClicked)
{
    MasterFixture f;
    MsgBoxScript script;
    TfrmInpCust *w = openCust(f);
    ASSERT_NE(w, nullptr);
    ClientDataSet &ds = w->cdstCust;
    // The insert goes above the current row, so the first row has to be current for the positions
    // below to hold.
    ds.first();
    // "+" inserts above 대한건설; the new name sorts between the two customers.
    w->nbInsert->click();
    ASSERT_EQ(ds.state(), ClientDataSet::State::Insert);
    ds.fieldByName(u"ccode"_s).setValue(u"C003"_s);
    ds.fieldByName(u"cname"_s).setValue(u"한빛건설"_s);
    ds.fieldByName(u"cno"_s).setValue(u"2208105122"_s);
    // While the new row is being entered it takes row 0 and pushes 대한건설 down to row 1.
    const QModelIndex clicked = w->dgrdCust->model()->index(1, 0);
    // Guards the position worked out above; if the insert landed elsewhere, the rest would test
    // the wrong row.
    ASSERT_EQ(clicked.siblingAtColumn(1).data().toString(), u"대한건설"_s);
    // Leaving the new row posts it, and the list is then sorted by name: 대한건설 moves to row 0 and
    // 한빛건설 takes row 1. A window that kept to the row number would now show C003 instead of the
    // customer clicked.
    w->dgrdCust->setCurrentIndex(clicked);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    EXPECT_EQ(f.column(u"select cname from customer where member_mid = $1 and ccode = 'C003'"_s),
              QStringList{u"한빛건설"_s});
    // The form and the grid's current row show the customer that was clicked.
    EXPECT_EQ(ds.fieldByName(u"ccode"_s).asString(), u"C001"_s);
    // The edit box is checked as well as the dataset, since the form could still show the number
    // just typed.
    EXPECT_EQ(w->dedtNo->text(), u"111-11-11111"_s);
    EXPECT_EQ(w->dgrdCust->currentIndex().siblingAtColumn(1).data().toString(), u"대한건설"_s);
}

TEST(InpCust, ANewNumberShowsItsDashesWhenItsBoxIsLeft)
{
    MasterFixture f;
    MsgBoxScript script;
    TfrmInpCust *w = openCust(f);
    ASSERT_NE(w, nullptr);
    // The dashes are added on leaving the box, which takes real focus changes, and those need an
    // active window.
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    w->nbInsert->click();
    w->dedtNo->setFocus();
    QTest::keyClicks(w->dedtNo, u"2208105122"_s);
    // While typing, the text stays as entered; reformatting it under the cursor would disturb the
    // digits still to come.
    EXPECT_EQ(w->dedtNo->text(), u"2208105122"_s);
    w->dedtOwner->setFocus();
    EXPECT_EQ(w->dedtNo->text(), u"220-81-05122"_s);
    // Leaving the box only rewrites the number; the new customer is not posted by it.
    EXPECT_EQ(w->cdstCust.state(), ClientDataSet::State::Insert);
    w->cdstCust.cancel();
}

TEST(InpCust, NumberChecksBeforeSaving)
{
    struct Case
    {
        // Names the case in the trace of a failure; the window never sees it.
        QString name;
        QString gubn;
        QString typed;
        // Answers in the order of the boxes; empty where the message only informs.
        QList<int> answers;
        QStringList shown;   // caption|text of every box
        QString stored;      // cno on the server afterwards; null: not saved
    };
    // 220-81-05123 is one off the valid 220-81-05122, so its check digit fails. Yes means the user
    // wants to correct it and the row is not saved; No stores it as typed. A number that belongs
    // to another customer leaves no such choice. 2222222227 must be found as the stored
    // 222-22-22227, so the dashes have to be put in before the comparison.
    const Case cases[] = {
        {u"wrong, corrected"_s,
         u"0"_s,
         u"220-81-05123"_s,
         {IDYES},
         {u"사업자등록번호 오류|사업자등록번호가 틀렸습니다.\r\r수정하시겠습니까?"_s},
         QString()},
        {u"wrong, kept"_s,
         u"0"_s,
         u"220-81-05123"_s,
         {IDNO},
         {u"사업자등록번호 오류|사업자등록번호가 틀렸습니다.\r\r수정하시겠습니까?"_s},
         u"220-81-05123"_s},
        {u"another customer's, typed otherwise"_s,
         u"0"_s,
         u"2222222227"_s,
         {},
         {u"입력오류|이미 등록되어있는 사업자 번호입니다."_s},
         QString()},
        {u"person, wrong"_s,
         u"1"_s,
         u"800101-1234561"_s,
         {IDYES},
         {u"주민등록번호 오류|주민등록번호가 틀렸습니다.\r\r수정하시겠습니까?"_s},
         QString()},
        {u"person, another customer's"_s,
         u"1"_s,
         u"8001011234560"_s,
         {},
         {u"입력오류|이미 등록되어있는 주민등록번호입니다."_s},
         QString()},
        {u"blank"_s,
         u"0"_s,
         QString(),
         {},
         {u"입력오류|사업자등록번호를 입력해 주세요"_s},
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.name));
        // A fresh company for each case: C020 is used every time, and the case that keeps a wrong
        // number does store it.
        MasterFixture f;
        // Written by SQL, past the window's checks, to provide one business number and one
        // resident number that are already taken.
        ASSERT_TRUE(
            f.company.db.exec(u"insert into customer(member_mid, ccode, cgubn, cno, cname) values "
                              u"($1, 'C010', '0', '222-22-22227', '다른상사'), "
                              u"($1, 'C011', '1', '800101-1234560', '홍길동')"_s,
                              {f.company.mid}));
        MsgBoxScript script;
        for (int a : c.answers)
            script.answer(a);
        TfrmInpCust *w = openCust(f);
        ASSERT_NE(w, nullptr);
        const Result<void> posted = addCustomer(w, u"C020"_s, u"시험"_s, c.typed, c.gubn);
        // isNull, not isEmpty, marks a case that must not be saved.
        EXPECT_EQ(posted.ok(), !c.stored.isNull());
        EXPECT_EQ(boxes(script), c.shown);
        const QStringList stored =
            f.column(u"select cno from customer where member_mid = $1 and ccode = 'C020'"_s);
        // An empty list means that no row with the code exists, which differs from a row stored
        // with a blank number.
        EXPECT_EQ(stored, c.stored.isNull() ? QStringList() : QStringList{c.stored});
        // Drops the row that a refusal leaves open, before the window is closed.
        w->cdstCust.cancel();
        closeMdiChild(w);
    }
}

TEST(InpCust, CodeLockedAndOwnBusinessKeepsItsNumber)
{
    MasterFixture f;
    // "####" would fail the check for a business number, so this row also shows that the own
    // business is exempt from it.
    ASSERT_TRUE(
        f.company.db.exec(u"insert into customer(member_mid, ccode, cgubn, cno, cname) values "
                          u"($1, '####', '0', '####', '직영')"_s,
                          {f.company.mid}));
    MsgBoxScript script;
    TfrmInpCust *w = openCust(f);
    ASSERT_NE(w, nullptr);
    ClientDataSet &ds = w->cdstCust;
    ASSERT_TRUE(ds.locate(u"ccode"_s, {u"C001"_s}));
    // recNo counts from 1 and the model's rows from 0, hence the minus one. The column is looked
    // up by field name, so its position in the grid does not matter.
    const QModelIndex codeCell =
        w->dgrdCust->model()->index(ds.recNo() - 1, w->dgrdCust->columnIndex(u"ccode"_s));
    w->dgrdCust->edit(codeCell);
    // No widget on the cell means that the editor did not open at all, rather than opening and
    // being refused later.
    EXPECT_EQ(w->dgrdCust->indexWidget(codeCell), nullptr);
    EXPECT_EQ(boxes(script),
              QStringList{u"수정오류|거래처코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s});
    // Emptied so that the next comparison sees only the box about the number.
    script.clear();

    // The own business row saves with "####" as its number and gets it back when overtyped.
    ASSERT_TRUE(ds.locate(u"ccode"_s, {u"####"_s}));
    // Setting the text from code does not count as typing, so the value is also written through
    // the control's link and the exit handler is called directly. Together the three calls stand
    // for overtyping the number and leaving the box.
    w->dedtNo->setText(u"1234567891"_s);
    ASSERT_TRUE(w->dedtNo->link()->write(u"1234567891"_s));
    w->dedtNoExit();
    EXPECT_EQ(boxes(script), QStringList{u"입력오류|직영 사업자 번호는 수정할 수 없습니다."_s});
    // Another field is changed so that the post has something to save besides the restored number.
    ds.fieldByName(u"cman"_s).setValue(u"김직영"_s);
    ASSERT_TRUE(ds.post().ok());
    EXPECT_EQ(f.column(u"select cno || '|' || cman from customer where member_mid = $1 "
                       u"and ccode = '####'"_s),
              QStringList{u"####|김직영"_s});
    closeMdiChild(w);
}

TEST(InpCust, DeleteRefusedWhereverTheCustomerIsUsed)
{
    struct Place
    {
        // The word by which the message has to name this place.
        QString label;
        QString insert;   // $1 member, customer C001
    };
    // One row for each of the twelve places. The member and the customer code sit in differently
    // named columns from table to table, such as member_mid, site_member_mid or aefmid, so a check
    // using the wrong column for one table fails for that label alone.
    const Place places[] = {
        {u"견적"_s,
         u"insert into estmast(member_mid, emdate, emno, emccode) values ($1, '20261201', '0001', 'C001')"_s},
        {u"발주"_s,
         u"insert into ordmast(site_member_mid, site_scode, omdate, omno, omccode) values ($1, '$$$$', '20261201', '0001', 'C001')"_s},
        {u"거래명세서"_s,
         u"insert into supmast(site_member_mid, site_scode, smdate, smno, smccode) values ($1, '$$$$', '20261201', '0001', 'C001')"_s},
        {u"입고"_s,
         u"insert into warmast(site_member_mid, site_scode, wmdate, wmno, wmccode) values ($1, '$$$$', '20261201', '0001', 'C001')"_s},
        {u"반입"_s,
         u"insert into hinmast(site_member_mid, site_scode, hmdate, hmno, hmccode) values ($1, '$$$$', '20261201', '0001', 'C001')"_s},
        {u"견적의뢰"_s,
         u"insert into assest(aefmid, aescode, aedate, aeno, aeccode) values ($1, '$$$$', '20261201', '0001', 'C001')"_s},
        {u"반출"_s,
         u"insert into givmast(site_member_mid, site_scode, gmdate, gmno, gmccode) values ($1, '$$$$', '20261201', '0001', 'C001')"_s},
        {u"거래처단가"_s,
         u"insert into custupr(customer_member_mid, customer_ccode, cuscode, stitem_stcode) values ($1, 'C001', '$$$$', '000000000001')"_s},
        {u"세금계산서"_s,
         u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode) values ($1, '$$$$', '20261201', '0001', '1', 'C001')"_s},
        {u"결제"_s,
         u"insert into adjdetail(adjmast_member_mid, adjmast_admyyyy, adjmast_admmm, adjmast_admscode, adjmast_admkind, adjmast_admccode, adjmast_admsucode, addday, addgubn) values ($1, '2026', '12', '$$$$', '1', 'C001', '##########', '01', '1')"_s},
        {u"거래명세서이력"_s,
         u"insert into sup2mast(site_member_mid, site_scode, smdate, smno, smccode) values ($1, '$$$$', '20261201', '0001', 'C001')"_s},
        {u"발주이력"_s,
         u"insert into ord2history(site_member_mid, site_scode, omdate, omno, omccode) values ($1, '$$$$', '20261201', '0001', 'C001')"_s},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(qPrintable(p.label));
        // A new company for each place, so that the message names this one place and nothing left
        // from the previous round.
        MasterFixture f;
        // Stops here with the database's own error if the row cannot be written; otherwise the
        // delete would go through and the failure would point at the window.
        ASSERT_TRUE(f.company.db.exec(p.insert, {f.company.mid}))
            << qPrintable(f.company.db.error());
        MsgBoxScript script;
        // Answers the confirmation, which is box 0; the refusal follows as box 1. The use of the
        // customer thus counts even after the user has said Yes.
        script.answer(IDYES);
        TfrmInpCust *w = openCust(f);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->cdstCust.locate(u"ccode"_s, {u"C001"_s}));
        EXPECT_FALSE(w->cdstCust.deleteRecord().ok());
        EXPECT_EQ(boxes(script).value(1),
                  u"삭제| 해당 거래처로 연결된 데이터가 있습니다. \r\r 작업된 내용 : "_s + p.label
                      + u"\r\r 연결된 데이터를 삭제후 다시 작업하십시오."_s);
        // The customer must still be on the server, not just in the window's list.
        EXPECT_EQ(f.column(
                      u"select ccode from customer where member_mid = $1 and ccode = 'C001'"_s),
                  QStringList{u"C001"_s});
        closeMdiChild(w);
    }
}

TEST(InpCust, DeleteNamesEveryPlaceAndTakesTheTotalsAlong)
{
    MasterFixture f;
    // This and the next insert use C001 in two places, an estimate and a goods return, to show how
    // several labels are joined.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into estmast(member_mid, emdate, emno, emccode) values ($1, '20261201', '0001', 'C001')"_s,
        {f.company.mid}));
    ASSERT_TRUE(f.company.db.exec(
        u"insert into hinmast(site_member_mid, site_scode, hmdate, hmno, hmccode) "
        u"values ($1, '$$$$', '20261201', '0001', 'C001')"_s,
        {f.company.mid}));
    // C002 has only a row of totals. That does not count as a use of the customer, so the delete
    // is allowed and has to remove this row too.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into cudtotal(cudtmid, cudtdate, cudtscode, cudtsucode, cudtccode, cudtstcode, "
        u"cudticode) values ($1, '20261201', '$$$$', '##########', 'C002', '000000000001', '000')"_s,
        {f.company.mid}));
    MsgBoxScript script;
    TfrmInpCust *w = openCust(f);
    ASSERT_NE(w, nullptr);
    ClientDataSet &ds = w->cdstCust;

    script.answer(IDYES);
    ASSERT_TRUE(ds.locate(u"ccode"_s, {u"C001"_s}));
    EXPECT_FALSE(ds.deleteRecord().ok());
    // The \r right after the second label proves that the list ends there, so no place is named
    // that does not use C001.
    EXPECT_TRUE(boxes(script).value(1).contains(u"작업된 내용 : 견적,반입\r"_s));
    script.clear();

    // Answered No: nothing happens.
    script.answer(IDNO);
    ASSERT_TRUE(ds.locate(u"ccode"_s, {u"C002"_s}));
    // A cancelled delete is also reported as not ok; the text of the box tells it from a refusal.
    EXPECT_FALSE(ds.deleteRecord().ok());
    EXPECT_EQ(boxes(script).value(1), u"삭제|사용자가 작업을 취소하였습니다."_s);
    script.clear();

    script.answer(IDYES);
    ASSERT_TRUE(ds.locate(u"ccode"_s, {u"C002"_s}));
    EXPECT_TRUE(ds.deleteRecord().ok());
    EXPECT_EQ(boxes(script).value(1), u"삭제|삭제 완료!"_s);
    // The delete has been applied to the server and is not waiting as a change.
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(f.column(u"select ccode from customer where member_mid = $1 order by ccode"_s),
              QStringList{u"C001"_s});
    EXPECT_EQ(f.column(u"select count(*) from cudtotal where cudtmid = $1"_s), QStringList{u"0"_s});
    closeMdiChild(w);
}

TEST(InpCust, KindFilterAndViewOnly)
{
    MasterFixture f;
    // Gives each customer a kind of its own, C001 the 1 and C002 the 2, so that the filter has
    // something to separate.
    ASSERT_TRUE(f.company.db.exec(
        u"update customer set cchk = case ccode when 'C001' then '1' else '2' end "
        u"where member_mid = $1"_s,
        {f.company.mid}));
    // The tag has to be set before the window is opened, and 1 makes it view only. Filter and
    // search are expected to work all the same.
    f.host.setMenuTag(u"mitmCustomer"_s, 1);
    MsgBoxScript script;
    TfrmInpCust *w = openCust(f);
    ASSERT_NE(w, nullptr);
    w->rb13->setChecked(true);   // 매입
    ASSERT_EQ(w->cdstCust.recordCount(), 1);
    EXPECT_EQ(w->cdstCust.fieldByName(u"ccode"_s).asString(), u"C001"_s);
    // Takes the filter off again, which brings C002 back for the search below.
    w->rb11->setChecked(true);
    EXPECT_EQ(w->cdstCust.recordCount(), 2);

    // Search by code.
    w->cbSearch->setCurrentIndex(1);
    // Setting the text is enough to move to the match; no key or button is needed.
    w->edtSearch->setText(u"C002"_s);
    EXPECT_EQ(w->cdstCust.fieldByName(u"ccode"_s).asString(), u"C002"_s);

    // View only: details, navigator and the addition are locked, deletes refused silently.
    EXPECT_FALSE(w->pnlRight->isEnabled());
    EXPECT_FALSE(w->nbInsert->isEnabled());
    EXPECT_FALSE(w->btnOnline->isEnabled());
    EXPECT_TRUE(w->dgrdCust->isReadOnly());
    // Called on the dataset directly, because the locked buttons alone would not stop a delete
    // coming from elsewhere.
    EXPECT_FALSE(w->cdstCust.deleteRecord().ok());
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    closeMdiChild(w);
}

TEST(InpCust, OnlineAdditionCopiesTheCompanyRecord)
{
    MasterFixture f;
    // The base server is shared with other tests, so the member gets an id of its own.
    const QString builder = korvo::test::uniqueId(u"BLD"_s);
    korvo::test::PgSession base(korvo::test::net().base);
    // The 1 marks a construction company, which has to end up as a customer of kind 2, a buyer.
    ASSERT_TRUE(base.exec(u"insert into member(mid, mchk) values ($1, '1')"_s, {builder}));
    // Holds both a landline, 02 and 5554321, and a mobile number, so the result shows which one is
    // taken for text messages.
    ASSERT_TRUE(base.exec(
        u"insert into enter(member_mid, ecode, egubn, eno, ename, eowner, eman, etel, "
        u"ddd_ddno_ectel, ectel, ethp, etemail, estatus) values ($1, '00', '0', '507-12-00348', "
        u"'한솔건설', '이대표', '최현장', '5551234', '02', '5554321', '010-9876-5432', "
        u"'tax@hansol.kr', '건설')"_s,
        {builder}));
    // Set before the window opens, so that it can find the base server.
    f.company.ctx.signIn.gsBaseDbAddress = korvo::test::net().base;
    MsgBoxScript script;
    TfrmInpCust *w = openCust(f);
    ASSERT_NE(w, nullptr);
    // Puts the window into its adding state: the entry panel shows, and the customer list is
    // locked until the addition is finished.
    w->btnOnlineClick();
    EXPECT_TRUE(w->pnlInsert->isVisible());
    EXPECT_FALSE(w->pnlLeft->isEnabled());
    EXPECT_FALSE(w->cdstCust.deleteRecord().ok()) << "no deletes while adding";

    // A code already taken.
    w->edtCcode->setText(u"C001"_s);
    w->edtCname->setText(u"한솔건설"_s);   // what the builders' lookup writes
    w->edtCno->setText(u"507-12-00348"_s);
    w->lblMchk->setText(u"1"_s);
    w->bbtnInsertClick();
    EXPECT_EQ(boxes(script), QStringList{u"입력오류|이미 등록되어있는 거래처 코드입니다."_s});
    // Only the code is cleared. Name, number and kind stay, which is why the second attempt below
    // sets nothing but a new code.
    EXPECT_TRUE(w->edtCcode->text().isEmpty());
    script.clear();

    w->edtCcode->setText(u"B001"_s);
    w->bbtnInsertClick();
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    EXPECT_FALSE(w->pnlInsert->isVisible());
    EXPECT_TRUE(w->pnlLeft->isEnabled());
    // Name and number come from the entry panel; owner, contact, telephone, status and tax mail
    // come from the company record. cchk is 2 because lblMchk holds 1, and csmshp is the mobile
    // 010-9876-5432, not the landline.
    EXPECT_EQ(f.column(u"select cname || '|' || cno || '|' || cchk || '|' || cowner || '|' || "
                       u"cman || '|' || ctel || '|' || cstatus || '|' || csmshp || '|' || ctemail "
                       u"from customer where member_mid = $1 and ccode = 'B001'"_s),
              QStringList{u"한솔건설|507-12-00348|2|이대표|최현장|5551234|건설|010-9876-5432|"
                          u"tax@hansol.kr"_s});
    // The added customer is current afterwards, so the user sees it at once.
    EXPECT_EQ(w->cdstCust.fieldByName(u"ccode"_s).asString(), u"B001"_s);
    closeMdiChild(w);
    // These rows are on the base server, outside the company's own database, so the test removes
    // them itself: first the company record, then its member.
    base.exec(u"delete from enter where member_mid = $1"_s, {builder});
    base.exec(u"delete from member where mid = $1"_s, {builder});
}
