// The tax invoice window while its server is stopped (a test program of its own: it stops a
// server of the network, so it runs alone). A line change kept through the outage is stored
// with the header's totals made from the lines, in one unit, by the way out the user takes.
#include "platform/data/clientdataset.h"
#include "platform/ui/msgbox.h"
#include "tax/inptax.h"
#include "tests/support/entryaccess.h"
#include "tests/support/testnet.h"
#include "tests/tax/tax_fixture.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class InpTaxOutage : public test::TaxFixture
{
};

TEST_F(InpTaxOutage, ALineKeptThroughAnOutageIsStoredWithTheHeaderTotals)
{
    for (const QString &no : {u"0001"_s, u"0002"_s}) {
        invoice(u"1"_s, u"20261213"_s, no, u"3"_s, u"0"_s);
        line(u"1"_s, u"20261213"_s, no, 1);
        ASSERT_TRUE(company.db.exec(u"update taxmast set tmkumk = 1000, tmvat = 100, tmtkumk = 1100"
                                    " where member_mid = $1"_s,
                                    {company.mid}));
    }
    auto *w = open<TfrmInpTax>(u"frmInpTax"_s);
    ASSERT_TRUE(w);
    ClientDataSet &mast = test::entry(*w).cdstMast;
    ClientDataSet &lines = test::entry(*w).cdstDetail;
    ASSERT_TRUE(mast.locate(u"tmno"_s, {u"0001"_s}));
    ASSERT_EQ(lines.recordCount(), 1);
    const QString caption = w->windowTitle();
    MsgBoxScript boxes;
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        ASSERT_TRUE(lines.edit());
        lines.fieldByName(u"tdqty"_s).setValue(u"2"_s);
        ASSERT_TRUE(lines.post().ok());
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).startsWith(u"전표 내역이 저장되지 않았습니다."_s));
        EXPECT_TRUE(w->hasUnsaved());
        EXPECT_NE(w->windowTitle(), caption);
        EXPECT_EQ(w->edtOutKumk->text().trimmed(), u"2,000"_s);
        // Another invoice is not shown over the kept change while it cannot be stored.
        boxes.clear();
        mast.next();
        EXPECT_EQ(mast.fieldByName(u"tmno"_s).asString(), u"0001"_s);
        EXPECT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        down.restart();
    }
    boxes.clear();
    mast.next();
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_EQ(mast.fieldByName(u"tmno"_s).asString(), u"0002"_s);
    EXPECT_FALSE(w->hasUnsaved());
    EXPECT_EQ(w->windowTitle(), caption);
    test::PgSession db(company.address);
    EXPECT_EQ(db.value(u"select m.tmkumk::bigint || '/' || m.tmvat::bigint || '/' ||"
                       " m.tmtkumk::bigint || ' ' || sum(d.tdkumk)::bigint || '/' ||"
                       " sum(d.tdvat)::bigint from taxmast m join taxdetail d on"
                       " d.taxmast_member_mid = m.member_mid and d.taxmast_tmkind = m.tmkind and"
                       " d.taxmast_tmdate = m.tmdate and d.taxmast_tmno = m.tmno"
                       " where m.member_mid = $1 and m.tmno = '0001'"
                       " group by m.tmkumk, m.tmvat, m.tmtkumk"_s,
                       {company.mid}),
              u"2000/200/2200 2000/200"_s);
}

}   // namespace
}   // namespace korvo
