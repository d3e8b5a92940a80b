// The slip transfer against the local network: an estimate carried into statements.
#include "app/kit/slipcarry.h"
#include "platform/data/connection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "sales/forms.h"
#include "sales/tnsslip.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;

namespace korvo {
namespace {

// Carries an estimate into statements and checks the rows this leaves on the server. SetUp writes
// one estimate of three lines for customer C001. Two tests then work through the transfer window,
// which `open` creates and points at that estimate, and two call carrySlip directly with lines of
// their own. The outcome is read back through `server`: the statement's header in supmast, its
// lines in supdetail, the links between the two slips in relslip and the edchk flag that marks an
// estimate line as carried.
class TnsSlip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = test::net().base;
        company.ctx.createDmBase1();
        registerSalesForms(host.forms());
        // An estimate of three lines for 대한건설's site S01, the second with a remark that
        // holds both quotes.
        ASSERT_TRUE(company.db.exec(
            u"insert into estmast (member_mid, emdate, emno, emccode, emfmid, emfscode, emchk, "
            "emtitle) values ($1, '20261211', '0001', 'C001', 'BUILDERX', 'S01', '3', '견적')"_s,
            {company.mid}));
        // In order: line number, material, quantity, price, remark. The insert computes the
        // amount, 3 * 1005 = 3015 for the first line, and stores an empty remark as null.
        const QStringList lines[] = {{u"1"_s, u"000000000001"_s, u"3"_s, u"1005"_s, u""_s},
                                     {u"2"_s, u"000000000002"_s, u"2.5"_s, u"100"_s,
                                      u"it's \"A\""_s},
                                     {u"3"_s, u"000000000003"_s, u"1"_s, u"333"_s, u""_s}};
        for (const QStringList &l : lines)
            ASSERT_TRUE(company.db.exec(
                u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, "
                "edseq, stitem_stcode, edicode, edqty, edupr, edkumk, edremark, edbrand, edchk) "
                "values ($1, '20261211', '0001', $2::numeric, $2::numeric, $3, '000', $4::numeric, "
                "$5::numeric, $4::numeric * $5::numeric, nullif($6, ''), 'KS', '0')"_s,
                {company.mid, l[0], l[1], l[2], l[3], l[4]}))
                << qPrintable(company.db.error());
    }

    // Date, number and customer have to match the estimate written in SetUp. Kind 8 comes out in
    // relslip as slipkind '08', and place and refer come out in the statement's smplace and
    // smrefer1.
    CarrySource estimateSource() const
    {
        CarrySource s;
        s.kind = 8;
        s.date = u"20261211"_s;
        s.no = u"0001"_s;
        s.ccode = u"C001"_s;
        s.man = u"김담당"_s;
        s.refer = u"현장 반입"_s;
        s.fmid = u"BUILDERX"_s;
        s.siteCode = u"S01"_s;
        s.place = u"현장"_s;
        return s;
    }

    // Uses EXPECT because an ASSERT cannot return from a function with a result, so the callers
    // check for null themselves. setSource fills the window with the estimate's lines and has to
    // come before any transfer.
    TfrmTnsSlip *open()
    {
        auto *w = qobject_cast<TfrmTnsSlip *>(host.createForm(u"frmTnsSlip"_s));
        EXPECT_NE(w, nullptr);
        if (w)
            w->setSource(estimateSource());
        return w;
    }

    QString server(const QString &sql) { return company.db.value(sql, {company.mid}); }

    Company company;
    FakeHost host{company.ctx};
};

TEST_F(TnsSlip, EstimateIntoStatementThenSelectedLinesAgain)
{
    TfrmTnsSlip *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->edtScode->text(), u"$$$$"_s);
    EXPECT_EQ(w->edtCustName->text(), u"대한건설"_s);
    EXPECT_EQ(w->edtNo->text(), u"0001"_s);
    ASSERT_EQ(w->cdstSource.recordCount(), 3);
    w->dtpkDate->setYmd(u"20261212"_s);
    {
        MsgBoxScript script;
        // No line is marked as carried yet, so the closing message is the only box; with a marked
        // line a question comes first, as in the next test.
        w->btnAllTransClick();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, u"데이타를 이송하였습니다."_s);
    }
    // A single NULL among the joined columns would make the whole text NULL, so this also proves
    // that each of them was filled.
    EXPECT_EQ(server(
                  u"select site_scode || smno || smccode || smchk || smmid || smscode || smplace "
                  "|| smrefer1 || smsucode from supmast where site_member_mid = $1"_s),
              u"$$$$0001C0013BUILDERXS01현장현장 반입##########"_s);
    // 3015 + 250 + 333 = 3598; the tax drops its fraction.
    EXPECT_EQ(server(
                  u"select (smkumk = 3598 and smvat = 359 and smtkumk = 3957)::text from supmast "
                  "where site_member_mid = $1"_s),
              u"true"_s);
    EXPECT_EQ(
        server(
            u"select string_agg(sdsno || ':' || stitem_stcode || ':' || sdqty || ':' || sdkumk, ',' "
            "order by sdsno) from supdetail where supmast_site_member_mid = $1"_s),
        u"1:000000000001:3:3015,2:000000000002:2.5:250.0,3:000000000003:1:333"_s);
    // Remarks and brands as typed.
    EXPECT_EQ(
        server(
            u"select sdremark || '|' || sdbrand from supdetail where supmast_site_member_mid = $1 "
            "and sdsno = 2"_s),
        u"it's \"A\"|KS"_s);
    // Each link ties an estimate line, with the source's site S01, to the line of the same number
    // in statement $$$$ 0001.
    EXPECT_EQ(
        server(u"select string_agg(rpsno || '>' || rnsno || ':' || rpscode || rnscode || rnno, ',' "
               "order by rpsno) from relslip where rmid = $1 and slipkind_slcode = '08'"_s),
        u"1>1:S01$$$$0001,2>2:S01$$$$0001,3>3:S01$$$$0001"_s);
    EXPECT_EQ(server(u"select string_agg(edchk, '' order by edsno) from estdetail "
                     "where estmast_member_mid = $1"_s),
              u"111"_s);

    // Again, for the first and third lines only: the statement's lines keep the rows' places.
    TfrmTnsSlip *again = open();
    ASSERT_TRUE(again);
    // Set before the number is read: numbers are drawn per day, and this day already has 0001 from
    // the first transfer.
    again->dtpkDate->setYmd(u"20261212"_s);
    EXPECT_EQ(again->edtNo->text(), u"0002"_s);
    ASSERT_TRUE(again->cdstSource.locate(u"sno"_s, {1}));
    ASSERT_TRUE(again->setTransferQuantity(u"2"_s));
    ASSERT_TRUE(again->cdstSource.locate(u"sno"_s, {3}));
    ASSERT_TRUE(again->setTransferQuantity(u"1"_s));
    {
        MsgBoxScript script;
        again->btnSelTransClick();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, u"데이터를 전송하였습니다."_s);
    }
    EXPECT_EQ(server(
                  u"select string_agg(sdsno || ':' || sdqty || ':' || sdkumk, ',' order by sdsno) "
                  "from supdetail where supmast_site_member_mid = $1 and supmast_smno = '0002'"_s),
              u"1:2:2010,3:1:333"_s);
    // 2 * 1005 + 333 = 2343; a tenth is 234.3, and the fraction is dropped.
    EXPECT_EQ(
        server(
            u"select (smkumk = 2343 and smvat = 234)::text from supmast where site_member_mid = $1 "
            "and smno = '0002'"_s),
        u"true"_s);
    // Three links from the first transfer and two from the second: carrying a line again adds a
    // link instead of replacing the old one.
    EXPECT_EQ(server(u"select count(*) from relslip where rmid = $1"_s), u"5"_s);
}

TEST_F(TnsSlip, CarryingAgainAsksAndRefusesTooMuch)
{
    // Only the flag is set, with no statement or link behind it: edchk alone decides whether a
    // line counts as carried.
    ASSERT_TRUE(company.db.exec(u"update estdetail set edchk = '1' where estmast_member_mid = $1 "
                                "and edsno = 2"_s,
                                {company.mid}));
    TfrmTnsSlip *w = open();
    ASSERT_TRUE(w);
    {
        // More than the line holds is refused.
        MsgBoxScript script;
        ASSERT_TRUE(w->cdstSource.locate(u"sno"_s, {1}));
        EXPECT_FALSE(w->setTransferQuantity(u"4"_s));
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, u"전송수량이 맞지 않습니다. 전송할 수 없습니다"_s);
    }
    {
        // Nothing typed: nothing carried.
        MsgBoxScript script;
        // The refused 4 was not kept, so the window still finds no quantity typed.
        w->btnSelTransClick();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, u"전송할 수량을 입력하십시요!"_s);
    }
    {
        // "No" carries only the lines not carried before.
        MsgBoxScript script;
        script.answer(IDNO);
        w->btnAllTransClick();
        ASSERT_EQ(script.shown().size(), 2);
        EXPECT_EQ(script.shown()[0].caption, u"전체이송"_s);
    }
    EXPECT_EQ(server(u"select string_agg(sdsno::text, ',' order by sdsno) from supdetail "
                     "where supmast_site_member_mid = $1"_s),
              u"1,3"_s);
}

// A line the server refuses half-way leaves no statement, line, link or flag behind.
TEST_F(TnsSlip, FailureHalfWayLeavesNothing)
{
    CarryTarget target;
    target.scode = u"$$$$"_s;
    target.date = u"20261212"_s;
    target.ccode = u"C001"_s;
    CarryLine good;
    good.place = 0;
    good.sno = u"1"_s;
    good.stcode = u"000000000001"_s;
    good.icode = u"000"_s;
    good.qty = Decimal(3);
    good.upr = Decimal(1005);
    CarryLine bad = good;
    bad.place = 1;
    bad.sno = u"2"_s;
    bad.stcode = u"000000000002"_s;
    bad.remark = QString(60, u'가');   // longer than the statement's remark column
    // The good line stands first, so the refused one is met when there is already something to
    // undo. If the transfer were not undone as a whole, a header or the first line would remain.
    auto r = carrySlip(host.SQLConnection(), company.mid, estimateSource(), target, {good, bad});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(server(u"select count(*) from supmast where site_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from supdetail where supmast_site_member_mid = $1"_s),
              u"0"_s);
    EXPECT_EQ(server(u"select count(*) from relslip where rmid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select string_agg(edchk, '' order by edsno) from estdetail "
                     "where estmast_member_mid = $1"_s),
              u"000"_s);
}

// A statement saved meanwhile under the next number is left alone: the transfer draws again.
TEST_F(TnsSlip, ExistingStatementIsNeverOverwritten)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smchk, "
        "smman) values ($1, '$$$$', '20261212', '0001', '##########', 'C002', '1', '다른사람')"_s,
        {company.mid}));
    // The counter still says nothing was drawn for the day.
    ASSERT_TRUE(company.db.exec(u"delete from korvo_numbering where mid = $1"_s, {company.mid}));
    CarryTarget target;
    target.scode = u"$$$$"_s;
    target.date = u"20261212"_s;
    target.ccode = u"C001"_s;
    CarryLine line;
    line.sno = u"1"_s;
    line.stcode = u"000000000001"_s;
    line.icode = u"000"_s;
    line.qty = Decimal(1);
    line.upr = Decimal(10);
    // With the counter row gone, the next number drawn for the day would be 0001, which is taken;
    // the result 0002 shows that carrySlip moves on to a free one.
    auto r = carrySlip(host.SQLConnection(), company.mid, estimateSource(), target, {line});
    ASSERT_TRUE(r.ok()) << qPrintable(r.error().message);
    EXPECT_EQ(r->number, u"0002"_s);
    // Customer, state and name are still those inserted above. The transfer is for C001, so an
    // overwritten row would show that code instead of C002.
    EXPECT_EQ(server(u"select smccode || smchk || smman from supmast where site_member_mid = $1 "
                     "and smno = '0001'"_s),
              u"C0021다른사람"_s);
}

}   // namespace
}   // namespace korvo
