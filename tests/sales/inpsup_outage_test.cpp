// The entry windows while their server is stopped (a test of its own: it stops and starts a
// server of the local network, so it runs alone).
#include "platform/ui/msgbox.h"
#include "sales/inpest.h"
#include "sales/inpsup.h"
#include "tests/sales/entry_window_fixture.h"
#include "tests/support/testnet.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// What differs per window: how it opens, its stored header of customer C001 with place "현장",
// and where the place is read back.
template <typename W> struct OutageCase;

template <> struct OutageCase<TfrmInpSup>
{
    static inline const QString form = u"frmInpSup"_s;
    static inline const QString caption = u"거래명세서"_s;
    static inline const QString seed =
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, "
        "smchk, smkumk, smvat, smtkumk, smplace) values ($1, '$$$$', '20261210', '0001', "
        "'##########', 'C001', '3', 0, 0, 0, '현장')"_s;
    static inline const QString storedPlace =
        u"select smplace from supmast where site_member_mid = $1"_s;
};

template <> struct OutageCase<TfrmInpEst>
{
    static inline const QString form = u"frmInpEst"_s;
    static inline const QString caption = u"견적서"_s;
    static inline const QString seed =
        u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, emkumk, emvat, "
        "emtkumk, emplace) values ($1, '20261210', '0001', 'C001', '3', '자재견적', 0, 0, 0, "
        "'현장')"_s;
    static inline const QString storedPlace =
        u"select emplace from estmast where member_mid = $1"_s;
};

template <typename W> class EntryOutage : public test::SalesWindowTest<W>
{
};

using Windows = ::testing::Types<TfrmInpSup, TfrmInpEst>;
TYPED_TEST_SUITE(EntryOutage, Windows);

// A header box typed while the server is down: one message says the document was not stored,
// and the header shown again after it reads nothing more from the server (no second message,
// the customer's balances stay); once the server is back the change is stored.
TYPED_TEST(EntryOutage, AHeaderChangeRefusedByAnOutageIsSaidOnce)
{
    using Case = OutageCase<TypeParam>;
    auto &company = this->company;
    ASSERT_TRUE(company.db.exec(Case::seed, {company.mid})) << qPrintable(company.db.error());
    TypeParam *w = this->openWindow(Case::form, Case::caption);
    ASSERT_TRUE(w);
    QLineEdit *balance = w->template findChild<QLineEdit *>(u"edtKumk4"_s);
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
        EXPECT_TRUE(boxes.texts().at(0).contains(u"저장되지 않았습니다"_s))
            << qPrintable(boxes.texts().at(0));
        EXPECT_EQ(w->edtPlace->text(), u"현장 X"_s);
        EXPECT_EQ(balance->text(), shownBalance);
        down.restart();
    }
    boxes.clear();
    EXPECT_TRUE(w->leaveAllowed()) << qPrintable(boxes.texts().join(u'|'));
    test::PgSession db(company.address);
    EXPECT_EQ(db.value(Case::storedPlace, {company.mid}), u"현장 X"_s);
}

}   // namespace
}   // namespace korvo
