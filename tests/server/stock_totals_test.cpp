// The stock totals kept by the server's triggers: they follow every change of slip lines and
// headers, agree with the recompute from the slips, and lose nothing when sessions post at once.
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <atomic>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;

namespace {

// One slip kind as the tables name it.
struct Kind
{
    int number;
    QString lng;      // "sup"
    QString letter;   // "s"
    bool hasCustomer;
};

const QList<Kind> &kinds()
{
    static const QList<Kind> all{{11, u"ord"_s, u"o"_s, true}, {12, u"sup"_s, u"s"_s, true},
                                 {13, u"war"_s, u"w"_s, true}, {14, u"giv"_s, u"g"_s, true},
                                 {15, u"hin"_s, u"h"_s, true}, {17, u"jun"_s, u"j"_s, false},
                                 {18, u"los"_s, u"l"_s, false}};
    return all;
}

// Writes slips of one kind for one member, as the entry windows do.
class Slips
{
public:
    Slips(PgSession &db, const Kind &kind, const QString &mid)
        : m_db(db)
        , m_k(kind)
        , m_mid(mid)
    { }

    bool header(const QString &scode, const QString &date, const QString &no,
                const std::optional<QString> &sucode = u"##########"_s,
                const QString &ccode = u"0001"_s)
    {
        if (m_k.hasCustomer)
            return m_db.exec(
                u"insert into %1mast (site_member_mid, site_scode, %2mdate, %2mno, %2msucode, %2mccode)"
                " values ($1, $2, $3, $4, $5, $6)"_s.arg(m_k.lng, m_k.letter),
                {m_mid, scode, date, no, sucode, ccode});
        return m_db.exec(
            u"insert into %1mast (site_member_mid, site_scode, %2mdate, %2mno, %2msucode)"
            " values ($1, $2, $3, $4, $5)"_s.arg(m_k.lng, m_k.letter),
            {m_mid, scode, date, no, sucode});
    }

    bool line(const QString &scode, const QString &date, const QString &no, int sno,
              const QString &stcode, const std::optional<QString> &qty,
              const std::optional<QString> &kumk, const QString &icode = u"000"_s)
    {
        return m_db.exec(
            u"insert into %1detail (%1mast_site_member_mid, %1mast_site_scode, %1mast_%2mdate,"
            " %1mast_%2mno, %2dsno, stitem_stcode, %2dicode, %2dqty, %2dkumk)"
            " values ($1, $2, $3, $4, $5, $6, $7, $8::numeric, $9::numeric)"_s.arg(m_k.lng,
                                                                                   m_k.letter),
            {m_mid, scode, date, no, QString::number(sno), stcode, icode, qty, kumk});
    }

    QString lineTable() const { return m_k.lng + u"detail"_s; }
    QString headerTable() const { return m_k.lng + u"mast"_s; }
    // "supmast_site_member_mid" and its sisters.
    QString lineKey(const QString &col) const { return m_k.lng + u"mast_"_s + col; }
    QString l() const { return m_k.letter; }

private:
    PgSession &m_db;
    const Kind &m_k;
    QString m_mid;
};

// The first differences between stored and recomputed totals, empty when there are none.
std::string differences(PgSession &db, const QString &mid)
{
    const auto rows = db.query(u"select tab, dt, scode, sucode, ccode, stcode, icode, kind, figure,"
                               " stored, computed from korvo_admin_stock_compare($1) limit 5"_s,
                               {mid});
    if (!db.error().isEmpty())
        return db.error().toStdString();
    QStringList out;
    for (const QStringList &r : rows)
        out << r.join(u'|');
    return out.join(u'\n').toStdString();
}

// Current stock of one material in quantities (formula of the stock views): opening stock of
// the chosen warehouses plus receipts and returns in, less deliveries, returns out, disposal and
// damage; null counts 0.
QString currentStock(PgSession &db, const QString &mid, const QString &stcode,
                     const std::optional<QString> &scode = std::nullopt)
{
    return db.value(uR"(
        select coalesce((select sum(coalesce(jaego1, 0)) from meitemjaego
                          where member_mid = $1 and stcode = $2 and ($3::text is null or scode = $3)), 0)
             + coalesce((select sum(coalesce(sudt13qty, 0) + coalesce(sudt15qty, 0) - coalesce(sudt12qty, 0)
                                    - coalesce(sudt14qty, 0) - coalesce(sudt17qty, 0) - coalesce(sudt18qty, 0))
                           from sudtotal
                          where sudtmid = $1 and sudtstcode = $2 and ($3::text is null or sudtscode = $3)), 0)
             )"_s,
                    {mid, stcode, scode});
}

}   // namespace

// A random run of inserts, updates, deletes and header moves over every kept kind, several
// lines per statement at times, leaves the totals equal to the recompute from the slips.
TEST(StockTotals, RandomChangesMatchTheRecompute)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    const QString mid = korvo::test::uniqueId(u"st"_s);
    QRandomGenerator rnd(20260101);
    const QStringList scodes{u"$$$$"_s, u"S001"_s};
    const QStringList dates{u"20260105"_s, u"20260106"_s, u"20260107"_s};
    const QStringList items{u"000000000001"_s, u"000000000002"_s, u"000000000003"_s};
    auto pick = [&rnd](const QStringList &l) { return l.at(int(rnd.bounded(l.size()))); };

    for (int step = 0; step < 400; ++step) {
        const Kind &k = kinds().at(int(rnd.bounded(kinds().size())));
        Slips s(db, k, mid);
        const QString scode = pick(scodes), date = pick(dates);
        const QString no = u"000%1"_s.arg(rnd.bounded(1, 4));
        const auto qty = [&rnd]() -> std::optional<QString> {
            if (rnd.bounded(8) == 0)
                return std::nullopt;   // a null quantity counts 0
            return QString::number(rnd.bounded(-3, 20)) + u".5"_s;
        };
        const QString L = s.l();
        const QString keyCond =
            u"%1 = $1 and %2 = $2 and %3 = $3 and %4 = $4"_s.arg(s.lineKey(u"site_member_mid"_s),
                                                                 s.lineKey(u"site_scode"_s),
                                                                 s.lineKey(L + u"mdate"_s),
                                                                 s.lineKey(L + u"mno"_s));
        const QString headCond =
            u"site_member_mid = $1 and site_scode = $2 and %1mdate = $3 and %1mno = $4"_s.arg(L);
        const QList<std::optional<QString>> key{mid, scode, date, no};
        switch (rnd.bounded(10)) {
        case 0:
        case 1:
        case 2: {   // a header (when missing) and one to three lines in one statement
            s.header(scode, date, no,
                     rnd.bounded(4) == 0
                         ? std::nullopt
                         : std::optional<QString>(pick({u"##########"_s, u"SU01"_s})),
                     pick({u"0001"_s, u"0002"_s}));   // fails quietly when it exists
            const int first = db.value(u"select coalesce(max(%1dsno), 0) + 1 from %2 where %3"_s
                                           .arg(L, s.lineTable(), keyCond),
                                       key)
                                  .toInt();
            QStringList values;
            const int n = int(rnd.bounded(1, 4));
            for (int i = 0; i < n; ++i) {
                const auto q = qty();
                values << u"($1, $2, $3, $4, %1, '%2', '%3', %4, %5)"_s.arg(
                    QString::number(first + i), pick(items), pick({u"000"_s, u"001"_s}),
                    q ? *q : u"null"_s, q ? QString::number(q->toDouble() * 1000) : u"null"_s);
            }
            ASSERT_TRUE(db.exec(
                u"insert into %1 (%2, %3, %4, %5, %6dsno, stitem_stcode, %6dicode, %6dqty, %6dkumk)"
                " values %7"_s.arg(s.lineTable(), s.lineKey(u"site_member_mid"_s),
                                   s.lineKey(u"site_scode"_s), s.lineKey(L + u"mdate"_s),
                                   s.lineKey(L + u"mno"_s), L, values.join(u", "_s)),
                key))
                << qPrintable(db.error());
            break;
        }
        case 3:   // every line of a slip changes quantity, amount or material
            ASSERT_TRUE(db.exec(
                u"update %1 set %2dqty = coalesce(%2dqty, 0) + 1, %2dkumk = %2dkumk * 2,"
                " stitem_stcode = case when %2dsno = 1 then '%3' else stitem_stcode end where %4"_s
                    .arg(s.lineTable(), L, pick(items), keyCond),
                key))
                << qPrintable(db.error());
            break;
        case 4:   // a remark only: nothing that counts
            ASSERT_TRUE(
                db.exec(u"update %1 set %2dremark = 'x' where %3"_s.arg(s.lineTable(), L, keyCond),
                        key))
                << qPrintable(db.error());
            break;
        case 5:   // one line goes
            ASSERT_TRUE(db.exec(
                u"delete from %1 where %2 and %3dsno = (select min(%3dsno) from %1 where %2)"_s.arg(
                    s.lineTable(), keyCond, L),
                key))
                << qPrintable(db.error());
            break;
        case 6:   // the header moves to another sub-contract code or customer
            ASSERT_TRUE(
                db.exec(k.hasCustomer
                            ? u"update %1 set %2msucode = '%3', %2mccode = '%4' where %5"_s.arg(
                                s.headerTable(), L, pick({u"##########"_s, u"SU02"_s}),
                                pick({u"0001"_s, u"0003"_s}), headCond)
                            : u"update %1 set %2msucode = '%3' where %4"_s.arg(
                                s.headerTable(), L, pick({u"##########"_s, u"SU02"_s}), headCond),
                        key))
                << qPrintable(db.error());
            break;
        case 7: {   // header and lines move to another date together, in one transaction
            const QString to = pick(dates);
            if (to == date)
                break;
            ASSERT_TRUE(db.exec(u"begin"_s));
            const bool moved =
                db.exec(u"update %1 set %2mdate = $5 where %3"_s.arg(s.headerTable(), L, headCond),
                        {mid, scode, date, no, to})
                && db.exec(u"update %1 set %2 = $5 where %3"_s.arg(s.lineTable(),
                                                                   s.lineKey(L + u"mdate"_s),
                                                                   keyCond),
                           {mid, scode, date, no, to});
            ASSERT_TRUE(db.exec(moved ? u"commit"_s : u"rollback"_s));   // the target may exist
            break;
        }
        case 8:   // only the header moves to another warehouse: its lines count nowhere until they follow
            db.exec(u"update %1 set site_scode = $5 where %2"_s.arg(s.headerTable(), headCond),
                    {mid, scode, date, no, scode == scodes[0] ? scodes[1] : scodes[0]});
            break;
        default:   // the header goes, its lines stay a moment, then go too
            ASSERT_TRUE(db.exec(u"delete from %1 where %2"_s.arg(s.headerTable(), headCond), key))
                << qPrintable(db.error());
            if (rnd.bounded(2) == 0) {
                ASSERT_TRUE(db.exec(u"delete from %1 where %2"_s.arg(s.lineTable(), keyCond), key));
            }
            break;
        }
        if (step % 50 == 49) {
            ASSERT_EQ(differences(db, mid), std::string()) << "after step " << step;
        }
    }
    ASSERT_EQ(differences(db, mid), std::string());
    EXPECT_EQ(db.value(u"select count(*) > 0 from sudtotal where sudtmid = $1"_s, {mid}), u"t"_s);

    // A damaged total is reported, and the recompute repairs it.
    ASSERT_TRUE(
        db.exec(u"update sudtotal set sudt12qty = coalesce(sudt12qty, 0) + 7 where sudtmid = $1"_s,
                {mid}));
    ASSERT_TRUE(db.exec(u"delete from cudtotal where cudtmid = $1"_s, {mid}));
    EXPECT_NE(differences(db, mid), std::string());
    ASSERT_TRUE(db.exec(u"select korvo_admin_stock_recompute($1)"_s, {mid}))
        << qPrintable(db.error());
    EXPECT_EQ(differences(db, mid), std::string());
}

// Keys of the totals rows: a null sub-contract code is "##########", a line without cost item
// counts under an empty one, and kinds 17 and 18 have no customer totals.
TEST(StockTotals, KeysAndKinds)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    const QString mid = korvo::test::uniqueId(u"sk"_s);
    for (const Kind &k : kinds()) {
        Slips s(db, k, mid);
        ASSERT_TRUE(s.header(u"$$$$"_s, u"20260110"_s, u"0001"_s, std::nullopt))
            << qPrintable(db.error());
        ASSERT_TRUE(
            db.exec(u"insert into %1 (%2, %3, %4, %5, %6dsno, stitem_stcode, %6dqty, %6dkumk)"
                    " values ($1, '$$$$', '20260110', '0001', 1, 'M1', 2, 200)"_s.arg(
                        s.lineTable(), s.lineKey(u"site_member_mid"_s), s.lineKey(u"site_scode"_s),
                        s.lineKey(k.letter + u"mdate"_s), s.lineKey(k.letter + u"mno"_s), k.letter),
                    {mid}))
            << qPrintable(db.error());
    }
    // One key for all kinds: one row per table, each kind's figures in its own columns.
    EXPECT_EQ(db.value(u"select count(*) from sudtotal where sudtmid = $1 and sudtdate = '20260110'"
                       " and sudtscode = '$$$$' and sudtsucode = '##########' and sudtstcode = 'M1'"
                       " and sudticode = ''"_s,
                       {mid}),
              u"1"_s);
    EXPECT_EQ(db.value(u"select count(*) from cudtotal where cudtmid = $1 and cudtccode = '0001'"_s,
                       {mid}),
              u"1"_s);
    for (const Kind &k : kinds()) {
        const QString kk = QString::number(k.number);
        EXPECT_EQ(db.value(u"select sudt%1qty::text || '/' || sudt%1kumk::text from sudtotal"
                           " where sudtmid = $1"_s.arg(kk),
                           {mid}),
                  u"2/200"_s)
            << "kind " << k.number;
        if (k.hasCustomer) {
            EXPECT_EQ(db.value(u"select cudt%1qty::text || '/' || cudt%1kumk::text from cudtotal"
                               " where cudtmid = $1"_s.arg(kk),
                               {mid}),
                      u"2/200"_s)
                << "kind " << k.number;
        }
    }
    // Every line of a header going with it leaves rows at zero (they stay) and nothing else.
    ASSERT_TRUE(db.exec(u"delete from supmast where site_member_mid = $1"_s, {mid}));
    EXPECT_EQ(
        db.value(u"select sudt12qty::text from sudtotal where sudtmid = $1 and sudtstcode = 'M1'"
                 " and sudt12qty is not null"_s,
                 {mid}),
        u"0"_s);
    EXPECT_EQ(differences(db, mid), std::string());
}

// The stock formulas over the totals: returns out lower stock, opening stock of two warehouses
// adds up in the all-warehouses figure and stays apart per warehouse, nulls count 0.
TEST(StockTotals, StockFormulaEdgeCases)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    const QString mid = korvo::test::uniqueId(u"sf"_s);
    Slips war(db, kinds()[2], mid), sup(db, kinds()[1], mid), giv(db, kinds()[3], mid),
        los(db, kinds()[6], mid);
    // Both materials: 10 received, 4 delivered; A is also returned out by 3.
    ASSERT_TRUE(war.header(u"$$$$"_s, u"20260201"_s, u"0001"_s));
    ASSERT_TRUE(war.line(u"$$$$"_s, u"20260201"_s, u"0001"_s, 1, u"A"_s, u"10"_s, u"1000"_s));
    ASSERT_TRUE(war.line(u"$$$$"_s, u"20260201"_s, u"0001"_s, 2, u"B"_s, u"10"_s, u"1000"_s));
    ASSERT_TRUE(sup.header(u"$$$$"_s, u"20260202"_s, u"0001"_s));
    ASSERT_TRUE(sup.line(u"$$$$"_s, u"20260202"_s, u"0001"_s, 1, u"A"_s, u"4"_s, u"400"_s));
    ASSERT_TRUE(sup.line(u"$$$$"_s, u"20260202"_s, u"0001"_s, 2, u"B"_s, u"4"_s, u"400"_s));
    ASSERT_TRUE(giv.header(u"$$$$"_s, u"20260203"_s, u"0001"_s));
    ASSERT_TRUE(giv.line(u"$$$$"_s, u"20260203"_s, u"0001"_s, 1, u"A"_s, u"3"_s, u"300"_s));
    EXPECT_EQ(currentStock(db, mid, u"A"_s), u"3"_s);
    EXPECT_EQ(currentStock(db, mid, u"B"_s), u"6"_s);

    // Opening stock 10 in "$$$$" (two locations: 6 and 4) and 5 in S001; damage of 1 in S001.
    ASSERT_TRUE(db.exec(u"insert into meitemjaego (member_mid, scode, stcode, hno, jaego1, jaego2)"
                        " values ($1, '$$$$', 'B', 'H1', 6, 1), ($1, '$$$$', 'B', 'H2', 4, null),"
                        " ($1, 'S001', 'B', 'H1', 5, 2)"_s,
                        {mid}))
        << qPrintable(db.error());
    ASSERT_TRUE(los.header(u"S001"_s, u"20260204"_s, u"0001"_s));
    ASSERT_TRUE(los.line(u"S001"_s, u"20260204"_s, u"0001"_s, 1, u"B"_s, u"1"_s, std::nullopt));
    EXPECT_EQ(currentStock(db, mid, u"B"_s), u"20"_s);              // 15 + 10 - 4 - 1
    EXPECT_EQ(currentStock(db, mid, u"B"_s, u"$$$$"_s), u"16"_s);   // 10 + 10 - 4
    EXPECT_EQ(currentStock(db, mid, u"B"_s, u"S001"_s), u"4"_s);    // 5 - 1

    // A line with null quantity and amount leaves the figures as they were.
    ASSERT_TRUE(
        sup.line(u"$$$$"_s, u"20260202"_s, u"0001"_s, 3, u"B"_s, std::nullopt, std::nullopt));
    EXPECT_EQ(currentStock(db, mid, u"B"_s), u"20"_s);
    EXPECT_EQ(differences(db, mid), std::string());
}

// Two sessions posting lines with the same totals key at the same moment both count: one holds
// its transaction open while the other posts (and goes through meanwhile: the totals rows are
// locked only while a commit adds to them), then many single-line posts race each other.
TEST(StockTotals, ConcurrentPostsOnOneKeyAllCount)
{
    const QString mid = korvo::test::uniqueId(u"sc"_s);
    PgSession a(net().member1);
    PgSession b(net().member1);
    ASSERT_TRUE(a.ok() && b.ok()) << qPrintable(a.error());
    Slips sa(a, kinds()[1], mid), sb(b, kinds()[1], mid);
    ASSERT_TRUE(sa.header(u"$$$$"_s, u"20260301"_s, u"0001"_s));
    ASSERT_TRUE(sa.header(u"$$$$"_s, u"20260301"_s, u"0002"_s));

    ASSERT_TRUE(a.exec(u"begin"_s));
    ASSERT_TRUE(sa.line(u"$$$$"_s, u"20260301"_s, u"0001"_s, 1, u"X"_s, u"1"_s, u"10"_s));
    std::atomic<bool> bDone{false};
    std::thread other([&] {
        EXPECT_TRUE(sb.line(u"$$$$"_s, u"20260301"_s, u"0002"_s, 1, u"X"_s, u"2"_s, u"20"_s))
            << qPrintable(b.error());
        bDone = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!bDone.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(bDone.load()) << "the second post was not done within two minutes while the "
                                 "first session held its transaction open";
    // Joined before any check can end the test (the commit lets it go).
    const bool committed = a.exec(u"commit"_s);
    other.join();
    ASSERT_TRUE(committed) << qPrintable(a.error());
    EXPECT_EQ(
        a.value(u"select sudt12qty::text from sudtotal where sudtmid = $1 and sudtstcode = 'X'"_s,
                {mid}),
        u"3"_s);

    // Two writers, 150 single-line posts each on one key, while a third changes the customer
    // of one of the slips back and forth (moving its lines' figures in cudtotal).
    auto poster = [&mid](const QString &no) {
        PgSession db(net().member1);
        Slips s(db, kinds()[1], mid);
        for (int i = 1; i <= 150; ++i)
            EXPECT_TRUE(s.line(u"$$$$"_s, u"20260301"_s, no, 100 + i, u"Y"_s, u"1"_s, u"5"_s))
                << qPrintable(db.error());
    };
    std::atomic<bool> stop{false};
    std::thread mover([&] {
        PgSession db(net().member1);
        for (int i = 0; !stop.load(); ++i)
            EXPECT_TRUE(db.exec(
                u"update supmast set smccode = $2 where site_member_mid = $1 and smno = '0002'"_s,
                {mid, i % 2 ? u"0001"_s : u"0002"_s}))
                << qPrintable(db.error());
    });
    std::thread p1(poster, u"0001"_s), p2(poster, u"0002"_s);
    p1.join();
    p2.join();
    stop = true;
    mover.join();
    EXPECT_EQ(a.value(u"select sudt12qty::text || '/' || sudt12kumk::text from sudtotal"
                      " where sudtmid = $1 and sudtstcode = 'Y'"_s,
                      {mid}),
              u"300/1500"_s);
    EXPECT_EQ(differences(a, mid), std::string());
}

// The pending changes of a unit are added in once, at its commit or at an earlier fold (a
// material delete sets the fold immediate), whatever savepoints it rolls back or releases:
// per shape of a unit, a new member's totals equal the recompute, and no pending row or queued
// fold of an ended transaction is left.
TEST(StockTotals, UnitsWithSavepointsAndEarlyFoldsCountEachLineOnce)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    // Steps: "L" a line (two warehouses, three materials in turn), "S" savepoint, "R" rollback
    // to it, "E" release it, "F" the fold made immediate (and deferred again), "C" commit, "A"
    // rollback of the unit; "B" begin.
    const QStringList shapes{
        u"B S L L R L L C"_s,         // the unit's first lines undone by a savepoint
        u"B S L L E L L C"_s,         // the first lines in a released savepoint
        u"B L L S L L R L C"_s,       // later lines undone
        u"B L L F L L C"_s,           // a fold before the commit, then more lines
        u"B L S F L R L C"_s,         // a fold inside a savepoint that is undone
        u"B L S L F E F L C"_s,       // two folds, the first in a released savepoint
        u"B L L A B L C"_s,           // a unit rolled back, the next one in the same session
        u"B L S L S L R E L F C"_s,   // nested savepoints
        u"L L L"_s,                   // single statements, each its own unit
    };
    for (const QString &shape : shapes) {
        SCOPED_TRACE(shape.toStdString());
        const QString mid = korvo::test::uniqueId(u"su"_s);
        Slips sup(db, kinds()[1], mid);
        ASSERT_TRUE(sup.header(u"$$$$"_s, u"20260501"_s, u"0001"_s));
        ASSERT_TRUE(sup.header(u"S001"_s, u"20260502"_s, u"0001"_s));
        int sno = 0;
        for (const QString &step : shape.split(u' ')) {
            const QString sql = step == u"B"_s   ? u"begin"_s
                                : step == u"S"_s ? u"savepoint s"_s
                                : step == u"R"_s ? u"rollback to savepoint s"_s
                                : step == u"E"_s ? u"release savepoint s"_s
                                : step == u"C"_s ? u"commit"_s
                                : step == u"A"_s ? u"rollback"_s
                                                 : QString();
            if (step == u"L"_s) {
                ++sno;
                const bool first = sno % 2 == 1;
                ASSERT_TRUE(sup.line(first ? u"$$$$"_s : u"S001"_s,
                                     first ? u"20260501"_s : u"20260502"_s, u"0001"_s, sno,
                                     u"M%1"_s.arg(sno % 3), QString::number(sno),
                                     QString::number(sno * 10)))
                    << qPrintable(db.error());
            } else if (step == u"F"_s) {
                ASSERT_TRUE(db.exec(u"set constraints korvo_stock_pending_fold immediate"_s))
                    << qPrintable(db.error());
                ASSERT_TRUE(db.exec(u"set constraints korvo_stock_pending_fold deferred"_s));
            } else {
                ASSERT_TRUE(db.exec(sql)) << qPrintable(db.error());
            }
        }
        EXPECT_EQ(differences(db, mid), std::string());
        EXPECT_EQ(db.value(u"select count(*) > 0 from sudtotal where sudtmid = $1"_s, {mid}),
                  u"t"_s);
        // Rows of transactions that ended: a fold that never ran, changes never added.
        EXPECT_EQ(db.value(u"select (select count(*) from korvo_stock_pending"
                           "         where pg_xact_status(xid) = 'committed')"
                           "     + (select count(*) from korvo_commit_queued"
                           "         where pg_xact_status(xid) = 'committed')"_s),
                  u"0"_s);
    }
}

// The material merge of the master-data windows re-codes the slip lines and then adds the
// merged material's totals rows into the representative's (or re-keys them), as the client
// does it: with the triggers the line update has moved the figures already, and the client's
// additions must not count them twice.
TEST(StockTotals, MaterialMergeAlongsideTheTriggers)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    const QString mid = korvo::test::uniqueId(u"sm"_s);
    Slips sup(db, kinds()[1], mid), war(db, kinds()[2], mid);
    ASSERT_TRUE(war.header(u"$$$$"_s, u"20260401"_s, u"0001"_s));
    ASSERT_TRUE(
        war.line(u"$$$$"_s, u"20260401"_s, u"0001"_s, 1, u"C"_s, u"10"_s, u"100"_s, u"002"_s));
    ASSERT_TRUE(
        war.line(u"$$$$"_s, u"20260401"_s, u"0001"_s, 2, u"R"_s, u"5"_s, u"50"_s, u"001"_s));
    ASSERT_TRUE(sup.header(u"$$$$"_s, u"20260402"_s, u"0001"_s));
    ASSERT_TRUE(
        sup.line(u"$$$$"_s, u"20260402"_s, u"0001"_s, 1, u"C"_s, u"3"_s, u"30"_s, u"002"_s));

    // Step 1: the lines of C become lines of R with R's cost item.
    for (const Kind &k : kinds())
        ASSERT_TRUE(
            db.exec(u"update %1detail set stitem_stcode = 'R', %2dicode = '001'"
                    " where %1mast_site_member_mid = $1 and stitem_stcode = 'C'"_s.arg(k.lng,
                                                                                       k.letter),
                    {mid}))
            << qPrintable(db.error());
    // Steps 5 and 6: every totals row of C is added into R's row of the same key, or re-keyed.
    for (const QString &t : {u"sudt"_s, u"cudt"_s}) {
        const QString table = t + u"otal"_s;
        const QString keyCols = t == u"sudt"_s ? u"%1date, %1scode, %1sucode"_s.arg(t)
                                               : u"%1date, %1scode, %1sucode, %1ccode"_s.arg(t);
        const QStringList keyList = keyCols.split(u", "_s);
        const auto rows = db.query(u"select %1, coalesce(%2qty, 0), coalesce(%2kumk, 0) from %3"
                                   " where %4mid = $1 and %4stcode = 'C'"_s.arg(
                                       keyCols, t + (t == u"sudt"_s ? u"13"_s : u"13"_s), table, t),
                                   {mid});
        ASSERT_FALSE(rows.isEmpty());
        for (const QStringList &r : rows) {
            QStringList cond;
            QList<std::optional<QString>> params{mid};
            for (int i = 0; i < keyList.size(); ++i) {
                params << r[i];
                cond << u"%1 = $%2"_s.arg(keyList[i]).arg(i + 2);
            }
            const QString where = u"%1mid = $1 and "_s.arg(t) + cond.join(u" and "_s);
            const bool targetExists =
                !db.value(u"select 1 from %1 where %2 and %3stcode = 'R' and %3icode = '001'"_s.arg(
                              table, where, t),
                          params)
                     .isNull();
            if (targetExists) {
                ASSERT_TRUE(
                    db.exec(u"update %1 set %2qty = %2qty + %3, %2kumk = %2kumk + %4 where %5"
                            " and %6stcode = 'R' and %6icode = '001'"_s.arg(table, t + u"13"_s,
                                                                            r[keyList.size()],
                                                                            r[keyList.size() + 1],
                                                                            where, t),
                            params))
                    << qPrintable(db.error());
                ASSERT_TRUE(
                    db.exec(u"delete from %1 where %2 and %3stcode = 'C'"_s.arg(table, where, t),
                            params));
            } else {
                ASSERT_TRUE(db.exec(
                    u"update %1 set %2stcode = 'R', %2icode = '001' where %3 and %2stcode = 'C'"_s
                        .arg(table, t, where),
                    params))
                    << qPrintable(db.error());
            }
        }
    }
    EXPECT_EQ(differences(db, mid), std::string());
    EXPECT_EQ(db.value(u"select sum(sudt13qty)::text || '/' || sum(sudt12qty)::text from sudtotal"
                       " where sudtmid = $1 and sudtstcode = 'R'"_s,
                       {mid}),
              u"15/3"_s);
    EXPECT_EQ(db.value(u"select count(*) from sudtotal where sudtmid = $1 and sudtstcode = 'C'"_s,
                       {mid}),
              u"0"_s);
}

// The carried-forward months after a bulk load (many lines a statement, over past months) and
// the bulk path's refresh at its end: every month that may be built is built and equals the
// recompute from the lines; after single writes into built months (insert, update, delete) the
// marked keys are rebuilt to the same figures.
TEST(StockTotals, CarriedMonthsFollowBulkLoadsAndWrites)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    const QString mid = korvo::test::uniqueId(u"sc"_s);
    // Eighteen months of deliveries (out) and receipts (in), two warehouses, three materials.
    for (const auto &[kind, sign] : {std::pair{u"sup"_s, u"s"_s}, std::pair{u"war"_s, u"w"_s}}) {
        ASSERT_TRUE(db.exec(
            u"insert into %1mast (site_member_mid, site_scode, %2mdate, %2mno, %2msucode, %2mccode)"
            " select $1, 'W' || w, to_char(date '2024-01-03' + d * 9, 'YYYYMMDD'), '0001',"
            " '##########', '0001' from generate_series(0, 59) d, generate_series(1, 2) w"_s.arg(
                kind, sign),
            {mid}))
            << qPrintable(db.error());
        ASSERT_TRUE(db.exec(
            u"insert into %1detail (%1mast_site_member_mid, %1mast_site_scode, %1mast_%2mdate,"
            " %1mast_%2mno, %2dsno, stitem_stcode, %2dicode, %2dqty, %2dkumk)"
            " select h.site_member_mid, h.site_scode, h.%2mdate, h.%2mno, n, 'M' || n, '000',"
            " n + length(h.%2mdate) % 3, 100 from %1mast h, generate_series(1, 3) n"
            " where h.site_member_mid = $1"_s.arg(kind, sign),
            {mid}))
            << qPrintable(db.error());
    }
    ASSERT_TRUE(db.exec(u"select korvo_admin_stock_carry_refresh($1)"_s, {mid}))
        << qPrintable(db.error());
    EXPECT_EQ(
        db.value(
            u"select csbuilt = korvo_stock_carry_limit() from sudtcarry_state where csmid = $1"_s,
            {mid}),
        u"t"_s);
    EXPECT_EQ(db.value(u"select count(*) from sudtcarry_dirty where cdmid = $1"_s, {mid}), u"0"_s);
    EXPECT_EQ(db.value(u"select count(distinct scym) >= 18 from sudtcarry where scmid = $1"_s,
                       {mid}),
              u"t"_s);
    ASSERT_EQ(differences(db, mid), std::string());

    // Writes into built months mark their keys; the next build brings them back in step.
    ASSERT_TRUE(db.exec(
        u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
        " supmast_smno, sdsno, stitem_stcode, sdicode, sdqty, sdkumk)"
        " values ($1, 'W1', '20240112', '0001', 9, 'M9', '000', 4, 40)"_s,
        {mid}))
        << qPrintable(db.error());
    // Both warehouses' lines of one day each.
    EXPECT_EQ(
        db.value(
            u"with x as (update wardetail set wdqty = wdqty + 5 where warmast_site_member_mid = $1"
            " and warmast_wmdate = '20240402' and wdsno = 2 returning 1) select count(*) from x"_s,
            {mid}),
        u"2"_s);
    EXPECT_EQ(
        db.value(
            u"with x as (delete from supdetail where supmast_site_member_mid = $1"
            " and supmast_smdate = '20240929' and sdsno = 1 returning 1) select count(*) from x"_s,
            {mid}),
        u"2"_s);
    EXPECT_NE(db.value(u"select count(*) from sudtcarry_dirty where cdmid = $1"_s, {mid}), u"0"_s);
    ASSERT_TRUE(db.exec(u"select korvo_stock_carry_build($1, korvo_stock_carry_limit())"_s, {mid}))
        << qPrintable(db.error());
    EXPECT_EQ(db.value(u"select count(*) from sudtcarry_dirty where cdmid = $1"_s, {mid}), u"0"_s);
    EXPECT_EQ(differences(db, mid), std::string());
    // The new material is carried from its month on.
    EXPECT_EQ(db.value(u"select sc12qty from sudtcarry where scmid = $1 and scym = '202401'"
                       " and scscode = 'W1' and scstcode = 'M9'"_s,
                       {mid}),
              u"4"_s);
}

// The carried months of a member with many keys (220 warehouse and material pairs): the bulk
// refresh and a rebuild after a write into the first month that touches every key read the
// months' daily totals in one range; a rebuild of a few keys after single writes reads only
// their rows. Either way the carried months equal the lines.
TEST(StockTotals, CarriedMonthsOfManyKeysAndOfFew)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    const QString mid = korvo::test::uniqueId(u"sk"_s);
    // Twenty days over ten months, two warehouses, eleven lines a slip: 110 materials each.
    ASSERT_TRUE(db.exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode)"
        " select $1, 'W' || w, to_char(date '2024-01-05' + d * 15, 'YYYYMMDD'), '0001',"
        " '##########', '0001' from generate_series(0, 19) d, generate_series(1, 2) w"_s,
        {mid}))
        << qPrintable(db.error());
    ASSERT_TRUE(db.exec(
        u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
        " supmast_smno, sdsno, stitem_stcode, sdicode, sdqty, sdkumk)"
        " select h.site_member_mid, h.site_scode, h.smdate, h.smno, n,"
        " 'M' || ((substr(h.smdate, 5, 4)::int * 11 + n) % 110), '000', n, 10 * n"
        " from supmast h, generate_series(1, 11) n where h.site_member_mid = $1"_s,
        {mid}))
        << qPrintable(db.error());
    ASSERT_EQ(db.value(u"select count(distinct (sudtscode, sudtstcode)) > 200 from sudtotal"
                       " where sudtmid = $1"_s,
                       {mid}),
              u"t"_s);
    ASSERT_TRUE(db.exec(u"select korvo_admin_stock_carry_refresh($1)"_s, {mid}))
        << qPrintable(db.error());
    ASSERT_EQ(differences(db, mid), std::string());

    struct Step
    {
        const char *what;
        QString sql;
    };
    const Step steps[] = {
        {"every line of the first month", u"update supdetail set sdqty = sdqty + 1"
                                          " where supmast_site_member_mid = $1"
                                          " and supmast_smdate < '20240201'"_s},
        {"every line", u"update supdetail set sdqty = sdqty + 2"
                       " where supmast_site_member_mid = $1"_s},
        {"one line",
         u"update supdetail set sdqty = sdqty + 3 where supmast_site_member_mid = $1"
         " and supmast_site_scode = 'W2' and supmast_smdate = '20240105' and sdsno = 4"_s},
        {"one new material", u"insert into supdetail (supmast_site_member_mid, supmast_site_scode,"
                             " supmast_smdate, supmast_smno, sdsno, stitem_stcode, sdicode, sdqty,"
                             " sdkumk) values ($1, 'W1', '20240320', '0001', 99, 'NEW', '000', 7,"
                             " 70)"_s},
        {"one line deleted", u"delete from supdetail where supmast_site_member_mid = $1"
                             " and supmast_site_scode = 'W1' and supmast_smdate = '20240120'"
                             " and sdsno = 2"_s},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(db.exec(step.sql, {mid})) << step.what << ": " << qPrintable(db.error());
        ASSERT_NE(db.value(u"select count(*) from sudtcarry_dirty where cdmid = $1"_s, {mid}),
                  u"0"_s)
            << step.what;
        ASSERT_TRUE(
            db.exec(u"select korvo_stock_carry_build($1, korvo_stock_carry_limit())"_s, {mid}))
            << step.what << ": " << qPrintable(db.error());
        EXPECT_EQ(differences(db, mid), std::string()) << "after " << step.what;
    }
    EXPECT_EQ(db.value(u"select sc12qty from sudtcarry where scmid = $1 and scym = '202403'"
                       " and scscode = 'W1' and scstcode = 'NEW'"_s,
                       {mid}),
              u"7"_s);
}
