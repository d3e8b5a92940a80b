// The related-slip views against the local network: lists of a line's documents and the
// opening of a listed document in its entry window.
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "sales/forms.h"
#include "sales/inpest.h"
#include "sales/inpsup.h"
#include "sales/viwrslip.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"
#include "tests/support/entryaccess.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;

namespace korvo {
namespace {

// Checks the view that follows one slip line to the documents linked with it. SetUp links two
// estimates to one statement and that statement to an invoice; view() builds the window for a
// given line and rows() turns a list into text to compare. In the window cdstRelslip holds
// estimates, cdstRelslip1 statements and cdstRelslip2 invoices, and openRow(0) opens the current
// row of the first. The last two tests open the view from the statement window instead, so they
// have to find it among the top-level windows and delete it themselves.
class ViwRslip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = test::net().base;
        company.ctx.createDmBase1();
        // The tests ask for windows by name, so the names are registered before any createForm()
        // or openForm().
        registerSalesForms(host.forms());
        host.show();
        // Estimates 0001 and 0002 of 12-01 each carried a line of material 1 into statement
        // 0003 of 12-05 (warehouse W2), which went into two tax invoices; estimate 0003 of 12-02
        // was never carried.
        exec(
            u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle) values "
            "($1, '20261201', '0001', 'C001', '3', 'a'), ($1, '20261201', '0002', 'C002', '3', 'b'), "
            "($1, '20261202', '0003', 'C001', '3', 'c')"_s);
        // The last value, edchk, is 1 for the two estimates that were carried and 0 for 0003.
        exec(
            u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, edseq, "
            "stitem_stcode, edicode, edqty, edupr, edkumk, edchk) values "
            "($1, '20261201', '0001', 1, 1, '000000000001', '000', 1, 1, 1, '1'), "
            "($1, '20261201', '0002', 1, 1, '000000000001', '000', 1, 1, 1, '1'), "
            "($1, '20261202', '0003', 1, 1, '000000000001', '000', 1, 1, 1, '0')"_s);
        exec(
            u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smchk) "
            "values ($1, 'W2', '20261205', '0003', '##########', 'C001', '3')"_s);
        // The quantity 2 is the sum of the two estimate lines of 1 each.
        exec(u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
             "supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) values "
             "($1, 'W2', '20261205', '0003', 1, 1, '000000000001', '000', 2, 1, 2)"_s);
        // Both links lead to the same statement line. Only the estimate's number and customer
        // change, 0001 with C001 and 0002 with C002 as in estmast; the statement's side stays
        // C001.
        for (const char *no : {"0001", "0002"})
            exec(
                u"insert into relslip (rmid, slipkind_slcode, rpscode, rpdate, rpno, rpccode, "
                "rpstcode, rpsno, slipkind_slcode_rnkind, rnscode, rndate, rnno, rnccode, rnstcode, "
                "rnsno) values ($1, '08', '', '20261201', '"_s
                + QString::fromLatin1(no) + u"', '"_s
                + (QString::fromLatin1(no) == u"0001"_s ? u"C001"_s : u"C002"_s)
                + u"', '000000000001', 1, '12', 'W2', '20261205', '0003', 'C001', '000000000001', 1)"_s);
        exec(
            u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn) "
            "values ($1, '12', 'W2', '20261205', '0003', '20261210', '0001', '1')"_s);
        // The same date and number in the head office belongs to another invoice.
        exec(
            u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn) "
            "values ($1, '12', '$$$$', '20261205', '0003', '20261211', '0009', '1')"_s);
    }
    // The company's id is the only parameter, $1; the other values stand in the text. A failed
    // ASSERT leaves just this function, so the caller goes on to its next statement, but a failure
    // during SetUp still keeps the test body from running.
    void exec(const QString &sql)
    {
        ASSERT_TRUE(company.db.exec(sql, {company.mid})) << qPrintable(company.db.error());
    }
    // Builds the view for a line of material 1 and customer C001. The kind tells where the line is
    // from, 8 for an estimate and 12 for a statement; estimates are given an empty scode, as they
    // have no warehouse here. The window gets no parent, so the caller has to delete it. The
    // answer is null when no TfrmViwRslip was made.
    TfrmViwRslip *view(int kind, const QString &scode, const QString &date, const QString &no)
    {
        FollowedLine line;
        line.slipKind = kind;
        line.stcode = u"000000000001"_s;
        line.stname = u"시멘트"_s;
        line.scode = scode;
        line.ccode = u"C001"_s;
        line.date = date;
        line.no = no;
        return qobject_cast<TfrmViwRslip *>(
            host.createForm(u"frmViwRslip"_s, nullptr, handing(line)));
    }
    // Joins date and number of each row, so statement 0003 of 12-05 reads 202612050003. A closed
    // list gives the same empty result as an open one without rows. Rows are read by their number,
    // without stepping the cursor that openRow() depends on.
    static QStringList rows(ClientDataSet &ds)
    {
        QStringList out;
        if (!ds.isActive())
            return out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.textAt(r, ds.fieldIndex(u"mdate"_s)) + ds.textAt(r, ds.fieldIndex(u"mno"_s));
        return out;
    }

    // Has to stay above the host, which is built on company.ctx and is destroyed first.
    Company company;
    FakeHost host{company.ctx};
};

TEST_F(ViwRslip, LinesOfAnEstimateAndOfAStatement)
{
    std::unique_ptr<TfrmViwRslip> fromEst(view(8, QString(), u"20261201"_s, u"0001"_s));
    ASSERT_TRUE(fromEst);
    EXPECT_EQ(fromEst->windowTitle(), u"관련전표조회"_s);
    // The panel of the line's own kind is hidden: estimates here, statements for the view made
    // from a statement.
    EXPECT_TRUE(fromEst->pnlEst->isHidden());
    EXPECT_EQ(rows(fromEst->cdstRelslip1), QStringList{u"202612050003"_s});
    EXPECT_EQ(fromEst->cdstRelslip1.fieldByName(u"sname"_s).asString().isEmpty(), false);
    // Only the invoice of the statement's own warehouse.
    EXPECT_EQ(rows(fromEst->cdstRelslip2), QStringList{u"202612100001"_s});

    // An estimate that was never carried has no statement, and so no invoice to reach through one
    // either.
    std::unique_ptr<TfrmViwRslip> never(view(8, QString(), u"20261202"_s, u"0003"_s));
    EXPECT_TRUE(rows(never->cdstRelslip1).isEmpty());
    EXPECT_TRUE(rows(never->cdstRelslip2).isEmpty());

    // A statement made from two estimates shows both.
    std::unique_ptr<TfrmViwRslip> fromSup(view(12, u"W2"_s, u"20261205"_s, u"0003"_s));
    EXPECT_TRUE(fromSup->pnlSup->isHidden());
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rows(fromSup->cdstRelslip), (QStringList{u"202612010001"_s, u"202612010002"_s}));
    EXPECT_EQ(rows(fromSup->cdstRelslip2), QStringList{u"202612100001"_s});
}

TEST_F(ViwRslip, DoubleClickOpensTheDocumentWithTheUsersRight)
{
    std::unique_ptr<TfrmViwRslip> v(view(12, u"W2"_s, u"20261205"_s, u"0003"_s));
    ASSERT_TRUE(v);
    // Without access to estimates nothing opens.
    host.setMenuTag(u"mitmEstimate"_s, 2);
    {
        // The script lives only in this block, so it covers the refused opening and not the
        // permitted one below.
        MsgBoxScript script;
        // The second row is chosen on purpose: opening 0002 shows that the current row counts, not
        // the first.
        ASSERT_TRUE(v->cdstRelslip.locate(u"mno"_s, {u"0002"_s}));
        EXPECT_FALSE(v->openRow(0));
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_TRUE(script.shown()[0].text.contains(u"권한"_s));
    }
    EXPECT_EQ(host.findForm(u"frmInpEst"_s), nullptr);
    // View only: it opens at the clicked estimate, read only.
    host.setMenuTag(u"mitmEstimate"_s, 1);
    ASSERT_TRUE(v->cdstRelslip.locate(u"mno"_s, {u"0002"_s}));
    EXPECT_TRUE(v->openRow(0));
    auto *est = qobject_cast<TfrmInpEst *>(host.findForm(u"frmInpEst"_s));
    ASSERT_TRUE(est);
    EXPECT_EQ(est->dayText(), u"20261201"_s);
    EXPECT_EQ(test::entry(*est).edtNo->text(), u"0002"_s);
    EXPECT_EQ(test::entry(*est).cdstMast.fieldByName(u"emno"_s).asString(), u"0002"_s);
    // The disabled insert button is the sign of read only.
    EXPECT_FALSE(test::entry(*est).btnMastInsert->isEnabled());
}

// With no row to open, openRow() answers false and shows no message, unlike the refusal for a
// missing right.
TEST_F(ViwRslip, EmptyListDoesNothing)
{
    std::unique_ptr<TfrmViwRslip> v(view(8, QString(), u"20261202"_s, u"0003"_s));
    MsgBoxScript script;
    EXPECT_FALSE(v->openRow(1));
    EXPECT_TRUE(script.shown().isEmpty());
}

// The statement window opens the view on its current line: the view's first load already
// lists that line's estimates, and a move to another statement's line is followed.
TEST_F(ViwRslip, TheStatementHandsItsLineToTheViewBeforeTheFirstLoad)
{
    exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smchk) "
        "values ($1, 'W2', '20261205', '0004', '##########', 'C001', '3')"_s);
    // Material 2 appears in no link, so this statement's line has nothing to list.
    exec(u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
         "supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) values "
         "($1, 'W2', '20261205', '0004', 1, 1, '000000000002', '000', 1, 1, 1)"_s);
    auto *w = qobject_cast<TfrmInpSup *>(host.openForm(u"frmInpSup"_s, u"거래명세서"_s));
    ASSERT_TRUE(w);
    w->openAt(u"W2"_s, u"C001"_s, u"20261205"_s, u"0003"_s);
    ASSERT_EQ(test::entry(*w).edtNo->text(), u"0003"_s);
    w->btnViwRSlipClick();
    // A QPointer turns null when its window is deleted, so the later check on v proves that the
    // same view outlived the move to statement 0004.
    QPointer<TfrmViwRslip> v;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *view = qobject_cast<TfrmViwRslip *>(top); view && view->isVisible())
            v = view;
    ASSERT_TRUE(v);
    EXPECT_EQ(v->slipKind(), 12);
    // The name comes from the statement's current detail line, which shows that the line was
    // handed over.
    EXPECT_EQ(v->edtName->text(), test::entry(*w).cdstDetail.fieldByName(u"stname"_s).asString());
    EXPECT_TRUE(v->pnlSup->isHidden());
    EXPECT_EQ(rows(v->cdstRelslip), (QStringList{u"202612010001"_s, u"202612010002"_s}));
    EXPECT_EQ(rows(v->cdstRelslip2), QStringList{u"202612100001"_s});

    // Another statement of the day: its line has no estimates and no invoice.
    w->openAt(u"W2"_s, u"C001"_s, u"20261205"_s, u"0004"_s);
    ASSERT_EQ(test::entry(*w).edtNo->text(), u"0004"_s);
    ASSERT_TRUE(v);
    EXPECT_TRUE(rows(v->cdstRelslip).isEmpty());
    EXPECT_TRUE(rows(v->cdstRelslip2).isEmpty());
    // The QPointer does not own the view. Deleting it also keeps it out of the next search through
    // the top-level windows.
    delete v.data();
}

// The view opens at the window area's top right, but never past the screen's edge: with the
// frame reaching beyond the screen, the whole view stays on the screen.
TEST_F(ViwRslip, OpensInsideTheScreen)
{
    auto *w = qobject_cast<TfrmInpSup *>(host.openForm(u"frmInpSup"_s, u"거래명세서"_s));
    ASSERT_TRUE(w);
    host.show();
    QScreen *screen = host.frame()->screen();
    ASSERT_TRUE(screen);
    const QRect room = screen->availableGeometry();
    // Puts about half of the frame past the right edge: with room.right() at 1919 and a frame 1000
    // wide, it starts at 1419 and ends at 2418.
    host.frame()->move(room.right() - host.frame()->width() / 2, room.top());
    // Lets the move take effect before the view works out its place.
    QCoreApplication::processEvents();
    w->openAt(u"W2"_s, u"C001"_s, u"20261205"_s, u"0003"_s);
    w->btnViwRSlipClick();
    QPointer<TfrmViwRslip> v;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *view = qobject_cast<TfrmViwRslip *>(top); view && view->isVisible())
            v = view;
    ASSERT_TRUE(v);
    QCoreApplication::processEvents();
    // frameGeometry() includes the title bar and borders, so these have to be on the screen too.
    EXPECT_TRUE(room.contains(v->frameGeometry()))
        << v->frameGeometry().x() << "," << v->frameGeometry().width() << " in " << room.width();
    delete v.data();
}

}   // namespace
}   // namespace korvo
