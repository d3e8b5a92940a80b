// The list frame of the status views against the local network: the reload rule, sums,
// nearest search, sort buttons, period, export and the drill-down into an entry window.
#include "app/kit/listframe.h"
#include "app/kit/periodpicker.h"
#include "platform/data/clientdataset.h"
#include "platform/os/workfolder.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/workbookexport.h"
#include "tests/app/entry_fixture.h"
#include "tests/platform/ui/workbook_reader.h"
#include "tests/support/entryaccess.h"
#include "tests/support/testnet.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QInputMethodEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>

using namespace Qt::StringLiterals;
using korvo::ClientDataSet;
using korvo::Reload;
using korvo::test::EntryFixture;

namespace {

// The aliases mdate, mno and mtkumk are the field names that the grids, sums and sort keys below
// use. Days are compared as eight-digit text, which sorts like the dates, and "between" takes in
// both end days.
const QString kStatementsSql =
    u"select smdate mdate, smno mno, smtkumk mtkumk from supmast where site_member_mid = :p_mid"
    " and smdate between :p_from and :p_to order by smdate, smno"_s;

// The keys must match the named parameters of the statement text. A query that uses other names
// needs its own values, as the customer list below does.
korvo::SqlValues periodValues(const QString &mid, const QString &from, const QString &to)
{
    return {{u"p_mid"_s, mid}, {u"p_from"_s, from}, {u"p_to"_s, to}};
}

// Korean text arrives through the input method.
void typeKorean(QLineEdit &box, const QString &text)
{
    // A commit string puts finished Hangul into the box, which a single key click cannot do.
    // sendEvent delivers before it returns, so a test can check the list on its next line.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&box, &event);
}

// Gives the company two statements, 1 December in warehouse $$$$ and 5 December in W2. They share
// the number 0001, so only the day and the warehouse tell them apart.
struct ListFrameFixture : EntryFixture
{
    ListFrameFixture()
    {
        statement(u"$$$$"_s, u"20261201"_s, u"0001"_s, {{u"000000000001"_s, 2, 1000}});
        statement(u"W2"_s, u"20261205"_s, u"0001"_s, {{u"000000000002"_s, 3, 500}});
        // Sets the totals the tests count on: 2200 + 1650 = 3850, with the later statement the
        // smaller, so that date order and amount order differ. The check is an EXPECT because
        // gtest's ASSERT macros return and cannot stand in a constructor.
        for (
            const char16_t *sql :
            {u"update supmast set smtkumk = 2200 where site_member_mid = $1 and smdate = '20261201'",
             u"update supmast set smtkumk = 1650 where site_member_mid = $1 and smdate = '20261205'"})
            EXPECT_TRUE(company.db.exec(QString::fromUtf16(sql), {company.mid}));
    }

    // The frame made active, then a statements' window and an estimates' window opened, the
    // estimates' in front.
    void openTwoWindows()
    {
        // QMdiArea reports no active subwindow while another top-level window is active, so the
        // main window must be active before a test looks at which child is in front. A failed
        // ASSERT leaves just this method, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        QApplication::setActiveWindow(host.frame());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.frame()));
        // The order counts: the window opened last lies in front, so the statements' window starts
        // behind. 12 is also the number the drill-down tests hand to drillTarget.
        statements = open(12);
        estimates = open(8);
        ASSERT_TRUE(statements && estimates);
    }

    // The second statement (W2, 2026-12-05), as a list drills to it.
    static korvo::DrillDoc secondStatement()
    {
        // Day and warehouse are needed besides the number, since 0001 alone would fit the first
        // statement too. Fields not set here keep their defaults.
        korvo::DrillDoc doc;
        doc.warehouse = u"W2"_s;
        doc.customer = u"C001"_s;
        doc.date8 = u"20261205"_s;
        doc.number = u"0001"_s;
        return doc;
    }

    // Both stay null until openTwoWindows has run.
    korvo::test::TestEntryForm *statements = nullptr;
    korvo::test::TestEntryForm *estimates = nullptr;
};

}   // namespace

// Follows the three outcomes of openList: true when the query was run, false when the list was
// left as it is, and an error when the server refused. The steps build on each other, because each
// open is compared with what the list loaded before.
TEST(ListFrame, ReloadsOnlyWhenTextOrValuesDifferAndEmptiesAFailedList)
{
    ListFrameFixture f;
    ASSERT_TRUE(f.company.ok());
    ClientDataSet list;
    auto &server = f.host.sckiTotal();
    // Holds the server, the data set name and the first day fixed, so that a call differs from the
    // one before just in text, last day or reload rule.
    const auto open = [&](const QString &sql, const QString &to, Reload reload) {
        return korvo::openList(list, server, u"dstpFind5"_s, sql,
                               periodValues(f.company.mid, u"20261201"_s, to), reload);
    };
    // WhenChanged still reads here, as the list has not loaded anything yet.
    auto first = open(kStatementsSql, u"20261231"_s, Reload::WhenChanged);
    ASSERT_TRUE(first) << first.error().message.toStdString();
    EXPECT_TRUE(first.value());
    EXPECT_EQ(list.recordCount(), 2);

    // The same text and values: nothing is read, the position stays.
    list.last();
    // The list stands on its second record, so a hidden reload would show as a changed recNo. The
    // spy is made after the first open and therefore counts later ones alone.
    QSignalSpy opens(&list, &ClientDataSet::afterOpen);
    EXPECT_FALSE(open(kStatementsSql, u"20261231"_s, Reload::WhenChanged).value());
    EXPECT_EQ(opens.count(), 0);
    EXPECT_EQ(list.recNo(), 2);
    // Another value reads again; so does Always with the same values.
    EXPECT_TRUE(open(kStatementsSql, u"20261203"_s, Reload::WhenChanged).value());
    // The last day is now 3 December, which leaves out the statement of the 5th.
    EXPECT_EQ(list.recordCount(), 1);
    EXPECT_TRUE(open(kStatementsSql, u"20261203"_s, Reload::Always).value());
    // One open for the new value and one for Always; the skipped call added none.
    EXPECT_EQ(opens.count(), 2);

    // A failing query leaves no old rows behind and keeps the server's reason.
    const auto failed = open(u"select nocolumn from supmast where site_member_mid = :p_mid"
                             " and smdate between :p_from and :p_to"_s,
                             u"20261231"_s, Reload::WhenChanged);
    // The text differs from the loaded one, so WhenChanged does send it, and the error must name
    // the column the server could not find.
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message.contains(u"nocolumn"_s));
    // The list is closed, not open with zero rows, so code that reads it after a failure has to
    // check isActive first.
    EXPECT_FALSE(list.isActive());
    // The next open of the earlier text reads again.
    EXPECT_TRUE(open(kStatementsSql, u"20261203"_s, Reload::WhenChanged).value());
    // Text and values equal those of the last good read. If the failure had not cleared what was
    // remembered, this call would be skipped and the list would stay closed.
    EXPECT_EQ(list.recordCount(), 1);
}

// The footer is built on a closed list and gets no refresh call: it has to follow each open by
// itself, from closed to two rows to none.
TEST(ListFrame, SumsUnderTheColumnsAreBlankWithoutRows)
{
    ListFrameFixture f;
    ASSERT_TRUE(f.company.ok());
    QWidget window;
    ClientDataSet list;
    auto *grid = new korvo::DataGrid(&window);
    korvo::setupListGrid(grid,
                         {korvo::GridColumn(u"mdate"_s, u"일 자"_s),
                          korvo::GridColumn(u"mtkumk"_s, u"합계금액"_s)},
                         &list);
    // The three names are the object name of the box, the key for box(), and the list field to add
    // up. The window is the parent, which is how findChild reaches the box.
    auto *sums = new korvo::SumFooter(grid, list, {{u"edtStkumk"_s, u"stkumk"_s, u"mtkumk"_s}},
                                      &window, u"총금액"_s);
    QLineEdit *box = window.findChild<QLineEdit *>(u"edtStkumk"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->text().isEmpty());
    ASSERT_TRUE(korvo::openList(list, f.host.sckiTotal(), u"dstpFind5"_s, kStatementsSql,
                                periodValues(f.company.mid, u"20261201"_s, u"20261231"_s)));
    // 2200 + 1650, shown with a thousands separator.
    EXPECT_EQ(box->text(), u"3,850"_s);
    // January 2027 has no statements, so the list is open but empty. The box must then be blank
    // and not show 0.
    ASSERT_TRUE(korvo::openList(list, f.host.sckiTotal(), u"dstpFind5"_s, kStatementsSql,
                                periodValues(f.company.mid, u"20270101"_s, u"20270131"_s)));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(sums->box(u"stkumk"_s), box);
}

// Covers two helpers that work on lists already loaded: the search box moves the current record,
// and the sort buttons reorder the rows without another query.
TEST(ListFrame, SearchBoxMovesToTheNearestNameAndSortButtonsOrderEveryList)
{
    ListFrameFixture f;
    ASSERT_TRUE(f.company.ok());
    ClientDataSet customers, statements;
    ASSERT_TRUE(korvo::openList(customers, f.host.sckiTotal(), u"dstpFind1"_s,
                                u"select cname, ccode from customer where member_mid = :p_mid"
                                " order by cname"_s,
                                {{u"p_mid"_s, f.company.mid}}));
    QLineEdit search;
    // The search runs on cname, the field the query sorts by, so the nearest name is the first one
    // at or after the typed text.
    korvo::attachNearestSearch(&search, customers, u"cname"_s);
    EXPECT_EQ(search.placeholderText(), u"찾아보기"_s);
    typeKorean(search, u"한"_s);
    EXPECT_EQ(customers.fieldByName(u"ccode"_s).asString(), u"C002"_s);   // 한빛상사
    // Committed text is inserted at the cursor, so without clearing the box would hold 한나 and not
    // 나.
    search.clear();
    typeKorean(search, u"나"_s);   // before 대한건설: the nearest after it
    EXPECT_EQ(customers.fieldByName(u"ccode"_s).asString(), u"C001"_s);
    // Down in the search box steps the list one record on, from C001 to C002, so the user need not
    // leave the box.
    QTest::keyClick(&search, Qt::Key_Down);
    EXPECT_EQ(customers.fieldByName(u"ccode"_s).asString(), u"C002"_s);

    ASSERT_TRUE(korvo::openList(statements, f.host.sckiTotal(), u"dstpFind2"_s, kStatementsSql,
                                periodValues(f.company.mid, u"20261201"_s, u"20261231"_s)));
    // Radio buttons with the same parent exclude each other, so checking byAmount below also
    // unchecks byDate.
    QWidget box;
    auto *byDate = new QRadioButton(&box);
    auto *byAmount = new QRadioButton(&box);
    byDate->setChecked(true);
    korvo::SortChoice sort(&box);
    sort.addList(statements);
    // Each button carries its order twice: with semicolons as index fields for the loaded lists,
    // and with commas as text for an SQL "order by". Both must name the same fields in the same
    // order.
    sort.add(byDate, u"mdate;mno"_s, u"mdate, mno"_s);
    sort.add(byAmount, u"mtkumk;mdate"_s, u"mtkumk, mdate"_s);
    EXPECT_EQ(sort.orderBy(), u"mdate, mno"_s);
    // setChecked emits toggled but not clicked, so the sort has to follow the checked state and
    // not the mouse click.
    byAmount->setChecked(true);
    EXPECT_EQ(statements.indexFieldNames(), u"mtkumk;mdate"_s);
    EXPECT_EQ(sort.orderBy(), u"mtkumk, mdate"_s);
    // By amount, 1650 of 5 December comes before 2200 of 1 December; by date the first row would
    // be 20261201.
    statements.first();
    EXPECT_EQ(statements.fieldByName(u"mdate"_s).asString(), u"20261205"_s);
}

TEST(ListFrame, PeriodStartsWithoutSignallingAndNamesItsDates)
{
    korvo::PeriodPicker period;
    QSignalSpy changed(&period, &korvo::PeriodPicker::changed);
    // The period runs from the first of the month to the given day: 20110315 gives 20110301 to
    // 20110315. No signal is sent, so a listener connected earlier does not react to the initial
    // dates.
    period.start(u"20110315"_s);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(period.from8(), u"20110301"_s);
    EXPECT_EQ(period.to8(), u"20110315"_s);
    EXPECT_EQ(period.fromText(), u"2011.03.01"_s);
    EXPECT_TRUE(period.complete());
    // Changing one end afterwards does signal, once.
    period.dtpkTdate->setYmd(u"20110331"_s);
    EXPECT_EQ(changed.count(), 1);
    // A fresh LoadedPeriod counts as different, so the first comparison asks for a load; after
    // remember the same dates no longer do.
    korvo::LoadedPeriod loaded;
    EXPECT_TRUE(loaded.differs(period));
    loaded.remember(period);
    EXPECT_FALSE(loaded.differs(period));
}

TEST(ListFrame, ExportWritesTheRightClickedGridUnderItsName)
{
    ListFrameFixture f;
    ASSERT_TRUE(f.company.ok());
    QTemporaryDir work;
    // The root is static and outlives the test, so it is set back at the end, before the temporary
    // folder is deleted.
    korvo::WorkFolder::setRoot(work.path());
    QWidget window;
    ClientDataSet list;
    auto *grid = new korvo::DataGrid(&window);
    korvo::setupListGrid(grid, {korvo::GridColumn(u"mdate"_s, u"일 자"_s)}, &list);
    ASSERT_TRUE(korvo::openList(list, f.host.sckiTotal(), u"dstpFind5"_s, kStatementsSql,
                                periodValues(f.company.mid, u"20261201"_s, u"20261231"_s)));
    korvo::attachExcelExport(grid, [] { return u"거래명세서조회(2011.03.01-2011.03.31)일자별"_s; });
    EXPECT_TRUE(grid->toolTip().contains(u"엑셀로 저장할 수 있습니다"_s));
    // The menu item is a child of the grid named N1, and triggering it takes the place of the
    // right click and the choice.
    auto *item = grid->findChild<QAction *>(u"N1"_s);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), u"엑셀로 저장하기"_s);
    // Must exist before the trigger: it takes the message boxes, which would otherwise wait for a
    // user.
    korvo::MsgBoxScript script;
    item->trigger();
    const QString path = korvo::excelExportPath(u"거래명세서조회(2011.03.01-2011.03.31)일자별"_s);
    EXPECT_TRUE(path.endsWith(u"excel/거래명세서조회(2011.03.01-2011.03.31)일자별.xlsx"_s));
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.texts().first().endsWith(u"저장하였습니다."_s));
    // A refused overwrite writes nothing.
    script.answer(korvo::IDNO);
    // The file now exists, so a question comes first. The count rises by one and not two: after No
    // there is no second "saved" message.
    item->trigger();
    EXPECT_EQ(script.shown().size(), 2);
    korvo::WorkFolder::setRoot({});
}

// A list's workbook holds what its grid shows: amounts of half a won as the grid rounds them, so
// that the sheet's sum is the footer's, and the days as dates shown as on screen.
TEST(ListFrame, ExportedFiguresSumToTheFooterAndDaysAreDates)
{
    // With half a won added the amounts are 2200.5 and 1650.5, exactly 3851 together. If halves go
    // up, the rounded rows add to 3852, so grid, sheet and footer agree only when each row is
    // rounded before adding.
    ListFrameFixture f;
    ASSERT_TRUE(f.company.ok());
    ASSERT_TRUE(f.company.db.exec(u"update supmast set smtkumk = smtkumk + 0.5 "
                                  "where site_member_mid = $1"_s,
                                  {f.company.mid}));
    QTemporaryDir work;
    korvo::WorkFolder::setRoot(work.path());
    QWidget window;
    ClientDataSet list;
    auto *grid = new korvo::DataGrid(&window);
    korvo::GridColumn day(u"mdate"_s, u"일 자"_s);
    // Makes the grid show 20261201 as 2026.12.01, the form parsed back below.
    day.dateMask = true;
    korvo::setupListGrid(grid,
                         {day, korvo::GridColumn(u"mtkumk"_s, u"합계금액"_s, 100,
                                                 Qt::AlignRight | Qt::AlignVCenter,
                                                 QString::fromUtf16(korvo::kListAmountFormat))},
                         &list);
    new korvo::SumFooter(grid, list, {{u"edtStkumk"_s, u"stkumk"_s, u"mtkumk"_s}}, &window);
    ASSERT_TRUE(korvo::openList(list, f.host.sckiTotal(), u"dstpFind5"_s, kStatementsSql,
                                periodValues(f.company.mid, u"20261201"_s, u"20261231"_s)));
    ASSERT_GE(list.recordCount(), 2);
    korvo::MsgBoxScript script;
    const QString path = korvo::exportGridToExcel(grid, u"거래명세서조회"_s);
    // Set back before the assertion, so that a failed export cannot leave later tests with this
    // folder. The path stays readable because the folder lives until the test ends.
    korvo::WorkFolder::setRoot({});
    ASSERT_FALSE(path.isEmpty());
    const auto cells = korvo::test::readSheet(path);
    const auto formats = korvo::test::readSheetFormats(path);
    qlonglong sum = 0;
    for (int r = 0; r < list.recordCount(); ++r) {
        // Sheet rows count from 1 and the first holds the headings, so list row 0 is found in A2
        // and B2.
        const QString row = QString::number(r + 2);
        SCOPED_TRACE(row.toStdString());
        const QString amount = cells.value(u"B"_s + row);
        // The reader marks numeric cells with "n:". An amount stored as text would lack the mark
        // and could not be summed in the sheet.
        ASSERT_TRUE(amount.startsWith(u"n:"_s)) << qPrintable(amount);
        EXPECT_EQ(korvo::formatNumber(amount.mid(2), QString::fromUtf16(korvo::kListAmountFormat)),
                  grid->model()->index(r, 1).data().toString());
        // toLongLong gives 0 for text with a fraction, so a cell left at 2200.5 would also spoil
        // the total compared with the footer.
        sum += amount.mid(2).toLongLong();
        const QDate shown =
            QDate::fromString(grid->model()->index(r, 0).data().toString(), u"yyyy.MM.dd"_s);
        ASSERT_TRUE(shown.isValid());
        // Spreadsheets store a day as the number of days since 30 December 1899: 2026-12-01 is
        // 46357. The cell's format then turns it back into a date.
        EXPECT_EQ(cells.value(u"A"_s + row),
                  u"n:"_s + QString::number(QDate(1899, 12, 30).daysTo(shown)));
        EXPECT_EQ(formats.value(u"A"_s + row), u"yyyy.mm.dd"_s);
    }
    const QLineEdit *footer = window.findChild<QLineEdit *>(u"edtStkumk"_s);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(korvo::formatNumber(QString::number(sum),
                                  QString::fromUtf16(korvo::kListAmountFormat)),
              footer->text());
}

TEST(ListFrame, DrillDownOpensTheDocumentOrSaysWhyNot)
{
    ListFrameFixture f;
    ASSERT_TRUE(f.company.ok());
    korvo::MsgBoxScript script;
    const korvo::DrillTarget target = korvo::drillTarget(12);
    EXPECT_EQ(target.formName, u"frmInpSup"_s);
    EXPECT_EQ(target.caption, u"거래명세서"_s);
    // By position: warehouse, customer, day and number, then the warehouse name that the opened
    // window shows in edtSname.
    korvo::DrillDoc doc{u"W2"_s, u"C001"_s, u"20261205"_s, u"0001"_s, u"제2창고"_s, {}, {}, {}, 0};

    // No access: refused with a message, nothing opened.
    f.host.setMenuTag(target.menuEntry, 2);
    EXPECT_FALSE(korvo::openEntryAt(f.host, target, doc));
    EXPECT_EQ(script.texts(), QStringList{u"'거래명세서' 화면을 사용할 권한이 없습니다."_s});
    EXPECT_EQ(f.host.findForm(target.formName), nullptr);

    // A window that is not in the program is named.
    script.clear();
    // The number 15 has a caption but no window behind it, and the message uses that caption.
    EXPECT_FALSE(korvo::openEntryAt(f.host, korvo::drillTarget(15), doc));
    EXPECT_EQ(script.texts(), QStringList{u"'반품입고' 화면은 아직 준비되지 않았습니다."_s});

    f.host.setMenuTag(target.menuEntry, 0);
    script.clear();
    ASSERT_TRUE(korvo::openEntryAt(f.host, target, doc));
    auto *w = dynamic_cast<korvo::test::TestEntryForm *>(f.host.findForm(target.formName));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dayText(), u"20261205"_s);
    // The window must stand on the document itself, so the master record is checked and not just
    // the day shown.
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.fieldByName(u"site_scode"_s).asString(), u"W2"_s);
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.fieldByName(u"smno"_s).asString(), u"0001"_s);
    EXPECT_EQ(w->box(u"edtSname"_s)->text(), u"제2창고"_s);
    EXPECT_FALSE(w->openAtMode());
    EXPECT_TRUE(script.shown().isEmpty());
}

// The document drilled to is what the user works on next: its window comes to the front,
// whether it was open behind the window worked in or minimised.
TEST(ListFrame, DrillDownBringsTheDocumentsWindowToTheFront)
{
    ListFrameFixture f;
    ASSERT_TRUE(f.company.ok());
    korvo::MsgBoxScript script;
    ASSERT_NO_FATAL_FAILURE(f.openTwoWindows());
    QMdiArea *area = f.host.mdiArea();
    auto *statements = f.statements;
    auto *estimates = f.estimates;
    const korvo::DrillDoc doc = ListFrameFixture::secondStatement();
    // The rounds share their windows: the second begins with the statements' window in front from
    // the first. It is minimised before the estimates' window is raised, so the latter is the
    // active one in both rounds.
    for (bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "behind");
        if (minimised)
            korvo::mdiFrame(statements)->showMinimized();
        korvo::bringToFront(estimates);
        // Without this check the wait below could pass on a window that had been in front all
        // along.
        ASSERT_EQ(area->activeSubWindow(), korvo::mdiFrame(estimates));
        ASSERT_TRUE(korvo::openEntryAt(f.host, korvo::drillTarget(12), doc));
        // The activation goes through the window system's queue.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return area->activeSubWindow() == korvo::mdiFrame(statements); },
                            int(korvo::test::slowMachineDeadline(std::chrono::seconds(1)).count())))
            << "the statements' window never came to the front";
        // A subwindow can be active and still minimised, so being active does not prove that it
        // was restored.
        EXPECT_FALSE(korvo::mdiFrame(statements)->isMinimized());
    }
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(script.texts().join(u'|'));
}

// A document opened from a dialog (a conversion that opens its result) comes to the front once
// the dialog closed, also when the window the dialog ran over closes after it and a window shown
// in between stands first in the area's order.
TEST(ListFrame, DocumentOpenedFromADialogComesToTheFrontWhenItCloses)
{
    ListFrameFixture f;
    ASSERT_TRUE(f.company.ok());
    korvo::MsgBoxScript script;
    ASSERT_NO_FATAL_FAILURE(f.openTwoWindows());
    QMdiArea *area = f.host.mdiArea();
    auto *statements = f.statements;
    // Opened after the two entry windows and raised, this is the window the dialog runs over. When
    // it closes, the area has to choose another window, and the estimates' one must not win.
    auto *inbox = new QWidget;
    korvo::addMdiChild(area, inbox, u"frmInbox"_s);
    inbox->show();
    korvo::bringToFront(inbox);
    ASSERT_EQ(area->activeSubWindow(), korvo::mdiFrame(inbox));

    QDialog dialog(f.host.frame());
    dialog.setModal(true);
    const korvo::DrillDoc doc = ListFrameFixture::secondStatement();
    bool opened = false;
    // A zero timer fires inside the event loop of exec, so the document is opened while the dialog
    // is still modal. The captured locals stay valid because exec returns after accept.
    QTimer::singleShot(0, &dialog, [&] {
        opened = korvo::openEntryAt(f.host, korvo::drillTarget(12), doc);
        dialog.accept();
    });
    dialog.exec();
    ASSERT_TRUE(opened);
    // The dialog's window closes itself after it, as the order inbox does.
    QTimer::singleShot(0, inbox, [inbox] { korvo::closeMdiChild(inbox); });
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return area->activeSubWindow() == korvo::mdiFrame(statements); },
                        int(korvo::test::slowMachineDeadline(std::chrono::seconds(1)).count())))
        << "the opened statement's window never came to the front";
    // Stacking order runs from bottom to top, so the last entry is the topmost window. This checks
    // the drawing order besides the activation.
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).constLast(),
              korvo::mdiFrame(statements));
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(script.texts().join(u'|'));
}

namespace {

// Adds no behaviour: the using lines just make loadList and startPeriod callable from the test.
class ListFormProbe final : public korvo::ListForm
{
public:
    ListFormProbe(korvo::AppContext &ctx, korvo::FormHost &host)
        : ListForm(ctx, host, korvo::FormSpec::window(u"frmProbe"_s, u"시험"_s))
    { }
    using ListForm::loadList;
    using ListForm::startPeriod;
};

}   // namespace

TEST(ListFrame, AFailingListShowsTheServersReasonAndLeavesNoOldRows)
{
    ListFrameFixture f;
    ASSERT_TRUE(f.company.ok());
    ListFormProbe w(f.company.ctx, f.host);
    w.startPeriod();
    // The period ends on the date taken from the sign-in, not on the clock of the computer, and
    // starts on the first of that month.
    EXPECT_EQ(w.period()->to8(), f.company.ctx.signIn.gsServerDate);
    EXPECT_EQ(w.period()->from8(), f.company.ctx.signIn.gsServerDate.left(6) + u"01"_s);
    ClientDataSet list;
    // A good load comes first, so that there are old rows which the failing one has to remove.
    ASSERT_TRUE(w.loadList(list, u"dstpFind5"_s, kStatementsSql,
                           periodValues(f.company.mid, u"20261201"_s, u"20261231"_s)));
    ASSERT_EQ(list.recordCount(), 2);
    korvo::MsgBoxScript script;
    // Unlike openList, loadList shows the error itself and returns plain false, so the caller adds
    // no message of its own. The query has no parameters, hence the empty values.
    EXPECT_FALSE(w.loadList(list, u"dstpFind5"_s, u"select 1/0 from supmast"_s, {}));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.texts().first().contains(u"division by zero"_s));
    EXPECT_FALSE(list.isActive());
}
