// The sales views by customer and by warehouse against the local network.
#include "app/kit/entryform.h"
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "stock/viwslip2.h"
#include "stock/viwslipt.h"
#include "tests/stock/viwslip_fixture.h"
#include "tests/support/entryaccess.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Reads by row index and makes no next() call, since a move in a customer list would reload the
// lists under it. Comparing the result with a list checks row count and order as well as values;
// no rows give an empty list.
QStringList viwSlipTColumn(ClientDataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.textAt(r, ds.fieldIndex(field));
    return out;
}

class ViwSlipT : public test::StatusViewTest
{
protected:
    void SetUp() override
    {
        StatusViewTest::SetUp();
        // A cchk of '1' keeps C003 out of the sales view, while the empty value leaves C004 in.
        // The update below gives C002 the value '2', which is listed too.
        run(u"insert into customer(member_mid, ccode, cname, cchk) values ($1, 'C003', '가나공급', '1'),"
            " ($1, 'C004', '다라상사', '')"_s,
            {company.mid});
        run(u"update customer set cchk = '2' where member_mid = $1 and ccode = 'C002'"_s,
            {company.mid});
        // The last argument comes back as text in the send column: '1' here as 견적전송, '0' on the
        // first statement as 납품확인. C001's statements without it show nothing there.
        estimate(u"20261203"_s, u"0001"_s, u"C001"_s, u"0002"_s, 7000, u"1"_s);
        statement(u"$$$$"_s, u"20261202"_s, u"0001"_s, u"C001"_s, u"0001"_s, 10000, u"0"_s);
        statement(u"$$$$"_s, u"20261204"_s, u"0001"_s, u"C001"_s, u"0002"_s, 20000);
        statement(u"W2"_s, u"20261205"_s, u"0001"_s, u"C001"_s, u"0001"_s, 40000);
        statement(u"$$$$"_s, u"20261206"_s, u"0001"_s, u"C002"_s, QString(), 5000);
        // Statement 1 is on an invoice; statement 2 names an invoice number that is no number.
        run(u"insert into taxrslip(trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn)"
            " values ($1, '12', '$$$$', '20261202', '0001', '20261210', '0003', '1'),"
            " ($1, '12', '$$$$', '20261204', '0001', '20261210', 'A-1', '1'),"
            " ($1, '12', 'W2', '20261205', '0001', '20261210', '0000', '1')"_s,
            {company.mid});
        // Both invoices have the same customer, day and warehouse; 0003 with tmkind '1' is listed
        // and 0004 with '0' is not. The tmcmid of 0003 is what dedtcno must show.
        run(u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmcmid,"
            " tmcscode, tmcchk, tmkumk, tmvat, tmtkumk) values"
            " ($1, '$$$$', '20261210', '0003', '1', 'C001', $2, '0001', '1', 10000, 1000, 11000),"
            " ($1, '$$$$', '20261210', '0004', '0', 'C001', null, null, null, 500, 50, 550)"_s,
            {company.mid, partner});
    }
};

TEST_F(ViwSlipT, SalesCustomersAndTheirThreeLists)
{
    auto *w = openView<TfrmViwSlipT>(u"frmViwSlipT"_s, u"거래처별 매출현황"_s);
    ASSERT_NE(w, nullptr);
    // Buyers and both-sides customers; a supplier-only customer is not listed.
    EXPECT_EQ(viwSlipTColumn(w->cdstCustMast, u"ccode"_s),
              (QStringList{u"C004"_s, u"C001"_s, u"C002"_s}));
    // The list is in name order, 다라상사, 대한건설, 한빛상사, so one step from C004 reaches C001; in code
    // order the rows would stand differently.
    w->cdstCustMast.next();   // 대한건설
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip1, u"send"_s), QStringList{u"견적전송"_s});
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip1, u"sname"_s), QStringList{u"부산현장"_s});
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip2, u"mdate"_s),
              (QStringList{u"20261202"_s, u"20261204"_s, u"20261205"_s}));
    // Only the link to invoice 0003 counts as issued. 'A-1' on the second statement and '0000' on
    // the third must give an empty mark, not an error or a lost row.
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip2, u"gubn"_s),
              (QStringList{u"발행"_s, QString(), QString()}));
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip2, u"send"_s),
              (QStringList{u"납품확인"_s, QString(), QString()}));
    // 10,000 + 20,000 + 40,000 is 70,000, and with a tenth of tax 77,000: both warehouses count.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk2"_s)->text(), u"77,000"_s);
    // Sales invoices only.
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip3, u"mno"_s), QStringList{u"0003"_s});
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip3, u"send"_s), QStringList{u"업체전송"_s});
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip3, u"sname"_s), QStringList{u"서울현장"_s});
    EXPECT_EQ(w->findChild<QLineEdit *>(u"dedtcno"_s)->text(), partner);

    // By site, at once and for later loads.
    w->rb1->setChecked(true);
    // The rows stood by date before. Now the statement of December 4, at site 0002, moves ahead of
    // the two at 0001.
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip2, u"sname"_s),
              (QStringList{u"부산현장"_s, u"서울현장"_s, u"서울현장"_s}));
}

TEST_F(ViwSlipT, SameDatesQueryNothingAndAnotherCustomerReloadsAllThree)
{
    auto *w = openView<TfrmViwSlipT>(u"frmViwSlipT"_s, u"거래처별 매출현황"_s);
    ASSERT_NE(w, nullptr);
    w->cdstCustMast.next();
    // The spies are made after next(), so the loads for the first two customers are not counted.
    QSignalSpy est(&w->cdstSlip1, &ClientDataSet::afterOpen);
    QSignalSpy sup(&w->cdstSlip2, &ClientDataSet::afterOpen);
    QSignalSpy tax(&w->cdstSlip3, &ClientDataSet::afterOpen);
    // The same dates picked again.
    w->period()->dtpkFdate->setYmd(u"20261130"_s);
    w->period()->dtpkFdate->setYmd(u"20261201"_s);
    // One load for November 30 and one for the return to December 1: each time the period differed
    // from the one loaded last.
    EXPECT_EQ(est.count(), 2);
    // setPeriod() changes both dates without a load. Setting December 1 afterwards makes the
    // period equal to the last loaded one, so the count stays at 2.
    w->period()->setPeriod(u"20261130"_s, u"20261213"_s);
    w->period()->dtpkFdate->setYmd(u"20261201"_s);   // the loaded period again
    EXPECT_EQ(est.count(), 2);
    EXPECT_EQ(sup.count(), 2);
    w->cdstCustMast.next();   // 한빛상사
    EXPECT_EQ(est.count(), 3);
    EXPECT_EQ(sup.count(), 3);
    EXPECT_EQ(tax.count(), 3);
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip2, u"mccode"_s), QStringList{u"C002"_s});
    EXPECT_TRUE(w->cdstSlip1.isEmpty());
    // An empty list clears its total; C001's figure must not stay on after the move to another
    // customer.
    EXPECT_TRUE(w->findChild<QLineEdit *>(u"edtStkumk1"_s)->text().isEmpty());
}

// A double click opens the document in its window and closes the view: 대한건설's invoice in
// the sales invoice window, the statement in the statement window.
TEST_F(ViwSlipT, DoubleClickOpensTheInvoiceOrTheStatement)
{
    auto *w = openView<TfrmViwSlipT>(u"frmViwSlipT"_s, u"거래처별 매출현황"_s);
    ASSERT_NE(w, nullptr);
    w->cdstCustMast.next();   // 대한건설
    ASSERT_EQ(viwSlipTColumn(w->cdstSlip3, u"mno"_s), QStringList{u"0003"_s});
    {
        MsgBoxScript script;
        Q_EMIT w->DBAdvGrid3->doubleClicked(w->DBAdvGrid3->model()->index(0, 0));
        auto *tax = qobject_cast<EntryForm *>(host.findForm(u"frmInpTax"_s));
        ASSERT_NE(tax, nullptr) << qPrintable(script.texts().join(u'|'));
        EXPECT_EQ(tax->dayText(), u"20261210"_s);
        EXPECT_EQ(test::entry(*tax).edtNo->text(), u"0003"_s);
        EXPECT_EQ(host.findForm(u"frmViwSlipT"_s), nullptr);
        EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
    }

    // The double click closed the first view, so w must not be used again until it is set anew.
    // The new view starts at the first customer, hence the second next().
    w = openView<TfrmViwSlipT>(u"frmViwSlipT"_s, u"거래처별 매출현황"_s);
    ASSERT_NE(w, nullptr);
    w->cdstCustMast.next();
    // Puts the dataset on the row that is clicked below, as emitting the signal by hand does not
    // select a row in the grid.
    w->cdstSlip2.last();
    Q_EMIT w->DBAdvGrid2->doubleClicked(w->DBAdvGrid2->model()->index(2, 0));
    auto *entry = qobject_cast<EntryForm *>(host.findForm(u"frmInpSup"_s));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dayText(), u"20261205"_s);
    // The three statements of this customer share the number 0001, so the warehouse has to travel
    // along with day and number.
    EXPECT_EQ(test::entry(*entry).cdstMast.fieldByName(u"site_scode"_s).asString(), u"W2"_s);
    EXPECT_EQ(host.findForm(u"frmViwSlipT"_s), nullptr);
}

// In $$$$ the later statement belongs to the customer whose name sorts first, so name order and
// date order give opposite results. W2 holds one statement. The one return is in $$$$ at site
// 0002, which no statement here uses, so that site shows which kind is listed.
class ViwSlip2 : public test::StatusViewTest
{
protected:
    void SetUp() override
    {
        StatusViewTest::SetUp();
        statement(u"$$$$"_s, u"20261202"_s, u"0001"_s, u"C002"_s, QString(), 10000);
        statement(u"$$$$"_s, u"20261203"_s, u"0001"_s, u"C001"_s, u"0001"_s, 20000);
        statement(u"W2"_s, u"20261203"_s, u"0002"_s, u"C001"_s, u"0001"_s, 40000);
        run(u"insert into hinmast(site_member_mid, site_scode, hmdate, hmno, hmccode, hmmid,"
            " hmscode, hmkumk, hmvat, hmtkumk) values"
            " ($1, '$$$$', '20261207', '0001', 'C001', $2, '0002', 3000, 300, 3300)"_s,
            {company.mid, partner});
    }
};

TEST_F(ViwSlip2, WarehouseStatementsOrReturnsInOrdersAndExportName)
{
    auto *w = openView<TfrmViwSlip2>(u"frmViwSlip2"_s, u"창고별 매출현황"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cdstSiteMast.fieldByName(u"scode"_s).asString(), u"$$$$"_s);   // 본사창고
    // By customer name: 대한건설 before 한빛상사.
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip1, u"mccode"_s), (QStringList{u"C001"_s, u"C002"_s}));
    w->rb3->setChecked(true);
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip1, u"mccode"_s), (QStringList{u"C002"_s, u"C001"_s}));
    // 10,000 and 20,000 with a tenth of tax; the 40,000 in W2 is left out.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk"_s)->text(), u"33,000"_s);
    w->cdstSiteMast.next();   // 제2창고
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip1, u"mno"_s), QStringList{u"0002"_s});

    // Back to $$$$, because the return was entered there and not in W2.
    w->cdstSiteMast.first();
    w->rbtn15->click();
    EXPECT_EQ(w->slipKind(), 15);
    EXPECT_EQ(viwSlipTColumn(w->cdstSlip1, u"msccode"_s), QStringList{u"0002"_s});
    w->period()->setPeriod(u"20110301"_s, u"20110331"_s);
    // The slips are of December 2026, so the 2011 dates can only be the picker's. The slip kind
    // and the warehouse code follow the period.
    EXPECT_EQ(w->exportName(), u"창고별매출현황(2011.03.01-2011.03.31)반품입고-$$$$"_s);
    w->rbtn12->setChecked(true);
    w->cdstSiteMast.next();
    EXPECT_EQ(w->exportName(), u"창고별매출현황(2011.03.01-2011.03.31)거래명세-W2"_s);
}

// Passes in both states of the host: without frmInpHin among its forms a message appears and the
// view stays open; with it the return's window opens on the slip's day.
TEST_F(ViwSlip2, ReturnInDrillDownNamesTheMissingWindowUntilItIsThere)
{
    auto *w = openView<TfrmViwSlip2>(u"frmViwSlip2"_s, u"창고별 매출현황"_s);
    ASSERT_NE(w, nullptr);
    w->rbtn15->click();
    // Stops the test on failure, since index(0, 0) of an empty grid is not a valid index.
    ASSERT_EQ(w->cdstSlip1.recordCount(), 1);
    MsgBoxScript script;
    Q_EMIT w->dgrdSlip1->doubleClicked(w->dgrdSlip1->model()->index(0, 0));
    if (!host.forms().contains(u"frmInpHin"_s)) {
        EXPECT_EQ(script.texts(), QStringList{u"'반품입고' 화면은 아직 준비되지 않았습니다."_s});
        EXPECT_NE(host.findForm(u"frmViwSlip2"_s), nullptr);
        return;
    }
    auto *entry = qobject_cast<EntryForm *>(host.findForm(u"frmInpHin"_s));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dayText(), u"20261207"_s);
    // The return window shows the slip's site by its own rules (central site rows), tested
    // with that window; here the slip's day is what the drill-down must reach.
}

}   // namespace
}   // namespace korvo
