// An open entry window whose server session ended under it: the next look-up and the next save
// work without a word to the user; a save cut while the server works on it says so, keeps the
// typed line, and the next save stores it once.
#include "tests/app/entry_fixture.h"

#include "tests/support/entryaccess.h"

#include <libpq-fe.h>

#include <thread>

using namespace Qt::StringLiterals;
using korvo::Connection;
using korvo::test::endSessionOf;
using korvo::test::EntryFixture;

TEST(ReconnectWindow, AnEntryWindowGoesOnAfterItsSessionEnded)
{
    EntryFixture f;
    ASSERT_TRUE(f.company.ok());
    f.statement(u"$$$$"_s, u"20261201"_s, u"0001"_s, {{u"000000000001"_s, 2, 5000}});
    f.statement(u"$$$$"_s, u"20261209"_s, u"0001"_s, {});
    korvo::test::TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dayText(), u"20261209"_s);
    Connection &conn = f.company.ctx.SQLConnection;
    korvo::MsgBoxScript script;

    // Another day is looked up after the session ended: shown, no message.
    ASSERT_TRUE(endSessionOf(f.company.db, conn));
    w->openAt(u"$$$$"_s, u"C001"_s, u"20261201"_s, u"0001"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(korvo::test::entry(*w).cdstDetail.recordCount(), 1);
    EXPECT_EQ(korvo::test::entry(*w).cdstDetail.fieldByName(u"sdqty"_s).asInteger(), 2);

    // Ended again before a line is saved: the save goes through, without a word.
    ASSERT_TRUE(endSessionOf(f.company.db, conn));
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.edit());
    korvo::test::entry(*w).cdstDetail.fieldByName(u"sdqty"_s).setValue(4);
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.post().ok());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(w->hasUnsaved());
    EXPECT_EQ(f.value(u"select sdqty::integer from supdetail where supmast_site_member_mid = $1"_s),
              u"4"_s);

    // Cut while the server works on the save (held up by another session's lock): whether it
    // landed is not known, so the window says so and keeps the line as typed.
    korvo::test::PgSession locker(f.company.address);
    ASSERT_TRUE(locker.exec(u"begin"_s));
    ASSERT_TRUE(
        locker.exec(u"select 1 from supdetail where supmast_site_member_mid = $1 for update"_s,
                    {f.company.mid}));
    // Joined on every way out (an ASSERT's return among them); it ends on its own.
    std::jthread killer(
        [address = f.company.address, pid = QString::number(PQbackendPID(conn.handle()))] {
            korvo::test::PgSession db(address);
            for (int i = 0; i < 1000; ++i) {
                if (db.value(u"select pg_terminate_backend($1::int)::text where exists"
                             " (select 1 from pg_locks where pid = $1::int and not granted)"_s,
                             {pid})
                    == u"true"_s)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ADD_FAILURE() << "the save was never held up by the lock";
            (void)db.value(u"select pg_terminate_backend($1::int)"_s, {pid});
        });
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.edit());
    korvo::test::entry(*w).cdstDetail.fieldByName(u"sdremark"_s).setValue(u"다시"_s);
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.post().ok());
    killer.join();
    ASSERT_TRUE(locker.exec(u"rollback"_s));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown().at(0).text.contains(Connection::inDoubtText()))
        << script.shown().at(0).text.toStdString();
    EXPECT_TRUE(w->hasUnsaved());
    EXPECT_EQ(korvo::test::entry(*w).cdstDetail.fieldByName(u"sdremark"_s).asString(), u"다시"_s);
    EXPECT_EQ(f.value(u"select coalesce(sdremark, '') from supdetail"
                      " where supmast_site_member_mid = $1"_s),
              QString());

    // Saved again, it lands once, with the header's totals.
    script.clear();
    ASSERT_TRUE(w->leaveAllowed());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(w->hasUnsaved());
    EXPECT_EQ(f.value(u"select count(*) || '/' || min(sdqty)::integer || min(sdremark)"
                      " from supdetail where supmast_site_member_mid = $1"_s),
              u"1/4다시"_s);
    EXPECT_EQ(f.value(u"select (smkumk = (select sum(sdkumk) from supdetail"
                      " where supmast_site_member_mid = $1))::text from supmast"
                      " where site_member_mid = $1 and smdate = '20261201'"_s),
              u"true"_s);
}
