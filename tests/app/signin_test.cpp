// The sign-in against the local server network: every counted failure, the fourth ending the
// program, key take-over, master sign-in, the base server's backup and the second member server.
#include "tests/app/signin_fixture.h"

#include "app/signin/sessionrenewal.h"
#include "platform/ui/msgbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace korvo;
using namespace korvo::test;

namespace {

// Shown when the fourth counted failure happens at the user step. It ends with the phone number
// that Session::defaults() puts in makerPhone, so the two have to change together.
const QString kLost = u"아이디 또는 비밀번호를 잃어버리셨으면 문의주세요.\r02-000-0000"_s;

// One call of SignInFlow::attempt() with what it must give back. Rows fill it by position: entry,
// answers, result, texts. The entry itself is member id, member password, user id, user password.
struct Attempt
{
    SignInEntry entry;
    // Queued in the script before the call. Boxes that only inform take no entry here: the
    // master's take-over shows two boxes, the question and the greeting, and lists the single
    // answer IDYES.
    QList<int> answers;   // scripted answers to the boxes, in order
    SignInOutcome::Result result;
    // Compared as a whole list, so an empty list means that no box at all may appear.
    QStringList texts;   // every box shown, in order
};

// One row of the table in the Scenarios test. Rows are filled by position, and the members with
// defaults may be left off the end, which is why withSettings stands last. A function given as {}
// is empty and the loop skips it.
struct Scenario
{
    const char *name;
    bool secondServer = false;
    // Runs after the member and the session exist and before the first attempt, so it can change
    // database rows, write this session's key file or rebuild the flow with other settings.
    std::function<void(TestMember &, Session &)> setUp;
    // A function and not a plain list, because the member id is made fresh by makeMember() and is
    // not known while the table is being built.
    std::function<QList<Attempt>(const TestMember &)> attempts;
    std::function<void(const TestMember &, Session &)> check;
    // False makes makeMember() leave out the moption row, the state of a member that has not yet
    // saved its settings.
    bool withSettings = true;
};

}   // namespace

// Every row gets its own member and its own Session, so rows do not disturb one another. The
// attempts inside a row share one SignInFlow, which lets the failure count build up from one
// attempt to the next.
TEST(SignIn, Scenarios)
{
    // The whole text is compared, down to the carriage returns and the blank at its end. The user
    // id is part of it, so it fits only attempts made as U1.
    const QString userInUse = u"U1 사용자는 이미 사용중입니다.\r\r 다른 곳에서 접속한 사항이 있을 "
                              u"경우 종료됩니다.\r\r 접속하시겠습니까? "_s;
    const QString masterInUse = u"관리자는 이미 사용중입니다.\r\r 다른 곳에서 접속한 사항이 있을 "
                                u"경우 종료됩니다.\r\r 접속하시겠습니까? "_s;
    const QString wrongMember =
        u"아이디 또는 패스워드가 틀립니다.\r\r대/소문자 구별을 하여주십시오."_s;

    const Scenario scenarios[] = {
        {"user signs in",
         false,
         {},
         [](const TestMember &m) {
             return QList<Attempt>{
                 {{m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}, {}, SignInOutcome::SignedIn, {}}};
         },
         [](const TestMember &m, Session &s) {
             const SignInState &st = s.ctx.signIn;
             EXPECT_EQ(st.gsMemberId, m.mid);
             EXPECT_EQ(st.gsUserId, u"U1"_s);
             EXPECT_EQ(st.gsUserName, u"김사용"_s);
             EXPECT_EQ(st.gsUserPhone, u"010-1-2"_s);
             EXPECT_EQ(st.gsCompanyName, u"시험상사"_s);
             EXPECT_EQ(st.gsMasterUserId, u"BOSS"_s);
             EXPECT_TRUE(st.gsMasterUserPw.isEmpty());
             EXPECT_EQ(st.gsPrgCode, u"11"_s);
             EXPECT_EQ(st.gsSiteWord, u"지점"_s);
             EXPECT_EQ(st.gsMemberServer, net().member1Domain);
             EXPECT_EQ(st.gsBaseHost, u"korvo-base"_s);
             EXPECT_EQ(st.gsBaseDbAddress, net().base);
             EXPECT_EQ(st.gsOptionDone, u"1"_s);
             EXPECT_EQ(st.gsOptionState, u"0"_s);
             // makeMember() stores moeday as the number 5; the sign-in state holds it as two
             // digits, "05".
             EXPECT_EQ(st.gsCloseDay, u"05"_s);
             EXPECT_EQ(st.giDefaultUpr, 2);
             // A price name the member has filled in is kept: meuprname1 lands at index 0.
             EXPECT_EQ(st.gsUprNames[0], u"기본가"_s);
             // meuprname3 was stored as an empty string, so index 2 shows the built-in name
             // instead of a blank.
             EXPECT_EQ(st.gsUprNames[2], u"단가1"_s);
             EXPECT_FALSE(st.gbAdminLogin);
             EXPECT_EQ(st.gsDefaultScode, u"$$$$"_s);
             EXPECT_EQ(st.gsDefaultSname, u"본사창고"_s);
             EXPECT_EQ(st.giSiteCount, 1);
             // The key is in the user's row, in pusermulti and in this computer's file.
             EXPECT_FALSE(st.gsSessionKey.isEmpty());
             EXPECT_EQ(row(m.address,
                           u"select puauthkey from puser where member_mid = $1 "
                           u"and puid = 'U1'"_s,
                           m.mid),
                       st.gsSessionKey);
             EXPECT_EQ(row(m.address,
                           u"select puauthkey from pusermulti where member_mid = $1 "
                           u"and puid = 'U1'"_s,
                           m.mid),
                       st.gsSessionKey);
             // The file lies in this session's own temporary work folder, so a key found here was
             // written by this sign-in.
             EXPECT_EQ(s.keys().readString(u"USER"_s, u"U1"_s), st.gsSessionKey);
             EXPECT_EQ(s.keys().keys(u"USER"_s), QStringList{u"U1"_s});
             // Rights of that user only; notices shown, the access row written once.
             EXPECT_TRUE(s.rightsApplied);
             // The two menulimit rows that makeMember() gives U1, Sup and TaxM.
             EXPECT_EQ(s.rights.size(), 2);
             // The hook adds 1 when it is handed an open connection and 100 when it is handed a
             // closed one. A total of 1 therefore proves both that it ran once and that the base
             // connection was still open at that moment.
             EXPECT_EQ(s.notices, 1);
             EXPECT_TRUE(s.timerStarted);
             // The dialog's base connection is closed by the time the attempt returns, so the
             // notices have to be shown before that.
             EXPECT_FALSE(s.base.connected());
             EXPECT_EQ(row(net().base,
                           u"select count(*) from logdata where logmid = $1 "
                           u"and loguid = 'U1'"_s,
                           m.mid),
                       u"1"_s);
             EXPECT_FALSE(s.settingsOpened);
         }},
        {"counted failures of every kind, the fourth ends",
         false,
         {},
         [wrongMember](const TestMember &m) {
             // Each entry is wrong in one place: the case of the member password, a blank after
             // the user password, an unknown user id, a wrong user password. The first three stay
             // with a text of their own; the fourth ends with kLost, whatever kind of failure it
             // is.
             return QList<Attempt>{
                 {{m.mid, u"secret1"_s, u"U1"_s, u"upw1"_s},
                  {},
                  SignInOutcome::Stay,
                  {wrongMember}},
                 {{m.mid, u"Secret1"_s, u"U1"_s, u"upw1 "_s},
                  {},
                  SignInOutcome::Stay,
                  {u"사용자 패스워드가 틀립니다."_s}},
                 {{m.mid, u"Secret1"_s, u"NOBODY"_s, u"x"_s},
                  {},
                  SignInOutcome::Stay,
                  {u"아이디 또는 패스워드가 틀립니다."_s}},
                 {{m.mid, u"Secret1"_s, u"U1"_s, u"wrong"_s}, {}, SignInOutcome::Cancel, {kLost}},
             };
         },
         [](const TestMember &m, Session &s) {
             // Three and not four: the failure that ends the program is answered with Cancel and
             // is not added to the count.
             EXPECT_EQ(s.flow->failures(), 3);
             // A refused user leaves the key column unset, so the next sign-in finds no key and
             // has nothing to ask about.
             EXPECT_TRUE(row(m.address,
                             u"select puauthkey from puser where member_mid = $1 "
                             u"and puid = 'U1'"_s,
                             m.mid)
                             .isNull());
         }},
        {"member steps end with their own final text; uncounted messages do not count",
         false,
         {},
         [wrongMember](const TestMember &m) {
             // The count after each attempt runs 1, 1, 1, 2, 3, and the sixth attempt is the
             // fourth counted failure. The unknown member id and the user without the right leave
             // it alone. U2's password is correct here, so it is the missing right that refuses
             // it.
             return QList<Attempt>{
                 {{m.mid, u"x"_s, u""_s, u""_s}, {}, SignInOutcome::Stay, {wrongMember}},
                 {{u"NOSUCH"_s, u"x"_s, u""_s, u""_s},
                  {},
                  SignInOutcome::Stay,
                  {u" 회원 ID 를 찾을 수 없습니다. 회원 ID 를 확인하십시오."_s}},
                 {{m.mid, u"Secret1"_s, u"U2"_s, u"upw2"_s},
                  {},
                  SignInOutcome::Stay,
                  {u"U2 사용자는 사용권한이 없습니다."_s}},
                 {{m.mid, u"x"_s, u""_s, u""_s}, {}, SignInOutcome::Stay, {wrongMember}},
                 {{m.mid, u"x"_s, u""_s, u""_s}, {}, SignInOutcome::Stay, {wrongMember}},
                 {{m.mid, u"x"_s, u""_s, u""_s},
                  {},
                  SignInOutcome::Cancel,
                  {u"(주)제림에 문의 바랍니다."_s}},
             };
         },
         {}},
        {"user key held by another computer: No stays, Yes takes it over", false,
         [](TestMember &m, Session &) {
             // The key goes into the user's row but not into this session's key file, so the
             // sign-in must take it for another computer's and ask.
             PgSession(m.address).exec(u"update puser set puauthkey = '777' where member_mid = $1 "
                                       u"and puid = 'U1'"_s,
                                       {m.mid});
         },
         [userInUse](const TestMember &m) {
             // The same entry is tried twice: after No the key '777' is still in the row, so the
             // question comes again and Yes answers it.
             const SignInEntry e{m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s};
             return QList<Attempt>{{e, {IDNO}, SignInOutcome::Stay, {userInUse}},
                                   {e, {IDYES}, SignInOutcome::SignedIn, {userInUse}}};
         },
         [](const TestMember &m, Session &s) {
             // Declining the take-over is not a counted failure.
             EXPECT_EQ(s.flow->failures(), 0);
             const QString key = s.ctx.signIn.gsSessionKey;
             EXPECT_NE(key, u"777"_s);
             EXPECT_EQ(row(m.address,
                           u"select puauthkey from puser where member_mid = $1 "
                           u"and puid = 'U1'"_s,
                           m.mid),
                       key);
         }},
        {"key left by a crash on this computer: renewed without a question", false,
         [](TestMember &m, Session &s) {
             PgSession(m.address).exec(u"update puser set puauthkey = '4242' where member_mid = $1 "
                                       u"and puid = 'U1'"_s,
                                       {m.mid});
             // The same key in the row and in the file marks the earlier session as this
             // computer's own, so no box is expected.
             s.keys().writeString(u"USER"_s, u"U1"_s, u"4242"_s);
             // A leftover master key in the same file; signing in as a user has to clear it.
             s.keys().writeString(u"ADMIN"_s, u"BOSS"_s, u"99"_s);
         },
         [](const TestMember &m) {
             return QList<Attempt>{
                 {{m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}, {}, SignInOutcome::SignedIn, {}}};
         },
         [](const TestMember &, Session &s) {
             // Recognising its own old key does not mean keeping it: the sign-in still issues a
             // new one.
             EXPECT_NE(s.ctx.signIn.gsSessionKey, u"4242"_s);
             EXPECT_FALSE(s.keys().valueExists(u"ADMIN"_s, u"BOSS"_s));
         }},
        {"master signs in with any case and blanks; no settings row asks for them",
         true,
         {},
         [](const TestMember &m) {
             // A part of the master id is not enough: BOS is refused like any unknown user. The
             // second entry differs from the stored "BoSs pw" in case and outer blanks, and the id
             // has a blank after it, yet both match. User passwords are stricter: "upw1 " with its
             // blank is refused in an earlier row.
             return QList<Attempt>{{{m.mid, u"Secret1"_s, u"BOS"_s, u"x"_s},
                                    {},
                                    SignInOutcome::Stay,
                                    {u"아이디 또는 패스워드가 틀립니다."_s}},
                                   {{m.mid, u"Secret1"_s, u"BOSS "_s, u"  boss PW "_s},
                                    {},
                                    SignInOutcome::SignedIn,
                                    {u"관리자로 들어 오셨습니다."_s,
                                     u"프로그램 사용전 환경설정을 해야합니다."_s}}};
         },
         [](const TestMember &m, Session &s) {
             const SignInState &st = s.ctx.signIn;
             EXPECT_TRUE(st.gbAdminLogin);
             // The state holds the id without the blank that was typed after it.
             EXPECT_EQ(st.gsUserId, u"BOSS"_s);
             EXPECT_EQ(st.gsUserName, u"관리자"_s);
             EXPECT_TRUE(st.gsUserPhone.isEmpty());
             EXPECT_EQ(st.gsMemberServer, net().member2Domain);
             EXPECT_EQ(st.gsOptionDone, u"0"_s);
             EXPECT_EQ(st.gsOptionState, u"NO"_s);
             // With no moption row there is no default price, shown as -1, and the price names are
             // the built-in ones.
             EXPECT_EQ(st.giDefaultUpr, -1);
             EXPECT_EQ(st.gsUprNames[1], u"공시단가"_s);
             EXPECT_TRUE(s.settingsOpened);
             EXPECT_TRUE(s.rights.isEmpty());
             // The master's key is kept in member.mauthkey and in the file's ADMIN section, where
             // a user's is in puser.puauthkey and the USER section.
             EXPECT_EQ(row(m.address, u"select mauthkey from member where mid = $1"_s, m.mid),
                       st.gsSessionKey);
             EXPECT_EQ(s.keys().readString(u"ADMIN"_s, u"BOSS"_s), st.gsSessionKey);
             EXPECT_TRUE(s.keys().keys(u"USER"_s).isEmpty());
             // No access row for the master.
             EXPECT_EQ(row(net().base, u"select count(*) from logdata where logmid = $1"_s, m.mid),
                       u"0"_s);
         },
         false},
        {"master key left by another computer: asked, taken over on Yes", false,
         [](TestMember &m, Session &) {
             PgSession(m.address).exec(u"update member set mauthkey = '555' where mid = $1"_s,
                                       {m.mid});
         },
         [masterInUse](const TestMember &m) {
             const SignInEntry e{m.mid, u"Secret1"_s, u"BOSS"_s, u"boss pw"_s};
             // The greeting comes after the question, so a declined take-over shows the question
             // alone.
             return QList<Attempt>{{e, {IDNO}, SignInOutcome::Stay, {masterInUse}},
                                   {e,
                                    {IDYES},
                                    SignInOutcome::SignedIn,
                                    {masterInUse, u"관리자로 들어 오셨습니다."_s}}};
         },
         [](const TestMember &m, Session &s) {
             EXPECT_EQ(row(m.address, u"select mauthkey from member where mid = $1"_s, m.mid),
                       s.ctx.signIn.gsSessionKey);
             // This member has its moption row, so the settings are not opened as they are for the
             // master without one.
             EXPECT_FALSE(s.settingsOpened);
         }},
        {"an id that is a user and the master id signs in as the user", false,
         [](TestMember &m, Session &) {
             // Gives a user the master's own id. Its password "bosspw" lacks the blank of the
             // master's "BoSs pw", so the sign-in can succeed only through the user's row, and the
             // user name read afterwards confirms it.
             PgSession(m.address).exec(
                 u"insert into puser(member_mid, program_prgcode, puid, pupw, puname, pcuse) "
                 u"values ($1, '11', 'BOSS', 'bosspw', '동명이', '0')"_s,
                 {m.mid});
         },
         [](const TestMember &m) {
             return QList<Attempt>{
                 {{m.mid, u"Secret1"_s, u"BOSS"_s, u"bosspw"_s}, {}, SignInOutcome::SignedIn, {}}};
         },
         [](const TestMember &, Session &s) {
             EXPECT_FALSE(s.ctx.signIn.gbAdminLogin);
             EXPECT_EQ(s.ctx.signIn.gsUserName, u"동명이"_s);
         }},
        {"a seller with the builders' program ends",
         false,
         [](TestMember &, Session &s) {
             // The settings are handed over when the flow is built, so another program file needs
             // a rebuild before the first attempt. The path ends in "Halv", which
             // programFileName() turns into HALV.EXE.
             SignInSettings settings = Session::defaults();
             settings.programFile = programFileName(u"/opt/korvo/Halv"_s);
             s.rebuild(settings);
         },
         [](const TestMember &m) {
             // The entry is right in all its parts and still ends with Cancel on the first try:
             // the wrong program for the member's kind closes the dialog without waiting for four
             // failures.
             return QList<Attempt>{
                 {{m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s},
                  {},
                  SignInOutcome::Cancel,
                  {u"자재 판매상으로 등록된 회원은 자재관리 프로그램을 사용하실 수 "
                   u"없습니다.\r\r자재 판매상용 판매관리 프로그램은 (주)제림 "
                   u"홈페이지에서 내려받아 사용하십시오.\r\r프로그램을 "
                   u"종료합니다."_s}}};
         },
         {}},
    };

    for (const Scenario &sc : scenarios) {
        SCOPED_TRACE(sc.name);
        TestMember m = makeMember(sc.secondServer, sc.withSettings);
        Session s(networkSettings());
        if (sc.setUp)
            sc.setUp(m, s);
        for (const Attempt &a : sc.attempts(m)) {
            // A new script for each attempt, so texts() holds the boxes of that attempt alone and
            // no unused answer carries over to the next.
            MsgBoxScript script;
            for (int answer : a.answers)
                script.answer(answer);
            const SignInOutcome o = s.flow->attempt(a.entry);
            EXPECT_EQ(o.result, a.result) << a.entry.puid.toStdString();
            EXPECT_EQ(script.texts(), a.texts);
        }
        if (sc.check)
            sc.check(m, s);
    }
}

// A refused member password and then another member id: the attempt goes to the other
// member's own server, whichever server the refused one was on.
TEST(SignIn, AnotherMemberAfterARefusalGoesToItsOwnServer)
{
    // Both orders are run, so a connection left on the refused member's server would show
    // whichever server came first.
    for (const bool firstOnSecond : {false, true}) {
        SCOPED_TRACE(firstOnSecond ? "second server first" : "first server first");
        const TestMember refused = makeMember(firstOnSecond);
        const TestMember other = makeMember(!firstOnSecond);
        Session s(networkSettings());
        // One script spans both attempts: the single text expected below also proves that the
        // second attempt showed no box.
        MsgBoxScript script;
        EXPECT_EQ(s.flow->attempt({refused.mid, u"wrong"_s, u"U1"_s, u"upw1"_s}).result,
                  SignInOutcome::Stay);
        EXPECT_EQ(s.flow->attempt({other.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}).result,
                  SignInOutcome::SignedIn);
        EXPECT_EQ(script.texts(),
                  QStringList{
                      u"아이디 또는 패스워드가 틀립니다.\r\r대/소문자 구별을 하여주십시오."_s});
        EXPECT_EQ(s.ctx.signIn.gsMemberId, other.mid);
        EXPECT_EQ(s.ctx.signIn.gsMemberServer, other.domain);
    }
}

TEST(SignIn, BaseServerBackupAndOutage)
{
    const TestMember m = makeMember(true);
    ServerSettings settings = networkSettings();
    // A dead loopback address as the base server: the backup host answers.
    settings.addresses.insert(u"korvo-base"_s, u"127.0.0.99"_s);
    {
        Session s(settings);
        MsgBoxScript script;
        const SignInOutcome o = s.flow->attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s});
        EXPECT_EQ(o.result, SignInOutcome::SignedIn);
        // The state names the host that answered, not the one that was tried first.
        EXPECT_EQ(s.ctx.signIn.gsBaseHost, u"korvo-base-backup"_s);
        EXPECT_EQ(s.ctx.signIn.gsMemberServer, net().member2Domain);
        EXPECT_TRUE(script.texts().isEmpty());
    }
    // The first host is still dead in these settings, so now neither base host can answer.
    settings.addresses.insert(u"korvo-base-backup"_s, u"127.0.0.99"_s);
    {
        Session s(settings);
        MsgBoxScript script;
        const SignInOutcome o = s.flow->attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s});
        EXPECT_EQ(o.result, SignInOutcome::Stay);
        // The host and libpq's reason, between the program's two sentences.
        ASSERT_EQ(script.texts().size(), 1);
        const QString text = script.texts().first();
        // The message names the main base host even though the backup was down as well.
        EXPECT_TRUE(text.startsWith(u" 서버가 연결되지 않습니다.(korvo-base) \r\r"_s))
            << qPrintable(text);
        EXPECT_TRUE(text.endsWith(u"\r\r 잠시후 다시 시도해 주십시오."_s)) << qPrintable(text);
        EXPECT_TRUE(text.contains(u"127.0.0.99"_s)) << qPrintable(text);
        // An outage is not the user's mistake and is not counted.
        EXPECT_EQ(s.flow->failures(), 0);
    }
    // A settings file without the base server's host: the message says so and names the file,
    // instead of empty brackets.
    {
        SignInSettings noHost = Session::defaults();
        noHost.baseHost.clear();
        noHost.baseBackupHost.clear();
        Session s(networkSettings(), noHost);
        MsgBoxScript script;
        EXPECT_EQ(s.flow->attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}).result,
                  SignInOutcome::Stay);
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_FALSE(script.texts().first().contains(u"()"_s))
            << qPrintable(script.texts().first());
        EXPECT_TRUE(script.texts().first().contains(net().settingsFile))
            << qPrintable(script.texts().first());
    }
}

TEST(SignIn, MemberServerBackupOfTheFirstGroup)
{
    const TestMember m = makeMember(false);
    PgSession base(net().base);
    const QString dead = korvo::test::uniqueId(u"korvo-dead"_s, 20);
    // The base server knows this host name, but its address leads nowhere, so the failure comes
    // from connecting and not from looking the name up.
    base.exec(u"insert into serverinfo(appdomain, dbaddress) values ($1, '127.0.0.99')"_s, {dead});
    // Only the base server's row is redirected. The member's own data stays on the first member
    // server, which is why that server can serve as the backup below.
    base.exec(u"update member set mserver = $2 where mid = $1"_s, {m.mid, dead});

    SignInSettings settings = Session::defaults();
    // Outside the group: no retry, the member's host is named.
    {
        Session s(networkSettings(), settings);
        MsgBoxScript script;
        EXPECT_EQ(s.flow->attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}).result,
                  SignInOutcome::Stay);
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().first().startsWith(u" 서버가 연결되지 않습니다.("_s + dead
                                                      + u") \r\r"_s))
            << qPrintable(script.texts().first());
        EXPECT_TRUE(script.texts().first().endsWith(u"\r\r 잠시후 다시 시도해 주십시오."_s));
    }
    // Inside the group: the group's backup host takes over.
    settings.groupPrefix = dead.left(9);
    // The backup has to be a server that really holds this member, or the sign-in would reach it
    // and find no such id.
    settings.groupBackupHost = net().member1Domain;
    {
        Session s(networkSettings(), settings);
        MsgBoxScript script;
        EXPECT_EQ(s.flow->attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}).result,
                  SignInOutcome::SignedIn);
        // The state names the backup host that took over, not the host in the member's row.
        EXPECT_EQ(s.ctx.signIn.gsMemberServer, net().member1Domain);
    }
}

// A locked member id is told as locked, with the time it opens, and the right password does not
// open it early on a computer that never signed the member in; the attempt is not one of the
// dialog's counted failures.
// Every attempt that got past the member password but does not end signed in leaves no live
// session login on the member's server or the base server; one that signs in keeps its own.
// An unknown user id is refused with the master's answer, after a counted check.
TEST(SignIn, AnAttemptThatDoesNotSignInLeavesNoLogin)
{
    // Builds a setUp step that runs one statement on the member's server with the member id as $1.
    // The inner lambda copies the sql, since heldKey's parameter is gone by the time the step
    // runs.
    const auto heldKey = [](const QString &sql) {
        return [sql](TestMember &m, Session &) { PgSession(m.address).exec(sql, {m.mid}); };
    };
    const auto halv = [](TestMember &, Session &s) {
        SignInSettings settings = Session::defaults();
        settings.programFile = u"HALV.EXE"_s;
        s.rebuild(settings);
    };
    // Unlike Scenario, a case makes a single attempt. The member password is right in all of them,
    // so each gets past the member step and has a session login to account for.
    const struct Case
    {
        const char *what;
        std::function<void(TestMember &, Session &)> setUp;
        QString puid;
        QString pupw;
        QList<int> answers;
        SignInOutcome::Result result;
        // Only the first box is compared, and an empty text means no comparison: the row for the
        // other member kind leaves its box unchecked here.
        QString firstText;
    } cases[] = {
        {"a wrong user password",
         {},
         u"U1"_s,
         u"nope"_s,
         {},
         SignInOutcome::Stay,
         u"사용자 패스워드가 틀립니다."_s},
        {"an unknown user id",
         {},
         u"NOBODY"_s,
         u"upw1"_s,
         {},
         SignInOutcome::Stay,
         u"아이디 또는 패스워드가 틀립니다."_s},
        {"a user without the right to use the program",
         {},
         u"U2"_s,
         u"upw2"_s,
         {},
         SignInOutcome::Stay,
         u"U2 사용자는 사용권한이 없습니다."_s},
        {"a declined take-over of a user's key",
         heldKey(u"update puser set puauthkey = '777' where member_mid = $1 and puid = 'U1'"_s),
         u"U1"_s,
         u"upw1"_s,
         {IDNO},
         SignInOutcome::Stay,
         u"U1 사용자는 이미 사용중입니다.\r\r 다른 곳에서 접속한 사항이 있을 경우 "
         u"종료됩니다.\r\r 접속하시겠습니까? "_s},
        {"a declined take-over of the master's key",
         heldKey(u"update member set mauthkey = '555' where mid = $1"_s),
         u"BOSS"_s,
         u"boss pw"_s,
         {IDNO},
         SignInOutcome::Stay,
         u"관리자는 이미 사용중입니다.\r\r 다른 곳에서 접속한 사항이 있을 경우 "
         u"종료됩니다.\r\r 접속하시겠습니까? "_s},
        {"the program of the other member kind",
         halv,
         u"U1"_s,
         u"upw1"_s,
         {},
         SignInOutcome::Cancel,
         {}},
        {"a user signs in", {}, u"U1"_s, u"upw1"_s, {}, SignInOutcome::SignedIn, {}},
    };
    const QString live = u"select count(*) from korvo_session_login "
                         u"where rolname = $1 and expires_at > now()"_s;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        TestMember m = makeMember(false);
        Session s(networkSettings());
        if (k.setUp)
            k.setUp(m, s);
        MsgBoxScript script;
        for (int answer : k.answers)
            script.answer(answer);
        const SignInOutcome o = s.flow->attempt({m.mid, u"Secret1"_s, k.puid, k.pupw});
        EXPECT_EQ(o.result, k.result);
        if (!k.firstText.isEmpty()) {
            EXPECT_EQ(script.texts().value(0), k.firstText);
        }
        const bool signedIn = k.result == SignInOutcome::SignedIn;
        // The login's name stays in the sign-in state after a refusal, which is what makes it
        // possible to look for it on the servers.
        const QString role = s.ctx.signIn.login.user;
        // Guards the counts below: with an empty role they would be 0 anyway, and the refused
        // cases would pass without proving anything.
        ASSERT_TRUE(role.startsWith(u"kss_"_s)) << role.toStdString();
        for (const QString &at : {m.address, net().base}) {
            EXPECT_EQ(row(at, live, role), signedIn ? u"1"_s : u"0"_s) << at.toStdString();
            // The row in korvo_session_login is one half; the database role is the other. A
            // refused attempt must leave no role that can still log in, even if the row has gone.
            EXPECT_EQ(PgSession(at).value(u"select count(*) from pg_roles "
                                          u"where rolname = $1 and rolcanlogin"_s,
                                          {role}),
                      signedIn ? u"1"_s : u"0"_s)
                << at.toStdString();
        }
        if (k.puid == u"NOBODY"_s) {
            // The master's check counted the unknown id.
            EXPECT_EQ(row(m.address,
                          u"select failures from korvo_signin_try "
                          u"where scope = 'id' and subject = 'x:' || $1"_s,
                          m.mid),
                      u"1"_s);
        }
        // Clears the counters of this member whatever prefix stands before the id, such as the
        // 'x:' of an unknown user.
        PgSession(m.address).exec(u"delete from korvo_signin_try where subject like '%' || $1"_s,
                                  {m.mid});
    }
}

TEST(SignIn, ALockedIdIsToldWhenItOpens)
{
    const TestMember m = makeMember(false);
    PgSession own(m.address);
    // Without this a record of the member as known could let the right password through despite
    // the lock.
    ASSERT_TRUE(own.exec(u"delete from korvo_signin_known where subject = 'm:' || $1"_s, {m.mid}));
    ASSERT_TRUE(own.exec(u"insert into korvo_signin_try(scope, subject, failures, locked_until) "
                         u"values ('id', 'm:' || $1, 50, now() + interval '10 minutes')"_s,
                         {m.mid}));
    // Read back through the database's own formatting, so the expected time matches to the
    // character and does not depend on this computer's clock.
    const QString opens = own.value(u"select korvo_signin_time(locked_until) from korvo_signin_try "
                                    u"where subject = 'm:' || $1"_s,
                                    {m.mid});
    Session s(networkSettings());
    MsgBoxScript script;
    EXPECT_EQ(s.flow->attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}).result,
              SignInOutcome::Stay);
    EXPECT_EQ(script.texts(), QStringList{signInLockText(u"id_locked"_s, opens)});
    // The expected text above comes from signInLockText() too, so this makes sure that the time
    // really appears in it.
    EXPECT_TRUE(script.texts().value(0).contains(opens));
    EXPECT_EQ(s.flow->failures(), 0);
    own.exec(u"delete from korvo_signin_try where subject = 'm:' || $1"_s, {m.mid});
}

// A member whose logins are all in use, or still wait for their clients, is told that they are
// at their cap: its right password is not counted as a failure. A session login at its limit of
// connections is told so when it opens one more.
TEST(SignIn, AMemberAtItsBoundsIsToldSo)
{
    const TestMember m = makeMember(false);
    PgSession own(m.address);
    const int each = own.value(u"select korvo_session_connections()"_s).toInt();
    // Keeps the connections open to the end of the test; releasing one would free a place and the
    // next connection would get in.
    std::vector<std::unique_ptr<PgSession>> held;
    for (int i = 0; i < each; ++i) {
        held.push_back(std::make_unique<PgSession>(m.address, m.login));
        ASSERT_TRUE(held.back()->ok()) << qPrintable(held.back()->error());
    }
    Connection more(m.login);
    EXPECT_FALSE(more.openAddress(m.address).ok());
    // PostgreSQL's too_many_connections, which tells a full login apart from a wrong password or a
    // dead server.
    EXPECT_EQ(more.lastError().sqlState, u"53300"_s);
    EXPECT_EQ(more.lastError().message, Connection::fullText(true));

    // The member's other logins are issued until it is at its cap.
    const QString cap = own.value(u"select korvo_session_cap()"_s);
    PgSession gate(m.address, gateSettings());
    // Starts at 1 because makeMember() has already taken one login for m.login.
    int issued = 1;
    // Each right password checked at the gate takes one more login. The count is compared first,
    // so the gate is not asked once the cap is reached: with a cap of 4 it is called three times.
    while (issued < cap.toInt()
           && gate.value(u"select state from korvo_gate_member_check($1, 'Secret1')"_s, {m.mid})
                  == u"ok"_s)
        ++issued;
    // An answer other than "ok" stops the loop early and shows here, before the sign-in is judged
    // on a cap that was not reached.
    ASSERT_EQ(issued, cap.toInt()) << qPrintable(gate.error());
    Session s(networkSettings());
    MsgBoxScript script;
    EXPECT_EQ(s.flow->attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}).result,
              SignInOutcome::Stay);
    EXPECT_EQ(script.texts(), QStringList{signInLockText(u"full"_s, cap)});
    EXPECT_EQ(s.flow->failures(), 0);
}

// The sign-in makes the session login's copy on the base server, and the renewal gives the
// login its full life again on both servers; an ended login is not renewed.
TEST(SignIn, TheSessionLoginIsRenewedOnBothServers)
{
    const TestMember m = makeMember(false);
    Session s(networkSettings());
    MsgBoxScript script;
    ASSERT_EQ(s.flow->attempt({m.mid, u"Secret1"_s, u"U1"_s, u"upw1"_s}).result,
              SignInOutcome::SignedIn);
    const QString role = s.ctx.signIn.login.user;
    PgSession own(m.address), base(net().base);
    // True only with more than 11 hours left, so a login cut to one minute gives false and can
    // turn true again only by a real renewal.
    const QString sql = u"select expires_at > now() + interval '11 hours' from korvo_session_login "
                        u"where rolname = $1"_s;
    ASSERT_EQ(base.value(sql, {role}), u"t"_s);
    for (PgSession *db : {&own, &base})
        db->exec(u"update korvo_session_login set expires_at = now() + interval '1 minute' "
                 u"where rolname = $1"_s,
                 {role});
    // Renews over the member connection the sign-in opened; the base server's copy has to follow
    // although no connection to it is passed in.
    SessionRenewal renewal(s.member);
    EXPECT_TRUE(renewal.renew());
    EXPECT_EQ(own.value(sql, {role}), u"t"_s);
    EXPECT_EQ(base.value(sql, {role}), u"t"_s);
    // Ends the login on the member's server alone. The base copy still has its full time, so the
    // refusal must come from the member's server.
    own.exec(u"update korvo_session_login set expires_at = now() - interval '1 minute' "
             u"where rolname = $1"_s,
             {role});
    EXPECT_FALSE(renewal.renew());
}

// The name is the last part of the path in capitals with .EXE at its end; a path that already has
// the extension, like Korvo.exe, does not get a second one.
TEST(SignIn, ProgramFileNames)
{
    EXPECT_EQ(programFileName(u"/usr/bin/korvo"_s), u"KORVO.EXE"_s);
    EXPECT_EQ(programFileName(u"C:/korvo/exe/Korvo.exe"_s), u"KORVO.EXE"_s);
    EXPECT_EQ(programFileName(u"halv"_s), u"HALV.EXE"_s);
    EXPECT_EQ(programFileName(u"/tmp/test_app_signin"_s), u"TEST_APP_SIGNIN.EXE"_s);
}
