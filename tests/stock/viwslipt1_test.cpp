// The purchase views by customer and by period and warehouse against the local network.
#include "app/kit/entryform.h"
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ribbon.h"
#include "stock/viwslip1.h"
#include "stock/viwslipt1.h"
#include "tests/stock/viwslip_fixture.h"
#include "tests/support/entryaccess.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Takes the cells by row index, in the order the data set holds them, so expected lists also pin
// the sorting.
QStringList viwSlipT1Column(ClientDataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.textAt(r, ds.fieldIndex(field));
    return out;
}

// The rows cover each kind of purchase document, and some deliberately point at a warehouse or
// customer that has no row. The lists must keep such documents and leave the missing name empty.
class PurchaseViews : public test::StatusViewTest
{
protected:
    void SetUp() override
    {
        StatusViewTest::SetUp();
        // The name 가나공급 sorts before 대한건설, so C003 is the first supplier although its code is the
        // last. Tests that need C001 therefore step once with next().
        run(u"insert into customer(member_mid, ccode, cname, cchk) values ($1, 'C003', '가나공급', '1')"_s,
            {company.mid});
        // With this value C002 drops out of the supplier list, which then holds C003 and C001
        // only.
        run(u"update customer set cchk = '2' where member_mid = $1 and ccode = 'C002'"_s,
            {company.mid});
        // One request for quotation sent to two suppliers.
        run(u"insert into assest(aefmid, aescode, aedate, aeno, aeccode, aechk) values"
            " ($1, '$$$$', '20261201', '0001', 'C001', '3'), ($1, '$$$$', '20261201', '0001', 'C003', '3')"_s,
            {company.mid});
        // Orders: one of a warehouse without its site row, one of a customer without its row.
        order(u"ordmast"_s, u"om"_s, u"$$$$"_s, u"20261202"_s, u"0001"_s, u"C001"_s, 10000);
        order(u"ordmast"_s, u"om"_s, u"ZZ"_s, u"20261203"_s, u"0001"_s, u"C001"_s, 5000);
        order(u"ordmast"_s, u"om"_s, u"W2"_s, u"20261204"_s, u"0001"_s, u"C999"_s, 7000);
        order(u"warmast"_s, u"wm"_s, u"W2"_s, u"20261205"_s, u"0001"_s, u"C001"_s, 20000);
        order(u"givmast"_s, u"gm"_s, u"$$$$"_s, u"20261206"_s, u"0001"_s, u"C001"_s, 3000);
        // order() fills only the columns that the three tables have in common, so the return's own
        // gmscode is set afterwards, for all returns of the member.
        run(u"update givmast set gmscode = '0002' where site_member_mid = $1"_s, {company.mid});
        // The order's line holds 철근 and the receipt's below holds 모래, so the item name shows which
        // document the detail panel has loaded.
        run(u"insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,"
            " ordmast_omno, odsno, stitem_stcode, odicode, odqty, odupr, odkumk) values"
            " ($1, '$$$$', '20261202', '0001', 1, '000000000003', '000', 1, 10000, 10000)"_s,
            {company.mid});
        run(u"insert into wardetail(warmast_site_member_mid, warmast_site_scode, warmast_wmdate,"
            " warmast_wmno, wdsno, stitem_stcode, wdicode, wdqty, wdupr, wdkumk) values"
            " ($1, 'W2', '20261205', '0001', 1, '000000000002', '000', 2, 10000, 20000)"_s,
            {company.mid});
        // Two invoices of the same day and customer that differ in tmkind. Only the one with kind
        // 0 belongs in the purchase lists.
        run(u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, tmvat,"
            " tmtkumk) values ($1, '$$$$', '20261210', '0001', '0', 'C001', 20000, 2000, 22000),"
            " ($1, '$$$$', '20261210', '0002', '1', 'C001', 1000, 100, 1100)"_s,
            {company.mid});
    }
    // Writes one document head into any of the three tables, whose columns differ only by prefix:
    // with p = "om", %2date becomes omdate. Table and prefix go into the text because names cannot
    // be bound as parameters, while the values are bound. Tax is a tenth of the supply amount and
    // the total 1.1 times it.
    void order(const QString &table, const QString &p, const QString &scode, const QString &date,
               const QString &no, const QString &ccode, int supply)
    {
        run(u"insert into %1(site_member_mid, site_scode, %2date, %2no, %2ccode, %2chk, %2kumk,"
            " %2vat, %2tkumk) values ($1, $2, $3, $4, $5, '3', $6::numeric, $6::numeric / 10,"
            " $6::numeric * 1.1)"_s.arg(table, p),
            {company.mid, scode, date, no, ccode, QString::number(supply)});
    }
};

TEST_F(PurchaseViews, SupplierListsKeepDocumentsWithoutTheirWarehouseRow)
{
    auto *w = openView<TfrmViwSlipT1>(u"frmViwSlipT1"_s, u"거래처별 매입현황"_s);
    ASSERT_NE(w, nullptr);
    // Sorted by name, not by code.
    EXPECT_EQ(viwSlipT1Column(w->cdstCustMast, u"ccode"_s), (QStringList{u"C003"_s, u"C001"_s}));
    // 가나공급 got the request too.
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip0, u"mno"_s), QStringList{u"0001"_s});
    w->cdstCustMast.next();   // 대한건설
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip0, u"sname"_s), QStringList{u"본사창고"_s});
    // C001 has two orders; the one of warehouse ZZ stays listed with an empty warehouse name. The
    // third order belongs to C999 and does not show here.
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip1, u"sname"_s), (QStringList{u"본사창고"_s, QString()}));
    // The footer counts both orders: 10,000 + 5,000 with a tenth added is 16,500. The next box
    // shows only the current order's supply amount, 10,000.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk1"_s)->text(), u"16,500"_s);
    EXPECT_EQ(w->findChild<QLineEdit *>(u"dedtmkumk1"_s)->text(), u"10,000"_s);
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip2, u"mscode"_s), QStringList{u"W2"_s});
    // Purchase invoices only.
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip3, u"mno"_s), QStringList{u"0001"_s});

    // Row 0 is the order of 2 December. The view closes once the order window is open, so w is not
    // used after this.
    Q_EMIT w->DBAdvGrid1->doubleClicked(w->DBAdvGrid1->model()->index(0, 0));
    auto *entry = qobject_cast<EntryForm *>(host.findForm(u"frmInpOrd"_s));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dayText(), u"20261202"_s);
    EXPECT_EQ(test::entry(*entry).cdstMast.fieldByName(u"omno"_s).asString(), u"0001"_s);
    EXPECT_EQ(host.findForm(u"frmViwSlipT1"_s), nullptr);
}

// A purchase invoice of lines 1 x 5, 1 x 5 and 2.5 x 3 (17.5 + 1.75 stored) lists as it is
// printed and sent, 18 + 2 = 20, and its footer sums those figures.
TEST_F(PurchaseViews, InvoicesListAtTheirWholeWonFigures)
{
    // The stored 17.5 and 1.75 are shown as 18 and 2, so the total reads 20, while rounding the
    // stored 19.25 would give 19. C003 has no other invoice, so the list holds just these two.
    // They are inserted before the window opens, which is when it loads.
    run(u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, tmvat,"
        " tmtkumk) values ($1, '$$$$', '20261211', '0003', '0', 'C003', 17.5, 1.75, 19.25),"
        " ($1, '$$$$', '20261212', '0004', '0', 'C003', 17.5, 1.75, 19.25)"_s,
        {company.mid});
    auto *w = openView<TfrmViwSlipT1>(u"frmViwSlipT1"_s, u"거래처별 매입현황"_s);
    ASSERT_NE(w, nullptr);
    // C003 is current on opening, so the invoice list below is already its own without a move.
    ASSERT_EQ(viwSlipT1Column(w->cdstCustMast, u"ccode"_s).value(0), u"C003"_s);
    for (const auto &[field, shown] : {std::pair{u"mkumk"_s, u"18"_s}, std::pair{u"mvat"_s, u"2"_s},
                                       std::pair{u"mtkumk"_s, u"20"_s}})
        EXPECT_EQ(viwSlipT1Column(w->cdstSlip3, field), (QStringList{shown, shown}))
            << qPrintable(field);
    // 20 + 20 = 40. The stored totals would add up to 38.5.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk3"_s)->text(), u"40"_s);
}

// The purchase invoice of a supplier opens in the purchase invoice window, which the view
// leaves for.
TEST_F(PurchaseViews, InvoiceDoubleClickOpensThePurchaseInvoice)
{
    auto *w = openView<TfrmViwSlipT1>(u"frmViwSlipT1"_s, u"거래처별 매입현황"_s);
    ASSERT_NE(w, nullptr);
    w->cdstCustMast.next();   // 대한건설
    // Makes sure that row 0 is the purchase invoice before it is double-clicked.
    ASSERT_EQ(viwSlipT1Column(w->cdstSlip3, u"mno"_s), QStringList{u"0001"_s});
    MsgBoxScript script;
    Q_EMIT w->DBAdvGrid3->doubleClicked(w->DBAdvGrid3->model()->index(0, 0));
    auto *tax = qobject_cast<EntryForm *>(host.findForm(u"frmInpTax1"_s));
    // If the window did not open, the message boxes collected so far are printed as the likely
    // reason.
    ASSERT_NE(tax, nullptr) << qPrintable(script.texts().join(u'|'));
    EXPECT_EQ(tax->dayText(), u"20261210"_s);
    EXPECT_EQ(test::entry(*tax).edtNo->text(), u"0001"_s);
    EXPECT_EQ(host.findForm(u"frmViwSlipT1"_s), nullptr);
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
}

// The total boxes stand in the narrow "전표정보" panes, without a grid column above them: the
// caption "총금액" is shown whole beside its box, and the box shows the whole sum.
TEST_F(PurchaseViews, TotalsBesideTheirCaptionsInTheSlipPanes)
{
    auto *w = openView<TfrmViwSlipT1>(u"frmViwSlipT1"_s, u"거래처별 매입현황"_s);
    ASSERT_NE(w, nullptr);
    w->cdstCustMast.next();   // 대한건설
    // Checked at a roomy and at a small size, because the panes shrink with the window and the
    // boxes must still hold their sum.
    for (const QSize size : {QSize(1120, 680), QSize(900, 600)}) {
        w->resize(size);
        // Lets the layout settle after the resize; the positions read below would otherwise still
        // be those of the old size.
        QApplication::processEvents();
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            auto *box = w->findChild<QLineEdit *>(u"edtStkumk"_s + QString::number(k));
            ASSERT_NE(box, nullptr);
            auto *caption = box->parentWidget()->findChild<QLabel *>();
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), u"총금액"_s);
            // A label narrower than its size hint would cut its text.
            EXPECT_GE(caption->width(), caption->sizeHint().width());
            EXPECT_LT(caption->geometry().right(), box->x());
            EXPECT_LE(box->geometry().right(), box->parentWidget()->width());
            // Room for nine digits with separators, measured in the box's own font so that the
            // check holds on any machine.
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(u"999,999,999"_s));
        }
    }
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk1"_s)->text(), u"16,500"_s);
}

TEST_F(PurchaseViews, PeriodAndWarehouseListsKindsAndOuterJoins)
{
    auto *w = openView<TfrmViwSlip1>(u"frmViwSlip1"_s, u"기간/창고별 매입현황"_s);
    ASSERT_NE(w, nullptr);
    // The order of a customer without its row stays listed with an empty name, and so does the
    // one of a warehouse without its row; the sums count all three.
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip, u"mccode"_s),
              (QStringList{u"C001"_s, u"C001"_s, u"C999"_s}));
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip, u"cname"_s),
              (QStringList{u"대한건설"_s, u"대한건설"_s, QString()}));
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip, u"sname"_s),
              (QStringList{u"본사창고"_s, QString(), u"제2창고"_s}));
    // 10,000 + 5,000 + 7,000 = 22,000. A join that dropped the documents without a warehouse or
    // customer row would leave only 10,000.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtSkumk"_s)->text(), u"22,000"_s);

    // Switches the list from orders to receipts, of which the fixture has one.
    w->rbtn13->click();
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip, u"mno"_s), QStringList{u"0001"_s});
    // The receipts come without this column, so a lookup by name has to cope with -1.
    EXPECT_EQ(w->cdstSlip.fieldIndex(u"msccode"_s), -1);

    // Lines follow the active page, also right after a page change.
    w->btnDisplay->click();
    // The panel shows the receipt's item, since receipts are listed at this point.
    EXPECT_EQ(viwSlipT1Column(w->cdstDetail, u"stname"_s), QStringList{u"모래"_s});
    w->rbtn11->click();
    // The kind is back on orders, and the warehouse page opens on $$$$ with its single order. The
    // open panel must switch to that order's line, 철근, without another click.
    w->pc1->setCurrentIndex(1);   // 본사창고 first
    EXPECT_EQ(w->cdstSiteMast.fieldByName(u"scode"_s).asString(), u"$$$$"_s);
    EXPECT_EQ(viwSlipT1Column(w->cdstSlip1, u"mno"_s), QStringList{u"0001"_s});
    EXPECT_EQ(viwSlipT1Column(w->cdstDetail, u"stname"_s), QStringList{u"철근"_s});
    EXPECT_EQ(w->StatusBar1->panelText(0), u"※자재갯수 : 1 / 1"_s);

    w->period()->setPeriod(u"20110301"_s, u"20110331"_s);
    // The name follows the chosen kind. On the warehouse page it ends in the current warehouse's
    // code, and on the date page in 일자별.
    w->rbtn14->setChecked(true);
    EXPECT_EQ(w->exportName(), u"반품출고현황(2011.03.01-2011.03.31)창고별-$$$$"_s);
    w->pc1->setCurrentIndex(0);
    EXPECT_EQ(w->exportName(), u"반품출고현황(2011.03.01-2011.03.31)일자별"_s);
}

TEST_F(PurchaseViews, OrdersOpenWithTheWarehouseNameOfTheirPage)
{
    auto *w = openView<TfrmViwSlip1>(u"frmViwSlip1"_s, u"기간/창고별 매입현황"_s);
    ASSERT_NE(w, nullptr);
    // The date page hands the row's warehouse name over.
    w->cdstSlip.last();
    // Row 2 is the last order, the one of W2 whose customer has no row; it must still open.
    Q_EMIT w->DBGrid1->doubleClicked(w->DBGrid1->model()->index(2, 0));
    auto *entry = qobject_cast<EntryForm *>(host.findForm(u"frmInpOrd"_s));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dayText(), u"20261204"_s);
    EXPECT_EQ(test::entry(*entry).cdstMast.fieldByName(u"site_scode"_s).asString(), u"W2"_s);
    EXPECT_EQ(host.findForm(u"frmViwSlip1"_s), nullptr);

    // Receipts open the receipt window at their warehouse, date and number.
    auto *again = openView<TfrmViwSlip1>(u"frmViwSlip1"_s, u"기간/창고별 매입현황"_s);
    // The first view closed when the order opened, so this is a new window, which starts on orders
    // again and needs the click on receipts.
    ASSERT_NE(again, nullptr);
    again->rbtn13->click();
    Q_EMIT again->DBGrid1->doubleClicked(again->DBGrid1->model()->index(0, 0));
    auto *receipt = qobject_cast<EntryForm *>(host.findForm(u"frmInpWar"_s));
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->dayText(), u"20261205"_s);
    EXPECT_EQ(test::entry(*receipt).cdstMast.fieldByName(u"site_scode"_s).asString(), u"W2"_s);
    EXPECT_EQ(test::entry(*receipt).cdstMast.fieldByName(u"wmno"_s).asString(), u"0001"_s);
}

}   // namespace
}   // namespace korvo
