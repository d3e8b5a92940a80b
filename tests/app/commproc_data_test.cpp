/*
 * Checks fLastInt and fBlobToImage on rows a database server returns for SQL written in the tests.
 * The fixture opens the login first, then ties the dataset to the context's sckiTotal and a
 * provider, so a test only sets the command text and opens. Side effects count as well as results:
 * where the cursor ends up and what the label still shows.
 */
#include "app/core/appcontext.h"
#include "app/core/commproc_ui.h"
#include "platform/data/clientdataset.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class CommprocData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without a login.
        ASSERT_TRUE(
            test::openAsMember(ctx.SQLConnection, test::uniqueId(u"cp"_s), test::net().member1));
        ds.setRemoteServer(&ctx.sckiTotal);
        ds.setProviderName(u"dstpFind1"_s);
    }
    AppContext ctx{ServerSettings::load(test::net().settingsFile)};
    // Declared after ctx and so destroyed before it: the dataset holds a pointer to ctx.sckiTotal.
    ClientDataSet ds;
};

TEST_F(CommprocData, LastInt)
{
    EXPECT_EQ(fLastInt(ds, u"n"_s), 0);   // inactive
    ds.setCommandText(u"select n from (values (3), (9), (4)) v(n) order by n"_s);
    ASSERT_TRUE(ds.open().ok()) << ds.lastError().text().toStdString();
    ds.first();
    // The cursor starts on 3, the first row; the helper has to move to the last one, 9, and leaves
    // it there, as recNo 3 shows.
    EXPECT_EQ(fLastInt(ds, u"n"_s), 9);
    EXPECT_EQ(ds.recNo(), 3);
    ds.setCommandText(u"select 1 as n where false"_s);
    ASSERT_TRUE(ds.open().ok());
    EXPECT_EQ(fLastInt(ds, u"n"_s), 0);
}

TEST_F(CommprocData, BlobToImage)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(&buffer, "JPEG"));
    }
    ds.setCommandText(u"select decode(:p1, 'hex') as stamp union all select null"
                      u" union all select '\\x0102'::bytea"_s);
    ds.params().clear();
    // The picture travels as hex text in a string parameter, and decode() in the query turns it
    // back into bytes.
    ds.params().add(u"p1"_s).value = QString::fromLatin1(jpeg.toHex());
    ASSERT_TRUE(ds.open().ok()) << ds.lastError().text().toStdString();
    QLabel label;
    ds.first();
    EXPECT_TRUE(fBlobToImage(&label, u"stamp"_s, ds));
    EXPECT_FALSE(label.pixmap().isNull());
    ds.next();
    EXPECT_FALSE(fBlobToImage(&label, u"stamp"_s, ds));   // null: cleared
    // The label held the picture of the first row, so a null pixmap here proves that it was
    // emptied.
    EXPECT_TRUE(label.pixmap().isNull());
    ds.next();
    EXPECT_FALSE(fBlobToImage(&label, u"STAMP"_s, ds));   // no picture
}

}   // namespace
}   // namespace korvo
