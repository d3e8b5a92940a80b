/*
 * Covers the way from a settings file to a working session, and how errors and transactions behave
 * on it. ServerSettings reads the file and describes through problem() what makes it unusable; a
 * Connection turns a host name into an address from those settings, or through its resolver if
 * they do not know it, and then connects over TLS. WorkUnit puts a transaction around the
 * statements run on a connection, whether they are sent directly or through a ClientDataSet. Rows
 * written by these tests are checked through db, a separate session, which sees committed data
 * alone.
 */
#include "datafixture.h"

#include "platform/data/clientdataset.h"
#include "platform/data/workunit.h"

#include <QFile>
#include <libpq-fe.h>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using korvo::Connection;

TEST_F(DataTest, SettingsComeFromTheClientFile)
{
    // The client's file holds the gate login and the network's certificate authority only.
    const korvo::ServerSettings s = korvo::test::gateSettings();
    EXPECT_EQ(s.dbname, u"ubo"_s);
    EXPECT_EQ(s.user, u"korvo_gate"_s);
    EXPECT_FALSE(s.password.isEmpty());
    EXPECT_EQ(s.sslMode, u"verify-full"_s);
    EXPECT_FALSE(s.sslRootCert.isEmpty());
    // An empty text from problem() means that the settings can be used.
    EXPECT_TRUE(s.problem().isEmpty()) << qPrintable(s.problem());
    EXPECT_EQ(s.baseHost, u"korvo-base"_s);
    EXPECT_EQ(s.backupHost, u"korvo-base-backup"_s);
    // The host name is looked up without regard to letter case.
    EXPECT_EQ(s.addressOf(u"KORVO-BASE"_s), korvo::test::net().base);
    // This sets the variable for the whole process, so tests that run later see it too.
    qputenv("KORVO_SETTINGS", korvo::test::net().settingsFile.toUtf8());
    EXPECT_EQ(korvo::ServerSettings::defaultFile(), korvo::test::net().settingsFile);
    EXPECT_EQ(korvo::ServerSettings::load().port, s.port);
}

TEST_F(DataTest, HostNamesResolveThroughSettingsThenTheResolver)
{
    Connection base(settings());
    // This name is listed in the settings, so no resolver is needed.
    ASSERT_TRUE(base.openHost(u"korvo-base"_s).ok()) << qPrintable(base.lastError().message);
    EXPECT_TRUE(base.connected());
    EXPECT_EQ(base.address(), korvo::test::net().base);

    // A member server's host name is unknown to the settings: the resolver answers it.
    Connection member(settings());
    const korvo::Result<void> unknown = member.openHost(u"korvo-m2"_s);
    EXPECT_FALSE(unknown.ok());
    EXPECT_FALSE(member.connected());
    EXPECT_TRUE(member.lastError().message.contains(u"korvo-m2"_s));
    // A resolver answers with either an address or an error. This one knows a single name and
    // refuses the others.
    member.setResolver([](const QString &host) -> korvo::Result<QString> {
        if (host == u"korvo-m2"_s)
            return korvo::test::net().member2;
        return korvo::DbError::client(u"no such server"_s);
    });
    // The same object is opened again after its failed attempt; with the resolver in place the
    // earlier error does not stand in the way.
    ASSERT_TRUE(member.openHost(u"korvo-m2"_s).ok());
    EXPECT_EQ(member.address(), korvo::test::net().member2);

    member.close();
    EXPECT_FALSE(member.connected());
    // No host is passed, so the connection has to remember after close() where it was connected.
    ASSERT_TRUE(member.reconnect().ok());
    EXPECT_TRUE(member.connected());
}

TEST_F(DataTest, MemberServersResolveThroughTheCentralServerinfo)
{
    Connection member(settings());
    // The address comes from the central server, so this test needs two servers running: the
    // central one for the lookup and the member server for the session.
    member.setResolver(Connection::centralResolver(settings()));
    ASSERT_TRUE(member.openHost(korvo::test::net().member1Domain).ok())
        << qPrintable(member.lastError().message);
    EXPECT_EQ(member.address(), korvo::test::net().member1);
    // resolve() looks the name up without opening anything, and the failure names the host that
    // was asked for.
    const auto unknown = member.resolve(u"korvo-nowhere"_s);
    EXPECT_FALSE(unknown.ok());
    EXPECT_TRUE(unknown.error().message.contains(u"korvo-nowhere"_s));
}

TEST_F(DataTest, ServerErrorsKeepTheirStateAndText)
{
    // The misspelled keyword gives 42601, PostgreSQL's state for a syntax error. The result and
    // lastError() both carry it, so a caller may use either.
    const auto bad = conn.exec(u"selec 1"_s);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().sqlState, u"42601"_s);
    EXPECT_EQ(conn.lastError().sqlState, u"42601"_s);
    EXPECT_TRUE(conn.lastError().message.contains(u"selec"_s));

    Connection down(settings());
    const auto refused = down.openAddress(u"127.0.0.1"_s);   // nothing listens there for ubo
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(down.lastError().message.isEmpty());
    // A query on a connection that did not open gives back an error in its result, like other
    // failures.
    EXPECT_FALSE(down.query(u"select 1"_s).ok());
}

TEST_F(DataTest, PipelineRunsManyStatementsInOneRoundTrip)
{
    const long long before = conn.roundTrips();
    // Each statement brings its own parameters. An invalid QVariant is sent as NULL, so the third
    // answer is t, PostgreSQL's text for true.
    const auto r = conn.pipeline({{u"select $1::int + 1"_s, {41}},
                                  {u"select upper($1)"_s, {u"가a"_s}},
                                  {u"select $1::text is null"_s, {QVariant()}}});
    ASSERT_TRUE(r.ok()) << qPrintable(r.error().message);
    EXPECT_EQ(conn.roundTrips() - before, 1);
    EXPECT_EQ(r.value()[0].text(0, 0), u"42"_s);
    EXPECT_EQ(r.value()[1].text(0, 0), u"가A"_s);
    EXPECT_EQ(r.value()[2].text(0, 0), u"t"_s);

    // 22012 is division by zero. After a failed statement the server skips the rest of the
    // pipeline, so the call returns one error for the whole batch.
    const auto failed =
        conn.pipeline({{u"select 1"_s, {}}, {u"select 1/0"_s, {}}, {u"select 3"_s, {}}});
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().sqlState, u"22012"_s);
    EXPECT_TRUE(conn.query(u"select 1"_s).ok());   // the connection is usable afterwards
}

TEST_F(DataTest, WorkUnitFailingHalfWayLeavesNothingBehind)
{
    {
        korvo::WorkUnit unit(conn);
        ASSERT_TRUE(unit.ok());
        EXPECT_TRUE(conn.exec(u"insert into dstest (id, seq) values ($1, 1)"_s, {id()}).ok());
        // It repeats the key of the row just inserted. The failure marks the whole unit as failed,
        // not this statement alone.
        EXPECT_FALSE(conn.exec(u"insert into dstest (id, seq) values ($1, 1)"_s, {id()}).ok());
        // Later statements of the failed unit never reach the server.
        const auto after = conn.exec(u"insert into dstest (id, seq) values ($1, 2)"_s, {id()});
        EXPECT_FALSE(after.ok());
        // The insert of seq 2 would be valid by itself. It reports the 23505 of the first failure,
        // so the original cause is not hidden behind the server's message about an aborted
        // transaction.
        EXPECT_EQ(after.error().sqlState, u"23505"_s);
        // Committing a failed unit returns an error, so a caller that looks at the commit alone
        // still learns that nothing was stored.
        const auto committed = unit.commit();
        EXPECT_FALSE(committed.ok());
    }
    // The first insert had succeeded, yet it is gone as well: the count is 0, not 1.
    EXPECT_EQ(db->value(u"select count(*) from dstest where id = $1"_s, {id()}), u"0"_s);
    EXPECT_FALSE(conn.inTransaction());

    // Dropped without commit: rolled back.
    {
        // This unit has no failure in it. Leaving the block without commit() is enough to discard
        // the insert.
        korvo::WorkUnit unit(conn);
        EXPECT_TRUE(conn.exec(u"insert into dstest (id, seq) values ($1, 3)"_s, {id()}).ok());
    }
    EXPECT_EQ(db->value(u"select count(*) from dstest where id = $1"_s, {id()}), u"0"_s);
}

TEST_F(DataTest, StatementSeriesEndingInCommitLandsWhole)
{
    korvo::ClientDataSet cdsSql;
    cdsSql.setRemoteServer(&sckiTotal);
    cdsSql.setProviderName(u"dstpFind1"_s);
    // The dataset is used again for each statement, so the old parameter list is cleared before id
    // is added. Without that the list would grow with each call.
    auto run = [&](const QString &sql) {
        cdsSql.close();
        cdsSql.setCommandText(sql);
        cdsSql.params().clear();
        cdsSql.params().add(u"id"_s).value = id();
        return cdsSql.execute();
    };
    {
        korvo::WorkUnit unit(sckiTotal);
        ASSERT_TRUE(run(u"insert into dstest (id, seq, name) values (:id, 1, 'a')"_s).ok());
        ASSERT_TRUE(run(u"insert into dstest (id, seq, name) values (:id, 2, 'b')"_s).ok());
        // Not visible to others before the commit statement.
        EXPECT_EQ(db->value(u"select count(*) from dstest where id = $1"_s, {id()}), u"0"_s);
        // The commit is sent as the text of a statement and ends the unit. The parameter left from
        // the last run does no harm, and the end of the block no longer rolls anything back, as
        // the count of 2 shows.
        cdsSql.setCommandText(u"commit"_s);
        ASSERT_TRUE(cdsSql.execute().ok());
    }
    EXPECT_EQ(db->value(u"select count(*) from dstest where id = $1"_s, {id()}), u"2"_s);

    {
        korvo::WorkUnit unit(sckiTotal);
        // The update changes both rows and succeeds. The insert after it repeats seq 1 and fails
        // the unit, so the commit is refused and the names stay a and b.
        EXPECT_TRUE(run(u"update dstest set name = 'changed' where id = :id"_s).ok());
        EXPECT_FALSE(run(u"insert into dstest (id, seq) values (:id, 1)"_s).ok());
        cdsSql.setCommandText(u"commit"_s);
        EXPECT_FALSE(cdsSql.execute().ok());
    }
    EXPECT_EQ(db->value(u"select string_agg(name, ',' order by seq) from dstest where id = $1"_s,
                        {id()}),
              u"a,b"_s);
    // Without a unit, "commit" is accepted and does nothing.
    cdsSql.setCommandText(u"commit"_s);
    EXPECT_TRUE(cdsSql.execute().ok());
}

TEST_F(DataTest, SettingsThatReachNoServerAreNamedWithTheirFile)
{
    // Loading a file that does not exist still returns settings. Their problem() carries the path,
    // so the user can be told which file was looked for.
    const QString missing = korvo::test::net().dir + u"/no-such-korvo.ini"_s;
    EXPECT_TRUE(korvo::ServerSettings::load(missing).problem().contains(missing));

    QTemporaryDir dir;
    const QString noBase = dir.filePath(u"korvo.ini"_s);
    QFile file(noBase);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has a user but no hosts section, and the message has to name both the file and the
    // missing key.
    file.write("[database]\nuser=korvo_gate\n");
    // The file is closed before loading, so that the text is on disk when load() reads it by its
    // path.
    file.close();
    const QString problem = korvo::ServerSettings::load(noBase).problem();
    EXPECT_TRUE(problem.contains(noBase)) << qPrintable(problem);
    EXPECT_TRUE(problem.contains(u"[hosts] base"_s)) << qPrintable(problem);
}

// A settings file asking for less than verify-full is refused at start, naming the file; and
// whatever a file says, connections check the server's certificate.
TEST_F(DataTest, SettingsWithAWeakerSslModeAreRefused)
{
    QTemporaryDir dir;
    // The empty text belongs to the list: a key that is present but blank is refused like a weaker
    // mode.
    for (const char *mode : {"require", "verify-ca", "prefer", "disable", ""}) {
        SCOPED_TRACE(mode);
        const QString path = dir.filePath(u"korvo.ini"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[database]\nuser=korvo_gate\nsslmode=" + QByteArray(mode)
                   + "\n[hosts]\nbase=korvo-base\n");
        file.close();
        const korvo::ServerSettings s = korvo::ServerSettings::load(path);
        EXPECT_TRUE(s.problem().contains(path)) << qPrintable(s.problem());
        EXPECT_TRUE(s.problem().contains(u"sslmode"_s)) << qPrintable(s.problem());
        // The mode from the file is not passed on. Even settings that report a problem build a
        // string that asks for verify-full.
        EXPECT_TRUE(s.connectionString(u"127.0.0.1"_s).contains(u"sslmode='verify-full'"_s));
    }
}

// The time a connection may take to open comes from the file, within 2 to 300 seconds; a
// caller's own shorter time still wins.
TEST_F(DataTest, TheConnectTimeoutComesFromTheSettings)
{
    QTemporaryDir dir;
    // Without the line the time is 5 seconds. The value 1 is raised to 2 and 9999 is lowered to
    // 300, while soon is no number and falls back to 5.
    const QList<std::pair<QByteArray, int>> cases = {{"", 5},
                                                     {"connect_timeout=60\n", 60},
                                                     {"connect_timeout=1\n", 2},
                                                     {"connect_timeout=9999\n", 300},
                                                     {"connect_timeout=soon\n", 5}};
    int n = 0;
    for (const auto &[line, seconds] : cases) {
        SCOPED_TRACE(line.toStdString());
        // A file of its own per case: settings files are cached by path, size and time.
        const QString path = dir.filePath(u"korvo%1.ini"_s.arg(++n));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each line in the table is either empty or ends in its own newline, so the hosts section
        // starts on a fresh line in both cases.
        file.write("[database]\nuser=korvo_gate\n" + line + "[hosts]\nbase=korvo-base\n");
        file.close();
        const korvo::ServerSettings s = korvo::ServerSettings::load(path);
        EXPECT_EQ(s.connectSeconds, seconds);
        EXPECT_TRUE(
            s.connectionString(u"127.0.0.1"_s).contains(u"connect_timeout=%1"_s.arg(seconds)));
        // The second argument takes the place of the time from the file, also in the case where
        // the file yields 2.
        EXPECT_TRUE(s.connectionString(u"127.0.0.1"_s, 3).contains(u"connect_timeout=3"_s));
    }
}

TEST_F(DataTest, ServersRefuseSessionsWithoutTls)
{
    for (const QString &address :
         {korvo::test::net().base, korvo::test::net().member1, korvo::test::net().member2}) {
        // The string is built from the same settings as the second attempt, so that encryption is
        // what differs between the two.
        QString plain = settings().connectionString(address);
        // The replacement depends on the exact spelling of the setting. If the string were written
        // differently, nothing would be replaced and the first attempt would use TLS.
        plain.replace(u"sslmode='verify-full'"_s, u"sslmode='disable'"_s);
        // libpq is called directly because a Connection asks for verify-full whatever the settings
        // say.
        PGconn *raw = PQconnectdb(plain.toUtf8().constData());
        EXPECT_NE(PQstatus(raw), CONNECTION_OK) << qPrintable(address);
        // PQconnectdb hands back an object even when the connection fails, and it has to be
        // released in that case too.
        PQfinish(raw);
        // The same login over TLS, checked against the network's authority, is taken.
        Connection tls(settings());
        EXPECT_TRUE(tls.openAddress(address).ok()) << qPrintable(tls.lastError().message);
    }
}
