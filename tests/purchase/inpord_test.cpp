// The purchase-order window against the local network, on the company fixture and a fake host.
#include "app/core/appcontext.h"
#include "app/kit/linefollower.h"
#include "app/kit/partnerpane.h"
#include "app/lookups/hlponedialog.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "purchase/inpord.h"
#include "purchase/purchase_rules.h"
#include "sales/forms.h"
#include "sales/viwupr.h"
#include "tests/purchase/purchase_fixture.h"
#include "tests/support/printcapture.h"
#include "tests/support/textmessage.h"
#include "tests/support/entryaccess.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyledItemDelegate>

#include <map>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The helpers write rows straight into the company's database, which the window does not notice.
// Rows must therefore be stored before openOrd(), because the window picks its day and loads its
// order on opening. A test that changes rows under an open window calls pMastOpen() before it
// looks at the controls again.
class InpOrd : public test::PurchaseFixture
{
protected:
    // Can come back null when the window does not open, so each test asserts the pointer before
    // using it.
    TfrmInpOrd *openOrd() { return open<TfrmInpOrd>(u"frmInpOrd"_s, u"발주서"_s); }
    // The state ends up in omchk. The tests use 3 for an order that was written but not sent,
    // which is also what a new order gets, and 1 for one sent to the supplier and not yet
    // confirmed. Tests that need 0 (confirmed) or 4 (sent by e-mail) update the column themselves.
    void order(const QString &date, const QString &no, const QString &state,
               const QString &ccode = u"C001"_s)
    {
        header(u"ordmast"_s, date, no, state, ccode);
    }
    // Each line has quantity 2 at price 1500, so its amount is 3000. That is why the totals tests
    // store 3000 as supply amount, 300 as tax and 3300 as total. Passing "1" as chk makes the line
    // one that has already been received, which brings a second question when it is deleted.
    void orderLine(const QString &date, const QString &no, int sno, const QString &stcode,
                   const QString &chk = QString())
    {
        line(u"orddetail"_s, date, no, sno, stcode, u"2"_s, u"1500"_s, chk);
    }
    // Order 0001 of 2026-12-10 with one line and the stored totals given.
    void orderWithTotals(const QString &kumk, const QString &vat, const QString &tkumk)
    {
        // The header has to exist first, as the totals are set by an update. That update selects
        // by member alone and would overwrite each order the member has, so call this helper
        // before storing further orders.
        order(u"20261210"_s, u"0001"_s, u"3"_s);
        // A failed ASSERT leaves just this helper, not the calling test. The order then has no
        // line and the test goes on, so look for this failure first when later checks in the same
        // test fail too.
        ASSERT_TRUE(
            company.db.exec(u"update ordmast set omkumk = $2::numeric, omvat = $3::numeric, "
                            "omtkumk = $4::numeric where site_member_mid = $1"_s,
                            {company.mid, kumk, vat, tkumk}))
            << qPrintable(company.db.error());
        orderLine(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s);
    }
    // Stores a line of quotation request 0001 of 2026-12-01 without its header; the order tests
    // read nothing but the line's fdchk. The value 1 means the line has been taken into an order,
    // and deleting the orders made from it must bring it back to 0. The tie to an order line is a
    // separate row written with link().
    void quotationLine(int sno, const QString &chk)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into favdetail (favmast_member_mid, favmast_fmscode, favmast_fmdate, "
            "favmast_fmno, fdsno, stitem_stcode, fdchk) values ($1, '$$$$', '20261201', '0001', "
            "$2::numeric, '000000000001', $3)"_s,
            {company.mid, QString::number(sno), chk}))
            << qPrintable(company.db.error());
    }
};

// A companion view standing in for the real ones: what it was opened with and each line it
// was told to follow.
class ViewStub final : public QWidget, public LineFollower
{
public:
    // What the view was opened with is kept apart from the lines it follows later. A test can so
    // tell the first hand-over from a followed line, and an empty list shows that nothing has been
    // followed yet.
    void takeHandOver(const FollowedLine &line) override
    {
        kind = line.slipKind;
        stcode = line.stcode;
        side = line.side;
    }
    // The window asks this before it passes a line on. Setting closedOk makes the answer false,
    // which is how a test plays a view the user has closed while the object itself still exists.
    bool following() const override { return !closedOk; }
    void followLine(const FollowedLine &line) override { lines << line; }

    int kind = 0;
    QString stcode, side;
    QList<FollowedLine> lines;
    bool closedOk = false;
};

// The server date in the fixture is 2026-12-13, so the current month is December and 2026-12-10 is
// its latest day with orders. The November order is there for the month change further down.
TEST_F(InpOrd, DayChoiceClampingAndSingleWarehouse)
{
    order(u"20261130"_s, u"0001"_s, u"3"_s);
    order(u"20261205"_s, u"0001"_s, u"3"_s);
    order(u"20261210"_s, u"0001"_s, u"3"_s);
    order(u"20261210"_s, u"0002"_s, u"3"_s, u"C002"_s);
    // The warehouse count must be set before the window opens and loads its first day. With a
    // count of one, an empty day fills in the head office instead of leaving the warehouse boxes
    // blank.
    company.ctx.signIn.giSiteCount = 1;
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"발주서"_s);
    // The latest day of the server's month with orders, even before today; its last order.
    EXPECT_EQ(w->dayText(), u"20261210"_s);
    // Two orders share this day. The window stands on the last one, 0002 of C002, so the supplier
    // name and business number checked next are those of the second supplier.
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0002"_s);
    EXPECT_EQ(test::entry(*w).edtCustName->text(), u"한빛상사"_s);
    EXPECT_EQ(w->pane->edtCno->text(), u"222-22-22222"_s);
    // A month with fewer days: the day becomes its last day before the day loads.
    test::entry(*w).spedDD->setValue(31);
    // The day went to 31 first, while December still allowed it. Changing the month to 11 then has
    // to bring it down to 30, and the one order of 2026-11-30 appears. With the steps swapped, the
    // clamping would not be exercised.
    test::entry(*w).spedMM->setValue(11);
    EXPECT_EQ(w->dayText(), u"20261130"_s);
    EXPECT_EQ(test::entry(*w).cdstMast.recordCount(), 1);
    // An empty day of a member with one warehouse offers the head office at once.
    test::entry(*w).spedDD->setValue(29);
    // No order is stored for 2026-11-29. The warehouse is offered, but the number box stays empty
    // because no order has been created yet.
    EXPECT_EQ(test::entry(*w).cdstMast.recordCount(), 0);
    EXPECT_EQ(test::entry(*w).edtScode->text(), u"$$$$"_s);
    EXPECT_EQ(test::entry(*w).edtSname->text(), u"본사창고"_s);
    EXPECT_TRUE(test::entry(*w).edtNo->text().isEmpty());
}

TEST_F(InpOrd, AnotherWarehouseLeavesNoTotalsOfTheOrderShownBefore)
{
    orderWithTotals(u"3000"_s, u"300"_s, u"3300"_s);
    ASSERT_TRUE(
        company.db.exec(u"update ordmast set omsdate = '20261220' where site_member_mid = $1"_s,
                        {company.mid}));
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    // Checks the starting point: unless the box shows 3,300 now, the zeros expected after the
    // warehouse change would prove nothing. The same goes for the delivery date on the next line.
    ASSERT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"3,300"_s);
    ASSERT_EQ(w->medtSdate->ymd(), u"20261220"_s);
    // A code that is not there opens the warehouse picker; the other warehouse is chosen.
    test::whenOpen(u"frmHlpOne"_s, [](QWidget *shown) {
        auto *d = dynamic_cast<HlpOneDialog *>(shown);
        ASSERT_TRUE(d);
        // If the warehouse is not in the list, the dialog is closed through its exit button.
        // Leaving it open would keep the test waiting, whereas this way the check of the code box
        // fails with a clear message.
        if (d->cdstOne.locate(u"scode"_s, {u"W2"_s}))
            d->sbtnSelectClick();
        else
            d->sbtnExitClick();
    });
    test::entry(*w).edtScode->setText(u"W"_s);
    // QLineEdit::setText() does not emit editingFinished, so the test sends the signal that
    // leaving the box would send. The handler for the picker had to be registered before this,
    // since the picker opens while the signal is being handled.
    Q_EMIT test::entry(*w).edtScode->editingFinished();
    EXPECT_EQ(test::entry(*w).edtScode->text(), u"W2"_s);
    EXPECT_EQ(w->medtSdate->ymd(), QString());
    for (QLineEdit *box :
         {test::entry(*w).edtKumk, test::entry(*w).edtVat, test::entry(*w).edtTkumk})
        EXPECT_EQ(box->text().trimmed(), u"0"_s) << qPrintable(box->objectName());
    // The status bar shows the position among the orders. With none loaded for the new warehouse
    // it must fall back to 0 / 0 along with the totals.
    EXPECT_TRUE(w->statusBar1->currentMessage().contains(u"0 / 0"_s))
        << qPrintable(w->statusBar1->currentMessage());
}

TEST_F(InpOrd, ATypedWarehouseCodeLeavesTheOrderShownBefore)
{
    orderWithTotals(u"3000"_s, u"300"_s, u"3300"_s);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"3,300"_s);
    // The other warehouse's whole code, typed: no picker, and nothing of the order stays.
    test::entry(*w).edtScode->setText(u"W2"_s);
    Q_EMIT test::entry(*w).edtScode->editingFinished();
    EXPECT_FALSE(test::entry(*w).edtSname->text().isEmpty());
    for (QLineEdit *box :
         {test::entry(*w).edtKumk, test::entry(*w).edtVat, test::entry(*w).edtTkumk})
        EXPECT_EQ(box->text().trimmed(), u"0"_s) << qPrintable(box->objectName());
    // Number and supplier must go together with the totals; if either stayed, the boxes would
    // describe an order of the warehouse that has just been left.
    EXPECT_TRUE(test::entry(*w).edtNo->text().isEmpty());
    EXPECT_TRUE(test::entry(*w).edtCustCode->text().isEmpty());
}

// Another supplier typed on an order with lines starts a new one. Declined, the order shown
// before comes back whole; with the supplier question cancelled, its lines are closed and
// nothing of its totals stays beside them.
TEST_F(InpOrd, AnotherSupplierLeavesNoTotalsOfTheOrderShownBefore)
{
    orderWithTotals(u"3000"_s, u"300"_s, u"3300"_s);
    // Both cases run on one window. The boxes are compared as a list in the order supply amount,
    // tax, total, and the stored order must be unchanged in either case, because declining and
    // cancelling both end before anything is written.
    struct Case
    {
        const char *what;
        bool add;             // Yes to the new order, then the supplier is not chosen
        int lines;            // lines shown afterwards
        QStringList totals;   // supply amount, tax, total
    } const cases[] = {
        {"declined", false, 1, {u"3,000"_s, u"300"_s, u"3,300"_s}},
        {"supplier cancelled", true, 0, {u"0"_s, u"0"_s, u"0"_s}},
    };
    // Declined first: the order shown again is the subject of the second case.
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"3,300"_s);
        MsgBoxScript script;
        if (c.add) {
            // Two message boxes are expected here: Yes to the new order, then OK to the notice
            // that the work was cancelled. The empty supplier passed below stands for a supplier
            // question closed without a choice.
            script.answer(IDYES).answer(IDOK);
            test::answerSupplier(QString());
        } else {
            script.answer(IDNO);
        }
        test::entry(*w).edtCustCode->setText(u"C002"_s);
        Q_EMIT test::entry(*w).edtCustCode->editingFinished();
        ASSERT_GE(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].caption, u"새로운 전표를 추가하시겠습니까?."_s);
        // In the cancelled case the detail data set may be closed, and a closed set counts as
        // showing no lines. The record count is therefore read only while the set is active.
        EXPECT_EQ(test::entry(*w).cdstDetail.isActive() ? test::entry(*w).cdstDetail.recordCount()
                                                        : 0,
                  c.lines);
        const QStringList shown{test::entry(*w).edtKumk->text().trimmed(),
                                test::entry(*w).edtVat->text().trimmed(),
                                test::entry(*w).edtTkumk->text().trimmed()};
        EXPECT_EQ(shown, c.totals);
        // Typing C002 must not touch the stored order. It still belongs to C001 with its total of
        // 3300, even when the boxes on screen have been emptied.
        EXPECT_EQ(
            server(u"select omccode || ':' || omtkumk from ordmast where site_member_mid = $1"_s),
            u"C001:3300"_s);
    }
}

// "문자보내기" reaches the shown order's supplier at its mobile number of record, whatever the
// supplier boxes and the pane's number box hold.
TEST_F(InpOrd, TheTextMessageGoesToTheShownOrdersSupplier)
{
    const test::TextParties parties{u"C001"_s, u"대한건설"_s, u"010-9876-5432"_s,
                                    u"C002"_s, u"한빛상사"_s, u"010-2222-3333"_s};
    // The mobile numbers are stored before the window opens. C001 is the supplier of the order
    // shown, and C002 is the other party whose number must not be used.
    ASSERT_TRUE(test::storeMobiles(company, parties));
    order(u"20261210"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    test::expectTextMessagesToTheShownCustomer(*w, *w->pane, parties);
}

TEST_F(InpOrd, NewOrderTakesTheSupplierBeforeAnythingIsStored)
{
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    test::entry(*w).edtScode->setText(u"$$$$"_s);
    {
        // No: nothing happens, no number is drawn.
        MsgBoxScript script;
        // One answer is enough, since declining the first question ends the insert without a
        // further notice.
        script.answer(IDNO);
        EXPECT_FALSE(w->btnMastInsertClick().inserted);
    }
    {
        // Yes, then the supplier question is cancelled: no header, no number used.
        MsgBoxScript script;
        script.answer(IDYES).answer(IDOK);
        test::answerSupplier(QString());
        EXPECT_FALSE(w->btnMastInsertClick().inserted);
        // Browse state and no pending changes show that the cancelled insert left no half-made
        // header in the data set. Such a row could otherwise be stored by the next post.
        EXPECT_EQ(test::entry(*w).cdstMast.state(), ClientDataSet::State::Browse);
        EXPECT_EQ(test::entry(*w).cdstMast.changeCount(), 0);
        EXPECT_TRUE(script.texts().contains(u"사용자가 작업을 취소하였습니다."_s));
    }
    EXPECT_EQ(server(u"select count(*) from ordmast where site_member_mid = $1"_s), u"0"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        test::answerSupplier(u"C001"_s);
        const InsertResult r = w->btnMastInsertClick();
        ASSERT_TRUE(r.inserted);
        // The number is still 0001 after one declined and one cancelled attempt, so neither of
        // them used up a number.
        EXPECT_EQ(r.number, u"0001"_s);
        ASSERT_GE(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].caption, u"새로운 전표를 추가하시겠습니까?."_s);
        EXPECT_TRUE(
            script.shown()[0].text.contains(u"2026.12.13 일자에 0001번 전표를 추가합니다"_s))
            << qPrintable(script.shown()[0].text);
    }
    // The columns are joined into one string: 3 is the state, then C001, the ten # signs, the two
    // contact names, and "-" for an ommid that is null. In PostgreSQL a null operand makes the
    // whole || result null, so ommid needs its coalesce, and a null in one of the other columns
    // fails the check.
    EXPECT_EQ(server(
                  u"select omchk || omccode || omsucode || omman || omcman || coalesce(ommid, '-') "
                  "from ordmast where site_member_mid = $1"_s),
              u"3C001##########김담당박현장-"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    EXPECT_EQ(test::entry(*w).edtMan->text(), u"김담당"_s);
    EXPECT_TRUE(w->lock().gridEditable);
}

TEST_F(InpOrd, SentOrderIsShownLockedAndItsLinesStay)
{
    order(u"20261211"_s, u"0001"_s, u"1"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s);
    // The send date is written by hand because order() sets none. The window has to turn 20261212
    // into 2026.12.12 on its label.
    ASSERT_TRUE(
        company.db.exec(u"update ordmast set senddate = '20261212' where site_member_mid = $1"_s,
                        {company.mid}));
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->laOrdchk->text(), u"☞ 발주 미확인"_s);
    EXPECT_EQ(w->lblOrd->text(), u"※ 발주발송된 전표입니다."_s);
    EXPECT_EQ(w->lblSendDate->text(), u"발송일 :2026.12.12"_s);
    EXPECT_FALSE(w->btnTnsOrd->isEnabled());
    EXPECT_FALSE(test::entry(*w).btnDelete->isEnabled());
    EXPECT_TRUE(w->btnTnsSlip->isEnabled());   // a sent order still becomes a receipt
    EXPECT_TRUE(w->AdvGlowButton1->isEnabled());
    EXPECT_TRUE(test::entry(*w).dgrdExcute->isReadOnly());
    {
        // No answer is scripted, as no question may appear. The delete is turned down before the
        // usual confirmation, and the line count read afterwards shows that the row is still
        // there.
        MsgBoxScript script;
        (void)test::entry(*w).cdstDetail.deleteRecord();
        EXPECT_TRUE(script.shown().isEmpty());   // refused without a word
    }
    EXPECT_EQ(server(u"select count(*) from orddetail where ordmast_site_member_mid = $1"_s),
              u"1"_s);

    // Confirmed by the supplier.
    ASSERT_TRUE(company.db.exec(u"update ordmast set omchk = '0' where site_member_mid = $1"_s,
                                {company.mid}));
    // The state was changed directly in the database, so the window has to read the order again
    // before the labels and the lock can follow it.
    w->pMastOpen();
    EXPECT_EQ(w->laOrdchk->text(), u"☞ 발주 확인"_s);
    // E-mailed orders can still be edited.
    ASSERT_TRUE(company.db.exec(u"update ordmast set omchk = '4' where site_member_mid = $1"_s,
                                {company.mid}));
    w->pMastOpen();
    EXPECT_EQ(w->lblOrd->text(), u"※ E-mail로 발주발송된 전표입니다."_s);
    EXPECT_FALSE(test::entry(*w).dgrdExcute->isReadOnly());
    EXPECT_TRUE(test::entry(*w).btnDelete->isEnabled());
}

TEST_F(InpOrd, LineDeleteFreesTheQuotationLineOnlyWithItsLastOrderLine)
{
    // The quotation line starts as already ordered, and two order lines are linked to it. This is
    // the case of one quotation line split over two order lines.
    quotationLine(1, u"1"_s);
    order(u"20261211"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s);
    orderLine(u"20261211"_s, u"0001"_s, 2, u"000000000001"_s);
    link(u"07"_s, u"20261201"_s, u"0001"_s, 1, u"11"_s, u"20261211"_s, u"0001"_s, 1);
    link(u"07"_s, u"20261201"_s, u"0001"_s, 1, u"11"_s, u"20261211"_s, u"0001"_s, 2);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 2);
    const QString flag = u"select fdchk from favdetail where favmast_member_mid = $1"_s;
    {
        MsgBoxScript script;
        script.answer(IDYES);
        // deleteRecord() works on the current record, so the cursor is put on the first line. For
        // the second delete this is not needed, because just one line is left.
        test::entry(*w).cdstDetail.first();
        ASSERT_TRUE(test::entry(*w).cdstDetail.deleteRecord().ok());
        EXPECT_EQ(script.texts(), QStringList{u"삭제하시겠습니까? "_s});
    }
    EXPECT_EQ(server(flag), u"1"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        ASSERT_TRUE(test::entry(*w).cdstDetail.deleteRecord().ok());
    }
    EXPECT_EQ(server(flag), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from relslip where rmid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from orddetail where ordmast_site_member_mid = $1"_s),
              u"0"_s);
    {
        // No to a line delete keeps the line and says so.
        orderLine(u"20261211"_s, u"0001"_s, 3, u"000000000002"_s);
        w->pMastOpen();
        MsgBoxScript script;
        script.answer(IDNO).answer(IDOK);
        (void)test::entry(*w).cdstDetail.deleteRecord();
        EXPECT_EQ(script.texts().value(1), u"사용자가 작업을 취소하였습니다."_s);
        EXPECT_EQ(server(u"select count(*) from orddetail where ordmast_site_member_mid = $1"_s),
                  u"1"_s);
    }
}

TEST_F(InpOrd, ReceivedLineIsDeletedOnlyAfterSayingSoWithItsReceiptLinks)
{
    order(u"20261211"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s, u"1"_s);
    link(u"11"_s, u"20261211"_s, u"0001"_s, 1, u"13"_s, u"20261212"_s, u"0001"_s, 1);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    {
        MsgBoxScript script;
        // Yes answers the usual delete question and No the extra one about the receipt. Declining
        // the extra question adds no cancel notice, hence exactly two texts, and the receipt link
        // must survive.
        script.answer(IDYES).answer(IDNO);
        (void)test::entry(*w).cdstDetail.deleteRecord();
        ASSERT_EQ(script.texts().size(), 2);
        EXPECT_EQ(script.texts()[1], receivedLineQuestion());
    }
    EXPECT_EQ(server(u"select count(*) from relslip where rmid = $1"_s), u"1"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES).answer(IDYES);
        ASSERT_TRUE(test::entry(*w).cdstDetail.deleteRecord().ok());
    }
    EXPECT_EQ(server(u"select count(*) from relslip where rmid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from orddetail where ordmast_site_member_mid = $1"_s),
              u"0"_s);
}

TEST_F(InpOrd, WholeOrderDeleteFreesItsQuotationLines)
{
    quotationLine(1, u"1"_s);
    order(u"20261211"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s);
    orderLine(u"20261211"_s, u"0001"_s, 2, u"000000000002"_s);
    // Just the first line comes from a quotation. The delete of the whole order has to cope with
    // linked and unlinked lines side by side.
    link(u"07"_s, u"20261201"_s, u"0001"_s, 1, u"11"_s, u"20261211"_s, u"0001"_s, 1);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    {
        MsgBoxScript script;
        // No to the delete is followed by the cancel notice, which needs its own answer. Both
        // lines must still be stored afterwards.
        script.answer(IDNO).answer(IDOK);
        w->btnDeleteClick();
        EXPECT_EQ(script.texts(), (QStringList{u"전표를 삭제하시겠습니까? "_s,
                                               u"사용자가 작업을 취소하였습니다."_s}));
    }
    EXPECT_EQ(server(u"select count(*) from orddetail where ordmast_site_member_mid = $1"_s),
              u"2"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        w->btnDeleteClick();
        EXPECT_EQ(script.texts(), QStringList{u"전표를 삭제하시겠습니까? "_s});
    }
    EXPECT_EQ(server(u"select count(*) from ordmast where site_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from orddetail where ordmast_site_member_mid = $1"_s),
              u"0"_s);
    EXPECT_EQ(server(u"select count(*) from relslip where rmid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select fdchk from favdetail where favmast_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(test::entry(*w).cdstMast.recordCount(), 0);
    // The order has two lines, and the progress shown by the host must have got at least that far
    // during the delete.
    EXPECT_GE(host.progressPeak(), 2);
}

TEST_F(InpOrd, ReceiptTransferNeedsBothRights)
{
    order(u"20261211"_s, u"0001"_s, u"1"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s);
    // A tag of 1 takes away the right to write receipts, while the order window keeps its own
    // rights. The transfer button is therefore clicked directly and the refusal comes as a
    // message.
    host.setMenuTag(u"mitmWar"_s, 1);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    {
        MsgBoxScript script;
        w->btnTnsSlipClick();
        EXPECT_EQ(script.texts(), QStringList{u"입고전표를 작성할 권한이 없습니다."_s});
    }
    // The right is given back while the window is open and the next click already gets past the
    // check, so the right is read at each click and not remembered from opening.
    host.setMenuTag(u"mitmWar"_s, 0);
    {
        MsgBoxScript script;
        w->btnTnsSlipClick();
        // The transfer window is opened by name; until it is in the program it says so.
        EXPECT_EQ(script.texts(), QStringList{u"'전표전송' 화면은 아직 준비되지 않았습니다."_s});
    }
    // The order's header as the transfer takes it.
    const TransferRequest request = w->newTransferRequest();
    // 11 is the kind that link() also uses for orders; with the number, date and supplier it tells
    // the transfer which order to take.
    EXPECT_EQ(request.giSlipKind, 11);
    EXPECT_EQ(request.gsTnsNo, u"0001"_s);
    EXPECT_EQ(request.gsTnsDate, u"20261211"_s);
    EXPECT_EQ(request.gsTnsCcode, u"C001"_s);
}

// "발주서" hands the print the order: warehouse, supplier, day and number, the line order.
TEST_F(InpOrd, OrderPrintCarriesTheOrder)
{
    order(u"20261211"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    test::PrintCapture print(u"TfrmQ301000"_s);
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "input order");
        (byName ? test::entry(*w).rbSort2 : test::entry(*w).rbSort1)->setChecked(true);
        // The capture lives through both passes, so the requests of the first are dropped.
        // Otherwise the count of one below would fail in the second pass.
        print.requests.clear();
        MsgBoxScript script;
        w->btnPrtClick();
        EXPECT_EQ(script.texts(), QStringList{u"지정된 범위안에 출력할 내용이 없습니다."_s});
        ASSERT_EQ(print.requests.size(), 1);
        const PrintRequest &r = print.requests[0];
        EXPECT_EQ(r.gsPrtKind, u"11"_s);
        EXPECT_EQ(r.gsPrtScode, u"$$$$"_s);
        EXPECT_EQ(r.gsPrtSname, test::entry(*w).edtSname->text());
        // The name was compared with the box on the window, and two empty strings would be equal
        // as well. This check makes sure that a real name was handed over.
        EXPECT_FALSE(r.gsPrtSname.isEmpty());
        EXPECT_EQ(r.gsPrtCcode, u"C001"_s);
        EXPECT_EQ(r.gsPrtCname, test::entry(*w).edtCustName->text());
        EXPECT_FALSE(r.gsPrtCname.isEmpty());
        // Day and number are joined without a separator: 20261211 and 0001 give 202612110001.
        EXPECT_EQ(r.gsPrtDateNo, u"202612110001"_s);
        EXPECT_EQ(r.gsPrtCaller, u"1"_s);
        EXPECT_EQ(r.gsPrtSort, byName ? u"1"_s : u"0"_s);
        EXPECT_TRUE(r.gsPrtSiteCode.isEmpty());
    }
}

TEST_F(InpOrd, LineEditsStoreAmountsAndRemarksAsTyped)
{
    order(u"20261211"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    // Single and double quotes in one remark would break a statement put together as text, so this
    // shows that the value reaches the database exactly as typed.
    const QString remark = u"O'Neil \"A\" 규격"_s;
    ASSERT_TRUE(test::entry(*w).cdstDetail.edit());
    test::entry(*w).cdstDetail.fieldByName(u"odqty"_s).setValue(u"2.5"_s);
    test::entry(*w).cdstDetail.fieldByName(u"odupr"_s).setValue(u"1000"_s);
    test::entry(*w).cdstDetail.fieldByName(u"odremark"_s).setValue(remark);
    MsgBoxScript script;
    ASSERT_TRUE(test::entry(*w).cdstDetail.post().ok());
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(script.texts().join(u" | "_s));
    EXPECT_EQ(server(u"select odremark from orddetail where ordmast_site_member_mid = $1"_s),
              remark);
    // Quantity 2.5 at 1000 gives an amount of 2500; with a tenth as tax the order total is 2750.
    // The cast to text also fixes the number of stored decimals. The two tables are joined by
    // member alone, which yields a single row because the member has one order with one line.
    EXPECT_EQ(
        server(
            u"select odkumk::text || ':' || omkumk::text || ':' || omtkumk::text from orddetail, ordmast "
            "where ordmast_site_member_mid = $1 and site_member_mid = $1"_s),
        u"2500.0:2500.0:2750.00"_s);
    EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"2,750"_s);
}

TEST_F(InpOrd, ViewOnlyChangesNothing)
{
    order(u"20261211"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s);
    // The tag is set before opening, as the window puts its buttons and grid into the view-only
    // state while it loads.
    host.setMenuTag(u"mitmOrder"_s, 1);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    for (QPushButton *b :
         {test::entry(*w).btnMastInsert, w->btnTnsOrd, test::entry(*w).btnDelete,
          test::entry(*w).btnTnsItem, w->btnViwCupr, w->btnViwRSlip, w->tbtnCupr, w->btnTnsSlip})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_FALSE(w->AdvPanel36->isEnabled());
    EXPECT_TRUE(test::entry(*w).dgrdExcute->isReadOnly());
    MsgBoxScript script;
    (void)test::entry(*w).cdstDetail.deleteRecord();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(server(u"select count(*) from orddetail where ordmast_site_member_mid = $1"_s),
              u"1"_s);
}

TEST_F(InpOrd, CompanionViewsFollowTheCurrentLine)
{
    order(u"20261212"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261212"_s, u"0001"_s, 1, u"000000000001"_s);
    orderLine(u"20261212"_s, u"0001"_s, 2, u"000000000002"_s);
    order(u"20261212"_s, u"0002"_s, u"3"_s, u"C002"_s);
    orderLine(u"20261212"_s, u"0002"_s, 1, u"000000000003"_s);
    // The window may delete a view, and QPointer turns null when that happens. The creating
    // functions registered below hold a reference to this map, so it must still exist whenever a
    // button opens a view.
    std::map<QString, QPointer<ViewStub>> views;
    for (const QString &name : {u"frmViwRslip1"_s, u"frmViwCupr"_s, u"frmViwIo"_s})
        host.forms().add(name, [&views, name](AppContext &, FormHost &, QWidget *) {
            auto *v = new ViewStub;
            views[name] = v;
            return v;
        });
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    // The window opens on the last order, 0002. The test goes back to 0001, which has two lines,
    // and finds the last of them current; the views are therefore opened with material
    // 000000000002.
    test::entry(*w).cdstMast.first();
    ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    ASSERT_EQ(test::entry(*w).cdstDetail.fieldByName(u"stitem_stcode"_s).asString(),
              u"000000000002"_s);
    w->btnViwRSlipClick();
    w->btnViwCuprClick();
    w->btnViwioClick();
    ASSERT_EQ(views.size(), 3u);
    for (auto &[name, view] : views) {
        ASSERT_TRUE(view) << qPrintable(name);
        EXPECT_TRUE(view->isVisible()) << qPrintable(name);
        EXPECT_EQ(view->stcode, u"000000000002"_s) << qPrintable(name);
    }
    EXPECT_EQ(views[u"frmViwRslip1"_s]->kind, 11);
    EXPECT_EQ(views[u"frmViwCupr"_s]->side, u"1"_s);

    // Another line: every open view shows it, with the document it belongs to.
    test::entry(*w).cdstDetail.first();
    for (auto &[name, view] : views) {
        ASSERT_FALSE(view->lines.isEmpty()) << qPrintable(name);
        const FollowedLine &l = view->lines.last();
        EXPECT_EQ(l.stcode, u"000000000001"_s) << qPrintable(name);
        EXPECT_EQ(l.stname, u"시멘트"_s);
        EXPECT_EQ(l.scode + l.date + l.no + l.ccode, u"$$$$"
                                                     u"20261212"
                                                     u"0001"
                                                     u"C001"_s);
    }
    // A view closed with "작업종료" is left alone; another document's line reaches the others.
    views[u"frmViwCupr"_s]->closedOk = true;
    // The count is taken before the order changes, so that the closed view can be shown to have
    // received nothing. Moving to order 0002 makes its one line, material 000000000003 of C002,
    // the line the remaining views get.
    const qsizetype before = views[u"frmViwCupr"_s]->lines.size();
    test::entry(*w).cdstMast.last();
    EXPECT_EQ(views[u"frmViwCupr"_s]->lines.size(), before);
    const FollowedLine &other = views[u"frmViwIo"_s]->lines.last();
    EXPECT_EQ(other.stcode + other.no + other.ccode, u"000000000003"
                                                     u"0002"
                                                     u"C002"_s);
    EXPECT_EQ(other.cname, u"한빛상사"_s);

    // Opened again, a view replaces the window's open one.
    QPointer<ViewStub> first = views[u"frmViwRslip1"_s];
    w->btnViwRSlipClick();
    // The replaced view is removed with a deferred delete, which waits for the event loop. No loop
    // runs here, so the pending deletes are carried out by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ASSERT_TRUE(views[u"frmViwRslip1"_s]);
    EXPECT_EQ(views[u"frmViwRslip1"_s]->stcode, u"000000000003"_s);
    // The stubs were created without a parent, so the test deletes those still alive. Deleting a
    // null pointer does nothing, which covers a view that is already gone.
    for (auto &[name, view] : views)
        delete view.data();
}

TEST_F(InpOrd, LineDueDateIsTypedAsADate)
{
    order(u"20261211"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s);
    ASSERT_TRUE(company.db.exec(u"update orddetail set odndate = '20261224' "
                                "where ordmast_site_member_mid = $1"_s,
                                {company.mid}));
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    QAbstractItemModel *model = test::entry(*w).dgrdExcute->model();
    // The column is looked up by its field name, so the test holds when the grid's columns are
    // rearranged.
    const QModelIndex due = model->index(0, test::entry(*w).dgrdExcute->columnIndex(u"odndate"_s));
    ASSERT_TRUE(due.isValid());
    EXPECT_EQ(due.data().toString(), u"2026.12.24"_s);
    // The cell's editor carries the date mask.
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(
        test::entry(*w).dgrdExcute->itemDelegate()->createEditor(test::entry(*w).dgrdExcute, option,
                                                                 due));
    auto *box = qobject_cast<QLineEdit *>(editor.get());
    ASSERT_NE(box, nullptr);
    // In a Qt input mask 0 allows a digit but does not demand one. The mask alone therefore lets
    // half a date or an empty one through, and the checks in setData() have to sort these out.
    EXPECT_EQ(box->inputMask(), u"0000.00.00"_s);

    const QString stored =
        u"select coalesce(odndate, '-') from orddetail where ordmast_site_member_mid = $1"_s;
    struct Case
    {
        QString typed, expected;
        bool refused;
    };
    const Case cases[] = {
        {u"2026.12.31"_s, u"20261231"_s, false},
        {u"2026.13.01"_s, u"20261231"_s, true},   // no such month
        {u"2027.01.  "_s, u"20261231"_s, true},   // half a date
        {u"    .  .  "_s, u"-"_s, false},         // cleared: no due date
    };
    // The cases build on each other in one row. The first stores 20261231, the two refused ones
    // must leave that value in place, and the last clears it to null, which the query shows as
    // "-". A refusal means setData() returns false and exactly one message appears.
    for (const Case &c : cases) {
        MsgBoxScript script;
        EXPECT_EQ(model->setData(due, c.typed), !c.refused) << qPrintable(c.typed);
        EXPECT_EQ(script.shown().size(), c.refused ? 1 : 0) << qPrintable(c.typed);
        EXPECT_EQ(server(stored), c.expected) << qPrintable(c.typed);
    }
}

TEST_F(InpOrd, PriceDialogRewritesTheOrderLines)
{
    order(u"20261211"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s);
    orderLine(u"20261211"_s, u"0001"_s, 2, u"000000000002"_s);
    // The real price dialog is used here, so the sales forms must be registered before the button
    // asks for it by name.
    registerSalesForms(host.forms());
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    MsgBoxScript script;
    script.answer(IDYES);
    test::whenOpen(u"frmViwUpr"_s, [w](QWidget *d) {
        auto *dialog = dynamic_cast<TfrmViwUpr *>(d);
        ASSERT_NE(dialog, nullptr);
        // The dialog works on the order window that opened it.
        EXPECT_EQ(dialog->parentWidget(), w);
        // This choice selects the price that is applied, and the button click then rewrites both
        // lines of the order, not just the current one.
        dialog->rbs->setChecked(true);
        dialog->btnupr->click();
    });
    w->tbtnCuprClick();
    // Quantity 2 at the materials' first price (5,000 and 30,000), the order's totals with them.
    EXPECT_EQ(
        server(u"select string_agg(odupr::integer || '/' || odkumk::integer, ' ' order by odsno) "
               "from orddetail where ordmast_site_member_mid = $1"_s),
        u"5000/10000 30000/60000"_s);
    // 10,000 and 60,000 add up to 70,000. The header in the database and the box on the window
    // must both have followed the new lines without the order being opened again.
    EXPECT_EQ(server(u"select omkumk::integer from ordmast where site_member_mid = $1"_s),
              u"70000"_s);
    EXPECT_EQ(test::entry(*w).edtKumk->text().trimmed(), u"70,000"_s);
}

// An order of half-won figures opens with the total box adding up the supply and tax boxes
// as they show them (1,810,018 + 181,002), not the stored total rounded on its own.
TEST_F(InpOrd, TheOpenedTotalAddsUpTheShownSupplyAndTax)
{
    orderWithTotals(u"1810018"_s, u"181001.8"_s, u"1991019.8"_s);
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    EXPECT_EQ(test::entry(*w).edtKumk->text().trimmed(), u"1,810,018"_s);
    // The stored tax of 181001.8 is rounded to whole won for display, which gives 181,002.
    EXPECT_EQ(test::entry(*w).edtVat->text().trimmed(), u"181,002"_s);
    EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"1,991,020"_s);
}

// A decimal quantity shows the decimals it holds: 2.5 is "2.5", not "3".
TEST_F(InpOrd, ADecimalQuantityShowsItsDecimals)
{
    order(u"20261210"_s, u"0001"_s, u"3"_s);
    orderLine(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s);
    // orderLine() stores a whole quantity of 2, so the decimal one is set here, before the window
    // reads the line.
    ASSERT_TRUE(
        company.db.exec(u"update orddetail set odqty = 2.5 where ordmast_site_member_mid = $1"_s,
                        {company.mid}));
    TfrmInpOrd *w = openOrd();
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
    const int column = test::entry(*w).dgrdExcute->columnIndex(u"odqty"_s);
    // A field the grid does not have would give a negative column and an invalid index, and the
    // text check would then fail without showing why.
    ASSERT_GE(column, 0);
    EXPECT_EQ(test::entry(*w).dgrdExcute->model()->index(0, column).data().toString(), u"2.5"_s);
}

}   // namespace
}   // namespace korvo
