// The price and stock views of the entry windows against the local network.
#include "app/print/printchoice.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "sales/forms.h"
#include "sales/inpest.h"
#include "sales/viwcupr.h"
#include "sales/viwio.h"
#include "sales/viwupr.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"
#include "tests/support/entryaccess.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;

namespace korvo {
namespace {

// Drives the repricing dialog, the stock view and the customer price view against a test database,
// checking both what the windows show and what the server holds. The tests write their rows before
// the window under test loads, then act on it and read its grid or, through `server`, the tables.
// `exec` and `server` bind the fixture company's member id as $1, so the SQL touches that member's
// rows. The company is declared before the host because the host is built on its context.
class PriceViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = test::net().base;
        company.ctx.createDmBase1();
        registerSalesForms(host.forms());
        host.show();
    }
    // A statement passed in has to use $1. When the SQL fails, ASSERT_TRUE leaves only this
    // helper: the test is marked failed but runs on, so later mismatches may just follow from the
    // first error.
    void exec(const QString &sql)
    {
        ASSERT_TRUE(company.db.exec(sql, {company.mid})) << qPrintable(company.db.error());
    }
    QString server(const QString &sql) { return company.db.value(sql, {company.mid}); }
    // The stock view as the kit opens it: the line handed, then its FormCreate.
    TfrmViwIo *stockView(const FollowedLine &line)
    {
        // Created without a parent, so the callers hold the result in a unique_ptr. A form of
        // another class turns into null in the cast, which they check first.
        return qobject_cast<TfrmViwIo *>(host.createForm(u"frmViwIo"_s, nullptr, handing(line)));
    }

    Company company;
    FakeHost host{company.ctx};
};

TEST_F(PriceViews, EstimateRepricedFromMemberAndCustomerPrices)
{
    exec(
        u"update meitem set meupr2 = 4500 where member_mid = $1 and stitem_stcode = '000000000001'"_s);
    exec(u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, emkumk, emvat, "
         "emtkumk) values ($1, '20261211', '0001', 'C001', '3', 'a', 0, 0, 0)"_s);
    exec(u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, edseq, "
         "stitem_stcode, edicode, edqty, edupr, edkumk) values "
         "($1, '20261211', '0001', 1, 1, '000000000001', '000', 2, 1, 2), "
         "($1, '20261211', '0001', 2, 2, '000000000002', '000', 3, 7, 21)"_s);
    // 대한건설's estimate price of material 2 in the head office only.
    exec(
        u"insert into custupr (customer_member_mid, customer_ccode, cuscode, stitem_stcode, cuupr1) "
        "values ($1, 'C001', '$$$$', '000000000002', 111), ($1, 'C001', 'W2', '000000000002', 999)"_s);
    // The customer's applied price ("2": the third price, meupr1... here 3 = meupr2) is blue.
    exec(u"update customer set uprchk = '3' where member_mid = $1 and ccode = 'C001'"_s);
    auto *w = qobject_cast<TfrmInpEst *>(host.openForm(u"frmInpEst"_s, u"견적서"_s));
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 2);
    const PricedSlip slip{8,         company.ctx.signIn.gsDefaultScode,
                          u"C001"_s, u"20261211"_s,
                          u"0001"_s, u"3"_s};
    {
        // Run from the window: the dialog says by its result that it wrote, and the window
        // reads its lines and totals again.
        QTimer::singleShot(0, w, [] {
            // Runs inside the dialog's event loop: tbtnCuprClick below does not return while the
            // dialog is open, so the timer is set before it and fires once events are processed
            // again. A failed ASSERT_NE leaves just this lambda, not the test.
            auto *dialog = dynamic_cast<TfrmViwUpr *>(findOpenDialog(u"frmViwUpr"_s));
            ASSERT_NE(dialog, nullptr);
            // The customer's uprchk of '3' marks the button at index 1, the one for meupr2.
            EXPECT_TRUE(dialog->rb[1]->styleSheet().contains(u"blue"_s));
            dialog->rbCust->setChecked(true);
            dialog->btnupr->click();
        });
        MsgBoxScript script;
        script.answer(IDYES);
        w->tbtnCuprClick();
    }
    // Material 1 from meupr2; material 2 has no meupr2: price 0.
    EXPECT_EQ(server(u"select string_agg(edupr::text || '/' || edkumk::text, ',' order by edsno) "
                     "from estdetail where estmast_member_mid = $1"_s),
              u"4500/9000,0/0"_s);
    EXPECT_EQ(server(u"select emkumk::text from estmast where member_mid = $1"_s), u"9000"_s);
    // The window's own box shows the new total, so it has read the estimate again after the dialog
    // wrote it.
    EXPECT_EQ(test::entry(*w).edtKumk->text().trimmed(), u"9,000"_s);

    // The customer's estimate price: the head office's row, without a warehouse in the lines.
    {
        QTimer::singleShot(0, w, [&slip] {
            auto *dialog = dynamic_cast<TfrmViwUpr *>(findOpenDialog(u"frmViwUpr"_s));
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->slip().scode + dialog->slip().ccode + dialog->slip().no,
                      slip.scode + slip.ccode + slip.no);
            // The first customer price, cuupr1. The two custupr rows hold 111 and 999, so the
            // result tells which of them was taken.
            dialog->rbc[0]->setChecked(true);
            dialog->btnupr->click();
        });
        MsgBoxScript script;
        script.answer(IDYES);
        w->tbtnCuprClick();
    }
    // Material 2 becomes 3 * 111 = 333. The test gives material 1 no custupr row, and it keeps
    // 4500/9000, whereas a missing member price in the first run set the line to 0.
    EXPECT_EQ(server(u"select string_agg(edupr::text || '/' || edkumk::text, ',' order by edsno) "
                     "from estdetail where estmast_member_mid = $1"_s),
              u"4500/9000,111/333"_s);
    // 9000 + 333 = 9333, and the tax is a tenth with its fraction kept, 933.3. SQL compares them
    // as numbers, so trailing zeros do not matter.
    EXPECT_EQ(
        server(
            u"select (emkumk = 9333 and emvat = 933.3)::text from estmast where member_mid = $1"_s),
        u"true"_s);
}

TEST_F(PriceViews, NoAppliedPriceAtTheCustomerChangesNothing)
{
    exec(u"update customer set uprchk = null where member_mid = $1 and ccode = 'C002'"_s);
    exec(u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle) values "
         "($1, '20261211', '0001', 'C002', '3', 'a')"_s);
    exec(u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, edseq, "
         "stitem_stcode, edicode, edqty, edupr, edkumk) values "
         "($1, '20261211', '0001', 1, 1, '000000000001', '000', 2, 1, 2)"_s);
    auto *w = qobject_cast<TfrmInpEst *>(host.openForm(u"frmInpEst"_s, u"견적서"_s));
    ASSERT_TRUE(w);
    TfrmViwUpr dialog(company.ctx, host, w);
    dialog.takeHandOver(PricedSlip{8, QString(), u"C002"_s, u"20261211"_s, u"0001"_s, QString()});
    dialog.rbCust->setChecked(true);
    MsgBoxScript script;
    // With uprchk null there is no price to apply: the click returns false after a single message,
    // without asking for confirmation, and the line keeps its price of 1.
    EXPECT_FALSE(dialog.btnuprClick());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown()[0].text.contains(u"적용단가가 지정되어 있지 않습니다"_s));
    EXPECT_EQ(server(u"select edupr::text from estdetail where estmast_member_mid = $1"_s), u"1"_s);
}

// The stock view reads what the stock totals hold for the statements.
TEST_F(PriceViews, StockViewAgainstTheTotals)
{
    FollowedLine line;
    line.scode = u"$$$$"_s;
    line.stcode = u"000000000001"_s;
    line.stname = u"시멘트"_s;
    {
        // No totals at all: an empty grid.
        std::unique_ptr<TfrmViwIo> view(stockView(line));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->edtName->text(), u"시멘트"_s);
        EXPECT_EQ(view->cdstIo.recordCount(), 0);
    }
    {
        // Opened by hand as a test would: the line first, then the first load.
        TfrmViwIo view(company.ctx, host);
        view.takeHandOver(line);
        ASSERT_TRUE(view.FormCreate().ok());
        EXPECT_EQ(view.cdstIo.recordCount(), 0);
    }
    // Deliveries of the material: 4 before the period, 3 in it in the head office, 5 in W2.
    exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smchk) "
        "values ($1, '$$$$', '20261120', '0001', '##########', 'C001', '3'), "
        "($1, '$$$$', '20261205', '0001', '##########', 'C001', '3'), "
        "($1, 'W2', '20261205', '0001', '##########', 'C001', '3')"_s);
    // Each amount is the quantity times 100. The test never writes sudtotal itself; the totals it
    // reads further down follow from these inserts.
    exec(u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
         "supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) values "
         "($1, '$$$$', '20261120', '0001', 1, 1, '000000000001', '000', 4, 100, 400), "
         "($1, '$$$$', '20261205', '0001', 1, 1, '000000000001', '000', 3, 100, 300), "
         "($1, 'W2', '20261205', '0001', 1, 1, '000000000001', '000', 5, 100, 500)"_s);
    std::unique_ptr<TfrmViwIo> opened(stockView(line));
    ASSERT_TRUE(opened);
    TfrmViwIo &view = *opened;
    ASSERT_EQ(view.cdstIo.recordCount(), 8);
    // Gives the figures of one kind as "qty/kumk/nqty/nkumk", the order in which the expected text
    // below is built. locate moves the grid's cursor and the fields are read from that row; a kind
    // not listed gives an empty text.
    auto row = [&view](const QString &kind) {
        if (!view.cdstIo.locate(u"gubn"_s, {kind}))
            return QString();
        auto f = [&view](const char *n) {
            return view.cdstIo.fieldByName(QString::fromLatin1(n)).asDecimal().toText();
        };
        return f("qty") + u"/"_s + f("kumk") + u"/"_s + f("nqty") + u"/"_s + f("nkumk");
    };
    // The same four figures straight from the totals: the filtered sums cover 1 to 13 December,
    // the others everything up to the 13th. The comparison is by text, so the number of decimals
    // has to agree as well.
    const QString expected = server(
        u"select coalesce(sum(sudt12qty) filter (where sudtdate >= '20261201'), 0)::text || '/' || "
        "coalesce(sum(sudt12kumk) filter (where sudtdate >= '20261201'), 0)::text || '/' || "
        "coalesce(sum(sudt12qty), 0)::text || '/' || coalesce(sum(sudt12kumk), 0)::text "
        "from sudtotal where sudtmid = $1 and sudtscode = '$$$$' and sudtstcode = '000000000001' "
        "and sudtdate <= '20261213'"_s);
    EXPECT_EQ(row(u"12"_s), expected);
    // Fixed numbers beside the server's own, because sums over no rows would agree too, as zeros.
    // Within the period only the 3 of 5 December count.
    EXPECT_EQ(Decimal::fromText(row(u"12"_s).section(u'/', 0, 0)), Decimal(3));
    // The third part runs from the beginning: 4 from November + 3 = 7, without the 5 in W2.
    EXPECT_EQ(Decimal::fromText(row(u"12"_s).section(u'/', 2, 2)), Decimal(7));
    EXPECT_EQ(Decimal::fromText(row(u"08"_s).section(u'/', 2, 2)), Decimal(0));
    // Ticking the box reloads the grid at once for all sites, 7 + 5 = 12; `row` locates its record
    // afresh on each call.
    view.chkAll->setChecked(true);
    EXPECT_EQ(Decimal::fromText(row(u"12"_s).section(u'/', 2, 2)), Decimal(12));
}

TEST_F(PriceViews, CustomerPricesOfAMaterial)
{
    exec(u"update customer set cchk = '1' where member_mid = $1 and ccode = 'C002'"_s);
    // Four different prices, so a mixed-up customer or column would show: 70 can only be cuupr7 of
    // C001.
    exec(
        u"insert into custupr (customer_member_mid, customer_ccode, cuscode, stitem_stcode, cuupr1, "
        "cuupr7) values ($1, 'C001', '$$$$', '000000000001', 10, 70), "
        "($1, 'C002', '$$$$', '000000000001', 20, 80)"_s);
    FollowedLine line;
    line.scode = u"$$$$"_s;
    line.stcode = u"000000000001"_s;
    line.side = u"2"_s;   // the sales side: buyers and customers of both kinds
    std::unique_ptr<QWidget> opened(host.createForm(u"frmViwCupr"_s, nullptr, handing(line)));
    auto *view = qobject_cast<TfrmViwCupr *>(opened.get());
    ASSERT_TRUE(view);
    ASSERT_EQ(view->cdstViwCupr.recordCount(), 1);
    EXPECT_EQ(view->cdstViwCupr.fieldByName(u"cname"_s).asString(), u"대한건설"_s);
    EXPECT_EQ(view->cdstViwCupr.fieldByName(u"upr7"_s).asDecimal(), Decimal(70));
    // The purchase side lists the suppliers and the customers of both kinds.
    line.side = u"1"_s;
    std::unique_ptr<QWidget> purchase(host.createForm(u"frmViwCupr"_s, nullptr, handing(line)));
    auto *suppliers = qobject_cast<TfrmViwCupr *>(purchase.get());
    ASSERT_TRUE(suppliers);
    EXPECT_EQ(suppliers->cdstViwCupr.recordCount(), 2);
}

}   // namespace
}   // namespace korvo
