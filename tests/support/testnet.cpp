/*
 * Connects test programs to the local server network: it reads where the servers listen and which
 * logins to use, opens libpq sessions on them, and starts, stops or checks servers through the
 * netctl script. Everything rests on net(), which loads the settings on its first call; connection
 * strings, server settings and sessions are derived from them. A member's login is obtained as the
 * client gets it, by asking the gate function on a member server and then renewing the session
 * login, after which the code waits until that connection has ended. The remaining helpers hold
 * back, end or look into server sessions, and clear the counts of failed sign-ins that test
 * programs share through their common address.
 */
#include "tests/support/testnet.h"
#include "tests/support/gatelogin.h"

#include "platform/data/connection.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <libpq-fe.h>

#include <poll.h>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo::test {

namespace {

// Finds the network's folder: KORVO_NET_DIR wins when it is set, even to an empty text; otherwise
// the netctl script of the source folder is asked. The result is empty when the script prints
// nothing in time, and load() then finds no settings file.
QString runFolder()
{
    const auto env = QProcessEnvironment::systemEnvironment();
    if (env.contains(u"KORVO_NET_DIR"_s))
        return env.value(u"KORVO_NET_DIR"_s);
    const QString source =
        env.value(u"KORVO_SOURCE_DIR"_s, QStringLiteral(KORVO_DEFAULT_SOURCE_DIR));
    QProcess netctl;
    netctl.start(source + u"/server/netctl"_s, {u"dir"_s});
    netctl.waitForFinished(int(slowMachineDeadline(std::chrono::seconds(5)).count()));
    return QString::fromUtf8(netctl.readAllStandardOutput()).trimmed();
}

// Without a settings file the result holds just the folder and the file's path. The empty `base`
// is the sign of a network that does not run, and net() tests it before it opens a session.
NetSettings load()
{
    NetSettings s;
    s.dir = runFolder();
    s.settingsFile = s.dir + u"/korvo.ini"_s;
    if (!QFileInfo::exists(s.settingsFile)) {
        std::fprintf(stderr, "no server network at %s: run server/netctl start\n",
                     qPrintable(s.dir));
        return s;
    }
    QSettings ini(s.settingsFile, QSettings::IniFormat);
    s.base = ini.value(u"net/base"_s).toString();
    s.member1 = ini.value(u"net/member1"_s).toString();
    s.member2 = ini.value(u"net/member2"_s).toString();
    s.port = ini.value(u"database/port"_s, 5432).toInt();
    s.dbname = ini.value(u"database/dbname"_s).toString();
    s.sslRootCert = ini.value(u"database/sslrootcert"_s).toString();
    QSettings fixture(s.dir + u"/fixture.ini"_s, QSettings::IniFormat);
    s.user = fixture.value(u"fixture/user"_s).toString();
    s.password = fixture.value(u"fixture/password"_s).toString();
    s.peerUser = fixture.value(u"peer/user"_s).toString();
    s.peerPassword = fixture.value(u"peer/password"_s).toString();
    return s;
}

// Quotes a value for a libpq connection string. Backslashes are doubled before the quotes are
// escaped, since the other order would double the backslash put before a quote: a'b\c becomes
// 'a\'b\\c'.
QString quoted(const QString &v)
{
    QString out = v;
    out.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
    return u"'"_s + out + u"'"_s;
}

}   // namespace

const NetSettings &net()
{
    // Loaded once a program, so a network started or moved later is not noticed by a program that
    // already called this.
    static const NetSettings settings = load();
    // Every test program signs in from this machine's address, and some fail passwords on
    // purpose: each starts with a high count of the address's failures cleared, so that the
    // programs of a run do not add up to the address's lock between them.
    static bool cleared = false;
    if (!cleared && !settings.base.isEmpty()) {
        // Set before the sessions open: the constructor of PgSession asks connectionString(),
        // which calls net() again, and that inner call must find the clearing marked as begun or
        // it would recurse without end.
        cleared = true;
        for (const QString &address : {settings.base, settings.member1, settings.member2}) {
            PgSession db(address);
            clearOwnAddressFailures(db);
        }
    }
    return settings;
}

QString connectionString(const QString &address)
{
    const NetSettings &s = net();
    // The texts go in by one call of arg(), which fills the markers in a single pass, so a
    // password that contains "%1" stays as it is. The address goes in unquoted and must be a plain
    // host name; verify-full also wants it to match the server's certificate.
    return u"host=%1 port=%2 dbname=%3 user=%4 password=%5 connect_timeout=60 "
           u"sslmode=verify-full sslrootcert=%6"_s.arg(address, QString::number(s.port),
                                                       quoted(s.dbname), quoted(s.user),
                                                       quoted(s.password), quoted(s.sslRootCert));
}

ServerSettings gateSettings()
{
    return ServerSettings::load(net().settingsFile);
}

ServerSettings fixtureSettings()
{
    return gateSettings().withLogin(net().user, net().password);
}

ServerSettings peerSettings()
{
    return gateSettings().withLogin(net().peerUser, net().peerPassword);
}

namespace {

// The gate's member check and the session login's renewal; `given` (a session of the
// maintenance login on `address`, or none) waits for the sign-in's connection to end, and a
// session of its own takes its place when it fails.
ServerSettings gateLoginWith(PgSession *given, const QString &mid, const QString &address,
                             const QString &password)
{
    // The gate's own login opens this connection. It stays open until the function returns, but it
    // runs under another user than the session login and so does not count in the wait below.
    PgSession gate(address, gateSettings());
    const auto rows =
        gate.query(u"select state, login, password from korvo_gate_member_check($1, $2)"_s,
                   {mid, password});
    if (rows.isEmpty() || rows.first().value(0) != u"ok"_s) {
        ADD_FAILURE() << "member " << mid.toStdString() << " cannot sign in on "
                      << address.toStdString() << ": "
                      << (rows.isEmpty() ? gate.error() : rows.first().value(0)).toStdString();
        // The test has failed by now, but the caller still needs a settings object: it gets a
        // login named for what happened, without a password.
        return gateSettings().withLogin(u"no-session"_s, QString());
    }
    // Signed in, the session login makes its copy on the central server, as the client does.
    const ServerSettings login =
        gateSettings().withLogin(rows.first().value(1), rows.first().value(2));
    {
        // The inner block ends this session before the wait starts; kept open, it would itself be
        // the connection that the loop waits for.
        PgSession session(address, login);
        if (session.value(u"select korvo_session_renew()"_s).isEmpty())
            ADD_FAILURE() << "the session login of " << mid.toStdString() << " is not renewed on "
                          << address.toStdString() << ": " << session.error().toStdString();
    }
    // The login is handed over without a connection: its closed one has ended at the server,
    // so that the caller has the login's whole limit of connections.
    // A busy server may refuse the fixture's own connection for a moment: it is opened again
    // rather than read as a count that never falls.
    std::unique_ptr<PgSession> own;
    PgSession *fixture = given;
    // `given` stays the caller's. When it is missing or broken, `own` holds a replacement and
    // `fixture` points to whichever of the two is in use.
    if (!fixture || !fixture->ok()) {
        own = std::make_unique<PgSession>(address);
        fixture = own.get();
    }
    QString last;
    // 6000 rounds with a pause of 10 ms make at least 60 seconds before the wait is given up.
    for (int i = 0; i < 6000; ++i) {
        // string_agg over no rows is NULL, which value() hands back as a null QString, so null
        // means that no connection is left. While one lives, the text lists its process, state and
        // query for the failure message.
        last = fixture->value(u"select string_agg(pid || ' ' || coalesce(state, '') || ' ' || "
                              "coalesce(wait_event, '') || ' ' || left(query, 60), '; ') "
                              "from pg_stat_activity where usename = $1"_s,
                              {login.user});
        // A failed query gives a null value too, so the error has to be empty as well before the
        // null counts as "ended".
        if (last.isNull() && fixture->error().isEmpty())
            return login;
        if (!fixture->ok() || !fixture->error().isEmpty()) {
            last = u"fixture: "_s + fixture->error();
            own = std::make_unique<PgSession>(address);
            fixture = own.get();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the sign-in's connection of " << mid.toStdString()
                  << " did not end: " << last.toStdString();
    return login;
}

}   // namespace

ServerSettings gateLogin(const QString &mid, const QString &address, const QString &password)
{
    return gateLoginWith(nullptr, mid, address, password);
}

// Answers the hash of a password as the server makes it. The lock is held while the server hashes,
// so threads that want the same password wait for the first hash and then find it here.
QString storedPassword(PgSession &db, const QString &password, PasswordKind kind)
{
    // Blowfish at the servers' cost takes tens of milliseconds a hash, and every fixture member
    // stores the same few passwords: each is hashed once a program (a hash of one salt fits
    // the typed password all the same).
    static QMutex mutex;
    static QHash<QString, QString> hashes;
    // The kind is part of the key because the two kinds are hashed by different server functions.
    // It is a number and ends at the first colon, so a password with colons in it cannot be
    // mistaken for another key.
    const QString key = QString::number(int(kind)) + u':' + password;
    QMutexLocker lock(&mutex);
    if (const auto known = hashes.constFind(key); known != hashes.cend())
        return *known;
    const QString hash =
        db.value(kind == PasswordKind::Master ? u"select korvo_hash_master_password($1)"_s
                                              : u"select korvo_hash_password($1)"_s,
                 {password});
    // An empty result is not remembered, so the next call asks the server again.
    if (hash.isEmpty())
        return password;   // stored as typed: the server's trigger hashes it
    hashes.insert(key, hash);
    return hash;
}

// The gate's answer as it stands, without failing the test, for tests that expect a refusal. A row
// has three cells (state, login, password, with NULL as empty text); a failed query gives one cell
// with the error, so check the size before reading the login.
QStringList gateCheck(PgSession &gate, const QString &mid, const QString &pw)
{
    const auto rows = gate.query(u"select state, coalesce(login, ''), coalesce(password, '') "
                                 "from korvo_gate_member_check($1, $2)"_s,
                                 {mid, pw});
    return rows.isEmpty() ? QStringList{gate.error()} : rows.first();
}

// The member row names member server 1 as its server, so the session passed in has to be one on
// that server.
void addSignInMember(PgSession &member1, const QString &mid)
{
    EXPECT_TRUE(member1.exec(u"insert into member(mid, mpw, mchk, mserver) "
                             "values ($1, 'Secret1', '0', $2)"_s,
                             {mid, net().member1Domain}))
        << qPrintable(member1.error());
    EXPECT_TRUE(member1.exec(u"insert into puser(member_mid, puid, pupw, pcuse) "
                             "values ($1, 'KIM1', 'kim1', '0')"_s,
                             {mid}))
        << qPrintable(member1.error());
}

void forgetSignInTries(PgSession &member1, const QString &mid)
{
    // The id may stand anywhere in the subject, so the tries of each subject that contains it are
    // deleted, also those of a longer id around it.
    member1.exec(u"delete from korvo_signin_try where subject like '%' || $1 || '%'"_s, {mid});
}

ServerSettings memberLogin(const QString &mid, const QString &address, const QString &password)
{
    PgSession fixture(address);
    return memberLogin(fixture, mid, address, password);
}

// Works in three steps on one session: put a known password into the member row, sign in through
// the gate, put the row back. The row is changed for that time, so a test should not rely on its
// password during the call.
ServerSettings memberLogin(PgSession &fixture, const QString &mid, const QString &address,
                           const QString &password)
{
    // The member row of `address` holds `password` for the moment of the sign-in: a row made
    // for it is removed again, an existing one gets its stored password back.
    const auto old = fixture.query(u"select coalesce(mpw, '') from member where mid = $1"_s, {mid});
    // Decides both how the password is set and how it is undone. A NULL password is read as an
    // empty text so that the row still tells its existence, and nullif turns the empty text back
    // into NULL afterwards.
    const bool had = !old.isEmpty();
    const QString stored = storedPassword(fixture, password);
    const bool set =
        had ? fixture.exec(u"update member set mpw = $2 where mid = $1"_s, {mid, stored})
            : fixture.exec(u"insert into member(mid, mpw) values ($1, $2)"_s, {mid, stored});
    if (!set) {
        ADD_FAILURE() << "no member row for " << mid.toStdString() << " on "
                      << address.toStdString() << ": " << fixture.error().toStdString();
    }
    // The same session waits for the sign-in's connection to end.
    const ServerSettings login = gateLoginWith(&fixture, mid, address, password);
    // Runs after a failed sign-in as well, since gateLoginWith() reports a failure and returns
    // instead of leaving the test.
    if (had)
        fixture.exec(u"update member set mpw = nullif($2, '') where mid = $1"_s,
                     {mid, old.first().value(0)});
    else
        fixture.exec(u"delete from member where mid = $1"_s, {mid});
    return login;
}

// Joins the prefix, a counter of this program and its process id, both in base 36; 1679616 is 36
// to the fourth, so the process part has at most four digits. The third call with prefix "pa" in
// process 1000 gives "pa" + "2" + "rs" = "pa2rs".
QString uniqueId(const QString &prefix, int maxLen)
{
    static QAtomicInteger<int> counter = 0;
    const int n = counter.fetchAndAddRelaxed(1);
    const QString id = prefix + QString::number(n, 36)
                       + QString::number(QCoreApplication::applicationPid() % 1679616, 36);
    // Cuts from the front, so a short limit costs the prefix first and the counter and process
    // digits, which tell ids apart, go last.
    return id.right(maxLen);
}

// The process id is split over two groups, so programs running side by side get different
// addresses. Process 5000 is 0x1388: its upper part 1 gives 101, its lower twelve bits 388 give
// 1388, and trialAddress(1, 2) is fd6b:101:1388::1001:1002.
QString trialAddress(int a, int b)
{
    // fd6b:<pid>::<a>:<b>, every group but the middle ones non-zero, so that the text is the
    // server's own way of writing the address (host(inet)).
    const qint64 pid = QCoreApplication::applicationPid();
    return u"fd6b:%1:%2::%3:%4"_s.arg(0x100 + (pid >> 12), 0, 16)
        .arg(0x1000 + (pid & 0xfff), 0, 16)
        .arg(0x1000 + a, 0, 16)
        .arg(0x1000 + b, 0, 16);
}

// A LIKE pattern for the subjects that contain a trial address of this program: the address is cut
// after its "::", so process 5000 gives "%fd6b:101:1388::%", whatever the last two groups are.
QString trialSubjects()
{
    const QString address = trialAddress(0, 0);
    return u"%"_s + address.left(address.indexOf(u"::"_s) + 2) + u"%"_s;
}

namespace {
// The advisory lock that a clearing of the own address's count takes alone and a reader of it
// shares.
const QString kOwnAddressLock = u"hashtext('korvo test: own address failures')"_s;
}   // namespace

// Deletes the count of the address this session comes from once it has reached 50; a lower count
// stays. Over a Unix socket inet_client_addr() is NULL and the subject is "local".
void clearOwnAddressFailures(PgSession &db)
{
    // The lock lasts until the transaction ends. Without the begin it would be released as soon as
    // its own statement was done, and the delete would run unprotected, so nothing is tried when
    // the begin fails.
    if (!db.exec(u"begin"_s))
        return;
    db.exec(u"select pg_advisory_xact_lock(%1)"_s.arg(kOwnAddressLock));
    db.exec(u"delete from korvo_signin_try where scope = 'addr' and failures >= 50 "
            "and subject = coalesce(host(inet_client_addr()), 'local')"_s);
    db.exec(u"commit"_s);
}

// Takes back the `n` failures a test caused and leaves those of others: a count of 7 with n = 3
// becomes 4. greatest() keeps it from going below zero when the count was cleared in between.
void forgetOwnAddressFailures(PgSession &db, int n)
{
    if (!db.exec(u"begin"_s))
        return;
    db.exec(u"select pg_advisory_xact_lock(%1)"_s.arg(kOwnAddressLock));
    db.exec(u"update korvo_signin_try set failures = greatest(failures - $1::integer, 0) "
            "where scope = 'addr' and subject = coalesce(host(inet_client_addr()), 'local')"_s,
            {QString::number(n)});
    db.exec(u"commit"_s);
}

OwnAddressCountHold::OwnAddressCountHold(const QString &address)
    : m_db(address)
{
    // A session lock, shared: several holders can exist together, and it lasts as long as the
    // connection in m_db. Until then the two functions above wait when called on another session,
    // so a test that calls them while it keeps this object blocks itself.
    m_ok = m_db.exec(u"select pg_advisory_lock_shared(%1)"_s.arg(kOwnAddressLock));
}

PgSession::PgSession(const QString &address)
    : PgSession(Conninfo{connectionString(address).toUtf8()})
{ }

bool openAsMember(Connection &conn, const QString &mid, const QString &address)
{
    // The settings of `conn` are replaced and stay so, also when the connection then fails.
    conn.setSettings(memberLogin(mid, address));
    const bool opened = conn.openAddress(address).ok();
    if (!opened)
        ADD_FAILURE() << "member " << mid.toStdString()
                      << " cannot connect: " << conn.lastError().message.toStdString();
    return opened;
}

PgSession::PgSession(const QString &address, const ServerSettings &login)
    : PgSession(Conninfo{login.connectionString(address).toUtf8()})
{ }

// A failed connection still leaves a handle, from which ok() and the queries read the state. Check
// ok() after construction, since nothing is thrown.
PgSession::PgSession(const Conninfo &conninfo)
{
    m_conn = PQconnectdb(conninfo.text.constData());
    if (PQstatus(m_conn) != CONNECTION_OK)
        m_error = QString::fromUtf8(PQerrorMessage(m_conn));
    else
        PQsetClientEncoding(m_conn, "UTF8");
}

// libpq takes a host that begins with a slash as the folder of a Unix socket, so this reaches the
// server named by its folder in the network without TLS or a password in the string.
std::unique_ptr<PgSession> PgSession::superuser(const QString &server)
{
    const NetSettings &s = net();
    const QString conninfo = u"host=%1 port=%2 dbname=%3 user=postgres connect_timeout=60"_s.arg(
        quoted(s.dir + u"/"_s + server + u"/sock"_s), QString::number(s.port), quoted(s.dbname));
    return std::unique_ptr<PgSession>(new PgSession(Conninfo{conninfo.toUtf8()}));
}

PgSession::~PgSession()
{
    PQfinish(m_conn);
}

bool PgSession::ok() const
{
    return PQstatus(m_conn) == CONNECTION_OK;
}

namespace {

// libpq's parameter array, pointing into UTF-8 copies of the values; a null stays SQL NULL.
struct PgParams
{
    // NULL and the empty text have to stay apart: a missing value gives a null pointer, an empty
    // one a pointer to a terminating zero. The pointers are good as long as `texts` lives, so keep
    // the object until libpq has taken the parameters.
    explicit PgParams(const QList<std::optional<QString>> &params)
    {
        texts.reserve(params.size());
        for (const auto &p : params) {
            texts.push_back(p ? p->toUtf8() : QByteArray());
            pointers.push_back(p ? texts.back().constData() : nullptr);
        }
    }
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
};

}   // namespace

// Runs one statement and returns its rows as texts. An empty list can mean no rows, a command
// without rows or a failure; error() tells them apart, as it is cleared on success and set on
// failure. Parameters carry no types, so a statement casts where the server cannot infer one, as
// in $1::int.
QList<QStringList> PgSession::query(const QString &sql, const QList<std::optional<QString>> &params)
{
    const PgParams values(params);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_error = QString::fromUtf8(PQerrorMessage(m_conn));
        return {};
    }
    PGresult *res = PQexecParams(m_conn, sql.toUtf8().constData(), int(values.pointers.size()),
                                 nullptr, values.pointers.data(), nullptr, nullptr, 0);
    QList<QStringList> rows;
    const auto status = PQresultStatus(res);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        m_error = QString::fromUtf8(PQresultErrorMessage(res));
        PQclear(res);
        return {};
    }
    m_error.clear();
    for (int r = 0; r < PQntuples(res); ++r) {
        QStringList row;
        // SQL NULL becomes a null QString and an empty text an empty one that is not null; the
        // wait in gateLoginWith() depends on this difference.
        for (int c = 0; c < PQnfields(res); ++c)
            row << (PQgetisnull(res, r, c) ? QString() : QString::fromUtf8(PQgetvalue(res, r, c)));
        rows << row;
    }
    PQclear(res);
    return rows;
}

bool PgSession::exec(const QString &sql, const QList<std::optional<QString>> &params)
{
    query(sql, params);
    return m_error.isEmpty();
}

// Sends the statements in one go by libpq's pipeline mode and reads the answers afterwards, which
// saves a round trip for each. The same parameters go with each statement, so each has to use all
// of them.
bool PgSession::execEach(const QStringList &statements, const QList<std::optional<QString>> &params)
{
    const PgParams values(params);
    if (PQstatus(m_conn) != CONNECTION_OK || !PQenterPipelineMode(m_conn)) {
        m_error = QString::fromUtf8(PQerrorMessage(m_conn));
        return false;
    }
    m_error.clear();
    // A sync after each statement: each commits, or fails, on its own.
    int sent = 0;
    for (const QString &sql : statements) {
        if (!PQsendQueryParams(m_conn, sql.toUtf8().constData(), int(values.pointers.size()),
                               nullptr, values.pointers.data(), nullptr, nullptr, 0)
            || !PQpipelineSync(m_conn)) {
            m_error = QString::fromUtf8(PQerrorMessage(m_conn));
            break;
        }
        ++sent;
    }
    // Each statement's result, its end, then its sync.
    int ends = 0;
    // Counts syncs, not results, because a sync comes back for a failed statement too. Two
    // statements give result, end, sync, result, end, sync, and the loop stops at the second sync.
    // After several failures m_error keeps the last one.
    for (int synced = 0; synced < sent && PQstatus(m_conn) == CONNECTION_OK;) {
        PGresult *res = PQgetResult(m_conn);
        // One end follows each statement's result; two in a row: nothing more will come.
        if (!res) {
            if (++ends > 1)
                break;
            continue;
        }
        ends = 0;
        const auto status = PQresultStatus(res);
        if (status == PGRES_PIPELINE_SYNC)
            ++synced;
        else if (status == PGRES_FATAL_ERROR)
            m_error = QString::fromUtf8(PQresultErrorMessage(res));
        PQclear(res);
    }
    PQexitPipelineMode(m_conn);
    return m_error.isEmpty();
}

// Null for no row, for a NULL and for a failed query alike; callers that must tell them apart look
// at error() as well.
QString PgSession::value(const QString &sql, const QList<std::optional<QString>> &params)
{
    const auto rows = query(sql, params);
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

// Each row is committed by its own statement, so the members added before a failure stay. An empty
// server name is stored as NULL.
bool addCentralMembers(PgSession &base, const QList<std::pair<QString, QString>> &members)
{
    for (const auto &[mid, server] : members) {
        if (!base.exec(u"insert into member(mid, mserver) values ($1, nullif($2, ''))"_s,
                       {mid, server}))
            return false;
    }
    return true;
}

// A session reaches a trial stop, or ends, within seconds on an idle machine.
constexpr std::chrono::milliseconds kSessionDeadline =
    slowMachineDeadline(std::chrono::seconds(30));

bool waitAtHold(PgSession &db, const QString &role, const QString &step)
{
    const auto deadline = std::chrono::steady_clock::now() + kSessionDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        // The doubled backslash reaches the server as one, which makes LIKE read the underscore as
        // itself instead of as any character.
        if (db.value(u"select count(*) from pg_stat_activity where usename = $1 "
                     "and application_name like 'korvo\\_hold:' || $2"_s,
                     {role, step})
            != u"0"_s)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Ends one session of `role` that has stopped at `step`. One deadline covers both waits, the one
// for the session to arrive and the one for it to go.
bool endSessionAtHold(PgSession &db, const QString &role, const QString &step)
{
    const auto deadline = std::chrono::steady_clock::now() + kSessionDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        const QString pid = db.value(u"select pid::text from pg_stat_activity where usename = $1 "
                                     "and application_name like 'korvo\\_hold:' || $2 limit 1"_s,
                                     {role, step});
        if (!pid.isEmpty()) {
            if (db.value(u"select pg_terminate_backend($1::int)::text"_s, {pid}) != u"true"_s)
                return false;
            // pg_terminate_backend answers once the signal is sent, not when the session has
            // ended, so its row has to be watched until it is gone.
            while (std::chrono::steady_clock::now() < deadline) {
                if (db.value(u"select count(*) from pg_stat_activity where pid = $1::int"_s, {pid})
                    == u"0"_s)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Process ids belong to one server, so `db` must be a session on the same server as `conn`, under
// a login that may end the other's session.
bool endSessionOf(PgSession &db, const Connection &conn)
{
    if (!conn.handle())
        return false;
    const QString pid = QString::number(PQbackendPID(conn.handle()));
    if (db.value(u"select pg_terminate_backend($1::int)::text"_s, {pid}) != u"true"_s)
        return false;
    bool gone = false;
    const auto deadline = std::chrono::steady_clock::now() + kSessionDeadline;
    while (!gone && std::chrono::steady_clock::now() < deadline) {
        gone = db.value(u"select count(*) from pg_stat_activity where pid = $1::int"_s, {pid})
               == u"0"_s;
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The server's session is gone, but its closing may still be on the way. The socket turns
    // readable when that arrives, so after a true result the next use of `conn` meets the broken
    // connection.
    pollfd p{PQsocket(conn.handle()), POLLIN, 0};
    return gone && ::poll(&p, 1, int(slowMachineDeadline(std::chrono::seconds(5)).count())) == 1;
}

namespace {

// The ASSERTs leave this function and not the test that called it; a caller that cannot go on has
// to check for a failure itself. KORVO_SOURCE_DIR must be set here, as there is no default such as
// runFolder() has.
void runNetctl(const QStringList &args, std::chrono::milliseconds usual,
               const QProcessEnvironment &env)
{
    const QString root = env.value(u"KORVO_SOURCE_DIR"_s);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(root + u"/server/netctl"_s, args);
    const auto deadline = slowMachineDeadline(usual);
    ASSERT_TRUE(p.waitForFinished(int(deadline.count())))
        << "netctl " << qPrintable(args.join(u' ')) << " did not end within "
        << deadline.count() / 1000 << " s";
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
}

}   // namespace

void netctl(const QStringList &args, std::chrono::milliseconds usual)
{
    runNetctl(args, usual, QProcessEnvironment::systemEnvironment());
}

// Takes KORVO_NET_UNSAFE_FAST out of the script's environment alone; the test program's own
// environment keeps it.
void netctlDurable(const QStringList &args, std::chrono::milliseconds usual)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"KORVO_NET_UNSAFE_FAST"_s);
    runNetctl(args, usual, env);
}

// Returns the exit code with the output, errors after the normal text, and leaves the judgement to
// the caller. -1 stands for a check that did not end in time.
std::pair<int, QString> netctlCheck(const QStringList &members)
{
    const QString root = QProcessEnvironment::systemEnvironment().value(u"KORVO_SOURCE_DIR"_s);
    QProcess p;
    p.start(root + u"/server/netctl"_s, QStringList{u"check"_s} + members);
    // At rest it answers in seconds; while members send, it waits up to a minute for parts in
    // doubt to be decided before its second read.
    const auto deadline = slowMachineDeadline(std::chrono::seconds(90));
    if (!p.waitForFinished(int(deadline.count())))
        return {-1, u"netctl check did not end within %1 s (waited for its exit)"_s.arg(
                        deadline.count() / 1000)};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

StoppedServer::StoppedServer(const QString &name)
    : m_name(name)
{
    netctl({u"stopone"_s, m_name});
}

StoppedServer::~StoppedServer()
{
    restart();
}

void StoppedServer::restart()
{
    // The flag is cleared before the start, so a test may restart the server itself and the
    // destructor then does nothing.
    if (std::exchange(m_stopped, false))
        netctl({u"startone"_s, m_name});
}

DurableServer::DurableServer(const QString &name)
    : m_name(name)
{
    start();
}

DurableServer::~DurableServer()
{
    // Starts it with the program's unchanged environment, so a KORVO_NET_UNSAFE_FAST that is set
    // there takes effect again.
    netctl({u"startone"_s, m_name});
}

void DurableServer::start()
{
    netctlDurable({u"startone"_s, m_name});
    // The reload reaches the server a moment after netctl returns: new sessions take it then.
    const QString durable = u"on|on|on"_s;
    const QString sql = u"select current_setting('fsync') || '|'"
                        " || current_setting('synchronous_commit') || '|'"
                        " || current_setting('full_page_writes')"_s;
    const auto deadline =
        std::chrono::steady_clock::now() + slowMachineDeadline(std::chrono::seconds(1));
    QString seen = PgSession::superuser(m_name)->value(sql);
    // Each round opens a new session, since the settings are judged by what a new session sees.
    // The wait ends early once all three are on; otherwise the EXPECT below shows the last values
    // seen.
    while (seen != durable && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        seen = PgSession::superuser(m_name)->value(sql);
    }
    EXPECT_EQ(seen, durable) << "fsync|synchronous_commit|full_page_writes of "
                             << qPrintable(m_name);
}

// Asks the console of the server's PgBouncer, reached through its own socket folder, and returns
// each row by column name. A NULL reads as an empty text here, unlike in PgSession::query().
QList<QHash<QString, QString>> poolShow(const QString &server, const QString &command)
{
    const NetSettings &s = net();
    const QString conninfo =
        u"host=%1 port=6432 dbname=pgbouncer user=%2 password=%3 connect_timeout=60"_s.arg(
            quoted(s.dir + u"/"_s + server + u"/pool"_s), quoted(s.peerUser),
            quoted(s.peerPassword));
    PGconn *conn = PQconnectdb(conninfo.toUtf8().constData());
    // The console speaks the simple protocol only.
    PGresult *res =
        PQstatus(conn) == CONNECTION_OK ? PQexec(conn, command.toUtf8().constData()) : nullptr;
    QList<QHash<QString, QString>> rows;
    // PQresultStatus reads a null result as a fatal error and PQclear accepts one, so a failed
    // connection takes this same path.
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        ADD_FAILURE() << "the pool of " << server.toStdString() << " does not answer \""
                      << command.toStdString() << "\": " << PQerrorMessage(conn);
    } else {
        for (int r = 0; r < PQntuples(res); ++r) {
            QHash<QString, QString> row;
            for (int c = 0; c < PQnfields(res); ++c)
                row.insert(QString::fromUtf8(PQfname(res, c)),
                           QString::fromUtf8(PQgetvalue(res, r, c)));
            rows << row;
        }
    }
    PQclear(res);
    PQfinish(conn);
    return rows;
}

// Counts the prepared transactions on `far` that belong to transaction `txid` of `origin`;
// `origin` is asked just for its own part of the name.
int preparedPartsOf(PgSession &far, PgSession &origin, const QString &txid)
{
    if (txid.isEmpty())
        return -1;   // no transaction to look for: never "nothing left"
    // The closing colon keeps transaction 12 from matching the parts of 123.
    const QString prefix = origin.value(u"select korvo_xfer_origin() || $1 || ':'"_s, {txid});
    return far
        .value(u"select count(*) from pg_prepared_xacts where starts_with(gid, $1)"_s, {prefix})
        .toInt();
}

}   // namespace korvo::test
