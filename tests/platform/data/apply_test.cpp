/*
 * Sends edits made in a ClientDataSet to a live PostgreSQL table and checks what arrives there and
 * what stays pending. A change passes through edit() or append(), the field setters and post(),
 * which enters it in the dataset's change log; applyUpdates() writes the log of one dataset and
 * applyTogether() those of several in one transaction. changeCount() shows the state of the log: 0
 * after a successful apply, unchanged after a refused one. The stored rows are read back from the
 * server, so that values held on the client cannot pass for written ones.
 */
#include "datafixture.h"

#include "platform/data/clientdataset.h"
#include "platform/data/workunit.h"

using namespace Qt::StringLiterals;
using korvo::ClientDataSet;

// Adds to the data fixture a way to open a dataset on the rows of this test's id, and a dump of
// those rows as one string, so that a single comparison covers the stored state.
class ApplyTest : public DataTest
{
protected:
    // A join of dstest with dsjoin: changes go to dstest, the first table.
    void open(ClientDataSet &ds, korvo::ProviderConnection &server)
    {
        ds.setRemoteServer(&server);
        ds.setProviderName(u"dstpFind3"_s);
        // No update table is set here, so the target of the changes has to come from the statement
        // itself. The joined title stands in the same record as the columns of dstest.
        ds.setCommandText(
            u"select t.*, j.title from dstest t, dsjoin j where j.id = t.id and t.id = :p_id order by t.seq"_s);
        ds.params().clear();
        ds.params().add(u"p_id"_s).value = id();
        const auto opened = ds.open();
        // A fatal assertion leaves open() alone, not the calling test, and it compiles only in a
        // function that returns void.
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().message);
    }
    // NULL is spelled <null> to keep it apart from an empty string. A row with seq 1 and no memo
    // reads 1|품목1|1.25|<null>, and rows are joined by a semicolon. The column qty is not part of
    // the dump, so the tests that change qty check it in other ways.
    QString table()
    {
        QStringList lines;
        for (
            const QStringList &r : rows(
                u"select seq, coalesce(name, '<null>'), coalesce(amount::text, '<null>'), coalesce(memo, '<null>')"
                " from dstest where id = $1 order by seq"_s,
                {id()}))
            lines.append(r.join(u'|'));
        return lines.join(u';');
    }
};

TEST_F(ApplyTest, InsertsUpdatesAndDeletesGoToTheFirstTableOfTheJoin)
{
    addRows(3);
    ClientDataSet ds;
    open(ds, sckiTotal);
    ASSERT_EQ(ds.recordCount(), 3);

    ASSERT_TRUE(ds.edit());
    ds.fieldByName(u"name"_s).setValue(u"첫째"_s);
    ds.fieldByName(u"title"_s).setValue(u"not written"_s);   // a column of the other table
    ASSERT_TRUE(ds.post().ok());
    // The cursor moves from the edited row 1 to row 2, which the delete then removes. With the
    // appended row 9 the log holds one update, one delete and one insert.
    ds.next();
    ASSERT_TRUE(ds.deleteRecord().ok());
    ASSERT_TRUE(ds.append());
    ds.fieldByName(u"id"_s).setValue(id());
    ds.fieldByName(u"seq"_s).setValue(9);
    // Thirteen digits before the point and two after it have to come back digit for digit.
    ds.fieldByName(u"amount"_s).setValue(u"1000000000000.99"_s);
    ds.fieldByName(u"title"_s).setValue(u"ignored"_s);
    ASSERT_TRUE(ds.post().ok());
    EXPECT_EQ(ds.changeCount(), 3);

    const auto applied = ds.applyUpdates(-1);
    ASSERT_TRUE(applied.ok()) << qPrintable(applied.error().message);
    EXPECT_EQ(applied.value(), 3);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(table(),
              u"1|첫째|1.25|<null>;3|품목3|3.75|<null>;9|<null>|1000000000000.99|<null>"_s);
    // The posted title has no column in dstest. It is left out of the update, and the row of
    // dsjoin keeps its own text.
    EXPECT_EQ(db->value(u"select title from dsjoin where id = $1"_s, {id()}), u"제목"_s);
}

TEST_F(ApplyTest, EmptyTextIsWrittenAsNull)
{
    addRows(1);
    ClientDataSet ds;
    open(ds, sckiTotal);
    ASSERT_TRUE(ds.edit());
    // A null string, an empty string and clear() are tried on one column each, and the stored row
    // must show NULL for the three of them.
    ds.fieldByName(u"name"_s).setValue(QString());
    ds.fieldByName(u"memo"_s).setValue(u""_s);   // NULL before, "" now: written as NULL
    ds.fieldByName(u"amount"_s).clear();
    ASSERT_TRUE(ds.post().ok());
    ASSERT_TRUE(ds.applyUpdates(-1).ok());
    EXPECT_EQ(table(), u"1|<null>|<null>|<null>"_s);
}

TEST_F(ApplyTest, AChangedKeyUpdatesTheRowItCameFrom)
{
    addRows(2);
    ClientDataSet ds;
    open(ds, sckiTotal);
    ds.last();
    ASSERT_TRUE(ds.edit());
    // The row was read with seq 2, so the update has to search for 2 while it writes 7. A search
    // for the new value would find no row.
    ds.fieldByName(u"seq"_s).setValue(7);
    ASSERT_TRUE(ds.post().ok());
    ASSERT_TRUE(ds.applyUpdates(-1).ok()) << qPrintable(ds.lastError().message);
    EXPECT_EQ(table(), u"1|품목1|1.25|<null>;7|품목2|2.50|<null>"_s);
    // The new key is now the original one: a second change finds the row.
    ASSERT_TRUE(ds.edit());
    ds.fieldByName(u"name"_s).setValue(u"일곱"_s);
    ASSERT_TRUE(ds.post().ok());
    ASSERT_TRUE(ds.applyUpdates(-1).ok());
    EXPECT_EQ(table(), u"1|품목1|1.25|<null>;7|일곱|2.50|<null>"_s);
}

TEST_F(ApplyTest, TwoConnectionsEditingTheSameRow)
{
    addRows(1);
    // A session of its own on the member server, so that the two datasets share neither a
    // transaction nor a copy of the row.
    korvo::Connection other(settings());
    ASSERT_TRUE(other.openAddress(korvo::test::net().member1).ok());
    korvo::ProviderConnection otherServer(u"sckiTotal"_s, other);
    ClientDataSet first, second;
    // Both copies are read before either side writes. That order is what makes the copy in second
    // out of date later on.
    open(first, sckiTotal);
    open(second, otherServer);

    ASSERT_TRUE(first.edit());
    first.fieldByName(u"name"_s).setValue(u"먼저"_s);
    ASSERT_TRUE(first.post().ok());
    ASSERT_TRUE(first.applyUpdates(-1).ok());

    // The same column, from a copy read before that change: refused, kept pending, nothing
    // overwritten.
    ASSERT_TRUE(second.edit());
    second.fieldByName(u"name"_s).setValue(u"나중"_s);
    ASSERT_TRUE(second.post().ok());
    const auto refused = second.applyUpdates(-1);
    ASSERT_FALSE(refused.ok());
    // 40001 is PostgreSQL's state for a serialization failure. Here it reports an update whose row
    // no longer holds the name that was read.
    EXPECT_EQ(refused.error().sqlState, u"40001"_s);
    EXPECT_EQ(second.lastError().sqlState, u"40001"_s);
    EXPECT_EQ(second.changeCount(), 1);
    EXPECT_EQ(second.fieldByName(u"name"_s).asString(), u"나중"_s);
    EXPECT_EQ(table(), u"1|먼저|1.25|<null>"_s);

    // A different column of the same row: both changes stand, and the row reads back as the
    // server now holds it.
    second.cancelUpdates();
    // Cancelling goes back to the values as they were read, not to the server's present ones, so
    // the old name shows although 먼저 is already stored.
    EXPECT_EQ(second.fieldByName(u"name"_s).asString(), u"품목1"_s);
    ASSERT_TRUE(second.edit());
    // The stale name does not stand in the way, because memo is the column being changed and it
    // still holds the value that was read.
    second.fieldByName(u"memo"_s).setValue(u"메모"_s);
    ASSERT_TRUE(second.post().ok());
    ASSERT_TRUE(second.applyUpdates(-1).ok()) << qPrintable(second.lastError().message);
    // This side never typed 먼저; the value comes back from the server with the apply.
    EXPECT_EQ(second.fieldByName(u"name"_s).asString(), u"먼저"_s);
    EXPECT_EQ(table(), u"1|먼저|1.25|메모"_s);
}

TEST_F(ApplyTest, AnApplyErrorIsReturnedAndTheChangesStayPending)
{
    addRows(1);
    ClientDataSet ds;
    open(ds, sckiTotal);
    ASSERT_TRUE(ds.edit());
    ds.fieldByName(u"name"_s).setValue(u"바뀜"_s);
    ASSERT_TRUE(ds.post().ok());
    ASSERT_TRUE(ds.append());
    ds.fieldByName(u"id"_s).setValue(id());
    ds.fieldByName(u"seq"_s).setValue(1);   // the key of an existing row
    ASSERT_TRUE(ds.post().ok());

    const auto failed = ds.applyUpdates(-1);
    ASSERT_FALSE(failed.ok());
    // 23505 is the state for a violated unique key: the appended row repeats id and seq of row 1.
    EXPECT_EQ(failed.error().sqlState, u"23505"_s);
    EXPECT_EQ(ds.changeCount(), 2);
    EXPECT_EQ(table(), u"1|품목1|1.25|<null>"_s);   // the update was not kept either

    // Mended, the same pending changes go through.
    ds.last();
    // The refused row is still a pending insert, so this edit alters what will be inserted. The
    // server then gets seq 2, and the update of row 1 goes along with it.
    ASSERT_TRUE(ds.edit());
    ds.fieldByName(u"seq"_s).setValue(2);
    ASSERT_TRUE(ds.post().ok());
    ASSERT_TRUE(ds.applyUpdates(-1).ok()) << qPrintable(ds.lastError().message);
    EXPECT_EQ(table(), u"1|바뀜|1.25|<null>;2|<null>|<null>|<null>"_s);
}

// Two datasets' changes land in one transaction: one refused change keeps both logs pending and
// writes nothing of either; mended, both are written at once.
TEST_F(ApplyTest, ChangesOfTwoDatasetsLandTogetherOrNotAtAll)
{
    addRows(2);
    ClientDataSet lines, header;
    open(lines, sckiTotal);
    open(header, sckiTotal);
    // The two datasets hold the same two rows but change different ones: lines takes row 1 and
    // header takes row 2.
    ASSERT_TRUE(lines.edit());
    lines.fieldByName(u"amount"_s).setValue(u"7"_s);
    ASSERT_TRUE(lines.post().ok());
    header.last();
    ASSERT_TRUE(header.edit());
    header.fieldByName(u"name"_s).setValue(u"합계"_s);
    ASSERT_TRUE(header.post().ok());
    // Another user changes the header's row meanwhile: its update matches nothing.
    ASSERT_TRUE(db->exec(u"update dstest set name = '다른' where id = $1 and seq = 2"_s, {id()}));
    // The update from lines would succeed alone. It has to be undone because the one from header
    // fails, which is why row 1 still shows 1.25 below.
    const auto refused = ClientDataSet::applyTogether({&lines, &header});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().sqlState, u"40001"_s);
    EXPECT_EQ(lines.changeCount(), 1);
    EXPECT_EQ(header.changeCount(), 1);
    EXPECT_EQ(table(), u"1|품목1|1.25|<null>;2|다른|2.50|<null>"_s);

    // With the name back at what header had read, its update matches again and both logs go
    // through without a new edit.
    ASSERT_TRUE(db->exec(u"update dstest set name = '품목2' where id = $1 and seq = 2"_s, {id()}));
    const auto applied = ClientDataSet::applyTogether({&lines, &header});
    ASSERT_TRUE(applied.ok()) << qPrintable(applied.error().message);
    // The count is the sum over both datasets, 1 + 1.
    EXPECT_EQ(applied.value(), 2);
    EXPECT_EQ(lines.changeCount() + header.changeCount(), 0);
    EXPECT_EQ(table(), u"1|품목1|7.00|<null>;2|합계|2.50|<null>"_s);
}

TEST_F(ApplyTest, OnePostedChangeTakesOneRoundTrip)
{
    addRows(3);
    ClientDataSet ds;
    open(ds, sckiTotal);
    // One change first, so that the table's key is read from the catalog before counting.
    ASSERT_TRUE(ds.edit());
    ds.fieldByName(u"qty"_s).setValue(99);
    ASSERT_TRUE(ds.post().ok());
    ASSERT_TRUE(ds.applyUpdates(-1).ok());
    for (int i = 0; i < 2; ++i) {
        ds.next();
        ASSERT_TRUE(ds.edit());
        ds.fieldByName(u"qty"_s).setValue(100 + i);
        ASSERT_TRUE(ds.post().ok());
        // Read after post(), so that the apply alone is measured. One round trip leaves no room
        // for a separate exchange to begin or to commit.
        const long long before = conn.roundTrips();
        ASSERT_TRUE(ds.applyUpdates(-1).ok());
        EXPECT_EQ(conn.roundTrips() - before, 1);
    }
}

TEST_F(ApplyTest, ManyChangesGoInOnePipelineAndOneCommit)
{
    addRows(5);
    ClientDataSet ds;
    open(ds, sckiTotal);
    // One change first, so that the table's key is read from the catalog before counting.
    ASSERT_TRUE(ds.edit());
    ds.fieldByName(u"memo"_s).setValue(u"먼저"_s);
    ASSERT_TRUE(ds.post().ok());
    ASSERT_TRUE(ds.applyUpdates(-1).ok());
    int resets = 0;
    QObject::connect(&ds, &ClientDataSet::rowsReset, &ds, [&] { ++resets; });
    ds.disableControls();
    for (ds.first(); !ds.eof(); ds.next()) {
        ASSERT_TRUE(ds.edit());
        // The five rows hold qty 1 to 5. They become 10 to 50, which gives the sum of 150 checked
        // at the end.
        ds.fieldByName(u"qty"_s).setValue(ds.fieldByName(u"qty"_s).asInteger() * 10);
        ASSERT_TRUE(ds.post().ok());
    }
    EXPECT_EQ(resets, 0);   // views hear nothing while controls are disabled
    const long long before = conn.roundTrips();
    const auto applied = ds.applyUpdates(-1);
    ASSERT_TRUE(applied.ok()) << qPrintable(applied.error().message);
    EXPECT_EQ(applied.value(), 5);
    // The five updates share one trip and the commit takes the other. Sent one after another, the
    // updates alone would need five.
    EXPECT_EQ(conn.roundTrips() - before, 2);
    ds.enableControls();
    // The signal held back since disableControls() arrives once for the whole batch, not once per
    // row.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(db->value(u"select sum(qty) from dstest where id = $1"_s, {id()}), u"150"_s);
}

TEST_F(ApplyTest, ApplyInsideAWorkUnitRollsBackWithIt)
{
    addRows(1);
    ClientDataSet ds;
    open(ds, sckiTotal);
    {
        // The unit is opened before the apply, so applyUpdates() works inside its transaction and
        // does not commit by itself.
        korvo::WorkUnit unit(sckiTotal);
        ASSERT_TRUE(ds.edit());
        ds.fieldByName(u"name"_s).setValue(u"취소됨"_s);
        ASSERT_TRUE(ds.post().ok());
        // Success here means that the server took the update. Whether it lasts is decided by the
        // unit, which rolls it back.
        ASSERT_TRUE(ds.applyUpdates(-1).ok());
        unit.rollback();
    }
    EXPECT_EQ(table(), u"1|품목1|1.25|<null>"_s);
}

TEST_F(ApplyTest, MergedChangesAreKeptOnTheClientAndNeverWritten)
{
    addRows(2);
    ClientDataSet ds;
    open(ds, sckiTotal);
    // Done on the server another way: the dataset takes the delete and the edit as written.
    ASSERT_TRUE(db->exec(u"delete from dstest where id = $1 and seq = 1"_s, {id()}));
    // The cursor stands on seq 1 after opening. Deleting that record brings seq 2 under the
    // cursor, and the edit that follows goes there.
    ASSERT_TRUE(ds.deleteRecord().ok());
    ASSERT_TRUE(ds.edit());
    ds.fieldByName(u"name"_s).setValue(u"바뀜"_s);
    ASSERT_TRUE(ds.post().ok());
    // The two logged changes become the base state of the dataset, so neither cancelUpdates() nor
    // applyUpdates() finds anything to do afterwards.
    ds.mergeChangeLog();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), u"바뀜"_s);
    ds.cancelUpdates();   // nothing left to undo
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), u"바뀜"_s);
    const auto applied = ds.applyUpdates(-1);
    ASSERT_TRUE(applied.ok());
    EXPECT_EQ(applied.value(), 0);
    // Row 1 is missing because of the direct delete above. Row 2 keeps its old name, since the
    // merged edit was not sent.
    EXPECT_EQ(table(), u"2|품목2|2.50|<null>"_s);
}
