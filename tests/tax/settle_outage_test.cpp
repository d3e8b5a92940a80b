// The payables and receivables window while its server is stopped (a test of its own: it stops
// and starts a server of the local network, so it runs alone).
#include "app/core/slipkind.h"
#include "platform/data/connection.h"
#include "platform/data/serverreach.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "tax/inpadj.h"
#include "tests/support/testnet.h"
#include "tests/tax/settle_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <functional>

using namespace Qt::StringLiterals;

namespace korvo::test {
namespace {

class SettleOutage : public SettleFixture
{
};

// What the caption of a window holding changes the server has not stored ends with.
const QString kUnsavedMark = u" - 저장되지 않은 변경 있음"_s;

// A row saved while the server cannot be reached is neither dropped nor shown as stored: it
// stays, painted as not stored, the month's totals say that they hold it, and the message says
// it was not saved. Once the server is back, the next save (here the closing) stores it once.
TEST_F(SettleOutage, ARowSavedWhileTheServerIsDownIsKeptAndStoredLater)
{
    settle(u"1"_s, u"202402"_s, u"05"_s, u"C001"_s, u"500"_s);
    company.ctx.signIn.gsServerDate = u"20240115"_s;   // settlement month 2024-02
    QPointer<TfrmInpAdj> w = qobject_cast<TfrmInpAdj *>(
        host.openForm(u"frmInpAdj"_s, QString(), handing(SlipKindChoice{26})));
    ASSERT_NE(w, nullptr);
    ClientDataSet &rows = w->cdsAdjD;
    ASSERT_EQ(rows.recordCount(), 1);
    const QString caption = w->windowTitle();
    QLineEdit *cash = w->findChild<QLineEdit *>(u"edtHkumk"_s);
    ASSERT_NE(cash, nullptr);
    MsgBoxScript boxes;
    {
        StoppedServer down(u"member1"_s);   // the company's server
        rows.append();
        rows.fieldByName(u"addday"_s).setValue(u"06"_s);
        rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C001"_s);
        rows.fieldByName(u"addhkumk"_s).setValue(u"900"_s);
        (void)rows.post();
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).startsWith(unreachableServerText(ServerRole::Own)))
            << qPrintable(boxes.texts().at(0));
        EXPECT_TRUE(boxes.texts().at(0).contains(u"저장되지 않았습니다"_s));
        // Kept, and shown as not stored: the row in red, the totals marked.
        ASSERT_EQ(rows.recordCount(), 2);
        EXPECT_EQ(rows.changeCount(), 1);
        const int kept = rows.recNo() - 1;
        EXPECT_EQ(rows.fieldByName(u"addhkumk"_s).asString(), u"900"_s);
        EXPECT_EQ(w->DBGrid1->model()->index(kept, 0).data(Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::red));
        EXPECT_FALSE(w->DBGrid1->model()->index(1 - kept, 0).data(Qt::ForegroundRole).isValid());
        EXPECT_EQ(cash->text(), u"1,400"_s);
        EXPECT_FALSE(cash->toolTip().isEmpty());
        EXPECT_EQ(w->windowTitle(), caption + kUnsavedMark);
        // Another month is not read over it.
        w->speAdjMonth->setValue(3);
        EXPECT_EQ(rows.recordCount(), 2);
        EXPECT_EQ(w->speAdjMonth->value(), 2);
        down.restart();
    }
    boxes.clear();
    w->bbtnExit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    PgSession db(company.address);
    EXPECT_EQ(db.value(u"select string_agg(addday || '=' || addhkumk, ' ' order by addday)"
                       " from adjdetail where adjmast_member_mid = $1"_s,
                       {company.mid}),
              u"05=500 06=900"_s);
}

// A row of the upper list's month kept through an outage counts in the upper list once it is
// stored, also when it is stored by leaving its month: by the settlement month's box or by the
// invoice month's box (which moves the settlement month after it).
TEST_F(SettleOutage, TheUpperListCountsARowStoredAfterTheOutage)
{
    invoice(u"1"_s, u"20240310"_s, u"C001"_s, 2000, 200);
    company.ctx.signIn.gsServerDate = u"20240320"_s;   // upper month March, settlement April
    QPointer<TfrmInpAdj> w = qobject_cast<TfrmInpAdj *>(
        host.openForm(u"frmInpAdj"_s, QString(), handing(SlipKindChoice{26})));
    ASSERT_NE(w, nullptr);
    ClientDataSet &rows = w->cdsAdjD;
    ClientDataSet &upper = w->cdsTotal;
    struct Case
    {
        const char *name;
        QString day, cash;
        std::function<void()> leaveMarch;
        QString stored, settled, open;
    };
    const QList<Case> cases = {
        {"settlement month", u"15"_s, u"500"_s, [&] { w->speAdjMonth->setValue(4); }, u"15=500"_s,
         u"500"_s, u"1700"_s},
        {"invoice month", u"16"_s, u"300"_s, [&] { w->speMonth->setValue(4); }, u"15=500 16=300"_s,
         u"800"_s, u"1400"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->speMonth->setValue(3);
        w->speAdjMonth->setValue(3);
        ASSERT_EQ(w->speAdjMonth->value(), 3);
        MsgBoxScript boxes;
        {
            StoppedServer down(u"member1"_s);   // the company's server
            rows.append();
            rows.fieldByName(u"addday"_s).setValue(c.day);
            rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C001"_s);
            rows.fieldByName(u"addhkumk"_s).setValue(c.cash);
            (void)rows.post();
            ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
            ASSERT_EQ(rows.changeCount(), 1);
            EXPECT_TRUE(w->windowTitle().endsWith(kUnsavedMark)) << qPrintable(w->windowTitle());
            down.restart();
        }
        boxes.clear();
        c.leaveMarch();
        EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_EQ(rows.changeCount(), 0);
        EXPECT_FALSE(w->windowTitle().contains(kUnsavedMark)) << qPrintable(w->windowTitle());
        // The fixture's own session ended with the server: read back on a new one.
        PgSession db(company.address);
        EXPECT_EQ(db.value(u"select string_agg(addday || '=' || addhkumk, ' ' order by addday)"
                           " from adjdetail where adjmast_member_mid = $1"_s,
                           {company.mid}),
                  c.stored);
        ASSERT_TRUE(upper.locate(u"ccode"_s, {u"C001"_s}));
        EXPECT_EQ(upper.fieldByName(u"nakumk"_s).asString(), c.settled);
        EXPECT_EQ(upper.fieldByName(u"mjikumk"_s).asString(), c.open);
    }
}

}   // namespace
}   // namespace korvo::test
