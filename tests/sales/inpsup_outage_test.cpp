// The statement window while its server is stopped (a test of its own: it stops and starts a
// server of the local network, so it runs alone).
#include "platform/ui/msgbox.h"
#include "sales/inpsup.h"
#include "tests/sales/entry_window_fixture.h"
#include "tests/support/testnet.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class InpSupOutage : public test::SalesWindowTest<TfrmInpSup>
{
};

// A header box typed while the server is down: one message says the statement was not stored,
// and the header shown again after it reads nothing more from the server (no second message,
// the customer's balances stay); once the server is back the change is stored.
TEST_F(InpSupOutage, AHeaderChangeRefusedByAnOutageIsSaidOnce)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, "
        "smchk, smkumk, smvat, smtkumk, smplace) values ($1, '$$$$', '20261210', '0001', "
        "'##########', 'C001', '3', 0, 0, 0, '현장')"_s,
        {company.mid}))
        << qPrintable(company.db.error());
    auto *w = openWindow(u"frmInpSup"_s, u"거래명세서"_s);
    ASSERT_TRUE(w);
    QLineEdit *balance = w->findChild<QLineEdit *>(u"edtKumk4"_s);
    ASSERT_TRUE(balance);
    const QString shownBalance = balance->text();
    MsgBoxScript boxes;
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        w->edtPlace->setFocus();
        w->edtPlace->setText(u"현장 X"_s);
        w->edtPlace->setModified(true);
        Q_EMIT w->edtPlace->editingFinished();
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).contains(u"저장되지 않았습니다"_s));
        EXPECT_EQ(w->edtPlace->text(), u"현장 X"_s);
        EXPECT_EQ(balance->text(), shownBalance);
        down.restart();
    }
    boxes.clear();
    EXPECT_TRUE(w->leaveAllowed()) << qPrintable(boxes.texts().join(u'|'));
    test::PgSession db(company.address);
    EXPECT_EQ(db.value(u"select smplace from supmast where site_member_mid = $1"_s, {company.mid}),
              u"현장 X"_s);
}

}   // namespace
}   // namespace korvo
