// Writes across servers under many sessions at once: senders on both member servers send
// notices and statements and settle after every unit, as the client does, while settles of
// other members run in between, held by the test hook at their worst moment (far list read,
// records not yet removed). Afterwards every acknowledged send has exactly one copy at the
// receiver and netctl check finds no difference. Also the one interleaving in slow motion.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

const QString kHoldKey = u"select korvo_xfer_hold_key('settle_listed')"_s;

// server/netctl check for the given members: its exit status and what it printed.
std::pair<int, QString> netctlCheck(const QStringList &members)
{
    const QString root = QProcessEnvironment::systemEnvironment().value(u"KORVO_SOURCE_DIR"_s);
    QProcess p;
    p.start(root + u"/server/netctl"_s, QStringList{u"check"_s} + members);
    if (!p.waitForFinished(120000))
        return {-1, u"netctl check did not finish"_s};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// What netctl resolve does: every member server settles the whole network.
void resolveAll()
{
    const QString all = u"{%1,%2,%3}"_s.arg(net().base, net().member1, net().member2);
    for (const QString &address : {net().member1, net().member2}) {
        PgSession db(address);
        EXPECT_TRUE(db.exec(u"select korvo_xfer_settle($1::text[], false)"_s, {all}))
            << qPrintable(db.error());
    }
}

// A notice of `s`'s member to `tmid` and its copy at `address`, in one unit, then the settle.
// Answers whether the unit committed.
bool sendNotice(PgSession &s, const QString &address, const QString &tmid, const QString &day)
{
    if (!s.exec(u"begin"_s))
        return false;
    const QString no =
        s.value(u"select korvo_notice_add('u1', $1, $2, array['*'], '알림', '3', 'C', null)"_s,
                {day, tmid});
    const bool ok =
        !no.isEmpty()
        && !s.value(u"select korvo_notice_copy($1, 'u1', $2, $3, $4)"_s, {address, day, no, tmid})
                .isEmpty()
        && s.exec(u"commit"_s);
    if (!ok)
        s.exec(u"rollback"_s);
    s.value(u"select korvo_xfer_settle()"_s);
    return ok;
}

// Members on both servers, known to the central database; on server 1 each statement sender
// has the rows a statement refers to.
struct Members
{
    PgSession base{net().base}, m1{net().member1}, m2{net().member2};

    bool add(const QString &mid, const QString &domain)
    {
        PgSession &own = domain == net().member1Domain ? m1 : m2;
        return base.exec(u"insert into member(mid, mserver) values ($1, $2)"_s, {mid, domain})
               && own.exec(
                   u"insert into member(mid, mserver) values ($1, $2) on conflict do nothing"_s,
                   {mid, domain});
    }

    bool addStatementSender(const QString &mid)
    {
        return add(mid, net().member1Domain)
               && m1.exec(
                   u"insert into enter(member_mid, ecode, eno, ename) values ($1, '00', $1, '보내는상사')"_s,
                   {mid})
               && m1.exec(u"insert into site(member_mid, scode, sname) values ($1, 'S1', '창고')"_s,
                          {mid})
               && m1.exec(
                   u"insert into customer(member_mid, ccode, cname) values ($1, 'C1', '받는곳')"_s,
                   {mid});
    }
};

// One statement of `s`'s member `mid`, numbered `no`, written and sent to `to` in one unit,
// then the settle. Answers whether the send was acknowledged.
bool sendStatement(PgSession &s, const QString &mid, const QString &to, int no)
{
    const QString number = u"%1"_s.arg(no, 4, 10, QChar(u'0'));
    if (!s.exec(u"begin"_s))
        return false;
    bool ok = s.exec(
        u"insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, smchk, smkumk) "
        "values ($1, 'S1', '20261210', $2, 'C1', $3, '1', 1000)"_s,
        {mid, number, to});
    if (ok) {
        const QString key = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList({u"S1"_s, u"20261210"_s, number}))
                .toJson(QJsonDocument::Compact));
        const auto rows =
            s.query(u"select done, copied from korvo_doc_send('statement', $1::jsonb, $2)"_s,
                    {key, to});
        ok = rows.size() == 1 && rows[0] == QStringList{u"t"_s, u"t"_s} && s.exec(u"commit"_s);
    }
    if (!ok)
        s.exec(u"rollback"_s);
    s.value(u"select korvo_xfer_settle()"_s);
    return ok;
}

// The receiver confirms one statement of `sender` that reached it, as the client does.
void confirmOne(PgSession &s, PgSession &own, const QString &sender)
{
    const QString no =
        own.value(u"select min(smno) from supmast where site_member_mid = $1 and smchk = '1'"_s,
                  {sender});
    if (no.isEmpty())
        return;
    const QString key = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList({sender, u"S1"_s, u"20261210"_s, no}))
            .toJson(QJsonDocument::Compact));
    if (!s.exec(u"begin"_s))
        return;
    const QString done =
        s.value(u"select done from korvo_doc_confirm('statement', $1::jsonb, 'receive')"_s, {key});
    if (done != u"t"_s || !s.exec(u"commit"_s))
        s.exec(u"rollback"_s);
    s.value(u"select korvo_xfer_settle()"_s);
}

}   // namespace

// A settle of another member reads the far list, then a send prepares its part there and
// commits, then the settle goes on: it must not take the send's record with it, or the next
// settle rolls the committed copy back.
TEST(CrossServerConcurrency, ASettleKeepsTheRecordOfAPartPreparedAfterItReadTheList)
{
    Members n;
    const QString a = uniqueId(u"ia"_s), b = uniqueId(u"ib"_s), c = uniqueId(u"ic"_s);
    ASSERT_TRUE(n.add(a, net().member1Domain) && n.add(b, net().member2Domain)
                && n.add(c, net().member1Domain))
        << qPrintable(n.base.error());
    PgSession sender(net().member1, memberLogin(a, net().member1));
    PgSession settler(net().member1, memberLogin(c, net().member1));
    PgSession control(net().member1);
    ASSERT_TRUE(control.exec(u"select pg_advisory_lock((%1))"_s.arg(kHoldKey)))
        << qPrintable(control.error());
    ASSERT_TRUE(settler.exec(u"select set_config('korvo.test_hold', $1, false)"_s,
                             {u"settle_listed:"_s + net().member2}));
    const QString far = u"{%1}"_s.arg(net().member2);
    const QString settlerRole = settler.value(u"select current_user"_s);
    std::thread held([&] { settler.value(u"select korvo_xfer_settle($1::text[])"_s, {far}); });
    bool arrived = false;
    for (int i = 0; i < 1000 && !arrived; ++i) {
        arrived = control.value(u"select count(*) from pg_stat_activity where usename = $1 "
                                "and application_name like 'korvo\\_hold:settle\\_listed:%'"_s,
                                {settlerRole})
                  == u"1"_s;
        if (!arrived)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!arrived) {
        control.exec(u"select pg_advisory_unlock((%1))"_s.arg(kHoldKey));
        held.join();
        FAIL() << "the settle never stood at the hook";
    }
    // The send prepares its part after the held settle's far list was read, and commits.
    ASSERT_TRUE(sender.exec(u"begin"_s));
    const QString no = sender.value(
        u"select korvo_notice_add('u1', '20261220', $1, array['*'], '사이', '3', 'C', null)"_s,
        {b});
    ASSERT_EQ(sender.value(u"select korvo_notice_copy($1, 'u1', '20261220', $2, $3)"_s,
                           {net().member2, no, b}),
              u"1"_s)
        << qPrintable(sender.error());
    ASSERT_TRUE(sender.exec(u"commit"_s));
    ASSERT_TRUE(control.exec(u"select pg_advisory_unlock((%1))"_s.arg(kHoldKey)));
    held.join();
    sender.value(u"select korvo_xfer_settle()"_s);
    resolveAll();
    EXPECT_EQ(n.m2.value(u"select count(*) from usernotice where mid = $1 and tmid = $2"_s, {a, b}),
              u"1"_s)
        << "the committed copy was rolled back";
    const auto [status, text] = netctlCheck({a, b});
    EXPECT_EQ(status, 0) << qPrintable(text);
}

TEST(CrossServerConcurrency, ManySendersAndSettlesLoseNoCopy)
{
    Members n;
    constexpr int kPairs = 2;
    constexpr auto kRun = std::chrono::seconds(6);
    QStringList members;
    // Notice senders on each server to a receiver on the other one; statement senders on
    // server 1 to a receiver on server 2, who confirms; two settlers held at the hook.
    QStringList n1, n2, st;
    const QString r1 = uniqueId(u"kr"_s), r2 = uniqueId(u"kr"_s), rs = uniqueId(u"kq"_s);
    ASSERT_TRUE(n.add(r1, net().member1Domain) && n.add(r2, net().member2Domain)
                && n.add(rs, net().member2Domain));
    for (int i = 0; i < kPairs; ++i) {
        n1 << uniqueId(u"kn"_s);
        n2 << uniqueId(u"km"_s);
        st << uniqueId(u"ks"_s);
        ASSERT_TRUE(n.add(n1.last(), net().member1Domain) && n.add(n2.last(), net().member2Domain)
                    && n.addStatementSender(st.last()))
            << qPrintable(n.base.error() + n.m1.error());
    }
    const QString h1 = uniqueId(u"kh"_s), h2 = uniqueId(u"kh"_s);
    ASSERT_TRUE(n.add(h1, net().member1Domain) && n.add(h2, net().member2Domain));
    members << r1 << r2 << rs << n1 << n2 << st;

    std::atomic<bool> stop{false};
    std::atomic<int> noticesSent{0}, statementsSent{0}, settles{0};
    std::vector<std::thread> threads;
    // Sessions open first; the run starts once every thread stands ready.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    const auto start = [&] {
        ++ready;
        while (!go)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    for (int i = 0; i < kPairs; ++i) {
        threads.emplace_back([&, mid = n1[i]] {
            PgSession s(net().member1, memberLogin(mid, net().member1));
            start();
            for (int d = 0; !stop; ++d)
                noticesSent += sendNotice(s, net().member2, r2, u"202612%1"_s.arg(10 + d % 20));
        });
        threads.emplace_back([&, mid = n2[i]] {
            PgSession s(net().member2, memberLogin(mid, net().member2));
            start();
            for (int d = 0; !stop; ++d)
                noticesSent += sendNotice(s, net().member1, r1, u"202612%1"_s.arg(10 + d % 20));
        });
        threads.emplace_back([&, mid = st[i]] {
            PgSession s(net().member1, memberLogin(mid, net().member1));
            start();
            for (int k = 1; !stop; ++k)
                statementsSent += sendStatement(s, mid, rs, k);
        });
    }
    threads.emplace_back([&] {
        PgSession s(net().member2, memberLogin(rs, net().member2));
        PgSession own(net().member2);
        start();
        while (!stop)
            for (const QString &sender : st)
                confirmOne(s, own, sender);
    });
    // Settles of other members, each held after reading the far list while the holder keeps
    // the hook's lock, so that sends prepare and commit in that gap.
    for (const auto &[mid, own, far] : {std::tuple{h1, net().member1, net().member2},
                                        std::tuple{h2, net().member2, net().member1}}) {
        threads.emplace_back([&, mid, own, far] {
            PgSession s(own, memberLogin(mid, own));
            s.exec(u"select set_config('korvo.test_hold', $1, false)"_s,
                   {u"settle_listed:"_s + far});
            start();
            while (!stop) {
                s.value(u"select korvo_xfer_settle($1::text[])"_s, {u"{"_s + far + u"}"_s});
                ++settles;
            }
        });
        threads.emplace_back([&, own] {
            PgSession holder(own);
            start();
            while (!stop) {
                holder.exec(u"select pg_advisory_lock((%1))"_s.arg(kHoldKey));
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                holder.exec(u"select pg_advisory_unlock((%1))"_s.arg(kHoldKey));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    while (ready < int(threads.size()))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    go = true;
    std::this_thread::sleep_for(kRun);
    stop = true;
    for (auto &t : threads)
        t.join();
    resolveAll();

    EXPECT_GT(noticesSent.load(), 0);
    EXPECT_GT(statementsSent.load(), 0);
    EXPECT_GT(settles.load(), 0);
    // Every acknowledged notice and statement has its copy, once.
    const auto count = [](PgSession &db, const QString &sql, const QStringList &mids) {
        return db.value(sql, {u"{"_s + mids.join(u","_s) + u"}"_s}).toInt();
    };
    const QString notices = u"select count(*) from usernotice where mid = any($1::text[])"_s;
    EXPECT_EQ(count(n.m2, notices, n1) + count(n.m1, notices, n2), noticesSent.load());
    EXPECT_EQ(count(n.m1, notices, n1) + count(n.m2, notices, n2), noticesSent.load());
    const QString statements =
        u"select count(*) from supmast where site_member_mid = any($1::text[])"_s;
    EXPECT_EQ(count(n.m2, statements, st), statementsSent.load());
    EXPECT_EQ(count(n.m1, statements, st), statementsSent.load());
    const auto [status, text] = netctlCheck(members);
    EXPECT_EQ(status, 0) << qPrintable(text);
}
