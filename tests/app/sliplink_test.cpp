// Slip kinds, slip-line links and the line delete's link clean-up.
#include "app/kit/sliplink.h"
#include "platform/data/dataaccess.h"
#include "tests/app/entry_fixture.h"

using namespace Qt::StringLiterals;

// Reaches the kinds by code, by header table and by line table, without opening a company, so a
// failure here lies in the kinds themselves and not in stored data.
TEST(SlipKinds, OneRowPerKindAndThePrefixesOfTheLinks)
{
    // The codes are gathered in the order slipKinds() gives them, so a missing, doubled or moved
    // kind fails the comparison alike.
    QList<int> codes;
    for (const korvo::SlipKind &k : korvo::slipKinds())
        codes << k.code;
    EXPECT_EQ(codes, (QList<int>{7, 8, 11, 12, 13, 14, 15, 17, 18, 24}));
    const korvo::SlipKind *sup = korvo::slipKindByHeader(u"SUPMAST"_s);
    // The lookup gives back a pointer, so the test has to stop here on null before it reads
    // through it.
    ASSERT_NE(sup, nullptr);
    // The order of the key columns matters as much as their names: member, site code, date,
    // number. Index 1 is the site code's place, which the checks on kinds 8 and 12 read below.
    EXPECT_EQ(sup->lineKey, (QStringList{u"supmast_site_member_mid"_s, u"supmast_site_scode"_s,
                                         u"supmast_smdate"_s, u"supmast_smno"_s}));
    EXPECT_EQ(sup->lineProvider, u"dstpSUPD"_s);
    // Kind 8 keeps an empty name at index 1 instead of a shorter list, so date and number do not
    // move up. Code that builds a condition from lineKey has to expect a blank name there.
    EXPECT_EQ(korvo::slipKind(8)->lineKey.at(1), QString());
    EXPECT_TRUE(korvo::slipKind(7)->price.isEmpty());
    EXPECT_EQ(korvo::slipKindByLine(u"favdetail"_s)->lineKey.at(1), u"favmast_fmscode"_s);

    // Kind 14 is in the list above but has no prefix, while 25 and 0 are not in the list at all.
    // Both cases must give an empty text and not fail.
    const struct
    {
        int kind;
        const char16_t *longForm, *shortForm;
    } prefixes[] = {{7, u"fav", u"f"},  {8, u"est", u"e"},  {11, u"ord", u"o"},
                    {12, u"sup", u"s"}, {13, u"war", u"w"}, {24, u"tax", u"t"},
                    {14, u"", u""},     {25, u"", u""},     {0, u"", u""}};
    for (const auto &p : prefixes) {
        EXPECT_EQ(korvo::fSlipPrefix(p.kind, true), QString::fromUtf16(p.longForm)) << p.kind;
        EXPECT_EQ(korvo::fSlipPrefix(p.kind, false), QString::fromUtf16(p.shortForm)) << p.kind;
    }
    // The code is padded to two digits, 7 to "07", which is the form the relslip rows below hold
    // in slipkind_slcode.
    EXPECT_EQ(korvo::slipKindText(7), u"07"_s);
    EXPECT_EQ(korvo::slipKindText(12), u"12"_s);
}

// Two links are written through one open data set and read back with a query of their own, so the
// checks see what reached the table and not what the data set holds in memory.
TEST(SlipLink, WritesTheColumnsOfEachSideAndReportsARefusal)
{
    korvo::test::Company company;
    ASSERT_TRUE(company.ok());
    korvo::ClientDataSet links;
    auto opened =
        korvo::openDataSet(links, company.ctx.sckiTotal, u"dstpRelslip"_s,
                           u"select * from relslip where rmid = :mid"_s, {{u"mid"_s, company.mid}});
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    // The same set is handed to all three pSlipLink calls, so it is made writable once, before the
    // first of them.
    links.setReadOnly(false);

    // Estimate (08) into statement (12): the estimate side takes the customer, not the
    // sub-contract code; the statement side both, a blank one as "##########".
    ASSERT_TRUE(korvo::pSlipLink(company.ctx, 8,
                                 {u"S1"_s, u"20261201"_s, u"0001"_s, u"  "_s, u"C001"_s,
                                  u"000000000001"_s, u"000"_s},
                                 3, 12,
                                 {u"$$$$"_s, u"20261202"_s, u"0002"_s, QString(), u"C001"_s,
                                  u"000000000001"_s, u"000"_s},
                                 7, links)
                    .ok());
    // Request for quotation (07) into order (11): the request side takes the sub-contract code.
    ASSERT_TRUE(korvo::pSlipLink(company.ctx, 7,
                                 {u"$$$$"_s, u"20261201"_s, u"0003"_s, u"SUB1"_s, u"C002"_s,
                                  u"000000000002"_s, u"000"_s},
                                 1, 11,
                                 {u"$$$$"_s, u"20261203"_s, u"0004"_s, u"SUB1"_s, u"C002"_s,
                                  u"000000000002"_s, u"000"_s},
                                 1, links)
                    .ok());
    // A null comes back as '-', which keeps it apart from the "##########" written for a blank
    // code. The casts drop any decimals from the line numbers, and the order puts 07 first
    // although it was written second.
    const auto rows = company.db.query(
        u"select slipkind_slcode, coalesce(rpsucode, '-'), coalesce(rpccode, '-'), rpsno::integer,"
        " slipkind_slcode_rnkind, coalesce(rnsucode, '-'), coalesce(rnccode, '-'),"
        " rnsno::integer from relslip where rmid = $1 order by slipkind_slcode"_s,
        {company.mid});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].join(u'/'), u"07/SUB1/-/1/11/SUB1/C002/1"_s);
    EXPECT_EQ(rows[1].join(u'/'), u"08/-/C001/3/12/##########/C001/7"_s);

    // A row with a value its column cannot hold (a warehouse code too long) is refused and
    // nothing is written.
    const auto refused =
        korvo::pSlipLink(company.ctx, 12,
                         {QString(20, u'X'), u"20261201"_s, u"0001"_s, {}, {}, u"1"_s, u"000"_s}, 1,
                         13, {u"$$$$"_s, u"20261201"_s, u"0001"_s, {}, {}, u"1"_s, u"000"_s}, 1,
                         links);
    EXPECT_FALSE(refused.ok());
    // The two rows are the links made above; a refused row that still got through would make
    // three.
    EXPECT_EQ(company.db.value(u"select count(*) from relslip where rmid = $1"_s, {company.mid}),
              u"2"_s);
}

TEST(SlipLink, DeletingLinkedLinesFreesTheSourceLineWhenNoLinkRemains)
{
    korvo::test::Company company;
    ASSERT_TRUE(company.ok());
    auto &db = company.db;
    // The estimate line starts with edchk '1', so that the later change to '0' can be told from a
    // value that was there from the beginning.
    ASSERT_TRUE(db.exec(u"insert into estdetail(estmast_member_mid, estmast_emdate, estmast_emno,"
                        " edsno, stitem_stcode, edchk) values ($1, '20261201', '0001', 2,"
                        " '000000000001', '1')"_s,
                        {company.mid}));
    // Two statement lines were made from estimate line 2.
    for (const char16_t *sno : {u"1", u"2"}) {
        ASSERT_TRUE(db.exec(
            u"insert into relslip(rmid, slipkind_slcode, rpscode, rpdate, rpno, rpstcode, rpsno,"
            " slipkind_slcode_rnkind, rnscode, rndate, rnno, rnstcode, rnsno) values"
            " ($1, '08', 'S1', '20261201', '0001', '000000000001', 2, '12', '$$$$', '20261202',"
            " '0001', '000000000001', $2::numeric)"_s,
            {company.mid, QString::fromUtf16(sno)}));
    }
    // Asks the server anew at each call. The company has a single estimate line here, so the
    // member id is enough to find it.
    const auto edchk = [&] {
        return db.value(u"select edchk from estdetail where estmast_member_mid = $1"_s,
                        {company.mid});
    };
    // The fields are site code, date, number, item code and line number, the same values as the
    // target half of the first link.
    korvo::SlipLineRef line{u"$$$$"_s, u"20261202"_s, u"0001"_s, u"000000000001"_s, u"1"_s};
    // With the flags true, false the line is taken as the target of links: the rows are matched on
    // their rn columns and the source line behind them is looked after.
    ASSERT_TRUE(
        korvo::deleteLineLinks(company.ctx.SQLConnection, company.mid, 12, line, true, false).ok());
    EXPECT_EQ(edchk(), u"1"_s);
    line.sno = u"2"_s;
    ASSERT_TRUE(
        korvo::deleteLineLinks(company.ctx.SQLConnection, company.mid, 12, line, true, false).ok());
    EXPECT_EQ(edchk(), u"0"_s);
    EXPECT_EQ(db.value(u"select count(*) from relslip where rmid = $1"_s, {company.mid}), u"0"_s);

    // As a source: the estimate's own line delete removes the links made from it.
    ASSERT_TRUE(db.exec(
        u"insert into relslip(rmid, slipkind_slcode, rpscode, rpdate, rpno, rpstcode, rpsno,"
        " slipkind_slcode_rnkind, rnscode, rndate, rnno, rnstcode, rnsno) values"
        " ($1, '08', 'S1', '20261201', '0001', '000000000001', 2, '12', '$$$$', '20261202',"
        " '0001', '000000000001', 3)"_s,
        {company.mid}));
    ASSERT_TRUE(
        korvo::deleteLineLinks(company.ctx.SQLConnection, company.mid, 8,
                               {u"S1"_s, u"20261201"_s, u"0001"_s, u"000000000001"_s, u"2"_s},
                               false, true)
            .ok());
    EXPECT_EQ(db.value(u"select count(*) from relslip where rmid = $1"_s, {company.mid}), u"0"_s);
}
