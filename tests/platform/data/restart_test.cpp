// Member server 1 stopped and started again under an open connection: the connection comes
// back by itself; while the server is down every statement says so, and the next one tries
// again.
#include "datafixture.h"

#include "platform/data/clientdataset.h"
#include "platform/data/workunit.h"

using namespace Qt::StringLiterals;
using korvo::Connection;
using korvo::test::netctl;

TEST_F(DataTest, AConnectionOutlivesARestartOfItsServer)
{
    addRows(2);
    korvo::ClientDataSet cds;
    cds.setRemoteServer(&sckiTotal);
    cds.setProviderName(u"dstpFind1"_s);
    cds.setCommandText(u"select * from dstest where id = :id order by seq"_s);
    cds.params().add(u"id"_s).value = id();
    ASSERT_TRUE(cds.open().ok());

    // Restarted between two actions: the next read goes through.
    db.reset();
    netctl({u"stopone"_s, u"member1"_s});
    netctl({u"startone"_s, u"member1"_s});
    ASSERT_TRUE(cds.open().ok()) << qPrintable(cds.lastError().text());
    EXPECT_EQ(cds.recordCount(), 2);

    // Down: reads, writes and units say the server cannot be reached, and nothing breaks.
    netctl({u"stopone"_s, u"member1"_s});
    const auto read = cds.open();
    const auto write = conn.exec(u"insert into dstest (id, seq) values ($1, 9)"_s, {id()});
    bool unitDone = true;
    {
        korvo::WorkUnit unit(conn);
        unitDone = unit.ok();
        EXPECT_EQ(unit.error().message, Connection::unreachableText());
    }
    netctl({u"startone"_s, u"member1"_s});
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message, Connection::unreachableText());
    EXPECT_FALSE(cds.isActive());
    ASSERT_FALSE(write.ok());
    EXPECT_EQ(write.error().message, Connection::unreachableText());
    EXPECT_FALSE(unitDone);
    EXPECT_TRUE(conn.connected());

    // Up again: the next action gets through, with no new sign-in.
    ASSERT_TRUE(cds.open().ok()) << qPrintable(cds.lastError().text());
    EXPECT_EQ(cds.recordCount(), 2);
    ASSERT_TRUE(conn.exec(u"insert into dstest (id, seq) values ($1, 9)"_s, {id()}).ok());
    db = std::make_unique<korvo::test::PgSession>(korvo::test::net().member1);
    EXPECT_EQ(db->value(u"select count(*) from dstest where id = $1"_s, {id()}), u"3"_s);
}
