// A connection whose server session ended under it (killed, as a server going down does):
// reads go on after one quiet reconnect; work the loss cut is reported as not done, never
// repeated on its own, and a dataset keeps its pending changes.
#include "datafixture.h"

#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"
#include "platform/data/workunit.h"

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using korvo::Connection;
using korvo::test::endSessionOf;

namespace {

class Reconnect : public DataTest
{
protected:
    int pid() const { return PQbackendPID(conn.handle()); }

    void endSession() { ASSERT_TRUE(endSessionOf(*db, conn)); }

    QString count() { return db->value(u"select count(*) from dstest where id = $1"_s, {id()}); }

    // How long a statement of this session that holds kPause waits (and the cutter looks for
    // it): until it is cut, on any machine.
    static constexpr std::chrono::milliseconds kCutWithin =
        korvo::test::slowMachineDeadline(std::chrono::seconds(5));

    // Makes this session's statements that hold kPause wait kCutWithin; a session made again
    // after a cut does not wait, so a statement repeated there answers at once.
    void pauseUntilCut()
    {
        ASSERT_TRUE(conn.exec(u"select set_config('korvo.test_cut_pause', $1, false)"_s,
                              {QString::number(kCutWithin.count() / 1000)})
                        .ok());
    }

    // Ends the session, from another thread, once it runs a statement that holds kPause: the
    // statement is cut while the server works on it. `cut` tells whether it was.
    std::thread cutWhileRunning(std::atomic<bool> &cut)
    {
        const QString address = korvo::test::net().member1;
        return std::thread([address, &cut, pid = pid()] {
            korvo::test::PgSession killer(address);
            const auto deadline = std::chrono::steady_clock::now() + kCutWithin;
            while (!cut && std::chrono::steady_clock::now() < deadline) {
                cut = killer.value(u"select pg_terminate_backend(pid)::text from pg_stat_activity"
                                   " where pid = $1::int and state = 'active'"
                                   " and position('test_cut_pause' in query) > 0"_s,
                                   {QString::number(pid)})
                      == u"true"_s;
                if (!cut)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }

    // The test's rows of dstest in `cds`, in key order.
    bool openRows()
    {
        return korvo::openDataSet(cds, sckiTotal, u"dstpFind1"_s,
                                  u"select * from dstest where id = :id order by seq"_s,
                                  {{u"id"_s, id()}})
            .ok();
    }

    // Ends the session once, just before the next commit is sent.
    void cutAtCommit()
    {
        auto done = std::make_shared<bool>(false);
        conn.beforeSend = [this, done](const QString &sql) {
            if (sql == u"commit"_s && !*done) {
                *done = true;
                endSession();
            }
        };
    }

    korvo::ClientDataSet cds;
};

}   // namespace

// Whatever the first statement after the loss is, it runs on a new session, once.
TEST_F(Reconnect, TheNextStatementAfterALostSessionRunsOnANewOne)
{
    addRows(3);
    ASSERT_TRUE(openRows());

    struct Case
    {
        const char *name;
        std::function<bool()> action;
    };
    const std::vector<Case> cases = {
        {"dataset refresh", [&] { return cds.open().ok() && cds.recordCount() == 3; }},
        {"value read",
         [&] {
             auto r = conn.read(u"select count(*) from dstest where id = $1"_s, {id()});
             return r.ok() && r->text(0, 0) == u"3"_s;
         }},
        {"statement",
         [&] {
             auto r =
                 conn.exec(u"insert into dstest (id, seq, name) values ($1, 10, 'x')"_s, {id()});
             return r.ok() && r.value() == 1;
         }},
        {"work unit",
         [&] {
             korvo::WorkUnit unit(conn);
             return conn.exec(u"insert into dstest (id, seq) values ($1, 11)"_s, {id()}).ok()
                    && unit.commit().ok();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = pid();
        endSession();
        EXPECT_TRUE(conn.connected());
        EXPECT_TRUE(c.action()) << qPrintable(conn.lastError().text());
        EXPECT_NE(pid(), before);
    }
    EXPECT_EQ(count(), u"5"_s);
}

// Cut while the server works on it: a read runs again; a statement that may have landed is
// reported as not known and not repeated.
TEST_F(Reconnect, AStatementCutWhileRunningIsRepeatedOnlyWhenItReads)
{
    const QString pause =
        u"pg_sleep(nullif(current_setting('korvo.test_cut_pause', true), '')::float)"_s;
    std::atomic<bool> cut = false;
    pauseUntilCut();
    std::thread cutter = cutWhileRunning(cut);
    auto read = conn.read(u"select 42 from "_s + pause);
    cutter.join();
    EXPECT_TRUE(cut) << "the read was not seen running within " << kCutWithin.count() / 1000
                     << " s";
    ASSERT_TRUE(read.ok()) << qPrintable(read.error().text());
    EXPECT_EQ(read->text(0, 0), u"42"_s);

    cut = false;
    pauseUntilCut();
    cutter = cutWhileRunning(cut);
    auto write =
        conn.exec(u"insert into dstest (id, seq, name) select $1, 1, 'once' from "_s + pause,
                  {id()});
    cutter.join();
    EXPECT_TRUE(cut) << "the write was not seen running within " << kCutWithin.count() / 1000
                     << " s";
    ASSERT_FALSE(write.ok());
    EXPECT_EQ(write.error().message, Connection::inDoubtText());
    EXPECT_EQ(count(), u"0"_s);
    // The connection serves the next statement.
    EXPECT_TRUE(
        conn.exec(u"insert into dstest (id, seq, name) values ($1, 1, 'b')"_s, {id()}).ok());
    EXPECT_EQ(count(), u"1"_s);
}

// A unit whose session ended half-way is not done: the statements after the loss are refused
// (none lands alone on the new session), its commit says so, and the connection goes on.
TEST_F(Reconnect, AWorkUnitCutHalfWayIsNotDoneAndLeavesNothing)
{
    enum class At { Statement, Commit };
    for (At at : {At::Statement, At::Commit}) {
        SCOPED_TRACE(at == At::Statement ? "between statements" : "just before the commit");
        {
            korvo::WorkUnit unit(conn);
            ASSERT_TRUE(conn.exec(u"insert into dstest (id, seq) values ($1, 1)"_s, {id()}).ok());
            if (at == At::Statement) {
                endSession();
                const auto second =
                    conn.exec(u"insert into dstest (id, seq) values ($1, 2)"_s, {id()});
                ASSERT_FALSE(second.ok());
                EXPECT_EQ(second.error().message, Connection::lostText());
                EXPECT_FALSE(unit.ok());
                EXPECT_FALSE(
                    conn.exec(u"insert into dstest (id, seq) values ($1, 3)"_s, {id()}).ok());
            } else {
                cutAtCommit();
            }
            const auto committed = unit.commit();
            ASSERT_FALSE(committed.ok());
            EXPECT_EQ(committed.error().message, Connection::lostText());
        }
        EXPECT_EQ(count(), u"0"_s);
        auto after = conn.read(u"select 1"_s);
        EXPECT_TRUE(after.ok()) << qPrintable(after.error().text());
        EXPECT_FALSE(conn.inTransaction());
    }
}

// Applying cut just before its commit: not done, the changes stay pending as typed; applied
// again they land once.
TEST_F(Reconnect, ADatasetKeepsItsChangesWhenTheApplyIsCutAndLandsThemOnce)
{
    addRows(2);
    ASSERT_TRUE(openRows());
    ASSERT_TRUE(cds.edit());
    cds.fieldByName(u"name"_s).setValue(u"고친 품목"_s);
    ASSERT_TRUE(cds.post().ok());
    ASSERT_TRUE(cds.append());
    cds.fieldByName(u"id"_s).setValue(id());
    cds.fieldByName(u"seq"_s).setValue(3);
    cds.fieldByName(u"name"_s).setValue(u"새 품목"_s);
    ASSERT_TRUE(cds.post().ok());
    ASSERT_EQ(cds.changeCount(), 2);

    cutAtCommit();
    const auto cut = cds.applyUpdates();
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().message, Connection::lostText());
    EXPECT_EQ(cds.changeCount(), 2);
    EXPECT_EQ(cds.fieldByName(u"name"_s).asString(), u"새 품목"_s);
    EXPECT_EQ(count(), u"2"_s);
    EXPECT_EQ(db->value(u"select name from dstest where id = $1 and seq = 1"_s, {id()}),
              u"품목1"_s);

    const auto again = cds.applyUpdates();
    ASSERT_TRUE(again.ok()) << qPrintable(again.error().text());
    EXPECT_EQ(again.value(), 2);
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(db->value(u"select string_agg(name, ',' order by seq) from dstest where id = $1"_s,
                        {id()}),
              u"고친 품목,품목2,새 품목"_s);
}

// With an answer limit, a statement the server does not answer in time (here: it waits for a
// lock another session holds) fails as not known and drops the connection, instead of holding
// the caller; the next statement runs on a new session.
TEST_F(Reconnect, AStatementWithoutAnAnswerWithinTheLimitIsGivenUp)
{
    const QString lock = u"select pg_advisory_lock(hashtext($1))"_s;
    ASSERT_TRUE(db->exec(lock, {id()}));
    const int before = pid();
    conn.setAnswerLimit(300);
    auto write = conn.exec(
        u"insert into dstest (id, seq, name) select $1, 1, 'late' from pg_advisory_lock(hashtext($1))"_s,
        {id()});
    ASSERT_FALSE(write.ok());
    EXPECT_EQ(write.error().message, Connection::inDoubtText());
    // The server finishes the statement once the lock is free: its outcome was not known.
    ASSERT_TRUE(db->exec(u"select pg_advisory_unlock(hashtext($1))"_s, {id()}));
    // The next statement is answered at once: no limit for it, however slow the machine.
    conn.setAnswerLimit(0);
    auto read = conn.read(u"select 42"_s);
    ASSERT_TRUE(read.ok()) << qPrintable(read.error().text());
    EXPECT_EQ(read->text(0, 0), u"42"_s);
    EXPECT_NE(pid(), before);
}
