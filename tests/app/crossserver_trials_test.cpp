// Sends and confirmations across servers cut off at each step: the client's server session is
// ended while it stands before the write at the far server, between the far write and its own
// commit, and after its own commit before the far part is settled. Afterwards either the far
// server shows nothing and the near row is unchanged, or, once the resolver ran, both show the
// change; a repeat completes the work once. Also: the sender's server stopped during a
// confirmation, and a link to a restarted server. Runs alone (it stops servers).
#include "app/partners/crossserver.h"
#include "tests/support/partnercopy_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>
#include <thread>

using korvo::PartnerDocKind;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PartnerCopyFixture;
using korvo::test::PgSession;

namespace {

constexpr int kTrials = 24;

const QStringList kKey{u"S2"_s, u"20261210"_s, u"0001"_s};

enum class Step { BeforeRemote, Prepared, Settle };

QString holdName(Step step)
{
    switch (step) {
    case Step::BeforeRemote:
        return u"before_remote"_s;
    case Step::Prepared:
        return u"prepared"_s;
    case Step::Settle:
        return u"settle"_s;
    }
    return {};
}

class CrossServerTrials : public PartnerCopyFixture
{
protected:
    void SetUp() override
    {
        PartnerCopyFixture::SetUp();
        writeStatement(a, u"3"_s, 5);
        // The members' roles are made once; each trial signs in again.
        loginA = memberLogin(a, net().member1);
        loginB = memberLogin(b, net().member2);
    }

    korvo::ServerSettings loginA, loginB;
    PgSession killer1{net().member1}, killer2{net().member2};

    // Ends, on the server at `address`, the session of role `role` that stands at the trial
    // stop; waits for it to get there first. False when it never got there.
    bool endWhenHeld(const QString &address, const QString &role)
    {
        return korvo::test::endSessionAtHold(address == net().member1 ? killer1 : killer2, role);
    }

    // What a later send or confirmation, or netctl, does first: settle what is in doubt.
    void resolve()
    {
        const QString all = u"{%1,%2,%3}"_s.arg(net().base, net().member1, net().member2);
        for (PgSession *db : {&m1, &m2}) {
            ASSERT_TRUE(db->exec(u"select korvo_xfer_settle($1::text[], false)"_s, {all}))
                << qPrintable(db->error());
        }
    }

    // Parts prepared at the server at `address` and not yet decided.
    int prepared(const QString &address)
    {
        PgSession &db = address == net().member1 ? m1 : m2;
        return db.value(u"select count(*) from pg_prepared_xacts where gid like 'korvo:%'"_s)
            .toInt();
    }

    // The partner's copy of a's statement: its remark ("v<n>") and the number of headers and
    // lines ("" when there is none).
    QString partnerCopy()
    {
        return m2.value(uR"(select coalesce(max(smrefer), '') || '/' || count(*) || '/' ||
                                   (select count(*) from supdetail where supmast_site_member_mid = $1)
                              from supmast where site_member_mid = $1)"_s,
                        {a});
    }

    QString senderState()
    {
        return m1.value(u"select smchk from supmast where site_member_mid = $1"_s, {a});
    }

    // A new connection of a (the client after a kill signs in again), stopping at `hold`.
    bool openSender(korvo::Connection &c, const QString &hold)
    {
        c.setSettings(loginA);
        if (!c.openAddress(net().member1).ok())
            return false;
        return hold.isEmpty()
               || c.exec(u"select set_config('korvo.test_hold', $1, false)"_s, {hold}).ok();
    }

    korvo::PartnerCopyResult send(korvo::Connection &c)
    {
        return korvo::copyToPartner(c, state, PartnerDocKind::Statement, kKey, b);
    }

    // b's confirmation that it received a's statement, in one unit of its own.
    static korvo::Result<bool> confirm(korvo::Connection &c, const QString &sender,
                                       QString *answer = nullptr)
    {
        const QString key = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList({sender, u"S2"_s, u"20261210"_s, u"0001"_s}))
                .toJson(QJsonDocument::Compact));
        return korvo::runCrossServerUnit(c, [&]() -> korvo::Result<bool> {
            auto rows = c.query(u"select done, already, state, reason "
                                "from korvo_doc_confirm('statement', $1::jsonb, 'receive')"_s,
                                {key});
            if (!rows)
                return rows.error();
            if (answer)
                *answer = rows->text(0, 0) + u"/"_s + rows->text(0, 1) + u"/"_s + rows->text(0, 2)
                          + u"/"_s + rows->text(0, 3);
            return rows->text(0, 0) == u"t"_s;
        });
    }

    void sendTrials(Step step)
    {
        const QString role = loginA.user;
        for (int v = 1; v <= kTrials; ++v) {
            SCOPED_TRACE(qPrintable(u"%1 trial %2"_s.arg(holdName(step)).arg(v)));
            const QString before = partnerCopy();
            ASSERT_TRUE(m1.exec(
                u"update supmast set smchk = '3', smrefer = 'v' || $2 where site_member_mid = $1"_s,
                {a, QString::number(v)}));
            korvo::Connection c{korvo::test::gateSettings()};
            ASSERT_TRUE(openSender(c, holdName(step)));
            std::thread killer([&] { EXPECT_TRUE(endWhenHeld(net().member1, role)); });
            const auto r = send(c);
            killer.join();
            if (step == Step::Settle) {
                // Committed here; the copy shows at the partner once it is settled.
                EXPECT_TRUE(r.done) << qPrintable(r.reason);
                EXPECT_EQ(senderState(), u"1"_s);
                EXPECT_EQ(partnerCopy(), before);
                resolve();
                EXPECT_EQ(partnerCopy(), u"v%1/1/5"_s.arg(v));
            } else {
                EXPECT_FALSE(r.done);
                EXPECT_EQ(senderState(), u"3"_s);
                EXPECT_EQ(partnerCopy(), before);
                resolve();
                EXPECT_EQ(partnerCopy(), before);
            }
            EXPECT_EQ(prepared(net().member2), 0);
            // The repeat lands once.
            ASSERT_TRUE(
                m1.exec(u"update supmast set smchk = '3' where site_member_mid = $1"_s, {a}));
            korvo::Connection again{korvo::test::gateSettings()};
            ASSERT_TRUE(openSender(again, {}));
            const auto r2 = send(again);
            EXPECT_TRUE(r2.done) << qPrintable(r2.reason);
            EXPECT_EQ(senderState(), u"1"_s);
            EXPECT_EQ(partnerCopy(), u"v%1/1/5"_s.arg(v));
            EXPECT_EQ(prepared(net().member2), 0);
        }
    }

    void confirmTrials(Step step)
    {
        // a's statement sent to b once; b confirms its receipt again and again.
        korvo::Connection sender{korvo::test::gateSettings()};
        ASSERT_TRUE(openSender(sender, {}));
        ASSERT_TRUE(send(sender).done);
        const QString role = loginB.user;
        const auto states = [&] {
            return m2.value(u"select smchk from supmast where site_member_mid = $1"_s, {a}) + u"/"_s
                   + senderState();
        };
        for (int v = 1; v <= kTrials; ++v) {
            SCOPED_TRACE(qPrintable(u"%1 trial %2"_s.arg(holdName(step)).arg(v)));
            ASSERT_TRUE(
                m1.exec(u"update supmast set smchk = '1' where site_member_mid = $1"_s, {a}));
            ASSERT_TRUE(
                m2.exec(u"update supmast set smchk = '1' where site_member_mid = $1"_s, {a}));
            korvo::Connection c{korvo::test::gateSettings()};
            c.setSettings(loginB);
            ASSERT_TRUE(c.openAddress(net().member2).ok());
            ASSERT_TRUE(
                c.exec(u"select set_config('korvo.test_hold', $1, false)"_s, {holdName(step)})
                    .ok());
            std::thread killer([&] { EXPECT_TRUE(endWhenHeld(net().member2, role)); });
            const auto r = confirm(c, a);
            killer.join();
            QString expected = u"1/1"_s;
            if (step == Step::Settle) {
                EXPECT_TRUE(r.ok() && r.value());
                EXPECT_EQ(states(), u"0/1"_s);   // the far part waits for the resolver
                expected = u"0/0"_s;
            } else {
                EXPECT_FALSE(r.ok() && r.value());
                EXPECT_EQ(states(), u"1/1"_s);
            }
            if (v % 2 == 0) {
                resolve();   // netctl's resolver, or (odd trials) the repeat itself
                EXPECT_EQ(states(), expected);
                EXPECT_EQ(prepared(net().member1), 0);
            }
            // The repeat: done when nothing had landed, already when it had.
            korvo::Connection again{korvo::test::gateSettings()};
            again.setSettings(loginB);
            ASSERT_TRUE(again.openAddress(net().member2).ok());
            QString answer;
            const auto r2 = confirm(again, a, &answer);
            ASSERT_TRUE(r2.ok()) << qPrintable(r2.error().text());
            EXPECT_EQ(answer, step == Step::Settle ? u"f/t/0/"_s : u"t/f/0/"_s);
            EXPECT_EQ(states(), u"0/0"_s);
            EXPECT_EQ(prepared(net().member1), 0);
        }
    }

    static void netctl(const QString &command, const QString &server)
    {
        korvo::test::netctl({command, server});
    }
};

}   // namespace

TEST_F(CrossServerTrials, SendKilledBeforeTheFarWrite)
{
    sendTrials(Step::BeforeRemote);
}
TEST_F(CrossServerTrials, SendKilledBetweenTheFarWriteAndTheLocalCommit)
{
    sendTrials(Step::Prepared);
}
TEST_F(CrossServerTrials, SendKilledAfterTheLocalCommit)
{
    sendTrials(Step::Settle);
}
TEST_F(CrossServerTrials, ConfirmationKilledBeforeTheFarWrite)
{
    confirmTrials(Step::BeforeRemote);
}
TEST_F(CrossServerTrials, ConfirmationKilledBetweenTheFarWriteAndTheLocalCommit)
{
    confirmTrials(Step::Prepared);
}
TEST_F(CrossServerTrials, ConfirmationKilledAfterTheLocalCommit)
{
    confirmTrials(Step::Settle);
}

// The sender's server stopped: the confirmation is refused naming the partner's server and
// leaves nothing; once the server is back it is done once.
TEST_F(CrossServerTrials, ConfirmationWithTheSendersServerStopped)
{
    korvo::Connection sender{korvo::test::gateSettings()};
    ASSERT_TRUE(openSender(sender, {}));
    ASSERT_TRUE(send(sender).done);
    korvo::Connection c{korvo::test::gateSettings()};
    c.setSettings(loginB);
    ASSERT_TRUE(c.openAddress(net().member2).ok());
    QString answer;
    netctl(u"stopone"_s, u"member1"_s);
    const auto r = confirm(c, a, &answer);
    netctl(u"startone"_s, u"member1"_s);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().text().contains(u"거래처 서버에 연결할 수 없어"_s))
        << qPrintable(r.error().text());
    PgSession db1(net().member1);
    EXPECT_EQ(m2.value(u"select smchk from supmast where site_member_mid = $1"_s, {a}), u"1"_s);
    EXPECT_EQ(db1.value(u"select smchk from supmast where site_member_mid = $1"_s, {a}), u"1"_s);
    const auto r2 = confirm(c, a, &answer);
    ASSERT_TRUE(r2.ok()) << qPrintable(r2.error().text());
    EXPECT_EQ(answer, u"t/f/0/"_s);
    EXPECT_EQ(db1.value(u"select smchk from supmast where site_member_mid = $1"_s, {a}), u"0"_s);
}

// A link to a server that was restarted in between is made again; the send lands, and nothing
// is held there for the sender afterwards.
TEST_F(CrossServerTrials, ALinkToARestartedServerIsMadeAgain)
{
    korvo::Connection c{korvo::test::gateSettings()};
    ASSERT_TRUE(openSender(c, {}));
    ASSERT_TRUE(send(c).done);
    const QString pid = c.query(u"select pg_backend_pid()::text"_s)->text(0, 0);
    netctl(u"stopone"_s, u"member2"_s);
    netctl(u"startone"_s, u"member2"_s);
    ASSERT_TRUE(
        m1.exec(u"update supmast set smchk = '3', smrefer = 'again' where site_member_mid = $1"_s,
                {a}));
    const auto r = send(c);
    EXPECT_TRUE(r.done) << qPrintable(r.reason);
    PgSession db2(net().member2);
    EXPECT_EQ(db2.value(u"select count(*) from pg_stat_activity where application_name = $1 "
                        "and state <> 'idle'"_s,
                        {u"korvo_link:"_s + pid}),
              u"0"_s);
    EXPECT_EQ(db2.value(u"select smrefer from supmast where site_member_mid = $1"_s, {a}),
              u"again"_s);
}

namespace {

// Server 2 restarted without the guard module, as when shared_preload_libraries lost it; the
// module comes back (and the server restarts) when the object goes. The list is changed in the
// server's own postgresql.auto.conf, which netctl's start leaves alone (it writes korvo.conf
// anew at every start).
class GuardLost
{
public:
    GuardLost()
    {
        const auto su = PgSession::superuser(u"member2"_s);
        const QStringList libs = su->value(u"show shared_preload_libraries"_s).split(u',');
        QStringList kept;
        for (const QString &lib : libs) {
            const QString name = lib.trimmed().remove(u'"');
            if (!name.contains(u"korvo_guard"_s))
                kept << u"'"_s + name + u"'"_s;
        }
        if (kept.size() == libs.size()
            || !su->exec(u"alter system set shared_preload_libraries = "_s + kept.join(u", "_s)))
            return;
        m_ok = true;
        restart();
    }
    ~GuardLost()
    {
        if (!m_ok)
            return;
        PgSession::superuser(u"member2"_s)->exec(u"alter system reset shared_preload_libraries"_s);
        restart();
    }
    GuardLost(const GuardLost &) = delete;
    GuardLost &operator=(const GuardLost &) = delete;

    bool ok() const { return m_ok; }

private:
    static void restart()
    {
        korvo::test::netctl({u"stopone"_s, u"member2"_s});
        korvo::test::netctl({u"startone"_s, u"member2"_s});
    }

    bool m_ok = false;
};

}   // namespace

// A server running without the guard module lets every login prepare transactions: the check
// names it, and says nothing of it once the module is loaded again.
TEST(CrossServerGuardCheck, TheCheckNamesAServerWithoutTheGuard)
{
    const QStringList nobody{korvo::test::uniqueId(u"gn"_s)};
    const QString line = u"guard module not loaded at member2 ("_s + net().member2 + u")"_s;
    {
        GuardLost lost;
        ASSERT_TRUE(lost.ok()) << "member2 loads no guard module";
        PgSession db(net().member2);
        EXPECT_EQ(db.value(u"select count(*) from pg_settings "
                           "where name = 'korvo_guard.prepare_role' and context = 'sighup'"_s),
                  u"0"_s);
        const auto [status, text] = korvo::test::netctlCheck(nobody);
        EXPECT_EQ(status, 1) << qPrintable(text);
        EXPECT_TRUE(text.contains(line)) << qPrintable(text);
    }
    const auto [status, text] = korvo::test::netctlCheck(nobody);
    EXPECT_EQ(status, 0) << qPrintable(text);
}
