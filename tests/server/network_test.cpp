// The local server network: servers up, schema loaded, servers reaching each other.
#include "tests/support/testnet.h"

#include <QDataStream>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include <chrono>

#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using korvo::test::net;
using korvo::test::PgSession;

TEST(Network, EveryServerRunsUboInSeoulTime)
{
    for (const QString &address : {net().base, net().member1, net().member2}) {
        PgSession db(address);
        ASSERT_TRUE(db.ok()) << qPrintable(address) << ": " << qPrintable(db.error());
        EXPECT_EQ(db.value(u"select current_database()"_s), u"ubo"_s);
        EXPECT_EQ(db.value(u"show timezone"_s), u"Asia/Seoul"_s);
        EXPECT_EQ(
            db.value(u"select count(*) from pg_extension where extname in ('dblink','pgcrypto')"_s),
            u"2"_s);
    }
}

TEST(Network, MemberServerReadsAnotherThroughServerinfo)
{
    PgSession m2(net().member2);
    ASSERT_TRUE(m2.ok()) << qPrintable(m2.error());
    const QString partner = korvo::test::uniqueId(u"n"_s);
    ASSERT_TRUE(m2.exec(u"insert into puser(member_mid, puid, pcuse) values ($1, 'kim', '0')"_s,
                        {partner}));

    // A member on server 1: the address of server 2 comes from the central serverinfo, then
    // the user ids come from server 2 itself, both through the servers' peer login.
    PgSession m1(net().member1,
                 korvo::test::memberLogin(korvo::test::uniqueId(u"n"_s), net().member1));
    ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
    const auto rows =
        m1.query(u"select puid from korvo_partner_users(korvo_server_address($1), $2)"_s,
                 {net().member2Domain, partner});
    ASSERT_TRUE(m1.error().isEmpty()) << qPrintable(m1.error());
    EXPECT_EQ(rows, QList<QStringList>{{u"kim"_s}});
}

TEST(Network, LinksGoOnlyToOneServerAddressOfTheNetwork)
{
    PgSession m1(net().member1,
                 korvo::test::memberLogin(korvo::test::uniqueId(u"n"_s), net().member1));
    ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
    for (const QString &address :
         {u"10.1.2.3"_s, u"127.0.0.1 password=x"_s, u"127.0.0.0/8"_s, u"korvo-m2"_s}) {
        EXPECT_FALSE(m1.exec(u"select * from korvo_partner_users($1, 'x')"_s, {address}))
            << address.toStdString();
    }
    PgSession fixture(net().member1);
    EXPECT_FALSE(fixture.exec(u"select value from korvo_secret"_s));
    EXPECT_FALSE(fixture.exec(u"select korvo_link($1)"_s, {net().member2}));
}

// The pool beside a server takes the servers' own user alone, proved by its socket: the peer
// login's password opens no link there, and no database keeps a password for its links. A
// server function still reaches the other server through it, as the peer login.
TEST(Network, ThePoolTakesTheServersUserAloneAndNoDatabaseKeepsALinkPassword)
{
    for (const char *server : {"base", "member1", "member2"}) {
        const auto su = PgSession::superuser(QString::fromLatin1(server));
        EXPECT_EQ(su->value(u"select count(*) from korvo_secret where name like '%password%'"_s),
                  u"0"_s)
            << server;
    }
    const QString entry = u"korvo_"_s + QString(net().member2).replace(u'.', u'_');
    const QString conninfo =
        u"host='%1/member1/pool' port=6432 dbname=%2 user=%3 password='%4' connect_timeout=60"_s
            .arg(net().dir, entry, net().peerUser, net().peerPassword);
    PGconn *conn = PQconnectdb(conninfo.toUtf8().constData());
    EXPECT_NE(PQstatus(conn), CONNECTION_OK);
    EXPECT_NE(QString::fromUtf8(PQerrorMessage(conn)).indexOf(u"rejected"_s), -1)
        << PQerrorMessage(conn);
    PQfinish(conn);
    const auto su = PgSession::superuser(u"member1"_s);
    EXPECT_EQ(
        su->value(u"select t.u from dblink(korvo_link($1), 'select current_user') as t(u text)"_s,
                  {net().member2}),
        u"korvo_peer"_s)
        << qPrintable(su->error());
}

// A connection holds its place at a server from its first packet, before anyone knows who it
// is: one that sends its startup packet over TLS and never answers the password request is
// ended by the server within a short authentication timeout (PostgreSQL's default is a minute).
TEST(Network, AConnectionThatNeverSignsInIsEndedSoon)
{
    constexpr int kSignInSeconds = 10;
    PgSession db(net().member1);
    const int timeout =
        db.value(u"select setting from pg_settings where name = 'authentication_timeout'"_s)
            .toInt();
    EXPECT_GT(timeout, 0) << qPrintable(db.error());
    EXPECT_LE(timeout, kSignInSeconds);

    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(net().sslRootCert));
    socket.setSslConfiguration(tls);
    socket.setPeerVerifyName(net().member1);
    socket.connectToHost(net().member1, quint16(net().port));
    ASSERT_TRUE(socket.waitForConnected(60000)) << qPrintable(socket.errorString());
    // The request for TLS, then the handshake.
    QByteArray packet;
    QDataStream(&packet, QIODevice::WriteOnly) << qint32(8) << qint32(80877103);
    socket.write(packet);
    ASSERT_TRUE(socket.waitForReadyRead(60000));
    ASSERT_EQ(socket.read(1), QByteArray("S"));
    socket.startClientEncryption();
    ASSERT_TRUE(socket.waitForEncrypted(60000)) << qPrintable(socket.errorString());
    // The startup packet of the sign-in login (protocol 3.0), whose answer asks for the password.
    const QByteArray names = QByteArrayLiteral("user\0korvo_gate\0database\0")
                             + net().dbname.toUtf8() + QByteArrayLiteral("\0\0");
    packet.clear();
    QDataStream(&packet, QIODevice::WriteOnly) << qint32(8 + names.size()) << qint32(196608);
    socket.write(packet + names);
    ASSERT_TRUE(socket.waitForReadyRead(60000));
    ASSERT_EQ(socket.read(1), QByteArray("R")) << "the server asks for the password";
    socket.readAll();

    // Nothing answers it: the server ends the connection by its timeout.
    const auto started = std::chrono::steady_clock::now();
    const auto deadline =
        std::chrono::seconds(kSignInSeconds) + korvo::test::slowMachineDeadline(1s);
    while (socket.state() != QAbstractSocket::UnconnectedState
           && std::chrono::steady_clock::now() - started < deadline) {
        socket.waitForDisconnected(100);
        socket.readAll();
    }
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState)
        << "still connected " << deadline.count() / 1000 << " s after the password request";
}
