// The statement window against the local network, on the company fixture and a fake host.
#include "app/lookups/hlponedialog.h"
#include "app/kit/linefollower.h"
#include "app/kit/pricedslip.h"
#include "app/lookups/lookuptargets.h"
#include "app/print/printchoice.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "sales/inpsup.h"
#include "sales/sendrequests.h"
#include "tests/sales/entry_window_fixture.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/partnersites.h"
#include "tests/support/printcapture.h"
#include "tests/support/textmessage.h"
#include "tests/support/entryaccess.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class InpSup : public test::SalesWindowTest<TfrmInpSup>
{
protected:
    TfrmInpSup *open() { return openWindow(u"frmInpSup"_s, u"거래명세서"_s); }

    void statement(const QString &date, const QString &no, const QString &state,
                   const QString &ccode = u"C001"_s)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, "
            "smchk, smkumk, smvat, smtkumk) values ($1, '$$$$', $2, $3, '##########', $4, $5, 0, 0, 0)"_s,
            {company.mid, date, no, ccode, state}))
            << qPrintable(company.db.error());
    }
    void line(const QString &date, const QString &no, int sno, const QString &stcode,
              const QString &qty, const QString &upr, const QString &chk = u"0"_s)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
            "supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk, sdchk) "
            "values ($1, '$$$$', $2, $3, $4, $4, $5, '000', $6::numeric, $7::numeric, "
            "$6::numeric * $7::numeric, $8)"_s,
            {company.mid, date, no, QString::number(sno), stcode, qty, upr, chk}))
            << qPrintable(company.db.error());
    }
    // Line 2 of statement 2026-12-10 0001 came from estimate line 7 (carried on), which no
    // other line names.
    void lineFromEstimate()
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, "
            "stitem_stcode, edchk) values ($1, '20261201', '0001', 7, '000000000002', '1')"_s,
            {company.mid}));
        linkEstimateToStatement(u"20261201"_s, u"0001"_s, u"000000000002"_s, 7, u"20261210"_s,
                                u"0001"_s, 2);
    }

    // Picks materials (code, quantity) in the window's picker and sends them.
    void pick(TfrmInpSup *w, const QList<std::pair<QString, QString>> &materials)
    {
        pickLines(w, materials, false);
    }

    // Statement 2026-12-10 0001 with two lines, open, the grid of its lines holding the keyboard;
    // nullptr when the window did not open.
    DataGrid *openTwoLinesForTyping()
    {
        statement(u"20261210"_s, u"0001"_s, u"3"_s);
        line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"1005"_s);
        line(u"20261210"_s, u"0001"_s, 2, u"000000000002"_s, u"1"_s, u"100"_s);
        TfrmInpSup *w = open();
        if (!w)
            return nullptr;
        DataGrid *grid = test::entry(*w).dgrdExcute;
        QApplication::setActiveWindow(grid->window());
        grid->setFocus();
        return grid;
    }
    // Waits until the stored lines' values of `column` (SQL over supdetail), in line order and
    // "," apart, are `expected`; answers what they are.
    QString storedLines(const QString &column, const QString &expected)
    {
        const QString sql = u"select string_agg("_s + column
                            + u", ',' order by sdsno) from supdetail "
                              "where supmast_site_member_mid = $1"_s;
        QString got;
        (void)QTest::qWaitFor(
            [&] {
                got = server(sql);
                return got == expected;
            },
            int(test::slowMachineDeadline(std::chrono::seconds(2)).count()));
        return got;
    }
};

TEST_F(InpSup, OpensOnTheLastStatementOfTheLatestDay)
{
    statement(u"20261205"_s, u"0001"_s, u"3"_s);
    statement(u"20261210"_s, u"0001"_s, u"3"_s);
    statement(u"20261210"_s, u"0002"_s, u"3"_s, u"C002"_s);
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->dayText(), u"20261210"_s);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0002"_s);
    EXPECT_EQ(test::entry(*w).edtCustName->text(), u"한빛상사"_s);
    EXPECT_EQ(test::entry(*w).cdstMast.recordCount(), 2);
    EXPECT_EQ(w->windowTitle(), u"거래명세서(납품전표) "_s);
}

TEST_F(InpSup, NewStatementWithThreeLinesAppliesAmountsAndTotals)
{
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->dayText(), u"20261213"_s);   // no statement this month: the server's day
    test::entry(*w).edtScode->setText(u"$$$$"_s);
    test::entry(*w).edtCustCode->setText(u"C001"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        const InsertResult r = w->btnMastInsertClick();
        ASSERT_TRUE(r.inserted);
        EXPECT_EQ(r.number, u"0001"_s);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_TRUE(script.shown()[0].text.contains(u"2026.12.13 일자에 0001번"_s));
    }
    EXPECT_EQ(
        server(
            u"select smchk || smccode || smsucode || smman from supmast where site_member_mid = $1"_s),
        u"3C001##########김담당"_s);

    pick(w,
         {{u"000000000001"_s, u"3"_s}, {u"000000000002"_s, u"2.5"_s}, {u"000000000003"_s, u"1"_s}});
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 3);
    EXPECT_EQ(
        server(
            u"select count(*) || ':' || sum(sdkumk) from supdetail where supmast_site_member_mid = $1"_s),
        server(
            u"select '3:' || sum(sdqty * sdupr) from supdetail where supmast_site_member_mid = $1"_s));
    EXPECT_EQ(
        server(
            u"select string_agg(sdsno || ':' || sdseq, ',' order by sdsno) from supdetail where supmast_site_member_mid = $1"_s),
        u"1:1,2:2,3:3"_s);
    const QString total =
        server(u"select sum(sdkumk) from supdetail where supmast_site_member_mid = $1"_s);
    EXPECT_NE(Decimal::fromText(total), Decimal(0));
    EXPECT_EQ(
        server(
            u"select (smkumk = (select sum(sdkumk) from supdetail where supmast_site_member_mid = $1))::text from supmast where site_member_mid = $1"_s),
        u"true"_s);
    EXPECT_EQ(
        server(
            u"select (smvat = smkumk * 0.1 and smtkumk = smkumk * 1.1)::text from supmast where site_member_mid = $1"_s),
        u"true"_s);
    EXPECT_EQ(test::entry(*w).edtKumk->text().trimmed().remove(u','),
              Decimal::fromText(total).round(0).toText());
}

TEST_F(InpSup, LineEditAndDeleteWithLinksAndFlags)
{
    statement(u"20261210"_s, u"0001"_s, u"3"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"1005"_s);
    line(u"20261210"_s, u"0001"_s, 2, u"000000000002"_s, u"1"_s, u"100"_s);
    lineFromEstimate();
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 2);

    // A quantity change moves the amount, the totals and the header at once.
    ASSERT_TRUE(test::entry(*w).cdstDetail.locate(u"sdsno"_s, {1}));
    ASSERT_TRUE(test::entry(*w).cdstDetail.edit());
    ASSERT_TRUE(test::entry(*w).cdstDetail.fieldByName(u"sdqty"_s).setValue(u"4"_s));
    ASSERT_TRUE(test::entry(*w).cdstDetail.post().ok());
    EXPECT_EQ(
        server(
            u"select sdkumk::text from supdetail where supmast_site_member_mid = $1 and sdsno = 1"_s),
        u"4020"_s);
    EXPECT_EQ(
        server(
            u"select smkumk::text || '/' || smvat::text from supmast where site_member_mid = $1"_s),
        u"4120/412.0"_s);
    EXPECT_EQ(test::entry(*w).edtKumk->text().trimmed(), u"4,120"_s);

    // Deleting line 2 clears its link and gives the estimate line back.
    ASSERT_TRUE(test::entry(*w).cdstDetail.locate(u"sdsno"_s, {2}));
    {
        MsgBoxScript script;
        script.answer(IDYES);
        ASSERT_TRUE(test::entry(*w).cdstDetail.deleteRecord().ok());
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, u"삭제하시겠습니까? "_s);
    }
    EXPECT_EQ(server(u"select count(*) from relslip where rmid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select edchk from estdetail where estmast_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(
        server(
            u"select count(*) || '/' || max(smkumk)::text from supdetail, supmast where supmast_site_member_mid = $1 and site_member_mid = $1"_s),
        u"1/4020"_s);
}

// "전표삭제" takes the statement whole: its lines (the estimate line one came from is free
// again), the header, its tax-invoice links and, as the last statement of the buyer's order
// request, the request's carried-on flags.
TEST_F(InpSup, DeletingTheStatementTakesItsLinksAndFreesTheOrderRequest)
{
    const QString base = u"202612010003"_s;
    ASSERT_TRUE(company.db.exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smchk, "
        "basecode, smscode, smmid) values ($1, '$$$$', '20261210', '0001', '##########', 'C001', "
        "'3', $2, 'B01', 'BUYER')"_s,
        {company.mid, base}));
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"100"_s);
    line(u"20261210"_s, u"0001"_s, 2, u"000000000002"_s, u"1"_s, u"100"_s);
    lineFromEstimate();
    ASSERT_TRUE(
        company.db.exec(u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtgubn) "
                        "values ($1, '12', '$$$$', '20261210', '0001', '1')"_s,
                        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into ord2mast (site_member_mid, site_scode, omdate, omno, ommid, omscode, basecode) "
        "values ($1, '$$$$', '20261201', '0003', 'BUYER', 'B01', $2)"_s,
        {company.mid, base}));
    ASSERT_TRUE(company.db.exec(
        u"insert into ord2detail (ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate, "
        "ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty, odupr, odchk) values ($1, "
        "'$$$$', '20261201', '0003', 1, 1, '000000000001', '000', 3, 100, '1')"_s,
        {company.mid}));
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 2);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        w->btnDeleteClick();
        // One question: the one for a statement made from an order request.
        ASSERT_EQ(script.shown().size(), 1) << qPrintable(script.texts().join(u" | "_s));
        EXPECT_EQ(script.shown()[0].text, slipDeleteStep(u"3"_s, base).text);
    }
    EXPECT_EQ(server(u"select count(*) from supmast where site_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from supdetail where supmast_site_member_mid = $1"_s),
              u"0"_s);
    EXPECT_EQ(server(u"select count(*) from relslip where rmid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select edchk from estdetail where estmast_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select count(*) from taxrslip where trmid = $1"_s), u"0"_s);
    EXPECT_EQ(server(u"select odchk from ord2detail where ordmast_site_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(test::entry(*w).cdstMast.recordCount(), 0);
}

TEST_F(InpSup, RefusedApplyIsShownAndKept)
{
    statement(u"20261210"_s, u"0001"_s, u"3"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"100"_s);
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    MsgBoxScript script;
    ASSERT_TRUE(test::entry(*w).cdstDetail.edit());
    // Another user changes the line meanwhile: the server refuses the stale change.
    ASSERT_TRUE(company.db.exec(
        u"update supdetail set sdbrand = '다른' where supmast_site_member_mid = $1"_s,
        {company.mid}));
    ASSERT_TRUE(test::entry(*w).cdstDetail.fieldByName(u"sdbrand"_s).setValue(u"가나다"_s));
    ASSERT_TRUE(test::entry(*w).cdstDetail.post().ok());
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_GT(test::entry(*w).cdstDetail.changeCount(), 0);
    EXPECT_TRUE(w->hasUnsaved());
    EXPECT_EQ(
        server(
            u"select coalesce(sdbrand, '-') from supdetail where supmast_site_member_mid = $1"_s),
        u"다른"_s);
}

TEST_F(InpSup, ViewOnlyAndClosedLockTheLines)
{
    statement(u"20261210"_s, u"0001"_s, u"3"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"100"_s);
    host.setMenuTag(u"mitmSup"_s, 1);
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(test::entry(*w).btnMastInsert->isEnabled());
    EXPECT_FALSE(w->btnTnsSup->isEnabled());
    EXPECT_FALSE(w->btnTnsSlip->isEnabled());
    EXPECT_FALSE(w->pnlHeader->isEnabled());
    EXPECT_TRUE(test::entry(*w).dgrdExcute->isReadOnly());
    EXPECT_TRUE(w->btnPrt->isEnabled());
}

TEST_F(InpSup, ModifyThenResendWithHistory)
{
    statement(u"20261210"_s, u"0001"_s, u"1"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"100"_s);
    // The header states its line, as every store writes it (the history is held to it).
    ASSERT_TRUE(company.db.exec(u"update supmast set smkumk = 300, smvat = 30, smtkumk = 330 "
                                "where site_member_mid = $1"_s,
                                {company.mid}));
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->laSupchk->text(), u"☞ 납품미확인"_s);
    EXPECT_FALSE(w->btnmodify->isHidden());
    EXPECT_FALSE(w->btnReSend->isEnabled());
    EXPECT_TRUE(test::entry(*w).dgrdExcute->isReadOnly());

    {
        MsgBoxScript script;
        script.answer(IDYES);
        w->btnmodifyClick();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].caption, u"수정확인"_s);
    }
    EXPECT_EQ(server(u"select count(*) from sup2mast where site_member_mid = $1"_s), u"1"_s);
    EXPECT_EQ(server(u"select count(*) from sup2detail where supmast_site_member_mid = $1"_s),
              u"1"_s);
    EXPECT_TRUE(w->btnmodify->isHidden());
    EXPECT_TRUE(w->btnReSend->isEnabled());
    EXPECT_FALSE(test::entry(*w).dgrdExcute->isReadOnly());

    // Reloading keeps the modification open: the history decides.
    w->pMastOpen();
    EXPECT_TRUE(w->btnReSend->isEnabled());
    {
        // "재전송" opens the resend dialog.
        QString opened;
        QTimer::singleShot(0, w, [&opened] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                opened = d->objectName();
                d->close();
            }
        });
        MsgBoxScript script;
        w->btnReSendClick();
        EXPECT_EQ(opened, u"frmInpSupChkRe"_s);
        EXPECT_TRUE(script.shown().isEmpty());
    }

    // The buyer confirms meanwhile: both actions are refused by the fresh check.
    ASSERT_TRUE(company.db.exec(u"update supmast set smchk = '0' where site_member_mid = $1"_s,
                                {company.mid}));
    MsgBoxScript script;
    w->btnReSendClick();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown()[0].text.startsWith(u"거래처에서 이미 납품확인된 전표입니다."_s));
}

// Runs `act`, cancelling every lookup that opens meanwhile; answers how many were cancelled.
int cancellingLookups(const std::function<void()> &act)
{
    int cancelled = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&cancelled] {
        auto *d = dynamic_cast<HlpOneDialog *>(findFormOrModule(u"frmHlpOne"_s));
        if (d && d->isVisible()) {
            ++cancelled;
            d->sbtnExit->click();
        }
    });
    timer.start();
    act();
    return cancelled;
}

// A lookup cancelled leaves the box it would fill as it was.
TEST_F(InpSup, CancelledLookupsLeaveTheirBoxes)
{
    statement(u"20261210"_s, u"0001"_s, u"3"_s);
    ASSERT_TRUE(company.db.exec(
        u"update supmast set smscode = 'S01', smman = '김담당' where site_member_mid = $1"_s,
        {company.mid}));
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    // In this order: the customer lookup also empties the site boxes after it.
    const std::pair<const char *, QLineEdit *> cases[] = {
        {"btnManHelp", test::entry(*w).edtMan},
        {"btnCSiteHelp", w->edtCCode},
        {"btnCustHelp", test::entry(*w).edtCustCode},
        {"btnScodeHelp", test::entry(*w).edtScode},
    };
    for (const auto &[button, box] : cases) {
        SCOPED_TRACE(button);
        const QString before = box->text();
        ASSERT_FALSE(before.isEmpty());
        auto *b = w->findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_TRUE(b && b->isEnabled());
        MsgBoxScript script;
        EXPECT_GE(cancellingLookups([b] { b->click(); }), 1);
        EXPECT_EQ(box->text(), before);
    }
}

// Another customer chosen on a stored statement starts the inputs of a new one: the old
// statement's lines and totals go together, nothing of it stays shown.
TEST_F(InpSup, AnotherCustomerClearsTheShownStatementsTotals)
{
    statement(u"20261210"_s, u"0001"_s, u"3"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"100"_s);
    ASSERT_TRUE(company.db.exec(u"update supmast set smkumk = 300, smvat = 30, smtkumk = 330 "
                                "where site_member_mid = $1"_s,
                                {company.mid}));
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).cdstDetail.recordCount(), 1);
    EXPECT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"330"_s);
    MsgBoxScript script;
    // The customer lookup, then the site lookup (cancelled).
    EXPECT_EQ(test::choosingInLookups(u"한빛"_s, [w] { test::entry(*w).btnCustHelp->click(); }), 2);
    EXPECT_EQ(test::entry(*w).edtCustCode->text(), u"C002"_s);
    EXPECT_TRUE(!test::entry(*w).cdstDetail.isActive() || test::entry(*w).cdstDetail.isEmpty());
    for (QLineEdit *box :
         {test::entry(*w).edtKumk, test::entry(*w).edtVat, test::entry(*w).edtTkumk})
        EXPECT_EQ(box->text().trimmed(), u"0"_s) << qPrintable(box->objectName());
    EXPECT_EQ(server(u"select smtkumk from supmast where site_member_mid = $1"_s), u"330"_s)
        << "the stored statement is left as it was";
}

// "거래명세서A4" hands the print the statement shown, whatever the customer and site boxes hold
// meanwhile: its customer and site, the day and number, the line order and the print-choice
// answers; "전표" hands the slip print the same.
TEST_F(InpSup, PrintsCarryTheStatement)
{
    test::PartnerWithSites partner(company, u"C009"_s);
    ASSERT_TRUE(partner.ok());
    statement(u"20261210"_s, u"0001"_s, u"3"_s, u"C009"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"100"_s);
    ASSERT_TRUE(company.db.exec(u"update supmast set smscode = 'B01' where site_member_mid = $1"_s,
                                {company.mid}));
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->edtCCode->text(), u"B01"_s);
    EXPECT_EQ(w->edtCName->text(), u"송도현장"_s);
    // What the boxes hold now only chooses the next new statement: the prints are handed the
    // statement shown.
    test::entry(*w).edtCustCode->setText(u"C002"_s);
    w->edtCCode->setText(u"B02"_s);
    test::PrintCapture a4(u"TfrmQ201000"_s);

    struct Case
    {
        const char *what;
        const char *siteChoice;   // radio of the print-choice dialog
        bool byName;              // line order "품명순"
        QString option, siteName, sort;
    } cases[] = {
        {"site line wanted, input order", "rbPrint", false, u"0"_s, u"송도현장"_s, u"0"_s},
        {"no site line, by name", "rbNoPrint", true, u"0"_s, QString(), u"1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        (c.byName ? test::entry(*w).rbSort2 : test::entry(*w).rbSort1)->setChecked(true);
        QTimer::singleShot(0, w, [&c] {
            QWidget *d = findOpenDialog(u"frmHlpPrt"_s);
            ASSERT_TRUE(d);
            d->findChild<QRadioButton *>(QString::fromLatin1(c.siteChoice))->click();
            d->findChild<QPushButton *>(u"AdvGlowButton1"_s)->click();
        });
        MsgBoxScript script;
        a4.requests.clear();
        w->btnPrtClick(false);
        EXPECT_EQ(script.texts(), QStringList{u"지정된 범위안에 출력할 내용이 없습니다."_s});
        ASSERT_EQ(a4.requests.size(), 1);
        const PrintRequest &r = a4.requests[0];
        EXPECT_EQ(r.gsPrtScode, u"$$$$"_s);
        EXPECT_EQ(r.gsPrtSname, test::entry(*w).edtSname->text());
        EXPECT_FALSE(r.gsPrtSname.isEmpty());
        EXPECT_EQ(r.gsPrtCcode, u"C009"_s);
        EXPECT_EQ(r.gsPrtCname, u"튼튼건설"_s);
        EXPECT_EQ(r.gsPrtSiteCode, u"B01"_s);
        EXPECT_EQ(r.gsPrtSiteName, c.siteName);
        EXPECT_EQ(r.gsPrtDateNo, u"202612100001"_s);
        EXPECT_EQ(r.gsPrtCaller, u"1"_s);
        EXPECT_EQ(r.gsPrtSort, c.sort);
        EXPECT_EQ(r.gsPrtOption, c.option);
        EXPECT_EQ(r.gsPrtCopyKind, u"0"_s);
    }

    test::HandOverRecorder<PrintRequest> printed(host.forms(), u"frmQ307003"_s);
    MsgBoxScript script;
    script.answer(IDYES);
    w->AdvGlowButton1Click();
    ASSERT_EQ(printed.taken().size(), 1);
    const PrintRequest slip = printed.last();
    EXPECT_EQ(slip.gsPrtKind, u"12"_s);
    EXPECT_EQ(slip.gsPrtCcode, u"C009"_s);
    EXPECT_EQ(slip.gsPrtCname, u"튼튼건설"_s);
    EXPECT_EQ(slip.gsPrtSiteCode, u"B01"_s);
    EXPECT_EQ(slip.gsPrtSiteName, u"송도현장"_s);
    EXPECT_EQ(slip.gsPrtDateNo, u"202612100001"_s);
}

// "세금계산서전송" hands the transfer the statement's header; the customer's name travels as the
// transfer's own value and leaves the print values alone.
TEST_F(InpSup, TaxInvoiceTransferCarriesTheHeader)
{
    statement(u"20261210"_s, u"0001"_s, u"3"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"100"_s);
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    test::entry(*w).edtCustCode->setText(u"C002"_s);   // the next new statement's customer
    test::HandOverRecorder<TransferRequest> transfers(host.forms(), u"frmTnsTax"_s);
    test::HandOverRecorder<PrintRequest> printed(host.forms(), u"frmQ307003"_s);
    MsgBoxScript script;
    w->btnTnsSlipClick();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(transfers.taken().size(), 1);
    const TransferRequest t = transfers.last();
    EXPECT_EQ(t.giSlipKind, 12);
    EXPECT_EQ(t.gsTnsScode, u"$$$$"_s);
    EXPECT_EQ(t.gsTnsDate, u"20261210"_s);
    EXPECT_EQ(t.gsTnsNo, u"0001"_s);
    EXPECT_EQ(t.gsTnsCcode, u"C001"_s);
    EXPECT_EQ(t.gsTnsCname, u"대한건설"_s);
    EXPECT_EQ(t.gsTnsSiteCode, QString());
    EXPECT_TRUE(printed.taken().isEmpty());
}

// A companion view that keeps every line it is handed, the one it opens with first.
class FollowedLines final : public QWidget, public LineFollower
{
public:
    void takeHandOver(const FollowedLine &line) override { lines << line; }
    bool following() const override { return true; }
    void followLine(const FollowedLine &line) override { lines << line; }

    QList<FollowedLine> lines;
};

TEST_F(InpSup, RelatedSlipsFollowTheLineWithItsStatementsCustomer)
{
    statement(u"20261210"_s, u"0001"_s, u"3"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"1"_s, u"100"_s);
    statement(u"20261210"_s, u"0002"_s, u"3"_s, u"C002"_s);
    line(u"20261210"_s, u"0002"_s, 1, u"000000000003"_s, u"1"_s, u"100"_s);
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    QPointer<FollowedLines> view;
    host.forms().add(u"frmViwRslip"_s, [&view](AppContext &, FormHost &, QWidget *) {
        view = new FollowedLines;
        return view.data();
    });
    test::entry(*w).cdstMast.first();
    ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    w->btnViwRSlipClick();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->lines.size(), 1);
    const FollowedLine &first = view->lines[0];
    EXPECT_EQ(first.slipKind, 12);
    EXPECT_EQ(first.stcode + first.scode + first.date + first.no + first.ccode,
              u"000000000001$$$$20261210"
              u"0001C001"_s);

    // The line of another statement reaches the view with that statement's customer, whose
    // name its lists show.
    test::entry(*w).cdstMast.last();
    const FollowedLine &moved = view->lines.last();
    EXPECT_EQ(moved.stcode + moved.no + moved.ccode, u"000000000003"
                                                     u"0002"
                                                     u"C002"_s);
    EXPECT_EQ(moved.cname, u"한빛상사"_s);
    delete view.data();
}

// --- the document on screen is the one written and handed on

// Two statements: 0001 of 2026-12-11 (shown when the window opens) with our contact, the
// customer's contact, a place and a site; 0002 of 2026-12-10 of another customer with contacts
// of its own and neither place nor site.
class InpSupShown : public InpSup
{
protected:
    void SetUp() override
    {
        InpSup::SetUp();
        ASSERT_TRUE(partner.ok());
        statement(u"20261211"_s, u"0001"_s, u"3"_s, u"C009"_s);
        line(u"20261211"_s, u"0001"_s, 1, u"000000000001"_s, u"1"_s, u"100"_s);
        statement(u"20261210"_s, u"0002"_s, u"3"_s, u"C002"_s);
        line(u"20261210"_s, u"0002"_s, 1, u"000000000002"_s, u"2"_s, u"100"_s);
        ASSERT_TRUE(company.db.exec(
            u"update supmast set smman = case smno when '0001' then '김영업' else '김새한' end, "
            "smcman = case smno when '0001' then '최튼튼' else '이한빛' end, "
            "smplace = case smno when '0001' then '현장 하차' end, "
            "smscode = case smno when '0001' then 'B01' end, "
            "smkumk = case smno when '0001' then 100 else 0 end, "
            "smvat = case smno when '0001' then 10 else 0 end, "
            "smtkumk = case smno when '0001' then 110 else 0 end where site_member_mid = $1"_s,
            {company.mid}));
    }
    // The stored contacts, place, customer and site of a statement, "|"-joined.
    QString stored(const QString &no)
    {
        return company.db.value(
            u"select concat_ws('|', smman, smcman, coalesce(smplace, '-'), smccode, "
            "coalesce(smscode, '-')) from supmast where site_member_mid = $1 and smno = $2"_s,
            {company.mid, no});
    }
    // Every free header box is left as the user leaves it, Tab after Tab.
    static void tabThrough(TfrmInpSup *w)
    {
        for (QLineEdit *box : {test::entry(*w).edtMan, test::entry(*w).edtCman, w->edtPlace}) {
            box->setFocus();
            Q_EMIT box->editingFinished();
        }
    }

    test::PartnerWithSites partner{company, u"C009"_s};
};

// Each caller that opens the statement window at a document, after another one was shown: every
// header box shows the opened statement's own values, and tabbing through the boxes writes
// nothing into it.
TEST_F(InpSupShown, OpenedByEveryCallerShowsItsOwnHeader)
{
    const struct Caller
    {
        const char *who;
        std::function<void(TfrmInpSup *)> open;
    } callers[] = {
        // The order and received-statement inboxes, the related slips, a send's result: codes.
        {"codes (inboxes, related slips, send result)",
         [](TfrmInpSup *w) { w->openAt(u"$$$$"_s, u"C002"_s, u"20261210"_s, u"0002"_s); }},
        // The status views' drill-down: codes and the names the view knows.
        {"a status view's document (codes and names)",
         [](TfrmInpSup *w) {
             OpenAtDoc doc;
             doc.warehouse = u"$$$$"_s;
             doc.customer = u"C002"_s;
             doc.date8 = u"20261210"_s;
             doc.number = u"0002"_s;
             doc.warehouseName = u"본사창고"_s;
             doc.customerName = u"한빛상사"_s;
             w->openAt(doc);
         }},
        // A caller that knows no customer (the tax inbox's shape).
        {"no customer given",
         [](TfrmInpSup *w) { w->openAt(u"$$$$"_s, QString(), u"20261210"_s, u"0002"_s); }},
    };
    const QString first = stored(u"0001"_s), second = stored(u"0002"_s);
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    for (const Caller &c : callers) {
        SCOPED_TRACE(c.who);
        w->openAt(u"$$$$"_s, u"C009"_s, u"20261211"_s, u"0001"_s);
        ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
        ASSERT_EQ(test::entry(*w).edtMan->text(), u"김영업"_s);
        ASSERT_EQ(w->edtCName->text(), u"송도현장"_s);
        c.open(w);
        const test::EntryParts e = test::entry(*w);
        const std::pair<QLineEdit *, QString> boxes[] = {
            {e.edtScode, u"$$$$"_s},        {e.edtSname, u"본사창고"_s}, {e.edtCustCode, u"C002"_s},
            {e.edtCustName, u"한빛상사"_s}, {e.edtNo, u"0002"_s},        {e.edtMan, u"김새한"_s},
            {e.edtCman, u"이한빛"_s},       {w->edtPlace, QString()},    {w->edtCCode, QString()},
            {w->edtCName, QString()}};
        for (const auto &[box, want] : boxes)
            EXPECT_EQ(box->text(), want) << qPrintable(box->objectName());
        EXPECT_EQ(w->dayText(), u"20261210"_s);
        tabThrough(w);
        EXPECT_EQ(stored(u"0002"_s), second) << "the opened statement is left as stored";
        EXPECT_EQ(stored(u"0001"_s), first);
    }
}

// A customer typed into the box of a shown statement only chooses the next new statement's:
// nothing of it (its contact) reaches the shown one, whatever boxes are left after it.
TEST_F(InpSupShown, AnotherCustomerTypedIntoTheBoxLeavesTheShownStatement)
{
    ASSERT_TRUE(company.db.exec(u"update supmast set smcman = null where smno = '0002' and "
                                "site_member_mid = $1"_s,
                                {company.mid}));
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    w->openAt(u"$$$$"_s, u"C002"_s, u"20261210"_s, u"0002"_s);
    ASSERT_EQ(test::entry(*w).edtCman->text(), QString());
    const QString before = stored(u"0002"_s);
    QLineEdit *code = test::entry(*w).edtCustCode;
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, u"C001"_s);   // 대한건설, whose contact is 박현장
    ASSERT_EQ(test::entry(*w).edtCustName->text(), u"대한건설"_s);
    Q_EMIT code->editingFinished();
    tabThrough(w);
    EXPECT_EQ(stored(u"0002"_s), before);
    EXPECT_EQ(static_cast<EntryForm &>(*w).currentKey().join(u'|'),
              company.mid + u"|$$$$|20261210|0002"_s);
    EXPECT_EQ(w->sendRequest().doc.customerCode, u"C002"_s);

    // What the user types into a box of the shown statement is written into it, and only there.
    QLineEdit *place = w->edtPlace;
    place->setFocus();
    place->insert(u"뒷문"_s);   // as typed (an input method's text)
    Q_EMIT place->editingFinished();
    EXPECT_EQ(server(u"select smplace from supmast where site_member_mid = $1 and smno = '0002'"_s),
              u"뒷문"_s);
    EXPECT_EQ(stored(u"0001"_s).section(u'|', 2, 2), u"현장 하차"_s);
}

// Every request the window hands on is built from the statement shown, whatever the warehouse,
// customer and site boxes hold meanwhile.
TEST_F(InpSupShown, EveryRequestCarriesTheShownStatement)
{
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    const test::EntryParts e = test::entry(*w);
    e.edtCustCode->setText(u"C002"_s);
    w->edtCCode->setText(u"B02"_s);
    e.edtScode->setText(u"W2"_s);
    e.edtNo->setText(u"0009"_s);

    test::HandOverRecorder<TransferRequest> transfers(host.forms(), u"frmTnsTax"_s);
    test::HandOverRecorder<PrintRequest> slips(host.forms(), u"frmQ307003"_s);
    test::HandOverRecorder<PricedSlip> priced(host.forms(), u"frmViwUpr"_s);
    QPointer<FollowedLines> view;
    host.forms().add(u"frmViwRslip"_s, [&view](AppContext &, FormHost &, QWidget *) {
        view = new FollowedLines;
        return view.data();
    });
    MsgBoxScript script;
    script.answer(IDYES);   // the slip print's question
    w->AdvGlowButton1Click();
    w->btnTnsSlipClick();
    w->tbtnCuprClick();
    w->btnViwRSlipClick();
    const SupSendRequest sent = w->sendRequest();

    ASSERT_EQ(slips.taken().size(), 1);
    ASSERT_EQ(transfers.taken().size(), 1);
    ASSERT_EQ(priced.taken().size(), 1);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->lines.size(), 1);
    const PrintRequest p = slips.last();
    const TransferRequest t = transfers.last();
    const PricedSlip u = priced.last();
    const FollowedLine f = view->lines[0];
    const QStringList got[] = {
        {u"slip print"_s, p.gsPrtScode, p.gsPrtCcode, p.gsPrtCname, p.gsPrtDateNo, p.gsPrtSiteCode},
        {u"transfer"_s, t.gsTnsScode, t.gsTnsCcode, t.gsTnsCname, t.gsTnsDate + t.gsTnsNo,
         t.gsTnsSiteCode},
        {u"send"_s, sent.key.scode, sent.doc.customerCode, sent.doc.customerName,
         sent.key.date + sent.key.no, sent.siteCode},
        {u"price dialog"_s, u.scode, u.ccode, u"튼튼건설"_s, u.date + u.no, u"B01"_s},
        {u"followed line"_s, f.scode, f.ccode, f.cname, f.date + f.no, u"B01"_s},
    };
    for (const QStringList &g : got)
        EXPECT_EQ(g.mid(1),
                  (QStringList{u"$$$$"_s, u"C009"_s, u"튼튼건설"_s, u"202612110001"_s, u"B01"_s}))
            << qPrintable(g[0]);
    EXPECT_EQ(p.gsPrtSiteName, u"송도현장"_s);
    EXPECT_EQ(sent.siteName, u"송도현장"_s);
    EXPECT_EQ(sent.doc.siteName, u"송도현장"_s);
    EXPECT_EQ(sent.doc.total.trimmed(), u"110"_s) << "the total shown: supply and tax whole";
    delete view.data();
}

// "문자보내기" reaches the shown statement's customer at its mobile number of record, whatever
// the customer boxes and the pane's number box hold.
TEST_F(InpSupShown, TheTextMessageGoesToTheShownStatementsCustomer)
{
    const test::TextParties parties{u"C009"_s, u"튼튼건설"_s, u"010-1234-5678"_s,
                                    u"C001"_s, u"대한건설"_s, u"010-9876-5432"_s};
    ASSERT_TRUE(test::storeMobiles(company, parties));
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    test::expectTextMessagesToTheShownCustomer(*w, *w->pane, parties);
}

// The order-only builder's rule follows the shown statement's customer by its business number
// of record, not a customer typed into the box (whose numbers the pane then shows): the
// builder's statement made without an order is refused, another customer's is not.
TEST_F(InpSupShown, TheOrderOnlyBuilderIsTheShownStatementsCustomer)
{
    ASSERT_TRUE(company.db.exec(u"update customer set cno = $2 where member_mid = $1 and "
                                "ccode = 'C009'"_s,
                                {company.mid, TfrmInpSup::orderOnlyBuilderCno()}));
    const struct
    {
        const char *what;
        QString ccode, date, no, typed;
        bool refused;
    } cases[] = {
        {"the builder's statement, another customer typed", u"C009"_s, u"20261211"_s, u"0001"_s,
         u"C001"_s, true},
        {"another customer's statement, the builder typed", u"C002"_s, u"20261210"_s, u"0002"_s,
         u"C009"_s, false},
    };
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    const QString refusal = u"솔마루건설는 발주서를 통해 작성된 거래명세서만"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        w->openAt(u"$$$$"_s, c.ccode, c.date, c.no);
        ASSERT_EQ(test::entry(*w).edtNo->text(), c.no);
        test::entry(*w).edtCustCode->setText(c.typed);   // the pane follows the box
        ASSERT_EQ(w->pane->edtCno->text() == TfrmInpSup::orderOnlyBuilderCno(), !c.refused);
        QTimer closer;   // a send dialog that opens is closed at once
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *d = QApplication::activeModalWidget())
                d->close();
        });
        closer.start(0);
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return int(IDOK); });
        w->btnTnsSupClick();
        EXPECT_EQ(script.texts().join(u"|"_s).contains(refusal), c.refused)
            << script.texts().join(u" | "_s).toStdString();
    }
}

}   // namespace
}   // namespace korvo

namespace korvo {
namespace {

// Keys typed into the lines before a cell is clicked (the cursor rests on the read-only
// sequence) go to the line's first cell that takes them, not to a search of the rows.
TEST_F(InpSup, KeysTypedBeforeAClickGoToTheLinesFirstTypedCell)
{
    DataGrid *grid = openTwoLinesForTyping();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->currentIndex().row(), 1);
    ASSERT_FALSE(grid->model()->flags(grid->currentIndex()) & Qt::ItemIsEditable);

    for (const Qt::Key key : {Qt::Key_1, Qt::Key_2})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, grid->columnIndex(u"sdqty"_s)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(storedLines(u"sdqty::int::text"_s, u"3,12"_s), u"3,12"_s);
}

// A double click on a line opens the material picker over the window: the picker takes the
// keys typed at once into its list, and once it is closed the keys typed go to the cell that was
// double-clicked (the line's remark here) and are stored there.
TEST_F(InpSup, KeysTypedAroundThePickerOfADoubleClickLandInTheirCells)
{
    DataGrid *grid = openTwoLinesForTyping();
    ASSERT_TRUE(grid);

    // The picker is looked at and closed by script while it is open.
    QString pickerKeys = u"(none)"_s;
    bool pickerTakesTyping = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *picker = dynamic_cast<TfrmViwItem *>(findFormOrModule(u"frmViwItem"_s));
        if (!picker || !picker->isVisible())
            return;
        if (QWidget *keys = picker->focusWidget())
            pickerKeys = keys->objectName();
        const QModelIndex at = picker->dgrdStitem->currentIndex();
        pickerTakesTyping = at.isValid() && (at.flags() & Qt::ItemIsEditable);
        picker->btnClose->click();
    });
    timer.start();
    const QPoint remark =
        grid->visualRect(grid->model()->index(0, grid->columnIndex(u"sdremark"_s))).center();
    // A double click as the system sends it: a click, then a press with its double-click event.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, remark);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, remark);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, remark);
    timer.stop();

    auto *picker = dynamic_cast<TfrmViwItem *>(findFormOrModule(u"frmViwItem"_s));
    EXPECT_EQ(picker, nullptr) << "the picker closed";
    EXPECT_EQ(pickerKeys, u"dgrdStitem"_s) << "the widget that takes the keys typed at once";
    EXPECT_TRUE(pickerTakesTyping);

    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; },
                                int(test::slowMachineDeadline(std::chrono::seconds(1)).count())))
        << "no widget takes the keys typed once the picker closed";
    QTest::keyClicks(QApplication::focusWidget(), u"xy"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(storedLines(u"coalesce(sdremark, '-')"_s, u"xy,-"_s), u"xy,-"_s);
}

// The caption says " - 저장되지 않은 변경 있음" as soon as a value is typed, before it is posted
// or its box is left: a line's cell entered, a header box typed into; it goes once the value is
// stored or given up.
TEST_F(InpSup, TheCaptionMarksTypedValuesBeforeTheyAreStored)
{
    statement(u"20261210"_s, u"0001"_s, u"3"_s);
    line(u"20261210"_s, u"0001"_s, 1, u"000000000001"_s, u"3"_s, u"1005"_s);
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);
    const QString caption = w->windowTitle();
    const QString marked = caption + u" - 저장되지 않은 변경 있음"_s;
    ClientDataSet &lines = test::entry(*w).cdstDetail;

    // A quantity entered into the line's cell, the line not left.
    ASSERT_TRUE(lines.edit());
    EXPECT_EQ(w->windowTitle(), caption);   // opened for editing: nothing typed yet
    lines.fieldByName(u"sdqty"_s).setValue(4);
    EXPECT_EQ(w->windowTitle(), marked);
    lines.cancel();
    EXPECT_EQ(w->windowTitle(), caption);

    // A place typed into its box, the box not left; stored once it is.
    w->edtPlace->setFocus();
    QTest::keyClicks(w->edtPlace, u"A1"_s);
    EXPECT_EQ(w->windowTitle(), marked);
    MsgBoxScript boxes;
    Q_EMIT w->edtPlace->editingFinished();
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_EQ(server(u"select smplace from supmast where site_member_mid = $1"_s), u"A1"_s);
    EXPECT_EQ(w->windowTitle(), caption);
}

}   // namespace
}   // namespace korvo
