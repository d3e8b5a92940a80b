// The statement window's statements against the local network: history, the fresh state check,
// the side rows of a statement delete and delivery against order.
#include "platform/data/connection.h"
#include "platform/data/serversettings.h"
#include "sales/inpsup_data.h"
#include "sales/inpsup_rules.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace korvo {
namespace {

// Fixture for tests that seed rows with plain SQL over `m1`, call the sales functions through
// `conn`, and mostly read the outcome back over `m1`, so the checks do not rely on the code under
// test. The seeded member-side rows carry `mid`, drawn anew for each test, and the queries filter
// on it.
class SupData : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running. The key names statement
    // 20240305/0001; tests move to another statement of that day by changing only `key.no`.
    void SetUp() override
    {
        ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
        ASSERT_TRUE(korvo::test::openAsMember(conn, mid, net().member1));
        key.mid = mid;
        // Must equal the site code the helpers below write literally into their inserts, or the
        // key finds no row.
        key.scode = u"$$$$"_s;
        key.date = u"20240305"_s;
        key.no = u"0001"_s;
    }

    // Stores a header whose total is 300 whatever lines follow. An empty `basecode` goes in as
    // NULL, not as an empty string. A failed ASSERT leaves only this helper, so the calling test
    // runs on.
    void statement(const QString &no, const QString &state, const QString &basecode = {},
                   const QString &date = u"20240305"_s)
    {
        ASSERT_TRUE(m1.exec(u"insert into supmast (site_member_mid, site_scode, smdate, smno, "
                            "smsucode, smccode, smchk, basecode, smmid, smscode, smkumk) "
                            "values ($1, '$$$$', $2, $3, '##########', 'C1', $4, $5, 'BUYER', "
                            "'B01', 300)"_s,
                            {mid, date, no, state,
                             basecode.isEmpty() ? std::nullopt : std::optional(basecode)}))
            << qPrintable(m1.error());
    }
    // The server works out the line amount from quantity and price; the casts are there because
    // both arrive as text. The header's total is not touched.
    void line(const QString &no, int sno, int seq, const QString &qty, const QString &upr,
              const QString &date = u"20240305"_s)
    {
        ASSERT_TRUE(m1.exec(u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, "
                            "supmast_smdate, supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, "
                            "sdqty, sdupr, sdkumk) values ($1, '$$$$', $2, $3, $4, $5, "
                            "'000000000001', '000', $6::numeric, $7::numeric, "
                            "$6::numeric * $7::numeric)"_s,
                            {mid, date, no, QString::number(sno), QString::number(seq), qty, upr}))
            << qPrintable(m1.error());
    }

    PgSession m1{net().member1};
    QString mid = uniqueId(u"sd"_s);
    Connection conn{ServerSettings::load(net().settingsFile)};
    SupKey key;
};

TEST_F(SupData, HistoryAndConfirmation)
{
    statement(u"0001"_s, u"1"_s);
    line(u"0001"_s, 1, 1, u"3"_s, u"100"_s);
    // With this line the amounts are 3 x 100 + 2 x 50 = 400, which replaces the header's seeded
    // 300 below; 40 of tax makes 440.
    line(u"0001"_s, 2, 2, u"2"_s, u"50"_s);
    // The header states its lines, as every store writes it (the history is held to it).
    ASSERT_TRUE(m1.exec(u"update supmast set smkumk = 400, smvat = 40, smtkumk = 440 "
                        "where site_member_mid = $1"_s,
                        {mid}));
    // The starting point: no history yet, and state '1' does not count as confirmed.
    EXPECT_FALSE(supHasHistory(conn, key).value());
    EXPECT_FALSE(fConfirmed(conn, key).value());

    ASSERT_TRUE(supWriteHistory(conn, key, u"KIM1"_s).ok());
    EXPECT_TRUE(supHasHistory(conn, key).value());
    // One joined string checks three columns: user `KIM1`, state `1` and total `400`.
    EXPECT_EQ(
        m1.value(u"select smupdateid || smchk || smkumk from sup2mast where site_member_mid = $1"_s,
                 {mid}),
        u"KIM11400"_s);
    // A history line without an update date would fall out of the count, so 2 shows that both
    // lines were copied and dated.
    EXPECT_EQ(m1.value(u"select count(*) || ':' || min(sduserid) from sup2detail "
                       "where supmast_site_member_mid = $1 and sdupdatedate is not null"_s,
                       {mid}),
              u"2:KIM1"_s);

    // The buyer confirms meanwhile: the fresh check sees it.
    ASSERT_TRUE(m1.exec(u"update supmast set smchk = '0' where site_member_mid = $1"_s, {mid}));
    EXPECT_TRUE(fConfirmed(conn, key).value());
    key.no = u"0009"_s;
    // No statement 0009 exists; the answer is a plain false.
    EXPECT_FALSE(fConfirmed(conn, key).value());
}

TEST_F(SupData, DeleteSideRowsReopensTheOrderRequestForTheLastStatement)
{
    // Order date and number joined: 20240301 and 0003. Both statements and the order carry it,
    // which ties them together.
    const QString base = u"202403010003"_s;
    statement(u"0001"_s, u"3"_s, base);
    statement(u"0002"_s, u"3"_s, base);
    ASSERT_TRUE(m1.exec(u"insert into ord2mast (site_member_mid, site_scode, omdate, omno, ommid, "
                        "omscode, basecode) values ($1, '$$$$', '20240301', '0003', 'BUYER', "
                        "'B01', $2)"_s,
                        {mid, base}));
    // The line starts flagged '1' so that a reset to '0' can be seen.
    ASSERT_TRUE(m1.exec(u"insert into ord2detail (ordmast_site_member_mid, ordmast_site_scode, "
                        "ordmast_omdate, ordmast_omno, odsno, odseq, stitem_stcode, odqty, odchk) "
                        "values ($1, '$$$$', '20240301', '0003', 1, 1, '000000000001', 10, '1')"_s,
                        {mid}));
    ASSERT_TRUE(m1.exec(u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtgubn) "
                        "values ($1, '12', '$$$$', '20240305', '0001', '1')"_s,
                        {mid}));
    // Repeats the order's `basecode`, `omscode` and `ommid` as inserted above.
    const SupOrigin origin{base, u"B01"_s, u"BUYER"_s};
    auto odchk = [&] {
        return m1.value(u"select odchk from ord2detail where ordmast_site_member_mid = $1"_s,
                        {mid});
    };

    // Another statement of the same order request remains: the flags stay.
    ASSERT_TRUE(supDeleteSideRows(conn, key, origin).ok());
    // The slip row goes even though the order's flags stay.
    EXPECT_EQ(m1.value(u"select count(*) from taxrslip where trmid = $1"_s, {mid}), u"0"_s);
    EXPECT_EQ(odchk(), u"1"_s);

    // The side rows are handled while the header still exists, so the test removes the header
    // itself. Otherwise 0001 would still count as another statement of the order when 0002 is
    // handled.
    ASSERT_TRUE(
        m1.exec(u"delete from supmast where site_member_mid = $1 and smno = '0001'"_s, {mid}));
    key.no = u"0002"_s;
    ASSERT_TRUE(supDeleteSideRows(conn, key, origin).ok());
    EXPECT_EQ(odchk(), u"0"_s);
}

// An order of 10 is met by 4 on 3 March and 3 on the key's statement of 5 March; a later statement
// of 1 must be left out.
TEST_F(SupData, DeliveryAgainstOrder)
{
    const QString base = u"202403010003"_s;
    ASSERT_TRUE(m1.exec(u"insert into meitem (member_mid, stitem_stcode, stname, stsize, stunit) "
                        "values ($1, '000000000001', '철근', 'D10', 'EA')"_s,
                        {mid}));
    ASSERT_TRUE(m1.exec(u"insert into ord2mast (site_member_mid, site_scode, omdate, omno, ommid, "
                        "omscode, basecode) values ($1, '$$$$', '20240301', '0003', 'BUYER', "
                        "'B01', $2)"_s,
                        {mid, base}));
    ASSERT_TRUE(m1.exec(u"insert into ord2detail (ordmast_site_member_mid, ordmast_site_scode, "
                        "ordmast_omdate, ordmast_omno, odsno, odseq, stitem_stcode, odicode, "
                        "odqty, odupr) values ($1, '$$$$', '20240301', '0003', 1, 1, "
                        "'000000000001', '000', 10, 500)"_s,
                        {mid}));
    // Same number as the next statement but another date, so only the date tells the two apart.
    statement(u"0001"_s, u"3"_s, base, u"20240303"_s);
    line(u"0001"_s, 1, 1, u"4"_s, u"500"_s, u"20240303"_s);
    statement(u"0001"_s, u"3"_s, base);
    line(u"0001"_s, 1, 1, u"3"_s, u"480"_s);
    statement(u"0002"_s, u"3"_s, base);   // after the current one: not listed
    line(u"0002"_s, 1, 1, u"1"_s, u"480"_s);

    auto view = supOrdSupView(conn, key, SupOrigin{base, u"B01"_s, u"BUYER"_s});
    ASSERT_TRUE(view.ok()) << qPrintable(view.error().message);
    // Each slip is date plus number, the earlier one first and the key's own last.
    EXPECT_EQ(view->slips, (QStringList{u"202403030001"_s, u"202403050001"_s}));
    ASSERT_EQ(view->rows.rowCount(), 1);
    const QueryResult &rows = view->rows;
    auto at = [&](const char *name) {
        return Decimal::fromText(rows.text(0, rows.columnIndex(QString::fromLatin1(name))));
    };
    EXPECT_EQ(rows.text(0, rows.columnIndex(u"stname"_s)), u"철근"_s);
    EXPECT_EQ(at("odqty"), Decimal(10));
    // The digit in a column name is the position in `slips`: `qty0` belongs to 202403030001,
    // `qty1` to 202403050001.
    EXPECT_EQ(at("qty0"), Decimal(4));
    EXPECT_EQ(at("qty1"), Decimal(3));
    // The statement's own price, not the order's 500.
    EXPECT_EQ(at("upr1"), Decimal(480));
    // 10 - 4 - 3 = 3; counting statement 0002 as well would give 2.
    EXPECT_EQ(at("janqty"), Decimal(3));
}

TEST_F(SupData, CustomerSitesComeFromTheCentralDatabase)
{
    PgSession base{net().base};
    const QString builder = uniqueId(u"sb"_s);
    // Stored both as the builder's `eno` and as customer C1's `cno`; this shared number is what
    // links the customer to the builder's sites.
    const QString cno = u"9"_s + builder.right(8);
    ASSERT_TRUE(
        base.exec(u"insert into enter (member_mid, eno, ename) values ($1, $2, '튼튼건설')"_s,
                  {builder, cno}));
    ASSERT_TRUE(base.exec(u"insert into site (member_mid, scode, sname, scuse) values "
                          "($1, 'B01', '송도현장', '0'), ($1, 'B02', '폐쇄현장', '1')"_s,
                          {builder}));
    // C2 has a number that matches no company seeded here, so it must add no rows.
    ASSERT_TRUE(m1.exec(u"insert into customer (member_mid, ccode, cname, cno) values "
                        "($1, 'C1', '튼튼건설', $2), ($1, 'C2', '일반고객', '000-00-00000')"_s,
                        {mid, cno}));
    // Runs on the member connection, with the central database passed as an argument. The
    // `coalesce` keeps a NULL `scuse` from turning the whole joined text into NULL, and the
    // ordering fixes which row comes first.
    auto rows = conn.query(u"select ccode || scode || coalesce(scuse, '') from "
                           "korvo_customer_sites($1, $2) order by 1"_s,
                           {net().base, mid});
    ASSERT_TRUE(rows.ok()) << qPrintable(rows.error().message);
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->text(0, 0), u"C1B010"_s);
    // C1, B02 and `scuse` 1: a site with that flag is still returned, flag included.
    EXPECT_EQ(rows->text(1, 0), u"C1B021"_s);
    base.exec(u"delete from site where member_mid = $1"_s, {builder});
    base.exec(u"delete from enter where member_mid = $1"_s, {builder});
}

}   // namespace
}   // namespace korvo
