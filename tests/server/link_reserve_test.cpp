// The pool's reserve of links: members signed up through the gate, six of them each sending
// different documents through their whole share at once (each send stopped at the partner's
// server, holding its link), leave a seventh member its lookups and sends. It fills a pool of
// member server 1 for a while: it runs alone.
#include "tests/server/session_fixture.h"
#include "tests/support/deadline.h"
#include "tests/support/heldsends.h"
#include "tests/support/qstringprint.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using korvo::test::gateLogin;
using korvo::test::gateSettings;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

// Signs member `mid` up through the gate of member server 1 (password new1) and settles the
// sign-up's part at the central server; answers the sign-up's refusal ("" when none).
QString signUp(PgSession &gate, const QString &mid)
{
    const QJsonObject member{{u"mid"_s, mid},
                             {u"mpw"_s, u"new1"_s},
                             {u"mmsid"_s, u"B"_s + mid.right(9)},
                             {u"mmspw"_s, u"boss9"_s}};
    const QJsonObject enter{{u"eno"_s, u"8"_s + mid}, {u"ename"_s, u"새회사"_s}};
    const QString refused =
        gate.value(u"select korvo_gate_member_signup($1, $2::jsonb, $3::jsonb)"_s,
                   {net().base,
                    QString::fromUtf8(QJsonDocument(member).toJson(QJsonDocument::Compact)),
                    QString::fromUtf8(QJsonDocument(enter).toJson(QJsonDocument::Compact))});
    if (refused.isNull())
        return gate.error();
    gate.value(u"select korvo_gate_xfer_settle()"_s);
    return refused;
}

// Waits until `ready` holds, at most as long as a busy machine needs; answers it.
bool waitFor(const std::function<bool()> &ready, std::chrono::seconds usual)
{
    const auto deadline =
        std::chrono::steady_clock::now() + korvo::test::slowMachineDeadline(usual);
    while (!ready() && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(20);
    return ready();
}

QString sendSql(int k)
{
    return u"select done::text || ':' || reason from korvo_doc_send('statement', "
           "'[\"S2\",\"20261210\",\"%1\"]', $1)"_s.arg(k, 4, 10, QChar(u'0'));
}

}   // namespace

TEST(LinkReserve, SixMembersAtTheirFullShareLeaveASeventhItsLinks)
{
    constexpr int kMembers = 7;   // six at their full share, the seventh after them
    const auto su1 = PgSession::superuser(u"member1"_s);
    PgSession m1(net().member1), base(net().base), m2(net().member2);
    ASSERT_TRUE(m1.ok() && base.ok() && m2.ok()) << qPrintable(m1.error() + m2.error());
    const int share = su1->value(u"select korvo_link_share()"_s).toInt();
    const int pool = su1->value(u"select korvo_link_pool()"_s).toInt();
    const int reserve = su1->value(u"select korvo_link_reserve()"_s).toInt();
    // The schema's figure is the pool's own.
    int size = 0;
    for (const auto &row : korvo::test::poolShow(u"member1"_s, u"show config"_s))
        if (row.value(u"key"_s) == u"default_pool_size"_s)
            size = row.value(u"value"_s).toInt();
    ASSERT_EQ(pool, size);
    const int common = pool - reserve;
    const int full = kMembers - 1;
    const int held = full + std::min(full * (share - 1), common);
    ASSERT_LE(held + 1, pool) << "the reserve leaves a seventh member no first link";

    // The receiver on member server 2; the members, signed up through the gate, each with a
    // statement per connection addressed to it.
    const QString b = uniqueId(u"rb"_s);
    ASSERT_TRUE(korvo::test::addCentralMembers(base, {{b, net().member2Domain}}))
        << qPrintable(base.error());
    ASSERT_TRUE(m2.exec(u"insert into member(mid, mserver, mpw) values ($1, $2, 'bpw')"_s,
                        {b, net().member2Domain}))
        << qPrintable(m2.error());
    PgSession gate(net().member1, gateSettings());
    ASSERT_TRUE(gate.ok()) << qPrintable(gate.error());
    QStringList mids;
    for (int i = 0; i < kMembers; ++i) {
        const QString mid = uniqueId(u"SR"_s).toUpper();
        ASSERT_EQ(signUp(gate, mid), u""_s);
        mids << mid;
        for (const QString &sql :
             {u"insert into site(member_mid, scode, sname) values ($1, 'S2', '둘째창고')"_s,
              u"insert into customer(member_mid, ccode, cgubn, cno, cname) "
              "values ($1, 'C1', '1', 'b-no', '튼튼종합건설')"_s,
              u"insert into item(member_mid, icode, iname) values ($1, 'I1', '자재비')"_s,
              u"insert into meitem(member_mid, stitem_stcode, stname, stunit) "
              "values ($1, 'M1', '철근', 'EA')"_s})
            ASSERT_TRUE(m1.exec(sql, {mid})) << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(uR"(
            insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, smchk,
                                smman, smkumk, smvat, smtkumk)
            select $1, 'S2', '20261210', lpad(g::text, 4, '0'), 'C1', $2, '3', '김철수', 1000,
                   100, 1100
              from generate_series(1, $3::int) g)"_s,
                            {mid, b, QString::number(share)}))
            << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(uR"(
            insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,
                                  supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr,
                                  sdkumk, sdremark)
            select $1, 'S2', '20261210', lpad(g::text, 4, '0'), 1, 1, 'M1', 'I1', 1, 1000, 1000,
                   '줄'
              from generate_series(1, $2::int) g)"_s,
                            {mid, QString::number(share)}))
            << qPrintable(m1.error());
    }

    // The six members' connections: two logins of three each, one per place of the share.
    std::vector<std::unique_ptr<PgSession>> senders;
    std::vector<int> docs;
    QStringList links;
    for (int i = 0; i < full; ++i) {
        korvo::ServerSettings login;
        for (int k = 0; k < share; ++k) {
            if (k % 3 == 0)
                login = gateLogin(mids[i], net().member1, u"new1"_s);
            senders.push_back(std::make_unique<PgSession>(net().member1, login));
            ASSERT_TRUE(senders.back()->ok()) << qPrintable(senders.back()->error());
            docs.push_back(k + 1);
            links << u"korvo_link:"_s + senders.back()->value(u"select pg_backend_pid()::text"_s);
        }
    }
    const korvo::ServerSettings seventhLogin = gateLogin(mids[full], net().member1, u"new1"_s);

    // Member server 2 stops the six members' copies at their far step, each holding its link.
    const auto stop = PgSession::superuser(u"member2"_s);
    for (int i = 0; i < full; ++i)
        ASSERT_TRUE(
            stop->exec(u"select pg_advisory_lock(korvo_xfer_hold_key('copy:' || $1))"_s, {mids[i]}))
            << qPrintable(stop->error());
    korvo::test::SendsAtOnce sends;
    // Let go before the sends are joined, however the test ends.
    const auto letGo = qScopeGuard([&] { stop->exec(u"select pg_advisory_unlock_all()"_s); });
    sends.start(
        senders, [&](size_t k) { return sendSql(docs[k]); }, b);
    const auto su2 = PgSession::superuser(u"member2"_s);
    const auto waiting = [&] { return korvo::test::waitingOnLocks(*su2, links); };
    const int refused = int(senders.size()) - held;
    ASSERT_TRUE(waitFor([&] { return waiting() == held && sends.finished >= refused; },
                        std::chrono::seconds(15)))
        << waiting() << " sends hold a link at member server 2, " << sends.finished.load()
        << " finished";
    // Each of the six holds its first place, and together they hold every common place.
    EXPECT_EQ(su1->value(u"select count(*) from pg_locks where locktype = 'advisory' "
                         "and objsubid = 3 and granted"_s)
                  .toInt(),
              common);

    // The seventh member meanwhile: a lookup at member server 2 and a send there.
    PgSession seventh(net().member1, seventhLogin);
    ASSERT_TRUE(seventh.ok()) << qPrintable(seventh.error());
    EXPECT_FALSE(
        seventh.value(u"select count(*) from korvo_partner_users($1, $2)"_s, {net().member2, b})
            .isNull())
        << qPrintable(seventh.error());
    ASSERT_TRUE(seventh.exec(u"begin"_s));
    EXPECT_EQ(seventh.value(sendSql(1), {b}), u"true:"_s) << qPrintable(seventh.error());
    EXPECT_TRUE(seventh.exec(u"rollback"_s));

    // The sends past the share were told the network is busy; the held ones go once let go.
    int busy = 0;
    for (const QString &a : sends.answers)
        busy += a.startsWith(u"false:the network is busy"_s) ? 1 : 0;
    EXPECT_EQ(busy, refused);
    ASSERT_TRUE(stop->exec(u"select pg_advisory_unlock_all()"_s));
    sends.threads.clear();
    // (A member's copies side by side that each write the rows its documents share there, the
    // first time, meet the first one's part: told at once that the partner's server is busy, not
    // waited for.)
    int sent = 0;
    for (const QString &a : sends.answers) {
        sent += a == u"true:"_s ? 1 : 0;
        EXPECT_TRUE(a == u"true:"_s || a.startsWith(u"false:the network is busy"_s)
                    || a.startsWith(u"false:the partner's server is busy"_s))
            << qPrintable(a);
    }
    EXPECT_GE(sent, full);
    for (const QString &mid : mids)
        korvo::test::forgetSignInTries(m1, mid);
}
