#pragma once

// A member company of a test's own on the local network, and one sign-in's worth of state.
#include "app/core/appcontext.h"
#include "app/signin/signin.h"
#include "app/signin/signinkeys.h"
#include "platform/data/connection.h"
#include "platform/os/inifile.h"
#include "platform/os/workfolder.h"
#include "tests/support/testnet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include "tests/support/qstringprint.h"

namespace korvo::test {

using namespace Qt::StringLiterals;

// A member company of its own, on the base server's central table and on its own server.
struct TestMember
{
    QString mid;
    QString address;   // its server's address
    QString domain;    // its server's host name
    QString master = u"BOSS"_s;
    ServerSettings login;   // client settings as the member's role (password "Secret1")
};

inline TestMember makeMember(bool secondServer, bool withSettings = true)
{
    TestMember m;
    m.mid = korvo::test::uniqueId(u"SI"_s);
    m.address = secondServer ? net().member2 : net().member1;
    m.domain = secondServer ? net().member2Domain : net().member1Domain;
    PgSession base(net().base);
    EXPECT_TRUE(base.exec(u"insert into member(mid, mchk, mserver) values ($1, '0', $2)"_s,
                          {m.mid, m.domain}))
        << base.error().toStdString();
    PgSession own(m.address);
    // The passwords go in as the hashes the triggers would store (made once a program).
    EXPECT_TRUE(own.exec(u"insert into member(mid, mpw, mmsid, mmspw, mchk, mserver) "
                         u"values ($1, $3, 'BOSS', $4, '0', $2)"_s,
                         {m.mid, m.domain, storedPassword(own, u"Secret1"_s),
                          storedPassword(own, u"BoSs pw"_s, PasswordKind::Master)}))
        << own.error().toStdString();
    own.exec(u"insert into enter(member_mid, ecode, ename) values ($1, '00', '시험상사')"_s,
             {m.mid});
    m.login = memberLogin(own, m.mid, m.address);
    own.exec(u"insert into puser(member_mid, program_prgcode, puid, pupw, puname, pcuse, "
             u"pustate, pthp) values ($1, '11', 'U1', $2, '김사용', '0', '1', '010-1-2'), "
             u"($1, '11', 'U2', $3, '이중지', '1', '1', '')"_s,
             {m.mid, storedPassword(own, u"upw1"_s), storedPassword(own, u"upw2"_s)});
    own.exec(u"insert into menulimit values ($1, '11', 'U1', 'Sup', '1'), "
             u"($1, '11', 'U1', 'TaxM', '2')"_s,
             {m.mid});
    if (withSettings) {
        own.exec(u"insert into moption(member_mid, moeday, mofree, mupr, meuprname1, meuprname3) "
                 u"values ($1, 5, '', '2', '기본가', '')"_s,
                 {m.mid});
    }
    return m;
}

// One sign-in dialog's worth of state: the sign-in state with its connections, the dialog's
// base connection and a work folder of its own.
struct Session
{
    explicit Session(const ServerSettings &settings, SignInSettings signInSettings = defaults())
        : member(settings)
        , base(settings)
    {
        WorkFolder::setRoot(work.path());
        hooks.createDataModule = [] { return true; };
        hooks.serverDate = [this] { return clock(u"yyyymmdd"_s); };
        hooks.serverTime = [this] { return clock(u"hh24miss"_s); };
        hooks.applyMenuRights = [this](const QList<MenuLimitRow> &rows) {
            rights = rows;
            rightsApplied = true;
        };
        hooks.showNotices = [this](Connection &b) { notices += b.connected() ? 1 : 100; };
        hooks.startNoticeTimer = [this] { timerStarted = true; };
        hooks.openSettings = [this] { settingsOpened = true; };
        rebuild(signInSettings);
    }

    void rebuild(const SignInSettings &settings)
    {
        flow = std::make_unique<SignInFlow>(ctx, base, member, settings, hooks);
    }

    static SignInSettings defaults()
    {
        SignInSettings s;
        s.baseHost = u"korvo-base"_s;
        s.baseBackupHost = u"korvo-base-backup"_s;
        s.makerPhone = u"02-000-0000"_s;
        s.programFile = u"KORVO.EXE"_s;
        return s;
    }

    QString clock(const QString &format)
    {
        auto r = member.query(u"select to_char(now(), $1)"_s, {format});
        return r.ok() ? r->text(0, 0) : QString();
    }

    IniFile keys() const { return IniFile(loginKeyFilePath()); }

    QTemporaryDir work;
    AppContext ctx;
    Connection member;   // the main window's connection to the member's server
    Connection base;     // the dialog's own
    SignInHooks hooks;
    std::unique_ptr<SignInFlow> flow;
    QList<MenuLimitRow> rights;
    bool rightsApplied = false;
    int notices = 0;
    bool timerStarted = false;
    bool settingsOpened = false;
};

inline ServerSettings networkSettings()
{
    return ServerSettings::load(net().settingsFile);
}

// First value of a statement on one server, with the member id as $1.
inline QString row(const QString &address, const QString &sql, const QString &mid)
{
    PgSession s(address);
    return s.value(sql, {mid});
}

}   // namespace korvo::test
