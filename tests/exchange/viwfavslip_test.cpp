// The tracker of sent requests for quotation: the period's requests and each recipient's two
// states in words, read from real recipient rows and estimates; a period chosen again is not
// read again.
#include "app/core/appcontext.h"
#include "exchange/forms.h"
#include "exchange/viwfavslip.h"
#include "platform/ui/edits.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;

namespace {

class ViwFavSlip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(requester.ok());
        // Request W2/20261205/0001 to five customers, sent (basecode), and a request of the
        // month before; then the recipients' answers.
        const QStringList rows = {
            u"insert into customer(member_mid, ccode, cname) values ($1::text, 'C003', '세번째건설'), "
            "($1::text, 'C004', '네번째건설'), ($1::text, 'C005', '다섯째건설')"_s,
            u"insert into favmast(member_mid, fmscode, fmdate, fmno, basecode) values "
            "($1::text, 'W2', '20261205', '0001', '202612050001'), "
            "($1::text, '$$$$', '20261210', '0001', null), "
            "($1::text, 'W2', '20261130', '0001', '202611300001')"_s,
            u"insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk, basecode) "
            "values ($1::text, 'W2', '20261205', '0001', 'C001', left($1::text, 8) || 'r1', '0', '202612050001'), "
            "($1::text, 'W2', '20261205', '0001', 'C002', left($1::text, 8) || 'r2', '2', '202612050001'), "
            "($1::text, 'W2', '20261205', '0001', 'C003', 'X', '3', null), "
            "($1::text, 'W2', '20261205', '0001', 'C004', left($1::text, 8) || 'r4', '0', '202612050001'), "
            "($1::text, 'W2', '20261205', '0001', 'C005', left($1::text, 8) || 'r5', '1', '202612050001'), "
            "($1::text, '$$$$', '20261210', '0001', 'C001', left($1::text, 8) || 'r1', '3', null)"_s,
            // r1 sent its estimate; r4 (same server) is still writing one; r5's estimate
            // answers an earlier sending (another basecode); r1's estimate of the unsent
            // request does not count.
            u"insert into estmast(member_mid, emdate, emno, emfmid, emfscode, emfdate, emfno, "
            "emchk, basecode) values "
            "(left($1::text, 8) || 'r1', '20261206', '0001', $1::text, 'W2', '20261205', '0001', '1', '202612050001'), "
            "(left($1::text, 8) || 'r4', '20261206', '0001', $1::text, 'W2', '20261205', '0001', '3', '202612050001'), "
            "(left($1::text, 8) || 'r5', '20261206', '0001', $1::text, 'W2', '20261205', '0001', '1', '202612010001'), "
            "(left($1::text, 8) || 'r1', '20261211', '0001', $1::text, '$$$$', '20261210', '0001', '3', null)"_s,
        };
        for (const QString &sql : rows)
            ASSERT_TRUE(requester.db.exec(sql, {requester.mid}))
                << qPrintable(requester.db.error());
        host = std::make_unique<korvo::test::FakeHost>(requester.ctx);
        korvo::registerExchangeForms(host->forms());
        host->show();
    }

    void TearDown() override
    {
        host.reset();
        requester.db.exec(u"delete from assest where aefmid = $1"_s, {requester.mid});
        requester.db.exec(u"delete from estmast where emfmid = $1"_s, {requester.mid});
    }

    // The recipient grid's rows: name, first state, second state.
    static QString recipients(korvo::TfrmViwFavSlip *w)
    {
        QStringList out;
        korvo::ClientDataSet &ds = w->cdstAssest;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldByName(u"cname"_s).asString() + u"|"_s
                       + ds.fieldByName(u"aechk"_s).asString() + u"|"_s
                       + ds.fieldByName(u"emchkn"_s).asString();
        return out.join(u';');
    }

    Company requester{Company::Options{false, u"20261213"_s, u"31"_s}};
    std::unique_ptr<korvo::test::FakeHost> host;
};

TEST_F(ViwFavSlip, StatesInWordsFromTheRecipientRows)
{
    auto *w = qobject_cast<korvo::TfrmViwFavSlip *>(
        host->openForm(u"frmViwFavSlip"_s, u"견적발송조회"_s));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dtpkFdate->ymd(), u"20261201"_s);
    EXPECT_EQ(w->dtpkTdate->ymd(), u"20261213"_s);
    ASSERT_EQ(w->cdstFavMast.recordCount(), 2);
    EXPECT_EQ(w->cdstFavMast.fieldByName(u"fmdate"_s).asString(), u"20261205"_s);
    EXPECT_EQ(w->cdstFavMast.fieldByName(u"sname"_s).asString(), u"제2창고"_s);
    EXPECT_EQ(recipients(w), u"대한건설|확인|발송;"
                             "한빛상사|삭제|미작성;"
                             "세번째건설|작성|미작성;"
                             "네번째건설|확인|작성;"
                             "다섯째건설|미확인|미작성"_s);
    // A request never sent has no basecode: no estimate matches.
    w->cdstFavMast.next();
    EXPECT_EQ(recipients(w), u"대한건설|작성|미작성"_s);
}

TEST_F(ViwFavSlip, OnlyAChangedPeriodReadsTheListAgain)
{
    auto *w = qobject_cast<korvo::TfrmViwFavSlip *>(
        host->openForm(u"frmViwFavSlip"_s, u"견적발송조회"_s));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstFavMast.recordCount(), 2);
    ASSERT_TRUE(requester.db.exec(u"insert into favmast(member_mid, fmscode, fmdate, fmno) "
                                  "values ($1::text, 'W2', '20261212', '0001')"_s,
                                  {requester.mid}));
    w->dtpkFdate->setYmd(u"20261201"_s);   // the same period
    w->pMastOpen();
    EXPECT_EQ(w->cdstFavMast.recordCount(), 2);
    w->dtpkFdate->setYmd(u"20261120"_s);
    EXPECT_EQ(w->cdstFavMast.recordCount(), 4);
}

// The answers' states are read for the member's own requests only.
TEST_F(ViwFavSlip, AnotherMemberReadsNoRecipients)
{
    Company other;
    ASSERT_TRUE(other.ok());
    auto rows = other.ctx.SQLConnection.query(
        u"select count(*) from korvo_quotation_recipients('W2', '20261205', '0001')"_s);
    ASSERT_TRUE(rows.ok()) << qPrintable(rows.error().text());
    EXPECT_EQ(rows->text(0, 0), u"0"_s);
    // The function takes the member from the session: the requester's own call sees all five.
    auto own = requester.ctx.SQLConnection.query(
        u"select count(*) from korvo_quotation_recipients('W2', '20261205', '0001')"_s);
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(own->text(0, 0), u"5"_s);
}

}   // namespace
