// A send cut off by a cancel while its copy waits on a lock at the partner's server: ended by
// another session (pg_cancel_backend) or by the caller's own statement_timeout, for a document
// and for a notice. The sender's unit rolls back and it holds the send as never made; the
// partner's server holds no copy of it, also after the next send on the same connection (which
// reuses that connection's link to the partner), and netctl check finds no difference.
#include "app/partners/crossserver.h"
#include "tests/support/partnercopy_fixture.h"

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
enum class SentThing { Statement, Notice };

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

class CrossServerCancel : public PartnerCopyFixture,
                          public ::testing::WithParamInterface<SendCutCase>
{
protected:
    const QStringList kStatement{u"S2"_s, u"20261210"_s, u"0001"_s};
    const QStringList kEstimate{u"20261211"_s, u"0002"_s};
    // The days of the notices: the first send, the one cut off, the next.
    const QString kFirstDay = u"20261201"_s, kCutDay = u"20261202"_s, kNextDay = u"20261203"_s;

    void SetUp() override
    {
        PartnerCopyFixture::SetUp();
        if (GetParam().what == SentThing::Statement) {
            writeStatement(a, u"3"_s, 5);
            writeEstimate();
        }
    }

    // a's statement sent in one unit with its state change, as the client sends it.
    bool sendTheStatement()
    {
        return korvo::copyToPartner(conn, state, PartnerDocKind::Statement, kStatement, b,
                                    [&]() -> korvo::Result<void> {
                                        auto n = conn.exec(u"update supmast set smchk = '1' "
                                                           "where site_member_mid = $1"_s,
                                                           {a});
                                        if (!n)
                                            return n.error();
                                        return {};
                                    })
            .done;
    }

    bool sendTheEstimate()
    {
        return korvo::copyToPartner(conn, state, PartnerDocKind::Estimate, kEstimate, b).done;
    }

    // A notice of a's user u1 to b on `day`, with its copy at b's server, in one unit.
    bool sendNotice(const QString &day)
    {
        auto unit = korvo::runCrossServerUnit(conn, [&]() -> korvo::Result<bool> {
            auto no = conn.query(u"select korvo_notice_add('u1', $1, $2, array['*'], '알림', "
                                 "'3', 'C', null)"_s,
                                 {day, b});
            if (!no)
                return no.error();
            auto copied = conn.query(u"select korvo_notice_copy($1, 'u1', $2, $3, $4)"_s,
                                     {net().member2, day, no->text(0, 0), b});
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
        return GetParam().what == SentThing::Statement ? sendTheStatement() : sendNotice(kCutDay);
    }
    bool sendNext()
    {
        return GetParam().what == SentThing::Statement ? sendTheEstimate() : sendNotice(kNextDay);
    }

    // Takes, in `locker`'s open transaction at the partner's server, the key the copy of the
    // send to be cut off writes (the first number of its day, for a notice), so that the copy
    // waits there.
    bool holdTheCopysKey(PgSession &locker)
    {
        if (GetParam().what == SentThing::Statement)
            return locker.exec(u"insert into supmast(site_member_mid, site_scode, smdate, smno) "
                               "values ($1, 'S2', '20261210', '0001')"_s,
                               {a});
        return locker.exec(u"insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, "
                           "viewchk) values ($1, 'u1', $2, '1', '*', $3, 'held', '0')"_s,
                           {a, kCutDay, b});
    }

    // What of the send cut off each server holds: the sender's (its state or its notices) and
    // the partner's (headers/lines, or notices).
    QString cutSendAt(PgSession &db, bool sender)
    {
        if (GetParam().what == SentThing::Notice)
            return db.value(u"select count(*) from usernotice where mid = $1 and sdate = $2"_s,
                            {a, kCutDay});
        if (sender)
            return db.value(u"select smchk from supmast where site_member_mid = $1"_s, {a});
        return db.value(u"select (select count(*) from supmast where site_member_mid = $1) || '/' "
                        "|| (select count(*) from supdetail where supmast_site_member_mid = $1)"_s,
                        {a});
    }

    // Whether a session at the partner's server waits on a lock the session `pid` holds, and
    // (with `longer`) has waited longer than the caller's statement_timeout.
    bool waiterOn(const QString &pid, bool longer)
    {
        return m2.value(u"select count(*) from pg_locks l "
                        "where not l.granted and $1::int = any(pg_blocking_pids(l.pid)) "
                        "and (not $2::boolean "
                        "or clock_timestamp() - l.waitstart > $3::int * interval '1 ms')"_s,
                        {pid, longer ? u"t"_s : u"f"_s, QString::number(kCallerTimeoutMs)})
               != u"0"_s;
    }
};

}   // namespace

TEST_P(CrossServerCancel, ACancelledSendLeavesNoCopyAtThePartner)
{
    // The connection's first send keeps its link to the partner's server.
    ASSERT_TRUE(sendFirst());
    const QString senderPid = conn.query(u"select pg_backend_pid()::text"_s)->text(0, 0);

    PgSession locker(net().member2);
    const QString lockerPid = locker.value(u"select pg_backend_pid()::text"_s);
    ASSERT_TRUE(locker.exec(u"begin"_s));
    ASSERT_TRUE(holdTheCopysKey(locker)) << qPrintable(locker.error());
    const bool timeout = GetParam().cut == SendCut::StatementTimeout;
    if (timeout) {
        ASSERT_TRUE(conn.exec(u"select set_config('statement_timeout', $1, false)"_s,
                              {QString::number(kCallerTimeoutMs)})
                        .ok());
    }

    bool cutDone = true;
    std::thread sender([&] { cutDone = sendCut(); });
    // The copy waits on the held key; a timeout has run out once the wait outlasted it.
    const bool waited =
        waitForEvent([&] { return waiterOn(lockerPid, timeout); },
                     std::chrono::milliseconds(timeout ? kCallerTimeoutMs + 1000 : 1000));
    EXPECT_TRUE(waited) << "the copy never waited at the partner's server";
    if (waited && !timeout) {
        EXPECT_EQ(m1.value(u"select pg_cancel_backend($1::int)::text"_s, {senderPid}), u"true"_s)
            << qPrintable(m1.error());
    }
    // The worst moment: the key comes free, so the copy is written at the partner after all.
    EXPECT_TRUE(locker.exec(u"rollback"_s));
    sender.join();
    if (timeout) {
        ASSERT_TRUE(conn.exec(u"reset statement_timeout"_s).ok());
    }

    EXPECT_FALSE(cutDone);
    const QString nothing = GetParam().what == SentThing::Statement ? u"0/0"_s : u"0"_s;
    EXPECT_EQ(cutSendAt(m1, true), GetParam().what == SentThing::Statement ? u"3"_s : u"0"_s);
    EXPECT_EQ(cutSendAt(m2, false), nothing);
    // The next send on the same connection lands alone.
    EXPECT_TRUE(sendNext());
    EXPECT_EQ(cutSendAt(m2, false), nothing);
    const auto [status, text] = korvo::test::netctlCheck({a, b});
    EXPECT_EQ(status, 0) << qPrintable(text);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CrossServerCancel,
    ::testing::Values(
        SendCutCase{"StatementByCancelBackend", SentThing::Statement, SendCut::CancelBackend},
        SendCutCase{"StatementByStatementTimeout", SentThing::Statement, SendCut::StatementTimeout},
        SendCutCase{"NoticeByCancelBackend", SentThing::Notice, SendCut::CancelBackend},
        SendCutCase{"NoticeByStatementTimeout", SentThing::Notice, SendCut::StatementTimeout}),
    [](const ::testing::TestParamInfo<SendCutCase> &info) { return std::string(info.param.name); });
