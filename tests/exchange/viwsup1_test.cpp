// The inbox of received delivery statements and its receipt dialog, as a user works them:
// what is listed, the marked lines, the search, the view-only right, the questions in their
// order, a closed date, and a receipt that lands and shows in the goods-receipt window.
#include "app/core/dmbase1.h"
#include "app/print/printchoice.h"
#include "exchange/forms.h"
#include "exchange/viwsup1.h"
#include "exchange/viwsupwar1.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "purchase/forms.h"
#include "tests/exchange/handover_cases.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include "tests/support/qstringprint.h"

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;

namespace korvo {
namespace {

// Drives the inbox window and its receipt dialog against test databases. The fixture seeds two
// suppliers' statements, and each test opens the inbox through the fake host and picks a row or
// types a search. Message box answers are scripted, and work on the dialog is queued, before the
// conversion starts, because that call returns only after the dialog has closed. The outcome is
// then read from the shown messages, the tables and the open windows.
const QString kAsk =
    u"선택하신 납품업체에 대한 새로운 입고 작성을 진행합니다.\r\r계속하시겠습니까?"_s;
const QString kNoWarehouse =
    u"거래처 현장(창고)이 존재하지 않습니다.\r\r거래처현장(창고)을 등록하시겠습니까?"_s;

// Runs `act` on the receipt dialog once it shows (from inside its modal loop).
void whenReceiptDialog(std::function<void(TfrmViwSupWar1 *)> act)
{
    // A zero timer fires only when an event loop runs, which here is the dialog's own. If the
    // dialog is not up yet, the act queues itself again. It is captured by value because the timer
    // outlives this call.
    QTimer::singleShot(0, qApp, [act] {
        if (auto *d = qobject_cast<TfrmViwSupWar1 *>(findOpenDialog(u"frmViwSupWar1"_s)))
            act(d);
        else
            whenReceiptDialog(act);
    });
}

// Supplier s (company record, business number of the member's customer C002) on the member's
// server sent: 0002 of 12-12 without a receiving warehouse, 0001 of 12-11 into W2, 0004 of
// 12-10 with a material s has no row of; 0003 sent without prices and t's statement (no
// company record) are not listed.
class ViwSup1Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
        registerExchangeForms(host.forms());
        registerPurchaseForms(host.forms());
        // Both suppliers are registered in the central database under the same server as the
        // member; TearDown removes these rows over the same base connection.
        ASSERT_TRUE(korvo::test::addCentralMembers(base, {{s, net().member1Domain},
                                                          {t, net().member1Domain}}));
        PgSession &db = company.db;
        const QString mid = company.mid;
        ASSERT_TRUE(db.exec(u"insert into member(mid, mserver) values ($1, $2), ($3, $2)"_s,
                            {s, net().member1Domain, t}));
        // Only s gets a company record. Its ename is the supplier name the list shows, and t,
        // having none, stays out of the list.
        ASSERT_TRUE(db.exec(u"insert into enter(member_mid, ecode, eno, ename) "
                            "values ($1, '00', '222-22-22222', '공급상사')"_s,
                            {s}));
        ASSERT_TRUE(
            db.exec(u"insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit) "
                    "values ($1, 'S1', '시멘트', '40kg', '포'), ($1, 'S2', '자갈', '25mm', '㎥')"_s,
                    {s}));
        ASSERT_TRUE(
            db.exec(u"insert into item(member_mid, icode, iname) values ($1, 'I1', '자재비')"_s,
                    {s}));
        // smchk '1' marks the statements that wait in the inbox; a receipt turns it to '0'. The
        // doubled quote in O''Neil is SQL quoting, so the stored remark has a single one.
        ASSERT_TRUE(db.exec(uR"(
            insert into supmast(site_member_mid, site_scode, smdate, smno, smmid, smchk, smcman,
                                smman, smscode, smrefer1)
            values ($1, '$$$$', '20261212', '0002', $3, '1', '박구매', '김공급', null, '비고 2'),
                   ($1, '$$$$', '20261211', '0001', $3, '1', '이구매', '김공급', 'W2', 'O''Neil'),
                   ($1, '$$$$', '20261210', '0004', $3, '1', '최구매', '김공급', 'W2', null),
                   ($1, '$$$$', '20261212', '0003', $3, '5', '정구매', '김공급', 'W2', null),
                   ($2, '$$$$', '20261213', '0001', $3, '1', '한구매', '박공급', 'W2', null))"_s,
                            {s, t, mid}))
            << qPrintable(db.error());
        ASSERT_TRUE(db.exec(uR"(
            insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,
                                  supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty,
                                  sdupr, sdkumk)
            values ($1, '$$$$', '20261212', '0002', 1, 1, 'S1', 'I1', 1, 5000, 5000),
                   ($1, '$$$$', '20261211', '0001', 1, 1, 'S1', 'I1', 2, 5000.5, 10001),
                   ($1, '$$$$', '20261211', '0001', 2, 2, 'S2', null, 1.5, 3000, 4500),
                   ($1, '$$$$', '20261210', '0004', 1, 1, 'S1', 'I1', 1, 5000, 5000),
                   ($1, '$$$$', '20261210', '0004', 2, 2, 'S9', 'I1', 1, 5000, 5000),
                   ($1, '$$$$', '20261212', '0003', 1, 1, 'S1', 'I1', 1, 5000, 5000),
                   ($2, '$$$$', '20261213', '0001', 1, 1, 'S1', 'I1', 1, 5000, 5000))"_s,
                            {s, t}))
            << qPrintable(db.error());
        host.show();
    }

    void TearDown() override
    {
        // Detail rows go before their statements and the member rows go last. Each statement names
        // both suppliers, so the one parameter list serves them all.
        for (const QString &sql :
             {u"delete from supdetail where supmast_site_member_mid in ($1, $2)"_s,
              u"delete from supmast where site_member_mid in ($1, $2)"_s,
              u"delete from meitem where member_mid in ($1, $2)"_s,
              u"delete from item where member_mid in ($1, $2)"_s,
              u"delete from enter where member_mid in ($1, $2)"_s,
              u"delete from member where mid in ($1, $2)"_s})
            company.db.exec(sql, {s, t});
        base.exec(u"delete from member where mid in ($1, $2)"_s, {s, t});
    }

    // Gives null when the host opens no such form, so callers assert on the result before using
    // it.
    TfrmViwSup1 *openInbox()
    {
        return qobject_cast<TfrmViwSup1 *>(host.openForm(u"frmViwSup1"_s, u"납품요청/구매조회"_s));
    }

    // The date is left out of the condition, so this holds only while a number occurs once among
    // the statements of s, as it does in the seeded rows.
    QString statementState(const QString &no)
    {
        return company.db.value(
            u"select smchk from supmast where site_member_mid = $1 and smno = $2"_s, {s, no});
    }

    // Gives the count, a colon and the receipts' keys. string_agg over no rows is null, which
    // coalesce turns into empty text, so no receipts reads "0:" and one reads like
    // "1:W2/20261213/0001/C002".
    QString receipts()
    {
        return company.db.value(
            u"select count(*) || ':' || coalesce(string_agg(site_scode || '/' || "
            "wmdate || '/' || wmno || '/' || wmccode, ','), '') "
            "from warmast where site_member_mid = $1"_s,
            {company.mid});
    }

    // Declared before host, which is built on its ctx and so must also be destroyed first.
    korvo::test::Company company;
    korvo::test::FakeHost host{company.ctx};
    PgSession base{net().base};
    // Fresh ids for each test keep its rows apart from those of other tests in the same databases.
    QString s = korvo::test::uniqueId(u"vs"_s), t = korvo::test::uniqueId(u"vt"_s);
};

TEST_F(ViwSup1Window, ListsWaitingStatementsNewestFirstWithMarkedLines)
{
    TfrmViwSup1 *w = openInbox();
    ASSERT_NE(w, nullptr);
    ClientDataSet &list = w->cdstSupMast;
    // Three of the five seeded statements remain: 0003 has another smchk and the fifth belongs to
    // t.
    ASSERT_EQ(list.recordCount(), 3);
    QStringList order;
    // textAt counts rows from 0, while setRecNo below counts from 1.
    for (int row = 0; row < list.recordCount(); ++row)
        order << list.textAt(row, list.fieldIndex(u"smno"_s));
    EXPECT_EQ(order, (QStringList{u"0002"_s, u"0001"_s, u"0004"_s}));
    EXPECT_EQ(w->currentText(u"ename"_s), u"공급상사"_s);

    // Moving to another statement refreshes the remark and the lines at once, without a turn of
    // the event loop.
    list.setRecNo(2);
    EXPECT_EQ(w->dmemRefer->toPlainText(), u"O'Neil"_s);
    ASSERT_EQ(w->cdstSupDetail.recordCount(), 2);
    EXPECT_EQ(w->cdstSupDetail.fieldByName(u"stname"_s).asString(), u"시멘트"_s);

    // The incomplete line is listed, marked, and the conversion is refused naming it.
    list.setRecNo(3);
    ASSERT_EQ(w->cdstSupDetail.recordCount(), 2);
    w->cdstSupDetail.setRecNo(2);
    EXPECT_EQ(w->cdstSupDetail.fieldByName(u"mark"_s).asString(), u"자재 없음"_s);
    MsgBoxScript script;
    // The answer has to be queued before the click, since the box is raised inside it.
    script.answer(IDOK);
    w->bbtnWarGo->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown()[0].text.endsWith(u"순서 2: 자재"_s))
        << qPrintable(script.shown()[0].text);
    EXPECT_EQ(findOpenDialog(u"frmViwSupWar1"_s), nullptr);
}

// A received statement's lines show their amounts as the supplier's print does: each its
// whole-won share of the statement (2.5 + 2.5 shows 3 + 2 under 5, not 3 + 3).
TEST_F(ViwSup1Window, LinesShowTheSharesOfTheSuppliersPrint)
{
    ASSERT_TRUE(company.db.exec(uR"(
        insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,
                              supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr,
                              sdkumk)
        values ($1, '$$$$', '20261212', '0002', 2, 2, 'S2', 'I1', 1, 2.5, 2.5))"_s,
                                {s}))
        << qPrintable(company.db.error());
    ASSERT_TRUE(company.db.exec(
        u"update supdetail set sdupr = 2.5, sdkumk = 2.5 where supmast_site_member_mid = $1 "
        "and supmast_smno = '0002' and sdsno = 1"_s,
        {s}));
    // The statement total of 5 is what the two lines of 2.5 have to add up to once shown in whole
    // won.
    ASSERT_TRUE(company.db.exec(u"update supmast set smkumk = 5, smvat = 0.5, smtkumk = 5.5 "
                                "where site_member_mid = $1 and smno = '0002'"_s,
                                {s}));
    // Opened only after the updates, so that the window reads the changed amounts.
    TfrmViwSup1 *w = openInbox();
    ASSERT_NE(w, nullptr);
    w->cdstSupMast.setRecNo(1);
    ASSERT_EQ(w->currentText(u"smno"_s), u"0002"_s);
    EXPECT_EQ(test::gridAmounts(w->dgrdExcute), u"3,2"_s);
}

TEST_F(ViwSup1Window, ViewOnlyDisablesTheConversion)
{
    // The tag is set before the window opens. Without it the button is enabled, as the next test
    // shows with mitmSendSup untouched.
    host.setMenuTag(u"mitmSendSup"_s, 1);
    TfrmViwSup1 *w = openInbox();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->bbtnWarGo->isEnabled());
}

// The conversion writes a goods receipt: it takes the receipt window's full right.
TEST_F(ViwSup1Window, ConversionTakesTheGoodsReceiptRight)
{
    // Both restricted tags block the conversion; 0 is the full right. mitmSendSup stays unset, so
    // the button's state comes from mitmWar alone.
    for (int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        host.setMenuTag(u"mitmWar"_s, tag);
        TfrmViwSup1 *w = openInbox();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->bbtnWarGo->isEnabled());
        // Closed each round so that the next window opens under its own tag.
        korvo::closeMdiChild(w);
    }
    host.setMenuTag(u"mitmWar"_s, 0);
    TfrmViwSup1 *w = openInbox();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->bbtnWarGo->isEnabled());
}

TEST_F(ViwSup1Window, SearchesByNameAndByDateInItsBox)
{
    TfrmViwSup1 *w = openInbox();
    ASSERT_NE(w, nullptr);
    // Index 2 selects the date field, and setting the text is enough to run the search.
    w->cbxFind->setCurrentIndex(2);
    EXPECT_FALSE(w->Edit1->isHidden());
    w->Edit1->setText(u"2026.12.11"_s);
    EXPECT_EQ(w->currentText(u"smno"_s), u"0001"_s);
    // The key becomes 2026121, which is no whole date. The smallest date not below it is 20261210,
    // so the search moves from 0001 to 0004.
    w->Edit1->setText(u"2026.12.1"_s);
    EXPECT_EQ(w->currentText(u"smno"_s), u"0004"_s);
    w->cbxFind->setCurrentIndex(1);
    // Index 1 searches smcman, where 박 sorts just before 박구매 and ahead of 이구매 and 최구매.
    w->Edit1->setText(u"박"_s);
    EXPECT_EQ(w->currentText(u"smcman"_s), u"박구매"_s);
}

// A long inbox shows its newest statements at once and the rest right after; a search for an
// old statement does not wait for the event loop to find it.
TEST_F(ViwSup1Window, ALongInboxShowsItsFirstRowsThenAllOfThem)
{
    // The dates run from 2025-01-02 (n = 1) to 2025-05-01 (n = 120), all older than the seeded
    // statements, so those stay on top and 0001 of n = 1 comes last.
    ASSERT_TRUE(company.db.exec(
        u"insert into supmast(site_member_mid, site_scode, smdate, smno, smmid, smchk, smcman) "
        "select $1, '$$$$', to_char(date '2025-01-01' + n, 'YYYYMMDD'), lpad(n::text, 4, '0'), "
        "$2, '1', '오래된' || n from generate_series(1, 120) n"_s,
        {s, company.mid}))
        << qPrintable(company.db.error());
    TfrmViwSup1 *w = openInbox();
    ASSERT_NE(w, nullptr);
    auto *grid = w->findChild<DataGrid *>(u"DBGrid1"_s);
    ASSERT_NE(grid, nullptr);
    // The first rows read (t's statement among them is not listed), not the whole list.
    EXPECT_GT(grid->model()->rowCount(), 3);
    // The upper bound proves that the window opened on a first portion, since the full list would
    // be 123 rows.
    EXPECT_LE(grid->model()->rowCount(), kListFirstRows);
    EXPECT_EQ(w->currentText(u"smno"_s), u"0002"_s);

    w->cbxFind->setCurrentIndex(2);
    w->Edit1->setText(u"2025.01.02"_s);
    EXPECT_EQ(w->currentText(u"smno"_s), u"0001"_s);
    // The number alone is not enough here, because the statement of 12-11 is also 0001; the name
    // tells the two apart.
    EXPECT_EQ(w->currentText(u"smcman"_s), u"오래된1"_s);
    // Checked before any events are processed: the search itself had to bring in the remaining
    // rows, 3 seeded plus 120 old. The match is the last of them, index 122.
    EXPECT_EQ(grid->model()->rowCount(), 123);
    EXPECT_EQ(grid->currentIndex().row(), 122);
    // Lets any reading still queued run, which must not add the same rows a second time.
    QApplication::processEvents();
    EXPECT_EQ(w->cdstSupMast.recordCount(), 123);
}

TEST_F(ViwSup1Window, AStatementWithoutWarehouseAsksForOneFirst)
{
    TfrmViwSup1 *w = openInbox();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->currentText(u"smno"_s), u"0002"_s);
    MsgBoxScript script;
    // Answers are used in order: yes to going on with the receipt, no to registering a warehouse.
    script.answer(IDYES).answer(IDNO);
    bool shown = false;
    whenReceiptDialog([&](TfrmViwSupWar1 *d) {
        shown = true;
        // The dialog offers 12-13 as the receipt day, not the statement's own 12-12.
        EXPECT_EQ(d->dayText(), u"20261213"_s);
        // The refused work leaves the dialog open, so the exit click is needed to end the modal
        // loop and let bbtnWarGoClick return.
        d->bbtnWork->click();
        d->bbtnExit->click();
    });
    w->bbtnWarGoClick();
    EXPECT_TRUE(shown);
    EXPECT_EQ(script.texts(), (QStringList{kAsk, kNoWarehouse}));
    EXPECT_EQ(script.shown()[1].caption, u"입고작성오류"_s);
    // Declining must leave everything as it was: no receipt, the statement still waiting and the
    // inbox still open.
    EXPECT_EQ(receipts(), u"0:"_s);
    EXPECT_EQ(statementState(u"0002"_s), u"1"_s);
    EXPECT_EQ(host.findForm(u"frmViwSup1"_s), w);
}

TEST_F(ViwSup1Window, AClosedDateIsRefused)
{
    // Set before the inbox opens, so the whole run works under the closing day.
    company.ctx.signIn.gsCloseDay = u"10"_s;
    TfrmViwSup1 *w = openInbox();
    ASSERT_NE(w, nullptr);
    // Row 2 is 0001, which names warehouse W2, so the warehouse question cannot come up in place
    // of the date refusal.
    w->cdstSupMast.setRecNo(2);
    MsgBoxScript script;
    script.answer(IDYES).answer(IDOK);
    whenReceiptDialog([&](TfrmViwSupWar1 *d) {
        // Moves the receipt day from 12-13 back to 10-01, which falls in the closed period.
        d->spedMM->setValue(10);
        d->spedDD->setValue(1);
        d->bbtnWork->click();
        d->bbtnExit->click();
    });
    w->bbtnWarGoClick();
    EXPECT_EQ(script.texts(), (QStringList{kAsk, u"마감일이전에는 전표의 추가가 불가합니다"_s}));
    EXPECT_EQ(receipts(), u"0:"_s);
}

TEST_F(ViwSup1Window, TheReceiptLandsShowsAndTheInboxCloses)
{
    TfrmViwSup1 *w = openInbox();
    ASSERT_NE(w, nullptr);
    w->cdstSupMast.setRecNo(2);
    MsgBoxScript script;
    script.answer(IDYES).answer(IDOK);
    // No exit click this time: a receipt that succeeds closes the dialog by itself.
    whenReceiptDialog([](TfrmViwSupWar1 *d) { d->bbtnWork->click(); });
    w->bbtnWarGoClick();
    EXPECT_EQ(script.texts(), (QStringList{kAsk, u"전송작업을 완료하였습니다"_s}));
    // The supplier was the member's customer C002 already.
    EXPECT_EQ(receipts(), u"1:W2/20261213/0001/C002"_s);
    EXPECT_EQ(statementState(u"0001"_s), u"0"_s);
    // Each line reads number, price, amount, quantity. The fractions 5000.5 and 1.5 must arrive
    // unrounded, and the line without sdicode must arrive too.
    EXPECT_EQ(company.db.value(
                  u"select string_agg(wdsno || ',' || wdupr || ',' || wdkumk || ',' || wdqty, ' ' "
                  "order by wdsno) from wardetail where warmast_site_member_mid = $1"_s,
                  {company.mid}),
              u"1,5000.5,10001,2 2,3000,4500,1.5"_s);
    EXPECT_TRUE(host.opened.contains(u"frmInpWar"_s));
    QWidget *receipt = host.findForm(u"frmInpWar"_s);
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->findChild<QLineEdit *>(u"edtNo"_s)->text(), u"0001"_s);
    // The inbox may finish closing only once events are processed, so its absence is checked after
    // this call.
    QApplication::processEvents();
    EXPECT_EQ(host.findForm(u"frmViwSup1"_s), nullptr);
}

}   // namespace
}   // namespace korvo
