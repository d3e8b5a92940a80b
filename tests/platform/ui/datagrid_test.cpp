#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"
#include "platform/os/workfolder.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workbookexport.h"
#include "tests/support/testnet.h"
#include "tests/support/testproviders.h"
#include "workbook_reader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

// Types `text` into `w` a character at a time, Korean letters too (QTest types ASCII only).
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Lines of a statement as the entry windows show them, in a table of this test's own.
class GridTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        test::registerTestProviders();
        test::PgSession s(test::net().member1);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        s.exec(u"create table if not exists uigrid (id varchar(20), seq int, name varchar(40),"
               " qty numeric(15,2), amount numeric(15,2), chk varchar(1), memo text,"
               " day varchar(8), primary key (id, seq))"_s);
    }

    void SetUp() override
    {
        m_id = test::uniqueId(u"ui"_s, 20);
        conn = Connection(test::fixtureSettings());
        ASSERT_TRUE(conn.openAddress(test::net().member1).ok())
            << qPrintable(conn.lastError().message);
        db = std::make_unique<test::PgSession>(test::net().member1);
        ASSERT_TRUE(db->exec(u"insert into uigrid select $1, g, '자재' || g, g * 10, g * 1000,"
                             " case when g = 2 then '1' else '0' end, null, '20240131'"
                             " from generate_series(1, 4) g"_s,
                             {m_id}));
        ds.setObjectName(u"cdstDetail"_s);
        ds.setRemoteServer(&sckiTotal);
        ds.setProviderName(u"dstpFind1"_s);
        ds.setCommandText(u"select * from uigrid where id = :p_id order by seq"_s);
        ds.params().add(u"p_id"_s).value = m_id;
        // Saving is immediate: every post is applied at once.
        QObject::connect(&ds, &ClientDataSet::afterPost, &ds, [this] {
            const auto applied = ds.applyUpdates(-1);
            EXPECT_TRUE(applied.ok()) << qPrintable(applied.error().message);
        });
        const auto opened = ds.open();
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().message);

        auto *layout = new QVBoxLayout(&window);
        grid = new DataGrid(&window);
        grid->setObjectName(u"dgrdExcute"_s);
        after = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(after);
        GridColumn seq(u"seq"_s, u"순서"_s, 40, Qt::AlignCenter);
        seq.readOnly = true;
        GridColumn name(u"name"_s, u"품  명"_s, 160);
        GridColumn qty(u"qty"_s, u"납품수량"_s, 80, Qt::AlignRight | Qt::AlignVCenter,
                       u"###,###,###,###"_s);
        GridColumn amount(u"amount"_s, u"납품금액"_s, 100, Qt::AlignRight | Qt::AlignVCenter,
                          u"###,###,###,##0"_s);
        amount.readOnly = true;
        GridColumn chk(u"chk"_s, u"chk"_s);
        chk.hidden = true;
        grid->setColumns({seq, name, qty, amount, chk});
        grid->setDataSet(&ds);
        window.resize(500, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QString cellText(int row, int col) const
    {
        return grid->model()->index(row, col).data().toString();
    }
    QString serverValue(const QString &column, int seq)
    {
        return db->value(u"select "_s + column + u"::text from uigrid where id = $1 and seq = $2"_s,
                         {m_id, QString::number(seq)});
    }

    QString m_id;
    Connection conn;
    ProviderConnection sckiTotal{u"sckiTotal"_s, conn};
    std::unique_ptr<test::PgSession> db;
    ClientDataSet ds;
    QWidget window;
    DataGrid *grid = nullptr;
    QLineEdit *after = nullptr;
};

}   // namespace

TEST_F(GridTest, ShowsColumnsWithMasksAndHiddenAndReadOnlyColumns)
{
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), u"품  명"_s);
    EXPECT_EQ(cellText(0, 1), u"자재1"_s);
    EXPECT_EQ(cellText(3, 3), u"4,000"_s);
    EXPECT_TRUE(grid->isColumnHidden(4));
    EXPECT_EQ(grid->columnWidth(1), scaledColumnWidth(grid, 160));
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 3)) & Qt::ItemIsEditable);

    // A zero quantity shows blank under "###,###,###,###".
    ASSERT_TRUE(db->exec(u"update uigrid set qty = 0 where id = $1 and seq = 1"_s, {m_id}));
    ASSERT_TRUE(ds.open().ok());
    EXPECT_EQ(cellText(0, 2), QString());

    grid->setReadOnly(true);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, EditingACellPostsThroughTheDataSetToTheServer)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 2));
    EXPECT_EQ(ds.recNo(), 2);
    QTest::keyClick(grid, Qt::Key_7);
    QTest::keyClicks(QApplication::focusWidget(), u"5"_s);
    grid->setCurrentIndex(grid->model()->index(1, 1));   // another cell of the same row
    // The cell is stored through the dataset at once; the window's after-post applies it.
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    EXPECT_EQ(ds.fieldByName(u"qty"_s).asDecimal(), Decimal(75));
    EXPECT_EQ(cellText(1, 2), u"75"_s);
    EXPECT_EQ(serverValue(u"qty"_s, 2), u"75.00"_s);
    EXPECT_EQ(ds.recNo(), 2);

    // Enter in the row's last editable cell stores the cell and moves to the next row.
    grid->setCurrentIndex(grid->model()->index(2, 2));
    QTest::keyClick(grid, Qt::Key_9);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grid->currentIndex().row() == 3; },
                        int(korvo::test::slowMachineDeadline(std::chrono::seconds(1)).count())))
        << "the cursor never moved to the next row";
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(serverValue(u"qty"_s, 3), u"9.00"_s);

    // A record the window put into edit state is posted when the cursor leaves it.
    ASSERT_TRUE(ds.edit());
    ASSERT_TRUE(ds.fieldByName(u"name"_s).setValue(u"바뀐자재"_s));
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    EXPECT_EQ(serverValue(u"name"_s, 4), u"바뀐자재"_s);

    // A number cell takes no letters (Korean ones neither), only what a number may hold.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_A);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    typeText(editor, u"철근x-1,234.5y"_s);
    EXPECT_EQ(editor->text(), u"-1,234.5"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    // A text cell still takes any text.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_A);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    typeText(editor, u"철근"_s);
    EXPECT_EQ(editor->text(), u"a철근"_s);
    QTest::keyClick(editor, Qt::Key_Escape);

    // Bad input is refused with a message and leaves the field alone.
    MsgBoxScript script;
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(3, 2), u"abc"_s));
    EXPECT_EQ(script.shown().size(), 1);
    ds.cancel();
    EXPECT_EQ(serverValue(u"qty"_s, 4), u"40.00"_s);
}

// A date the cell refuses stays typed in the reopened cell for correction; corrected, it is
// stored.
TEST_F(GridTest, ARefusedDateStaysTypedInItsCell)
{
    GridColumn day(u"day"_s, u"교환일자"_s, 80);
    day.dateMask = true;
    grid->setColumns({GridColumn(u"name"_s, u"품  명"_s, 160), day});
    const QModelIndex cell = grid->model()->index(0, 1);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    auto typeDate = [&](const QString &digits) {
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        if (!editor) {
            grid->edit(cell);
            editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        }
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, digits);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    // The cell's editor comes back (or goes) after the refusal's box, once events ran.
    const int wait = int(korvo::test::slowMachineDeadline(std::chrono::seconds(2)).count());
    const auto editorShown = [&] {
        return qobject_cast<QLineEdit *>(grid->indexWidget(cell)) != nullptr;
    };
    {
        MsgBoxScript script;
        typeDate(u"20261340"_s);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !script.texts().isEmpty() && editorShown(); }, wait));
        EXPECT_EQ(script.texts(), QStringList{u"'2026.13.40' : 올바른 날짜가 아닙니다."_s});
    }
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"2026.13.40"_s);
    EXPECT_EQ(grid->currentIndex(), cell);
    EXPECT_EQ(serverValue(u"day"_s, 1), u"20240131"_s);

    MsgBoxScript script;
    typeDate(u"20261215"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editorShown(); }, wait));
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
    EXPECT_EQ(serverValue(u"day"_s, 1), u"20261215"_s);
    EXPECT_EQ(grid->indexWidget(cell), nullptr);
}

TEST_F(GridTest, GridRowAndDataSetCursorFollowEachOther)
{
    ds.setRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    ds.last();
    EXPECT_EQ(grid->currentIndex().row(), 3);
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), u"자재1"_s);

    // Enter walks the editable cells: name, qty, then the next row.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(ds.recNo(), 2);
}

TEST_F(GridTest, SortsByIndexNamesKeepingTheCurrentRecord)
{
    ds.setRecNo(2);
    grid->setSortIndex(u"seq desc"_s);
    EXPECT_EQ(cellText(0, 1), u"자재4"_s);
    EXPECT_EQ(cellText(3, 1), u"자재1"_s);
    EXPECT_EQ(ds.fieldByName(u"seq"_s).asInteger(), 2);
    EXPECT_EQ(grid->currentIndex().row(), ds.recNo() - 1);
    grid->setSortIndex(QString());
    EXPECT_EQ(cellText(0, 1), u"자재1"_s);
}

TEST_F(GridTest, RowColourFollowsTheCallback)
{
    const int chk = ds.findField(u"chk"_s).index();
    grid->setRowColor([this, chk](int row) {
        if (ds.textAt(row, chk) == u"1"_s)
            return RowColor{Qt::yellow, Qt::black};
        return RowColor{};
    });
    auto background = [this](int row) {
        return grid->model()->index(row, 1).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(background(1), QColor(Qt::yellow));
    EXPECT_EQ(grid->model()->index(1, 1).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::black));
    EXPECT_FALSE(background(0).isValid());
    grid->setSortIndex(u"seq desc"_s);   // colours go with the record, not the place
    EXPECT_EQ(background(2), QColor(Qt::yellow));
}

TEST_F(GridTest, AppendsOnArrowDownOnlyWhenSwitchedOn)
{
    grid->setFocus();
    ds.last();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);

    grid->setAppendOnArrowDown(true);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Insert);
    EXPECT_EQ(grid->model()->rowCount(), 5);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    EXPECT_EQ(grid->model()->rowCount(), 4);

    grid->setReadOnly(true);
    ds.last();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
}

// Enter in the last cell of the grid's last row stores the row being typed before the keys go
// on to the next control (often the close button); a row the window refuses keeps the keys.
TEST_F(GridTest, EnterAtTheLastCellStoresTheRowBeforeLeaving)
{
    bool refuse = true;
    ds.beforePost = [&refuse](ClientDataSet &) { return !refuse; };
    grid->setAppendOnArrowDown(true);
    grid->setFocus();
    ds.last();
    grid->setCurrentIndex(grid->model()->index(3, 2));
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(ds.state(), ClientDataSet::State::Insert);
    ds.fieldByName(u"id"_s).setValue(m_id);
    ds.fieldByName(u"seq"_s).setValue(u"5"_s);
    ds.fieldByName(u"name"_s).setValue(u"새자재"_s);
    grid->setCurrentIndex(grid->model()->index(4, 2));
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "stored");
        refuse = refused;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (refused) {
            EXPECT_EQ(ds.state(), ClientDataSet::State::Insert);
            EXPECT_TRUE(grid->hasFocus());
            EXPECT_EQ(serverValue(u"name"_s, 5), QString());
        } else {
            EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
            EXPECT_EQ(serverValue(u"qty"_s, 5), u"7.00"_s);
            EXPECT_EQ(QApplication::focusWidget(), after);
        }
    }
}

// Escape giving up a new row typed at its far right puts the cursor back on the row it came
// from at its first column, the grid scrolled back to it; an edit given up keeps its column.
TEST_F(GridTest, EscapeOnANewRowScrollsBackToTheFirstColumn)
{
    window.resize(220, 300);
    grid->setAppendOnArrowDown(true);
    grid->setFocus();
    ds.last();
    grid->setCurrentIndex(grid->model()->index(3, 3));
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(ds.state(), ClientDataSet::State::Insert);
    grid->setCurrentIndex(grid->model()->index(4, 3));
    ASSERT_GT(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->minimum());
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(3, 0));
    EXPECT_EQ(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->minimum());

    grid->setCurrentIndex(grid->model()->index(2, 2));
    ds.edit();
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 2));
}

// A grid that widens to its values shows a long number whole when the rows are read and when
// one is typed, up to two and a half times the laid-out width; no other column changes.
TEST_F(GridTest, ColumnsWidenToShowLongNumbersWhole)
{
    const int qtyCol = 2, amountCol = 3;
    const int nameWidth = grid->columnWidth(1);
    grid->setWidenToValues(true);
    auto fits = [&](int row, int col) {
        const QString shown = cellText(row, col);
        return grid->fontMetrics().horizontalAdvance(shown) + 4 <= grid->columnWidth(col);
    };
    ASSERT_TRUE(
        db->exec(u"update uigrid set qty = 9999999999999 where id = $1 and seq = 1"_s, {m_id}));
    ds.close();
    ASSERT_TRUE(ds.open().ok());
    EXPECT_EQ(cellText(0, qtyCol), u"9,999,999,999,999"_s);
    EXPECT_TRUE(fits(0, qtyCol)) << grid->columnWidth(qtyCol);

    ASSERT_TRUE(ds.setRecNo(2));
    ds.edit();
    ds.fieldByName(u"amount"_s).setValue(u"8888888888888"_s);
    ASSERT_TRUE(ds.post().ok());
    EXPECT_EQ(cellText(1, amountCol), u"8,888,888,888,888"_s);
    EXPECT_TRUE(fits(1, amountCol)) << grid->columnWidth(amountCol);
    EXPECT_EQ(grid->columnWidth(1), nameWidth);
}

TEST_F(GridTest, ExportWritesNumbersAsNumbersAndTextFieldsAsText)
{
    QTemporaryDir dir;
    WorkFolder::setRoot(dir.path());
    GridColumn day(u"day"_s, u"일자"_s);
    grid->addColumn(day);
    MsgBoxScript script;
    const QString path = exportGridToExcel(grid, u"납품내역"_s);
    WorkFolder::setRoot({});
    ASSERT_EQ(path, dir.path() + u"/excel/납품내역.xlsx"_s);
    const auto cells = test::readSheet(path);
    EXPECT_EQ(cells.value(u"A1"_s), u"순서"_s);
    EXPECT_EQ(cells.value(u"A2"_s), u"n:1"_s);
    EXPECT_EQ(cells.value(u"B2"_s), u"자재1"_s);
    EXPECT_EQ(cells.value(u"C3"_s), u"n:20"_s);
    EXPECT_EQ(cells.value(u"D5"_s), u"n:4000"_s);
    EXPECT_EQ(cells.value(u"E2"_s), u"20240131"_s);   // a text column stays text
    EXPECT_EQ(cells.size(), 5 * 5);
}

// A cell holds the figure the grid shows: half a won under a whole-won mask rounds as the grid
// rounds it (so that a sum in the sheet is the sum of the shown figures), a column's shown figure
// (a line's share) is what leaves, and a date-mask column leaves as a date shown as on screen.
TEST_F(GridTest, ExportWritesWhatTheGridShows)
{
    ASSERT_TRUE(db->exec(u"update uigrid set amount = seq * 1000 + 0.5, qty = seq * 10 + 0.25 "
                         "where id = $1"_s,
                         {m_id}));
    ds.close();
    ASSERT_TRUE(ds.open().ok());
    GridColumn day(u"day"_s, u"일자"_s);
    day.dateMask = true;
    grid->addColumn(day);
    QList<GridColumn> columns = grid->columns();
    columns[2].shownFigure = [](int row) { return QString::number(row * 7); };
    grid->setColumns(columns);
    QTemporaryDir dir;
    WorkFolder::setRoot(dir.path());
    MsgBoxScript script;
    const QString path = exportGridToExcel(grid, u"납품내역"_s);
    WorkFolder::setRoot({});
    ASSERT_FALSE(path.isEmpty());
    const auto cells = test::readSheet(path);
    const auto formats = test::readSheetFormats(path);
    double sum = 0;
    for (int row = 0; row < 4; ++row) {
        const QString r = QString::number(row + 2);
        SCOPED_TRACE(r.toStdString());
        EXPECT_EQ(cells.value(u"C"_s + r), u"n:"_s + QString::number(row * 7));
        EXPECT_EQ(cells.value(u"D"_s + r), u"n:"_s + QString::number((row + 1) * 1000 + 1));
        sum += cells.value(u"D"_s + r).mid(2).toDouble();
        // 2024-01-31 as a spreadsheet day number, shown as the grid shows it.
        EXPECT_EQ(cells.value(u"E"_s + r), u"n:45322"_s);
        EXPECT_EQ(formats.value(u"E"_s + r), u"yyyy.mm.dd"_s);
        EXPECT_EQ(grid->model()->index(row, grid->columnIndex(u"day"_s)).data().toString(),
                  u"2024.01.31"_s);
    }
    // The grid shows 1,001 + 2,001 + 3,001 + 4,001.
    EXPECT_EQ(sum, 10004);
}

TEST_F(GridTest, DataAwareEditAndMemoFollowTheRecordAndWriteTheField)
{
    auto *edtName = new DBEdit(&window);
    auto *edtDay = new DBEdit(&window);
    auto *dmemRefer = new DBMemo(&window);
    window.layout()->addWidget(edtName);
    window.layout()->addWidget(edtDay);
    window.layout()->addWidget(dmemRefer);
    edtName->setDataField(&ds, u"name"_s);
    edtDay->setDataField(&ds, u"day"_s);
    edtDay->setDateMask(true);
    dmemRefer->setDataField(&ds, u"memo"_s);

    ds.setRecNo(2);
    EXPECT_EQ(edtName->text(), u"자재2"_s);
    EXPECT_EQ(edtDay->text(), u"2024.01.31"_s);
    EXPECT_EQ(dmemRefer->toPlainText(), QString());

    edtName->setFocus();
    edtName->selectAll();
    QTest::keyClicks(edtName, u"Pipe 50A"_s);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Edit);
    EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), u"Pipe 50A"_s);
    dmemRefer->setPlainText(u"첫줄\n둘째줄"_s);
    EXPECT_EQ(ds.fieldByName(u"memo"_s).asString(), u"첫줄\r\n둘째줄"_s);
    // Tab leaves the memo as it leaves every box: no tab character goes into the remark.
    dmemRefer->moveCursor(QTextCursor::End);
    QTest::keyClick(dmemRefer, Qt::Key_Tab);
    EXPECT_EQ(ds.fieldByName(u"memo"_s).asString(), u"첫줄\r\n둘째줄"_s);
    ASSERT_TRUE(ds.post().ok());
    EXPECT_EQ(serverValue(u"name"_s, 2), u"Pipe 50A"_s);
    EXPECT_EQ(serverValue(u"memo"_s, 2), u"첫줄\r\n둘째줄"_s);

    edtDay->setFocus();
    edtDay->setCursorPosition(0);
    QTest::keyClicks(edtDay, u"20241225"_s);
    EXPECT_EQ(ds.fieldByName(u"day"_s).asString(), u"20241225"_s);
    ds.cancel();
    EXPECT_EQ(edtDay->text(), u"2024.01.31"_s);

    ds.setRecNo(1);
    EXPECT_EQ(edtName->text(), u"자재1"_s);
    // A record's value shows from its start; typing in the middle keeps the cursor there.
    EXPECT_EQ(edtName->cursorPosition(), 0);
    edtName->setFocus();
    edtName->setCursorPosition(1);
    QTest::keyClicks(edtName, u"AB"_s);
    EXPECT_EQ(edtName->text(), u"자AB재1"_s);
    EXPECT_EQ(edtName->cursorPosition(), 3);
    ds.cancel();
    ds.close();
    EXPECT_EQ(edtName->text(), QString());
}

TEST_F(GridTest, HundredThousandRowsBrowse)
{
    ClientDataSet big;
    big.setRemoteServer(&sckiTotal);
    big.setProviderName(u"dstpFind1"_s);
    big.setCommandText(u"select g as seq, '자재' || g as name, g::numeric(15,2) as qty,"
                       " (g * 100)::numeric(15,2) as amount, '0' as chk"
                       " from generate_series(1, 100000) g"_s);
    ASSERT_TRUE(big.open().ok());
    grid->setDataSet(&big);
    EXPECT_EQ(grid->model()->rowCount(), 100000);
    big.last();
    EXPECT_EQ(grid->currentIndex().row(), 99999);
    grid->scrollTo(grid->currentIndex());
    grid->viewport()->repaint();
    EXPECT_EQ(cellText(99999, 3), u"10,000,000"_s);
    grid->setCurrentIndex(grid->model()->index(50000, 1));
    EXPECT_EQ(big.fieldByName(u"seq"_s).asInteger(), 50001);
    grid->setDataSet(nullptr);
}

// A free box of a limited length (a contact of 20 characters): a paste longer than it keeps
// what fits where it went in and says so, instead of cutting it without a word; a key beyond it
// is refused alone, also with the word.
TEST_F(GridTest, AFreeBoxSaysWhatItCutOfAPaste)
{
    auto *box = new QLineEdit(&window);
    window.layout()->addWidget(box);
    limitTypedLength(box, 20);
    box->setText(u"김담당"_s);
    box->setFocus();
    box->setCursorPosition(1);
    const QString pasted(56, u'나');
    MsgBoxScript script;
    box->insert(pasted);
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_EQ(script.texts().at(0),
              u"'김"_s + pasted + u"담당' : 20자까지 입력할 수 있습니다. (입력한 글자 59자)"_s);
    EXPECT_EQ(box->text(), u"김"_s + pasted.left(17) + u"담당"_s);
    EXPECT_EQ(box->cursorPosition(), 18);
    EXPECT_TRUE(box->isModified());
    typeText(box, u"라"_s);
    EXPECT_EQ(script.texts().size(), 2);
    EXPECT_EQ(box->text(), u"김"_s + pasted.left(17) + u"담당"_s);
}

// A box writes at every key: a key its column has no room for is refused, with a message, and
// what the keys before it wrote stays in the box and the field; a paste keeps what fits where it
// went in and refuses the rest. The record is stored with the accepted text.
TEST_F(GridTest, ABoxRefusesOnlyTheKeyOrThePasteItsColumnHasNoRoomFor)
{
    auto *edtName = new DBEdit(&window);
    auto *memName = new DBMemo(&window);
    window.layout()->addWidget(edtName);
    window.layout()->addWidget(memName);
    edtName->setDataField(&ds, u"name"_s);
    memName->setDataField(&ds, u"name"_s);
    const QString forty(40, u'가');
    const QString pasted(45, u'나');
    struct Case
    {
        const char *name;
        QWidget *box;
        bool paste;
        int at;   // where the typing begins in "자재2"; -1: the whole text chosen
        QString stored;
        int cursor;
    };
    const Case cases[] = {
        {"edit, 41 keys", edtName, false, -1, forty, 40},
        {"memo, 41 keys", memName, false, -1, forty, 40},
        {"edit, a paste over everything", edtName, true, -1, pasted.left(40), 40},
        {"edit, a paste inside", edtName, true, 1, u"자"_s + pasted.left(37) + u"재2"_s, 38},
        {"memo, a paste inside", memName, true, 1, u"자"_s + pasted.left(37) + u"재2"_s, 38},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ds.setRecNo(2);
        ASSERT_TRUE(ds.edit());
        ASSERT_TRUE(ds.fieldByName(u"name"_s).setValue(u"자재2"_s));
        ASSERT_TRUE(ds.post().ok());
        c.box->setFocus();
        auto *edit = dynamic_cast<DBEdit *>(c.box);
        if (edit && c.at < 0)
            edit->selectAll();
        else if (edit)
            edit->setCursorPosition(c.at);
        QTextCursor cursor = memName->textCursor();
        if (!edit && c.at < 0)
            cursor.select(QTextCursor::Document);
        else if (!edit)
            cursor.setPosition(c.at);
        if (!edit)
            memName->setTextCursor(cursor);
        MsgBoxScript script;
        if (c.paste && edit)
            edit->insert(pasted);
        else if (c.paste)
            memName->insertPlainText(pasted);
        else
            typeText(c.box, forty + u'다');
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().at(0).contains(u"40자까지 입력할 수 있습니다."_s))
            << qPrintable(script.texts().at(0));
        EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), c.stored);
        EXPECT_EQ(edit ? edit->text() : memName->toPlainText(), c.stored);
        EXPECT_EQ(edit ? edit->cursorPosition() : memName->textCursor().position(), c.cursor);
        // Typing goes on where it stopped: the box is full, so one more key is refused alone.
        typeText(c.box, u"라"_s);
        EXPECT_EQ(script.texts().size(), 2);
        EXPECT_EQ(ds.fieldByName(u"name"_s).asString(), c.stored);
        after->setFocus();
        ASSERT_TRUE(ds.post().ok());
        EXPECT_EQ(serverValue(u"name"_s, 2), c.stored);
    }
}
