// Business cards, the cash book and after-service cases against the local network: numbers drawn
// by the server, seeded accounts, balances, the case with its memos, the lists and the copy of a
// customer's site from the central database.
#include "aids/aids_data.h"
#include "aids/qcash.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"

#include "tests/support/company.h"
#include "tests/support/testnet.h"

#include <QSet>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace korvo {
namespace {

class AidsData : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works on a company that
    // was not set up.
    void SetUp() override { ASSERT_TRUE(company.ok()); }
    Connection &conn() { return company.ctx.SQLConnection; }
    // The member is always $1, so further parameters of a statement start at $2.
    QString value(const QString &sql, const QList<std::optional<QString>> &params = {})
    {
        QList<std::optional<QString>> all = {company.mid};
        all.append(params);
        return company.db.value(sql, all);
    }
    // Gives one field of all rows in the dataset's order, without moving its cursor. Values are
    // trimmed so that padded columns compare equal to plain text.
    QStringList column(ClientDataSet &ds, const QString &field)
    {
        QStringList values;
        const int index = ds.fieldIndex(field);
        for (int i = 0; i < ds.recordCount(); ++i)
            values.append(ds.textAt(i, index).trimmed());
        return values;
    }

    Company company;
};

// Draws card numbers from two threads at once and then checks that none came twice, that a number
// stored by other means is respected and that an unknown table is refused.
TEST_F(AidsData, TwoConnectionsAddingCardsAtOnceGetDifferentNumbers)
{
    auto first = aidNextSeq(conn(), u"busicard"_s, QString());
    ASSERT_TRUE(first.ok()) << qPrintable(first.error().message);
    EXPECT_EQ(first.value(), 1);

    // The second connection is signed in as the same member, so both threads compete for one
    // numbering. Each thread keeps to its own connection and its own list.
    Connection other;
    ASSERT_TRUE(test::openAsMember(other, company.mid, company.address));
    QList<int> mine, theirs;
    bool failed = false;
    // An ASSERT inside a thread would only leave the lambda, so a failed draw is noted in the flag
    // and judged after both joins.
    auto draw = [&failed](Connection *c, QList<int> *into) {
        for (int i = 0; i < 15; ++i) {
            auto n = aidNextSeq(*c, u"busicard"_s, QString());
            if (!n.ok()) {
                failed = true;
                return;
            }
            into->append(n.value());
        }
    };
    std::thread a(draw, &conn(), &mine), b(draw, &other, &theirs);
    a.join();
    b.join();
    ASSERT_FALSE(failed);
    QSet<int> all(mine.begin(), mine.end());
    all.unite(QSet<int>(theirs.begin(), theirs.end()));
    // Two threads with 15 draws each must give 30 different numbers; a single repeat would make
    // the set smaller.
    EXPECT_EQ(all.size(), 30);
    // Number 1 went out before the threads started and must not come back.
    EXPECT_FALSE(all.contains(1));

    // A number stored by other means is never handed out again.
    ASSERT_TRUE(company.db.exec(u"insert into busicard (member_mid, bcseq, bcname) "
                                "values ($1, 100, '홍길동')"_s,
                                {company.mid}));
    // The card inserted by hand holds 100, so the next draw has to pass it and give 101.
    EXPECT_EQ(aidNextSeq(conn(), u"busicard"_s, QString()).value(), 101);
    // A table the numbering does not know gives a failed result, not a number.
    EXPECT_FALSE(aidNextSeq(conn(), u"nosuch"_s, QString()).ok());
}

// Reading the groups of a member who has none creates group 00. Later reads must find it rather
// than add another.
TEST_F(AidsData, GroupZeroIsMadeOnceAndUsedGroupsAreCounted)
{
    auto groups = cardGroups(conn(), company.mid);
    ASSERT_TRUE(groups.ok()) << qPrintable(groups.error().message);
    ASSERT_EQ(groups->size(), 1);
    EXPECT_EQ(groups->first().code, u"00"_s);
    EXPECT_EQ(groups->first().name, u"업무"_s);
    ASSERT_TRUE(
        company.db.exec(u"insert into busigroup values ($1, '05', '친구')"_s, {company.mid}));
    groups = cardGroups(conn(), company.mid);
    ASSERT_TRUE(groups.ok());
    // Group 00 from the first call plus the inserted 05 make two.
    EXPECT_EQ(groups->size(), 2);
    ASSERT_TRUE(company.db.exec(u"insert into busicard (member_mid, bcseq, bcname, bcgcode) values "
                                "($1, 1, '가', '05'), ($1, 2, '나', '05'), ($1, 3, '다', '00')"_s,
                                {company.mid}));
    // Two of the three cards carry 05. A group without cards, like 01, counts as 0 and is no
    // error.
    EXPECT_EQ(cardsInGroup(conn(), company.mid, u"05"_s).value(), 2);
    EXPECT_EQ(cardsInGroup(conn(), company.mid, u"01"_s).value(), 0);
}

// The seeding answers true when it wrote accounts and false when the kind already had some, and
// each kind is judged by itself.
TEST_F(AidsData, AccountsAreSeededPerKindOnlyWhenTheKindHasNone)
{
    for (const QString &kind : {u"지출"_s, u"수입"_s}) {
        auto seeded = cashSeedAccounts(conn(), company.mid, kind);
        ASSERT_TRUE(seeded.ok()) << qPrintable(seeded.error().message);
        EXPECT_TRUE(seeded.value());
        // The second call finds the accounts of the first and must leave them alone.
        EXPECT_FALSE(cashSeedAccounts(conn(), company.mid, kind).value());
    }
    // The counts also show that neither kind was seeded twice: 12 accounts for the one, a single
    // account 01 for the other.
    EXPECT_EQ(value(u"select count(*) from cashitem where member_mid = $1 and cigubn = '지출'"_s),
              u"12"_s);
    EXPECT_EQ(value(u"select string_agg(cicode || ciname, ',') from cashitem "
                    "where member_mid = $1 and cigubn = '수입'"_s),
              u"01현금인출"_s);
    // A kind the member deleted down to one account is not seeded again.
    ASSERT_TRUE(company.db.exec(u"delete from cashitem where member_mid = $1 and cigubn = '지출' "
                                "and cicode <> '03'"_s,
                                {company.mid}));
    // Account 03 alone is enough to count as present, so accounts the member deleted do not
    // return.
    EXPECT_FALSE(cashSeedAccounts(conn(), company.mid, u"지출"_s).value());
}

// Follows bookings from their numbering through the carried balance and the period's rows to the
// printed page.
TEST_F(AidsData, BookingsOfOneDayAreNumberedAndThePrintRunsTheBalance)
{
    // The numbering runs per day: 10 December gives 1 and 2, and 11 December starts at 1 again.
    EXPECT_EQ(aidNextSeq(conn(), u"cash"_s, u"20261210"_s).value(), 1);
    EXPECT_EQ(aidNextSeq(conn(), u"cash"_s, u"20261210"_s).value(), 2);
    EXPECT_EQ(aidNextSeq(conn(), u"cash"_s, u"20261211"_s).value(), 1);
    // A day of seven digits is refused instead of opening a numbering of its own.
    EXPECT_FALSE(aidNextSeq(conn(), u"cash"_s, u"2026121"_s).ok());

    // The bookings below hold only account codes. The names checked later, for 03 and 12, come
    // from these seeded accounts.
    ASSERT_TRUE(cashSeedAccounts(conn(), company.mid, u"지출"_s).ok());
    ASSERT_TRUE(company.db.exec(
        u"insert into cash (member_mid, cdate, cseq, cgubn, cicode, cbigo, ckumkin, ckumkout) values "
        "($1, '20261130', 1, '수입', '01', '이월분', 10000, 0), "
        "($1, '20261201', 1, '지출', '03', '택배', 0, 3000), "
        "($1, '20261201', 2, '수입', '01', '입금', 500, null), "
        "($1, '20261202', 1, '지출', '12', '다과', null, 2000)"_s,
        {company.mid}));
    // Only bookings before the given day are carried: the 10000 of 30 November counts, those of 1
    // December do not.
    auto carried = cashCarried(conn(), company.mid, u"20261201"_s);
    ASSERT_TRUE(carried.ok());
    EXPECT_EQ(carried->toText(), u"10000"_s);
    // With nothing booked before 1 November the carried sum is 0, not a missing value.
    EXPECT_EQ(cashCarried(conn(), company.mid, u"20261101"_s)->toText(), u"0"_s);

    auto rows = cashPeriod(conn(), company.mid, u"20261201"_s, u"20261202"_s);
    ASSERT_TRUE(rows.ok()) << qPrintable(rows.error().message);
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->at(0).ciname, u"운반비"_s);
    EXPECT_EQ(rows->at(2).ciname, u"잡비"_s);
    // The booking of 2 December was stored with a null income, which must arrive as 0 so that the
    // balance can be computed.
    EXPECT_EQ(rows->at(2).in.toText(), u"0"_s);

    // The report does not read the carried sum itself; it is passed in as the balance the first
    // row starts from.
    const report::Report page =
        qCashReport({u"20261201"_s, u"20261202"_s}, carried.value(), rows.value());
    ASSERT_EQ(page.rows.rowCount(), 3);
    QStringList balances;
    for (int i = 0; i < page.rows.rowCount(); ++i)
        balances.append(page.rows.value(i, u"balance"_s).toString().trimmed());
    // From the carried 10000: less 3000 is 7,000, plus 500 is 7,500, less 2000 is 5,500. The null
    // outlay of the second row counts as zero.
    EXPECT_EQ(balances, (QStringList{u"7,000"_s, u"7,500"_s, u"5,500"_s}));
    EXPECT_EQ(page.rows.value(0, u"cdate"_s).toString(), u"2026.12.01"_s);
    EXPECT_EQ(page.pageHeader.element(u"qlblPeriod"_s)->text, u"기 간:2026.12.01~2026.12.02"_s);
    // The closing balance equals the balance of the last row, and the outlays add up to 3000 +
    // 2000 = 5,000, leaving the carried sum out.
    EXPECT_EQ(page.summary.element(u"qlblSumBalance"_s)->text.trimmed(), u"5,500"_s);
    EXPECT_EQ(page.summary.element(u"qlblSumOut"_s)->text, u"5,000"_s);
}

// Takes one case through its life: saved, moved to another day, refused with a bad value and
// deleted. After each step the memos must match the case.
TEST_F(AidsData, CasesAreNumberedPerMonthAndKeepTheirMemosTogether)
{
    auto one = aidNextSeq(conn(), u"asmgnt"_s, u"202612"_s);
    auto two = aidNextSeq(conn(), u"asmgnt"_s, u"202612"_s);
    ASSERT_TRUE(one.ok() && two.ok());
    EXPECT_EQ(one.value(), 1);
    EXPECT_EQ(two.value(), 2);
    // The numbering is per month, so January 2027 starts at 1 although December has already given
    // out 2.
    EXPECT_EQ(aidNextSeq(conn(), u"asmgnt"_s, u"202701"_s).value(), 1);

    AsCase c;
    c.key = {u"202612"_s, 5, 1};
    c.asccode = u"C001"_s;
    c.asman = u"김담당"_s;
    c.asgubn = 1;
    // The argument after the case is the day it was stored under before: 0 for a new case, 5 for
    // the move below. The key itself carries the new day.
    auto saved = asSaveCase(conn(), company.mid, c, 0, u"누수"_s, QString());
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().message);
    // Both memo rows are written, the start and the end memo, even though the end memo is still
    // empty.
    EXPECT_EQ(value(u"select count(*) from asmgntmemo where member_mid = $1 and asmsday = 5"_s),
              u"2"_s);

    // The day changes: case and both memos move together.
    c.key.day = 9;
    c.asend = 1;
    // The key now says day 9, so the old day 5 is what lets the save find the rows to move.
    ASSERT_TRUE(asSaveCase(conn(), company.mid, c, 5, u"누수"_s, u"교체 완료"_s).ok());
    // Exactly two rows, both on day 9, show that nothing stayed behind on day 5. E sorts before S.
    EXPECT_EQ(value(u"select string_agg(asmsday::text || asmgubn || coalesce(asmemo, ''), ',' "
                    "order by asmgubn) from asmgntmemo where member_mid = $1"_s),
              u"9E교체 완료,9S누수"_s);
    // The text "91" is day 9 followed by the end mark 1.
    EXPECT_EQ(value(u"select assday::text || asend::text from asmgnt where member_mid = $1"_s),
              u"91"_s);
    EXPECT_EQ(asMemo(conn(), company.mid, c.key, u"E"_s).value(), u"교체 완료"_s);

    // A failing write leaves case and memos as they were: the unit rolls back whole.
    AsCase bad = c;
    // The code is too long to be stored, which makes the save fail while both memos passed with it
    // are new as well.
    bad.asccode = u"TOO-LONG-CODE"_s;
    EXPECT_FALSE(asSaveCase(conn(), company.mid, bad, 9, u"바뀜"_s, u"바뀜"_s).ok());
    // The start memo still reads as before, so the refused save left no changed memo behind.
    EXPECT_EQ(asMemo(conn(), company.mid, c.key, u"S"_s).value(), u"누수"_s);

    ASSERT_TRUE(asDeleteCase(conn(), c.key).ok());
    // Counts cannot be negative, so a sum of 0 means that both the case and its memos are gone.
    EXPECT_EQ(value(u"select (select count(*) from asmgnt where member_mid = $1) + "
                    "(select count(*) from asmgntmemo where member_mid = $1)"_s),
              u"0"_s);
}

// The lookup of a month also covers the month before, and January has to reach back across the
// turn of the year.
TEST_F(AidsData, TheOrderLookupOfJanuaryListsDecember)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into ord2mast (site_member_mid, site_scode, omdate, omno, ommid, omscode, "
        "omccode, omchk, omman, basecode) values "
        "($1, '$$$$', '20261105', '0001', 'BUYER', 'B01', 'C001', '3', '가', '202611050001'), "
        "($1, '$$$$', '20261220', '0001', 'BUYER', 'B01', 'C001', '3', '나', '202612200001'), "
        "($1, '$$$$', '20270103', '0001', 'BUYER', 'B01', 'C001', '3', '다', '202701030001'), "
        "($1, '$$$$', '20270104', '0001', 'BUYER', 'B01', 'C001', '1', '라', '202701040001')"_s,
        {company.mid}));
    // For 202701 the range must start in December 2026: the order of 5 November is outside it,
    // that of 20 December inside.
    const AsMonthRange months = asOrderMonths(u"202701"_s);
    ClientDataSet ds;
    auto opened = openDataSet(ds, company.ctx.sckiTotal, u"dstpFind6"_s, asOrderLookupSql(),
                              {{u"p_mid"_s, company.mid},
                               {u"p_from"_s, months.from},
                               {u"p_to"_s, months.to}});
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().message);
    // Two of four orders remain, the newest first. The one of 4 January lies within the months,
    // but its omchk is 1 where the listed ones have 3.
    EXPECT_EQ(column(ds, u"basecode"_s), (QStringList{u"202701030001"_s, u"202612200001"_s}));
    EXPECT_EQ(column(ds, u"odate"_s), (QStringList{u"20270103"_s, u"20261220"_s}));
    EXPECT_EQ(column(ds, u"cname"_s).first(), u"대한건설"_s);
}

// Checks what the lists show for a case whose site has no local copy, and how range and filter
// decide which cases and customers appear.
TEST_F(AidsData, TheListsNameASiteOnlyFromALocalCopyAndAReversedRangeListsNothing)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into asmgnt (member_mid, assyyyy, assday, asseq, asccode, asscode, asgubn, asend) "
        "values ($1, '202612', 3, 1, 'C001', 'S9', 2, 0), "
        "       ($1, '202612', 4, 2, null, null, 0, 0)"_s,
        {company.mid}));
    ClientDataSet ds;
    // The same four values are bound for each statement, so the customer's cases and the plain
    // lists can share this helper. Each call loads ds anew.
    auto open = [&](const QString &sql, const QString &from, const QString &to) {
        return openDataSet(
            ds, company.ctx.sckiTotal, u"dstpFind5"_s, sql,
            {{u"mid"_s, company.mid}, {u"from"_s, from}, {u"to"_s, to}, {u"ccode"_s, u"C001"_s}});
    };
    ASSERT_TRUE(open(asRangeSql(AsFilter::All), u"202612"_s, u"202612"_s).ok())
        << qPrintable(ds.lastError().message);
    // The case without a customer is not listed; the other has no site copy here.
    ASSERT_EQ(ds.recordCount(), 1);
    // The case names site S9, for which no row exists, so the name stays empty and the case is
    // still listed.
    EXPECT_EQ(ds.fieldByName(u"sname"_s).asString(), QString());
    // The date is put together from the month 202612 and the day 3, padded to two digits.
    EXPECT_EQ(ds.fieldByName(u"asdate"_s).asString(), u"2026.12.03"_s);
    EXPECT_EQ(ds.fieldByName(u"guname"_s).asString(), u"교환"_s);
    EXPECT_EQ(ds.fieldByName(u"cname"_s).asString(), u"대한건설"_s);

    // A start after the end is no error: the statement opens and gives no rows.
    ASSERT_TRUE(open(asRangeSql(AsFilter::All), u"202701"_s, u"202612"_s).ok());
    EXPECT_EQ(ds.recordCount(), 0);
    // The case has asend 0, so the filter for finished cases leaves it out.
    ASSERT_TRUE(open(asRangeSql(AsFilter::Done), u"202612"_s, u"202612"_s).ok());
    EXPECT_EQ(ds.recordCount(), 0);
    // The customer page lists the customer although the filter hides its case.
    ASSERT_TRUE(open(asRangeCustomersSql(), u"202612"_s, u"202612"_s).ok());
    EXPECT_EQ(column(ds, u"ccode"_s), QStringList{u"C001"_s});
    // The same unfinished case passes the open filter, and a range that starts a month earlier
    // still includes it.
    ASSERT_TRUE(open(asRangeCustomerCasesSql(AsFilter::Open), u"202611"_s, u"202612"_s).ok());
    EXPECT_EQ(ds.recordCount(), 1);
}

// The site copy end to end: the customer's company and its site in the central database on the
// base server, the member on member server 1.
class SiteCopy : public AidsData
{
protected:
    // Prepares two customers of the company. The builder belongs to member server 2, so its site
    // must be copied here; the neighbour belongs to member server 1, where the company itself is,
    // so its row there is the original.
    void SetUp() override
    {
        AidsData::SetUp();
        builder = uniqueId(u"sc"_s);
        neighbour = uniqueId(u"sn"_s);
        // The different first digits keep the two company numbers apart even if the last eight
        // characters of the ids should match.
        cno = u"8"_s + builder.right(8);
        ncno = u"7"_s + neighbour.right(8);
        ASSERT_TRUE(test::addCentralMembers(base, {{builder, net().member2Domain},
                                                   {neighbour, net().member1Domain}}))
            << qPrintable(base.error());
        ASSERT_TRUE(base.exec(u"insert into enter (member_mid, eno, ename) values "
                              "($1, $2, '튼튼건설'), ($3, $4, '이웃건설')"_s,
                              {builder, cno, neighbour, ncno}));
        // The neighbour's central row has another name than its own row below, so a wrong copy
        // over it would be visible.
        ASSERT_TRUE(base.exec(u"insert into site (member_mid, scode, sname, saddr1, sskumk) values "
                              "($1, 'B01', '송도현장', '인천 연수구', 1000), "
                              "($2, 'N01', '이웃현장(중앙)', '중앙', 1)"_s,
                              {builder, neighbour}));
        // The customer code leads to the builder only through this company number: C001 gets the
        // builder's, C002 the neighbour's.
        ASSERT_TRUE(company.db.exec(u"update customer set cno = $2 where member_mid = $1 "
                                    "and ccode = 'C001'"_s,
                                    {company.mid, cno}));
        ASSERT_TRUE(company.db.exec(u"update customer set cno = $2 where member_mid = $1 "
                                    "and ccode = 'C002'"_s,
                                    {company.mid, ncno}));
        // The neighbour's own company and site rows live on member server 1.
        ASSERT_TRUE(company.db.exec(u"insert into enter (member_mid, eno, ename) values "
                                    "($1, $2, '이웃건설')"_s,
                                    {neighbour, ncno}));
        ASSERT_TRUE(company.db.exec(u"insert into site (member_mid, scode, sname) values "
                                    "($1, 'N01', '이웃현장(자체)')"_s,
                                    {neighbour}));
    }
    // The test leaves rows on two servers, and the copy adds the builder's site to the company's,
    // so both are cleared. Only rows of the two ids made for this test are touched, the members
    // themselves last.
    void TearDown() override
    {
        for (const QString &mid : {builder, neighbour}) {
            for (PgSession *db : {&base, &company.db}) {
                db->exec(u"delete from site where member_mid = $1"_s, {mid});
                db->exec(u"delete from enter where member_mid = $1"_s, {mid});
            }
            base.exec(u"delete from member where mid = $1"_s, {mid});
        }
    }
    // Name, address and amount come back as one text, with a null shown as empty, so a single
    // comparison covers all copied fields.
    QString localSite(const QString &mid, const QString &scode)
    {
        return company.db.value(u"select sname || '/' || coalesce(saddr1, '') || '/' || "
                                "coalesce(sskumk::text, '') from site "
                                "where member_mid = $1 and scode = $2"_s,
                                {mid, scode});
    }

    PgSession base{net().base};
    QString builder, neighbour, cno, ncno;
};

// Each answer of the copy is checked together with the local row it leaves: inserted, unchanged,
// updated, own and none.
TEST_F(SiteCopy, TheCentralRowIsCopiedOnceAndANeighboursOwnRowIsLeftAlone)
{
    auto first = asSiteCopy(conn(), u"C001"_s, u"B01"_s);
    ASSERT_TRUE(first.ok()) << qPrintable(first.error().message);
    EXPECT_EQ(first.value(), u"inserted"_s);
    EXPECT_EQ(localSite(builder, u"B01"_s), u"송도현장/인천 연수구/1000"_s);

    // Nothing changed centrally since the first call, so the second one finds the copy equal and
    // reports that.
    EXPECT_EQ(asSiteCopy(conn(), u"C001"_s, u"B01"_s).value(), u"unchanged"_s);

    ASSERT_TRUE(
        base.exec(u"update site set sname = '송도2현장' where member_mid = $1"_s, {builder}));
    // The renamed central row differs from the copy, which is brought up to date; address and
    // amount stay as they were.
    EXPECT_EQ(asSiteCopy(conn(), u"C001"_s, u"B01"_s).value(), u"updated"_s);
    EXPECT_EQ(localSite(builder, u"B01"_s), u"송도2현장/인천 연수구/1000"_s);

    // The neighbour's database is this server: its row is its own, not a copy.
    EXPECT_EQ(asSiteCopy(conn(), u"C002"_s, u"N01"_s).value(), u"own"_s);
    // Had the central row been copied over it, the text would be the central name with its address
    // and the amount 1.
    EXPECT_EQ(localSite(neighbour, u"N01"_s), u"이웃현장(자체)//"_s);

    // Nothing for a site or customer the central database does not hold.
    EXPECT_EQ(asSiteCopy(conn(), u"C001"_s, u"ZZ"_s).value(), u"none"_s);
    // An unknown site and an unknown customer both answer "none" as a normal result, not as an
    // error.
    EXPECT_EQ(asSiteCopy(conn(), u"NONE"_s, u"B01"_s).value(), u"none"_s);

    // The lists name the site of the case through the copy, once the company's own row is
    // here too (the document copies place it).
    ASSERT_TRUE(company.db.exec(u"insert into enter (member_mid, eno, ename) values "
                                "($1, $2, '튼튼건설')"_s,
                                {builder, cno}));
    ASSERT_TRUE(company.db.exec(
        u"insert into asmgnt (member_mid, assyyyy, assday, asseq, asccode, asscode, asgubn, asend) "
        "values ($1, '202612', 3, 1, 'C001', 'B01', 0, 0)"_s,
        {company.mid}));
    ClientDataSet ds;
    ASSERT_TRUE(
        openDataSet(ds, company.ctx.sckiTotal, u"dstpFind5"_s, asRangeSql(AsFilter::All),
                    {{u"mid"_s, company.mid}, {u"from"_s, u"202612"_s}, {u"to"_s, u"202612"_s}})
            .ok())
        << qPrintable(ds.lastError().message);
    ASSERT_EQ(ds.recordCount(), 1);
    // The case stores only the codes C001 and B01. The name shown is the one from the updated
    // copy, not the one first inserted.
    EXPECT_EQ(ds.fieldByName(u"sname"_s).asString(), u"송도2현장"_s);
}

}   // namespace
}   // namespace korvo
