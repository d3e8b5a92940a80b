// The settlement windows under the offscreen platform against the local network.
#include "app/core/slipkind.h"
#include "platform/os/softassert.h"
#include "platform/os/workfolder.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workbookexport.h"
#include "tax/inpadj.h"
#include "tax/qnote.h"
#include "tax/viwadj.h"
#include "tax/viwnote.h"
#include "tests/tax/settle_fixture.h"
#include "tests/platform/ui/workbook_reader.h"
#include "tests/tax/tax_fixture.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace korvo::test {
namespace {

class SettleWindows : public SettleFixture
{
protected:
    template <typename W> W *open(const QString &formName, int slipKind, const QString &serverDate)
    {
        company.ctx.signIn.gsServerDate = serverDate;
        auto *w = qobject_cast<W *>(
            host.openForm(formName, QString(),
                          slipKind ? handing(SlipKindChoice{slipKind}) : HandOverStep()));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Whether a box shows its whole text: drawn in the box's font, the text fits its width.
    static bool showsWhole(const QLineEdit *box)
    {
        return QFontMetricsF(box->font()).horizontalAdvance(box->text()) <= box->width() - 4;
    }
    // Types `text` into the cell of the current row's column and leaves it with Enter.
    static void typeIntoCell(DataGrid *grid, const QString &column, const QString &text)
    {
        const int row = grid->currentIndex().row();
        grid->setCurrentIndex(grid->model()->index(row, grid->columnIndex(column)));
        // The first key opens the cell's editor.
        QTest::keyClicks(grid, text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QString rowsOnServer()
    {
        return server(
            u"select string_agg(adjmast_admkind || adjmast_admccode || '@' || addday || '='"
            " || coalesce(addhkumk, 0), ' ' order by adjmast_admccode, addday)"
            " from adjdetail where adjmast_member_mid = $1"_s);
    }
};

TEST_F(SettleWindows, OpensOnTheMonthAfterTheServerMonth)
{
    invoice(u"0"_s, u"20241203"_s, u"C001"_s, 1000, 100);
    settle(u"0"_s, u"202501"_s, u"10"_s, u"C001"_s, u"400"_s);
    settle(u"1"_s, u"202501"_s, u"11"_s, u"C002"_s, u"900"_s);
    company.ctx.signIn.gsOptionState = u"NO"_s;   // no settings row: the window works all the same
    auto *w = open<TfrmInpAdj>(u"frmInpAdj"_s, 25, u"20241215"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"미지급조회 및 지급관리"_s);
    EXPECT_EQ(w->speYear->value(), 2024);
    EXPECT_EQ(w->speMonth->value(), 12);
    EXPECT_EQ(w->speAdjYear->value(), 2025);
    EXPECT_EQ(w->speAdjMonth->value(), 1);
    ASSERT_EQ(w->cdsTotal.recordCount(), 1);
    EXPECT_EQ(w->cdsTotal.fieldByName(u"mjikumk"_s).asString(), u"1100"_s);
    // Only the payables rows of the settlement month.
    ASSERT_EQ(w->cdsAdjD.recordCount(), 1);
    EXPECT_EQ(w->cdsAdjD.fieldByName(u"cname"_s).asString(), u"대한건설"_s);
    // A new row starts with the month's key and the invoice month.
    w->cdsAdjD.append();
    EXPECT_EQ(w->cdsAdjD.fieldByName(u"adjmast_admmm"_s).asString(), u"01"_s);
    EXPECT_EQ(w->cdsAdjD.fieldByName(u"adjmast_admkind"_s).asString(), u"0"_s);
    EXPECT_EQ(w->cdsAdjD.fieldByName(u"adjmast_admscode"_s).asString(), u"##########"_s);
    EXPECT_EQ(w->cdsAdjD.fieldByName(u"addinym"_s).asString(), u"202412"_s);
    EXPECT_EQ(w->cdsAdjD.fieldByName(u"addchk"_s).asString(), u"0"_s);
    w->cdsAdjD.cancel();
}

// Each mode names its months and both totals rows in its own words, each once.
TEST_F(SettleWindows, ModeWordsNameTheMonthsAndTotals)
{
    struct Case
    {
        int kind;
        QString upperMonth, settleMonth, upperTotals, lowerTotals;
    };
    for (const Case &c : {Case{25, u"매입년월"_s, u"지급년월"_s, u"총미지급"_s, u"월 지 급"_s},
                          Case{26, u"매출년월"_s, u"수금년월"_s, u"총미수금"_s, u"월 수 금"_s}}) {
        auto *w = open<TfrmInpAdj>(u"frmInpAdj"_s, c.kind, u"20240320"_s);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lblYm->text(), c.upperMonth);
        EXPECT_EQ(w->lblAdjYm->text(), c.settleMonth);
        QStringList shown;
        for (const QLabel *label : w->findChildren<QLabel *>())
            if (label->isVisibleTo(w))
                shown << label->text();
        EXPECT_EQ(shown.count(c.upperTotals), 1) << c.kind;
        EXPECT_EQ(shown.count(c.lowerTotals), 1) << c.kind;
        delete qobject_cast<QMdiSubWindow *>(w->parentWidget());
    }
}

// Opened by name without the menu's kind, neither window is built: the user hears why and no
// half-built window stays.
TEST_F(SettleWindows, OpenedWithoutTheMenuKindIsRefused)
{
    for (const QString &name : {u"frmInpAdj"_s, u"frmViwAdj"_s}) {
        MsgBoxScript boxes;
        const int asserts = softAssertCount();
        EXPECT_EQ(host.openForm(name, QString()), nullptr) << qPrintable(name);
        EXPECT_EQ(boxes.texts(), QStringList{u"화면을 열 전표 종류가 정해지지 않았습니다."_s});
        EXPECT_EQ(host.findForm(name), nullptr);
        EXPECT_EQ(softAssertCount(), asserts + 1);
    }
}

TEST_F(SettleWindows, NewRowChecksDayAndCustomer)
{
    auto *w = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240115"_s);   // settlement month 2024-02
    ASSERT_NE(w, nullptr);
    MsgBoxScript boxes;
    ClientDataSet &rows = w->cdsAdjD;
    rows.append();
    rows.fieldByName(u"addday"_s).setValue(u"30"_s);
    rows.fieldByName(u"addhkumk"_s).setValue(u"1000"_s);
    EXPECT_FALSE(rows.post().ok());
    EXPECT_EQ(boxes.texts(), QStringList{u"잘못된 날짜입니다!"_s});
    // 29 February 2024 passes; without a customer the picker opens and the row is not stored.
    rows.fieldByName(u"addday"_s).setValue(u"29"_s);
    pickInLookup(u"ccode"_s, QString());   // cancelled
    EXPECT_FALSE(rows.post().ok());
    EXPECT_EQ(rows.state(), ClientDataSet::State::Insert);
    EXPECT_EQ(rowsOnServer(), QString());
    pickInLookup(u"ccode"_s, u"C002"_s);
    EXPECT_FALSE(rows.post().ok());   // the pick fills the row; the user posts it
    EXPECT_EQ(rows.fieldByName(u"cname"_s).asString(), u"한빛상사"_s);
    ASSERT_TRUE(rows.post().ok());
    EXPECT_EQ(rowsOnServer(), u"1C002@29=1000"_s);
}

TEST_F(SettleWindows, SecondRowOfACustomerOnADayIsRefused)
{
    settle(u"0"_s, u"202404"_s, u"05"_s, u"C001"_s, u"500"_s);
    auto *w = open<TfrmInpAdj>(u"frmInpAdj"_s, 25, u"20240320"_s);
    ASSERT_NE(w, nullptr);
    MsgBoxScript boxes;
    ClientDataSet &rows = w->cdsAdjD;
    rows.append();
    rows.fieldByName(u"addday"_s).setValue(u"05"_s);
    rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C001"_s);   // the name follows the code
    EXPECT_EQ(rows.fieldByName(u"cname"_s).asString(), u"대한건설"_s);
    rows.fieldByName(u"addhkumk"_s).setValue(u"900"_s);
    (void)rows.post();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(
        boxes.shown().at(0).text,
        u"05일에는 이미 대한건설의 결제내역이 있습니다.\r일자나 거래처를 바꾸어 입력하세요."_s);
    EXPECT_EQ(rowsOnServer(), u"0C001@05=500"_s);
    // The refused row is not shown as stored: the grid and its totals hold the server's rows.
    EXPECT_EQ(rows.changeCount(), 0);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.fieldByName(u"addhkumk"_s).asString(), u"500"_s);
    // Entered again on another day it is stored.
    rows.append();
    rows.fieldByName(u"addday"_s).setValue(u"06"_s);
    rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C001"_s);
    rows.fieldByName(u"addhkumk"_s).setValue(u"900"_s);
    ASSERT_TRUE(rows.post().ok());
    EXPECT_EQ(rowsOnServer(), u"0C001@05=500 0C001@06=900"_s);
}

TEST_F(SettleWindows, InvoiceMonthOfARowIsAYearAndMonth)
{
    auto *w = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240115"_s);   // settlement month 2024-02
    ASSERT_NE(w, nullptr);
    MsgBoxScript boxes;
    ClientDataSet &rows = w->cdsAdjD;
    rows.append();
    rows.fieldByName(u"addday"_s).setValue(u"05"_s);
    rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C001"_s);
    rows.fieldByName(u"addhkumk"_s).setValue(u"1557600"_s);
    EXPECT_EQ(rows.fieldByName(u"addinym"_s).asString(), u"202401"_s);
    // An amount typed into the month does not fit its six characters: refused before the server.
    EXPECT_FALSE(rows.fieldByName(u"addinym"_s).setValue(u"1557600"_s));
    EXPECT_EQ(rows.lastError().message, u"6자까지 입력할 수 있습니다. (입력한 글자 7자)"_s);
    EXPECT_EQ(rows.fieldByName(u"addinym"_s).asString(), u"202401"_s);
    for (const QString &month : {u"202613"_s, u"202600"_s, u"2026 1"_s}) {
        SCOPED_TRACE(month.toStdString());
        const qsizetype before = boxes.texts().size();
        ASSERT_TRUE(rows.fieldByName(u"addinym"_s).setValue(month));
        EXPECT_FALSE(rows.post().ok());
        ASSERT_EQ(boxes.texts().size(), before + 1);
        EXPECT_EQ(boxes.texts().last(),
                  u"매출년월은 년도 4자리와 월 2자리(01~12)로 입력하십시오. (예: 202401)"_s);
        EXPECT_EQ(rows.state(), ClientDataSet::State::Insert);
    }
    EXPECT_EQ(rowsOnServer(), QString());
    rows.fieldByName(u"addinym"_s).setValue(u"202312"_s);
    ASSERT_TRUE(rows.post().ok());
    EXPECT_EQ(rowsOnServer(), u"1C001@05=1557600"_s);
}

// A row refused at closing is kept for correction: the keys go to the grid, and Enter on each
// box (its default button) never throws the typed row away.
TEST_F(SettleWindows, RowRefusedAtClosingKeepsItsTextAndTheKeys)
{
    QPointer<TfrmInpAdj> w = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240115"_s);
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    MsgBoxScript boxes;
    boxes.setResponder([](const ShownBox &box) {
        if ((box.flags & MB_YESNO) == MB_YESNO)
            return (box.flags & MB_DEFBUTTON2) ? int(IDNO) : int(IDYES);
        return int(IDOK);
    });
    ClientDataSet &rows = w->cdsAdjD;
    rows.append();
    rows.fieldByName(u"addday"_s).setValue(u"05"_s);
    rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C001"_s);
    rows.fieldByName(u"addhkumk"_s).setValue(u"1000"_s);
    rows.fieldByName(u"addinym"_s).setValue(u"202613"_s);
    w->bbtnExit->setFocus();
    QTest::keyClick(w->bbtnExit, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().at(0),
              u"매출년월은 년도 4자리와 월 2자리(01~12)로 입력하십시오. (예: 202401)"_s);
    EXPECT_EQ(boxes.shown().at(1).answer, int(IDNO));
    EXPECT_EQ(rows.state(), ClientDataSet::State::Insert);
    EXPECT_EQ(rows.fieldByName(u"addhkumk"_s).asString(), u"1000"_s);
    // The month is typed again where the cursor stands and the window closes with the row.
    QWidget *typing = QApplication::focusWidget();
    ASSERT_TRUE(typing == w->DBGrid1 || w->DBGrid1->isAncestorOf(typing));
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), w->DBGrid1->columnIndex(u"addinym"_s));
    for (const QChar c : u"202312"_s)   // each key to the widget that has the keyboard then
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.fieldByName(u"addinym"_s).asString(), u"202312"_s);
    w->bbtnExit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(rowsOnServer(), u"1C001@05=1000"_s);
}

// Escape giving up a new row typed at the grid's far right brings the grid back to the first
// column of the row the cursor returns to, the day in view.
TEST_F(SettleWindows, EscapeOnANewRowBringsTheDayBackIntoView)
{
    settle(u"1"_s, u"202402"_s, u"05"_s, u"C001"_s, u"500"_s);
    QPointer<TfrmInpAdj> w = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240115"_s);
    ASSERT_NE(w, nullptr);
    mdiFrame(w)->resize(480, 500);
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    DataGrid *grid = w->DBGrid1;
    ASSERT_GT(grid->model()->rowCount(), 0);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(w->cdsAdjD.state(), ClientDataSet::State::Insert);
    const int row = grid->currentIndex().row();
    grid->setCurrentIndex(grid->model()->index(row, grid->model()->columnCount() - 1));
    ASSERT_GT(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->minimum());
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(w->cdsAdjD.state(), ClientDataSet::State::Browse);
    EXPECT_EQ(grid->currentIndex().column(), grid->columnIndex(u"addday"_s));
    EXPECT_EQ(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->minimum());
}

TEST_F(SettleWindows, CustomerChangeOfAStoredRowChangesThatRow)
{
    settle(u"0"_s, u"202404"_s, u"05"_s, u"C001"_s, u"500"_s);
    auto *w = open<TfrmInpAdj>(u"frmInpAdj"_s, 25, u"20240320"_s);
    ASSERT_NE(w, nullptr);
    ClientDataSet &rows = w->cdsAdjD;
    ASSERT_EQ(rows.recordCount(), 1);
    ASSERT_TRUE(rows.edit());
    rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C002"_s);
    ASSERT_TRUE(rows.post().ok());
    EXPECT_EQ(rowsOnServer(), u"0C002@05=500"_s);
}

TEST_F(SettleWindows, ViewOnlyFollowsTheModesOwnEntry)
{
    settle(u"1"_s, u"202404"_s, u"05"_s, u"C001"_s, u"500"_s);
    host.setMenuTag(u"mitmTaxT"_s, 1);
    auto *w = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240320"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->viewOnly());
    EXPECT_TRUE(w->DBGrid1->isReadOnly());
    EXPECT_FALSE(w->cdsAdjD.deleteRecord().ok());
    EXPECT_EQ(rowsOnServer(), u"1C001@05=500"_s);
    delete qobject_cast<QMdiSubWindow *>(w->parentWidget());   // as the menu entry closes it
    // The payables window is not bound by the receivables entry's right.
    auto *p = open<TfrmInpAdj>(u"frmInpAdj"_s, 25, u"20240320"_s);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->viewOnly());
    EXPECT_FALSE(p->DBGrid1->isReadOnly());
}

TEST_F(SettleWindows, UpperListFollowsRowsOfItsOwnMonth)
{
    invoice(u"1"_s, u"20240310"_s, u"C001"_s, 2000, 200);
    auto *w = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240320"_s);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->speAdjMonth->value(), 4);
    // A row of April leaves the March balances alone.
    ClientDataSet &rows = w->cdsAdjD;
    auto book = [&](const QString &day, const QString &cash) {
        rows.append();
        rows.fieldByName(u"addday"_s).setValue(day);
        rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C001"_s);
        rows.fieldByName(u"addhkumk"_s).setValue(cash);
        return rows.post().ok();
    };
    ASSERT_TRUE(book(u"02"_s, u"300"_s));
    EXPECT_EQ(w->cdsTotal.fieldByName(u"mjikumk"_s).asString(), u"2200"_s);
    // With the settlement month on March, a stored row refreshes the upper list at once.
    w->speAdjMonth->setValue(3);
    EXPECT_EQ(rows.recordCount(), 0);
    ASSERT_TRUE(book(u"15"_s, u"500"_s));
    EXPECT_EQ(w->cdsTotal.fieldByName(u"nakumk"_s).asString(), u"500"_s);
    EXPECT_EQ(w->cdsTotal.fieldByName(u"mjikumk"_s).asString(), u"1700"_s);
    // So does a row of an earlier month, which the March balances count as well.
    w->speAdjMonth->setValue(2);
    ASSERT_TRUE(book(u"10"_s, u"100"_s));
    EXPECT_EQ(w->cdsTotal.fieldByName(u"nakumk"_s).asString(), u"600"_s);
    EXPECT_EQ(w->cdsTotal.fieldByName(u"mjikumk"_s).asString(), u"1600"_s);
    // The sort choice orders the loaded rows without reading them again.
    w->rbtnName->click();
    EXPECT_EQ(rows.indexFieldNames(), u"cname;addday"_s);
    EXPECT_TRUE(w->edtSearch->isVisibleTo(w));
}

TEST_F(SettleWindows, SettlementStatusPages)
{
    settle(u"0"_s, u"202403"_s, u"05"_s, u"C001"_s, u"500"_s, u"300"_s, u"20240430"_s, u"B2"_s);
    settle(u"0"_s, u"202403"_s, u"09"_s, u"C002"_s, u"100"_s, std::nullopt, QString(), u"A1"_s);
    settle(u"1"_s, u"202403"_s, u"07"_s, u"C002"_s, u"999"_s);
    invoice(u"0"_s, u"20240305"_s, u"C001"_s, 1000, 100);
    auto *w = open<TfrmViwAdj>(u"frmViwAdj"_s, 25, u"20240320"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"지급현황/지급어음"_s);
    ASSERT_EQ(w->cdsDate.recordCount(), 2);
    EXPECT_EQ(w->cdsDate.fieldByName(u"addymd"_s).asString(), u"20240305"_s);
    EXPECT_EQ(w->edtTotal->text(), u"900"_s);
    // The note-number order is set in memory.
    w->rbtnNo->click();
    w->cdsDate.first();
    EXPECT_EQ(w->cdsDate.fieldByName(u"addno"_s).asString(), u"A1"_s);

    w->pgcMain->setCurrentIndex(1);
    ASSERT_TRUE(w->cdsCust.isActive());
    ASSERT_TRUE(w->cdsCust.locate(u"ccode"_s, {u"C001"_s}));
    ASSERT_EQ(w->cdsMonth.recordCount(), 15);
    ASSERT_TRUE(w->cdsMonth.locate(u"mm"_s, {u"03"_s}));
    EXPECT_EQ(w->cdsMonth.fieldByName(u"mhnkumk"_s).asString(), u"800"_s);
    EXPECT_EQ(w->cdsMonth.fieldByName(u"mjikumk"_s).asString(), u"300"_s);
    EXPECT_EQ(w->lblMonth->text(), u"2024년 03월"_s);
    EXPECT_EQ(w->cdsDetail.recordCount(), 1);
    ASSERT_TRUE(w->cdsMonth.locate(u"mm"_s, {u"13"_s}));
    EXPECT_FALSE(w->cdsDetail.isActive());
    EXPECT_TRUE(w->lblMonth->text().isEmpty());
}

TEST_F(SettleWindows, NoteCalendarShowsTheMonthAndItsDays)
{
    settle(u"1"_s, u"202608"_s, u"03"_s, u"C001"_s, std::nullopt, u"500000"_s, u"20260815"_s,
           u"N1"_s);
    settle(u"0"_s, u"202608"_s, u"04"_s, u"C002"_s, std::nullopt, u"200000"_s, u"20260815"_s,
           u"N2"_s);
    auto *w = open<TfrmViwNote>(u"frmViwNote"_s, 0, u"20260801"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->cell(0, 0)->isVisibleTo(w));   // August 2026 starts on a Saturday
    EXPECT_TRUE(w->cell(6, 0)->isVisibleTo(w));
    EXPECT_EQ(w->cell(6, 0)->toolTip(), u"08/01"_s);
    EXPECT_EQ(w->dayLabel(6, 0)->text(), u"01"_s);
    // The 15th: Saturday of row 3.
    EXPECT_EQ(w->dayLabel(6, 2)->text(), u"15"_s);
    EXPECT_EQ(w->receivableLabel(6, 2)->text(), u"        500,000"_s);
    EXPECT_EQ(w->payableLabel(6, 2)->text(), u"        200,000"_s);
    EXPECT_EQ(w->edtTot->text().trimmed(), u"300,000"_s);
    w->pShowDay(u"15"_s);
    EXPECT_EQ(w->lblDay->text(), u"2026년 08월 15일 세부사항"_s);
    EXPECT_EQ(w->cdsB.recordCount(), 1);
    EXPECT_EQ(w->cdsG.recordCount(), 1);
    EXPECT_EQ(w->cdsG.fieldByName(u"addno"_s).asString(), u"N2"_s);
    // The print reads the month as the calendar shows it.
    TfrmQnote print(company.ctx, host, w);
    print.takeHandOver(w->calendarMonth());
    ASSERT_TRUE(print.FormCreate().ok());
    int frames = 0;
    for (const report::PageItem &item : print.document().pages.value(0).items)
        frames += item.name.startsWith(u"qshpCal"_s) ? 1 : 0;
    EXPECT_EQ(frames, 31);
    // A month without notes: blank amounts and totals.
    w->speMonth->setValue(9);
    EXPECT_TRUE(w->receivableLabel(6, 2)->text().trimmed().isEmpty());
    EXPECT_TRUE(w->edtBtot->text().trimmed().isEmpty());
}

}   // namespace
}   // namespace korvo::test

namespace korvo::test {
namespace {

// A new row refused when the mouse presses on the row above (its release went to the refusal's
// message): the cursor and the one highlighted row stay on the new row, and the keys typed next
// go into its cell.
TEST_F(SettleWindows, ARowRefusedByAClickKeepsTheKeysAndOneHighlight)
{
    settle(u"1"_s, u"202402"_s, u"05"_s, u"C001"_s, u"500"_s);
    QPointer<TfrmInpAdj> w = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240115"_s);
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    MsgBoxScript boxes;
    DataGrid *grid = w->DBGrid1;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(w->cdsAdjD.state(), ClientDataSet::State::Insert);
    const int newRow = grid->currentIndex().row();
    const int day = grid->columnIndex(u"addday"_s);
    ASSERT_EQ(grid->currentIndex().column(), day);
    QTest::keyClick(grid, Qt::Key_3);
    QTest::keyClicks(QApplication::focusWidget(), u"2"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    const int above = newRow == 0 ? 1 : newRow - 1;
    const QRect cell = grid->visualRect(grid->model()->index(above, 1));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{u"잘못된 날짜입니다!"_s});
    EXPECT_EQ(w->cdsAdjD.state(), ClientDataSet::State::Insert);
    EXPECT_EQ(grid->currentIndex().row(), newRow);
    const QModelIndexList marked = grid->selectionModel()->selectedIndexes();
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked.at(0).row(), newRow);
    // The day is typed again where the cursor stands.
    EXPECT_EQ(grid->currentIndex().column(), day);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
    QTest::keyClicks(QApplication::focusWidget(), u"6"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->cdsAdjD.fieldByName(u"addday"_s).asString(), u"06"_s);
}

}   // namespace
}   // namespace korvo::test

namespace korvo::test {
namespace {

// A cell whose value is refused, left by a key that moves the cursor, says so once: the cursor
// stays in that cell, nothing else of the row is checked, and the refused text comes back
// selected so that the next keys type over it.
TEST_F(SettleWindows, ARefusedCellLeftByAKeyTellsOnceAndSelectsItsText)
{
    settle(u"1"_s, u"202402"_s, u"05"_s, u"C001"_s, u"500"_s);
    settle(u"1"_s, u"202402"_s, u"07"_s, u"C002"_s, u"700"_s);
    QPointer<TfrmInpAdj> w = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240115"_s);
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    DataGrid *grid = w->DBGrid1;
    ClientDataSet &rows = w->cdsAdjD;
    const int inym = grid->columnIndex(u"addinym"_s);
    struct Case
    {
        const char *name;
        bool newRow;   // a new row without a day (its own post would be refused as well)
        Qt::Key leave;
    };
    for (const Case &c :
         {Case{"new row, Up", true, Qt::Key_Up}, Case{"new row, PageUp", true, Qt::Key_PageUp},
          Case{"stored row, Up", false, Qt::Key_Up}}) {
        SCOPED_TRACE(c.name);
        MsgBoxScript boxes;
        grid->setFocus();
        if (c.newRow) {
            QTest::keyClick(grid, Qt::Key_Insert);
            ASSERT_EQ(rows.state(), ClientDataSet::State::Insert);
        } else {
            grid->setCurrentIndex(grid->model()->index(1, 0));
            ASSERT_EQ(rows.recNo(), 2);
        }
        const int row = grid->currentIndex().row();
        grid->setCurrentIndex(grid->model()->index(row, inym));
        QTest::keyClick(grid, Qt::Key_1);
        QTest::keyClicks(QApplication::focusWidget(), u"557600"_s);
        QTest::keyClick(QApplication::focusWidget(), c.leave);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).contains(u"6자까지"_s)) << qPrintable(boxes.texts().at(0));
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(row, inym));
        auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), u"1557600"_s);
        EXPECT_EQ(box->selectedText(), u"1557600"_s);
        // The keys type over it.
        QTest::keyClicks(box, u"202312"_s);
        EXPECT_EQ(box->text(), u"202312"_s);
        QTest::keyClick(box, Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (rows.state() != ClientDataSet::State::Browse)
            rows.cancel();
        EXPECT_EQ(rowsOnServer(), u"1C001@05=500 1C002@07=700"_s);
    }
}

// Cash and notes are whole won of at most twelve digits (as the sums show them): an amount typed
// with a fraction or beyond twelve digits is refused with a message, as typed, and stored nowhere
// (not rounded); whole won, twelve digits of either sign, is stored.
TEST_F(SettleWindows, AnAmountTypedWithAFractionOrBeyondTwelveDigitsIsRefused)
{
    QPointer<TfrmInpAdj> w = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240115"_s);
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    DataGrid *grid = w->DBGrid1;
    ClientDataSet &rows = w->cdsAdjD;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(rows.state(), ClientDataSet::State::Insert);
    rows.fieldByName(u"addday"_s).setValue(u"05"_s);
    rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C001"_s);
    const struct
    {
        QString typed, message;
    } cases[] = {
        {u"-20.5"_s, u"소수점 이하는 입력할 수 없습니다"_s},
        {u"1000000000000"_s, u"입력할 수 있는 숫자는 정수부 12자리까지입니다."_s},
        {u"-9999999999999"_s, u"입력할 수 있는 숫자는 정수부 12자리까지입니다."_s},
    };
    for (const QString &column : {u"addhkumk"_s, u"addnkumk"_s}) {
        for (const auto &c : cases) {
            SCOPED_TRACE((column + u' ' + c.typed).toStdString());
            MsgBoxScript boxes;
            typeIntoCell(grid, column, c.typed);
            ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_TRUE(boxes.texts().at(0).contains(c.message)) << qPrintable(boxes.texts().at(0));
            EXPECT_TRUE(rows.fieldByName(column).isNull());
            // The refused text comes back into its cell for correction; Escape gives it up.
            QCoreApplication::processEvents();
            auto *box = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), c.typed);
            QTest::keyClick(box, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(rowsOnServer(), QString());
    // Whole won, also written with zeros after the point, is taken, up to twelve digits.
    MsgBoxScript boxes;
    if (rows.state() == ClientDataSet::State::Browse) {
        ASSERT_TRUE(rows.append());
        rows.fieldByName(u"addday"_s).setValue(u"05"_s);
        rows.fieldByName(u"adjmast_admccode"_s).setValue(u"C001"_s);
    }
    ASSERT_TRUE(rows.fieldByName(u"addhkumk"_s).setValue(u"-20.00"_s));
    ASSERT_TRUE(rows.fieldByName(u"addnkumk"_s).setValue(u"-999999999999"_s));
    ASSERT_TRUE(rows.post().ok());
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(rowsOnServer(), u"1C001@05=-20"_s);
    EXPECT_EQ(server(u"select addnkumk::text from adjdetail where adjmast_member_mid = $1"_s),
              u"-999999999999"_s);
}

// The sums of amounts as large as the windows take (invoices of fifteen digits, settlement rows
// of twelve), negative ones among them, show whole with their sign in every footer of both
// windows: drawn smaller where the column is narrow, never scrolled.
TEST_F(SettleWindows, FootersShowTheirWholeFigureAndSign)
{
    invoice(u"1"_s, u"20240305"_s, u"C001"_s, u"-900000000000000"_s, u"-90000000000000"_s);
    invoice(u"1"_s, u"20240306"_s, u"C002"_s, u"-900000000000000"_s, u"-90000000000000"_s);
    settle(u"1"_s, u"202403"_s, u"10"_s, u"C001"_s, u"999999999999"_s);
    settle(u"1"_s, u"202403"_s, u"11"_s, u"C002"_s, u"999999999999"_s);
    settle(u"1"_s, u"202404"_s, u"05"_s, u"C001"_s, u"-999999999999"_s);
    settle(u"1"_s, u"202404"_s, u"06"_s, u"C002"_s, u"-999999999999"_s);
    settle(u"1"_s, u"202404"_s, u"07"_s, u"C001"_s, u"-999999999999"_s);
    auto *adj = open<TfrmInpAdj>(u"frmInpAdj"_s, 26, u"20240320"_s);
    ASSERT_NE(adj, nullptr);
    auto *view = open<TfrmViwAdj>(u"frmViwAdj"_s, 26, u"20240320"_s);
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const struct
    {
        QWidget *window;
        const char *box;
        QString figure;
    } cases[] = {
        {adj, "edtDtkumk", u"-1,800,000,000,000,000"_s},
        {adj, "edtDtvat", u"-180,000,000,000,000"_s},
        {adj, "edtNakumk", u"1,999,999,999,998"_s},
        {adj, "edtMjikumk", u"-1,981,999,999,999,998"_s},
        {adj, "edtHkumk", u"-2,999,999,999,997"_s},
        {view, "edtHkumk", u"1,999,999,999,998"_s},
        {view, "edtTotal", u"1,999,999,999,998"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        const auto *box = c.window->findChild<QLineEdit *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), c.figure);
        EXPECT_TRUE(showsWhole(box)) << box->width() << " " << box->font().pointSizeF();
    }
}

// The status window's workbooks are named after its whole title ("/" written as "_").
TEST_F(SettleWindows, StatusWorkbooksTakeTheWholeTitle)
{
    settle(u"0"_s, u"202403"_s, u"05"_s, u"C001"_s, u"500"_s);
    settle(u"1"_s, u"202403"_s, u"07"_s, u"C002"_s, u"700"_s);
    QTemporaryDir work;
    WorkFolder::setRoot(work.path());
    for (const auto &[kind, name] :
         {std::pair{25, u"지급현황_지급어음"_s}, std::pair{26, u"수금현황_받을어음"_s}}) {
        SCOPED_TRACE(kind);
        auto *w = open<TfrmViwAdj>(u"frmViwAdj"_s, kind, u"20240320"_s);
        ASSERT_NE(w, nullptr);
        auto *item = w->dgrdDate->findChild<QAction *>(u"N1"_s);
        ASSERT_NE(item, nullptr);
        MsgBoxScript boxes;
        item->trigger();
        const QString path = excelExportPath(name + u"-일자별(2024.03.01-2024.03.20)"_s);
        EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_EQ(readSheet(path).value(u"B2"_s), kind == 25 ? u"대한건설"_s : u"한빛상사"_s);
        delete qobject_cast<QMdiSubWindow *>(w->parentWidget());
    }
    WorkFolder::setRoot({});
}

}   // namespace
}   // namespace korvo::test
