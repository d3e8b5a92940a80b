/*
 * Drives a DataSetModel over an open ClientDataSet and checks that the two stay in step. Edits and
 * row moves made through the model act on the data set, and changes in the data set come back as
 * model signals, row counts and cell text. Each test starts from the same three rows in seq order.
 * Model rows count from 0 and record numbers from 1, so row 2 is record 3.
 */
#include "datafixture.h"

#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"

using namespace Qt::StringLiterals;
using korvo::ClientDataSet;
using korvo::DataSetModel;

class ModelTest : public DataTest
{
protected:
    void SetUp() override
    {
        // The base step comes first because it creates the session and the id that addRows and the
        // id parameter use.
        DataTest::SetUp();
        addRows(3);
        ds.setRemoteServer(&sckiTotal);
        ds.setProviderName(u"dstpSUPD"_s);
        ds.setCommandText(
            u"select seq, name, amount, memo from dstest where id = :id order by seq"_s);
        ds.params().add(u"id"_s).value = id();
        // dseq is not in the statement; the handler fills it with the record number. With it the
        // four selected columns become five in the model.
        ds.addCalculatedField(u"dseq"_s, korvo::FieldType::Integer);
        ds.onCalcFields = [](ClientDataSet &d) { d.fieldByName(u"dseq"_s).setValue(d.recNo()); };
        ASSERT_TRUE(ds.open().ok());
    }
    ClientDataSet ds;
};

TEST_F(ModelTest, ShowsRecordsWithRolesAndHeaders)
{
    DataSetModel model(&ds);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    // NAME finds the field in any case. Only two headers are given for four columns, so the third
    // falls back to its field name.
    model.setColumns({u"dseq"_s, u"NAME"_s, u"amount"_s, u"memo"_s});
    model.setHeaders({u"순서"_s, u"품  명"_s});
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"품  명"_s);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), u"amount"_s);
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), u"3"_s);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), u"품목2"_s);
    // The amount of seq 2 is 2 * 1.25. The display keeps both decimals, while the edit role hands
    // out a Decimal, which compares by value.
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), u"2.50"_s);
    EXPECT_EQ(model.data(model.index(1, 2), Qt::EditRole).value<korvo::Decimal>(),
              korvo::Decimal::fromText(u"2.5"_s));
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QString());
    // memo was never filled, and the empty display text alone would not tell NULL from an empty
    // string.
    EXPECT_TRUE(model.data(model.index(0, 3), DataSetModel::IsNullRole).toBool());
    EXPECT_EQ(model.data(model.index(0, 1), DataSetModel::FieldNameRole).toString(), u"name"_s);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);   // calculated
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(ModelTest, EditingPostsThroughTheDataSet)
{
    DataSetModel model(&ds);
    int posts = 0;
    QObject::connect(&ds, &ClientDataSet::afterPost, &ds, [&] { ++posts; });
    int resets = 0, rowChanges = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                     [&](const QModelIndex &from) { rowChanges += from.row() == 2; });
    // On a browsed record setData edits and posts in one call, hence one afterPost and a return to
    // Browse.
    ASSERT_TRUE(model.setData(model.index(2, 1), u"바뀜"_s));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(resets, 0);   // the record stayed in place: only its row changed
    EXPECT_GT(rowChanges, 0);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), u"바뀜"_s);
    // A refused value must also end the edit it began, or the data set would be left in edit
    // state.
    EXPECT_FALSE(model.setData(model.index(2, 2), u"not a number"_s));
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);

    // A record being inserted stays in insert state for its owner to post.
    ASSERT_TRUE(ds.append());
    EXPECT_EQ(model.rowCount(), 4);
    // The appended record already counts as row 3 before it is posted, and cancel() takes that row
    // away again.
    ASSERT_TRUE(model.setData(model.index(3, 1), u"새것"_s));
    EXPECT_EQ(ds.state(), ClientDataSet::State::Insert);
    ds.cancel();
    EXPECT_EQ(model.rowCount(), 3);

    ds.setReadOnly(true);
    EXPECT_FALSE(model.setData(model.index(0, 1), u"x"_s));
}

TEST_F(ModelTest, CurrentRowFollowsTheDataSetBothWays)
{
    DataSetModel model(&ds);
    int movedTo = -1;
    QObject::connect(&model, &DataSetModel::currentRowChanged, &model,
                     [&](int row) { movedTo = row; });
    ds.last();
    EXPECT_EQ(movedTo, 2);
    model.setCurrentRow(1);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(model.currentRow(), 1);

    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [&] { ++resets; });
    // A new order can move any row, so views are told by a reset. The seq column is looked up by
    // name, not by a fixed position.
    ds.setIndexFieldNames(u"seq desc"_s);
    EXPECT_GT(resets, 0);
    EXPECT_EQ(model.data(model.index(0, model.columns().indexOf(u"seq"_s))).toString(), u"3"_s);
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModelTest, MovingOffARecordThatSortsElsewhereLandsOnTheChosenRecord)
{
    // Sorted by name, a new record is inserted at the top; leaving it for the third row posts
    // it, it sorts to the end, and the cursor must land on the record that was clicked.
    ds.setIndexFieldNames(u"name"_s);
    DataSetModel model(&ds);
    const int name = model.columns().indexOf(u"name"_s);
    ds.first();
    ASSERT_TRUE(ds.insert());
    ds.fieldByName(u"name"_s).setValue(u"하늘"_s);
    ds.fieldByName(u"seq"_s).setValue(9);
    // The unposted record holds row 0, which pushes 품목2 down to row 2. Once posted, 하늘 sorts last
    // and 품목2 moves up to row 1, so going by the row number alone would land on 품목3.
    ASSERT_EQ(model.data(model.index(2, name)).toString(), u"품목2"_s);
    model.setCurrentRow(2);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), u"품목2"_s);
    EXPECT_EQ(model.data(model.index(model.currentRow(), name)).toString(), u"품목2"_s);
    EXPECT_EQ(model.data(model.index(3, name)).toString(), u"하늘"_s);
}
