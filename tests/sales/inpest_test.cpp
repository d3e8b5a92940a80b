// The estimate window against the local network, on the company fixture and a fake host.
#include "app/kit/partnerpane.h"
#include "app/messages/inpsms.h"
#include "app/print/printchoice.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "sales/inpest.h"
#include "sales/viwupr.h"
#include "sales/inpestchk.h"
#include "tests/sales/entry_window_fixture.h"
#include "tests/support/partnersites.h"
#include "tests/support/textmessage.h"
#include "tests/support/entryaccess.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/printcapture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Drives the estimate window through its widgets and click handlers, then checks both what it
// shows and what the server holds. A test stores its rows in estmast and estdetail before open(),
// because the window loads the latest estimate while opening. Message boxes are answered and
// recorded by a MsgBoxScript that lives for the scope of the action. Where a click opens a modal
// dialog, the test queues a zero timer first, so that the dialog's own event loop runs the code
// that inspects and closes it.
class InpEst : public test::SalesWindowTest<TfrmInpEst>
{
protected:
    TfrmInpEst *open() { return openWindow(u"frmInpEst"_s, u"견적서"_s); }

    // Stores a header alone, with zero amounts and no due date. An empty `basecode` goes in as
    // null, which makes the estimate the member's own and not an answer to a builder's request.
    void estimate(const QString &date, const QString &no, const QString &state,
                  const QString &basecode = QString(), const QString &ccode = u"C001"_s)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, basecode, "
            "emkumk, emvat, emtkumk) values ($1, $2, $3, $4, $5, '자재견적', nullif($6, ''), 0, 0, 0)"_s,
            {company.mid, date, no, ccode, state, basecode}))
            << qPrintable(company.db.error());
    }
    // Stores one line under a header the test has already added. `sno` serves as both line number
    // and sequence, and the server works out the amount: quantity 3 at price 100 gives 300. The
    // statement leaves the header's amounts alone, so a test that needs them sets them itself.
    void line(const QString &date, const QString &no, int sno, const QString &stcode,
              const QString &qty, const QString &upr)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, "
            "edseq, stitem_stcode, edicode, edqty, edupr, edkumk, edchk) values ($1, $2, $3, $4, "
            "$4, $5, '000', $6::numeric, $7::numeric, $6::numeric * $7::numeric, '0')"_s,
            {company.mid, date, no, QString::number(sno), stcode, qty, upr}))
            << qPrintable(company.db.error());
    }
    // Adds an estimate as a user would: customer and title in the boxes, one question answered
    // Yes, then the insert handler. The result tells whether a slip was added and under which
    // number.
    InsertResult insert(TfrmInpEst *w, const QString &ccode, const QString &title)
    {
        test::entry(*w).edtCustCode->setText(ccode);
        w->edtTitle->setText(title);
        MsgBoxScript script;
        script.answer(IDYES);
        return w->btnMastInsertClick();
    }

    // Picks member materials (code, quantity) in the window's picker and sends them.
    void pick(TfrmInpEst *w, const QList<std::pair<QString, QString>> &materials)
    {
        pickLines(w, materials, true);
    }

    // A builder on the central server with sites B01 "송도현장" and B02 "폐쇄현장", this member's
    // customer C9 behind it, and an estimate of 2026-12-11 for C9 at site B01.
    void builderCustomer()
    {
        // Built on demand, since it needs the company fixture to be up and few tests want a second
        // member on the central server.
        m_builder.emplace(company, u"C9"_s);
        ASSERT_TRUE(m_builder->ok());
        estimate(u"20261211"_s, u"0001"_s, u"3"_s, QString(), u"C9"_s);
        // Sets the site on every estimate of the member, so an estimate that should have no site
        // has to be stored after this call.
        ASSERT_TRUE(company.db.exec(u"update estmast set emfscode = 'B01' where member_mid = $1"_s,
                                    {company.mid}));
    }
    // Kept as a member so that the builder's data outlives builderCustomer(). Being in the derived
    // class, it is destroyed before the `company` it was built with.
    std::optional<test::PartnerWithSites> m_builder;
};

// Both orders matter here: the 11th beats the 5th, and on the 11th number 0002 beats 0001. The
// expected row has its own customer and state, so the name and label checks cannot pass on either
// of the other two.
TEST_F(InpEst, OpensOnTheLastEstimateOfTheLatestDay)
{
    estimate(u"20261205"_s, u"0001"_s, u"3"_s);
    estimate(u"20261211"_s, u"0001"_s, u"3"_s);
    estimate(u"20261211"_s, u"0002"_s, u"4"_s, QString(), u"C002"_s);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"견적서"_s);
    EXPECT_EQ(w->dayText(), u"20261211"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0002"_s);
    EXPECT_EQ(test::entry(*w).edtCustName->text(), u"한빛상사"_s);
    EXPECT_EQ(w->edtTitle->text(), u"자재견적"_s);
    EXPECT_EQ(w->laEstchk->text(), u"☞ 견적 미확인"_s);
    EXPECT_EQ(w->lblEst->text(), u"※ E-mail로 견적발송된 전표입니다."_s);
    // No due date was stored, so the box holds at most the dots of its date mask; with those
    // removed nothing may be left.
    EXPECT_TRUE(w->dtpkSdate->text().remove(u'.').trimmed().isEmpty());
}

// Opened in the frame of a 1280-pixel screen, the window shows every column of its lines
// (견적금액 included) without scrolling sideways, and stays inside the window area.
TEST_F(InpEst, OpensWideEnoughToShowEveryLineColumn)
{
    // The frame gets its size before the window opens, because the width under test is the one the
    // window takes on opening.
    host.frame()->resize(1280, 960);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    // Lets pending layout and resize events run; the widths measured below would otherwise be
    // those from before the layout settled.
    QCoreApplication::processEvents();
    QWidget *frame = w->parentWidget();
    ASSERT_TRUE(frame);
    EXPECT_LE(frame->width(), host.mdiArea()->viewport()->width());
    QHeaderView *columns = test::entry(*w).dgrdExcute->horizontalHeader();
    EXPECT_LE(columns->length(), test::entry(*w).dgrdExcute->viewport()->width());
    EXPECT_EQ(test::entry(*w).dgrdExcute->horizontalScrollBar()->maximum(), 0);
    // A missing column would give a negative index, and the position check below would then
    // measure nothing.
    const int total = test::entry(*w).dgrdExcute->columnIndex(u"edkumk"_s);
    ASSERT_GE(total, 0);
    // The right edge of the amount column, its left position plus its width, has to fall inside
    // the visible part of the grid.
    EXPECT_LE(columns->sectionViewportPosition(total) + columns->sectionSize(total),
              test::entry(*w).dgrdExcute->viewport()->width());
}

// Estimates are numbered per member and day: the customer, passed where a warehouse would go,
// starts no numbering of its own.
TEST_F(InpEst, NewEstimatesAreNumberedPerDayWhateverTheCustomer)
{
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    // The two inserts differ in customer on purpose: if the customer started its own numbering,
    // the second would come back as 0001 again.
    const InsertResult first = insert(w, u"C001"_s, u"1차 견적"_s);
    ASSERT_TRUE(first.inserted);
    EXPECT_EQ(first.number, u"0001"_s);
    const InsertResult second = insert(w, u"C002"_s, u"2차 견적"_s);
    ASSERT_TRUE(second.inserted);
    EXPECT_EQ(second.number, u"0002"_s);
    // Each row is read as number, customer, state, title and person run together, so "0001C00131차
    // 견적김담당" is 0001, C001, 3, "1차 견적", 김담당. A new estimate thus starts in state "3", with a
    // person the test did not type.
    EXPECT_EQ(
        server(
            u"select string_agg(emno || emccode || emchk || emtitle || emman, ',' order by emno) "
            "from estmast where member_mid = $1"_s),
        u"0001C00131차 견적김담당,0002C00232차 견적김담당"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0002"_s);

    // Without a customer nothing is asked or added.
    test::entry(*w).edtCustCode->clear();
    // No answer is scripted, as the single box expected here is a refusal and not a question.
    MsgBoxScript script;
    EXPECT_FALSE(w->btnMastInsertClick().inserted);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(
        script.shown()[0].text.startsWith(u"새로운 전표추가에는 거래처코드가 필요합니다."_s));
}

// Follows the amounts from the picker to the stored header, first for lines sent by the picker and
// then for a price changed in the grid's dataset. The quantity 2.5 brings a fraction into the
// sums.
TEST_F(InpEst, ThreePickedLinesPostTheirTotalsIntoTheHeader)
{
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(insert(w, u"C001"_s, u"견적"_s).inserted);
    pick(w,
         {{u"000000000001"_s, u"3"_s}, {u"000000000002"_s, u"2.5"_s}, {u"000000000003"_s, u"1"_s}});
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 3);
    // The server compares each amount with its own quantity and price, so the test holds whatever
    // standard prices the picker supplied.
    EXPECT_EQ(
        server(u"select string_agg(edsno || ':' || (edkumk = edqty * edupr), ',' order by edsno) "
               "from estdetail where estmast_member_mid = $1"_s),
        u"1:true,2:true,3:true"_s);
    // The header must equal the sum of its lines, with tax at a tenth of it and the total at 1.1
    // times.
    EXPECT_EQ(
        server(
            u"select (emkumk = (select sum(edkumk) from estdetail where estmast_member_mid = $1) "
            "and emvat = emkumk * 0.1 and emtkumk = emkumk * 1.1)::text from estmast where member_mid = $1"_s),
        u"true"_s);

    // A price typed into a line moves the amount and the header at once.
    ASSERT_TRUE(test::entry(*w).cdstDetail.locate(u"edsno"_s, {1}));
    // The dataset has to be in edit mode before the value is set, and it is post() that writes the
    // line. The server is read straight afterwards, with no save step between.
    ASSERT_TRUE(test::entry(*w).cdstDetail.edit());
    ASSERT_TRUE(test::entry(*w).cdstDetail.fieldByName(u"edupr"_s).setValue(u"1000"_s));
    ASSERT_TRUE(test::entry(*w).cdstDetail.post().ok());
    EXPECT_EQ(
        server(u"select edkumk::text from estdetail where estmast_member_mid = $1 and edsno = 1"_s),
        u"3000"_s);
    EXPECT_EQ(
        server(
            u"select (emkumk = (select sum(edkumk) from estdetail where estmast_member_mid = $1))::text "
            "from estmast where member_mid = $1"_s),
        u"true"_s);
}

// Another customer chosen on a stored estimate: its lines and totals go together.
TEST_F(InpEst, AnotherCustomerClearsTheShownEstimatesTotals)
{
    estimate(u"20261210"_s, u"0001"_s, u"3"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"100"_s);
    // Gives the header the amounts that belong to its line: 3 x 100 = 300, tax 30, total 330. With
    // the zeros estimate() stores, the check for zeros at the end would pass without the window
    // clearing anything.
    ASSERT_TRUE(company.db.exec(u"update estmast set emkumk = 300, emvat = 30, emtkumk = 330 "
                                "where member_mid = $1"_s,
                                {company.mid}));
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
    EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"330"_s);
    MsgBoxScript script;
    // The first lookup to open picks the row found by "한빛", which is C002; further ones are
    // cancelled. At least one must have opened, or the customer was not changed through the
    // lookup.
    EXPECT_GE(test::choosingInLookups(u"한빛"_s, [w] { test::entry(*w).btnCustHelp->click(); }), 1);
    EXPECT_EQ(test::entry(*w).edtCustCode->text(), u"C002"_s);
    // Either outcome counts as cleared: a dataset that was closed, or one still open without rows.
    EXPECT_TRUE(!test::entry(*w).cdstDetail.isActive() || test::entry(*w).cdstDetail.isEmpty());
    for (QLineEdit *box :
         {test::entry(*w).edtKumk, test::entry(*w).edtVat, test::entry(*w).edtTkumk})
        EXPECT_EQ(box->text().trimmed(), u"0"_s) << qPrintable(box->objectName());
}

// The request number in `basecode` is what marks this estimate as an answer, while its state is
// still the editable "3". Adding is tried by both routes, a double click on the grid and an append
// on the dataset, and each has its own refusal text. The builder's quantity stays fixed and the
// price, stored as 0, is left for the member to fill in.
TEST_F(InpEst, AnswerToARequestKeepsTheBuildersLines)
{
    estimate(u"20261211"_s, u"0001"_s, u"3"_s, u"202612010001"_s);
    line(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s, u"5"_s, u"0"_s);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    {
        MsgBoxScript script;
        w->dgrdExcuteDblClick();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, u"거래처에서 발송된 전표의 목록은 추가가 안됩니다!"_s);
    }
    {
        MsgBoxScript script;
        EXPECT_FALSE(test::entry(*w).cdstDetail.append());
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text,
                  u"거래처에서 직접 견적의뢰한 내역은 자재를 추가할 수 없습니다."_s);
    }
    // The quantity cell opens no editor; the price does.
    const QModelIndex qty =
        test::entry(*w).dgrdExcute->model()->index(0, test::entry(*w).dgrdExcute->columnIndex(
                                                          u"edqty"_s));
    // The cell is made current first, as a user would do before typing into it.
    test::entry(*w).dgrdExcute->setCurrentIndex(qty);
    // Qt makes a cell's editor a child of the grid's viewport, so the number of direct children
    // shows whether one opened. Children further down are left out, since an editor may hold
    // widgets of its own.
    auto editors = [w] {
        return test::entry(*w)
            .dgrdExcute->viewport()
            ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)
            .size();
    };
    // The viewport may already have children, so the checks compare with this count and not with
    // zero.
    const auto before = editors();
    test::entry(*w).dgrdExcute->edit(qty);
    EXPECT_EQ(editors(), before);
    const QModelIndex upr =
        test::entry(*w).dgrdExcute->model()->index(0, test::entry(*w).dgrdExcute->columnIndex(
                                                          u"edupr"_s));
    test::entry(*w).dgrdExcute->setCurrentIndex(upr);
    test::entry(*w).dgrdExcute->edit(upr);
    // The same call on the price cell does open an editor, which shows that the quantity was held
    // back by a rule and not by a grid that is locked as a whole.
    EXPECT_GT(editors(), before);
}

TEST_F(InpEst, EmptyTitleIsRefusedAndATypedOneIsStored)
{
    estimate(u"20261211"_s, u"0001"_s, u"3"_s);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    // Qt gives a widget keyboard focus only in an active window, so the window is activated before
    // setFocus().
    w->activateWindow();
    w->edtTitle->setFocus();
    w->edtTitle->selectAll();
    {
        MsgBoxScript script;
        // Backspace removes the selected title and Return then commits the empty box, which brings
        // up the refusal.
        QTest::keyClick(w->edtTitle, Qt::Key_Backspace);
        QTest::keyClick(w->edtTitle, Qt::Key_Return);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, u"견적제목을 입력해 주십시오"_s);
    }
    // The refusal leaves the box empty for the user to go on typing, while the server keeps the
    // old title.
    EXPECT_EQ(w->edtTitle->text(), QString());
    EXPECT_EQ(server(u"select emtitle from estmast where member_mid = $1"_s), u"자재견적"_s);
    // The box is empty at this point, so the inserted text is the whole title that Return commits.
    w->edtTitle->insert(u"새 제목"_s);
    QTest::keyClick(w->edtTitle, Qt::Key_Return);
    EXPECT_EQ(w->edtTitle->text(), u"새 제목"_s);
    EXPECT_EQ(server(u"select emtitle from estmast where member_mid = $1"_s), u"새 제목"_s);
}

// The customers' sites are read from the central server after the window's first frame, so the
// frame does not wait for them; the shown estimate's site name follows once they are in.
TEST_F(InpEst, CustomerSitesArriveAfterTheFirstFrame)
{
    builderCustomer();
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    // Checked before the test lets the event loop run again, so an active list here would mean
    // that opening had waited for the central server.
    EXPECT_FALSE(w->cdstSite.isActive());
    // The code is part of the estimate's own header and is there at once; just the name depends on
    // the list.
    EXPECT_EQ(w->edtSiteCode->text(), u"B01"_s);
    // qWaitFor runs the event loop while it waits, which gives the window the chance to read the
    // list. It returns as soon as the list is active, or false at the deadline.
    EXPECT_TRUE(
        QTest::qWaitFor([w] { return w->cdstSite.isActive(); },
                        int(korvo::test::slowMachineDeadline(std::chrono::seconds(5)).count())))
        << "the customers' sites never came";
    EXPECT_EQ(w->edtSiteName->text(), u"송도현장"_s);
}

// A site typed and left before the list came is still known: the list is read at once, the
// name shown and the site stored, without the site lookup.
TEST_F(InpEst, SiteTypedBeforeTheListCameIsKnown)
{
    builderCustomer();
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    // The precondition of the whole test: with the list already in, the early path would not be
    // exercised.
    ASSERT_FALSE(w->cdstSite.isActive());
    // Should the lookup open after all, it is noted and closed so that the test goes on.
    QStringList opened;
    // A modal lookup would hold up the emit below until someone closed it. The timer still fires
    // inside the lookup's event loop, notes the title and closes it, so the test fails with a name
    // and does not hang.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened.append(modal->windowTitle());
            modal->close();
        }
    });
    closer.start(100);
    MsgBoxScript script;
    w->edtSiteCode->setText(u"B02"_s);
    // setText() does not emit editingFinished, so the signal that leaving the box would send is
    // emitted by hand.
    Q_EMIT w->edtSiteCode->editingFinished();
    EXPECT_TRUE(opened.isEmpty()) << qPrintable(opened.join(u", "_s));
    EXPECT_EQ(w->edtSiteName->text(), u"폐쇄현장"_s);
    EXPECT_TRUE(script.shown().isEmpty());
    // Leaving the box is enough to store the site: B01 from the fixture has become B02 with no
    // further click.
    EXPECT_EQ(server(u"select emfscode from estmast where member_mid = $1"_s), u"B02"_s);
}

TEST_F(InpEst, DueDateTakesOnlyARealDay)
{
    estimate(u"20261211"_s, u"0001"_s, u"3"_s);
    // The day is written before the window opens, so there is a valid value to fall back on when a
    // typed one is refused.
    ASSERT_TRUE(company.db.exec(u"update estmast set emsdate = '20261220' where member_mid = $1"_s,
                                {company.mid}));
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    w->activateWindow();
    EXPECT_EQ(w->dtpkSdate->ymd(), u"20261220"_s);
    // Thirteenth month and fortieth day, then half a date: each refused, the stored day kept.
    for (const QString &typed : {u"20261340"_s, u"202612"_s}) {
        w->dtpkSdate->setFocus();
        w->dtpkSdate->selectAll();
        // Delete clears the selected date, and the digits that follow are typed into an empty
        // mask.
        QTest::keyClick(w->dtpkSdate, Qt::Key_Delete);
        QTest::keyClicks(w->dtpkSdate, typed);
        MsgBoxScript script;
        QTest::keyClick(w->dtpkSdate, Qt::Key_Return);
        ASSERT_EQ(script.shown().size(), 1) << qPrintable(typed);
        EXPECT_TRUE(script.shown()[0].text.endsWith(u"올바른 날짜가 아닙니다."_s));
        // Box and server are both back on the 20th, so the second bad value starts from the same
        // state as the first.
        EXPECT_EQ(w->dtpkSdate->ymd(), u"20261220"_s);
        EXPECT_EQ(server(u"select emsdate from estmast where member_mid = $1"_s), u"20261220"_s);
    }
    // A real day goes into the header.
    w->dtpkSdate->setFocus();
    w->dtpkSdate->selectAll();
    QTest::keyClick(w->dtpkSdate, Qt::Key_Delete);
    QTest::keyClicks(w->dtpkSdate, u"20261231"_s);
    MsgBoxScript script;
    // Return commits the date as it did for the refused values, but this time no box may appear.
    QTest::keyClick(w->dtpkSdate, Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(server(u"select emsdate from estmast where member_mid = $1"_s), u"20261231"_s);
}

TEST_F(InpEst, OwnEstimateIsNotSentBackToABuilder)
{
    estimate(u"20261211"_s, u"0001"_s, u"3"_s);
    line(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s, u"5"_s, u"100"_s);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    // The send dialog opens, so the estimate can be e-mailed; its copy to a builder is refused.
    bool mailOffered = false;
    QStringList refused;
    // Queued before the click because btnTnsEstClick() does not return while the send dialog is
    // open; the dialog's event loop runs this code. Results go into locals of the test and are
    // checked after the dialog has closed.
    QTimer::singleShot(0, w, [&] {
        auto *d = qobject_cast<TfrmInpEstChk *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        mailOffered = d->btnMail->isEnabled() && d->btnMail->isVisible();
        {
            // This script covers the copy alone, so `refused` holds exactly the boxes that button
            // raised.
            MsgBoxScript script;
            d->btnTransClick();
            refused = script.texts();
        }
        // The refusal leaves the dialog open, so it is cancelled here to let btnTnsEstClick()
        // return.
        EXPECT_TRUE(d->isVisible());
        d->btnCancel->click();
    });
    w->btnTnsEstClick();
    // Starts out false, so this also fails if the dialog never opened.
    EXPECT_TRUE(mailOffered);
    EXPECT_EQ(refused,
              QStringList{u"건설사의 견적의뢰에 의한 견적서가 아닙니다. 발송할 수 없습니다."_s});
    // A refused copy must not mark the estimate as sent: it stays in state "3".
    EXPECT_EQ(server(u"select emchk from estmast where member_mid = $1"_s), u"3"_s);
}

// State "1" closes everything that would change the estimate or send it again, while btnTnsSlip
// stays open so that the sent estimate can still be carried on into a slip.
TEST_F(InpEst, SentEstimateIsLockedButCanStillBeCarriedOn)
{
    estimate(u"20261211"_s, u"0001"_s, u"1"_s);
    line(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s, u"5"_s, u"100"_s);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->laEstchk->text(), u"☞ 견적미확인"_s);
    EXPECT_TRUE(test::entry(*w).dgrdExcute->isReadOnly());
    EXPECT_FALSE(w->edtTitle->isEnabled());
    for (QPushButton *b :
         {test::entry(*w).btnDelete, test::entry(*w).btnTnsItem, w->btnTnsEst, w->tbtnCupr})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_TRUE(w->btnTnsSlip->isEnabled());
    // No line can be deleted.
    EXPECT_FALSE(test::entry(*w).cdstDetail.deleteRecord().ok()
                 && test::entry(*w).cdstDetail.isEmpty());
    // Whatever the dataset answered to the deletion, the line must still be on the server.
    EXPECT_EQ(server(u"select count(*) from estdetail where estmast_member_mid = $1"_s), u"1"_s);
}

TEST_F(InpEst, ViewOnlyBrowsesAndPrintsOnly)
{
    estimate(u"20261211"_s, u"0001"_s, u"3"_s);
    line(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s, u"5"_s, u"100"_s);
    // Set before the window opens. The estimate is in the editable state "3", so each lock below
    // comes from the menu tag and not from the estimate.
    host.setMenuTag(u"mitmEstimate"_s, 1);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(test::entry(*w).btnMastInsert->isEnabled());
    EXPECT_FALSE(w->pnlHeader->isEnabled());
    // Unlike a sent estimate, a view-only one cannot be carried on either: btnTnsSlip is in this
    // list.
    for (QPushButton *b : {test::entry(*w).btnDelete, test::entry(*w).btnTnsItem, w->btnTnsEst,
                           w->tbtnCupr, w->btnTnsSlip})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_TRUE(test::entry(*w).dgrdExcute->isReadOnly());
    // What changes no estimate stays available: the print, btnViwRSlip and the pane's text-message
    // button.
    EXPECT_TRUE(w->btnPrt->isEnabled());
    EXPECT_TRUE(w->btnViwRSlip->isEnabled());
    EXPECT_TRUE(w->pane->AdvGlowButton2->isEnabled());
}

// The customer pane shows the customer's numbers and receivables of the estimate's month, and
// "문자보내기" opens the text-message window on the customer's mobile number.
TEST_F(InpEst, CustomerPaneShowsReceivablesAndSendsAText)
{
    ASSERT_TRUE(company.db.exec(u"update customer set csmshp = '010-9876-5432' "
                                "where member_mid = $1 and ccode = 'C001'"_s,
                                {company.mid}));
    // Two sales invoices, 110,000 in November and 55,000 in December, and one purchase invoice of
    // 99,999 in November. The purchase is there to be left out: if it were counted, the first
    // figure would be 209,999.
    ASSERT_TRUE(company.db.exec(
        u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, tmvat, "
        "tmtkumk) values ($1, '$$$$', '20261105', '0001', '1', 'C001', 100000, 10000, 110000), "
        "($1, '$$$$', '20261203', '0001', '1', 'C001', 50000, 5000, 55000), "
        "($1, '$$$$', '20261104', '0002', '0', 'C001', 90909, 9090, 99999)"_s,
        {company.mid}));
    estimate(u"20261211"_s, u"0001"_s, u"3"_s);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->pane->edtCno->text(), u"111-11-11111"_s);
    EXPECT_EQ(w->pane->edtChp->text(), u"010-9876-5432"_s);
    EXPECT_EQ(w->pane->edtKumk1->text().trimmed(), u"110,000"_s);   // sales invoices only
    // The estimate is of December, so this box has that month's 55,000 and the one before it
    // November's 110,000; the last is their sum, 165,000.
    EXPECT_EQ(w->pane->edtKumk2->text().trimmed(), u"55,000"_s);
    EXPECT_EQ(w->pane->edtKumk4->text().trimmed(), u"165,000"_s);

    QStringList shown;
    // Runs inside the text-message window's event loop, reads the boxes and closes the window so
    // that the click below can return. If another window or none is active, `shown` stays empty
    // and the comparison fails.
    QTimer::singleShot(0, w, [&shown] {
        if (auto *sms = dynamic_cast<TfrmInpSms *>(QApplication::activeModalWidget())) {
            shown = {sms->AdvEdit7->text(), sms->AdvEdit1->text(), sms->AdvEdit2->text(),
                     sms->AdvEdit3->text()};
            sms->close();
        }
    });
    MsgBoxScript script;
    w->pane->AdvGlowButton2->click();
    // The customer's name comes first, then the mobile number split at its hyphens into three
    // boxes.
    EXPECT_EQ(shown, (QStringList{u"대한건설"_s, u"010"_s, u"9876"_s, u"5432"_s}));
    EXPECT_TRUE(script.shown().isEmpty());
    // Carries out deletions left pending by deleteLater() now, so that the next check sees whether
    // the estimate window outlived the closed one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->isVisible());
}

// "문자보내기" reaches the shown estimate's customer at its mobile number of record, whatever
// the customer boxes and the pane's number box hold.
TEST_F(InpEst, TheTextMessageGoesToTheShownEstimatesCustomer)
{
    // The first three values are the shown estimate's customer, the last three another customer
    // with a number of its own, so a message sent to the wrong one can be told apart.
    const test::TextParties parties{u"C001"_s, u"대한건설"_s, u"010-9876-5432"_s,
                                    u"C002"_s, u"한빛상사"_s, u"010-2222-3333"_s};
    ASSERT_TRUE(test::storeMobiles(company, parties));
    estimate(u"20261211"_s, u"0001"_s, u"3"_s);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    test::expectTextMessagesToTheShownCustomer(*w, *w->pane, parties);
}

// The estimate has two lines, and the first is linked to a statement. Deletion has to take the
// header, both lines and the link, and leave the statement, which is a slip in its own right.
TEST_F(InpEst, DeletingTheEstimateRemovesItsLinksNotTheStatements)
{
    estimate(u"20261211"_s, u"0001"_s, u"3"_s);
    line(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s, u"5"_s, u"100"_s);
    line(u"20261211"_s, u"0001"_s, 2, u"000000000002"_s, u"1"_s, u"100"_s);
    // The statement at the far end of the link. It is the one supmast row this test adds, so the
    // count of 1 at the end means that it survived.
    ASSERT_TRUE(company.db.exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smchk) "
        "values ($1, '$$$$', '20261212', '0001', '##########', 'C001', '3')"_s,
        {company.mid}));
    linkEstimateToStatement(u"20261211"_s, u"0001"_s, u"000000000001"_s, 1, u"20261212"_s,
                            u"0001"_s, 1);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    MsgBoxScript script;
    script.answer(IDYES);
    w->btnDeleteClick();
    // One question covers the whole estimate; its lines and the link do not ask again.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, u"전표삭제"_s);
    EXPECT_EQ(server(u"select count(*) from estmast where member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from estdetail where estmast_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from relslip where rmid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from supmast where site_member_mid = $1"_s), u"1"_s);
}

TEST_F(InpEst, PriceButtonHandsTheEstimateToThePriceDialog)
{
    estimate(u"20261211"_s, u"0001"_s, u"3"_s);
    line(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s, u"5"_s, u"100"_s);
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    QString opened;
    PricedSlip handed;
    // The object name is noted before the cast, so a wrong dialog shows up by name in the failure.
    // The slip is copied out while the dialog is still open, because it is checked after the
    // dialog has closed.
    QTimer::singleShot(0, w, [&opened, &handed] {
        if (QWidget *d = QApplication::activeModalWidget()) {
            opened = d->objectName();
            if (auto *dialog = qobject_cast<TfrmViwUpr *>(d))
                handed = dialog->slip();
            d->close();
        }
    });
    MsgBoxScript script;
    w->tbtnCuprClick();
    EXPECT_EQ(opened, u"frmViwUpr"_s);
    // The estimate with the head office's warehouse (whose customer prices it reads).
    EXPECT_EQ(handed.slipKind, 8);
    EXPECT_EQ(handed.scode, company.ctx.signIn.gsDefaultScode);
    // Customer, day and number are compared as one string; the two adjacent literals join into
    // "202612110001", the day followed by the number.
    EXPECT_EQ(handed.ccode + handed.date + handed.no, test::entry(*w).edtCustCode->text().trimmed()
                                                          + u"20261211"
                                                            u"0001"_s);
    EXPECT_EQ(handed.uprKind, u"2"_s);
}

// Every request the window hands on (the prints, the send and its e-mail page) is built from the
// estimate shown, whatever its boxes hold meanwhile: customer, site, terms, person, day.
TEST_F(InpEst, EveryRequestCarriesTheShownEstimate)
{
    builderCustomer();
    line(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s, u"5"_s, u"100"_s);
    // Terms and person are stored by code and name so that they differ from what the boxes are
    // given later. The amounts fit the line: 5 x 100 = 500, tax 50, total 550.
    ASSERT_TRUE(company.db.exec(
        u"update estmast set stsetcon_stsecode = '002', stdelicon_stdecode = '003', "
        "emman = '이작성', emkumk = 500, emvat = 50, emtkumk = 550 where member_mid = $1"_s,
        {company.mid}));
    TfrmInpEst *w = open();
    ASSERT_TRUE(w);
    // The site's name comes from the list that arrives after opening. Without this wait the
    // requests would be built before the name is known.
    ASSERT_TRUE(
        QTest::qWaitFor([w] { return w->cdstSite.isActive(); },
                        int(korvo::test::slowMachineDeadline(std::chrono::seconds(5)).count())));
    ASSERT_EQ(w->edtSiteName->text(), u"송도현장"_s);
    const test::EntryParts e = test::entry(*w);
    // The boxes hold what the user typed for the next estimate, or anything else.
    e.edtCustCode->setText(u"C001"_s);
    // B02 is a real site of the same builder, so a request built from the box would look valid and
    // be caught only by the comparison.
    w->edtSiteCode->setText(u"B02"_s);
    w->edtSiteName->setText(u"다른현장"_s);
    e.edtSetName->setText(u"다른결제"_s);
    e.edtDeliname->setText(u"다른인도"_s);
    e.edtMan->setText(u"다른사람"_s);
    {
        // Signals are blocked so that the spin box shows the 3rd without the window reacting to a
        // change of day; the shown estimate has to remain that of the 11th.
        const QSignalBlocker blocker(e.spedDD);
        e.spedDD->setValue(3);
    }

    // Set up before the print is started, since it collects the requests made for this form.
    test::PrintCapture a4(u"TfrmQ202000"_s);
    // btnPrtClick() waits in its print choice dialog, so the choice is queued beforehand and
    // clicked from within that dialog.
    QTimer::singleShot(0, w, [] {
        QWidget *d = findOpenDialog(u"frmHlpPrt"_s);
        ASSERT_TRUE(d);
        d->findChild<QPushButton *>(u"AdvGlowButton1"_s)->click();
    });
    {
        MsgBoxScript script;   // the captured print has no pages
        w->btnPrtClick();
    }
    // Has to be in place before the slip print is clicked, as it records the request handed to
    // that form.
    test::HandOverRecorder<PrintRequest> slip(host.forms(), u"frmQ307003"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        w->AdvGlowButton1Click();
    }
    const EstSendRequest sent = w->sendRequest();
    // Exactly one request per print, so that the entries compared below are the ones these clicks
    // made.
    ASSERT_EQ(a4.requests.size(), 1);
    ASSERT_EQ(slip.taken().size(), 1);

    const PrintRequest &p = a4.requests[0], &s = slip.last();
    // The estimate print asks no site question: it names no site.
    EXPECT_EQ(p.gsPrtSiteName, QString());
    // Each row is a label followed by customer code, customer name, day with number, site code and
    // site name. The estimate print carries no site name, as checked above, so its row has the
    // expected name written in to let one comparison serve all four.
    const QStringList got[] = {
        {u"estimate print"_s, p.gsPrtCcode, p.gsPrtCname, p.gsPrtDateNo, p.gsPrtSiteCode,
         u"송도현장"_s},
        {u"slip print"_s, s.gsPrtCcode, s.gsPrtCname, s.gsPrtDateNo, s.gsPrtSiteCode,
         s.gsPrtSiteName},
        {u"send"_s, sent.doc.customerCode, sent.doc.customerName, sent.date + sent.no,
         sent.siteCode, sent.doc.siteName},
        {u"e-mail"_s, sent.doc.customerCode, sent.mail.values.customer, sent.date + sent.no,
         sent.siteCode, sent.doc.siteName},
    };
    // mid(1) drops the label, which is used for the failure message alone.
    for (const QStringList &g : got)
        EXPECT_EQ(g.mid(1),
                  (QStringList{u"C9"_s, u"튼튼건설"_s, u"202612110001"_s, u"B01"_s, u"송도현장"_s}))
            << qPrintable(g[0]);
    // The e-mail has the terms as names: code 002 reads "어음" and 003 "공장도". Manager and writer
    // both come from the stored person, not from the name typed into the box.
    const EstMailValues &v = sent.mail.values;
    EXPECT_EQ((QStringList{v.date, v.payment, v.delivery, v.manager, sent.mail.writer}),
              (QStringList{u"2026.12.11"_s, u"어음"_s, u"공장도"_s, u"이작성"_s, u"이작성"_s}));
}

}   // namespace
}   // namespace korvo
