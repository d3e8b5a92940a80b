// The stock slip windows opened while their server is stopped (a test of its own: it stops and
// starts a server of the local network, so it runs alone).
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "stock/inphin.h"
#include "tests/stock/stockslip_fixture.h"
#include "tests/support/entryaccess.h"
#include "tests/support/previewcapture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using StockSlipOutage = test::StockSlipFixture;

// A window opened in an outage says so and opens without its lists of names; once the server
// is back, the next slip shows its warehouse and customer names, and its print names them.
TEST_F(StockSlipOutage, ASlipOpenedInAnOutageNamesItsPartsOnceTheServerIsBack)
{
    storedSlip(15, u"$$$$"_s, u"20261210"_s, u"0009"_s, {u"hmccode"_s, u"hmchk"_s},
               {u"C001"_s, u"3"_s}, u"000000000001"_s, 2, 500);
    registerReportForms(host.forms());
    MsgBoxScript script;
    TfrmInpHin *w = nullptr;
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        w = open<TfrmInpHin>(u"frmInpHin"_s, u"반품입고관리"_s);
        ASSERT_TRUE(w);
        EXPECT_FALSE(script.texts().isEmpty());
        down.restart();
    }
    script.clear();
    w->setDay(u"20261210"_s);
    test::entry(*w).edtScode->setText(u"$$$$"_s);
    test::entry(*w).edtCustCode->setText(u"C001"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0009"_s);
    EXPECT_EQ(test::entry(*w).edtSname->text(), u"본사창고"_s);
    EXPECT_EQ(test::entry(*w).edtCustName->text(), u"대한건설"_s);
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u" | "_s));

    script.answer(IDYES);
    QStringList pages;
    test::closePreviewLater(pages);
    w->btnPrtClick();
    ASSERT_EQ(pages.size(), 1) << qPrintable(script.texts().join(u" | "_s));
    EXPECT_TRUE(pages[0].contains(u"본사창고"_s)) << qPrintable(pages[0]);
    EXPECT_TRUE(pages[0].contains(u"대한건설"_s)) << qPrintable(pages[0]);
}

}   // namespace
}   // namespace korvo
