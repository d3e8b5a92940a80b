// Merging materials on the member's server: lines, links, prices, side records and the stock
// totals, checked against the totals recompute; a run that fails half-way changes nothing.
#include "master/meitemmerge.h"
#include "tests/support/company.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;

namespace {

// Codes 1 to 3 come with the Company fixture; 4 and 5 exist once buildSlips has run. The
// representative's class 010 is also set there, and the merged lines are expected to take it over.
const QString kRep = u"000000000001"_s;           // 시멘트, the representative (class 010)
const QString kMergedSand = u"000000000002"_s;    // merged
const QString kMergedSteel = u"000000000003"_s;   // merged
const QString kOld = u"000000000004"_s;           // merged
const QString kOther = u"000000000005"_s;         // stays apart

// Materials, slips on two warehouses (their totals made by the server), hand-kept second
// quantities, links, prices and opening stock.
bool buildSlips(Company &c)
{
    // The order matters: materials first, then slip heads, then their lines. The updates of
    // sudtotal and cudtotal come after the slips because they change rows that the server made
    // from those lines; run earlier, they would match nothing and still succeed. $1 is the member
    // throughout.
    const QStringList statements = {
        u"update meitem set meicode = '010' where member_mid = $1 and stitem_stcode = '000000000001'"_s,
        u"update meitem set meicode = '020' where member_mid = $1 and stitem_stcode = '000000000003'"_s,
        u"insert into meitem (member_mid, stitem_stcode, meicode, stname, stsize, stunit) values "
        "($1, '000000000004', '000', '시멘트(구)', '40kg', '포'), "
        "($1, '000000000005', '000', '자갈', '25mm', '㎥')"_s,
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smccode, smsucode) values "
        "($1, '$$$$', '20261201', '0001', 'C001', '##########'), "
        "($1, 'W2', '20261202', '0001', 'C002', '##########')"_s,
        u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
        "supmast_smno, sdsno, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) values "
        "($1, '$$$$', '20261201', '0001', 1, '000000000002', '000', 2, 100, 200), "
        "($1, '$$$$', '20261201', '0001', 2, '000000000003', '020', 3, 100, 300), "
        "($1, '$$$$', '20261201', '0001', 3, '000000000001', '010', 1, 100, 100), "
        "($1, 'W2', '20261202', '0001', 1, '000000000004', '000', 5, 100, 500), "
        "($1, 'W2', '20261202', '0001', 2, '000000000005', '000', 1, 70, 70)"_s,
        u"insert into warmast (site_member_mid, site_scode, wmdate, wmno, wmccode, wmsucode) values "
        "($1, 'W2', '20261203', '0001', 'C001', '##########')"_s,
        u"insert into wardetail (warmast_site_member_mid, warmast_site_scode, warmast_wmdate, "
        "warmast_wmno, wdsno, stitem_stcode, wdicode, wdqty, wdupr, wdkumk) values "
        "($1, 'W2', '20261203', '0001', 1, '000000000002', '000', 10, 100, 1000)"_s,
        u"insert into estmast (member_mid, emdate, emno, emccode) values ($1, '20261130', '0001', 'C001')"_s,
        u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, "
        "stitem_stcode, edicode, edqty, edupr, edkumk) values "
        "($1, '20261130', '0001', 1, '000000000002', '000', 2, 100, 200)"_s,
        // Second quantities nothing but a merge carries along.
        u"update sudtotal set sudt12nqty = case sudtstcode when '000000000002' then 7 else 4 end "
        "where sudtmid = $1 and sudtdate = '20261201' and sudtstcode in ('000000000002', '000000000003')"_s,
        u"update cudtotal set cudt12nqty = 5 where cudtmid = $1 and cudtstcode = '000000000004'"_s,
        u"insert into relslip (rmid, slipkind_slcode, rpstcode, rpicode, slipkind_slcode_rnkind, "
        "rnstcode, rnicode) values "
        "($1, '08', '000000000002', '000', '12', '000000000005', '000'), "
        "($1, '08', '000000000005', '000', '12', '000000000003', '020'), "
        "($1, '08', '000000000002', '000', '12', '000000000004', '000')"_s,
        u"insert into custupr (customer_member_mid, customer_ccode, cuscode, stitem_stcode, cuupr7) "
        "values ($1, 'C001', '$$$$', '000000000002', 900), ($1, 'C001', '$$$$', '000000000001', 800)"_s,
        u"insert into meitemjaego (member_mid, scode, stcode, hno, jaego1) values "
        "($1, '$$$$', '000000000003', '1', 12)"_s,
    };
    // Stops at the first failing statement, as the later ones build on it. ADD_FAILURE is used
    // because the fatal ASSERT macros need a function that returns void; the caller asserts on the
    // result instead.
    for (const QString &sql : statements) {
        if (!c.db.exec(sql, {c.mid})) {
            ADD_FAILURE() << sql.toStdString() << ": " << c.db.error().toStdString();
            return false;
        }
    }
    return true;
}

// Everything a merge may touch, as text.
QString snapshot(Company &c)
{
    // The member column has a different name from table to table, so it is paired with the table
    // here. A table that a merge starts to change must be added, or the unchanged-data checks will
    // not notice it.
    const QList<std::pair<QString, QString>> tables{
        {u"supdetail"_s, u"supmast_site_member_mid"_s},
        {u"wardetail"_s, u"warmast_site_member_mid"_s},
        {u"estdetail"_s, u"estmast_member_mid"_s},
        {u"sudtotal"_s, u"sudtmid"_s},
        {u"cudtotal"_s, u"cudtmid"_s},
        {u"relslip"_s, u"rmid"_s},
        {u"custupr"_s, u"customer_member_mid"_s},
        {u"meitemjaego"_s, u"member_mid"_s},
        {u"meitem"_s, u"member_mid"_s},
    };
    QString out;
    // Casting the whole row to text compares its columns at once, and tells null from zero.
    // Sorting by that text makes the result independent of the order in which the server happens
    // to return rows. string_agg over no rows is null, so an empty table adds just its name.
    for (const auto &[table, column] : tables)
        out += table + u": "_s
               + c.db.value(
                   u"select string_agg(t::text, ' ; ' order by t::text) from %1 t where %2 = $1"_s
                       .arg(table, column),
                   {c.mid})
               + u'\n';
    return out;
}

// Passes the member as the one parameter and keeps the first column. Queries with more to select
// join it into one text, and material codes are written into the SQL.
QStringList column(Company &c, const QString &sql)
{
    QStringList out;
    for (const QStringList &row : c.db.query(sql, {c.mid}))
        out.append(row.value(0));
    return out;
}

}   // namespace

TEST(MeitemMerge, ThreeMaterialsIntoOne)
{
    Company c;
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE(buildSlips(c));
    QStringList seen;
    // The representative is in the list on purpose, second among the four: it must be reported
    // like the others, yet not be merged into itself or deleted. The true asks for the merged
    // materials to be deleted afterwards.
    auto merged =
        korvo::mergeMaterials(c.ctx.SQLConnection, {kMergedSand, kRep, kMergedSteel, kOld}, kRep,
                              true, [&](int, const QString &code) { seen.append(code); });
    ASSERT_TRUE(merged.ok()) << merged.error().message.toStdString();
    EXPECT_EQ(seen, (QStringList{kMergedSand, kRep, kMergedSteel, kOld}));

    // Lines name the representative with its class.
    EXPECT_EQ(column(c, u"select sdsno || ':' || stitem_stcode || '/' || sdicode from supdetail "
                        "where supmast_site_member_mid = $1 order by supmast_site_scode, sdsno"_s),
              (QStringList{u"1:000000000001/010"_s, u"2:000000000001/010"_s,
                           u"3:000000000001/010"_s, u"1:000000000001/010"_s,
                           u"2:000000000005/000"_s}));
    EXPECT_EQ(column(c, u"select stitem_stcode || '/' || edicode from estdetail "
                        "where estmast_member_mid = $1"_s),
              QStringList{u"000000000001/010"_s});

    // The totals agree with the slips, row for row, and the second quantities were added.
    EXPECT_EQ(
        column(
            c,
            u"select tab || dt || stcode || kind || figure from korvo_admin_stock_compare($1)"_s),
        QStringList{});
    // The three lines of 20261201 fall into one row: quantity 2 + 3 + 1 = 6, amount 200 + 300 +
    // 100 = 600, second quantity 7 + 4 = 11. concat_ws leaves out nulls, so rows differ in length:
    // the 10 that ends the last row is sudt13qty, from the wardetail line, with the three sudt12
    // figures null.
    EXPECT_EQ(
        column(c, u"select concat_ws('|', sudtdate, sudtscode, sudtstcode, sudticode, sudt12qty, "
                  "sudt12kumk, sudt12nqty, sudt13qty) from sudtotal where sudtmid = $1 "
                  "and (sudt12qty <> 0 or sudt13qty <> 0) order by 1"_s),
        (QStringList{u"20261201|$$$$|000000000001|010|6|600|11"_s,
                     u"20261202|W2|000000000001|010|5|500"_s,
                     u"20261202|W2|000000000005|000|1|70"_s,
                     u"20261203|W2|000000000001|010|10"_s}));
    // The customer totals carry their second quantity too: the 5 set by hand under material 4 now
    // stands under the representative.
    EXPECT_EQ(column(c, u"select concat_ws('|', cudtccode, cudtstcode, cudt12qty, cudt12nqty) "
                        "from cudtotal where cudtmid = $1 and cudtdate = '20261202' order by 1"_s),
              (QStringList{u"C002|000000000001|5|5"_s, u"C002|000000000005|1"_s}));
    // The query on sudtotal above skips rows whose quantities are zero. This one has no such
    // filter, so a row emptied but left under a merged code would be caught here.
    EXPECT_TRUE(column(c, u"select sudtstcode from sudtotal where sudtmid = $1 and sudtstcode in "
                          "('000000000002', '000000000003', '000000000004') union all "
                          "select cudtstcode from cudtotal where cudtmid = $1 and cudtstcode in "
                          "('000000000002', '000000000003', '000000000004')"_s)
                    .isEmpty());
    const QString before = snapshot(c);
    ASSERT_TRUE(c.db.exec(u"select korvo_admin_stock_recompute($1)"_s, {c.mid}));
    // Recomputing from the slips must give the same rows to the last column. That includes the
    // second quantity of 11, which no slip holds and the recompute has to leave alone.
    EXPECT_EQ(snapshot(c), before);

    // Each side of a link moves only where it named a merged material.
    EXPECT_EQ(column(c, u"select rpstcode || '/' || rpicode || '>' || rnstcode || '/' || rnicode "
                        "from relslip where rmid = $1 order by 1"_s),
              (QStringList{u"000000000001/010>000000000001/010"_s,
                           u"000000000001/010>000000000005/000"_s,
                           u"000000000005/000>000000000001/010"_s}));
    // Prices and side records of the merged materials are gone; the materials too.
    EXPECT_EQ(column(c, u"select stitem_stcode from custupr where customer_member_mid = $1"_s),
              QStringList{kRep});
    // The one row here belonged to material 3. Opening stock is removed with it and not added to
    // the representative.
    EXPECT_TRUE(column(c, u"select stcode from meitemjaego where member_mid = $1"_s).isEmpty());
    EXPECT_EQ(column(c, u"select stitem_stcode from meitem where member_mid = $1 order by 1"_s),
              (QStringList{kRep, kOther}));
}

TEST(MeitemMerge, KeepsTheMergedMaterialsWhenAsked)
{
    Company c;
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE(buildSlips(c));
    // False as the last argument keeps the merged material's own row. Its slip lines and prices
    // are treated as in a full merge, which the second check confirms.
    ASSERT_TRUE(korvo::mergeMaterials(c.ctx.SQLConnection, {kMergedSand}, kRep, false).ok());
    EXPECT_EQ(column(c, u"select stitem_stcode from meitem where member_mid = $1 order by 1"_s),
              (QStringList{kRep, kMergedSand, kMergedSteel, kOld, kOther}));
    EXPECT_TRUE(
        column(c, u"select stitem_stcode from supdetail where supmast_site_member_mid = $1 "
                  "and stitem_stcode = '000000000002' union all select stitem_stcode from "
                  "custupr where customer_member_mid = $1 and stitem_stcode = '000000000002'"_s)
            .isEmpty());
}

TEST(MeitemMerge, AFailureHalfWayChangesNothing)
{
    Company c;
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE(buildSlips(c));
    // The second merged material cannot lose its price row.
    const QString fn = u"korvo_test_refuse_"_s + c.mid.toLower();
    // Prices of several members share the table, so the trigger refuses for this member and
    // material 3 alone. Other deletes must get "return old": a null from a before-delete trigger
    // would silently skip the row.
    ASSERT_TRUE(c.db.exec(
        u"create function %1() returns trigger language plpgsql as $f$ begin "
        "if old.customer_member_mid = '%2' and old.stitem_stcode = '000000000003' then "
        "raise exception 'refused for the test'; end if; return old; end $f$"_s.arg(fn, c.mid)));
    // buildSlips gives material 3 no price, and a row trigger does not fire without a row.
    // Material 2 comes before it in the list, so there is work to undo by the time this row is
    // refused.
    ASSERT_TRUE(c.db.exec(u"insert into custupr (customer_member_mid, customer_ccode, cuscode, "
                          "stitem_stcode, cuupr7) values ($1, 'C002', 'W2', '000000000003', 1)"_s,
                          {c.mid}));
    ASSERT_TRUE(c.db.exec(u"create trigger %1 before delete on custupr for each row "
                          "execute function %1()"_s.arg(fn)));
    // Taken after the extra price row went in; an earlier snapshot would differ from the final one
    // even when the merge was undone in full.
    const QString before = snapshot(c);
    auto merged =
        korvo::mergeMaterials(c.ctx.SQLConnection, {kMergedSand, kMergedSteel, kOld}, kRep, true);
    // Dropped before the assertions, because a failing ASSERT leaves the test at once and the
    // trigger would stay on the table. The trigger goes first, since the function cannot be
    // dropped while a trigger uses it.
    c.db.exec(u"drop trigger %1 on custupr"_s.arg(fn));
    c.db.exec(u"drop function %1()"_s.arg(fn));
    ASSERT_FALSE(merged.ok());
    // The server's own message must reach the caller, which also proves that the run failed at the
    // trigger and not somewhere earlier.
    EXPECT_TRUE(merged.error().message.contains(u"refused for the test"_s));
    EXPECT_EQ(snapshot(c), before);
    // The connection is usable again.
    EXPECT_TRUE(c.ctx.SQLConnection.query(u"select 1"_s).ok());
}

TEST(MeitemMerge, ActsOnlyForTheSignedInMember)
{
    Company c;
    Company other;
    ASSERT_TRUE(c.ok() && other.ok());
    // buildSlips is not run for either company, so both hold just the fixture's rows, with the
    // same three material codes.
    const QString othersBefore = snapshot(other);
    ASSERT_TRUE(
        korvo::mergeMaterials(c.ctx.SQLConnection, {kMergedSand, kMergedSteel}, kRep, true).ok());
    // Materials 2 and 3 are merged away and 1 is left.
    EXPECT_EQ(column(c, u"select stitem_stcode from meitem where member_mid = $1"_s),
              QStringList{kRep});
    // The other member holds the same codes; nothing of its changed.
    EXPECT_EQ(snapshot(other), othersBefore);
    // A session of no member merges nothing.
    EXPECT_FALSE(c.db.exec(u"select korvo_meitem_merge($1, $2, true)"_s, {kMergedSand, kRep}));
}
