// A send cut off by a cancel while its copy waits on a lock at the partner's server: ended by
// another session (pg_cancel_backend) or by the caller's own statement_timeout. The sender's
// unit rolls back and it holds the document as never sent; the partner's server holds no copy
// of it, also after the next send on the same connection (which reuses that connection's link
// to the partner), and netctl check finds no difference.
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

struct SendCutCase
{
    const char *name;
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

    // a's statement sent in one unit with its state change, as the client sends it.
    korvo::PartnerCopyResult sendTheStatement()
    {
        return korvo::copyToPartner(conn, state, PartnerDocKind::Statement, kStatement, b,
                                    [&]() -> korvo::Result<void> {
                                        auto n = conn.exec(u"update supmast set smchk = '1' "
                                                           "where site_member_mid = $1"_s,
                                                           {a});
                                        if (!n)
                                            return n.error();
                                        return {};
                                    });
    }

    korvo::PartnerCopyResult sendTheEstimate()
    {
        return korvo::copyToPartner(conn, state, PartnerDocKind::Estimate, kEstimate, b);
    }

    // Headers and lines of a's statement at the partner's server.
    QString statementAtPartner()
    {
        return m2.value(u"select (select count(*) from supmast where site_member_mid = $1) || '/' "
                        "|| (select count(*) from supdetail where supmast_site_member_mid = $1)"_s,
                        {a});
    }

    // Sessions at the partner's server that wait on a lock the session `pid` holds, and (with
    // `longer`) have waited longer than the caller's statement_timeout.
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
    writeStatement(a, u"3"_s, 5);
    writeEstimate();
    // The connection's first send keeps its link to the partner's server.
    const auto first = sendTheEstimate();
    ASSERT_TRUE(first.done) << qPrintable(first.reason);
    const QString senderPid = conn.query(u"select pg_backend_pid()::text"_s)->text(0, 0);

    // A session at the partner's server writes the statement's header row and holds it, so that
    // the copy waits there.
    PgSession locker(net().member2);
    const QString lockerPid = locker.value(u"select pg_backend_pid()::text"_s);
    ASSERT_TRUE(locker.exec(u"begin"_s));
    ASSERT_TRUE(locker.exec(u"insert into supmast(site_member_mid, site_scode, smdate, smno) "
                            "values ($1, 'S2', '20261210', '0001')"_s,
                            {a}))
        << qPrintable(locker.error());
    if (GetParam().cut == SendCut::StatementTimeout) {
        ASSERT_TRUE(conn.exec(u"select set_config('statement_timeout', $1, false)"_s,
                              {QString::number(kCallerTimeoutMs)})
                        .ok());
    }

    korvo::PartnerCopyResult cut;
    std::thread sender([&] { cut = sendTheStatement(); });
    const bool timeout = GetParam().cut == SendCut::StatementTimeout;
    // The copy waits on the held row; a timeout has run out once the wait outlasted it.
    const bool waited =
        waitForEvent([&] { return waiterOn(lockerPid, timeout); },
                     std::chrono::milliseconds(timeout ? kCallerTimeoutMs + 1000 : 1000));
    EXPECT_TRUE(waited) << "the copy never waited at the partner's server";
    if (waited && !timeout) {
        EXPECT_EQ(m1.value(u"select pg_cancel_backend($1::int)::text"_s, {senderPid}), u"true"_s)
            << qPrintable(m1.error());
    }
    // The worst moment: the row comes free, so the copy is written at the partner after all.
    EXPECT_TRUE(locker.exec(u"rollback"_s));
    sender.join();
    if (timeout) {
        ASSERT_TRUE(conn.exec(u"reset statement_timeout"_s).ok());
    }

    EXPECT_FALSE(cut.done);
    EXPECT_EQ(m1.value(u"select smchk from supmast where site_member_mid = $1"_s, {a}), u"3"_s);
    EXPECT_EQ(statementAtPartner(), u"0/0"_s);
    // The next send on the same connection lands alone.
    const auto next = sendTheEstimate();
    EXPECT_TRUE(next.done) << qPrintable(next.reason);
    EXPECT_EQ(statementAtPartner(), u"0/0"_s);
    EXPECT_EQ(m2.value(u"select count(*) from estmast where member_mid = $1"_s, {a}), u"1"_s);
    const auto [status, text] = korvo::test::netctlCheck({a, b});
    EXPECT_EQ(status, 0) << qPrintable(text);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CrossServerCancel,
    ::testing::Values(SendCutCase{"CancelBackend", SendCut::CancelBackend},
                      SendCutCase{"StatementTimeout", SendCut::StatementTimeout}),
    [](const ::testing::TestParamInfo<SendCutCase> &info) { return std::string(info.param.name); });
