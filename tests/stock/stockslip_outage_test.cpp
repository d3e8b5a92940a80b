// The stock slip windows opened while their server is stopped (a test of its own: it stops and
// starts a server of the local network, so it runs alone).
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "stock/inpgiv.h"
#include "stock/inphin.h"
#include "stock/inplos.h"
#include "stock/stockslip_rules.h"
#include "tests/stock/stockslip_fixture.h"
#include "tests/support/entryaccess.h"
#include "tests/support/previewcapture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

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

// A warehouse code typed while the company's server is stopped reads the slip once, when its box
// is left, not at every key: the keys stay in the box and the outage is said once, after it.
// Once the server is back, leaving the box reads the slip, once.
TEST_F(StockSlipOutage, ATypedCodeReadsTheSlipOnceItsBoxIsLeft)
{
    const QString day = company.ctx.signIn.gsServerDate;
    ASSERT_TRUE(company.db.exec(
        u"insert into site(member_mid, scode, sname) values ($1, 'S001', '시험창고')"_s,
        {company.mid}))
        << qPrintable(company.db.error());
    // Stored before the first outage: the fixture's own session does not outlive it.
    for (const int kind : {18, 17})
        storedSlip(kind, u"S001"_s, day, u"0001"_s, {}, {}, u"000000000001"_s, 2, 500);
    for (const int kind : {18, 17}) {
        SCOPED_TRACE(kind);
        MsgBoxScript script;
        StockSlipForm *w = nullptr;
        QLineEdit *box = nullptr;
        int reads = 0;
        {
            test::StoppedServer down(u"member1"_s);   // the company's server
            w = open<TfrmInpLos>(u"frmInpLos"_s, u"폐기/파손관리"_s);
            ASSERT_TRUE(w);
            ASSERT_TRUE(w->showKind(kind));
            ASSERT_EQ(w->dayText(), day);
            QObject::connect(&test::entry(*w).cdstMast, &ClientDataSet::afterOpen, w,
                             [&reads] { ++reads; });
            box = test::entry(*w).edtScode;
            QApplication::setActiveWindow(box->window());
            box->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), box);
            script.clear();
            // Typed as a user types, each key to the widget that has the focus.
            for (const char key : {'s', '0', '0', '1'})
                QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(box->text(), u"S001"_s);
            EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), box);
            EXPECT_EQ(script.texts().size(), 1) << qPrintable(script.texts().join(u'|'));
            EXPECT_EQ(box->text(), u"S001"_s);
            EXPECT_TRUE(test::entry(*w).edtNo->text().isEmpty());
            down.restart();
        }
        script.clear();
        reads = 0;
        // Back into the box and out again: the slip is read now.
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
        EXPECT_EQ(test::entry(*w).edtSname->text(), u"시험창고"_s);
        EXPECT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
        // Through the box once more without a change: nothing is read again.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(reads, 1);
        EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
        // The next kind opens its window afresh.
        ASSERT_TRUE(closeMdiChild(w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A line deleted while the company's server is stopped: whatever becomes of the delete (kept on
// screen unstored, or refused by No), the status line names the lines the window shows after it.
TEST_F(StockSlipOutage, TheStatusLineFollowsTheLinesAfterADeleteInAnOutage)
{
    const QString day = company.ctx.signIn.gsServerDate;
    storedSlip(14, u"$$$$"_s, day, u"0001"_s, {u"gmccode"_s, u"gmchk"_s}, {u"C001"_s, u"3"_s},
               u"000000000001"_s, 2, 500);
    storedLine(14, u"$$$$"_s, day, u"0001"_s, 2, u"000000000003"_s, 1, 900);
    const struct
    {
        int answer;   // to "삭제합니다."
        int linesAfter;
    } cases[] = {{IDNO, 2}, {IDYES, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer == IDYES ? "deleted" : "kept");
        auto *w = open<TfrmInpGiv>(u"frmInpGiv"_s, u"반품출고관리"_s);
        ASSERT_TRUE(w);
        test::entry(*w).edtScode->setText(u"$$$$"_s);
        test::entry(*w).edtCustCode->setText(u"C001"_s);
        ClientDataSet &lines = test::entry(*w).cdstDetail;
        ASSERT_EQ(lines.recordCount(), 2);
        lines.last();
        // What the status line says of the lines shown.
        const auto expected = [&lines] {
            if (lines.isEmpty())
                return stockLineCountText(0, 0);
            return stockLineCountText(lines.recNo(), lines.recordCount()) + u"    [ "_s
                   + lines.fieldByName(u"stitem_stcode"_s).asString();
        };
        EXPECT_TRUE(w->statusBar1->currentMessage().startsWith(expected()))
            << qPrintable(w->statusBar1->currentMessage());
        EXPECT_TRUE(w->statusBar1->currentMessage().contains(u"철근"_s));
        MsgBoxScript script;
        script.answer(c.answer);
        script.setResponder([](const ShownBox &) { return IDOK; });
        {
            test::StoppedServer down(u"member1"_s);   // the company's server
            (void)lines.deleteRecord();
            EXPECT_FALSE(script.texts().isEmpty());
            EXPECT_EQ(lines.recordCount(), c.linesAfter);
            EXPECT_TRUE(w->statusBar1->currentMessage().startsWith(expected()))
                << qPrintable(w->statusBar1->currentMessage() + u" | "_s + expected());
            EXPECT_EQ(w->statusBar1->currentMessage().contains(u"철근"_s), c.linesAfter == 2)
                << qPrintable(w->statusBar1->currentMessage());
            down.restart();
        }
        // A delete kept unstored is given up by closing without saving.
        script.clear();
        script.setResponder([](const ShownBox &) { return IDNO; });
        ASSERT_TRUE(closeMdiChild(w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}   // namespace
}   // namespace korvo
