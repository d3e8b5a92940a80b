#include "app/signin/signin.h"

#include "app/core/appcontext.h"
#include "app/signin/signinkeys.h"
#include "platform/data/connection.h"
#include "platform/data/workunit.h"
#include "platform/os/hostinfo.h"
#include "platform/os/inifile.h"
#include "platform/os/workfolder.h"
#include "platform/ui/loadmsg.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The host and, when known, why it could not be reached (a host the settings file does not
// name is said so, with the file).
QString unreachableText(const QString &host, const QString &reason, const QString &file)
{
    const QString name =
        host.trimmed().isEmpty() ? u"설정 파일에 서버가 없습니다: "_s + file : host;
    QString text = u" 서버가 연결되지 않습니다.("_s + name + u") "_s;
    if (!reason.trimmed().isEmpty())
        text += u"\r\r"_s + reason.trimmed();
    return text + u"\r\r"_s + u" 잠시후 다시 시도해 주십시오."_s;
}

// While it lives, a connect of the sign-in that waits for its turn (the sign-in places of this
// computer's address are taken) shows so in the loading window, which can cancel the wait.
class TurnWaitShown
{
public:
    explicit TurnWaitShown(std::initializer_list<Connection *> connections)
        : m_connections(connections)
        , m_wait(QApplication::activeWindow(),
                 u"로그인하려는 접속이 많아 차례를 기다리고 있습니다..."_s)
    {
        for (Connection *c : m_connections) {
            c->whileWaiting = [this](bool waiting) {
                if (waiting)
                    return m_wait.step();
                m_wait.end();
                return true;
            };
        }
    }
    ~TurnWaitShown()
    {
        for (Connection *c : m_connections)
            c->whileWaiting = {};
    }
    TurnWaitShown(const TurnWaitShown &) = delete;
    TurnWaitShown &operator=(const TurnWaitShown &) = delete;

private:
    std::vector<Connection *> m_connections;
    CancellableWait m_wait;
};

}   // namespace

QString programFileName(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const int dot = name.indexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return name.toUpper() + u".EXE"_s;
}

QString newSessionKey()
{
    return QString::number(QRandomGenerator::system()->bounded(quint32(1410065408)));
}

QString fGetLocalIP()
{
    return localIpAddress();
}

SignInFlow::SignInFlow(AppContext &ctx, Connection &base, Connection &member,
                       SignInSettings settings, SignInHooks hooks)
    : m_ctx(ctx)
    , m_base(base)
    , m_member(member)
    , m_settings(std::move(settings))
    , m_hooks(std::move(hooks))
    , m_gate(base.settings())
{ }

void SignInFlow::backToGate()
{
    for (Connection *conn : {&m_base, &m_member}) {
        if (conn->settings().user != m_gate.user) {
            conn->close();
            conn->setSettings(m_gate);
        }
    }
}

QString signInLockText(const QString &state, const QString &opens)
{
    if (state == u"addr_locked"_s) {
        return u"이 컴퓨터에서 로그인 실패가 많아 접속이 잠시 잠겼습니다."_s + u"\r\r"_s + opens
               + u" 이후에 다시 시도해 주십시오."_s;
    }
    if (state == u"id_locked"_s) {
        return u"로그인 실패가 많아 잠긴 아이디입니다."_s + u"\r\r"_s + opens
               + u" 이후에 다시 시도해 주십시오."_s;
    }
    if (state == u"full"_s) {
        // The password was right; the member's logins in use are at their cap (opens).
        return u"이 회원 아이디로 사용 중인 프로그램이 "_s + opens + u"개로 가득 찼습니다."_s
               + u"\r\r"_s + u"사용하지 않는 프로그램을 종료한 뒤 다시 로그인해 주십시오."_s;
    }
    return {};
}

void SignInFlow::serverMessage(const QString &host, const Connection &conn)
{
    // The user cancelled the wait for a turn: nothing more to say.
    if (conn.lastError().message == Connection::waitGivenUpText())
        return;
    // A login at its limit of connections is refused with a text of its own.
    if (conn.lastError().sqlState == u"53300"_s) {
        showMessage(conn.lastError().message);
        return;
    }
    // A call that another server failed (the member's own pool, the central server) or that the
    // busy network refused is told by its own text: the server of `host` answered it.
    if (conn.lastError().sqlState == u"KV008"_s || conn.lastError().sqlState == u"KV009"_s) {
        showMessage(conn.lastError().message);
        return;
    }
    showMessage(unreachableText(host, conn.lastError().message, m_gate.file));
}

QString SignInFlow::fieldText(const QueryResult &rows, int row, const QString &column)
{
    const int c = rows.columnIndex(column);
    return c < 0 ? QString() : rows.text(row, c);
}

bool SignInFlow::runUnit(const std::vector<Statement> &statements)
{
    WorkUnit unit(m_member);
    for (const Statement &st : statements) {
        if (!m_member.exec(st.sql, st.params).ok())
            return false;
    }
    return unit.commit().ok();
}

bool SignInFlow::connectBase()
{
    m_ctx.signIn.gsBaseHost = m_settings.baseHost;
    if (m_base.connected())
        return true;
    if (m_base.openHost(m_settings.baseHost).ok())
        return true;
    m_base.params().clear();
    if (!m_settings.baseBackupHost.isEmpty() && m_base.openHost(m_settings.baseBackupHost).ok()) {
        m_ctx.signIn.gsBaseHost = m_settings.baseBackupHost;
        return true;
    }
    return false;
}

bool SignInFlow::connectMember()
{
    SignInState &s = m_ctx.signIn;
    // A connection left by an earlier attempt serves only the same member server: another
    // member id may live on another one.
    if (m_member.connected() && m_member.hostName() == s.gsMemberServer)
        return true;
    m_member.close();
    // Member servers are named by host; their addresses come from the central serverinfo of the
    // base server. The resolver keeps what it found and reaches the base server on its own, so
    // the main window can reconnect later, when this dialog is gone.
    auto known = std::make_shared<QHash<QString, QString>>();
    const ServerSettings serverSettings = m_base.settings();
    const QStringList baseHosts{m_settings.baseHost, m_settings.baseBackupHost};
    m_member.setResolver(
        [known, serverSettings, baseHosts](const QString &host) -> Result<QString> {
            if (known->contains(host))
                return known->value(host);
            Connection central(serverSettings);
            for (const QString &baseHost : baseHosts) {
                if (baseHost.isEmpty() || !central.openHost(baseHost).ok())
                    continue;
                auto rows = central.query(u"select korvo_gate_server_address($1)"_s, {host});
                if (rows.ok() && rows->rowCount() > 0 && !rows->text(0, 0).trimmed().isEmpty()) {
                    known->insert(host, rows->text(0, 0).trimmed());
                    return known->value(host);
                }
                break;
            }
            return DbError::client(u"no address known for host "_s + host);
        });
    if (m_member.openHost(s.gsMemberServer).ok())
        return true;
    if (!m_settings.groupPrefix.isEmpty() && !m_settings.groupBackupHost.isEmpty()
        && s.gsMemberServer.left(9) == m_settings.groupPrefix.left(9)) {
        s.gsMemberServer = m_settings.groupBackupHost;
        m_member.params().clear();
        return m_member.openHost(s.gsMemberServer).ok();
    }
    return false;
}

SignInOutcome SignInFlow::failure(bool memberStep, const QString &text, const QString &caption,
                                  SignInOutcome outcome)
{
    if (m_failures >= 3) {
        if (memberStep) {
            showMessage(u"(주)제림에 문의 바랍니다."_s);
        } else {
            QString lost = u"아이디 또는 비밀번호를 잃어버리셨으면 문의주세요."_s;
            if (!m_settings.makerPhone.isEmpty())
                lost += u"\r"_s + m_settings.makerPhone;
            fMsgBox(lost, u"안내"_s, MB_OK);
        }
        return SignInOutcome{SignInOutcome::Cancel};
    }
    if (caption.isEmpty())
        showMessage(text);
    else
        fMsgBox(text, caption, MB_OK);
    ++m_failures;
    return outcome;
}

bool SignInFlow::signInAsMember(const QString &login, const QString &password)
{
    SignInState &s = m_ctx.signIn;
    if (login.isEmpty()) {
        serverMessage(s.gsMemberServer, m_member);
        return false;
    }
    s.login = m_member.settings().withLogin(login, password);
    const QString memberAddress = m_member.address();
    m_member.setSettings(s.login);
    // Signed in, the session login makes its copy on the central server (it does not exist
    // there before: a sign-in that is cut leaves no login behind).
    if (!m_member.openAddress(memberAddress).ok()
        || !m_member.query(u"select korvo_session_renew()"_s).ok()) {
        serverMessage(s.gsMemberServer, m_member);
        return false;
    }
    // Every further connection of this client (messages, partners) goes as the member too.
    m_ctx.SQLConnection2.setSettings(s.login);
    m_ctx.SQLConnectionC.setSettings(s.login);
    const QString baseAddress = m_base.address();
    m_base.setSettings(s.login);
    if (!m_base.openAddress(baseAddress).ok()) {
        serverMessage(s.gsBaseHost, m_base);
        return false;
    }
    return true;
}

SignInOutcome SignInFlow::attempt(const SignInEntry &entry)
{
    SignInState &s = m_ctx.signIn;

    // An attempt that got past the member password left the connections as the member; every
    // attempt starts over at the gate.
    backToGate();
    TurnWaitShown turnWait{&m_base, &m_member};
    if (!connectBase()) {
        serverMessage(m_settings.baseHost, m_base);
        return {};
    }
    auto info = m_base.query(u"select korvo_gate_server_address($1)"_s, {m_settings.baseHost});
    s.gsBaseDbAddress = info.ok() && info->rowCount() > 0 ? info->text(0, 0) : QString();

    auto central = m_base.query(u"select korvo_gate_member_server($1)"_s, {entry.mid});
    s.gsMemberServer = central.ok() && central->rowCount() > 0 ? central->text(0, 0) : QString();
    if (s.gsMemberServer.trimmed().isEmpty()) {
        showMessage(u" 회원 ID 를 찾을 수 없습니다. 회원 ID 를 확인하십시오."_s);
        return {};
    }

    if (!connectMember()) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }

    bool inner = !m_hooks.createDataModule || m_hooks.createDataModule();
    if (inner) {
        s.gsWorkDir = u"C:\\KORVO"_s;
        s.gsServerDate = m_hooks.serverDate ? m_hooks.serverDate() : QString();
        inner = !s.gsServerDate.isEmpty() && WorkFolder::ensureFolder(s.gsWorkDir)
                && WorkFolder::ensureFolder(s.gsWorkDir + u"\\REPORT"_s);
    }
    if (!inner) {
        showMessage(u" 서버가 연결되지 않습니다.("_s + s.gsMemberServer + u":내부) "_s + u"\r\r"_s
                    + u" 잠시후 다시 시도해 주십시오."_s);
        return {};
    }

    // The member password is checked by the gate on the server, which counts failures per
    // client address and id; only then does the client sign in, under the session login the
    // gate issued for this sign-in (kept in memory, never stored).
    auto check = m_member.query(
        u"select state, login, password, opens from korvo_gate_member_check($1, $2)"_s,
        {entry.mid, entry.mpw});
    if (!check.ok() || check->rowCount() == 0) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }
    const QString state = fieldText(check.value(), 0, u"state"_s);
    if (const QString locked = signInLockText(state, fieldText(check.value(), 0, u"opens"_s));
        !locked.isEmpty()) {
        showMessage(locked);
        SignInOutcome o;
        o.focus = LoginBox::Mpw;
        return o;
    }
    if (state != u"ok"_s) {
        // An unknown id and a wrong password get the same answer.
        SignInOutcome o;
        o.clearMpw = true;
        o.focus = LoginBox::Mpw;
        return failure(true,
                       u"아이디 또는 패스워드가 틀립니다.\r\r대/소문자 구별을 하여주십시오."_s, {},
                       o);
    }
    const bool member = signInAsMember(fieldText(check.value(), 0, u"login"_s),
                                       fieldText(check.value(), 0, u"password"_s));
    // An attempt that does not end signed in ends its session login on both servers before it
    // goes back to the gate: nobody is to use it after this attempt.
    const SignInOutcome outcome = member ? attemptAsMember(entry) : SignInOutcome{};
    if (outcome.result != SignInOutcome::SignedIn)
        endSessionLogin();
    return outcome;
}

void SignInFlow::endSessionLogin()
{
    if (m_member.connected() && m_member.settings().user != m_gate.user) {
        // A connection cut here leaves the login without one: the member's next sign-in ends it.
        [[maybe_unused]] const auto ended = m_member.query(u"select korvo_session_close()"_s);
    }
    backToGate();
}

SignInOutcome SignInFlow::attemptAsMember(const SignInEntry &entry)
{
    SignInState &s = m_ctx.signIn;
    // The member row without its passwords and keys.
    auto member = m_member.query(u"select m.mmsid, m.mchk, "
                                 u"(select e.ename from enter e where e.member_mid = btrim(m.mid) "
                                 u"order by e.ecode limit 1) as ename "
                                 u"from member m where m.mid = $1"_s,
                                 {entry.mid});
    if (!member.ok() || member->rowCount() == 0) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }
    const QString mmsid = fieldText(member.value(), 0, u"mmsid"_s);
    s.gsMasterUserId = mmsid;
    s.gsMasterUserPw.clear();   // never read; windows check a typed text on the server

    s.gsMemberId = entry.mid.trimmed();
    s.gsCompanyName = fieldText(member.value(), 0, u"ename"_s);
    s.gsPrgCode = u"11"_s;

    // The member kind must fit the program: construction companies use the builders' program,
    // material sellers this one.
    const bool builder = fieldText(member.value(), 0, u"mchk"_s) != u"0"_s;
    s.gsSiteWord = builder ? u"현장"_s : u"지점"_s;
    QString refusal;
    if (builder && m_settings.programFile == u"KORVO.EXE"_s) {
        refusal = u"건설사로 등록된 회원은 판매관리 프로그램을 사용하실 수 없습니다."_s + u"\r\r"_s
                  + u"건설사용 자재관리 프로그램은 (주)제림 홈페이지에서 내려받아 사용하십시오."_s;
    } else if (!builder && m_settings.programFile == u"HALV.EXE"_s) {
        refusal =
            u"자재 판매상으로 등록된 회원은 자재관리 프로그램을 사용하실 수 없습니다."_s + u"\r\r"_s
            + u"자재 판매상용 판매관리 프로그램은 (주)제림 홈페이지에서 내려받아 사용하십시오."_s;
    }
    if (!refusal.isEmpty()) {
        showMessage(refusal + u"\r\r"_s + u"프로그램을 종료합니다."_s);
        return SignInOutcome{SignInOutcome::Cancel};
    }

    s.gbAdminLogin = false;
    if (!loadSettingsRow()) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }

    WorkFolder::ensureFolder(u"C:\\korvo\\Temp\\"_s);
    protectLoginKeyFile();
    IniFile keys(loginKeyFilePath());
    s.gsUserPhone.clear();

    auto user = m_member.query(u"select 1 from puser where member_mid = $1 and puid = $2"_s,
                               {s.gsMemberId, entry.puid});
    if (!user.ok()) {
        serverMessage(s.gsMemberServer, m_member);
        return {};
    }
    if (user->rowCount() > 0)
        return userSignIn(entry, keys);
    return masterSignIn(entry, mmsid, keys);
}

}   // namespace korvo
