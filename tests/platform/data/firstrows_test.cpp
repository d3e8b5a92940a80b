#include "datafixture.h"

#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"

#include <QCoreApplication>

#include <functional>

using namespace Qt::StringLiterals;
using korvo::ClientDataSet;
using korvo::DataSetModel;

// A list opened with its first rows: they show at once, the rest comes on the next turn of the
// event loop or as soon as something needs the whole list.
class FirstRowsTest : public DataTest
{
protected:
    void open(const QString &sql = u"select seq, name, amount from dstest where id = :id "
                                   "order by seq limit :p_first"_s)
    {
        ds.close();
        ds.setRemoteServer(&sckiTotal);
        ds.setProviderName(u"dstpSUPD"_s);
        ds.setCommandText(sql);
        ds.params().clear();
        ds.params().add(u"id"_s).value = id();
        ds.params().add(u"p_first"_s);
        ds.setFirstRows(u"p_first"_s, 3);
        ASSERT_TRUE(ds.open().ok()) << qPrintable(ds.lastError().text());
    }
    QStringList seqs()
    {
        QStringList out;
        for (int row = 0; row < ds.readRowCount(); ++row)
            out << ds.textAt(row, 0);
        return out;
    }
    ClientDataSet ds;
};

TEST_F(FirstRowsTest, ShowsTheFirstRowsThenTheWholeListInOrder)
{
    addRows(8);
    open();
    DataSetModel model(&ds);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [&] { ++resets; });
    EXPECT_TRUE(ds.hasRowsToCome());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.canFetchMore({}));
    EXPECT_EQ(seqs(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_TRUE(ds.params().value(u"p_first"_s).isNull());   // the limit is not left behind

    QCoreApplication::processEvents();
    EXPECT_FALSE(ds.hasRowsToCome());
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 8);
    EXPECT_EQ(seqs(),
              (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s}));
    EXPECT_EQ(ds.recNo(), 1);

    // Fewer rows than asked are not taken for the whole list: the statement may drop rows after
    // its limit (here the odd numbers: of the first three only 2 is left).
    open(u"select seq from (select seq from dstest where id = :id order by seq limit :p_first) s "
         "where seq % 2 = 0 order by seq"_s);
    EXPECT_EQ(seqs(), (QStringList{u"2"_s}));
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(seqs(), (QStringList{u"2"_s, u"4"_s, u"6"_s, u"8"_s}));
}

// Whatever needs the whole list reads the rest before it answers, without the event loop.
TEST_F(FirstRowsTest, WholeListNeedsReadTheRestFirst)
{
    addRows(8);
    const struct
    {
        const char *what;
        std::function<void(ClientDataSet &)> act;
        std::function<void(ClientDataSet &)> check;
    } cases[] = {
        {"count", [](ClientDataSet &d) { EXPECT_EQ(d.recordCount(), 8); },
         [](ClientDataSet &d) { EXPECT_EQ(d.readRowCount(), 8); }},
        {"last", [](ClientDataSet &d) { d.last(); },
         [](ClientDataSet &d) { EXPECT_EQ(d.fieldByName(u"seq"_s).asString(), u"8"_s); }},
        {"next past the first rows",
         [](ClientDataSet &d) {
             for (int i = 0; i < 4; ++i)
                 d.next();
         },
         [](ClientDataSet &d) {
             EXPECT_FALSE(d.eof());
             EXPECT_EQ(d.recNo(), 5);
         }},
        {"locate", [](ClientDataSet &d) { EXPECT_TRUE(d.locate(u"seq"_s, {7})); },
         [](ClientDataSet &d) { EXPECT_EQ(d.recNo(), 7); }},
        {"aggregate",
         [](ClientDataSet &d) {
             d.addAggregate(u"total"_s, u"sum(amount)"_s);
             d.setAggregatesActive(true);
         },
         [](ClientDataSet &d) {
             EXPECT_EQ(korvo::valueText(d.aggregateValue(u"total"_s)).toDouble(), 45.0);
         }},
        {"client order", [](ClientDataSet &d) { d.setIndexFieldNames(u"seq desc"_s); },
         [](ClientDataSet &d) { EXPECT_EQ(d.textAt(0, 0), u"8"_s); }},
        {"filter",
         [](ClientDataSet &d) {
             d.setFilter(u"seq > 6"_s);
             d.setFiltered(true);
         },
         [](ClientDataSet &d) { EXPECT_EQ(d.recordCount(), 2); }},
        {"edit",
         [](ClientDataSet &d) {
             EXPECT_TRUE(d.edit());
             d.cancel();
         },
         [](ClientDataSet &d) { EXPECT_EQ(d.readRowCount(), 8); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ds.setFiltered(false);
        ds.setIndexFieldNames(QString());
        open();
        ASSERT_TRUE(ds.hasRowsToCome());
        c.act(ds);
        EXPECT_FALSE(ds.hasRowsToCome());
        c.check(ds);
    }
}

// Another session changes the list between its first rows and the rest: the rest is the list as
// the server has it then, the current record keeps its place, and no row is shown twice.
TEST_F(FirstRowsTest, RestShowsTheListAsItIsWhenItComes)
{
    addRows(8);
    open();
    ds.next();
    ASSERT_EQ(ds.recNo(), 2);
    ASSERT_TRUE(db->exec(u"delete from dstest where id = $1 and seq = 1"_s, {id()}));
    ASSERT_TRUE(
        db->exec(u"insert into dstest (id, seq, name) values ($1, 0, '앞'), ($1, 9, '뒤')"_s,
                 {id()}));
    QCoreApplication::processEvents();
    EXPECT_EQ(seqs(), (QStringList{u"0"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s,
                                   u"9"_s}));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fieldByName(u"seq"_s).asString(), u"2"_s);
}

// A rest that cannot be read keeps the first rows, says so and is not taken as the whole list.
TEST_F(FirstRowsTest, RestThatFailsIsSignalledAndTheFirstRowsStay)
{
    addRows(8);
    // The first three rows divide by non-zero numbers; the whole list reaches seq 5.
    open(u"select seq, 10 / (seq - 5) as part from (select seq from dstest where id = :id "
         "order by seq limit :p_first) s order by seq"_s);
    int failed = 0;
    QObject::connect(&ds, &ClientDataSet::restFailed, &ds, [&] { ++failed; });
    EXPECT_FALSE(ds.readRest());
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(ds.lastError().message.isEmpty());
    EXPECT_EQ(seqs(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_TRUE(ds.isActive());
    QCoreApplication::processEvents();   // not tried again behind the user's back
    EXPECT_EQ(failed, 1);
}
