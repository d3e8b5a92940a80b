// The .xls writer read back with libfreexl: cell kinds per column, empty cells, Korean text,
// the export's folder, overwrite question and closing message.
#include "platform/os/workfolder.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/workbookexport.h"
#include "platform/ui/xlsworkbook.h"
#include "tests/support/xlsreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

TEST(XlsWorkbook, CellsReadBackWithTheirKinds)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/표.xls"_s;
    const QList<XlsRow> rows{
        {XlsCell::textCell(u"01"_s), XlsCell::numberCell(301.5),
         XlsCell::textCell(u"대한건설(주)"_s)},
        {XlsCell::textCell(QString()), XlsCell::blank(), XlsCell::numberCell(-20000)},
        {XlsCell::textCell(u"1234567890"_s)},   // a short row: the rest of it is empty
    };
    ASSERT_EQ(writeXlsWorkbook(path, u"Sheet1"_s, rows), QString());
    const test::XlsRead read = test::readXls(path);
    ASSERT_TRUE(read.ok) << qPrintable(read.error);
    EXPECT_EQ(read.rows, 3u);
    EXPECT_EQ(read.columns, 3u);
    EXPECT_EQ(read.cell(0, 0), u"t:01"_s);      // text keeps its leading zero
    EXPECT_EQ(read.cell(0, 1), u"n:301.5"_s);   // not rounded
    EXPECT_EQ(read.cell(0, 2), u"t:대한건설(주)"_s);
    EXPECT_EQ(read.cell(1, 0), QString());   // empty text: an empty cell
    EXPECT_EQ(read.cell(1, 1), QString());
    EXPECT_EQ(read.cell(1, 2), u"n:-20000"_s);
    EXPECT_EQ(read.cell(2, 0), u"t:1234567890"_s);
    EXPECT_EQ(read.cell(2, 2), QString());
}

TEST(XlsWorkbook, EmptyRowsAndLargeSheets)
{
    QTemporaryDir dir;
    // Only empty cells: the sheet still spans them.
    const QString empty = dir.path() + u"/empty.xls"_s;
    ASSERT_EQ(writeXlsWorkbook(empty, u"Sheet1"_s,
                               QList<XlsRow>(6, XlsRow(59, XlsCell::textCell(QString())))),
              QString());
    const test::XlsRead read = test::readXls(empty);
    ASSERT_TRUE(read.ok) << qPrintable(read.error);
    EXPECT_EQ(read.rows, 6u);
    EXPECT_EQ(read.columns, 59u);
    EXPECT_TRUE(read.cells.isEmpty());

    // Many rows (the stream spans many blocks of the container); a text longer than one
    // record holds is cut.
    const QString big = dir.path() + u"/big.xls"_s;
    QList<XlsRow> rows;
    for (int r = 0; r < 3000; ++r)
        rows.append({XlsCell::numberCell(r), XlsCell::textCell(u"현장"_s + QString::number(r))});
    rows.append({XlsCell::textCell(QString(kXlsMaxText + 50, u'가'))});
    ASSERT_EQ(writeXlsWorkbook(big, u"Sheet1"_s, rows), QString());
    const test::XlsRead back = test::readXls(big);
    ASSERT_TRUE(back.ok) << qPrintable(back.error);
    EXPECT_EQ(back.rows, 3001u);
    EXPECT_EQ(back.cell(2999, 0), u"n:2999"_s);
    EXPECT_EQ(back.cell(2999, 1), u"t:현장2999"_s);
    EXPECT_EQ(back.cell(3000, 0).size(), 2 + kXlsMaxText);

    EXPECT_NE(writeXlsWorkbook(dir.path() + u"/wide.xls"_s, u"Sheet1"_s,
                               {XlsRow(257, XlsCell::blank())}),
              QString());
    EXPECT_FALSE(QFile::exists(dir.path() + u"/wide.xls"_s));
}

class XlsExportTest : public ::testing::Test
{
protected:
    void SetUp() override { WorkFolder::setRoot(m_dir.path()); }
    void TearDown() override { WorkFolder::setRoot({}); }
    QTemporaryDir m_dir;
};

TEST_F(XlsExportTest, TextColumnsNumbersAndTheOverwriteQuestion)
{
    StringGrid grid;
    grid.setColumns({GridColumn(u"no"_s, u"no"_s), GridColumn(u"date"_s, u"date"_s),
                     GridColumn(u"amount"_s, u"amount"_s), GridColumn(u"name"_s, u"name"_s)});
    const QStringList cells{u"1234-56-78901"_s, u"20261201"_s, u"301.5"_s, u"시멘트"_s};
    for (int c = 0; c < cells.size(); ++c)
        grid.setCell(c, 0, cells.at(c));
    grid.setCell(0, 1, u"0001"_s);
    WorkbookOptions options;
    options.xls = true;
    options.header = false;
    options.textColumns = {u"date"_s};
    const QString expected = m_dir.path() + u"/excel/목록.xls"_s;

    MsgBoxScript script;
    ASSERT_EQ(exportGridToExcel(&grid, u"목록.xls"_s, options), expected);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, expected + u"\r\r저장하였습니다."_s);
    test::XlsRead read = test::readXls(expected);
    ASSERT_TRUE(read.ok) << qPrintable(read.error);
    EXPECT_EQ(read.cell(0, 0), u"t:1234-56-78901"_s);
    EXPECT_EQ(read.cell(0, 1), u"t:20261201"_s);   // a text column stays text
    EXPECT_EQ(read.cell(0, 2), u"n:301.5"_s);
    EXPECT_EQ(read.cell(0, 3), u"t:시멘트"_s);
    EXPECT_EQ(read.cell(1, 0), u"t:0001"_s);   // a leading zero is not a number

    // The file is there: "No" keeps it, "Yes" replaces it.
    script.clear();
    script.answer(IDNO);
    grid.setCell(3, 0, u"철근"_s);
    EXPECT_EQ(exportGridToExcel(&grid, u"목록"_s, options), QString());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text,
              u"파일 "_s + expected + u" 이 이미 존재합니다. 겹쳐쓰시겠습니까? "_s);
    EXPECT_EQ(test::readXls(expected).cell(0, 3), u"t:시멘트"_s);

    script.clear();
    script.answer(IDYES);
    EXPECT_EQ(exportGridToExcel(&grid, u"목록"_s, options), expected);
    EXPECT_EQ(test::readXls(expected).cell(0, 3), u"t:철근"_s);
}
