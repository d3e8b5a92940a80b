/*
 * Tests the string grid and its export to a workbook, from cell text to the file on disk. A shared
 * set of columns and two rows feed the tests for masks, editing, Enter navigation and export. The
 * export tests redirect the work folder to a temporary directory, answer the boxes through a
 * MsgBoxScript and read the written file back with test::readSheet. The script must exist before
 * the export runs, since the export reports its result in a box. The last test checks that column
 * widths grow with the grid's font.
 */
#include "platform/os/workfolder.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/workbookexport.h"
#include "workbook_reader.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

// Five columns that cover the cases the tests need: plain text, two masked numbers, a read-only
// column and a hidden one. The masks differ in their last place: with # a zero quantity shows
// blank, with 0 a zero amount shows as 0.
QList<GridColumn> stockColumns()
{
    GridColumn code{u"code"_s, u"코드"_s, 70};
    GridColumn name{u"name"_s, u"품  명"_s, 160};
    GridColumn qty{u"qty"_s, u"수량"_s, 80, Qt::AlignRight | Qt::AlignVCenter,
                   u"###,###,###,###"_s};
    GridColumn amount{u"amount"_s, u"금액"_s, 100, Qt::AlignRight | Qt::AlignVCenter,
                      u"###,###,###,##0"_s};
    amount.readOnly = true;
    GridColumn hidden{u"chk"_s, u"chk"_s};
    hidden.hidden = true;
    return {code, name, qty, amount, hidden};
}

// Sets the columns, then writes the cells. setCell takes the column first and the row second, the
// reverse of setCurrentCell and of the model's index(). No row count is set beforehand; the grid
// gets its two rows from the cells written.
void fill(StringGrid &grid)
{
    grid.setColumns(stockColumns());
    const QStringList rows[] = {
        {u"0001"_s, u"시멘트 40kg"_s, u"1200"_s, u"4800000"_s, u"1"_s},
        {u"0002"_s, u"철근 D10"_s, u"0"_s, u"0"_s, u"0"_s},
    };
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setCell(c, r, rows[r].at(c));
    }
}

}   // namespace

TEST(StringGrid, ColumnsMasksAndReadOnly)
{
    StringGrid grid;
    fill(grid);
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_TRUE(grid.isColumnHidden(4));
    // The width given for a column is not used as it stands but scaled for the grid's font, so a
    // plain 160 could fail here.
    EXPECT_EQ(grid.columnWidth(1), scaledColumnWidth(&grid, 160));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), u"품  명"_s);
    // The lookup ignores case: the column was named "amount".
    EXPECT_EQ(grid.columnIndex(u"AMOUNT"_s), 3);
    EXPECT_EQ(grid.cell(1, 0), u"시멘트 40kg"_s);
    // Reading outside the grid gives an empty string and does not fail.
    EXPECT_EQ(grid.cell(9, 9), QString());

    // What the cells show: the column's mask over the stored text.
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    auto shown = [&](int row, int col) {
        // A fresh copy per call, so the text filled in for one cell cannot carry over to the next.
        QStyleOptionViewItem o = option;
        auto *delegate = static_cast<QStyledItemDelegate *>(grid.itemDelegate());
        // The protected member reached through a member pointer formed in a subclass: the call
        // stays virtual, and no object is cast to a class it is not.
        struct Probe : QStyledItemDelegate
        {
            // Naming the member through Probe satisfies the access check, while the pointer's type
            // still belongs to the base class that declares it. That is why it can be applied to a
            // plain QStyledItemDelegate pointer.
            static auto init() { return &Probe::initStyleOption; }
        };
        (delegate->*Probe::init())(&o, grid.model()->index(row, col));
        return o.text;
    };
    EXPECT_EQ(shown(0, 3), u"4,800,000"_s);
    EXPECT_EQ(shown(1, 2), QString());   // zero quantity shows blank
    EXPECT_EQ(shown(1, 3), u"0"_s);

    // Returning no editor is how the delegate keeps a read-only column from being edited; the
    // quantity column next to it does get one.
    EXPECT_EQ(grid.itemDelegate()->createEditor(&grid, option, grid.model()->index(0, 3)), nullptr);
    QWidget *editor = grid.itemDelegate()->createEditor(&grid, option, grid.model()->index(0, 2));
    EXPECT_NE(editor, nullptr);
    delete editor;
}

TEST(StringGrid, EnterMovesToTheNextEditableCellThenLeaves)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new StringGrid(&window);
    auto *after = new QLineEdit(&window);
    layout->addWidget(grid);
    layout->addWidget(after);
    fill(*grid);
    window.show();
    // Keyboard focus is only reported in an active window, so hasFocus() and focusWidget() below
    // depend on this and on the wait after it.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    grid->setFocus();
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), 2);
    QTest::keyClick(grid, Qt::Key_Return);   // amount is read-only, chk hidden: next row
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 0);

    // Typing edits the cell; Enter stores it and moves on.
    grid->setCurrentCell(1, 2);
    QTest::keyClick(grid, Qt::Key_3);
    // The first key opened an editor that took the focus, so the rest is sent to the focus widget
    // and not to the grid. The typed 3 replaced the old 0, and with the 5 the cell becomes 35.
    QTest::keyClicks(QApplication::focusWidget(), u"5"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets the event loop run, so that work left queued by Enter is done before the cell is read.
    QTest::qWait(20);
    EXPECT_EQ(grid->cell(2, 1), u"35"_s);

    // Enter moved the current cell on, so it is set again. In the last row the amount is read-only
    // and chk is hidden, and no row follows, so Enter hands the focus to the next widget.
    grid->setCurrentCell(1, 2);
    QTest::keyClick(grid, Qt::Key_Return);   // last editable cell of the grid
    EXPECT_TRUE(after->hasFocus());
}

// Points the work folder at a new temporary directory for each test. TearDown clears the root
// before m_dir is destroyed, so later tests do not inherit a path to a deleted directory.
class ExportTest : public testing::Test
{
protected:
    void SetUp() override { WorkFolder::setRoot(m_dir.path()); }
    void TearDown() override { WorkFolder::setRoot({}); }
    QTemporaryDir m_dir;
};

TEST_F(ExportTest, WritesAWorkbookAndAsksBeforeOverwriting)
{
    setApplicationTitle(u"(주)제림 dud arudoz KorvoPro"_s);
    StringGrid grid;
    fill(grid);
    const QString expected = m_dir.path() + u"/excel/창고정보.xlsx"_s;

    MsgBoxScript script;
    // The name comes in with .xls and the file is written as .xlsx, in an excel folder the export
    // makes itself. The later calls pass the name without a suffix and reach the same file, which
    // brings up the overwrite question.
    EXPECT_EQ(exportGridToExcel(&grid, u"창고정보.xls"_s), expected);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text, expected + u"\r\r저장하였습니다."_s);
    EXPECT_EQ(script.shown().at(0).kind, ShownBox::Information);

    const auto cells = test::readSheet(expected);
    EXPECT_EQ(cells.value(u"A1"_s), u"코드"_s);
    EXPECT_EQ(cells.value(u"B1"_s), u"품  명"_s);
    EXPECT_EQ(cells.value(u"A2"_s), u"0001"_s);   // leading zero: stays text
    EXPECT_EQ(cells.value(u"B2"_s), u"시멘트 40kg"_s);
    // A text that reads as a number is written as a numeric cell, from the stored value and not
    // the masked one: 1200, not 1,200.
    EXPECT_EQ(cells.value(u"C2"_s), u"n:1200"_s);
    EXPECT_EQ(cells.value(u"D2"_s), u"n:4800000"_s);
    EXPECT_FALSE(cells.contains(u"E1"_s));   // hidden column left out
    EXPECT_EQ(cells.value(u"D3"_s), u"n:0"_s);

    // Existing file: "No" keeps it, "Yes" overwrites.
    script.clear();
    script.answer(IDNO);
    grid.setCell(1, 0, u"바뀐이름"_s);
    EXPECT_EQ(exportGridToExcel(&grid, u"창고정보"_s), QString());
    // Just the question: after "No" the export returns an empty path and shows no closing message.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).text,
              u"파일 "_s + expected + u" 이 이미 존재합니다. 겹쳐쓰시겠습니까? "_s);
    EXPECT_EQ(test::readSheet(expected).value(u"B2"_s), u"시멘트 40kg"_s);

    script.clear();
    script.answer(IDYES);
    WorkbookOptions options;
    // Text columns are picked by their title, here that of qty, and not by their name.
    options.textColumns = {u"수량"_s};
    EXPECT_EQ(exportGridToExcel(&grid, u"창고정보"_s, options), expected);
    const auto again = test::readSheet(expected);
    EXPECT_EQ(again.value(u"B2"_s), u"바뀐이름"_s);
    EXPECT_EQ(again.value(u"C2"_s), u"1200"_s);   // written as text on request
}

TEST_F(ExportTest, FolderThatCannotBeMadeIsReportedAndNothingWritten)
{
    QFile blocker(m_dir.path() + u"/excel"_s);   // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StringGrid grid;
    fill(grid);
    MsgBoxScript script;
    EXPECT_EQ(exportGridToExcel(&grid, u"../escape"_s), QString());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).kind, ShownBox::Error);
    // The message names the folder by its fixed c:\korvo form, although the root is a temporary
    // directory here.
    EXPECT_EQ(script.shown().at(0).text, u"Cannot create c:\\korvo\\excel"_s);
    // Joined to the excel folder, the ../ in the name would point here, directly under the root.
    EXPECT_FALSE(QFile::exists(m_dir.path() + u"/escape.xlsx"_s));
}

// Column widths are given for the font the windows were first laid out in; the grid scales them
// for its own font, so a text that filled its column there still fits here.
TEST(StringGrid, ColumnWidthsFollowTheFont)
{
    struct Case
    {
        const char *what;
        int width;
        QString text;
    };
    const QList<Case> cases = {
        {"business number", 100, u"214-81-10056"_s},
        {"date", 80, u"2026.12.13"_s},
        {"company name", 120, u"동방철강자재(주)"_s},
    };
    for (int size : {9, 11, 14}) {
        StringGrid grid;
        QFont font = grid.font();
        font.setPointSize(size);
        // Set before the columns, so that setColumns computes the widths for the size under test.
        grid.setFont(font);
        QList<GridColumn> columns;
        for (const Case &c : cases)
            columns.append(GridColumn(QString::fromLatin1(c.what), QString(), c.width));
        grid.setColumns(columns);
        // The scale does not go below 1, so a small font leaves a column at least as wide as it
        // was given.
        EXPECT_GE(columnWidthScale(font), 1.0);
        for (int i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string(cases.at(i).what) + " at " + std::to_string(size) + "pt");
            // The text and the cell's margins on both sides.
            const int needed =
                grid.fontMetrics().horizontalAdvance(cases.at(i).text)
                + 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
            EXPECT_GE(grid.columnWidth(i), needed);
            EXPECT_GE(grid.columnWidth(i), cases.at(i).width);
        }
    }
}
