// The server's advisory locks are its functions' own: neither the gate login nor another
// member's session login takes, tries or waits on one of their keys, whichever way it computes
// the key or whatever texts it chooses, and the owner's change goes through while they try. A
// sign-up left undecided keeps no other server's sign-up waiting, and no client login holds an
// idle transaction for long.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using korvo::ServerSettings;
using korvo::test::gateSettings;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::slowMachineDeadline;
using korvo::test::uniqueId;

namespace {

// A text that ends with `prefix` and whose 64-bit hashtextextended(text, 0) is `target`: the
// hash that advisory lock keys were once made of, run backwards. The prefix is padded to whole
// blocks of twelve bytes; the last block is found by undoing the hash's final mixing from the
// target, and is kept when all its bytes are printable. What a member needed to hold another
// member's key with a lock function that takes its own text.
std::optional<QByteArray> forgeHashText(const QByteArray &prefix, quint64 target)
{
    using std::rotl;
    QByteArray text = prefix;
    while (text.size() % 12 != 0)
        text.append('a');
    const auto word = [&](qsizetype at) {
        return quint32(quint8(text[at])) | quint32(quint8(text[at + 1])) << 8
               | quint32(quint8(text[at + 2])) << 16 | quint32(quint8(text[at + 3])) << 24;
    };
    quint32 a, b, c;
    a = b = c = 0x9e3779b9u + quint32(text.size() + 12) + 3923095u;
    for (qsizetype at = 0; at < text.size(); at += 12) {
        a += word(at), b += word(at + 4), c += word(at + 8);
        a -= c, a ^= rotl(c, 4), c += b;
        b -= a, b ^= rotl(a, 6), a += c;
        c -= b, c ^= rotl(b, 8), b += a;
        a -= c, a ^= rotl(c, 16), c += b;
        b -= a, b ^= rotl(a, 19), a += c;
        c -= b, c ^= rotl(b, 4), b += a;
    }
    const std::array<quint32, 3> state{a, b, c};
    for (quint32 free = 0; free < 50'000'000u; ++free) {
        a = free, b = quint32(target >> 32), c = quint32(target);
        // The final mixing, undone.
        c += rotl(b, 24), c ^= b;
        b += rotl(a, 14), b ^= a;
        a += rotl(c, 4), a ^= c;
        c += rotl(b, 16), c ^= b;
        b += rotl(a, 25), b ^= a;
        a += rotl(c, 11), a ^= c;
        c += rotl(b, 14), c ^= b;
        // The last block's mixing, undone.
        b -= a, c ^= rotl(b, 4), c += b;
        a -= c, b ^= rotl(a, 19), b += a;
        c -= b, a ^= rotl(c, 16), a += c;
        b -= a, c ^= rotl(b, 8), c += b;
        a -= c, b ^= rotl(a, 6), b += a;
        c -= b, a ^= rotl(c, 4), a += c;
        const std::array<quint32, 3> block{a - state[0], b - state[1], c - state[2]};
        QByteArray last;
        for (quint32 w : block)
            for (int i = 0; i < 4; ++i)
                last.append(char(quint8(w >> (8 * i))));
        if (std::all_of(last.cbegin(), last.cend(),
                        [](char ch) { return ch >= 0x21 && ch <= 0x7e; }))
            return text + last;
    }
    return std::nullopt;
}

// Every way to give back, take or try an advisory lock, for a key given as SQL arguments (one
// bigint, or two integers): the give-backs first, so that a lock a call got stays held.
const QStringList kLockCalls = {
    u"pg_advisory_unlock"_s,        u"pg_advisory_unlock_shared"_s,
    u"pg_advisory_lock"_s,          u"pg_advisory_lock_shared"_s,
    u"pg_advisory_xact_lock"_s,     u"pg_advisory_xact_lock_shared"_s,
    u"pg_try_advisory_lock"_s,      u"pg_try_advisory_lock_shared"_s,
    u"pg_try_advisory_xact_lock"_s, u"pg_try_advisory_xact_lock_shared"_s,
};

// One lock of the server: the text whose hash was its key before the keys were keyed with the
// server's secret (hashtextextended(text, 0)), and that key as older functions computed it
// (both known from the schema); the owner's change that takes it, run by the owner's session
// login (%1 its member id, %2 a fresh text), or none where it needs another server.
struct LockCase
{
    const char *name;
    QString text;
    QString oldKey;   // SQL arguments of the lock functions
    QStringList change;
    bool byGate = false;   // the change is a sign-up, run by a client at the gate
};

QString formerKey(const QString &text)
{
    return u"hashtextextended('%1', 0)"_s.arg(text);
}

// The locks of the server, of member `owner` (warehouse W1, day `day`; `oldDay` a day of an
// ended month, whose change also takes the carried rows' lock) and its partner `partner`.
QList<LockCase> lockCases(const QString &owner, const QString &partner)
{
    const QString day = u"20261214"_s, oldDay = u"20250105"_s;
    // A statement line of the owner's warehouse W1 on `on`.
    const auto statement = [](const QString &on) {
        return QStringList{
            u"begin"_s,
            u"insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode,"
            " smkumk, smvat, smtkumk) values ('%1', 'W1', '"_s
                + on + u"', '0001', '##########', 'C1', 100, 10, 110)"_s,
            u"insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
            " supmast_smno, sdsno, stitem_stcode, sdicode, sdqty, sdkumk)"
            " values ('%1', 'W1', '"_s
                + on + u"', '0001', 1, 'M1', '000', 1, 100)"_s,
            u"commit"_s};
    };
    return {
        {"stock totals of a member, warehouse and day", u"stock:%1/W1/%2"_s.arg(owner, day),
         formerKey(u"korvo_stock:%1/W1/%2"_s.arg(owner, day)), statement(day)},
        {"carried stock of a member", u"carry:%1"_s.arg(owner),
         formerKey(u"korvo_carry:%1"_s.arg(owner)), statement(oldDay)},
        {"a member's materials",
         u"meitem:%1"_s.arg(owner),
         u"hashtext('korvo_meitem'), hashtext('%1')"_s.arg(owner),
         {u"select korvo_partner_material('자재 %2', '', 'EA')"_s}},
        {"a member's tax invoice numbers of a warehouse, day and side",
         u"taxmast:%1/W1/%2/0"_s.arg(owner, day),
         u"hashtext('taxmast'), hashtext('%1/W1/%2/0')"_s.arg(owner, day),
         {u"select korvo_tax_insert('W1', '%1', '0', '{}'::jsonb)"_s.arg(day)}},
        {"a member's partner registration",
         u"partner_register:%1"_s.arg(owner),
         u"hashtext('korvo_partner_register'), hashtext('%1')"_s.arg(owner),
         {u"select korvo_partner_register('%1', 'P1', '2', '20261214')"_s.arg(partner)}},
        {"a member's request for quotation",
         u"quotation:%1/W1/%2/0001"_s.arg(owner, day),
         u"hashtext('korvo_quotation'), hashtext('%1/W1/%2/0001')"_s.arg(owner, day),
         {}},
        {"a sender's copy at its partner's server",
         u"copy:%1/statement:[]"_s.arg(owner),
         u"hashtext('korvo_copy:%1'), hashtext('statement:[]')"_s.arg(owner),
         {}},
        {"sign-ups of the server",
         u"signup:"_s,
         u"hashtext('korvo_signup')"_s,
         {u"select korvo_gate_member_signup('%1', jsonb_build_object('mid', 'S' || left('%2', 9),"
          " 'mpw', 'new1', 'mmsid', 'B' || left('%2', 9), 'mmspw', 'boss9'),"
          " jsonb_build_object('eno', '9' || '%2', 'ename', '새회사'))"_s.arg(net().base)},
         true},
    };
}

// The ways a client might take the key: each lock function, and the server's own helpers.
QStringList attempts(const LockCase &c, const QString &owner)
{
    QStringList all{u"select pg_advisory_unlock_all()"_s};
    for (const QString &key : {formerKey(c.text), c.oldKey})
        for (const QString &call : kLockCalls)
            all << u"select %1(%2)"_s.arg(call, key);
    all << u"select korvo_lock('stock', array['%1/W1/20261214'])"_s.arg(owner)
        << u"select korvo_lock('carry', array['%1'], true)"_s.arg(owner)
        << u"select korvo_lock_member('meitem', '%1')"_s.arg(owner)
        << u"select korvo_lock_key('signup', '')"_s
        << u"select korvo_lock_keys('stock', array['%1/W1/20261214'])"_s.arg(owner);
    return all;
}

bool runAll(PgSession &db, const QStringList &statements, const QString &owner,
            const QString &fresh)
{
    for (const QString &sql : statements)
        if (!db.exec(QString(sql).replace(u"%1"_s, owner).replace(u"%2"_s, fresh)))
            return false;
    return true;
}

// The owner's change of `c` goes through. Its waits for a lock end with an error after a bound
// (a change runs in well under a second on an idle machine): a key another session holds stops
// it.
void expectOwnersChange(const LockCase &c, const QString &address, const ServerSettings &owner,
                        const QString &mid)
{
    PgSession ownerSession(address, c.byGate ? gateSettings() : owner);
    ASSERT_TRUE(ownerSession.ok()) << qPrintable(ownerSession.error());
    const auto usual = std::chrono::milliseconds(500);
    ASSERT_TRUE(ownerSession.exec(u"set lock_timeout = %1"_s.arg(
        std::chrono::milliseconds(slowMachineDeadline(usual)).count())));
    EXPECT_TRUE(runAll(ownerSession, c.change, mid, uniqueId(u"c"_s)))
        << qPrintable(ownerSession.error());
}

// The owner, its partner (a company record here) and another member on `address`.
struct LockKeyMembers
{
    explicit LockKeyMembers(const QString &address)
        : fixture(address)
    {
        EXPECT_TRUE(
            fixture.exec(u"insert into member(mid, mserver) values ($1, 'korvo-m1')"_s, {owner}))
            << qPrintable(fixture.error());
        EXPECT_TRUE(
            fixture.exec(u"insert into enter(member_mid, eno, ename) values ($1, $2, 'P')"_s,
                         {partner, partner + u"-no"_s}))
            << qPrintable(fixture.error());
        ownerLogin = memberLogin(fixture, owner, address);
        otherLogin = memberLogin(fixture, other, address);
    }
    PgSession fixture;
    const QString owner = uniqueId(u"LK"_s), other = uniqueId(u"LX"_s), partner = uniqueId(u"LP"_s);
    ServerSettings ownerLogin, otherLogin;
};

}   // namespace

TEST(LockKeys, ClientLoginsTakeNoneOfTheServersLocksAndTheOwnersChangeGoesThrough)
{
    const QString address = net().member1;
    LockKeyMembers m(address);
    ASSERT_TRUE(m.fixture.ok()) << qPrintable(m.fixture.error());

    for (const LockCase &c : lockCases(m.owner, m.partner)) {
        SCOPED_TRACE(c.name);
        // The gate and another member try every way, each call on its own; a lock a call got
        // would stay with its session (session locks) while the owner works.
        PgSession gate(address, gateSettings());
        PgSession stranger(address, m.otherLogin);
        ASSERT_TRUE(gate.ok() && stranger.ok()) << qPrintable(gate.error() + stranger.error());
        for (PgSession *s : {&gate, &stranger}) {
            // Where a call is let through, a wait on the other's lock ends.
            ASSERT_TRUE(s->exec(u"set lock_timeout = 1000"_s)) << qPrintable(s->error());
            for (const QString &sql : attempts(c, m.owner)) {
                EXPECT_FALSE(s->exec(sql))
                    << (s == &gate ? "gate: " : "member: ") << sql.toStdString();
                EXPECT_TRUE(s->error().contains(u"permission denied"_s))
                    << sql.toStdString() << ": " << qPrintable(s->error());
            }
        }
        if (!c.change.isEmpty())
            expectOwnersChange(c, address, m.ownerLogin, m.owner);
    }
    // The owner's own session may lock only its own member's work through the helpers.
    PgSession mine(address, m.ownerLogin);
    EXPECT_TRUE(mine.exec(u"select korvo_meitem_lock($1)"_s, {m.owner}))
        << qPrintable(mine.error());
    EXPECT_FALSE(mine.exec(u"select korvo_meitem_lock($1)"_s, {m.other}));
}

// Nor can another member aim at the owner's key with texts of its own. Where the key was a plain
// hash of a text that ended in one the member chose, a text with the owner's key is found in
// moments (forgeHashText); the member holds it, in an open transaction, with every lock helper
// it may call that takes a text of it, while the owner's change goes through in its usual time.
TEST(LockKeys, AnotherMembersTextsCannotAimAtTheOwnersKeys)
{
    const QString address = net().member1;
    LockKeyMembers m(address);
    ASSERT_TRUE(m.fixture.ok()) << qPrintable(m.fixture.error());
    // The lock functions a member calls with a text of its own, and the text a key was once the
    // hash of, up to that text (as the helpers would have built it with the former formula).
    struct Aim
    {
        QString call;     // $1 the forged text
        QString prefix;   // of the hashed text, before $1
    };
    const QList<Aim> aims = {
        {u"select korvo_lock_member('x', '%1', $1)"_s.arg(m.other), u"x:%1/"_s.arg(m.other)},
        {u"select korvo_tax_lock('W1', '20261214', $1)"_s,
         u"taxmast:%1/W1/20261214/"_s.arg(m.other)},
    };

    for (const LockCase &c : lockCases(m.owner, m.partner)) {
        if (c.change.isEmpty())
            continue;
        SCOPED_TRACE(c.name);
        const QString target = m.fixture.value(u"select %1"_s.arg(formerKey(c.text)));
        ASSERT_FALSE(target.isEmpty()) << qPrintable(m.fixture.error());
        std::vector<std::unique_ptr<PgSession>> holders;
        for (const Aim &aim : aims) {
            SCOPED_TRACE(aim.call.toStdString());
            const auto forged = forgeHashText(aim.prefix.toUtf8(), target.toLongLong());
            ASSERT_TRUE(forged.has_value());
            const QString name = QString::fromUtf8(forged->mid(aim.prefix.toUtf8().size()));
            // The forged text lands on the owner's key under the former formula.
            ASSERT_EQ(m.fixture.value(u"select hashtextextended($1, 0)"_s, {aim.prefix + name}),
                      target);
            auto holder = std::make_unique<PgSession>(address, m.otherLogin);
            ASSERT_TRUE(holder->ok()) << qPrintable(holder->error());
            ASSERT_TRUE(holder->exec(u"begin"_s));
            if (!holder->exec(aim.call, {name})) {
                EXPECT_TRUE(holder->error().contains(u"permission denied"_s))
                    << qPrintable(holder->error());
            }
            holders.push_back(std::move(holder));
        }
        expectOwnersChange(c, address, m.ownerLogin, m.owner);
    }
}

// A sign-up at the gate of server `address`: member `mid`, registration number `eno`.
QString signUpAtGate(PgSession &gate, const QString &mid, const QString &eno)
{
    const QJsonObject member{{u"mid"_s, mid},
                             {u"mpw"_s, u"new1"_s},
                             {u"mmsid"_s, u"B"_s + mid.right(9)},
                             {u"mmspw"_s, u"boss9"_s}};
    const QJsonObject enter{{u"eno"_s, eno}, {u"ename"_s, u"새회사"_s}};
    return gate.value(u"select korvo_gate_member_signup($1, $2::jsonb, $3::jsonb)"_s,
                      {net().base,
                       QString::fromUtf8(QJsonDocument(member).toJson(QJsonDocument::Compact)),
                       QString::fromUtf8(QJsonDocument(enter).toJson(QJsonDocument::Compact))});
}

// A sign-up whose part at the central server stays prepared and undecided (its client stopped
// between the prepare and the commit, held there by the trial stop) keeps no other server's
// sign-up waiting: that one takes other keys. The held one, ended, leaves nothing behind.
TEST(LockKeys, ASignUpLeftUndecidedStopsNoSignUpOfAnotherServer)
{
    PgSession m1(net().member1), m2(net().member2), base(net().base);
    ASSERT_TRUE(m1.ok() && m2.ok() && base.ok()) << qPrintable(m1.error() + m2.error());
    const QString held = uniqueId(u"SH"_s).toUpper(), next = uniqueId(u"SN"_s).toUpper();

    PgSession stalled(net().member1, gateSettings());
    ASSERT_TRUE(stalled.ok()) << qPrintable(stalled.error());
    ASSERT_TRUE(stalled.exec(u"select set_config('korvo.test_hold', 'prepared', false)"_s));
    std::thread stop([&] { signUpAtGate(stalled, held, u"8"_s + held); });
    // On every way out, an ASSERT's return among them: the held sign-up is ended and its thread
    // joined (a joinable thread at its end stops the program), and its prepared part settled.
    const auto release = qScopeGuard([&] {
        if (!stop.joinable())
            return;
        korvo::test::endSessionAtHold(m1, u"korvo_gate"_s, u"prepared"_s);
        stop.join();
        m1.exec(u"select korvo_xfer_settle($1::text[], false)"_s, {u"{%1}"_s.arg(net().base)});
    });
    ASSERT_TRUE(korvo::test::waitAtHold(m1, u"korvo_gate"_s, u"prepared"_s))
        << "the held sign-up never stood at the trial stop";
    // Its part stands prepared at the central server.
    EXPECT_NE(base.value(u"select count(*) from pg_prepared_xacts where starts_with(gid, $1)"_s,
                         {m1.value(u"select korvo_xfer_origin()"_s)}),
              u"0"_s);

    PgSession gate(net().member2, gateSettings());
    ASSERT_TRUE(gate.ok()) << qPrintable(gate.error());
    const QString answer = signUpAtGate(gate, next, u"7"_s + next);
    EXPECT_TRUE(!answer.isNull() && answer.isEmpty())
        << qPrintable(answer) << qPrintable(gate.error());
    EXPECT_TRUE(gate.exec(u"select korvo_gate_xfer_settle()"_s)) << qPrintable(gate.error());
    EXPECT_EQ(base.value(u"select count(*) from member where mid = $1"_s, {next}), u"1"_s);

    ASSERT_TRUE(korvo::test::endSessionAtHold(m1, u"korvo_gate"_s, u"prepared"_s));
    stop.join();
    EXPECT_TRUE(
        m1.exec(u"select korvo_xfer_settle($1::text[], false)"_s, {u"{%1}"_s.arg(net().base)}))
        << qPrintable(m1.error());
    EXPECT_EQ(base.value(u"select count(*) from member where mid = $1"_s, {held}), u"0"_s);
    EXPECT_EQ(m1.value(u"select count(*) from member where mid = $1"_s, {held}), u"0"_s);
}

// Every client login runs with a lock timeout: the gate and the session logins the server makes
// at sign-in, on the member's server and on the central one.
TEST(LockKeys, ClientLoginsWaitForALockOnlyForAWhile)
{
    const QString mid = uniqueId(u"LT"_s);
    const auto login = memberLogin(mid, net().member1);
    for (const QString &address : {net().member1, net().base}) {
        SCOPED_TRACE(address.toStdString());
        PgSession gate(address, gateSettings());
        PgSession member(address, login);
        ASSERT_TRUE(gate.ok() && member.ok()) << qPrintable(gate.error() + member.error());
        for (PgSession *s : {&gate, &member}) {
            const QString ms =
                s->value(u"select setting::int * case unit when 's' then 1000 else 1 end "
                         "from pg_settings where name = 'lock_timeout'"_s);
            EXPECT_GT(ms.toInt(), 0);
            EXPECT_LE(ms.toInt(), 10000);
        }
    }
}

// Nor does a client login hold a whole table, or undo its guards: a member's LOCK TABLE of a
// table of every member is refused (and another member writes meanwhile); neither the gate nor
// a session login changes its role's settings, which every later connection of it (of every
// client, for the gate) would start with; and the gate's and the session logins' sessions keep
// their idle-in-transaction bound, so none holds a transaction open for long.
TEST(LockKeys, ClientLoginsHoldNoTableAndKeepTheirGuards)
{
    const QString address = net().member1;
    const QString mid = uniqueId(u"LG"_s), other = uniqueId(u"LH"_s);
    PgSession member(address, memberLogin(mid, address));
    PgSession gate(address, gateSettings());
    ASSERT_TRUE(member.ok() && gate.ok()) << qPrintable(member.error() + gate.error());

    ASSERT_TRUE(member.exec(u"begin"_s));
    EXPECT_FALSE(member.exec(u"lock table supmast in access exclusive mode"_s));
    EXPECT_TRUE(member.error().contains(u"permission denied"_s)) << qPrintable(member.error());
    PgSession writer(address, memberLogin(other, address));
    ASSERT_TRUE(writer.exec(u"set lock_timeout = %1"_s.arg(
        std::chrono::milliseconds(slowMachineDeadline(std::chrono::milliseconds(500))).count())));
    EXPECT_TRUE(writer.exec(
        u"insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode)"
        " values ($1, 'W1', '20261214', '0001', '##########', 'C1')"_s,
        {other}))
        << qPrintable(writer.error());
    member.exec(u"rollback"_s);
    EXPECT_FALSE(gate.exec(u"lock table area in access share mode"_s));

    // Values each login has already, so that nothing changes where the change is let through.
    EXPECT_FALSE(member.exec(u"alter role current_user set lock_timeout = '10s'"_s));
    EXPECT_FALSE(gate.exec(u"alter role current_user set idle_session_timeout = '30s'"_s));
    EXPECT_TRUE(gate.error().contains(u"permission denied"_s)) << qPrintable(gate.error());

    // Neither the gate nor a session login turns its idle-in-transaction bound off or longer.
    for (PgSession *s : {&gate, &member}) {
        SCOPED_TRACE(s == &gate ? "gate" : "member");
        const QString idle = s->value(u"show idle_in_transaction_session_timeout"_s);
        ASSERT_FALSE(idle.isEmpty());
        EXPECT_NE(idle, u"0"_s);
        for (const QString &off :
             {u"set idle_in_transaction_session_timeout = 0"_s,
              u"select set_config('idle_in_transaction_session_timeout', '0', false)"_s,
              u"set idle_in_transaction_session_timeout = '1h'"_s}) {
            SCOPED_TRACE(off.toStdString());
            EXPECT_FALSE(s->exec(off));
            EXPECT_EQ(s->value(u"show idle_in_transaction_session_timeout"_s), idle);
        }
        // Within one transaction too: the statement fails, and the transaction holds nothing.
        ASSERT_TRUE(s->exec(u"begin"_s));
        EXPECT_FALSE(s->exec(
            u"select set_config('idle_in_transaction_session_timeout', '0', false), now()"_s));
        EXPECT_TRUE(s->exec(u"rollback"_s));
        EXPECT_EQ(s->value(u"show idle_in_transaction_session_timeout"_s), idle);
    }
}
