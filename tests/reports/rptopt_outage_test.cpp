// The report output centre while its server is stopped (a test of its own: it stops and starts a
// server of the local network, so it runs alone).
#include "reports/forms.h"
#include "reports/rptopt.h"

#include "platform/ui/msgbox.h"
#include "tests/reports/print_fixture.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <QListWidget>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class RptOptOutage : public test::PrintTest
{
};

// A group whose reports could not be read while the server was down is not left chosen over
// empty lists: nothing is highlighted, and once the server is back choosing the group (the same
// one) reads its reports and totals.
TEST_F(RptOptOutage, AGroupUnreadInAnOutageIsReadWhenChosenAgain)
{
    test::FakeHost host(company.ctx);
    registerReportForms(host.forms());
    host.show();
    MsgBoxScript script;
    auto *w = qobject_cast<TfrmRptOpt *>(host.openForm(u"frmRptOpt"_s, u"보고서 출력"_s));
    ASSERT_NE(w, nullptr);
    QListWidget *groups = w->dgrdRptInfo2;
    ASSERT_GT(groups->count(), 2);
    ASSERT_GT(w->dgrdRptInfo3->count(), 0);
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        groups->setCurrentRow(1);
        EXPECT_FALSE(script.texts().isEmpty());
        EXPECT_EQ(w->dgrdRptInfo3->count(), 0);
        EXPECT_EQ(groups->currentRow(), -1);
        EXPECT_TRUE(groups->selectedItems().isEmpty());
        down.restart();
    }
    script.clear();
    groups->setCurrentRow(1);
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
    EXPECT_GT(w->dgrdRptInfo3->count(), 0);
    EXPECT_GT(w->dgrdRptInfo4->count(), 0);
    EXPECT_NE(w->currentReport(), nullptr);
}

}   // namespace
}   // namespace korvo
