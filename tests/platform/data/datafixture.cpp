/*
 * Prepares the database for the data tests: the suite step registers the providers and creates the
 * shared tables, then each test gets its own connection, plain session and row key. Rows are added
 * and read through the plain session, apart from the connection under test. Both helpers need
 * SetUp to have run, as it sets the session and the key.
 */
#include "datafixture.h"

#include "tests/support/testproviders.h"

using namespace Qt::StringLiterals;

void DataTest::SetUpTestSuite()
{
    korvo::test::registerTestProviders();
    korvo::test::PgSession s(korvo::test::net().member1);
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    // Parallel test processes may race on "create table if not exists"; a lost race is fine.
    s.exec(u"create table if not exists dstest (id varchar(20), seq int, name varchar(40),"
           " amount numeric(15,2), qty int, memo text, day varchar(8), primary key (id, seq))"_s);
    s.exec(u"create table if not exists dsjoin (id varchar(20) primary key, title varchar(40))"_s);
}

void DataTest::SetUp()
{
    m_id = korvo::test::uniqueId(u"ds"_s, 20);
    conn = korvo::Connection(settings());
    ASSERT_TRUE(conn.openAddress(korvo::test::net().member1).ok())
        << qPrintable(conn.lastError().message);
    db = std::make_unique<korvo::test::PgSession>(korvo::test::net().member1);
    ASSERT_TRUE(db->ok());
    ASSERT_TRUE(db->exec(u"insert into dsjoin values ($1, '제목')"_s, {m_id}));
}

korvo::ServerSettings DataTest::settings() const
{
    return korvo::test::fixtureSettings();
}

void DataTest::addRows(int count)
{
    // Row g gets the amount g * 1.25, so three rows hold 1.25, 2.50 and 3.75, and memo stays NULL.
    // Since seq starts at 1 on each call, a second call in one test breaks the primary key.
    ASSERT_TRUE(db->exec(
        u"insert into dstest (id, seq, name, amount, qty, day)"
        " select $1, g, '품목' || g, g * 1.25, g, '20240131' from generate_series(1, $2::int) g"_s,
        {m_id, QString::number(count)}))
        << qPrintable(db->error());
}

QList<QStringList> DataTest::rows(const QString &sql, const QList<std::optional<QString>> &params)
{
    return db->query(sql, params);
}
