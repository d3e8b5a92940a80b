// Two users of one member saving statements in one warehouse on one day, interleaved at the
// worst moment: the first has drawn its number and written its lines and has not committed
// yet (as while its send waits for the partner's server) when the second saves a whole
// statement. The second goes through meanwhile instead of waiting for the first's commit; the
// numbers stay unique and without gaps (a number whose save rolled back is drawn next) and the
// stock totals equal the slips.
#include "tests/server/statementsave.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

const QString kDay = u"20261216"_s;

// A save begun in warehouse W1 on the test's day (beginStatementSave).
QString beginSave(PgSession &db, const QString &mid)
{
    return korvo::test::beginStatementSave(db, mid, u"W1"_s, kDay);
}

// Runs a whole save of `second` in a thread while `first` holds its unit open. Waits until the
// save is done or is seen waiting on a lock (which only `first`'s end would release); in the
// latter case ends `first` with `firstEnd` to let it go, and fails. Answers the saved number.
QString saveBeside(PgSession &second, PgSession &first, const QString &mid, const QString &firstEnd,
                   bool *firstEnded)
{
    const QString pid = second.value(u"select pg_backend_pid()::text"_s);
    PgSession watch(net().member1);
    std::atomic<bool> done{false};
    QString no;
    std::thread saving([&] {
        no = beginSave(second, mid);
        if (!no.isEmpty() && !second.exec(u"commit"_s))
            no.clear();
        done = true;
    });
    bool waited = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done && !waited && std::chrono::steady_clock::now() < deadline) {
        waited = watch.value(u"select count(*) from pg_locks where pid = $1::int and not granted"_s,
                             {pid})
                 != u"0"_s;
        if (!done && !waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    *firstEnded = !done;
    if (!done)
        first.exec(firstEnd);
    saving.join();
    EXPECT_FALSE(waited) << "the second save waited for the first one's unit to end";
    EXPECT_FALSE(*firstEnded && !waited)
        << "the second save was neither done nor seen waiting within two minutes";
    return no;
}

// The member's statements of the day as "numbers|sum of M1 in the totals|differences".
QString dayState(const QString &mid)
{
    PgSession check(net().member1);
    return check.value(u"select (select string_agg(smno, ',' order by smno) from supmast"
                       "          where site_member_mid = $1 and smdate = $2)"
                       " || '|' || (select coalesce(sum(sudt12qty), 0)::int from sudtotal"
                       "             where sudtmid = $1 and sudtdate = $2 and sudtstcode = 'M1')"
                       " || '|' || (select count(*) from korvo_admin_stock_compare($1))"_s,
                       {mid, kDay});
}

}   // namespace

TEST(SaveConcurrency, TwoUsersOfOneMemberSaveSideBySideWithNumbersUniqueAndWithoutGaps)
{
    struct Case
    {
        const char *what;
        QString firstEnd;   // how the first save ends after the second one
        QString expected;   // the day's numbers, the M1 total, the compare's differences
        bool third;         // a third save follows (drawing what a rollback gave back)
    };
    const Case cases[] = {
        {"both saved", u"commit"_s, u"0001,0002|2|0"_s, false},
        {"the first rolled back", u"rollback"_s, u"0001,0002|2|0"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString mid = uniqueId(u"sv"_s);
        PgSession first(net().member1, memberLogin(mid, net().member1));
        PgSession second(net().member1, memberLogin(mid, net().member1));
        ASSERT_TRUE(first.ok() && second.ok());
        ASSERT_EQ(beginSave(first, mid), u"0001"_s) << qPrintable(first.error());
        bool firstEnded = false;
        EXPECT_EQ(saveBeside(second, first, mid, c.firstEnd, &firstEnded), u"0002"_s)
            << qPrintable(second.error());
        if (!firstEnded) {
            ASSERT_TRUE(first.exec(c.firstEnd)) << qPrintable(first.error());
        }
        if (c.third) {
            EXPECT_EQ(beginSave(first, mid), u"0001"_s) << "the number given back is drawn next";
            ASSERT_TRUE(first.exec(u"commit"_s)) << qPrintable(first.error());
        }
        EXPECT_EQ(dayState(mid), c.expected);
    }
}
