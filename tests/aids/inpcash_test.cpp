// The cash book's windows against the local network: seeded accounts, reading and printing a
// closed period, editing an open one, numbering, the balance and the view-only right.
#include "aids/forms.h"
#include "aids/inpcash.h"
#include "aids/inpcashitem.h"
#include "app/core/appcontext.h"
#include "app/lookups/hlponedialog.h"
#include "app/lookups/lookuptargets.h"
#include "app/print/handover.h"
#include "app/print/reportrun_form.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;

namespace korvo {
namespace {

class Cash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        if (!company.ctx.dmBase1())
            company.ctx.createDmBase1();
        registerAidsForms(host.forms());
        host.show();
    }
    TfrmInpCash *openCash(const QString &from, const QString &to)
    {
        auto *w = qobject_cast<TfrmInpCash *>(host.openForm(u"frmInpCash"_s, u"금전출납부"_s));
        EXPECT_NE(w, nullptr);
        if (w) {
            w->dpDate1->setYmd(from);
            w->dpDate2->setYmd(to);
        }
        return w;
    }
    // The cash window on November 2026, active and read ("조회"); nullptr when that failed.
    TfrmInpCash *openNovemberRead()
    {
        TfrmInpCash *w = openCash(u"20261101"_s, u"20261130"_s);
        if (!w)
            return nullptr;
        QApplication::setActiveWindow(w->window());
        if (!QTest::qWaitForWindowActive(w->window()) || !w->btnViewClick())
            return nullptr;
        return w;
    }
    QString stored(const QString &sql) { return company.db.value(sql, {company.mid}); }
    void book()
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into cashitem values ($1, '지출', '03', '운반비'), ($1, '수입', '01', '현금인출')"_s,
            {company.mid}));
        ASSERT_TRUE(company.db.exec(
            u"insert into cash (member_mid, cdate, cseq, cgubn, cicode, ckumkin, ckumkout) values "
            "($1, '20260930', 1, '수입', '01', 5000, 0), "
            "($1, '20261005', 1, '지출', '03', 0, 1200), "
            "($1, '20261006', 1, '수입', '01', 300, 0)"_s,
            {company.mid}));
    }

    Company company;
    FakeHost host{company.ctx};
    MsgBoxScript boxes;
};

TEST_F(Cash, BothAccountPagesGetTheirSeedsAndAViewOnlyUserChangesNeither)
{
    auto *w = qobject_cast<TfrmInpCashItem *>(host.openForm(u"frmInpCashItem"_s, u"계정관리"_s));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cdsCashItem.recordCount(), 12);
    w->pcItem->setCurrentIndex(1);
    ASSERT_EQ(w->cdsCashItem.recordCount(), 1);
    EXPECT_EQ(w->cdsCashItem.fieldByName(u"ciname"_s).asString(), u"현금인출"_s);
    EXPECT_EQ(stored(u"select count(*) from cashitem where member_mid = $1"_s), u"13"_s);
    ASSERT_TRUE(closeMdiChild(w));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    host.setMenuTag(u"mitmCashItem"_s, 1);
    w = qobject_cast<TfrmInpCashItem *>(host.openForm(u"frmInpCashItem"_s, u"계정관리"_s));
    ASSERT_NE(w, nullptr);
    for (int page : {0, 1}) {
        w->pcItem->setCurrentIndex(page);
        EXPECT_TRUE(w->dgrdOut->isReadOnly());
        EXPECT_TRUE(w->dgrdIn->isReadOnly());
        EXPECT_FALSE(w->cdsCashItem.deleteRecord().ok());
    }
    EXPECT_EQ(stored(u"select count(*) from cashitem where member_mid = $1"_s), u"13"_s);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
}

TEST_F(Cash, AClosedPeriodIsReadAndPrintedButNotEdited)
{
    book();
    // With the server in December and closing day 31, October is closed.
    TfrmInpCash *w = openCash(u"20261001"_s, u"20261031"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->btnView->isEnabled());
    ASSERT_TRUE(w->btnViewClick());
    EXPECT_FALSE(w->editable());
    EXPECT_TRUE(w->dgrdExcute->isReadOnly());
    EXPECT_EQ(w->cdstCash.recordCount(), 2);
    EXPECT_EQ(w->edtTotalJ->text(), u"5,000"_s);
    EXPECT_EQ(w->edtTotalIn->text(), u"300"_s);
    EXPECT_EQ(w->edtTotalOut->text(), u"1,200"_s);
    EXPECT_EQ(w->Edit2->text().trimmed(), u"4,100"_s);
    EXPECT_FALSE(w->cdstCash.deleteRecord().ok());

    // The print reads the stored rows of the period the window read.
    auto form =
        PrintFormRegistry::instance().create(u"TfrmQcash"_s, company.ctx, PrintRequest(), w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->printData().rows, 2);
    report::Report *page = form->findReport(u"qrptQcash"_s);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->rows.value(1, u"balance"_s).toString().trimmed(), u"4,100"_s);
    boxes.answer(IDNO);
    w->btnPrintClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"출력하시겠습니까??"_s});
}

TEST_F(Cash, WithoutAccountsTheWindowSaysSoAndTheUserPanelsStay)
{
    host.stsbWork()->setPanelText(1, u"사용자ID : KIM1"_s);
    TfrmInpCash *w = openCash(u"20261201"_s, u"20261213"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->stsbCash->panelText(1), u"계정등록을 먼저 확인 후 작업하십시오."_s);
    EXPECT_EQ(host.stsbWork()->panelText(1), u"사용자ID : KIM1"_s);
}

// The notice goes once accounts exist: the next read finds them.
TEST_F(Cash, TheAccountNoticeGoesOnceAccountsExist)
{
    TfrmInpCash *w = openNovemberRead();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->stsbCash->panelText(1), u"계정등록을 먼저 확인 후 작업하십시오."_s);
    ASSERT_TRUE(company.db.exec(u"insert into cashitem values ($1, '지출', '03', '운반비')"_s,
                                {company.mid}));
    w->btnView->setEnabled(true);
    ASSERT_TRUE(w->btnViewClick());
    EXPECT_EQ(w->stsbCash->panelText(1), QString());
}

// The largest expense after a small carried amount: every total box shows its whole figure,
// the balance with its minus sign, inside the box.
TEST_F(Cash, TheTotalBoxesShowTheWholeFigureWithItsSign)
{
    ASSERT_TRUE(company.db.exec(u"insert into cashitem values ($1, '지출', '03', '운반비')"_s,
                                {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into cash (member_mid, cdate, cseq, cgubn, cicode, ckumkin, ckumkout) values "
        "($1, '20261031', 1, '수입', '01', 30000, 0), "
        "($1, '20261105', 1, '지출', '03', 0, 999999999999999)"_s,
        {company.mid}));
    TfrmInpCash *w = openNovemberRead();
    ASSERT_NE(w, nullptr);
    struct Case
    {
        QLineEdit *box;
        QString figure;
    } cases[] = {{w->edtTotalJ, u"30,000"_s},
                 {w->edtTotalOut, u"999,999,999,999,999"_s},
                 {w->Edit2, u"-999,999,999,969,999"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        EXPECT_EQ(c.box->text().trimmed(), c.figure);
        EXPECT_LE(QFontMetricsF(c.box->font()).horizontalAdvance(c.box->text()),
                  c.box->contentsRect().width() - 4);
    }
}

TEST_F(Cash, AViewOnlyUserReadsAnOpenPeriodWithoutEditing)
{
    book();
    host.setMenuTag(u"mitmCash"_s, 1);
    TfrmInpCash *w = openCash(u"20261201"_s, u"20261213"_s);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->btnViewClick());
    EXPECT_FALSE(w->editable());
    EXPECT_EQ(w->edtTotalJ->text(), u"4,100"_s);
    EXPECT_EQ(w->cdstCash.recordCount(), 0);
}

TEST_F(Cash, RowsOfOneDayAreNumberedAndANewRowStaysInThePeriod)
{
    book();
    TfrmInpCash *w = openCash(u"20261101"_s, u"20261130"_s);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->btnViewClick());
    ASSERT_TRUE(w->editable());
    for (const QString &amount : {u"1000"_s, u"2500"_s}) {
        ASSERT_TRUE(w->cdstCash.append());
        // The server's day (December 13) lies after the period: the row takes its last day.
        EXPECT_EQ(w->cdstCash.fieldByName(u"cdate"_s).asString(), u"20261130"_s);
        EXPECT_EQ(w->cdstCash.fieldByName(u"cgubn"_s).asString(), u"지출"_s);
        w->cdstCash.fieldByName(u"cicode"_s).setValue(u"03"_s);
        w->cdstCash.fieldByName(u"ckumkout"_s).setValue(amount);
        auto posted = w->cdstCash.post();
        ASSERT_TRUE(posted.ok()) << qPrintable(posted.error().message);
    }
    EXPECT_EQ(stored(u"select string_agg(cseq::text || ':' || ckumkout::text, ',' order by cseq) "
                     "from cash where member_mid = $1 and cdate = '20261130'"_s),
              u"1:1000,2:2500"_s);
    EXPECT_EQ(w->Edit2->text().trimmed(), u"600"_s);   // 4,100 carried - 3,500
    EXPECT_EQ(w->cdstCash.fieldByName(u"ciname"_s).asString(), u"운반비"_s);

    // A row without an account is not saved and stays to be completed.
    ASSERT_TRUE(w->cdstCash.append());
    EXPECT_FALSE(w->cdstCash.post().ok());
    w->cdstCash.cancel();

    // Deleting asks; No keeps the row.
    boxes.answer(IDNO);
    EXPECT_FALSE(w->cdstCash.deleteRecord().ok());
    EXPECT_EQ(boxes.texts().value(0), u"삭제합니다. "_s);
    EXPECT_EQ(stored(u"select count(*) from cash where member_mid = $1 and cdate = '20261130'"_s),
              u"2"_s);

    // The export names its period.
    boxes.clear();
    boxes.answer(IDNO);
    w->btnExcelClick();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(u"금전출납부(20261101-20261130)"_s))
        << qPrintable(boxes.texts().first());
}

// Bookings typed into the grid: Down on the last row and Insert save the row typed and start
// the next; the totals follow each amount as it is typed; the saved rows keep their account
// names while a new row is typed.
TEST_F(Cash, DownAndInsertAddBookingsAndTheTotalsFollowTheTyping)
{
    book();
    TfrmInpCash *w = openNovemberRead();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->editable());
    DataGrid *grid = w->dgrdExcute;
    QAbstractItemModel *cells = grid->model();
    constexpr int code = 2, name = 3, out = 5;
    auto type = [&](int row, int column, const QString &text) {
        grid->setCurrentIndex(cells->index(row, column));
        ASSERT_TRUE(cells->setData(cells->index(row, column), text, Qt::EditRole));
    };
    auto nameAt = [&](int row) { return cells->index(row, name).data().toString(); };

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);   // the first row of an empty period
    ASSERT_EQ(w->cdstCash.recordCount(), 1);
    type(0, code, u"03"_s);
    type(0, out, u"1000"_s);
    EXPECT_EQ(w->edtTotalOut->text(), u"1,000"_s);
    EXPECT_EQ(w->Edit2->text().trimmed(), u"3,100"_s);   // 4,100 carried - 1,000

    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(w->cdstCash.recordCount(), 2);
    EXPECT_EQ(w->cdstCash.state(), ClientDataSet::State::Insert);
    EXPECT_EQ(stored(u"select count(*) from cash where member_mid = $1 and cdate = '20261130'"_s),
              u"1"_s);
    EXPECT_EQ(nameAt(0), u"운반비"_s);
    type(1, code, u"03"_s);
    type(1, out, u"500"_s);
    EXPECT_EQ(nameAt(0), u"운반비"_s);
    EXPECT_EQ(w->edtTotalOut->text(), u"1,500"_s);

    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(w->cdstCash.recordCount(), 3);
    EXPECT_EQ(nameAt(0), u"운반비"_s);
    EXPECT_EQ(nameAt(1), u"운반비"_s);
    // An untouched new row is the new row already: Down and Insert add no other.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(w->cdstCash.recordCount(), 3);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(w->cdstCash.recordCount(), 2);
    EXPECT_EQ(stored(u"select string_agg(cseq::text || ':' || ckumkout::text, ',' order by cseq) "
                     "from cash where member_mid = $1 and cdate = '20261130'"_s),
              u"1:1000,2:500"_s);
    EXPECT_EQ(w->Edit2->text().trimmed(), u"2,600"_s);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
}

// Down from a code cell holding a code too long for it says so, as Enter does, and keeps the
// row with the code typed for correction; corrected, Down stores the row and adds the next.
TEST_F(Cash, DownFromARefusedCodeSaysWhyAndStays)
{
    book();
    TfrmInpCash *w = openNovemberRead();
    ASSERT_NE(w, nullptr);
    DataGrid *grid = w->dgrdExcute;
    constexpr int code = 2;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(w->cdstCash.recordCount(), 1);
    const QModelIndex cell = grid->model()->index(0, code);
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_1);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"2345"_s);
    QTest::keyClick(editor, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).contains(u"자까지 입력할 수 있습니다"_s))
        << qPrintable(boxes.texts().at(0));
    EXPECT_EQ(w->cdstCash.recordCount(), 1);
    EXPECT_EQ(grid->currentIndex(), cell);
    editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"12345"_s);

    // The new row's empty code cell may offer the accounts: given up here.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [] {
        auto *dialog = dynamic_cast<HlpOneDialog *>(findFormOrModule(u"frmHlpOne"_s));
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    watch.start();
    editor->selectAll();
    QTest::keyClicks(editor, u"03"_s);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::qWait(50);
    EXPECT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_EQ(w->cdstCash.recordCount(), 2);
    EXPECT_EQ(stored(u"select string_agg(cicode, ',') from cash where member_mid = $1 "
                     "and cdate = '20261130'"_s),
              u"03"_s);
}

TEST_F(Cash, TheGridAsksForTheReadFirstAndAnEmptyCodeCellOpensTheAccounts)
{
    book();
    TfrmInpCash *w = openCash(u"20261101"_s, u"20261130"_s);
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    const QString readFirst = u" 기간을 지정하여 조회버튼을 누른 후 입력하십시오"_s;
    w->btnView->setFocus();
    w->dgrdExcute->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_EQ(boxes.texts(), QStringList{readFirst});
    // The focus coming back with the window (after that box) is no entering.
    boxes.clear();
    w->btnView->setFocus();
    w->dgrdExcute->setFocus(Qt::ActiveWindowFocusReason);
    QTest::qWait(20);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    // Once read, the grid takes the focus without a word.
    ASSERT_TRUE(w->btnViewClick());
    ASSERT_TRUE(w->editable());
    w->btnView->setFocus();
    w->dgrdExcute->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));

    // Every account lookup that shows is counted and answered with its (only) expense account.
    int lookups = 0;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&lookups] {
        auto *dialog = dynamic_cast<HlpOneDialog *>(findFormOrModule(u"frmHlpOne"_s));
        if (dialog && dialog->isVisible()) {
            ++lookups;
            dialog->sbtnSelectClick();
        }
    });
    watch.start();
    QAbstractItemModel *cells = w->dgrdExcute->model();
    ASSERT_TRUE(w->cdstCash.append());
    // Leaving the date cell of the new row opens nothing; leaving its empty code cell does.
    w->dgrdExcute->setCurrentIndex(cells->index(0, 0));
    w->dgrdExcute->setCurrentIndex(cells->index(0, 1));
    QTest::qWait(50);
    EXPECT_EQ(lookups, 0);
    w->dgrdExcute->setCurrentIndex(cells->index(0, 2));
    w->dgrdExcute->setCurrentIndex(cells->index(0, 3));
    EXPECT_TRUE(
        QTest::qWaitFor([&lookups] { return lookups > 0; },
                        int(korvo::test::slowMachineDeadline(std::chrono::seconds(3)).count())));
    EXPECT_EQ(w->cdstCash.fieldByName(u"cicode"_s).asString(), u"03"_s);
    // A code cell that holds a code is left without a lookup.
    w->dgrdExcute->setCurrentIndex(cells->index(0, 2));
    w->dgrdExcute->setCurrentIndex(cells->index(0, 4));
    QTest::qWait(50);
    EXPECT_EQ(lookups, 1);
    watch.stop();
    w->cdstCash.fieldByName(u"ckumkout"_s).setValue(700);
    ASSERT_TRUE(w->cdstCash.post().ok());
    EXPECT_EQ(stored(u"select cicode || ':' || ckumkout::text from cash where member_mid = $1 "
                     "and cdate = '20261130'"_s),
              u"03:700"_s);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
}

}   // namespace
}   // namespace korvo
