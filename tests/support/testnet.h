#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/data/serversettings.h"
#include "tests/support/deadline.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

struct pg_conn;

namespace korvo {
class Connection;
}

namespace korvo::test {

class PgSession;

// Where the local server network runs and how to reach it (from the run folder's korvo.ini).
struct NetSettings
{
    QString dir;            // run folder of server/netctl
    QString settingsFile;   // korvo.ini in the run folder: the client's settings for this network
    QString base;           // address of the base/central server
    QString member1;        // address of member server 1
    QString member2;        // address of member server 2
    QString baseDomain = QStringLiteral("korvo-base");   // serverinfo.appdomain of each server
    QString member1Domain = QStringLiteral("korvo-m1");
    QString member2Domain = QStringLiteral("korvo-m2");
    int port = 5432;
    QString dbname;
    QString user;   // the maintenance login of fixture.ini (every right, no row limits)
    QString password;
    QString peerUser;   // the login the servers reach each other with (fixture.ini)
    QString peerPassword;
    QString sslRootCert;   // the network's certificate authority
};

// The running network's settings. Fails the calling test (and returns settings with empty
// addresses) when no network is running; start one with server/netctl start.
const NetSettings &net();

// A libpq connection string for one server of the network, as the maintenance login, over TLS.
QString connectionString(const QString &address);

// Client settings of the network as korvo.ini has them: the gate login, which can only sign in.
ServerSettings gateSettings();
// Client settings under the maintenance login: for tests of the generic data layer on tables of
// their own (the client itself never has this login).
ServerSettings fixtureSettings();
// Client settings under the servers' peer login: for tests of the functions that only another
// server calls (korvo_peer_*).
ServerSettings peerSettings();

// The password that memberLogin gives the roles of test members unless told otherwise.
inline constexpr const char kMemberPassword[] = "Secret1";

// Signs member `mid` in through the gate on the server at `address`, as the client does, and
// answers client settings under the session login the gate issued (valid there and on the base
// server): what the client's connections hold after the sign-in. For the moment of the sign-in
// the member row there holds `password` (made when missing and removed again, or its stored
// password put back), so the member's rows need not exist. Fails the calling test when the
// sign-in fails.
ServerSettings memberLogin(const QString &mid, const QString &address,
                           const QString &password = QString::fromLatin1(kMemberPassword));
// The same through `fixture`, a session of the maintenance login on `address`.
ServerSettings memberLogin(PgSession &fixture, const QString &mid, const QString &address,
                           const QString &password = QString::fromLatin1(kMemberPassword));

// A text that no other test of this run uses: prefix + a counter + the process id, cut to maxLen.
// Tests key their rows with it (member ids, user ids) so that they can run in parallel.
QString uniqueId(const QString &prefix, int maxLen = 10);

// A client address that only this test process uses, one for each pair a, b (0 <= a, b < 4096):
// for sign-in counts and locks that tests running alongside in other processes never touch.
QString trialAddress(int a, int b);
// A LIKE pattern of every sign-in count subject that holds one of this process's trial
// addresses (the address itself or an id '@' it): for a test's cleanup of its own rows.
QString trialSubjects();

// What a fixture stores in a password column for `password`: the server's hash of it (member
// and user passwords, or the master password's), made through `db` once a program; the columns'
// triggers keep a hash as it is. The password as typed when the server would not hash it.
enum class PasswordKind { Plain, Master };
QString storedPassword(PgSession &db, const QString &password,
                       PasswordKind kind = PasswordKind::Plain);

// Opens `conn` to the server at `address` as member `mid`'s session login (memberLogin): what
// the client's connection is after that member signed in.
bool openAsMember(Connection &conn, const QString &mid, const QString &address);

// A plain libpq session for fixtures: set up and read back rows without the code under test.
class PgSession
{
public:
    explicit PgSession(const QString &address);
    // A session under a login of the client's settings (a session login from memberLogin).
    PgSession(const QString &address, const ServerSettings &login);
    ~PgSession();
    // The superuser of one server of the network ("base", "member1", "member2") through the
    // server's own socket in the run folder: for what no login of the network may do (standing
    // in for a server set up without part of its guards).
    static std::unique_ptr<PgSession> superuser(const QString &server);
    PgSession(const PgSession &) = delete;
    PgSession &operator=(const PgSession &) = delete;

    bool ok() const;
    QString error() const { return m_error; }

    // Runs one statement with text parameters ($1, $2, ...; std::nullopt is NULL).
    // Returns the rows as text (NULL as a null QString); on error returns {} and keeps error().
    QList<QStringList> query(const QString &sql, const QList<std::optional<QString>> &params = {});
    bool exec(const QString &sql, const QList<std::optional<QString>> &params = {});
    // Runs each statement as a transaction of its own, as exec one after the other would, but
    // sends them all at once (one wait for the server instead of one each). False when one
    // failed; error() holds the last failure.
    bool execEach(const QStringList &statements, const QList<std::optional<QString>> &params = {});
    // First column of the first row, or a null QString.
    QString value(const QString &sql, const QList<std::optional<QString>> &params = {});

private:
    struct Conninfo
    {
        QByteArray text;
    };
    explicit PgSession(const Conninfo &conninfo);

    pg_conn *m_conn = nullptr;
    QString m_error;
};

// Clears, on the server behind `db`, a high count of failures of the address `db` reaches it
// from (this machine's own address, which every test program signs in from): what each test
// program does at its start. Counts and locks of other addresses stay as they are.
void clearOwnAddressFailures(PgSession &db);
// Takes back, on the server behind `db`, `n` failures that a test counted against this
// machine's own address on purpose (a flood of wrong checks), so that they lock nothing for
// test programs running alongside.
void forgetOwnAddressFailures(PgSession &db, int n);
// Keeps, while it lives, clearOwnAddressFailures of test programs starting alongside from
// clearing the count at the server at `address` (they wait): for a test that reads this
// machine's own address's count before and after a check.
class OwnAddressCountHold
{
public:
    explicit OwnAddressCountHold(const QString &address);
    bool ok() const { return m_ok; }

private:
    PgSession m_db;
    bool m_ok = false;
};

// Waits, through `db`, until a session of `role` stands at the trial stop `step` of the
// cross-server steps (korvo.test_hold; a LIKE pattern, e.g. "settle\_listed:%"). False when
// none got there.
bool waitAtHold(PgSession &db, const QString &role, const QString &step);

// Ends, through `db`, the session of `role` that stands at a trial stop of the cross-server
// steps (korvo.test_hold; `step` a LIKE pattern as for waitAtHold); waits for it to get there
// and for its transaction to be gone. False when it never got there or would not end. A login
// that other tests share (the gate) names its step, so that no other test's session is ended.
bool endSessionAtHold(PgSession &db, const QString &role,
                      const QString &step = QStringLiteral("%"));

// Ends, through `db`, the server session behind the client connection `conn`, as a killed
// backend or a server going down does, without telling the client; waits until the session is
// gone and the client's socket holds the server's goodbye. Safe inside conn.beforeSend (it
// sends nothing on conn). False when the session would not end.
bool endSessionOf(PgSession &db, const Connection &conn);

// Runs server/netctl of the source tree with the given arguments ("stopone", "member1") on the
// test's network; fails the calling test when it fails or does not end in time (`usual` on a
// quiet machine, see slowMachineDeadline).
void netctl(const QStringList &args, std::chrono::milliseconds usual = std::chrono::seconds(60));
// The same with the durable servers' settings: without the suite's KORVO_NET_UNSAFE_FAST.
void netctlDurable(const QStringList &args,
                   std::chrono::milliseconds usual = std::chrono::seconds(60));

// server/netctl check for the given members (none: the whole network): its exit status and
// what it printed; -1 and what it waited for when it did not end in time.
std::pair<int, QString> netctlCheck(const QStringList &members);

// What the connection pool beside server `server` ("base", "member1", "member2") shows on its
// console for `command` ("show clients", "show pools"): one row a map of column to value. Fails
// the calling test, and answers nothing, when the pool does not answer.
QList<QHash<QString, QString>> poolShow(const QString &server, const QString &command);

// Stops one server of the network ("member1") for its lifetime, as an outage; restart() starts
// it again before that. A test that uses it stops a server others use: it runs alone.
class StoppedServer
{
public:
    explicit StoppedServer(const QString &name);
    ~StoppedServer();
    StoppedServer(const StoppedServer &) = delete;
    StoppedServer &operator=(const StoppedServer &) = delete;
    void restart();

private:
    QString m_name;
    bool m_stopped = true;
};

// Runs one server of the network ("member1") durable for its lifetime, whatever the suite's
// KORVO_NET_UNSAFE_FAST: netctl startone writes PostgreSQL's own settings for fsync,
// synchronous_commit and full_page_writes and reloads it. start() starts it so again (after a
// crash); the end gives it the suite's settings back. Fails the calling test when a new session
// does not see the settings. A test that uses it slows a server others use: it runs alone.
class DurableServer
{
public:
    explicit DurableServer(const QString &name);
    ~DurableServer();
    DurableServer(const DurableServer &) = delete;
    DurableServer &operator=(const DurableServer &) = delete;
    void start();

private:
    QString m_name;
};

// Far parts that the transaction `txid` of the server behind `origin` left prepared at the
// server behind `far` (0 once they are settled). Counts only that transaction's parts, so tests
// running alongside with parts of their own in flight do not change the answer. -1 without a
// txid.
int preparedPartsOf(PgSession &far, PgSession &origin, const QString &txid);

// Member rows of the central database: each member id with its application-server host (''
// for a member without one). False when the server refused a row (see base.error()).
bool addCentralMembers(PgSession &base, const QList<std::pair<QString, QString>> &members);

}   // namespace korvo::test
