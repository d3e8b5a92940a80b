// The sign-in's second half: the user or master sign-in with its keys, the settings and rights
// it loads, the warehouse check and the access log.
#include "app/signin/signin.h"

#include "app/core/appcontext.h"
#include "app/signin/signinkeys.h"
#include "platform/data/connection.h"
#include "platform/os/inifile.h"
#include "platform/os/settings.h"
#include "platform/ui/msgbox.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The key file's two sections, each mapping an id to the key this computer last wrote for it. The
// names come from the constants that clearSignInKey also uses, so both places find the same
// entries.
const QString kUserSection = QString::fromUtf16(kKeyUserSection);
const QString kAdminSection = QString::fromUtf16(kKeyAdminSection);

// The question asked when another computer holds the key of the id being signed in.
bool askTakeOver(const QString &firstSentence)
{
    return fMsgBox(firstSentence + u"\r\r"_s + u" 다른 곳에서 접속한 사항이 있을 경우 종료됩니다."_s
                       + u"\r\r"_s + u" 접속하시겠습니까? "_s,
                   u"사용자 Login"_s, MB_YESNO)
           == IDYES;
}

}   // namespace

// A fresh IniFile is read on each call and nothing is checked here. programFile alone does not
// come from the file: it is worked out from the path of the running executable.
SignInSettings SignInSettings::load()
{
    IniFile file(settingsFilePath());
    SignInSettings s;
    s.baseHost = file.readString(u"hosts"_s, u"base"_s);
    s.baseBackupHost = file.readString(u"hosts"_s, u"backup"_s);
    s.groupPrefix = file.readString(u"hosts"_s, u"groupprefix"_s);
    s.groupBackupHost = file.readString(u"hosts"_s, u"groupbackup"_s);
    s.makerPhone = file.readString(u"maker"_s, u"phone"_s);
    s.programFile = programFileName(QCoreApplication::applicationFilePath());
    return s;
}

// False means only that the query failed. A member without an moption row still succeeds, but
// leaves gsOptionDone at "0", which makes masterSignIn send the master to the settings window.
bool SignInFlow::loadSettingsRow()
{
    SignInState &s = m_ctx.signIn;
    auto row = m_member.query(
        u"select moeday, mofree, mupr, meuprname1, meuprname2, meuprname3, meuprname4, "
        u"meuprname5, meuprname6, meuprname7, meuprname8 from moption where member_mid = $1"_s,
        {s.gsMemberId});
    if (!row.ok())
        return false;
    // Reset before the row is looked at, so that -1 stands for "no default set" both without a row
    // and with a blank mupr, and no value from an earlier attempt survives.
    s.giDefaultUpr = -1;
    QStringList names;
    if (row->rowCount() > 0) {
        s.gsOptionDone = u"1"_s;
        s.gsOptionState = u"0"_s;
        s.gsCloseFree = fieldText(row.value(), 0, u"mofree"_s);
        // Padded to two digits: "5" becomes "05" and "25" stays as it is. Blank or non-numeric
        // text turns into 0 and so gives "00".
        s.gsCloseDay = u"%1"_s.arg(fieldText(row.value(), 0, u"moeday"_s).trimmed().toInt(), 2, 10,
                                   QLatin1Char('0'));
        const QString upr = fieldText(row.value(), 0, u"mupr"_s).trimmed();
        if (!upr.isEmpty())
            s.giDefaultUpr = upr.toInt();
        // Collects meuprname1 to meuprname8 in column order. Without a row the list stays empty,
        // and uprNamesFrom gets no names at all.
        for (int k = 1; k <= 8; ++k)
            names << fieldText(row.value(), 0, u"meuprname"_s + QString::number(k));
    } else {
        s.gsOptionDone = u"0"_s;
        s.gsOptionState = u"NO"_s;
        s.gsCloseFree.clear();
        s.gsCloseDay.clear();
    }
    s.gsUprNames = uprNamesFrom(names);
    return true;
}

// The query filters on gsUserId, so the caller must have stored the new user in the sign-in state
// first; userSignIn does so just before the call.
QList<MenuLimitRow> SignInFlow::loadMenuRights()
{
    const SignInState &s = m_ctx.signIn;
    QList<MenuLimitRow> rights;
    auto rows = m_member.query(u"select mncode, mnlimit from menulimit where puser_member_mid = $1 "
                               u"and puser_program_prgcode = $2 and puser_puid = $3"_s,
                               {s.gsMemberId, s.gsPrgCode, s.gsUserId});
    if (!rows.ok())
        return rights;
    for (int r = 0; r < rows->rowCount(); ++r) {
        rights.append(MenuLimitRow{s.gsMemberId, s.gsPrgCode, s.gsUserId, rows->text(r, 0),
                                   rows->text(r, 1)});
    }
    return rights;
}

// Gives up, in the database, every user key that this computer's key file holds (a key another
// computer wrote since is left alone).
void SignInFlow::appendKeysHeldHere(const IniFile &keys, std::vector<Statement> &work) const
{
    // Only queues statements; nothing changes until the caller runs the unit. Each update compares
    // the stored key with the one in the file, so if the file holds "123" for an id and the
    // database now has "456", no row matches and the newer key stays.
    for (const QString &puid : keys.keys(kUserSection)) {
        work.push_back({u"update puser set puauthkey = null where member_mid = $1 and puid = $2 "
                        u"and coalesce(puauthkey, '') = $3"_s,
                        {m_ctx.signIn.gsMemberId, puid, keys.readString(kUserSection, puid)}});
    }
}

// Works in a fixed order: password check, take-over question, refusals, database keys, key file,
// sign-in state, and last the hooks and the log. Every return before the database unit leaves the
// stored keys and the key file as they were. A plain {} means Stay with no box cleared.
SignInOutcome SignInFlow::userSignIn(const SignInEntry &entry, IniFile &keys)
{
    SignInState &s = m_ctx.signIn;
    // The password is checked by the server's counted check, which also makes the session
    // this user's. It runs whether or not the user's row is still there, so a user removed
    // since the lookup is a counted refusal like a wrong password.
    auto row = m_member.query(
        u"select u.puname, u.pthp, u.pcuse, u.puauthkey, c.state, c.opens "
        u"from korvo_user_signin($2, $3) c left join lateral ("
        u"select puname, pthp, pcuse, puauthkey from puser where member_mid = $1 and puid = $2 "
        u"order by program_prgcode limit 1) u on true"_s,
        {s.gsMemberId, entry.puid, entry.pupw});
    // The left join keeps the check's row even when no puser row matches, with the user columns
    // null. No rows at all therefore means the check gave no answer, and is handled like a failed
    // query.
    if (!row.ok() || row->rowCount() == 0) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }

    const QString heldKey = fieldText(row.value(), 0, u"puauthkey"_s);
    // The question comes up only when the database holds a key that differs from this computer's
    // entry. With "123" on both sides the same computer is signing in again and goes on unasked;
    // with "123" there and no entry here, the user must agree.
    if (!heldKey.isEmpty() && heldKey != keys.readString(kUserSection, entry.puid)) {
        if (!askTakeOver(entry.puid + u" 사용자는 이미 사용중입니다."_s)) {
            SignInOutcome o;
            o.focus = LoginBox::Puid;
            return o;
        }
    }
    const QString state = fieldText(row.value(), 0, u"state"_s);
    // A lock is reported with its own text and does not pass through failure(). The typed password
    // stays in its box.
    if (const QString locked = signInLockText(state, fieldText(row.value(), 0, u"opens"_s));
        !locked.isEmpty()) {
        fMsgBox(locked, u"로그인 오류"_s, MB_OK);
        SignInOutcome o;
        o.focus = LoginBox::Pupw;
        return o;
    }
    if (state != u"ok"_s) {
        SignInOutcome o;
        o.clearPupw = true;
        o.focus = LoginBox::Pupw;
        return failure(false, u"사용자 패스워드가 틀립니다."_s, u"로그인 오류"_s, o);
    }
    // Reached only once the state is "ok", so someone without the right password never learns that
    // this id is barred.
    if (fieldText(row.value(), 0, u"pcuse"_s) == u"1"_s) {
        fMsgBox(entry.puid + u" 사용자는 사용권한이 없습니다."_s, u"사용자 정보"_s, MB_OK);
        SignInOutcome o;
        o.clearPuid = o.clearPupw = true;
        o.focus = LoginBox::Puid;
        return o;
    }

    const QString userId = entry.puid.trimmed();
    const QString key = newSessionKey();
    // Giving up the old keys and storing the new one go into one unit, so that a failure cannot
    // leave this computer's former keys released without the new sign-in being recorded. The
    // master key is released by the value this computer's file holds for it.
    std::vector<Statement> work{{u"select korvo_master_key_release($1)"_s,
                                 {keys.readString(kAdminSection, s.gsMasterUserId)}}};
    appendKeysHeldHere(keys, work);
    work.push_back({u"update puser set puauthkey = $3 where member_mid = $1 and puid = $2"_s,
                    {s.gsMemberId, entry.puid, key}});
    // Deleting before the insert leaves one pusermulti row for this user, carrying the new key.
    work.push_back(
        {u"delete from pusermulti where member_mid = $1 and puid = $2"_s, {s.gsMemberId, userId}});
    work.push_back({u"insert into pusermulti(member_mid, puid, puauthkey) values ($1, $2, $3)"_s,
                    {s.gsMemberId, userId, key}});
    if (!runUnit(work)) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }
    // The key file is changed only after the unit has succeeded; after a failure it still holds
    // the keys from before. From here on the new user's entry is the only one in the user section.
    keys.deleteKey(kAdminSection, s.gsMasterUserId);
    keys.eraseSection(kUserSection);
    keys.writeString(kUserSection, userId, key);

    // The state must be filled before the calls below: loadMenuRights and pWriteLog read gsUserId
    // from it, and clearSignInKey later compares gsSessionKey with the stored key.
    s.gsSessionKey = key;
    s.gsUserId = userId;
    s.gsUserPhone = fieldText(row.value(), 0, u"pthp"_s);
    s.gsUserName = fieldText(row.value(), 0, u"puname"_s);
    s.gbAdminLogin = false;
    if (m_hooks.applyMenuRights)
        m_hooks.applyMenuRights(loadMenuRights());
    pSiteChk();
    if (m_hooks.showNotices)
        m_hooks.showNotices(m_base);
    // Has to come before finish(), which closes the base connection that the log row is written
    // through.
    pWriteLog();
    finish();
    return SignInOutcome{SignInOutcome::SignedIn};
}

SignInOutcome SignInFlow::masterSignIn(const SignInEntry &entry, const QString &mmsid,
                                       IniFile &keys)
{
    SignInState &s = m_ctx.signIn;
    const QString masterId = entry.puid.trimmed();
    // Master id and password are one counted check on the server (a member without a master id
    // has no master sign-in at all); it makes the session the master's.
    auto check = m_member.query(u"select state, opens from korvo_master_signin($1, $2)"_s,
                                {masterId, entry.pupw});
    if (!check.ok() || check->rowCount() == 0) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }
    const QString state = check->text(0, 0);
    if (const QString locked = signInLockText(state, check->text(0, 1)); !locked.isEmpty()) {
        fMsgBox(locked, u"로그인 오류"_s, MB_OK);
        SignInOutcome o;
        o.focus = LoginBox::Pupw;
        return o;
    }
    // Id and password were checked together, so both boxes are cleared and the message does not
    // say which of them was wrong.
    if (state != u"ok"_s) {
        SignInOutcome o;
        o.clearPuid = o.clearPupw = true;
        o.focus = LoginBox::Puid;
        return failure(false, u"아이디 또는 패스워드가 틀립니다."_s, u"로그인 오류"_s, o);
    }

    // A key left behind by a computer that crashed would otherwise keep the master out for
    // ever: the master is asked, as users are, and takes the key over on Yes.
    auto held = m_member.query(u"select korvo_master_key_state($1)"_s,
                               {keys.readString(kAdminSection, mmsid)});
    if (!held.ok() || held->rowCount() == 0) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }
    // Only the answer "other" raises the question; with any other state the sign-in goes on and
    // replaces the key.
    if (held->text(0, 0) == u"other"_s) {
        if (!askTakeOver(u"관리자는 이미 사용중입니다."_s)) {
            SignInOutcome o;
            o.focus = LoginBox::Puid;
            return o;
        }
    }

    const QString key = newSessionKey();
    // User keys held by this computer are given up in the same unit that stores the master's key,
    // matching the user section erased from the file afterwards.
    std::vector<Statement> work;
    appendKeysHeldHere(keys, work);
    work.push_back({u"update member set mauthkey = $2 where mid = $1"_s, {s.gsMemberId, key}});
    if (!runUnit(work)) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }
    keys.eraseSection(kUserSection);
    keys.writeString(kAdminSection, mmsid, key);

    s.gsSessionKey = key;
    s.gsUserId = masterId;
    s.gsUserName = u"관리자"_s;
    s.gsUserPhone.clear();
    fMsgBox(u"관리자로 들어 오셨습니다."_s, u"사용자 정보"_s, MB_OK);
    s.gbAdminLogin = true;
    // The master gets an empty list: no menulimit rows are read for this sign-in. gbAdminLogin is
    // already set, as the hook expects.
    if (m_hooks.applyMenuRights)
        m_hooks.applyMenuRights({});
    if (m_hooks.showNotices)
        m_hooks.showNotices(m_base);
    finish();
    if (s.gsOptionDone == u"0"_s) {
        fMsgBox(u"프로그램 사용전 환경설정을 해야합니다."_s, u"안내"_s, MB_OK);
        if (m_hooks.openSettings)
            m_hooks.openSettings();
    }
    return SignInOutcome{SignInOutcome::SignedIn};
}

// Closes the base connection, so whatever still needs it, such as the notices and the access row,
// must run earlier.
void SignInFlow::finish()
{
    m_base.close();
    if (m_hooks.startNoticeTimer)
        m_hooks.startNoticeTimer();
}

// Stops with false at the first statement that fails; values stored in the state up to then
// remain. The head-office warehouse is the site row with the code '$$$$'.
bool SignInFlow::pSiteChk()
{
    SignInState &s = m_ctx.signIn;
    auto head = m_member.query(u"select sname from site where member_mid = $1 and scode = '$$$$'"_s,
                               {s.gsMemberId});
    if (!head.ok())
        return false;
    if (head->rowCount() > 0) {
        s.gsDefaultSname = head->text(0, 0);
    } else {
        // If another computer adds the row between the select and this insert, the conflict clause
        // turns the insert into a no-op instead of an error.
        auto added = m_member.exec(
            u"insert into site(member_mid, scode, sname, sbasis, ssect, shire, stdpay, stotal, "
            u"sbuse, scuse, sause, spuse, snuse, shuse, smuse, seuse, srdate) "
            u"values ($1, '$$$$', '본사창고', '0', '0', '1', '1', '1', "
            u"'0', '0', '0', '0', '0', '0', '0', '0', $2) on conflict do nothing"_s,
            {s.gsMemberId, s.gsServerDate});
        if (!added.ok())
            return false;
        s.gsDefaultSname = u"본사창고"_s;
    }
    s.gsDefaultScode = u"$$$$"_s;
    auto count =
        m_member.query(u"select count(scode) from site where member_mid = $1"_s, {s.gsMemberId});
    if (!count.ok())
        return false;
    // The count takes in the head-office row as well as the member's other warehouses.
    s.giSiteCount = count->text(0, 0).toInt();
    return true;
}

// A repeated sign-in that conflicts with the day's row still returns true and leaves that row's
// first address and time in place. Without a serverTime hook the time is written empty.
bool SignInFlow::pWriteLog()
{
    const SignInState &s = m_ctx.signIn;
    const QString ip = fGetLocalIP();
    const QString time = m_hooks.serverTime ? m_hooks.serverTime() : QString();
    auto done = m_base.exec(u"insert into logdata(logdate, logmid, loguid, logip, logtime) "
                            u"values ($1, $2, $3, $4, $5) on conflict do nothing"_s,
                            {s.gsServerDate, s.gsMemberId, s.gsUserId, ip, time});
    return done.ok();
}

SignInOutcome SignInFlow::signUpCheck()
{
    SignInState &s = m_ctx.signIn;
    // Shared by both ways to fail. The state is captured by reference, so the message names the
    // host as it stands when the refusal is shown.
    const auto refuse = [&s] {
        showMessage(u" 지금 서버("_s + s.gsBaseHost
                    + u")로 연결되지 않아 회원가입이 불가 합니다. "_s + u"\r\r"_s
                    + u" 잠시후 다시 시도해 주십시오."_s);
        return SignInOutcome{SignInOutcome::Cancel};
    };
    if (!connectBase())
        return refuse();
    auto info = m_base.query(u"select korvo_gate_server_address($1)"_s, {m_settings.baseHost});
    // A failed query and an answer without rows both become an empty address, which ends in the
    // same refusal below. The connection is closed before that test, so it is not left open on
    // either result.
    s.gsBaseDbAddress = info.ok() && info->rowCount() > 0 ? info->text(0, 0) : QString();
    m_base.close();
    if (s.gsBaseDbAddress.trimmed().isEmpty())
        return refuse();
    return SignInOutcome{SignInOutcome::SignUp};
}

}   // namespace korvo
