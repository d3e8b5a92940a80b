// A write across servers cut off by a cancel while its far part waits on a lock at the other
// server: ended by another session (pg_cancel_backend) or by the caller's own
// statement_timeout, for a document sent, a notice sent and a receipt confirmed back to the
// sender. The caller's unit rolls back and it holds the write as never made; the other server
// holds nothing of it, also after the next write on the same connection (which reuses that
// connection's link to the other server), and netctl check finds no difference.
#include "app/partners/crossserver.h"
#include "tests/support/partnercopy_fixture.h"

#include <QScopeGuard>
#include <QThread>

#include <chrono>
#include <functional>
#include <thread>

using korvo::PartnerDocKind;
using korvo::test::net;
using korvo::test::PartnerCopyFixture;
using korvo::test::PgSession;

namespace {

enum class SendCut { CancelBackend, StatementTimeout };
enum class SentThing { Statement, Notice, Confirmation };

struct SendCutCase
{
    const char *name;
    SentThing what;
    SendCut cut;
};

// The caller's statement_timeout of the timeout case.
constexpr int kCallerTimeoutMs = 1500;

// Polls `ready` until it holds, up to the deadline of an event that comes within `usual`.
bool waitForEvent(const std::function<bool()> &ready, std::chrono::milliseconds usual)
{
    const auto deadline =
        std::chrono::steady_clock::now() + korvo::test::slowMachineDeadline(usual);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The writer is a (on server 1) sending to b (on server 2), or, confirming a's statement, b
// writing back to a. The first and the next write of the connection are documents or notices
// of the same direction; the one between them is cut off.
class CrossServerCancel : public PartnerCopyFixture,
                          public ::testing::WithParamInterface<SendCutCase>
{
protected:
    const QStringList kStatement{u"S2"_s, u"20261210"_s, u"0001"_s};
    const QStringList kEstimate{u"20261211"_s, u"0002"_s};
    // The days of the notices: the first write, the one cut off, the next.
    const QString kFirstDay = u"20261201"_s, kCutDay = u"20261202"_s, kNextDay = u"20261203"_s;

    bool confirming() const { return GetParam().what == SentThing::Confirmation; }
    korvo::Connection &writer() { return confirming() ? confirmer : conn; }
    PgSession &own() { return confirming() ? m2 : m1; }
    PgSession &far() { return confirming() ? m1 : m2; }

    void SetUp() override
    {
        PartnerCopyFixture::SetUp();
        switch (GetParam().what) {
        case SentThing::Statement:
            writeStatement(a, u"3"_s, 5);
            writeEstimate();
            break;
        case SentThing::Notice:
            break;
        case SentThing::Confirmation:
            // a's statement, sent, waits for b's receipt on both sides.
            writeStatement(a, u"3"_s, 5);
            ASSERT_TRUE(sendTheStatement());
            for (PgSession *db : {&m1, &m2})
                ASSERT_TRUE(
                    db->exec(u"update supmast set smchk = '1' where site_member_mid = $1"_s, {a}));
            confirmer.setSettings(korvo::test::memberLogin(b, net().member2));
            ASSERT_TRUE(confirmer.openAddress(net().member2).ok());
            break;
        }
    }

    // a's statement sent in one unit with its state change, as the client sends it.
    bool sendTheStatement()
    {
        return korvo::copyToPartner(conn, state, PartnerDocKind::Statement, kStatement, b).done;
    }

    // a's estimate sent as written: each send finds it written ("3") again.
    bool sendTheEstimate()
    {
        return m1.exec(u"update estmast set emchk = '3' where member_mid = $1"_s, {a})
               && korvo::copyToPartner(conn, state, PartnerDocKind::Estimate, kEstimate, b).done;
    }

    // b's receipt of a's statement, confirmed in one unit.
    bool confirmTheStatement()
    {
        const QString key = u"[\"%1\",\"S2\",\"20261210\",\"0001\"]"_s.arg(a);
        auto unit = korvo::runCrossServerUnit(confirmer, [&]() -> korvo::Result<bool> {
            auto rows = confirmer.query(
                u"select done from korvo_doc_confirm('statement', $1::jsonb, 'receive')"_s, {key});
            if (!rows)
                return rows.error();
            return rows->text(0, 0) == u"t"_s;
        });
        return unit.ok() && unit.value();
    }

    // A notice of the writer's user u1 on `day`, with its copy at the other server, in one unit.
    bool sendNotice(const QString &day)
    {
        korvo::Connection &c = writer();
        const QString to = confirming() ? a : b;
        const QString address = confirming() ? net().member1 : net().member2;
        auto unit = korvo::runCrossServerUnit(c, [&]() -> korvo::Result<bool> {
            auto no = c.query(u"select korvo_notice_add('u1', $1, $2, array['*'], '알림', "
                              "'3', 'C', null)"_s,
                              {day, to});
            if (!no)
                return no.error();
            auto copied = c.query(u"select korvo_notice_copy($1, 'u1', $2, $3, $4)"_s,
                                  {address, day, no->text(0, 0), to});
            if (!copied)
                return copied.error();
            return true;
        });
        return unit.ok() && unit.value();
    }

    bool sendFirst()
    {
        return GetParam().what == SentThing::Statement ? sendTheEstimate() : sendNotice(kFirstDay);
    }
    bool sendCut()
    {
        switch (GetParam().what) {
        case SentThing::Statement:
            return sendTheStatement();
        case SentThing::Notice:
            return sendNotice(kCutDay);
        case SentThing::Confirmation:
            return confirmTheStatement();
        }
        return false;
    }
    bool sendNext()
    {
        return GetParam().what == SentThing::Statement ? sendTheEstimate() : sendNotice(kNextDay);
    }

    // Takes, in `locker`'s open transaction at the other server, the key that the far part of
    // the write to be cut off writes (the first number of its day, for a notice), so that the
    // far part waits there.
    bool holdTheFarKey(PgSession &locker)
    {
        switch (GetParam().what) {
        case SentThing::Statement:
            return locker.exec(u"insert into supmast(site_member_mid, site_scode, smdate, smno) "
                               "values ($1, 'S2', '20261210', '0001')"_s,
                               {a});
        case SentThing::Notice:
            return locker.exec(u"insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, "
                               "viewchk) values ($1, 'u1', $2, '1', '*', $3, 'held', '0')"_s,
                               {a, kCutDay, b});
        case SentThing::Confirmation:
            return locker.exec(u"select 1 from supmast where site_member_mid = $1 for update"_s,
                               {a});
        }
        return false;
    }

    // What of the write cut off a server holds: the statement's state (confirmed or not) or
    // headers/lines, or the notices of its day.
    QString cutWriteAt(PgSession &db, bool writersOwn)
    {
        if (GetParam().what == SentThing::Notice)
            return db.value(u"select count(*) from usernotice where mid = $1 and sdate = $2"_s,
                            {a, kCutDay});
        if (writersOwn || confirming())
            return db.value(u"select smchk from supmast where site_member_mid = $1"_s, {a});
        return db.value(u"select (select count(*) from supmast where site_member_mid = $1) || '/' "
                        "|| (select count(*) from supdetail where supmast_site_member_mid = $1)"_s,
                        {a});
    }

    // What it holds of the write never made.
    QString untouched(bool writersOwn) const
    {
        switch (GetParam().what) {
        case SentThing::Statement:
            return writersOwn ? u"3"_s : u"0/0"_s;
        case SentThing::Notice:
            return u"0"_s;
        case SentThing::Confirmation:
            return u"1"_s;
        }
        return {};
    }

    // Whether a session at the other server waits on a lock the session `pid` holds, and (with
    // `longer`) has waited longer than the caller's statement_timeout.
    bool waiterOn(const QString &pid, bool longer)
    {
        return far().value(u"select count(*) from pg_locks l "
                           "where not l.granted and $1::int = any(pg_blocking_pids(l.pid)) "
                           "and (not $2::boolean "
                           "or clock_timestamp() - l.waitstart > $3::int * interval '1 ms')"_s,
                           {pid, longer ? u"t"_s : u"f"_s, QString::number(kCallerTimeoutMs)})
               != u"0"_s;
    }

    korvo::Connection confirmer{korvo::test::gateSettings()};
};

}   // namespace

TEST_P(CrossServerCancel, ACancelledWriteLeavesNothingAtTheOtherServer)
{
    // The connection's first write goes through; the second is the one cut.
    ASSERT_TRUE(sendFirst());
    const QString writerPid = writer().query(u"select pg_backend_pid()::text"_s)->text(0, 0);

    // The far part waits on the held key as long as the test looks: the servers' bound on a
    // far part's lock wait (50 ms) is made longer, and put back however the test ends.
    const std::unique_ptr<PgSession> su[] = {PgSession::superuser(u"member1"_s),
                                             PgSession::superuser(u"member2"_s)};
    for (const auto &s : su)
        ASSERT_TRUE(s->exec(u"insert into korvo_secret(name, value) values ('xfer_lock_wait', "
                            "'60s') on conflict (name) do update set value = excluded.value"_s))
            << qPrintable(s->error());
    const auto lockWaitBack = qScopeGuard([&] {
        for (const auto &s : su)
            s->exec(u"delete from korvo_secret where name = 'xfer_lock_wait'"_s);
    });
    PgSession locker(confirming() ? net().member1 : net().member2);
    const QString lockerPid = locker.value(u"select pg_backend_pid()::text"_s);
    ASSERT_TRUE(locker.exec(u"begin"_s));
    ASSERT_TRUE(holdTheFarKey(locker)) << qPrintable(locker.error());
    const bool timeout = GetParam().cut == SendCut::StatementTimeout;
    if (timeout) {
        ASSERT_TRUE(writer()
                        .exec(u"select set_config('statement_timeout', $1, false)"_s,
                              {QString::number(kCallerTimeoutMs)})
                        .ok());
    }

    bool cutDone = true;
    std::thread cut([&] { cutDone = sendCut(); });
    // The far part waits on the held key; a timeout has run out once the wait outlasted it.
    const bool waited =
        waitForEvent([&] { return waiterOn(lockerPid, timeout); },
                     std::chrono::milliseconds(timeout ? kCallerTimeoutMs + 1000 : 1000));
    EXPECT_TRUE(waited) << "the far part never waited at the other server";
    if (waited && !timeout) {
        EXPECT_EQ(own().value(u"select pg_cancel_backend($1::int)::text"_s, {writerPid}), u"true"_s)
            << qPrintable(own().error());
    }
    // The worst moment: the key comes free, so the far part is written after all.
    EXPECT_TRUE(locker.exec(u"rollback"_s));
    cut.join();
    if (timeout) {
        ASSERT_TRUE(writer().exec(u"reset statement_timeout"_s).ok());
    }

    EXPECT_FALSE(cutDone);
    EXPECT_EQ(cutWriteAt(own(), true), untouched(true));
    EXPECT_EQ(cutWriteAt(far(), false), untouched(false));
    // The next write on the same connection lands alone.
    EXPECT_TRUE(sendNext());
    EXPECT_EQ(cutWriteAt(far(), false), untouched(false));
    const auto [status, text] = korvo::test::netctlCheck({a, b});
    EXPECT_EQ(status, 0) << qPrintable(text);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CrossServerCancel,
    ::testing::Values(
        SendCutCase{"StatementByCancelBackend", SentThing::Statement, SendCut::CancelBackend},
        SendCutCase{"StatementByStatementTimeout", SentThing::Statement, SendCut::StatementTimeout},
        SendCutCase{"NoticeByCancelBackend", SentThing::Notice, SendCut::CancelBackend},
        SendCutCase{"NoticeByStatementTimeout", SentThing::Notice, SendCut::StatementTimeout},
        SendCutCase{"ConfirmationByCancelBackend", SentThing::Confirmation, SendCut::CancelBackend},
        SendCutCase{"ConfirmationByStatementTimeout", SentThing::Confirmation,
                    SendCut::StatementTimeout}),
    [](const ::testing::TestParamInfo<SendCutCase> &info) { return std::string(info.param.name); });
