// A second copy of a document whose first copy is undecided is refused at the member's own
// server before any link is taken. Five members, three logins each, copy again and again a
// notice whose first copy is held prepared at member server 2 (its unit open at the trial stop
// "prepared"), while another member looks up and sends there: every repeated copy is refused
// with its code at once, no link waits at member server 2 behind a prepared part, and the other
// member's lookups and sends all go through, none told the network is busy. It holds prepared
// parts and many logins of member server 1, and times the other member's calls, so it runs
// alone.
#include "tests/support/killfixture.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

const QString kUndecidedDay = u"20261218"_s;
constexpr int kSenders = 5;
constexpr int kSenderLogins = 3;
constexpr int kOtherRounds = 12;

using Clock = std::chrono::steady_clock;

double msSinceThen(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The other member's work at member server 2: a lookup there (the partner's users) and a
// notice sent there, committed and settled as the client does. Times in milliseconds, and the
// errors of the calls that failed.
struct Bystander
{
    QString mid, to;
    PgSession s;
    std::vector<double> lookups, sends;
    QStringList failed;

    Bystander(const QString &member, const QString &receiver)
        : mid(member)
        , to(receiver)
        , s(net().member1, memberLogin(member, net().member1))
    { }

    void round()
    {
        auto start = Clock::now();
        s.query(u"select * from korvo_partner_users($1, $2)"_s, {net().member2, to});
        if (!s.error().isEmpty())
            failed << u"lookup: "_s + s.error();
        else
            lookups.push_back(msSinceThen(start));
        start = Clock::now();
        bool sent = s.exec(u"begin"_s);
        const QString no =
            sent ? s.value(
                u"select korvo_notice_add('zz', $1, $2, array['*'], 'x', '3', 'C', null)"_s,
                {kUndecidedDay, to})
                 : QString();
        sent = !no.isEmpty()
               && !s.value(u"select korvo_notice_copy($1, 'zz', $2, $3, $4)"_s,
                           {net().member2, kUndecidedDay, no, to})
                       .isEmpty()
               && s.exec(u"commit"_s);
        if (!sent) {
            failed << u"send: "_s + s.error();
            s.exec(u"rollback"_s);
            return;
        }
        s.value(u"select korvo_xfer_settle()"_s);
        sends.push_back(msSinceThen(start));
    }
};

}   // namespace

TEST(UndecidedCopies, ASecondCopyIsRefusedAtItsOwnServerAndTheOthersGoOn)
{
    PgSession base(net().base), m1(net().member1), m2(net().member2);
    const QString b = uniqueId(u"ub"_s), z = uniqueId(u"uz"_s);
    QStringList senders;
    QList<std::pair<QString, QString>> central{{b, net().member2Domain}, {z, net().member1Domain}};
    for (int i = 0; i < kSenders; ++i) {
        senders << uniqueId(u"us"_s);
        central.append({senders.last(), net().member1Domain});
    }
    ASSERT_TRUE(korvo::test::addCentralMembers(base, central)) << qPrintable(base.error());

    // The other member's time at rest.
    Bystander other(z, b);
    ASSERT_TRUE(other.s.ok()) << qPrintable(other.s.error());
    for (int r = 0; r < kOtherRounds; ++r)
        other.round();
    ASSERT_TRUE(other.failed.isEmpty()) << qPrintable(other.failed.join(u" | "_s));
    const double restLookup = medianOf(other.lookups), restSend = medianOf(other.sends);
    other.lookups.clear();
    other.sends.clear();

    // Each sender's notice committed, then its first copy held prepared at member server 2, its
    // unit open.
    std::vector<std::unique_ptr<PgSession>> holders;
    std::vector<std::thread> held;
    QStringList numbers, roles;
    for (const QString &mid : senders) {
        auto h = std::make_unique<PgSession>(net().member1, memberLogin(mid, net().member1));
        ASSERT_TRUE(h->ok()) << qPrintable(h->error());
        ASSERT_TRUE(h->exec(u"begin"_s));
        numbers << h->value(
            u"select korvo_notice_add('u1', $1, $2, array['*'], 'first', '3', 'C', null)"_s,
            {kUndecidedDay, b});
        ASSERT_TRUE(h->exec(u"commit"_s)) << qPrintable(h->error());
        roles << h->value(u"select session_user::text"_s);
        ASSERT_TRUE(h->exec(u"set korvo.test_hold = 'prepared'"_s));
        holders.push_back(std::move(h));
    }
    for (int i = 0; i < kSenders; ++i)
        held.emplace_back([&, i] {
            PgSession &h = *holders[size_t(i)];
            h.exec(u"begin"_s);
            h.value(u"select korvo_notice_copy($1, 'u1', $2, $3, $4)"_s,
                    {net().member2, kUndecidedDay, numbers[i], b});
            h.exec(u"rollback"_s);
        });
    for (const QString &role : roles)
        ASSERT_TRUE(korvo::test::waitAtHold(m1, role, u"prepared"_s)) << qPrintable(role);

    // Three logins of each sender copy the notice again and again.
    std::vector<std::unique_ptr<PgSession>> logins;
    for (int i = 0; i < kSenders; ++i)
        for (auto &s : korvo::test::memberSessions(senders[i], net().member1, kSenderLogins))
            logins.push_back(std::move(s));
    ASSERT_EQ(int(logins.size()), kSenders * kSenderLogins);
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    std::vector<QStringList> otherAnswers(logins.size());
    std::vector<std::thread> again;
    for (size_t l = 0; l < logins.size(); ++l)
        again.emplace_back([&, l] {
            PgSession &s = *logins[l];
            const int i = int(l) / kSenderLogins;
            while (!stop) {
                s.exec(u"begin"_s);
                const QString copied = s.value(u"select korvo_notice_copy($1, 'u1', $2, $3, $4)"_s,
                                               {net().member2, kUndecidedDay, numbers[i], b});
                if (copied.isNull() && s.error().contains(u"korvo_undecided"_s))
                    ++refused;
                else
                    otherAnswers[l] << (copied.isNull() ? s.error() : u"copied "_s + copied);
                s.exec(u"rollback"_s);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });

    // Meanwhile the other member works there, and member server 2 is watched for links that
    // wait on another transaction (a prepared part's rows).
    std::atomic<int> waiting{0};
    std::thread watch([&] {
        const auto su2 = PgSession::superuser(u"member2"_s);
        while (!stop) {
            const int n = su2->value(u"select count(*) from pg_stat_activity "
                                     "where usename = 'korvo_peer' and wait_event_type = 'Lock' "
                                     "and wait_event = 'transactionid'"_s)
                              .toInt();
            waiting = std::max(waiting.load(), n);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    for (int r = 0; r < kOtherRounds; ++r)
        other.round();
    stop = true;
    for (std::thread &t : again)
        t.join();
    watch.join();
    for (const QString &role : roles)
        EXPECT_TRUE(korvo::test::endSessionAtHold(m1, role, u"prepared"_s)) << qPrintable(role);
    for (std::thread &t : held)
        t.join();

    EXPECT_TRUE(other.failed.isEmpty()) << qPrintable(other.failed.join(u" | "_s));
    EXPECT_GT(refused.load(), 0);
    for (const QStringList &answers : otherAnswers)
        EXPECT_TRUE(answers.isEmpty()) << qPrintable(answers.join(u" | "_s));
    EXPECT_EQ(waiting.load(), 0) << "links waited at member server 2 behind a prepared part";
    // The times go to the log, not to a check: the machine's load decides them.
    std::cout << "at rest: lookup " << restLookup << " ms, send " << restSend
              << " ms; beside the repeated copies: lookup " << medianOf(other.lookups)
              << " ms, send " << medianOf(other.sends) << " ms (medians of " << kOtherRounds
              << "); repeated copies refused: " << refused.load() << '\n';
}
