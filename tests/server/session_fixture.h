// Members, servers and calls shared by the tests of what a call leaves behind on the servers
// and of many logins working at once.
#pragma once

#include "tests/support/gatelogin.h"
#include "tests/support/testnet.h"

#include <QStringList>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo::test {

// A member on member server `home` (1 or 2; password Secret1, user KIM1 / kim1) with warehouse
// S1, known to the central database, and a partner member on the other member server.
struct Members
{
    explicit Members(int home = 1)
        : homeAddress(home == 1 ? net().member1 : net().member2)
        , partnerAddress(home == 1 ? net().member2 : net().member1)
        , db(homeAddress)
        , far(partnerAddress)
    {
        const QString homeDomain = home == 1 ? net().member1Domain : net().member2Domain;
        const QString partnerDomain = home == 1 ? net().member2Domain : net().member1Domain;
        EXPECT_TRUE(db.exec(u"insert into member(mid, mpw, mchk, mserver) "
                            "values ($1, 'Secret1', '0', $2)"_s,
                            {mid, homeDomain}))
            << qPrintable(db.error());
        EXPECT_TRUE(db.exec(u"insert into puser(member_mid, puid, pupw, pcuse) "
                            "values ($1, 'KIM1', 'kim1', '0')"_s,
                            {mid}))
            << qPrintable(db.error());
        EXPECT_TRUE(base.exec(u"insert into member(mid, mchk, mserver) values ($1, '1', $2), "
                              "($3, '1', $4)"_s,
                              {mid, homeDomain, partner, partnerDomain}))
            << qPrintable(base.error());
        EXPECT_TRUE(far.exec(u"insert into member(mid, mchk, mserver) values ($1, '1', $2)"_s,
                             {partner, partnerDomain}))
            << qPrintable(far.error());
    }
    ~Members() { forgetSignInTries(db, mid); }

    // A new session login of the member, made by the gate of its own server.
    ServerSettings login() { return gateLogin(mid, homeAddress, u"Secret1"_s); }

    QString mid = uniqueId(u"SL"_s);
    QString partner = uniqueId(u"SP"_s);
    QString homeAddress;
    QString partnerAddress;
    PgSession db;
    PgSession base{net().base};
    PgSession far;
};

// The superusers of the three servers and their pools, who see every session.
struct Servers
{
    std::unique_ptr<PgSession> all[3] = {PgSession::superuser(u"base"_s),
                                         PgSession::superuser(u"member1"_s),
                                         PgSession::superuser(u"member2"_s)};
    const char *names[3] = {"base", "member1", "member2"};

    // What the sessions `pids` of server `at` hold beside themselves: their connections to that
    // server's pool, and sessions anywhere named for them (a link "korvo_link:<pid>", the own
    // session "korvo_self:<pid>") that are at work or in a transaction. A pooled session that
    // served them and went back to the pool idle holds nothing for them.
    int held(int at, const QStringList &pids)
    {
        int n = 0;
        for (const auto &client : poolShow(QString::fromLatin1(names[at]), u"show clients"_s))
            n += pids.contains(client.value(u"remote_pid"_s)) ? 1 : 0;
        for (auto &db : all)
            n += db->value(u"select count(*) from pg_stat_activity where state <> 'idle' and "
                           "application_name = any(array(select n || p from unnest($1::text[]) p, "
                           "unnest(array['korvo_link:', 'korvo_self:']) n))"_s,
                           {u"{"_s + pids.join(u',') + u"}"_s})
                     .toInt();
        return n;
    }
    // Waits until the sessions `pids` of server `at` hold nothing (a closed link leaves the
    // pool a moment after the close returns): what they hold then, or as it stands after the wait.
    int heldOnceEnded(int at, const QStringList &pids)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + slowMachineDeadline(std::chrono::seconds(10));
        int n = held(at, pids);
        while (n > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            n = held(at, pids);
        }
        return n;
    }
    // Sessions of login `role` on server i, and its connection limit there.
    int sessionsOf(int i, const QString &role)
    {
        return all[i]
            ->value(u"select count(*) from pg_stat_activity where usename = $1"_s, {role})
            .toInt();
    }
    int limitOf(int i, const QString &role)
    {
        return all[i]
            ->value(u"select rolconnlimit from pg_roles where rolname = $1"_s, {role})
            .toInt();
    }
    // The most connections the pools of the network open to one server for the links.
    int poolsBound()
    {
        int n = 0;
        for (const char *name : names)
            for (const auto &row : poolShow(QString::fromLatin1(name), u"show config"_s))
                if (row.value(u"key"_s) == u"default_pool_size"_s)
                    n += row.value(u"value"_s).toInt();
        return n;
    }
    // The peer login and the server's own session within their limits on every server, and no
    // korvo login a superuser.
    void expectWithinLimits()
    {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(all[i]->value(u"select count(*) from pg_roles "
                                    "where rolname like 'korvo\\_%' and rolsuper"_s),
                      u"0"_s);
            for (const QString &role : {u"korvo_peer"_s, u"korvo_self"_s}) {
                const int limit = limitOf(i, role);
                EXPECT_GT(limit, 0) << qPrintable(role) << " has a connection limit";
                EXPECT_LE(sessionsOf(i, role), limit) << qPrintable(role);
            }
        }
    }
};

// A member's notice to the partner with its copy there, in one unit, then settled; answers the
// failure or "".
inline QString sendNotice(PgSession &s, const Members &m, const QString &day)
{
    if (!s.exec(u"begin"_s))
        return s.error();
    const QString no = s.value(u"select korvo_notice_add('KIM1', $1, $2, array['*'], '알림', "
                               "'3', 'C', null)"_s,
                               {day, m.partner});
    if (no.isEmpty()
        || s.value(u"select korvo_notice_copy($1, 'KIM1', $2, $3, $4)"_s,
                   {m.partnerAddress, day, no, m.partner})
               .isEmpty()
        || !s.exec(u"commit"_s)) {
        const QString error = s.error();
        s.exec(u"rollback"_s);
        return error;
    }
    if (s.value(u"select korvo_xfer_settle()"_s).isEmpty())
        return u"settle: "_s + s.error();
    return {};
}

// Every linking function a member's connection calls, with its parameters (each answers a row).
struct Call
{
    QString sql;
    QList<std::optional<QString>> params;
};
inline std::vector<Call> memberLookups(const Members &m)
{
    return {
        {u"select count(*) from korvo_builder_members()"_s, {}},
        {u"select korvo_member_server($1)"_s, {m.partner}},
        {u"select korvo_server_address($1)"_s,
         {m.partnerAddress == net().member2 ? net().member2Domain : net().member1Domain}},
        {u"select count(*) from korvo_partner_users($1, $2)"_s, {m.partnerAddress, m.partner}},
    };
}

}   // namespace korvo::test
