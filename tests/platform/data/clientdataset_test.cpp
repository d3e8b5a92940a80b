/*
 * Runs a ClientDataSet against a live server, from binding parameters and opening to typed reads,
 * value limits, editing with hooks, ordering, searching, filtering, totals and statements with
 * output values. The tests share a fixture that ties one dataset to a connection, and openRows()
 * loads the rows of the test's own id into it. Ranges, filters, calculated fields and aggregates
 * then work on the fetched rows, and posted edits stay on the client until applyUpdates() sends
 * them. Hooks and signals run inside the calls that trigger them, so their effects are checked
 * right after those calls.
 */
#include "datafixture.h"

#include "platform/data/clientdataset.h"

using namespace Qt::StringLiterals;
using korvo::ClientDataSet;
using korvo::Decimal;

namespace {

// Builds the expected number from its decimal text, so that a comparison is exact and does not
// pass through a binary double.
Decimal decimalOf(const char *t)
{
    return Decimal::fromText(QString::fromLatin1(t));
}

}   // namespace

// GoogleTest creates a new fixture object for each test, so hooks, filters and limits set on the
// dataset in one test do not reach another.
class DataSetTest : public DataTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the dataset is then tied to a connection that
        // comes from it.
        DataTest::SetUp();
        ds.setObjectName(u"cdstDetail"_s);
        ds.setRemoteServer(&sckiTotal);
        ds.setProviderName(u"dstpSUPD"_s);
    }
    // The order goes into the statement as plain SQL text, while the id travels as a parameter.
    // The function can be called again on an open dataset to fetch the rows anew.
    void openRows(const QString &order = u"seq"_s)
    {
        ds.setCommandText(
            u"select t.*, j.title from dstest t, dsjoin j where t.id = :p_id and j.id = t.id order by "_s
            + order);
        ds.params().clear();
        ds.params().add(u"p_id"_s).value = id();
        // The table that takes the changes is named outright here, so it does not have to be
        // derived from the join.
        ds.setUpdateTable(u"dstest"_s);
        const auto opened = ds.open();
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().message);
    }
    ClientDataSet ds;
};

TEST_F(DataSetTest, OpensWithParametersCastsAndNestedQuotes)
{
    // The parameters are :a, :b, :conn and :c. The casts ::int and ::text, the literal 'x:y' and
    // the quoted ':z' inside the format text also contain colons and have to be left as they are.
    ds.setCommandText(uR"(select :a::int + 1 as n, 'x:y' as lit, :b as b,
        (select v from dblink(:conn, format('select %L::text || '':z''', :c::text)) as r(v text)) as remote)"_s);
    ds.params().add(u"first"_s).value = u"41"_s;   // positional: names need not match
    ds.params().add(u"second"_s).value = u"둘"_s;
    // The third value lands on :conn, so the inner select runs on the second member server through
    // dblink.
    ds.params().add(u"third"_s).value = korvo::test::connectionString(korvo::test::net().member2);
    ds.params().add(u"fourth"_s).value = u"it's"_s;
    const auto opened = ds.open();
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().message);
    // The text 41 is cast to a number by the statement, and 41 + 1 gives 42. The field is found
    // under N although the column is called n.
    EXPECT_EQ(ds.fieldByName(u"N"_s).asInteger(), 42);
    EXPECT_EQ(ds.fieldByName(u"lit"_s).asString(), u"x:y"_s);
    EXPECT_EQ(ds.fieldByName(u"b"_s).asString(), u"둘"_s);
    // %L quotes the apostrophe for the inner statement, which then appends its own literal :z.
    EXPECT_EQ(ds.fieldByName(u"remote"_s).asString(), u"it's:z"_s);
}

TEST_F(DataSetTest, MatchingNamesOrUnequalCountsBindByNameOrFail)
{
    // There are three markers but two names: :x takes one value for both of its places, so x = a
    // and y = b give aba.
    ds.setCommandText(u"select :x || :y || :x as v"_s);
    ds.params().add(u"y"_s).value = u"b"_s;
    ds.params().add(u"x"_s).value = u"a"_s;
    ASSERT_TRUE(ds.open().ok());
    EXPECT_EQ(ds.fieldByName(u"v"_s).asString(), u"aba"_s);

    // Equal counts with every name matching bind by name, whatever the order of the list.
    ds.setCommandText(u"select :p_a || '-' || :p_b as v"_s);
    ds.params().clear();
    ds.params().add(u"p_b"_s).value = u"b"_s;
    // P_A has to match :p_a whatever the letter case. Binding by position would give b-a.
    ds.params().add(u"P_A"_s).value = u"a"_s;
    ASSERT_TRUE(ds.open().ok());
    EXPECT_EQ(ds.fieldByName(u"v"_s).asString(), u"a-b"_s);

    ds.params().clear();
    // One value stands against two names and matches neither, so open() fails and the dataset
    // stays closed.
    ds.params().add(u"other"_s).value = u"a"_s;
    EXPECT_FALSE(ds.open().ok());
    EXPECT_FALSE(ds.isActive());
    EXPECT_FALSE(ds.lastError().message.isEmpty());
}

TEST_F(DataSetTest, UnknownProviderIsAnError)
{
    // Setting the name reports nothing. An unknown provider comes to light when open() fails, with
    // the name in the message.
    ds.setProviderName(u"dstpNoSuch"_s);
    ds.setCommandText(u"select 1"_s);
    EXPECT_FALSE(ds.open().ok());
    EXPECT_TRUE(ds.lastError().message.contains(u"dstpNoSuch"_s));
    ds.setProviderName(u"dstpfind1"_s);   // known, in its own spelling
    EXPECT_TRUE(ds.open().ok());
}

TEST_F(DataSetTest, FieldsReadTextDecimalIntegerAndNull)
{
    ASSERT_TRUE(db->exec(
        u"insert into dstest (id, seq, name, amount, qty, memo) values ($1, 1, '', 1234.50, null, null)"_s,
        {id()}));
    openRows();
    ASSERT_EQ(ds.recordCount(), 1);
    // An empty string stored on the server stays distinct from NULL when it is read, unlike an
    // empty text written through the dataset, which is stored as NULL.
    EXPECT_FALSE(ds.fieldByName(u"NAME"_s).isNull());
    EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), QString());
    EXPECT_TRUE(ds.fieldByName(u"memo"_s).isNull());
    EXPECT_TRUE(ds.fieldByName(u"qty"_s).isNull());
    // A null number reads as 0, so isNull() is what tells it from a stored 0.
    EXPECT_EQ(ds.fieldByName(u"qty"_s).asInteger(), 0);
    // Decimals compare by value, so 1234.50 equals 1234.5, while the text form keeps both decimals
    // of the column.
    EXPECT_EQ(ds.fieldByName(u"amount"_s).asDecimal(), decimalOf("1234.5"));
    EXPECT_EQ(ds.fieldByName(u"amount"_s).asString(), u"1234.50"_s);
    EXPECT_EQ(ds.fieldByName(u"seq"_s).value().metaType().id(), QMetaType::Int);
    // The size is counted in characters, the same 40 that the limit test below fills with Hangul.
    EXPECT_EQ(ds.fieldByName(u"name"_s).size(), 40);
    // An unknown name gives an invalid field that the caller can test for.
    EXPECT_FALSE(ds.findField(u"nothere"_s).isValid());
}

// A value its column cannot hold is refused with a Korean message before the server sees it:
// too many characters, too many digits before the point, below zero where the field says so;
// a change whose handlers compute such a value is undone whole.
TEST_F(DataSetTest, ValuesBeyondTheColumnAreRefused)
{
    addRows(1);
    openRows();
    ASSERT_EQ(ds.recordCount(), 1);
    ASSERT_TRUE(ds.edit());
    // Forty syllables take 120 bytes in UTF-8. That they are accepted shows that the limit counts
    // characters and not bytes.
    static const QString forty(40, QChar(u'가'));
    struct Case
    {
        QString field, value;
        bool taken;
        QString message;
    };
    // The column day holds 8 characters, so the nine of 202401311 are refused, while 20240201 with
    // three blanks behind it passes. For numbers the digits before the point count, without sign
    // or fraction: amount takes 13 and refuses the 14 of 12345678901234, and qty takes 9 and
    // refuses the 10 of 1234567890.
    const Case cases[] = {
        {u"day"_s, u"202401311"_s, false, u"8자까지 입력할 수 있습니다. (입력한 글자 9자)"_s},
        {u"day"_s, u"2024  "_s, true, u""_s},
        {u"day"_s, u"20240201   "_s, true, u""_s},   // blanks beyond the length are dropped
        {u"amount"_s, u"12345678901234"_s, false,
         u"입력할 수 있는 숫자는 정수부 13자리까지입니다."_s},
        {u"amount"_s, u"-1234567890123.456"_s, true, u""_s},   // the server rounds the fraction
        {u"amount"_s, u"0.000001"_s, true, u""_s},
        {u"qty"_s, u"1234567890"_s, false, u"입력할 수 있는 숫자는 정수부 9자리까지입니다."_s},
        {u"qty"_s, u"-123456789"_s, true, u""_s},
        {u"name"_s, forty, true, QString()},
    };
    for (const Case &c : cases) {
        const QString &field = c.field, &value = c.value;
        SCOPED_TRACE((field + u' ' + value).toStdString());
        // The record stays in one edit through the whole loop, so this is the value left by the
        // last accepted case, and a refused one must not disturb it.
        const QString before = ds.fieldByName(field).asString();
        EXPECT_EQ(ds.fieldByName(field).setValue(value), c.taken);
        if (!c.taken) {
            EXPECT_EQ(ds.lastError().message, c.message);
            EXPECT_EQ(ds.fieldByName(field).asString(), before);
        }
    }
    // A quantity that must not go below zero, kept across a new opening.
    ds.cancel();
    korvo::FieldLimit positive;
    positive.nonNegative = true;
    // The limit is given for QTY and tested through qty, so field names match without regard to
    // letter case.
    ds.setFieldLimit(u"QTY"_s, positive);
    openRows();
    ASSERT_TRUE(ds.edit());
    EXPECT_FALSE(ds.fieldByName(u"qty"_s).setValue(u"-7"_s));
    EXPECT_EQ(ds.lastError().message, u"0보다 작은 수는 입력할 수 없습니다."_s);
    EXPECT_TRUE(ds.fieldByName(u"qty"_s).setValue(0));
    // The handler of qty sets amount = qty x 10^12: 12 digits fit, 10 x 10^12 does not, and
    // then qty keeps its value too.
    QObject::connect(&ds, &ClientDataSet::fieldChanged, &ds, [this](const QString &name) {
        // Writing amount is itself a change of a field. The test on the name keeps the handler
        // from running its calculation again for that.
        if (name == u"qty"_s)
            ds.fieldByName(u"amount"_s)
                .setValue(QVariant::fromValue(Decimal(ds.fieldByName(u"qty"_s).asInteger())
                                              * Decimal(1000000000000LL)));
    });
    // 9 x 10^12 is 9000000000000, which has exactly the thirteen digits that amount allows.
    EXPECT_TRUE(ds.fieldByName(u"qty"_s).setValue(9));
    EXPECT_EQ(ds.fieldByName(u"amount"_s).asString(), u"9000000000000"_s);
    // The refusal happens inside the handler, where amount is set to a number of 14 digits. The
    // outer call still returns false, and both fields go back to their values from before it.
    EXPECT_FALSE(ds.fieldByName(u"qty"_s).setValue(10));
    EXPECT_EQ(ds.lastError().message,
              u"계산된 값이 너무 큽니다. 입력할 수 있는 숫자는 정수부 13자리까지입니다."_s);
    EXPECT_EQ(ds.fieldByName(u"qty"_s).asInteger(), 9);
    EXPECT_EQ(ds.fieldByName(u"amount"_s).asString(), u"9000000000000"_s);
    ASSERT_TRUE(ds.post().ok());
    ASSERT_TRUE(ds.applyUpdates(0).ok());
    EXPECT_EQ(db->value(u"select qty || '/' || amount from dstest where id = $1"_s, {id()}),
              u"9/9000000000000.00"_s);
}

TEST_F(DataSetTest, NavigatesAndEditsWithHooksAndEvents)
{
    addRows(3);
    openRows();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.recNo(), 1);
    int scrolls = 0, posts = 0, news = 0;
    QObject::connect(&ds, &ClientDataSet::afterScroll, &ds, [&] { ++scrolls; });
    QObject::connect(&ds, &ClientDataSet::afterPost, &ds, [&] { ++posts; });
    // The signal arrives during append(), when the new record can already be written, so a handler
    // can fill in defaults.
    QObject::connect(&ds, &ClientDataSet::newRecord, &ds, [&] {
        ++news;
        ds.fieldByName(u"name"_s).setValue(u"기본"_s);
    });
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.fieldByName(u"seq"_s).asInteger(), 3);
    ds.next();
    EXPECT_TRUE(ds.eof());
    ds.first();
    EXPECT_TRUE(ds.bof());
    ds.next();
    EXPECT_EQ(ds.recNo(), 2);
    // A lower bound, because the exact number of scroll signals is not laid down here.
    EXPECT_GE(scrolls, 2);

    // A field can only be set while editing.
    EXPECT_FALSE(ds.fieldByName(u"name"_s).setValue(u"x"_s));
    ASSERT_TRUE(ds.edit());
    EXPECT_EQ(ds.state(), ClientDataSet::State::Edit);
    ds.fieldByName(u"name"_s).setValue(u"바뀜"_s);
    ds.cancel();
    EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), u"품목2"_s);

    bool refuse = true;
    // Returning false from the hook stops post(). The variable refuse stays true throughout, so
    // the later post succeeds because the name has been filled in.
    ds.beforePost = [&](ClientDataSet &d) {
        return !(refuse && d.fieldByName(u"name"_s).asString().isEmpty());
    };
    ASSERT_TRUE(ds.append());
    EXPECT_EQ(news, 1);
    EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), u"기본"_s);
    // The default set by the newRecord handler is removed again, which gives the hook an empty
    // name to refuse.
    ds.fieldByName(u"name"_s).clear();
    const auto refused = ds.post();
    EXPECT_FALSE(refused.ok());
    // The aborted flag tells a refusal by a hook from an error of the database. The record stays
    // in the Insert state, so it can be completed and posted again.
    EXPECT_TRUE(refused.error().aborted);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Insert);
    ds.fieldByName(u"seq"_s).setValue(4);
    ds.fieldByName(u"name"_s).setValue(u"넷"_s);
    ASSERT_TRUE(ds.post().ok());
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(ds.recordCount(), 4);
    // The refused attempt left nothing in the log; the one entry comes from the successful post.
    EXPECT_EQ(ds.changeCount(), 1);

    ds.beforeDelete = [](ClientDataSet &) { return false; };
    EXPECT_FALSE(ds.deleteRecord().ok());
    EXPECT_EQ(ds.recordCount(), 4);
    ds.beforeDelete = nullptr;
    ASSERT_TRUE(ds.deleteRecord().ok());   // the unapplied insert simply goes
    EXPECT_EQ(ds.recordCount(), 3);
    // An insert and the delete of the same unapplied record cancel out, so the server has nothing
    // left to be told.
    EXPECT_EQ(ds.changeCount(), 0);

    ds.setReadOnly(true);
    EXPECT_FALSE(ds.edit());
    EXPECT_FALSE(ds.append());
    EXPECT_FALSE(ds.deleteRecord().ok());
}

TEST_F(DataSetTest, IndexRangesSearchesAndBookmarks)
{
    addRows(6);
    openRows();
    ds.setIndexFieldNames(u"qty desc"_s);
    ds.first();
    EXPECT_EQ(ds.fieldByName(u"qty"_s).asInteger(), 6);
    ds.setIndexFieldNames(u"id;seq"_s);
    ds.first();
    EXPECT_EQ(ds.fieldByName(u"seq"_s).asInteger(), 1);

    // The values are matched to the index fields in their order, first id and then seq, so this
    // search relies on the index set just above.
    EXPECT_TRUE(ds.findKey({id(), 4}));
    EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), u"품목4"_s);
    EXPECT_FALSE(ds.findKey({id(), 40}));
    EXPECT_TRUE(ds.findNearest({id(), 40}));   // past the end: the last record
    EXPECT_EQ(ds.fieldByName(u"seq"_s).asInteger(), 6);

    const auto mark = ds.bookmark();
    ds.first();
    EXPECT_TRUE(ds.gotoBookmark(mark));
    EXPECT_EQ(ds.fieldByName(u"seq"_s).asInteger(), 6);

    // Both ends belong to the range: seq 2, 3 and 4 make three records.
    ds.setRange({id(), 2}, {id(), 4});
    EXPECT_EQ(ds.recordCount(), 3);
    // The marked record has seq 6 and lies outside the range, so the bookmark has no record in
    // view to go to.
    EXPECT_FALSE(ds.bookmarkValid(mark));
    ds.cancelRange();
    EXPECT_EQ(ds.recordCount(), 6);

    // Unlike findKey(), this search names its own fields, and name is not part of the current
    // index.
    EXPECT_TRUE(ds.locate(u"NAME"_s, {u"품목5"_s}));
    EXPECT_EQ(ds.recNo(), 5);
    EXPECT_TRUE(
        ds.locate(u"id;name"_s, {id().toUpper(), u"품목3"_s}, ClientDataSet::CaseInsensitive));
    EXPECT_TRUE(ds.locate(u"name"_s, {u"품"_s}, ClientDataSet::PartialKey));
    EXPECT_FALSE(ds.locate(u"name"_s, {u"없음"_s}));

    // Posting a new record puts it in index order.
    ASSERT_TRUE(ds.append());
    ds.fieldByName(u"id"_s).setValue(id());
    ds.fieldByName(u"seq"_s).setValue(0);
    ASSERT_TRUE(ds.post().ok());
    // The new seq 0 sorts before 1, so the record moves to the front when it is posted, and the
    // cursor goes with it.
    EXPECT_EQ(ds.recNo(), 1);
}

TEST_F(DataSetTest, FiltersCalculatedFieldsAndAggregates)
{
    addRows(4);   // amounts 1.25, 2.50, 3.75, 5.00
    ds.addCalculatedField(u"dseq"_s, korvo::FieldType::Integer);
    ds.addCalculatedField(u"twice"_s, korvo::FieldType::Decimal);
    // The calculated fields are set here without a call to edit(). Ordinary fields refuse a value
    // outside an edit.
    ds.onCalcFields = [](ClientDataSet &d) {
        d.fieldByName(u"dseq"_s).setValue(d.recNo());
        d.fieldByName(u"twice"_s)
            .setValue(QVariant::fromValue(d.fieldByName(u"amount"_s).asDecimal() * Decimal(2)));
    };
    ASSERT_TRUE(ds.addAggregate(u"acalkumk"_s, u"sum(amount)"_s));
    ASSERT_TRUE(ds.addAggregate(u"acalvat"_s, u"sum(amount * 0.1)"_s));
    // A bare field name is refused, because an aggregate expression needs a function such as sum
    // around it.
    EXPECT_FALSE(ds.addAggregate(u"bad"_s, u"amount"_s));
    openRows();
    EXPECT_FALSE(ds.aggregateValue(u"acalkumk"_s).isValid());   // not active yet
    ds.setAggregatesActive(true);
    // 1.25 + 2.50 + 3.75 + 5.00 makes 12.50, and a tenth of each summed makes 1.25.
    EXPECT_EQ(ds.aggregateValue(u"acalkumk"_s).value<Decimal>(), decimalOf("12.50"));
    EXPECT_EQ(ds.aggregateValue(u"acalvat"_s).value<Decimal>(), decimalOf("1.25"));

    ds.last();
    EXPECT_EQ(ds.fieldByName(u"dseq"_s).asInteger(), 4);
    EXPECT_EQ(ds.fieldByName(u"twice"_s).asDecimal(), decimalOf("10"));
    ASSERT_TRUE(ds.edit());
    ds.fieldByName(u"amount"_s).setValue(u"10.00"_s);
    EXPECT_EQ(ds.fieldByName(u"twice"_s).asDecimal(), decimalOf("20"));   // follows the edit
    EXPECT_EQ(ds.aggregateValue(u"acalkumk"_s).value<Decimal>(),
              decimalOf("12.50"));   // until posted
    ASSERT_TRUE(ds.post().ok());
    // Posting replaces 5.00 with 10.00 in the last row, which lifts the sum from 12.50 to 17.50.
    EXPECT_EQ(ds.aggregateValue(u"acalkumk"_s).value<Decimal>(), decimalOf("17.50"));
    EXPECT_EQ(ds.fieldByName(u"twice"_s).asDecimal(), decimalOf("20"));

    // The amounts are now 1.25, 2.50, 3.75 and 10.00. The first condition drops 1.25 and the
    // second drops 3.75, so two records remain. Their sum, 2.50 + 10.00, happens to equal the
    // total at the start.
    ASSERT_TRUE(ds.setFilter(u"(amount > 2) and (qty <> 3)"_s));
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.aggregateValue(u"acalkumk"_s).value<Decimal>(), decimalOf("12.50"));
    ds.first();
    EXPECT_EQ(ds.fieldByName(u"dseq"_s).asInteger(), 1);   // number in the filtered order
    ds.onFilterRecord = [](ClientDataSet &d) { return d.fieldByName(u"qty"_s).asInteger() == 4; };
    // Filtering is switched off and on again so that the view is built with the new handler. The
    // record with qty 4 meets the filter text as well.
    ds.setFiltered(false);
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_FALSE(ds.setFilter(u"amount >"_s));
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);
    ds.setRange({}, {});
    ds.close();
    // Closing takes the totals away although aggregates are still switched on.
    EXPECT_FALSE(ds.aggregateValue(u"acalkumk"_s).isValid());
}

TEST_F(DataSetTest, ExecuteFillsOutputValues)
{
    ds.setCommandText(
        u"select lpad((coalesce(max(seq), 0) + 1)::text, 4, '0') as outseq, count(*) as outreccount from dstest where id = :mid"_s);
    // The two output values stand around mid in the list but have no marker in the statement, so
    // they must not be counted as inputs. They are filled from the result columns of the same
    // names.
    ds.params().add(u"outseq"_s, korvo::FieldType::Integer, korvo::ParamDirection::Output);
    ds.params().add(u"mid"_s).value = id();
    ds.params().add(u"outreccount"_s, korvo::FieldType::Integer, korvo::ParamDirection::Output);
    addRows(2);
    ASSERT_TRUE(ds.execute().ok()) << qPrintable(ds.lastError().message);
    // The highest seq is 2, so the column holds the text 0003, and the parameter reads as the
    // number 3.
    EXPECT_EQ(ds.params().value(u"outseq"_s).toInt(), 3);
    EXPECT_EQ(ds.params().value(u"outreccount"_s).toInt(), 2);
    EXPECT_FALSE(ds.isActive());
}
