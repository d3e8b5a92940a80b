// A copy to a partner cut off half-way: the receiving connection killed at random moments, and
// the receiver's server stopped while it writes. The partner holds either the whole new
// document or the whole old one, and the sender's state changes only with a copy that is done.
// Runs alone (it stops a server of the network).
#include "app/partners/crossserver.h"
#include "tests/support/partnercopy_fixture.h"

#include <QElapsedTimer>

#include <chrono>
#include <random>
#include <thread>

using korvo::PartnerDocKind;
using korvo::test::net;
using korvo::test::PartnerCopyFixture;
using korvo::test::PgSession;

namespace {

class PartnerCopyTrials : public PartnerCopyFixture
{
protected:
    void SetUp() override
    {
        PartnerCopyFixture::SetUp();
        // Writing a line of a's documents takes a few milliseconds at the partner, so that a
        // copy is long enough to be cut in the middle.
        for (const QString &sql :
             {u"create table if not exists partnercopy_slow (mid text primary key)"_s,
              // Owned by the test's login and run with its rights: members writing
              // statements on this server later (other tests) never need the table.
              uR"(create or replace function partnercopy_slow_line() returns trigger
                     language plpgsql security definer set search_path = public, pg_temp as $f$
                     begin
                         if exists (select 1 from partnercopy_slow
                                     where mid = new.supmast_site_member_mid) then
                             perform pg_sleep(0.004);
                         end if;
                         return new;
                     end $f$)"_s,
              u"create or replace trigger partnercopy_slow_line before insert on supdetail "
              "for each row execute function partnercopy_slow_line()"_s})
            ASSERT_TRUE(m2.exec(sql)) << qPrintable(m2.error());
        ASSERT_TRUE(m2.exec(u"insert into partnercopy_slow values ($1)"_s, {a}));
        writeStatement(a, u"3"_s, 0);
    }

    void TearDown() override
    {
        PgSession db(net().member2);
        db.exec(u"delete from partnercopy_slow where mid = $1"_s, {a});
    }

    static int lineCount(int version) { return 30 + (version % 3) * 10; }

    // Version v of a's statement at the sender: state "3", its lines and remarks marked v.
    void writeVersion(int v)
    {
        ASSERT_TRUE(m1.exec(u"delete from supdetail where supmast_site_member_mid = $1"_s, {a}));
        writeLines(u"supdetail"_s, a, lineCount(v), v + 1);
        ASSERT_TRUE(m1.exec(
            u"update supdetail set sdremark = 'v' || $2::text where supmast_site_member_mid = $1"_s,
            {a, QString::number(v)}));
        ASSERT_TRUE(m1.exec(
            u"update supmast set smchk = '3', smrefer = 'v' || $2::text where site_member_mid = $1"_s,
            {a, QString::number(v)}));
    }

    // The version that the partner holds: -1 for none; -2 for a mix of versions or a count
    // of lines that does not fit the version.
    static int partnerVersion(PgSession &db, const QString &mid)
    {
        const auto rows = db.query(uR"(
            select (select string_agg(distinct smrefer, ',') from supmast where site_member_mid = $1),
                   (select string_agg(distinct sdremark, ',') from supdetail where supmast_site_member_mid = $1),
                   (select count(*) from supdetail where supmast_site_member_mid = $1)::text)"_s,
                                   {mid});
        if (rows.size() != 1)
            return -2;
        const QStringList &r = rows[0];
        if (r[0].isNull() && r[1].isNull())
            return -1;
        if (r[0] != r[1] || !r[0].startsWith(u'v'))
            return -2;
        const int v = r[0].mid(1).toInt();
        return r[2].toInt() == lineCount(v) ? v : -2;
    }

    QString senderState()
    {
        return m1.value(u"select smchk from supmast where site_member_mid = $1"_s, {a});
    }

    // Sends version v with the state change "sent to b" and, on another thread after
    // `delayMs`, runs `cut`. Checks the outcome and answers whether the copy was done.
    bool trial(int v, int delayMs, const std::function<void()> &cut)
    {
        writeVersion(v);
        std::thread cutter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            cut();
        });
        const auto r = korvo::copyToPartner(conn, state, PartnerDocKind::Statement,
                                            {u"S2"_s, u"20261210"_s, u"0001"_s}, b);
        cutter.join();
        EXPECT_EQ(r.done, r.reason.isEmpty()) << "trial " << v << ": " << qPrintable(r.reason);
        EXPECT_EQ(senderState(), r.done ? u"1"_s : u"3"_s) << "trial " << v;
        return r.done;
    }

    // Version 0 copied undisturbed: how long a copy takes, in milliseconds (at least `floor`).
    int firstCopyMs(int floor)
    {
        writeVersion(0);
        QElapsedTimer timer;
        timer.start();
        const auto r = korvo::copyToPartner(conn, state, PartnerDocKind::Statement,
                                            {u"S2"_s, u"20261210"_s, u"0001"_s}, b);
        const int ms = std::max<int>(floor, timer.elapsed());
        EXPECT_TRUE(r.done) << qPrintable(r.reason);
        EXPECT_EQ(partnerVersion(m2, a), 0);
        return ms;
    }

    static void netctl(const QString &command) { korvo::test::netctl({command, u"member2"_s}); }
};

}   // namespace

TEST_F(PartnerCopyTrials, AKilledConnectionLeavesTheWholeOldOrTheWholeNewDocument)
{
    const int copyMs = firstCopyMs(20);

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> when(0, copyMs * 6 / 5);
    PgSession killer(net().member2);
    ASSERT_TRUE(killer.ok());
    // Twenty trials, and more while none was cut: on a busy machine the copy's time varies
    // around the first one's, so that a cut may miss for a while.
    constexpr int kTrials = 20, kMostTrials = 200;
    int before = 0, cut = 0;
    for (int v = 1; v <= kTrials || (cut == 0 && v <= kMostTrials); ++v) {
        const bool done = trial(v, when(random), [&] {
            killer.exec(u"select pg_terminate_backend(pid) from pg_stat_activity "
                        "where application_name like 'korvo\\_link:%' and datname = 'ubo'"_s);
        });
        // A cut that lands after the commit leaves the far part prepared for the next settle,
        // as the client's next unit or the resolver runs it.
        korvo::settleCrossServer(conn);
        const int now = partnerVersion(m2, a);
        EXPECT_TRUE(now == before || now == v)
            << "trial " << v << ": partner holds " << now << ", was " << before;
        if (done) {
            EXPECT_EQ(now, v) << "trial " << v;
        } else {
            ++cut;
        }
        before = now;
    }
    EXPECT_GT(cut, 0) << "none of " << kMostTrials << " trials was cut off";

    // Afterwards the link comes back by itself.
    writeVersion(kMostTrials + 1);
    ASSERT_TRUE(korvo::copyToPartner(conn, state, PartnerDocKind::Statement,
                                     {u"S2"_s, u"20261210"_s, u"0001"_s}, b)
                    .done);
    EXPECT_EQ(partnerVersion(m2, a), kMostTrials + 1);
}

TEST_F(PartnerCopyTrials, TheReceiversServerStoppedMidwayLeavesTheOldDocument)
{
    const int copyMs = firstCopyMs(40);

    int before = 0;
    for (int v = 1; v <= 3; ++v) {
        const bool done = trial(v, copyMs / 2, [] { netctl(u"stopone"_s); });
        netctl(u"startone"_s);
        PgSession db(net().member2);
        ASSERT_TRUE(db.ok()) << qPrintable(db.error());
        const int now = partnerVersion(db, a);
        EXPECT_TRUE(now == before || now == v) << "trial " << v << ": partner holds " << now;
        if (done) {
            EXPECT_EQ(now, v) << "trial " << v;
        }
        before = now;
    }
    // The server is back: the next send lands.
    writeVersion(9);
    const auto r = korvo::copyToPartner(conn, state, PartnerDocKind::Statement,
                                        {u"S2"_s, u"20261210"_s, u"0001"_s}, b);
    ASSERT_TRUE(r.done) << qPrintable(r.reason);
    PgSession db(net().member2);
    EXPECT_EQ(partnerVersion(db, a), 9);
}
