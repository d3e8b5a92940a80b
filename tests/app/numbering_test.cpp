/*
 * Checks how slips and their lines get their numbers, against a live PostgreSQL server. The first
 * fixture calls the SQL functions korvo_mast_seq, korvo_detail_seq and korvo_mast_exists directly;
 * the second goes through TdmBase1, which pads the numbers, passes errors on and reads the
 * server's clock. Each fixture takes a new member id per test, so counting begins at 1 whatever
 * earlier runs left behind. Within a test the order of draws matters, since a draw moves the
 * counter that the next expectation relies on.
 */
#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QSet>

#include <thread>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using test::net;
using test::PgSession;
using test::uniqueId;

class Numbering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // without a connection.
        ASSERT_TRUE(db.ok()) << db.error().toStdString();
        mid = uniqueId(u"N"_s);
    }

    // Returns 0 when the server refuses the draw, which equals none of the numbers expected below.
    // The check is an EXPECT because googletest's ASSERT macros need a function returning void.
    int draw(PgSession &s, const QString &table, const QString &scode, const QString &date)
    {
        const QString v =
            s.value(u"select korvo_mast_seq($1, $2, $3, $4)"_s, {table, mid, scode, date});
        EXPECT_FALSE(v.isNull()) << s.error().toStdString();
        return v.toInt();
    }

    PgSession db{net().member1};
    QString mid;
};

TEST_F(Numbering, DocumentNumbersPerTableMemberWarehouseAndDay)
{
    // The counter belongs to table, member, warehouse and day together. The third draw gives 3
    // because the table name is trimmed and lowercased first; changing the warehouse, the day or
    // the table starts again at 1.
    EXPECT_EQ(draw(db, u"supmast"_s, u"$$$$"_s, u"20240105"_s), 1);
    EXPECT_EQ(draw(db, u"supmast"_s, u"$$$$"_s, u"20240105"_s), 2);
    EXPECT_EQ(draw(db, u" SUPMAST "_s, u"$$$$"_s, u"20240105"_s), 3);
    EXPECT_EQ(draw(db, u"supmast"_s, u"W2"_s, u"20240105"_s), 1);
    EXPECT_EQ(draw(db, u"supmast"_s, u"$$$$"_s, u"20240106"_s), 1);
    EXPECT_EQ(draw(db, u"ordmast"_s, u"$$$$"_s, u"20240105"_s), 1);
    // estimates: per member and day, whatever the warehouse argument holds
    EXPECT_EQ(draw(db, u"estmast"_s, u"C001"_s, u"20240105"_s), 1);
    // C002 carries on from C001 and gives 2, and the empty warehouse gives 3: one count for all
    // three.
    EXPECT_EQ(draw(db, u"estmast"_s, u"C002"_s, u"20240105"_s), 2);
    EXPECT_EQ(draw(db, u"estmast"_s, u""_s, u"20240105"_s), 3);
}

TEST_F(Numbering, StoredNumbersAreNeverHandedOutAgain)
{
    // These rows are stored without a draw, so the counter knows nothing of them. The next number
    // must come from the highest stored one, 7 + 1 = 8, and 'X1', which is no number, must be
    // skipped without making the draw fail.
    ASSERT_TRUE(db.exec(u"insert into supmast(site_member_mid, site_scode, smdate, smno)"
                        u" values ($1, 'A', '20240105', '0007'), ($1, 'A', '20240105', 'X1')"_s,
                        {mid}));
    EXPECT_EQ(draw(db, u"supmast"_s, u"A"_s, u"20240105"_s), 8);
    ASSERT_TRUE(db.exec(u"insert into estmast(member_mid, emdate, emno)"
                        u" values ($1, '20240105', '0041')"_s,
                        {mid}));
    // The same rule for estimates: 41 is stored, so 42 comes next.
    EXPECT_EQ(draw(db, u"estmast"_s, u"A"_s, u"20240105"_s), 42);
    // a drawn number that was never used is not drawn again either
    EXPECT_EQ(draw(db, u"supmast"_s, u"A"_s, u"20240105"_s), 9);
}

TEST_F(Numbering, LineNumbersPerDocument)
{
    // Draws a line number on a fixed day. A refused draw turns into 0, which no expectation here
    // accepts.
    auto line = [&](const QString &table, const QString &scode, const QString &no) {
        return db
            .value(u"select korvo_detail_seq($1, $2, $3, '20240105', $4)"_s,
                   {table, mid, scode, no})
            .toInt();
    };
    EXPECT_EQ(line(u"supdetail"_s, u"A"_s, u"0001"_s), 1);
    EXPECT_EQ(line(u"supdetail"_s, u"A"_s, u"0001"_s), 2);
    // Another document number has its own line count and starts at 1.
    EXPECT_EQ(line(u"supdetail"_s, u"A"_s, u"0002"_s), 1);
    ASSERT_TRUE(db.exec(u"insert into taxdetail(taxmast_member_mid, taxmast_tmscode,"
                        u" taxmast_tmdate, taxmast_tmno, taxmast_tmkind, tdsno)"
                        u" values ($1, '$$$$', '20240105', '0003', '1', 5)"_s,
                        {mid}));
    EXPECT_EQ(line(u"taxdetail"_s, u"$$$$"_s, u"0003"_s), 6);
    // The two calls differ in the warehouse argument and still share one count, as estimates do
    // for their document numbers.
    EXPECT_EQ(line(u"estdetail"_s, u"ignored"_s, u"0001"_s), 1);
    EXPECT_EQ(line(u"estdetail"_s, u"other"_s, u"0001"_s), 2);
}

TEST_F(Numbering, TableNamesOutsideTheSlipTablesAreRefused)
{
    // supdetail is a slip table, but one of lines, so the header function refuses it as well. The
    // quoted form shows that the name is compared as text and not read as an SQL identifier.
    const QString names[] = {u"member"_s, u"supmast; drop table member"_s, u"supdetail"_s,
                             u"\"supmast\""_s, u""_s};
    for (const QString &name : names) {
        EXPECT_TRUE(
            db.value(u"select korvo_mast_seq($1, $2, 'A', '20240105')"_s, {name, mid}).isNull())
            << name.toStdString();
        EXPECT_TRUE(db.error().contains(u"unknown slip table"_s)) << db.error().toStdString();
    }
    // The other way round: a header table is refused where a line table is expected.
    EXPECT_TRUE(
        db.value(u"select korvo_detail_seq('supmast', $1, 'A', '20240105', '0001')"_s, {mid})
            .isNull());
    // The count comes back null if the table member is gone, so this shows that the second name
    // above did not run as SQL.
    EXPECT_EQ(db.value(u"select count(*) from member"_s).isNull(), false);
}

TEST_F(Numbering, ExistsCountsHeadersByKey)
{
    // The count arrives as a number, 0 or 1 in these cases; a failed query would also read as 0.
    auto exists = [&](const QString &table, const QString &scode, const QString &no) {
        return db
            .value(u"select korvo_mast_exists($1, $2, $3, '##########', '20240105', $4)"_s,
                   {table, mid, scode, no})
            .toInt();
    };
    EXPECT_EQ(exists(u"supmast"_s, u"A"_s, u"0001"_s), 0);
    ASSERT_TRUE(db.exec(u"insert into supmast(site_member_mid, site_scode, smdate, smno,"
                        u" smsucode) values ($1, 'A', '20240105', '0001', '##########')"_s,
                        {mid}));
    EXPECT_EQ(exists(u"supmast"_s, u"A"_s, u"0001"_s), 1);
    // The uppercase table name is accepted, so the 0 comes from warehouse B, which has no such
    // header.
    EXPECT_EQ(exists(u"SUPMAST"_s, u"B"_s, u"0001"_s), 0);
    ASSERT_TRUE(db.exec(u"insert into estmast(member_mid, emdate, emno)"
                        u" values ($1, '20240105', '0001')"_s,
                        {mid}));
    // The estimate is found under a warehouse it was not stored with, since its key is member, day
    // and number.
    EXPECT_EQ(exists(u"estmast"_s, u"anything"_s, u"0001"_s), 1);
}

// Two clients drawing at the same moment never get the same number.
TEST_F(Numbering, TwoConnectionsDrawingAtOnce)
{
    constexpr int perClient = 40;
    // Each thread writes to its own slot and the main thread reads after both joins, so no lock is
    // needed.
    QList<int> drawn[2];
    QString errors[2];
    auto client = [&](int i) {
        // Each client opens its own session inside its thread. The draws then really compete on
        // the server, and no connection is used by two threads.
        PgSession s(net().member1);
        for (int n = 0; n < perClient; ++n) {
            const QString v =
                s.value(u"select korvo_mast_seq('supmast', $1, 'A', '20240105')"_s, {mid});
            // The error is kept and the thread ends; the main thread asserts on it after the
            // joins.
            if (v.isNull()) {
                errors[i] = s.error();
                return;
            }
            drawn[i].append(v.toInt());
            const QString line =
                s.value(u"select korvo_detail_seq('supdetail', $1, 'A', '20240105', '0001')"_s,
                        {mid});
            // Lines are stored negated so that they share one set with the documents without
            // colliding. A failed line draw adds 0, and then one of the numbers from -1 to -80 is
            // absent below.
            drawn[i].append(-line.toInt());
        }
    };
    std::thread a(client, 0), b(client, 1);
    a.join();
    b.join();
    ASSERT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    ASSERT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    QSet<int> all;
    for (const auto &list : drawn) {
        for (int v : list)
            all.insert(v);
    }
    EXPECT_EQ(all.size(), 4 * perClient);   // documents 1..80 and lines -1..-80, all different
    // The set size of 4 * 40 = 160 rules out duplicates; this loop rules out gaps, so both clients
    // together used up 1 to 80 without skipping a number.
    for (int n = 1; n <= 2 * perClient; ++n) {
        EXPECT_TRUE(all.contains(n)) << n;
        EXPECT_TRUE(all.contains(-n)) << n;
    }
}

// Holds an AppContext signed in as a new member, with its TdmBase1 made on top. Tests change the
// database behind it through a separate PgSession.
class DmBase1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mid = uniqueId(u"D"_s);
        ASSERT_TRUE(test::openAsMember(ctx.SQLConnection, mid, net().member1));
        ctx.createDmBase1();
    }

    AppContext ctx{ServerSettings::load(net().settingsFile)};
    QString mid;
};

TEST_F(DmBase1Test, NumbersPaddedToFourDigits)
{
    TdmBase1 &dm = *ctx.dmBase1();
    EXPECT_EQ(&ctx.createDmBase1(), &dm);   // made once
    // The table, member and warehouse come with stray spaces and capitals. The later calls use the
    // plain spelling and must reach the same counter.
    auto first = dm.fMastSeq(u"SupMast "_s, u" "_s + mid, u"$$$$ "_s, u"20240105"_s);
    ASSERT_TRUE(first.ok()) << first.error().text().toStdString();
    EXPECT_EQ(first.value(), u"0001"_s);
    PgSession db(net().member1);
    // Moves the counter close to its end instead of drawing thousands of numbers. The update finds
    // its row because the first draw stored the table and member trimmed and in lowercase;
    // otherwise the next draw would not give 9999.
    ASSERT_TRUE(db.exec(u"update korvo_numbering set lastno = 9998 where tbl = 'supmast'"
                        u" and mid = $1"_s,
                        {mid}));
    EXPECT_EQ(dm.fMastSeq(u"supmast"_s, mid, u"$$$$"_s, u"20240105"_s).value(), u"9999"_s);

    auto line = dm.fDetailSeq(u"supdetail"_s, mid, u"$$$$"_s, u"20240105"_s, u"0001"_s);
    ASSERT_TRUE(line.ok()) << line.error().text().toStdString();
    // Line numbers are plain integers, without the four-digit padding of document numbers.
    EXPECT_EQ(line.value(), 1);
    EXPECT_EQ(dm.fDetailSeq(u"supdetail"_s, mid, u"$$$$"_s, u"20240105"_s, u"0001"_s).value(), 2);

    // The server's refusal comes back as an error result whose message still carries the server's
    // own text.
    auto refused = dm.fMastSeq(u"member"_s, mid, u"$$$$"_s, u"20240105"_s);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message.contains(u"unknown slip table"_s));
}

// The number column holds four digits: the draw after 9999 of a warehouse and day (of a day,
// for estimates) says so in the user's words, at every try, and leaves the other warehouses
// and days saving as before.
TEST_F(DmBase1Test, UsedUpNumbersOfADayAreSaidInTheUsersWords)
{
    TdmBase1 &dm = *ctx.dmBase1();
    PgSession db(net().member1);
    struct Case
    {
        QString table, stored, scode;
        QString said;
    };
    // With 9999 stored, the next number would be 10000, which has five digits. The slip message
    // names the warehouse and offers another one as a way out; the estimate message offers just
    // another day, since estimates are not counted by warehouse.
    const QList<Case> cases{
        {u"supmast"_s,
         u"insert into supmast(site_member_mid, site_scode, smdate, smno)"
         u" values ($1, 'A', '20240105', '9999')"_s,
         u"A"_s,
         u"창고 A의 2024-01-05 전표 번호를 모두 사용했습니다 (하루 9999번까지)."
         u" 다른 날짜나 창고로 저장하세요."_s},
        {u"estmast"_s,
         u"insert into estmast(member_mid, emdate, emno) values ($1, '20240105', '9999')"_s, u"A"_s,
         u"2024-01-05 전표 번호를 모두 사용했습니다 (하루 9999번까지). 다른 날짜로 저장하세요."_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        ASSERT_TRUE(db.exec(c.stored, {mid})) << db.error().toStdString();
        // The second try shows that the refusal neither wraps the counter round nor changes the
        // message.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const auto drawn = dm.fMastSeq(c.table, mid, c.scode, u"20240105"_s);
            ASSERT_FALSE(drawn.ok()) << "try " << attempt << ": " << drawn.value().toStdString();
            EXPECT_EQ(drawn.error().message, c.said) << "try " << attempt;
        }
    }
    // Saves of the next warehouse that day and of the same warehouse the next day.
    const auto save = [&](const QString &scode, const QString &date) {
        // Draws and stores a number in one transaction, the way a save does. An empty result
        // stands for failure and cannot equal an expected number.
        if (!db.exec(u"begin"_s))
            return QString();
        const QString no =
            db.value(u"select korvo_number_text(korvo_mast_seq('supmast', $1, $2, $3))"_s,
                     {mid, scode, date});
        if (no.isEmpty()
            || !db.exec(u"insert into supmast(site_member_mid, site_scode, smdate, smno)"
                        u" values ($1, $2, $3, $4)"_s,
                        {mid, scode, date, no})
            || !db.exec(u"commit"_s)) {
            // After a failed statement PostgreSQL rejects everything else in the transaction, so
            // without the rollback the next save on this connection would fail as well.
            db.exec(u"rollback"_s);
            return QString();
        }
        return no;
    };
    EXPECT_EQ(save(u"B"_s, u"20240105"_s), u"0001"_s) << db.error().toStdString();
    EXPECT_EQ(save(u"A"_s, u"20240106"_s), u"0001"_s) << db.error().toStdString();
    // Warehouse B continues with 0002, so the used-up count of warehouse A has not disturbed its
    // counter.
    EXPECT_EQ(save(u"B"_s, u"20240105"_s), u"0002"_s) << db.error().toStdString();
}

TEST_F(DmBase1Test, Exists)
{
    TdmBase1 &dm = *ctx.dmBase1();
    EXPECT_FALSE(
        dm.fMastExists(u"supmast"_s, mid, u"A"_s, u"##########"_s, u"20240105"_s, u"0001"_s)
            .value());
    PgSession db(net().member1);
    // The row leaves smsucode out, and the header is still found when asked for with the ten hash
    // signs.
    ASSERT_TRUE(db.exec(u"insert into supmast(site_member_mid, site_scode, smdate, smno)"
                        u" values ($1, 'A', '20240105', '0001')"_s,
                        {mid}));
    EXPECT_TRUE(dm.fMastExists(u"SUPMAST"_s, mid, u"A"_s, u"##########"_s, u"20240105"_s, u"0001"_s)
                    .value());
}

TEST_F(DmBase1Test, ServerClock)
{
    TdmBase1 &dm = *ctx.dmBase1();
    PgSession db(net().member1);
    const QString today = db.value(u"select to_char(localtimestamp, 'YYYYMMDD')"_s);
    const QString date = dm.fServerDate();
    EXPECT_EQ(date.size(), 8);
    // around midnight the two readings may straddle the day
    EXPECT_TRUE(date == today || date == db.value(u"select to_char(localtimestamp, 'YYYYMMDD')"_s))
        << date.toStdString();
    const QDateTime now = dm.fServerDateTime();
    ASSERT_TRUE(now.isValid());
    EXPECT_EQ(dm.fServerTime().size(), 6);

    // the closing check reads the server's month
    ctx.signIn.gsCloseDay = u"5"_s;
    // With no free day set, the closing day alone decides in the first two checks.
    ctx.signIn.gsCloseFree.clear();
    const QString month = date.left(6);
    // Steps back one month in YYYYMM text: 202403 gives 202402, and 202401 gives 202312 through
    // the January branch.
    auto prev = [](const QString &m) {
        const int y = m.left(4).toInt(), mo = m.mid(4).toInt();
        return mo == 1 ? u"%1%2"_s.arg(y - 1).arg(12)
                       : u"%1%2"_s.arg(y).arg(mo - 1, 2, 10, QChar(u'0'));
    };
    // Day 05 of the month before last: with the server in 202403 this is 20240105. That day is
    // closed and the day after it is still open, so the closing day itself counts as closed.
    const QString closing = prev(prev(month)) + u"05"_s;
    EXPECT_FALSE(dm.fSlipOpen(closing));
    // The check rewrites the sign-in's closing day from "5" to two digits, a side effect on state
    // that the context shares.
    EXPECT_EQ(ctx.signIn.gsCloseDay, u"05"_s);
    EXPECT_TRUE(dm.fSlipOpen(prev(prev(month)) + u"06"_s));
    // Setting the free day to the server's today opens the same slip date that was closed just
    // above.
    ctx.signIn.gsCloseFree = date;
    EXPECT_TRUE(dm.fSlipOpen(closing));
}

TEST_F(DmBase1Test, ServerUnreachable)
{
    // A second context that is never connected, so its calls run without a server; the fixture's
    // own context stays connected.
    AppContext idle{ServerSettings::load(net().settingsFile)};
    TdmBase1 &dm = idle.createDmBase1();
    EXPECT_FALSE(dm.fMastSeq(u"supmast"_s, mid, u"A"_s, u"20240105"_s).ok());
    // Without the server's clock the date is empty rather than the local one.
    EXPECT_EQ(dm.fServerDate(), u""_s);
    // Even a date far in the future counts as closed while the server's month is unknown, so a
    // lost connection cannot open a closed period.
    EXPECT_FALSE(dm.fSlipOpen(u"20991231"_s));
    EXPECT_FALSE(dm.lastError().message.isEmpty());
}

}   // namespace
}   // namespace korvo
