// The statements by customer and site against the local network.
#include "app/kit/entryform.h"
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "stock/viwslipsup.h"
#include "tests/stock/viwslip_fixture.h"
#include "tests/support/entryaccess.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Reads a whole column by row index, so a test can compare the list's content and order in one
// step.
QStringList viwSlipSupColumn(ClientDataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.textAt(r, ds.fieldIndex(field));
    return out;
}

// The statements spread over sites, warehouses and customers so that each site of C001 yields a
// different list. All carry the number 0001, so the tests tell them apart by date.
class ViwSlipSup : public test::StatusViewTest
{
protected:
    void SetUp() override
    {
        StatusViewTest::SetUp();
        statement(u"$$$$"_s, u"20261202"_s, u"0001"_s, u"C001"_s, u"0001"_s, 10000);
        statement(u"$$$$"_s, u"20261203"_s, u"0001"_s, u"C001"_s, u"0002"_s, 20000);
        // Same site as the first statement but another warehouse: a site's list has to join the
        // warehouses.
        statement(u"W2"_s, u"20261204"_s, u"0001"_s, u"C001"_s, u"0001"_s, 30000);
        // Two statements whose site has no row: a code the partner does not have, and none.
        statement(u"$$$$"_s, u"20261205"_s, u"0001"_s, u"C001"_s, u"0099"_s, 4000);
        statement(u"$$$$"_s, u"20261206"_s, u"0001"_s, u"C001"_s, QString(), 5000);
        statement(u"$$$$"_s, u"20261207"_s, u"0001"_s, u"C002"_s, QString(), 6000);
        // Only this statement gets a line, 3 x 10,000 = 30,000, so the detail panel has content
        // for it alone.
        statementLine(u"W2"_s, u"20261204"_s, u"0001"_s, 1, u"000000000001"_s, 3, 10000);
    }
    TfrmViwSlipSup *open()
    {
        return openView<TfrmViwSlipSup>(u"frmViwSlipSup"_s, u"거래명세서현장별 조회"_s);
    }
};

TEST_F(ViwSlipSup, SitesOfTheCustomerAndTheirStatements)
{
    TfrmViwSlipSup *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"거래명세서 현장별 조회"_s);
    EXPECT_EQ(viwSlipSupColumn(w->cdstCustMast, u"mccode"_s), (QStringList{u"C001"_s, u"C002"_s}));
    // The entry without a name sorts first and the others follow by name, so the window opens on
    // the statements that have no site row.
    EXPECT_EQ(viwSlipSupColumn(w->cdstScodeMast, u"sname"_s),
              (QStringList{QString(), u"부산현장"_s, u"서울현장"_s}));
    // The entry without a site row lists exactly the statements whose site has no row.
    EXPECT_EQ(viwSlipSupColumn(w->cdstSlip, u"mdate"_s),
              (QStringList{u"20261205"_s, u"20261206"_s}));
    // 4,000 + 5,000 = 9,000. The 6,000 of C002 also lacks a site but belongs to another customer
    // and stays out.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtSkumk"_s)->text(), u"9,000"_s);
    w->cdstScodeMast.next();
    EXPECT_EQ(viwSlipSupColumn(w->cdstSlip, u"mdate"_s), QStringList{u"20261203"_s});
    w->cdstScodeMast.next();
    // Both warehouses appear, $$$$ on the 2nd and W2 on the 4th.
    EXPECT_EQ(viwSlipSupColumn(w->cdstSlip, u"mdate"_s),
              (QStringList{u"20261202"_s, u"20261204"_s}));
    w->period()->setPeriod(u"20110301"_s, u"20110331"_s);
    // The name ends in the current customer and site, C001 and 0001, the site reached by the two
    // moves above.
    EXPECT_EQ(w->exportName(), u"거래명세서현장별조회(2011.03.01-2011.03.31)C001-0001"_s);

    // The search box moves the site list.
    w->AdvEdit1->setText(u"부"_s);
    // setText() does not emit textEdited, which Qt keeps for the user's typing, so the test sends
    // it.
    Q_EMIT w->AdvEdit1->textEdited(u"부"_s);
    EXPECT_EQ(w->cdstScodeMast.fieldByName(u"scode"_s).asString(), u"0002"_s);
}

TEST_F(ViwSlipSup, LinesOnlyWhileThePanelIsOpenAndDoubleClickOpensTheStatement)
{
    TfrmViwSlipSup *w = open();
    ASSERT_NE(w, nullptr);
    // The last site and then its last statement lead to the W2 one of 4 December, the only one
    // with a line.
    w->cdstScodeMast.last();   // 서울현장
    w->cdstSlip.last();
    EXPECT_FALSE(w->cdstDetail.isActive());
    w->btnDisplay->click();
    EXPECT_EQ(viwSlipSupColumn(w->cdstDetail, u"brand"_s), QStringList{u"한일"_s});
    EXPECT_EQ(w->findChild<QLineEdit *>(u"dedtA1"_s)->text(), u"김담당"_s);

    MsgBoxScript script;
    // Row 1 is that same statement. The entry window must receive its warehouse too, since W2 is
    // part of the statement's key.
    Q_EMIT w->dgrdSlip->doubleClicked(w->dgrdSlip->model()->index(1, 0));
    auto *entry = qobject_cast<EntryForm *>(host.findForm(u"frmInpSup"_s));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dayText(), u"20261204"_s);
    EXPECT_EQ(test::entry(*entry).cdstMast.fieldByName(u"site_scode"_s).asString(), u"W2"_s);
    EXPECT_EQ(host.findForm(u"frmViwSlipSup"_s), nullptr);
}

}   // namespace
}   // namespace korvo
