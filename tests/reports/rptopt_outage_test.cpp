// The report output centre while its server is stopped (a test of its own: it stops and starts a
// server of the local network, so it runs alone).
#include "reports/forms.h"
#include "reports/rptopt.h"

#include "platform/ui/msgbox.h"
#include "tests/reports/print_fixture.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class RptOptOutage : public test::PrintTest
{
};

// One click on a group while the server is down: one message, and the clicked group stays
// chosen over empty lists, also when the keyboard comes back to the list after the message.
// Once the server is back a click on that group reads its reports and totals.
TEST_F(RptOptOutage, AGroupUnreadInAnOutageStaysChosenAndIsReadWhenClickedAgain)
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
    auto click = [groups](int row) {
        const QRect at = groups->visualItemRect(groups->item(row));
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, at.center());
    };
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        click(1);
        EXPECT_EQ(script.texts().size(), 1) << qPrintable(script.texts().join(u'|'));
        // The message gave the keyboard back to the list.
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(groups, &back);
        EXPECT_EQ(script.texts().size(), 1) << qPrintable(script.texts().join(u'|'));
        EXPECT_EQ(groups->currentRow(), 1);
        ASSERT_EQ(groups->selectedItems().size(), 1);
        EXPECT_EQ(groups->row(groups->selectedItems().at(0)), 1);
        EXPECT_EQ(w->dgrdRptInfo3->count(), 0);
        EXPECT_EQ(w->currentReport(), nullptr);
        down.restart();
    }
    script.clear();
    click(1);
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
    EXPECT_EQ(groups->currentRow(), 1);
    EXPECT_GT(w->dgrdRptInfo3->count(), 0);
    EXPECT_GT(w->dgrdRptInfo4->count(), 0);
    EXPECT_NE(w->currentReport(), nullptr);
}

// Opened while the server is down: the one failure is told once (every read fails alike), the
// window opens all the same, and with no report chosen none of the option boxes shows.
TEST_F(RptOptOutage, OpenedInAnOutageTellsOnceAndShowsNoOptions)
{
    test::FakeHost host(company.ctx);
    registerReportForms(host.forms());
    host.show();
    MsgBoxScript script;
    TfrmRptOpt *w = nullptr;
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        w = qobject_cast<TfrmRptOpt *>(host.openForm(u"frmRptOpt"_s, u"보고서 출력"_s));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(script.texts().size(), 1) << qPrintable(script.texts().join(u'|'));
        EXPECT_EQ(w->dgrdRptInfo2->count(), 0);
        EXPECT_EQ(w->currentReport(), nullptr);
        for (const QWidget *option :
             {static_cast<QWidget *>(w->rgrpNameCode), static_cast<QWidget *>(w->rgrpKumk0),
              static_cast<QWidget *>(w->rgrpItem), static_cast<QWidget *>(w->grpTerm1),
              static_cast<QWidget *>(w->grpButtons)})
            EXPECT_TRUE(option->isHidden()) << qPrintable(option->objectName());
        down.restart();
    }
    // Once the server is back a category click reads the groups, and a report shows its options.
    script.clear();
    w->chkForm[0]->click();
    w->chkForm[0]->click();
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
    EXPECT_GT(w->dgrdRptInfo2->count(), 0);
    ASSERT_NE(w->currentReport(), nullptr);
    EXPECT_FALSE(w->rgrpNameCode->isHidden());
}

}   // namespace
}   // namespace korvo
