// The material transfer into slips against the local network, with the kit's test windows.
#include "app/core/dmbase1.h"
#include "app/kit/transfer.h"
#include "platform/data/dataaccess.h"
#include "tests/app/entry_fixture.h"
#include "tests/support/entryaccess.h"

using namespace Qt::StringLiterals;
using korvo::test::EntryFixture;
using korvo::test::TestEntryForm;

namespace {

// One row to be picked. The amount is not given here, since `picks` has the server multiply
// quantity by price.
struct Pick
{
    QString code, name;
    int qty, upr;
};

// The pick list: rows of tm_sel_stitem for the company's user, as the picker reads them.
struct TransferFixture : EntryFixture
{
    korvo::ClientDataSet pickList;

    // Numbers the rows from 1 in the order given and opens the list over them. A failed ASSERT
    // leaves only this function, not the calling test, so the test itself goes on.
    void picks(const QList<Pick> &rows)
    {
        int seq = 0;
        for (const Pick &p : rows) {
            ++seq;
            ASSERT_TRUE(company.db.exec(
                u"insert into tm_sel_stitem(tm_mid, tm_uid, tmseq, tmstcode, tmstname, tmicode,"
                " tmsno, tmqty, tmupr, tmkumk) values ($1, 'U1', $2::numeric, $3, $4, '000', 1,"
                " $5::numeric, $6::numeric, $5::numeric * $6::numeric)"_s,
                {company.mid, QString::number(seq), p.code, p.name, QString::number(p.qty),
                 QString::number(p.upr)}))
                << company.db.error().toStdString();
        }
        // Ordered by tmseq, so the transfer meets the picks in the order the test listed them,
        // which the expected line numbers rely on.
        auto opened = korvo::openDataSet(
            pickList, company.ctx.sckiTotal, u"dstpFind1"_s,
            u"select * from tm_sel_stitem where tm_mid = :mid and tm_uid = :uid order by tmseq"_s,
            {{u"mid"_s, company.mid}, {u"uid"_s, u"U1"_s}});
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        pickList.setReadOnly(false);
    }

    // Takes field names from the window's slip kind and key values from its boxes as they are now,
    // so the window must show the intended slip before this is called.
    korvo::ViwItemArgs args(TestEntryForm *w, int initialOrder)
    {
        const korvo::SlipKind &k = w->kind();
        korvo::ViwItemArgs a;
        // Unused places in the kind's key are left out, so the joined names hold no empty entry.
        QStringList key;
        for (const QString &c : k.lineKey)
            if (!c.isEmpty())
                key << c;
        a.keyFields = key.join(u';');
        // The values must follow the order of `keyFields`: member, warehouse where the kind has
        // one, day, number. A supdetail line has all four, while estdetail is keyed without a
        // warehouse. The number stays empty when no slip is loaded.
        a.keyValues = {company.mid};
        if (k.hasWarehouseKey())
            a.keyValues << w->box(u"edtScode"_s)->text();
        a.keyValues << w->dayText() << w->box(u"edtNo"_s)->text();
        a.warehouse = w->box(u"edtScode"_s)->text();
        a.initialOrder = initialOrder;
        a.seqField = k.displayOrder;
        a.itemField = k.material;
        a.qtyField = k.quantity;
        a.uprField = k.price;
        a.kumkField = k.amount;
        a.icodeField = k.costItem;
        a.snoField = k.lineNo;
        // Points at the window's own line dataset, so the window has to outlive the transfer.
        a.target = &korvo::test::entry(*w).cdstDetail;
        return a;
    }

    // Each row becomes one string with its columns joined by a slash, as in 6/11/000000000001/2.
    // The member id is the only parameter, so the statement must use $1 and no other.
    QStringList lines(const QString &sql)
    {
        QStringList out;
        for (const QStringList &row : company.db.query(sql, {company.mid}))
            out << row.join(u'/');
        return out;
    }
};

}   // namespace

TEST(MaterialTransfer, ThreePicksFollowTheLastLineAndTheInitialOrder)
{
    TransferFixture f;
    QList<std::tuple<QString, int, int>> five;
    // Five lines of 1 at 100 put 500 in the slip before the transfer.
    for (int i = 0; i < 5; ++i)
        five.append({u"000000000001"_s, 1, 100});
    f.statement(u"$$$$"_s, u"20261211"_s, u"0001"_s, five);
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(korvo::test::entry(*w).cdstDetail.recordCount(), 5);
    // The amounts are 10000, 90000 and 900000, together 1000000. With the 500 already there the
    // header must end at 1000500.
    f.picks({{u"000000000001"_s, u"시멘트"_s, 2, 5000},
             {u"000000000002"_s, u"모래"_s, 3, 30000},
             {u"000000000003"_s, u"철근"_s, 1, 900000}});

    korvo::MsgBoxScript script;
    script.answer(korvo::IDYES);
    korvo::MaterialTransfer transfer(f.company.ctx, f.host, f.args(w, 10));
    EXPECT_TRUE(transfer.pSlipTrans(f.pickList, false));
    // A statement that holds the material gets another line without a question.
    EXPECT_EQ(script.shown().size(), 1);
    // Line numbers go on from the five existing ones as 6, 7 and 8, while the display order counts
    // from the initial order 10 as 11, 12 and 13. The two sequences are independent.
    EXPECT_EQ(f.lines(
                  u"select sdsno::integer, sdseq::integer, stitem_stcode, sdqty::integer from"
                  " supdetail where supmast_site_member_mid = $1 and sdsno > 5 order by sdsno"_s),
              (QStringList{u"6/11/000000000001/2"_s, u"7/12/000000000002/3"_s,
                           u"8/13/000000000003/1"_s}));
    // The window applied each line and moved the header's totals.
    EXPECT_EQ(f.value(u"select smkumk::integer from supmast where site_member_mid = $1"_s),
              u"1000500"_s);
    EXPECT_GT(f.host.progressPeak(), 0);
}

TEST(MaterialTransfer, EstimateAsksYesReplacesNoAppendsCancelSkips)
{
    TransferFixture f;
    ASSERT_TRUE(
        f.company.db.exec(u"insert into estmast(member_mid, emdate, emno, emccode, emchk) values"
                          " ($1, '20261211', '0001', 'C001', '3')"_s,
                          {f.company.mid}));
    // The one existing line has the same material and cost item as the picks below, which is what
    // raises the question for each of them.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into estdetail(estmast_member_mid, estmast_emdate, estmast_emno, edsno, edseq,"
        " stitem_stcode, edicode, edqty, edupr, edkumk) values ($1, '20261211', '0001', 1, 1,"
        " '000000000001', '000', 1, 5000, 5000)"_s,
        {f.company.mid}));
    TestEntryForm *w = f.open(8);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(korvo::test::entry(*w).cdstDetail.recordCount(), 1);
    // The picks differ only in quantity, so the quantities 7, 8 and 9 tell afterwards which pick
    // ended in which line.
    f.picks({{u"000000000001"_s, u"시멘트"_s, 7, 5000},
             {u"000000000001"_s, u"시멘트"_s, 8, 5000},
             {u"000000000001"_s, u"시멘트"_s, 9, 5000}});

    korvo::MsgBoxScript script;
    // The first Yes starts the transfer, and the other three answers go to the picks in order: Yes
    // for 7, No for 8, Cancel for 9.
    script.answer(korvo::IDYES).answer(korvo::IDYES).answer(korvo::IDNO).answer(korvo::IDCANCEL);
    korvo::MaterialTransfer transfer(f.company.ctx, f.host, f.args(w, 0));
    // Cancel at the duplicate question drops that pick only, so the transfer as a whole still
    // succeeds.
    EXPECT_TRUE(transfer.pSlipTrans(f.pickList, false));
    ASSERT_EQ(script.shown().size(), 4);
    EXPECT_EQ(script.shown().at(1).caption, u"전송하려는 전표에 같은자재가 이미 존재합니다."_s);
    EXPECT_TRUE(script.shown().at(1).text.startsWith(u"시멘트(000000000001)/000\r\r"_s));
    EXPECT_EQ(f.lines(u"select edsno::integer, edqty::integer from estdetail"
                      " where estmast_member_mid = $1 order by edsno"_s),
              (QStringList{u"1/7"_s, u"2/8"_s}));
    EXPECT_EQ(script.unusedAnswers(), 0);
}

TEST(MaterialTransfer, AMissingSlipIsAskedForAndCreated)
{
    TransferFixture f;
    f.company.ctx.signIn.gsServerDate = u"20261113"_s;
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(korvo::test::entry(*w).cdstMast.isEmpty());
    // With no slip loaded, the header to be created has to draw on these boxes; W2 turns up in the
    // new line's key below.
    w->box(u"edtScode"_s)->setText(u"W2"_s);
    w->box(u"edtCustCode"_s)->setText(u"C002"_s);
    f.picks({{u"000000000002"_s, u"모래"_s, 4, 30000}});
    // Taken once, with the number box still empty, and used for both transfers. The refused
    // attempt must therefore leave the pick list fit for a second run.
    const korvo::ViwItemArgs args = f.args(w, 0);
    ASSERT_TRUE(args.keyValues.last().isEmpty());

    {
        // The inner scope ends this script before the next one starts, so the answers and messages
        // of the two attempts stay apart.
        korvo::MsgBoxScript script;
        script.answer(korvo::IDNO);
        korvo::MaterialTransfer refused(f.company.ctx, f.host, args);
        EXPECT_FALSE(refused.pSlipTrans(f.pickList, false));
        EXPECT_EQ(script.texts().last(), u"사용자가 작업을 취소하였습니다!"_s);
    }
    korvo::MsgBoxScript script;
    script.answer(korvo::IDYES).answer(korvo::IDYES).answer(korvo::IDYES);
    korvo::MaterialTransfer transfer(f.company.ctx, f.host, args);
    EXPECT_TRUE(transfer.pSlipTrans(f.pickList, false));
    EXPECT_EQ(script.shown().at(0).caption, u"작업확인"_s);
    // The number is only known once the slip is created, so the test reads it back, checks its
    // four characters and builds the expected row from it.
    const QString number = transfer.number();
    EXPECT_EQ(number.size(), 4);
    EXPECT_EQ(f.lines(u"select supmast_site_scode, supmast_smno, sdqty::integer from supdetail"
                      " where supmast_site_member_mid = $1"_s),
              (QStringList{u"W2/"_s + number + u"/4"_s}));
}

TEST(MaterialTransfer, AClosedSlipIsRefused)
{
    TransferFixture f;
    f.statement(u"$$$$"_s, u"20200105"_s, u"0001"_s, {});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    // Moves the window to the slip of 20200105, so that `args` picks up that day and number.
    w->openAt(u"$$$$"_s, QString(), u"20200105"_s, u"0001"_s);
    f.picks({{u"000000000002"_s, u"모래"_s, 4, 30000}});
    // No answer is prepared: the refusal has to come before any question, and its notice is the
    // only box expected.
    korvo::MsgBoxScript script;
    korvo::MaterialTransfer transfer(f.company.ctx, f.host, f.args(w, 0));
    EXPECT_FALSE(transfer.pSlipTrans(f.pickList, false));
    EXPECT_EQ(script.texts(),
              QStringList{u"전송받는 전표가 이미 마감 처리된 전표입니다. 전송할 수 없습니다"_s});
    // The slip was set up without lines, so a count of zero shows that the refusal wrote nothing.
    EXPECT_EQ(f.value(u"select count(*) from supdetail where supmast_site_member_mid = $1"_s),
              u"0"_s);
}

TEST(MaterialTransfer, CustomerPriceRowsGetAMemberMaterialDrawnOnTheServer)
{
    TransferFixture f;
    f.statement(u"$$$$"_s, u"20261211"_s, u"0001"_s, {});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    // A standard material the member does not handle yet, and one it has under another code.
    f.picks({{u"900000000001"_s, u"벽돌's"_s, 10, 300}, {u"900000000002"_s, u"모래"_s, 1, 1}});
    // Size and unit are filled in for the second pick so that it matches a material the member
    // already has, although its code differs.
    ASSERT_TRUE(f.company.db.exec(u"update tm_sel_stitem set tmstsize = '1㎥', tmstunit = '㎥'"
                                  " where tm_mid = $1 and tmseq = 2"_s,
                                  {f.company.mid}));
    // The update went straight to the table after `picks` had opened the list, so the list is
    // opened again to read the new size and unit.
    ASSERT_TRUE(f.pickList.open().ok());
    korvo::MsgBoxScript script;
    script.answer(korvo::IDYES);
    korvo::MaterialTransfer transfer(f.company.ctx, f.host, f.args(w, 0));
    // With true the picked codes are those of standard materials, which must be turned into the
    // member's own codes before lines are written.
    EXPECT_TRUE(transfer.pSlipTrans(f.pickList, true));
    // The two codes are joined: the member's new code 000000000004, then the standard code
    // 900000000001 it came from. The apostrophe in the name must reach the table as one character;
    // it is doubled only in this SQL text.
    EXPECT_EQ(f.value(u"select stitem_stcode || macode from meitem where member_mid = $1"
                      " and stname = '벽돌''s'"_s),
              u"000000000004900000000001"_s);
    // The first line uses the newly made code. The second uses the existing 000000000002 in place
    // of the picked 900000000002, so no second copy of that material is used.
    EXPECT_EQ(f.lines(u"select stitem_stcode from supdetail where supmast_site_member_mid = $1"
                      " order by sdsno"_s),
              (QStringList{u"000000000004"_s, u"000000000002"_s}));
}
