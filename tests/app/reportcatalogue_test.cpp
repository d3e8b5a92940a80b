// The report catalogue and the print options on the member servers.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;

namespace {

// Reads the rptinfos rows already on the server and writes nothing. The first query counts rows
// that break a format rule, so "0" means that no row does.
TEST(ReportCatalogue, RowsNameTheirPrintFormAndLevels)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());

    // The levels are the key's own digits, and every category carries its name.
    EXPECT_EQ(db.value(uR"(select count(*) from rptinfos
                            where ricode <> ricode1 || ricode2 || ricode3 || ricode4
                               or length(ricode) <> 6 or riname is null or riname2 is null
                               or riname3 is null or riname4 is null
                               or risource !~ '^Q[0-9]{6}$'
                               or rifdate !~ '^[01]{4}$' or ritdate !~ '^[01]{4}$'
                               or ricselect !~ '^[01]{4}$')"_s),
              u"0"_s);
    // Distinct over number and name together: a category spelled two ways would give two rows and
    // push the count past five.
    const auto categories =
        db.query(u"select distinct ricode1, riname1 from rptinfos order by ricode1"_s);
    // An assertion, not an expectation, because rows 0 and 4 are indexed right after it.
    ASSERT_EQ(categories.size(), 5);
    EXPECT_EQ(categories[0], (QStringList{u"1"_s, u"기초"_s}));
    EXPECT_EQ(categories[4], (QStringList{u"5"_s, u"계산서"_s}));

    // The print form cannot be worked out from the report key. 207000, 207040 and 310020 all print
    // with Q307004 under different titles, and 504001 uses Q504000, so the pairs are spelled out
    // here.
    struct Row
    {
        QString ricode;
        QString risource;
        QString riname;
    } rows[] = {
        {u"101000"_s, u"Q101000"_s, u"건설사 정보"_s},
        {u"201000"_s, u"Q201000"_s, u"거래명세서"_s},
        {u"201010"_s, u"Q201010"_s, u"거래명세서"_s},
        {u"204011"_s, u"Q204011"_s, u"거래처별 납품현황"_s},
        {u"207000"_s, u"Q307004"_s, u"납품전표"_s},
        {u"207040"_s, u"Q307004"_s, u"폐기전표"_s},
        {u"301000"_s, u"Q301000"_s, u"발주서"_s},
        {u"310020"_s, u"Q307004"_s, u"견적의뢰전표"_s},
        {u"402001"_s, u"Q402001"_s, u"수불대장"_s},
        {u"504001"_s, u"Q504000"_s, u"거래처결제집계표"_s},
        {u"505000"_s, u"Q505000"_s, u"거래처별결제현황"_s},
    };
    for (const Row &r : rows) {
        // Comparing with a list of exactly one row also catches a missing key, which gives an
        // empty list, and a duplicate key, which gives two rows.
        EXPECT_EQ(db.query(u"select risource, riname from rptinfos where ricode = $1"_s,
                           {r.ricode}),
                  (QList<QStringList>{{r.risource, r.riname}}))
            << qPrintable(r.ricode);
    }

    // Every list report and document print of the catalogue's families has its row.
    const QStringList forms{u"Q101000"_s, u"Q102000"_s, u"Q102010"_s, u"Q103000"_s, u"Q201000"_s,
                            u"Q201010"_s, u"Q202000"_s, u"Q203000"_s, u"Q204000"_s, u"Q204001"_s,
                            u"Q204010"_s, u"Q204011"_s, u"Q205000"_s, u"Q205001"_s, u"Q206000"_s,
                            u"Q206001"_s, u"Q301000"_s, u"Q302000"_s, u"Q304000"_s, u"Q304001"_s,
                            u"Q304010"_s, u"Q304011"_s, u"Q305000"_s, u"Q305001"_s, u"Q306000"_s,
                            u"Q306001"_s, u"Q307000"_s, u"Q307001"_s, u"Q307010"_s, u"Q307011"_s,
                            u"Q308000"_s, u"Q308001"_s, u"Q309000"_s, u"Q309001"_s, u"Q307004"_s,
                            u"Q401000"_s, u"Q401001"_s, u"Q402000"_s, u"Q402001"_s, u"Q501000"_s,
                            u"Q502000"_s, u"Q503000"_s, u"Q504000"_s, u"Q505000"_s};
    // Only presence is checked, since several catalogue rows may share one form, as Q307004 does
    // above.
    for (const QString &form : forms) {
        EXPECT_NE(db.value(u"select count(*) from rptinfos where risource = $1"_s, {form}), u"0"_s)
            << qPrintable(form);
    }

    // The settlement reports take the trade side from the total-kind digit.
    EXPECT_EQ(db.value(uR"(select string_agg(ricode4 || riname4, ',' order by ricode)
                             from rptinfos where ricode2 in ('04', '05') and ricode1 = '5')"_s),
              u"0매입,1매출,0매입,1매출"_s);
}

// Inserts one valid option row, then two that the database must refuse, and checks that only the
// first one stays.
TEST(ReportCatalogue, OptionRowsAreKeyedByMemberAndReport)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    // The final count is taken per member, so it needs an id that has no option rows yet.
    const QString member = korvo::test::uniqueId(u"ro"_s);
    const QString insert = uR"(insert into rptoptions
        (member_mid, rptinfo_ricode, rotitle, rolmargin, rotmargin, robmargin, ropsize,
         roposiso, roposename, ropospsize, rochk, roschk)
        values ($1, $2, $3, 10, 10, 10, 'A4', '0', '1', '2', '0', '1'))"_s;
    ASSERT_TRUE(db.exec(insert, {member, u"204000"_s, u"거래처별 납품집계"_s}))
        << qPrintable(db.error());
    // The title differs but member and report are the same, so the refusal shows that the title is
    // no part of the key. The next insert has a free key but names a report code that the
    // catalogue does not hold.
    EXPECT_FALSE(db.exec(insert, {member, u"204000"_s, u"둘째"_s}));
    EXPECT_FALSE(db.exec(insert, {member, u"999999"_s, u"없는 양식"_s}));
    // No begin was issued, so each insert is its own transaction, and a refused one neither leaves
    // a row nor blocks this query.
    EXPECT_EQ(db.value(u"select count(*) from rptoptions where member_mid = $1"_s, {member}),
              u"1"_s);
}

// Sets up one member with a company, an option row and two approval lines, then reads both views
// back filtered by that member, so rows of other members cannot disturb the exact comparisons.
TEST(ReportCatalogue, ViewsJoinOptionsCompanyAndApprovers)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    const QString member = korvo::test::uniqueId(u"rv"_s);
    // The company name reaches the option view from this row, matched by member.
    ASSERT_TRUE(
        db.exec(u"insert into enter (member_mid, ecode, ename) values ($1, '00', '대한자재')"_s,
                {member}))
        << qPrintable(db.error());
    // Report 204010 must exist in the catalogue. Its first two levels, "2" and "04", come back
    // from the view joined as "204".
    ASSERT_TRUE(db.exec(uR"(insert into rptoptions (member_mid, rptinfo_ricode, rotitle, rosicode1,
                             roposiso, roposename, ropospsize, rochk)
                           values ($1, '204010', '납품현황', 'A01', '0', '1', '2', '0'))"_s,
                        {member}));
    // A sicuse of '0' marks a line in use and '1' one that is not, so A02 must be absent from the
    // approver view.
    ASSERT_TRUE(db.exec(u"insert into sign (member_mid, sicode, siname, sicuse) values "
                        "($1, 'A01', '일반결재', '0'), ($1, 'A02', '쉬는결재', '1')"_s,
                        {member}));
    // Inserted as 2, 1, 3 on purpose: the query on vw_signc has no order by, so the expected
    // sequence 1, 2, 3 has to come from the view and not from the order of insertion. The A02
    // approver is there to be filtered out.
    ASSERT_TRUE(
        db.exec(u"insert into signdetail (sign_member_mid, sign_sicode, sdseq, sdname) values "
                "($1, 'A01', 2, '과장'), ($1, 'A01', 1, '담당'), ($1, 'A01', 3, '대표이사'), "
                "($1, 'A02', 1, '부장')"_s,
                {member}));

    // One row per option row, with the catalogue row and the company.
    EXPECT_EQ(
        db.query(uR"(select rptinfo_ricode, rotitle, risource, ricode1 || ricode2, riname2, ename
                            from vw_rpt_optinfos where member_mid = $1)"_s,
                 {member}),
        (QList<QStringList>{{u"204010"_s, u"납품현황"_s, u"Q204010"_s, u"204"_s, u"거래처별 납품"_s,
                             u"대한자재"_s}}));
    // Approvers of the lines in use, in their order.
    EXPECT_EQ(db.query(u"select sicode, sdname from vw_signc where member_mid = $1"_s, {member}),
              (QList<QStringList>{{u"A01"_s, u"담당"_s},
                                  {u"A01"_s, u"과장"_s},
                                  {u"A01"_s, u"대표이사"_s}}));
}

}   // namespace
