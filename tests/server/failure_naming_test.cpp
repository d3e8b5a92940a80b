// Every failure names the server at fault: with the member's own pool killed, the partner's
// server stopped or the central server stopped, a lookup, a send, a number draw and the
// sign-in's call to the central server each fail with the code of the server that is down (or
// go through, when they do not need it), and the client shows that server's text. It kills a
// pool and stops servers that other tests use, so it runs alone.
#include "platform/data/serverreach.h"
#include "tests/support/killfixture.h"
#include "tests/support/partnercopy_fixture.h"

#include <QFile>

#include <chrono>
#include <optional>

#include <csignal>

using korvo::ServerRole;
using korvo::test::net;
using korvo::test::waitUntil;

namespace {

enum class Outage { OwnPool, Partner, Central };
enum class Work { Lookup, Send, Draw, SignIn };

const char *workName(Work c)
{
    switch (c) {
    case Work::Lookup:
        return "lookup";
    case Work::Send:
        return "send";
    case Work::Draw:
        return "number draw";
    case Work::SignIn:
        return "sign-in's central call";
    }
    return "";
}

// What a call answered: whether it went through, otherwise the error as the client has it.
struct Answer
{
    bool ok = false;
    korvo::DbError error;
};

// Whether the process `pid` has ended (gone, or a zombie its paused parent did not reap).
bool ended(pid_t pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

// Member server 1's pool killed while the network's supervisor is held still; back when it
// goes (the supervisor starts it again).
class KilledOwnPool
{
public:
    KilledOwnPool()
        : m_pool(korvo::test::poolPid(u"member1"_s))
    {
        m_ok = m_paused.ok() && m_pool > 0 && ::kill(m_pool, SIGKILL) == 0
               && waitUntil([&] { return ended(m_pool); }, std::chrono::seconds(3));
    }
    bool ok() const { return m_ok; }

private:
    korvo::test::SupervisorPaused m_paused;
    pid_t m_pool;
    bool m_ok = false;
};

class FailureNaming : public korvo::test::PartnerCopyFixture
{
protected:
    Answer query(const QString &sql, const QVariantList &params)
    {
        auto rows = conn.query(sql, params);
        if (!rows)
            return {false, rows.error()};
        return {true, {}};
    }

    Answer call(Work c)
    {
        switch (c) {
        case Work::Lookup:
            // The customer notice's lookups: b's server and its address at the central server,
            // then b's users at b's server.
            return query(u"select count(*) from korvo_partner_users("
                         "korvo_server_address(korvo_member_server($1)), $1)"_s,
                         {b});
        case Work::Send: {
            const korvo::PartnerCopyResult sent = sendStatement(b);
            if (sent.done)
                return {true, {}};
            // The reason is the user's text when a server could not be reached.
            return {false, korvo::DbError{{}, sent.reason, {}, false}};
        }
        case Work::Draw:
            return query(u"select korvo_mast_seq('supmast', $1, 'S2', '20261210')"_s, {a});
        case Work::SignIn:
            return query(u"select korvo_session_renew()"_s, {});
        }
        return {};
    }

    // Whether every call goes through again (a server or pool just back may take a moment).
    bool allBack()
    {
        return waitUntil(
            [&] {
                for (Work c : {Work::Lookup, Work::Draw, Work::SignIn}) {
                    if (!call(c).ok)
                        return false;
                }
                return true;
            },
            std::chrono::seconds(10), std::chrono::milliseconds(100));
    }
};

}   // namespace

TEST_F(FailureNaming, EveryFailureNamesTheServerThatIsDown)
{
    writeStatement(a);
    ASSERT_TRUE(allBack());
    using Named = std::optional<ServerRole>;   // nothing: the call goes through
    struct Case
    {
        Outage down;
        Work call;
        Named named;
    };
    const Case cases[] = {
        {Outage::OwnPool, Work::Lookup, ServerRole::Own},
        {Outage::OwnPool, Work::Send, ServerRole::Own},
        {Outage::OwnPool, Work::Draw, ServerRole::Own},
        {Outage::OwnPool, Work::SignIn, ServerRole::Own},
        {Outage::Partner, Work::Lookup, ServerRole::Partner},
        {Outage::Partner, Work::Send, ServerRole::Partner},
        {Outage::Partner, Work::Draw, std::nullopt},
        {Outage::Partner, Work::SignIn, std::nullopt},
        {Outage::Central, Work::Lookup, ServerRole::Central},
        {Outage::Central, Work::Send, ServerRole::Central},
        {Outage::Central, Work::Draw, std::nullopt},
        {Outage::Central, Work::SignIn, ServerRole::Central},
    };
    for (Outage down : {Outage::OwnPool, Outage::Partner, Outage::Central}) {
        {
            std::optional<KilledOwnPool> pool;
            std::optional<korvo::test::StoppedServer> server;
            if (down == Outage::OwnPool) {
                pool.emplace();
                ASSERT_TRUE(pool->ok()) << "member1's pool was not killed";
            } else {
                server.emplace(down == Outage::Partner ? u"member2"_s : u"base"_s);
            }
            for (const Case &c : cases) {
                if (c.down != down)
                    continue;
                SCOPED_TRACE(u"%1 down, %2"_s
                                 .arg(down == Outage::OwnPool   ? u"own pool"_s
                                      : down == Outage::Partner ? u"partner"_s
                                                                : u"central"_s,
                                      QString::fromLatin1(workName(c.call)))
                                 .toStdString());
                const Answer answer = call(c.call);
                if (!c.named) {
                    EXPECT_TRUE(answer.ok) << qPrintable(answer.error.text());
                    continue;
                }
                ASSERT_FALSE(answer.ok);
                // The server's code, as the client read it, names the server; the user reads
                // that server's text, the server's words stay in the detail.
                EXPECT_EQ(korvo::unreachableRole(answer.error), c.named)
                    << qPrintable(answer.error.text() + u" / "_s + answer.error.detail);
                EXPECT_EQ(answer.error.message, korvo::unreachableServerText(*c.named))
                    << qPrintable(answer.error.detail);
                if (c.call != Work::Send) {
                    EXPECT_EQ(answer.error.sqlState, u"KV008"_s);
                }
            }
        }
        EXPECT_TRUE(allBack()) << "the calls did not go through again once the server was back";
    }
}
