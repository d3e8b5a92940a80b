/*
 * Checks the helpers that point a ClientDataSet at a provider, fill its command text and
 * parameters and open it, and the one that sets a connection's host. Each test passes the
 * fixture's objects in and compares their state afterwards with the arguments. The statements
 * select their own literals or parameters, so the expected values can be read off the call without
 * any table rows. Parameters travel as parallel lists matched by position. Failures come back as
 * false or as an error result, with the details kept in the data set or in that result.
 */
#include "datafixture.h"

#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"

using namespace Qt::StringLiterals;
using korvo::ClientDataSet;
using korvo::FieldType;

TEST_F(DataTest, fCdsOpenBindsProviderTextAndParameters)
{
    ClientDataSet ds;
    // The four lists line up by index: a is 21 and the SQL doubles it to 42, b takes Hangul text
    // there and back, and for c the false flag wins over the value in the list.
    ASSERT_TRUE(korvo::fCdsOpen(&sckiTotal, ds, u"dstpFind1"_s,
                                u"select :a::int * 2 as v, :b as b, :c as c"_s,
                                {u"a"_s, u"b"_s, u"c"_s},
                                {FieldType::Integer, FieldType::Text, FieldType::Text},
                                {21, u"값"_s, u"unused"_s}, {true, true, false}));
    EXPECT_EQ(ds.remoteServer(), &sckiTotal);
    EXPECT_EQ(ds.providerName(), u"dstpFind1"_s);
    EXPECT_EQ(ds.fieldByName(u"v"_s).asInteger(), 42);
    EXPECT_EQ(ds.fieldByName(u"b"_s).asString(), u"값"_s);
    EXPECT_TRUE(ds.fieldByName(u"c"_s).isNull());   // no value given: NULL
}

TEST_F(DataTest, fCdsOpenWithEmptyTextKeepsTheDesignTimeCommand)
{
    ClientDataSet cdsViwgong;
    cdsViwgong.setCommandText(u"select 'design' as src"_s);
    // Empty SQL means "leave the text alone", so the statement set above runs under the new
    // provider name.
    ASSERT_TRUE(korvo::fCdsOpen(&sckiTotal, cdsViwgong, u"dstpFindB1"_s, {}, {}, {}, {}, {}));
    EXPECT_EQ(cdsViwgong.providerName(), u"dstpFindB1"_s);
    EXPECT_EQ(cdsViwgong.fieldByName(u"src"_s).asString(), u"design"_s);
}

TEST_F(DataTest, fCdsOpenWithEmptyArraysClearsOldParameters)
{
    ClientDataSet ds;
    // Empty parameter lists do not work like empty SQL: they remove what was there instead of
    // keeping it.
    ds.params().add(u"old"_s).value = u"x"_s;
    ASSERT_TRUE(
        korvo::fCdsOpen(&sckiTotal, ds, u"dstpFind2"_s, u"select 1 as one"_s, {}, {}, {}, {}));
    EXPECT_TRUE(ds.params().isEmpty());
}

TEST_F(DataTest, fCdsOpenAnswersFalseAndKeepsTheServerMessage)
{
    ClientDataSet ds;
    EXPECT_FALSE(korvo::fCdsOpen(&sckiTotal, ds, u"dstpFind1"_s, u"select * from no_such_table_x"_s,
                                 {}, {}, {}, {}));
    EXPECT_FALSE(ds.isActive());
    // 42P01 is PostgreSQL's code for an undefined table.
    EXPECT_EQ(ds.lastError().sqlState, u"42P01"_s);
    EXPECT_TRUE(ds.lastError().message.contains(u"no_such_table_x"_s));

    // The same data set is used again, so the message has to be that of this second failure and
    // not the one left from the first.
    EXPECT_FALSE(korvo::fCdsOpen(&sckiTotal, ds, u"dstpUnknown"_s, u"select 1"_s, {}, {}, {}, {}));
    EXPECT_TRUE(ds.lastError().message.contains(u"dstpUnknown"_s));
}

TEST_F(DataTest, pConnectReplacesOnlyTheFirstHostNameLine)
{
    korvo::Connection c(settings());
    // The blank after the equals sign stays in the stored line, yet the host is still found.
    ASSERT_TRUE(korvo::pConnect(c, u"HostName= korvo-base"_s).ok());
    EXPECT_EQ(c.params(), QStringList{u"HostName= korvo-base"_s});
    EXPECT_EQ(c.address(), korvo::test::net().base);

    // Names match in any case, so "hostname=korvo-old" is the first host line. It is taken out and
    // the new one goes to the end, while the later HOSTNAME line stays.
    c.params() = {u"hostname=korvo-old"_s, u"Port=211"_s, u"HOSTNAME=korvo-older"_s};
    ASSERT_TRUE(korvo::pConnect(c, u"HostName= "_s + korvo::test::net().member1).ok());
    EXPECT_EQ(c.params(), (QStringList{u"Port=211"_s, u"HOSTNAME=korvo-older"_s,
                                       u"HostName= "_s + korvo::test::net().member1}));
    EXPECT_EQ(c.address(), korvo::test::net().member1);   // the host just given is the one used

    EXPECT_FALSE(korvo::pConnect(c, u"HostName= korvo-nowhere"_s).ok());
}

TEST_F(DataTest, pCdsOpenSqlClearsTheBindingAndPropagatesErrors)
{
    ClientDataSet ds;
    ds.setCommandText(u"select 1"_s);
    ds.params().add(u"p"_s);
    // Without a statement the call succeeds but opens nothing: the old text and parameter are
    // dropped and the provider name is still set.
    auto none = korvo::pCdsOpenSql(ds, &sckiTotal, u"dstpFind1"_s, u"tm_sel_stitem"_s,
                                   u"create ..."_s, {}, {}, {}, {}, {});
    EXPECT_TRUE(none.ok());
    EXPECT_FALSE(ds.isActive());
    EXPECT_TRUE(ds.commandText().isEmpty());
    EXPECT_TRUE(ds.params().isEmpty());
    EXPECT_EQ(ds.providerName(), u"dstpFind1"_s);

    auto opened = korvo::pCdsOpenSql(ds, &sckiTotal, u"dstpFind1"_s, {}, {}, u"select :x as x"_s,
                                     {u"x"_s}, {FieldType::Text}, {u"가"_s}, {true});
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(ds.fieldByName(u"x"_s).asString(), u"가"_s);

    auto failed = korvo::pCdsOpenSql(ds, &sckiTotal, u"dstpFind1"_s, {}, {}, u"select nonsense("_s,
                                     {}, {}, {}, {});
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().sqlState, u"42601"_s);
}

TEST_F(DataTest, pCdsSetParamsSkipsUnknownNamesAndKeepsOpenState)
{
    ClientDataSet ds;
    ASSERT_TRUE(korvo::fCdsOpen(&sckiTotal, ds, u"dstpFind1"_s, u"select :p_a || :p_b as v"_s,
                                {u"p_a"_s, u"p_b"_s}, {FieldType::Text, FieldType::Text},
                                {u"1"_s, u"2"_s}, {true, true}));
    // p_b goes from 2 to 9 and p_a keeps its 1, so '1' || '9' gives 19. The open data set shows it
    // without a separate open() call.
    ASSERT_TRUE(korvo::pCdsSetParams(ds, {u"p_b"_s, u"p_nothere"_s}, {u"9"_s, u"x"_s}).ok());
    EXPECT_TRUE(ds.isActive());
    EXPECT_EQ(ds.fieldByName(u"v"_s).asString(), u"19"_s);

    ds.close();
    // On a closed data set the value is just stored, and P_A finds p_a despite the case.
    ASSERT_TRUE(korvo::pCdsSetParams(ds, {u"P_A"_s}, {u"7"_s}).ok());
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(ds.params().value(u"p_a"_s).toString(), u"7"_s);
}
