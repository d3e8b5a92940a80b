// The MySQL connection against the e-invoice service's stand-in (MariaDB of server/netctl).
#include "platform/data/decimal.h"
#include "platform/data/mysqlconnection.h"
#include "tests/support/einvoicenet.h"
#include "tests/support/testnet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using korvo::Decimal;
using korvo::MySqlConnection;
using korvo::MySqlSettings;

namespace {

// Returned by value, so a test can change one setting, such as the port or the CA file, and keep
// the rest as they are.
MySqlSettings standIn()
{
    return korvo::test::einvoiceSettings().database;
}

// A server that greets like MySQL but offers no TLS, for one client.
class PlainGreeter
{
public:
    // The socket already listens when the thread starts, so a client that connects before serve()
    // reaches accept() waits in the backlog instead of being refused.
    PlainGreeter()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and bind() lets the system pick a free one.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_fd, 1);
        // bind() does not write the picked port back into the address, so getsockname() has to
        // fetch it, in network byte order.
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // If no client came, the thread still waits in accept(); shutting the listening socket down
    // wakes it, and serve() returns on the negative result. The join comes after that, or it could
    // wait forever. It cannot be left out, since destroying a joinable std::thread ends the
    // program.
    ~PlainGreeter()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    int port() const { return m_port; }
    bool answered() const { return m_answered; }

private:
    // Runs on m_thread and accepts once. A second connection would sit in the backlog without a
    // greeting, so one PlainGreeter is good for a single attempt.
    void serve()
    {
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0)
            return;
        // The payload is built before the packet, whose header needs its length.
        QByteArray p;
        p += char(10);
        p += QByteArray("5.5.5-10.11.0-plain") + '\0';
        // The length is passed because the bytes hold zeros, which would otherwise end the string
        // early.
        p += QByteArray("\x01\x00\x00\x00", 4);                            // connection id
        p += QByteArray("abcdefgh") + '\0';                                // scramble, part 1
        // The sum is 0x88209. Its low half goes out first, as 09 82, and the high half follows the
        // character set and status, as 08 00.
        const unsigned caps = 0x1u | 0x8u | 0x200u | 0x8000u | 0x80000u;   // no TLS bit (0x800)
        p += char(caps & 0xff);
        p += char((caps >> 8) & 0xff);
        p += char(45);                    // utf8mb4
        p += QByteArray("\x02\x00", 2);   // status
        p += char((caps >> 16) & 0xff);
        p += char((caps >> 24) & 0xff);
        // Length of the whole scramble: 8 bytes of part 1, 12 of part 2 and its closing zero. It
        // must change with them.
        p += char(21);
        p += QByteArray(10, '\0');
        p += QByteArray("ijklmnopqrst") + '\0';   // scramble, part 2
        p += QByteArray("mysql_native_password") + '\0';
        QByteArray packet;
        // A MySQL packet starts with three length bytes, lowest first, and a sequence number. This
        // payload has 87 bytes, so the header is 57 00 00 00 in hex; the third byte may stay zero
        // while the payload is below 65536.
        packet += char(p.size() & 0xff);
        packet += char((p.size() >> 8) & 0xff);
        packet += char(0);
        packet += char(0);
        packet += p;
        (void)::write(c, packet.constData(), size_t(packet.size()));
        char buf[512];
        // The client's answer, if any: a refusing client closes without logging in.
        const ssize_t n = ::read(c, buf, sizeof buf);
        m_answered = n > 0;
        ::close(c);
    }

    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_answered{false};
};

}   // namespace

// The test sends no statement that sets a character set, so the two variables show what open()
// alone arranged.
TEST(MySqlConnect, OpensOverVerifiedTlsWithTheDefaultCharacterSet)
{
    MySqlConnection c(standIn());
    ASSERT_TRUE(c.open().ok()) << c.lastError().text().toStdString();
    EXPECT_FALSE(c.cipher().isEmpty());
    EXPECT_EQ(c.hostUsed(), standIn().host);
    EXPECT_EQ(c.attempts(), 1);
    auto r = c.query(u"select @@character_set_client, @@character_set_results"_s);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->text(0, 0), u"utf8mb4"_s);
    EXPECT_EQ(r->text(0, 1), u"utf8mb4"_s);
}

// The attempt count tells where each refusal falls: without a CA file no host is tried (0), while
// the other two cases try one and stop there (1).
TEST(MySqlConnect, RefusesWithoutTlsOrATrustedCertificate)
{
    PlainGreeter plain;
    struct Case
    {
        const char *name;
        MySqlSettings settings;
        int attempts;
    };
    MySqlSettings noCa = standIn();
    noCa.caFile.clear();
    MySqlSettings unknownCa = standIn();   // the mail sink's own certificate: not the network's CA
    unknownCa.caFile = korvo::test::net().dir + u"/mail/cert.pem"_s;
    MySqlSettings noTls = standIn();
    noTls.host = u"127.0.0.1"_s;
    noTls.port = plain.port();
    const Case cases[] = {{"no CA file", noCa, 0},
                          {"unknown CA", unknownCa, 1},
                          {"server without TLS", noTls, 1}};
    for (const Case &c : cases) {
        // Lives for one pass only, so the client side is gone before the destructor of plain joins
        // its thread.
        MySqlConnection conn(c.settings);
        const auto opened = conn.open();
        EXPECT_FALSE(opened.ok()) << c.name;
        EXPECT_FALSE(conn.connected()) << c.name;
        EXPECT_FALSE(conn.lastError().message.isEmpty()) << c.name;
        EXPECT_EQ(conn.attempts(), c.attempts) << c.name;
    }
}

TEST(MySqlConnect, TakesTheSecondHostOnceWhenTheFirstIsDown)
{
    // Nothing listens on port 3306 of member server 1's address.
    MySqlSettings s = standIn();
    const QString standInHost = s.host;
    s.host = korvo::test::net().member1;
    s.secondHost = standInHost;
    MySqlConnection c(s);
    ASSERT_TRUE(c.open().ok()) << c.lastError().text().toStdString();
    EXPECT_EQ(c.hostUsed(), standInHost);
    // The failed first host counts too: one failure and one success make 2.
    EXPECT_EQ(c.attempts(), 2);

    // Both down: two tries, then the error of the second.
    s.secondHost = korvo::test::net().member2;
    MySqlConnection down(s);
    const auto opened = down.open();
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(down.attempts(), 2);
    EXPECT_TRUE(opened.error().message.contains(korvo::test::net().member2))
        << opened.error().message.toStdString();
}

TEST(MySqlConnect, AnUnreachableServiceGivesTheConnectionError)
{
    MySqlSettings s = standIn();
    s.port = 3307;   // nothing listens there
    MySqlConnection c(s);
    const auto opened = c.open();
    ASSERT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().message.isEmpty());
    EXPECT_FALSE(c.connected());
    // Statements on a connection that is not up fail instead of pretending.
    const auto r = c.query(u"select 1"_s);
    ASSERT_FALSE(r.ok());
    // 08003 is the standard SQLSTATE for a connection that does not exist.
    EXPECT_EQ(r.error().sqlState, u"08003"_s);
    EXPECT_FALSE(c.begin().ok());
}

// Each test gets its own session and its own user id. Every row it writes carries that id, so
// counts and clean-up leave other rows of CUSTOMER alone.
class MySqlStatements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        conn = korvo::test::einvoiceSession();
        ASSERT_TRUE(conn.connected());
        user = korvo::test::uniqueId(u"my"_s, 20);
    }
    void TearDown() override
    {
        // TearDown() also runs when SetUp() failed on its assertion; then there is no session to
        // delete with.
        if (conn.connected())
            (void)conn.exec(u"delete from CUSTOMER where cust_userid = ?"_s, {user});
    }
    // Counts this test's rows, all of them or those with one regnum. A failed query gives -1,
    // which no expected count can equal.
    long long customers(const QString &regnum = {})
    {
        auto r =
            regnum.isEmpty()
                ? conn.query(u"select count(*) from CUSTOMER where cust_userid = ?"_s, {user})
                : conn.query(
                    u"select count(*) from CUSTOMER where cust_userid = ? and cust_regnum = ?"_s,
                    {user, regnum});
        EXPECT_TRUE(r.ok()) << r.error().text().toStdString();
        return r.ok() ? r->value(0, 0).toLongLong() : -1;
    }

    MySqlConnection conn;
    QString user;
};

TEST_F(MySqlStatements, BoundValuesKeepQuotesAndNeverBecomeSql)
{
    const QStringList names{u"O'Brien 건설"_s, u"\"큰따옴표\" 상사"_s,
                            u"back\\slash'); drop table CUSTOMER; --"_s};
    int n = 0;
    for (const QString &name : names) {
        // Numbers the rows 111-11-1 to 111-11-3, so each name is read back from its own row.
        const QString regnum = u"111-11-%1"_s.arg(++n);
        auto ins =
            conn.exec(u"insert into CUSTOMER (cust_userid, cust_regnum, cust_company, cust_mobile) "
                      u"values (?, ?, ?, ?)"_s,
                      {user, regnum, name, QVariant()});
        ASSERT_TRUE(ins.ok()) << ins.error().text().toStdString();
        EXPECT_EQ(ins.value(), 1);
        EXPECT_GT(conn.lastInsertId(), 0u);
        auto back = conn.query(u"select cust_company, cust_mobile from CUSTOMER "
                               u"where cust_userid = ? and cust_regnum = ?"_s,
                               {user, regnum});
        ASSERT_TRUE(back.ok());
        // Has to be an assertion that stops the test, since row 0 is read next.
        ASSERT_EQ(back->rowCount(), 1);
        EXPECT_EQ(back->text(0, u"cust_company"_s), name);
        EXPECT_TRUE(back->isNull(0, u"cust_mobile"_s));
    }
    // A value shaped like a condition matches nothing.
    auto r =
        conn.query(u"select count(*) from CUSTOMER where cust_userid = ?"_s, {u"x' or '1'='1"_s});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->value(0, 0).toLongLong(), 0);
    // One row per name. The count also shows that CUSTOMER outlived the third name, which holds a
    // drop statement.
    EXPECT_EQ(customers(), 3);
    // A count of values that does not fit the statement is refused before it runs.
    EXPECT_FALSE(conn.exec(u"delete from CUSTOMER where cust_userid = ?"_s, {}).ok());
    EXPECT_EQ(customers(), 3);
}

// Each column checks one kind of value: a decimal compared as Decimal, a bound 41 that the server
// adds 1 to, Korean text, a null and a date with time.
TEST_F(MySqlStatements, ValuesComeBackTyped)
{
    auto r = conn.query(u"select cast(? as decimal(18,2)), ? + 1, ?, cast(null as char), "
                        u"cast('2022-01-15 10:11:12' as datetime)"_s,
                        {QVariant::fromValue(Decimal::fromText(u"1005.50")), 41, u"한글"_s});
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->value(0, 0).value<Decimal>(), Decimal::fromText(u"1005.50"));
    EXPECT_EQ(r->value(0, 1).toLongLong(), 42);
    EXPECT_EQ(r->text(0, 2), u"한글"_s);
    // A null comes back as an invalid QVariant, so it differs from an empty text.
    EXPECT_FALSE(r->value(0, 3).isValid());
    EXPECT_EQ(r->text(0, 4), u"2022-01-15 10:11:12"_s);
}

// The steps share one user, so each uses a regnum of its own, "1" to "4", to tell which rows
// stayed.
TEST_F(MySqlStatements, TransactionsCommitOrLeaveNothing)
{
    auto insert = [this](const QString &regnum) {
        return conn.exec(u"insert into CUSTOMER (cust_userid, cust_regnum) values (?, ?)"_s,
                         {user, regnum});
    };
    // Rolled back: nothing stays.
    ASSERT_TRUE(conn.begin().ok());
    EXPECT_TRUE(conn.inTransaction());
    ASSERT_TRUE(insert(u"1"_s).ok());
    ASSERT_TRUE(conn.rollback().ok());
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(customers(u"1"_s), 0);

    // A failing statement inside leaves the transaction to the caller, whose rollback also
    // takes back the statement that went through.
    ASSERT_TRUE(conn.begin().ok());
    ASSERT_TRUE(insert(u"2"_s).ok());
    EXPECT_FALSE(insert(u"2"_s).ok());   // the pair is unique
    EXPECT_TRUE(conn.inTransaction());
    ASSERT_TRUE(conn.rollback().ok());
    EXPECT_EQ(customers(u"2"_s), 0);

    // Committed: seen by another session.
    ASSERT_TRUE(conn.begin().ok());
    ASSERT_TRUE(insert(u"3"_s).ok());
    MySqlConnection other = korvo::test::einvoiceSession();
    // The insert of "3" is not committed yet, so a second session must count 0; the same query
    // gives 1 after the commit.
    auto unseen = other.query(u"select count(*) from CUSTOMER where cust_userid = ?"_s, {user});
    ASSERT_TRUE(unseen.ok());
    EXPECT_EQ(unseen->value(0, 0).toLongLong(), 0);
    ASSERT_TRUE(conn.commit().ok());
    auto seen = other.query(u"select count(*) from CUSTOMER where cust_userid = ?"_s, {user});
    ASSERT_TRUE(seen.ok());
    EXPECT_EQ(seen->value(0, 0).toLongLong(), 1);

    // A session closed inside a transaction takes nothing with it.
    {
        // Goes out of scope at the closing brace with its transaction still open, neither
        // committed nor rolled back.
        MySqlConnection dropped = korvo::test::einvoiceSession();
        ASSERT_TRUE(dropped.begin().ok());
        ASSERT_TRUE(dropped
                        .exec(u"insert into CUSTOMER (cust_userid, cust_regnum) values (?, ?)"_s,
                              {user, u"4"_s})
                        .ok());
    }
    EXPECT_EQ(customers(u"4"_s), 0);
    // Of the four numbers only "3" was committed, so one row is left.
    EXPECT_EQ(customers(), 1);
}
