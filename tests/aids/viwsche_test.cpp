// The schedule against the local network: what opening, typing, leaving a memo, changing the
// month and closing write, for a user who may write and for one who may only look.
#include "aids/forms.h"
#include "aids/monthgrid.h"
#include "aids/qsche.h"
#include "aids/viwsche.h"
#include "app/print/reportrun.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;

namespace korvo {
namespace {

class ViwSche : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        registerAidsForms(host.forms());
        host.show();
    }
    TfrmViwSche *open()
    {
        auto *w = qobject_cast<TfrmViwSche *>(host.openForm(u"frmViwSche"_s, u"일정관리"_s));
        EXPECT_NE(w, nullptr);
        return w;
    }
    QString rows()
    {
        return company.db.value(u"select count(*) from schedule where member_mid = $1"_s,
                                {company.mid});
    }
    QString stored(const QString &date)
    {
        return company.db.value(u"select smemo from schedule where member_mid = $1 and sdate = $2 "
                                "order by sseq limit 1"_s,
                                {company.mid, date});
    }
    static QPlainTextEdit *memoOf(TfrmViwSche *w, int day)
    {
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 7; ++column)
                if (w->calendar->cell(column, row).day == day)
                    return w->memo(column, row);
        ADD_FAILURE() << "day " << day << " not shown";
        return nullptr;
    }
    static void setMonth(TfrmViwSche *w, int year, int month)
    {
        w->spedYY->setValue(year);
        w->spedMM->setValue(month);
    }

    Company company;
    FakeHost host{company.ctx};
    MsgBoxScript boxes;
};

TEST_F(ViwSche, OpeningAMonthWritesNothingEvenForAViewOnlyUser)
{
    for (int tag : {0, 1}) {
        host.setMenuTag(u"mitmViwSche"_s, tag);
        TfrmViwSche *w = open();
        ASSERT_NE(w, nullptr);
        setMonth(w, 2026, 11);
        ASSERT_TRUE(closeMdiChild(w));
        QCoreApplication::processEvents();
        EXPECT_EQ(rows(), u"0"_s) << "tag " << tag;
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
}

TEST_F(ViwSche, ATypedMemoIsThereAfterReopeningAndOnlyChangedDaysAreWritten)
{
    // Another day's row with two sequences: the window shows and updates the lowest only.
    ASSERT_TRUE(company.db.exec(
        u"insert into schedule (member_mid, sdate, sseq, stitle, smemo) values "
        "($1, '20261203', 2, '일정', '둘째'), ($1, '20261203', 1, '일정', '첫째')"_s,
        {company.mid}));
    TfrmViwSche *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(memoOf(w, 3)->toPlainText(), u"첫째"_s);
    EXPECT_EQ(w->calendar->cell(1, 1).pnlNal->toolTip(), QString());   // hidden cell

    // The memo is written when its box loses the focus.
    QApplication::setActiveWindow(host.frame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.frame()));
    QPlainTextEdit *five = memoOf(w, 5);
    five->setFocus();
    // Korean arrives from the input method as committed text.
    QInputMethodEvent typed;
    typed.setCommitString(u"납품 회의"_s);
    QCoreApplication::sendEvent(five, &typed);
    EXPECT_EQ(stored(u"20261205"_s), QString());
    memoOf(w, 6)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(u"20261205"_s), u"납품 회의"_s);
    EXPECT_EQ(company.db.value(u"select stitle || sseq from schedule where member_mid = $1 "
                               "and sdate = '20261205'"_s,
                               {company.mid}),
              u"일정1"_s);

    // At a month change; the other day's rows are left as they were.
    memoOf(w, 3)->setPlainText(u"첫째 변경"_s);
    memoOf(w, 24)->setPlainText(u"성탄 전야"_s);
    setMonth(w, 2027, 1);
    EXPECT_EQ(stored(u"20261224"_s), u"성탄 전야"_s);
    EXPECT_EQ(stored(u"20261203"_s), u"첫째 변경"_s);
    EXPECT_EQ(company.db.value(u"select smemo from schedule where member_mid = $1 and "
                               "sdate = '20261203' and sseq = 2"_s,
                               {company.mid}),
              u"둘째"_s);
    EXPECT_EQ(rows(), u"4"_s);   // 3 (two rows), 5 and 24; no row for an untouched day

    // At closing; reopened, the month shows it.
    setMonth(w, 2026, 12);
    memoOf(w, 31)->setPlainText(u"마감"_s);
    ASSERT_TRUE(closeMdiChild(w));
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(u"20261231"_s), u"마감"_s);
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(memoOf(w, 5)->toPlainText(), u"납품 회의"_s);
    EXPECT_EQ(memoOf(w, 31)->toPlainText(), u"마감"_s);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));

    // The print takes the memos as they are shown.
    const CalendarPrint print = qSchePrint(w->scheCalendarSnapshot());
    EXPECT_EQ(print.title, u"2026 년  12 월"_s);
    EXPECT_FALSE(print.cells[0].shown);   // 2026-12-01 is a Tuesday
    EXPECT_EQ(print.cells[2].day, u"01"_s);
    EXPECT_EQ(print.cells[6].lines, QStringList{u"납품 회의"_s});
    PrintRequest request;
    request.gsPrtCaller = u"1"_s;
    const ReportRunOutcome out = pReportRun(company.ctx, request, u"일정출력"_s, u"QSche"_s,
                                            u"qrptQSche"_s, QString(), QString(), w, 2);
    ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
    ASSERT_EQ(out.document->pageCount(), 1);
    EXPECT_TRUE(out.document->pageText(0).contains(u"납품 회의"_s));
}

TEST_F(ViwSche, AViewOnlyUserCannotTypeAndWritesNothing)
{
    ASSERT_TRUE(company.db.exec(u"insert into schedule (member_mid, sdate, sseq, stitle, smemo) "
                                "values ($1, '20261210', 1, '일정', '보기만')"_s,
                                {company.mid}));
    host.setMenuTag(u"mitmViwSche"_s, 1);
    TfrmViwSche *w = open();
    ASSERT_NE(w, nullptr);
    QPlainTextEdit *ten = memoOf(w, 10);
    EXPECT_TRUE(ten->isReadOnly());
    EXPECT_EQ(ten->toPlainText(), u"보기만"_s);
    ten->setPlainText(u"바뀜"_s);   // even a change from code is not written
    setMonth(w, 2026, 11);
    ASSERT_TRUE(closeMdiChild(w));
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(u"20261210"_s), u"보기만"_s);
    EXPECT_EQ(rows(), u"1"_s);
}

// A save the server refuses is shown, and the memo stays on screen: the month does not change.
TEST_F(ViwSche, ARefusedSaveIsShownAndKept)
{
    // Refuse this member's memos that contain "거절" (a trigger of the test's own).
    const QString fn = u"test_refuse_"_s + company.mid.toLower();
    ASSERT_TRUE(company.db.exec(
        u"create function %1() returns trigger language plpgsql as $$ begin "
        "if new.member_mid = '%2' and new.smemo like '%%거절%%' then "
        "raise exception 'refused by test'; end if; return new; end $$"_s.arg(fn, company.mid)))
        << qPrintable(company.db.error());
    ASSERT_TRUE(company.db.exec(u"create trigger %1 before insert or update on schedule "
                                "for each row execute function %1()"_s.arg(fn)));
    struct DropTrigger
    {
        Company &c;
        QString fn;
        ~DropTrigger()
        {
            c.db.exec(u"drop trigger if exists %1 on schedule"_s.arg(fn));
            c.db.exec(u"drop function if exists %1()"_s.arg(fn));
        }
    } drop{company, fn};

    TfrmViwSche *w = open();
    ASSERT_NE(w, nullptr);
    memoOf(w, 7)->setPlainText(u"거절될 메모"_s);
    memoOf(w, 8)->setPlainText(u"저장될 메모"_s);
    w->spedMM->setValue(11);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(u"refused by test"_s))
        << qPrintable(boxes.shown()[0].text);
    EXPECT_TRUE(boxes.shown()[0].text.contains(u"2026/12/07"_s));
    // Still December, the refused memo on screen; the other day was written all the same.
    EXPECT_EQ(w->spedYY->value(), 2026);
    EXPECT_EQ(w->spedMM->value(), 12);
    EXPECT_EQ(memoOf(w, 7)->toPlainText(), u"거절될 메모"_s);
    EXPECT_EQ(stored(u"20261208"_s), u"저장될 메모"_s);
    EXPECT_EQ(stored(u"20261207"_s), QString());

    // Closing asks first; No keeps the window and the memo.
    boxes.clear();
    boxes.answer(IDOK).answer(IDNO);
    w->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(memoOf(w, 7)->toPlainText(), u"거절될 메모"_s);

    // Mended, the memo goes in at the next change.
    memoOf(w, 7)->setPlainText(u"고친 메모"_s);
    w->spedMM->setValue(11);
    EXPECT_EQ(stored(u"20261207"_s), u"고친 메모"_s);
    EXPECT_EQ(w->spedMM->value(), 11);
}

TEST_F(ViwSche, TheWindowTakesItsPlaceAndSize)
{
    TfrmViwSche *w = open();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    auto *sub = qobject_cast<QMdiSubWindow *>(mdiFrame(w));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(1, 1));
    EXPECT_EQ(w->size(), QSize(940, 668));
    EXPECT_EQ(w->windowTitle(), u"일정관리"_s);
}

}   // namespace
}   // namespace korvo
