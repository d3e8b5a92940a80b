// The calls the statement window makes: "전표" and "거래명세서A4" open the preview of the document.
#include "app/print/printchoice.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "sales/inpsup.h"
#include "sales/inpest.h"
#include "tests/sales/entry_window_fixture.h"
#include "tests/support/previewcapture.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using test::closePreviewLater;

// Drives two windows from a stored document to its preview. Each test inserts a head and one line,
// opens the window, presses its print button and reads the text that closePreviewLater() puts into
// a list. Whatever answers a dialog is set up before the click that opens it, because the lists
// are checked as soon as the click returns.
class Callers : public test::SalesWindowTest<TfrmInpSup>
{
protected:
    TfrmInpSup *open()
    {
        registerReportForms(host.forms());
        return openWindow(u"frmInpSup"_s, u"거래명세서"_s);
    }
};

TEST_F(Callers, StatementWindowPreviewsItsDocument)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, "
        "smchk, smkumk, smvat, smtkumk) values ($1, '$$$$', '20261210', '0001', '##########', "
        "'C001', '3', 300, 30, 330)"_s,
        {company.mid}));
    // Site, date and number repeat the head's key, and 3 x 100 gives its 300. Neither insert holds
    // the name 시멘트 expected below, so the print has to find it through the item code.
    ASSERT_TRUE(company.db.exec(
        u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
        "supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk, sdchk) values "
        "($1, '$$$$', '20261210', '0001', 1, 1, '000000000001', '000', 3, 100, 300, '0')"_s,
        {company.mid}));
    TfrmInpSup *w = open();
    ASSERT_TRUE(w);

    QStringList slip;
    {
        // The braces end this script before the A4 part creates its own, whose texts must stay
        // empty.
        MsgBoxScript script;
        script.answer(IDYES);
        closePreviewLater(slip);
        w->AdvGlowButton1Click();
    }
    ASSERT_EQ(slip.size(), 1);
    EXPECT_TRUE(slip[0].contains(u"상기와 같이 [납품] 합니다."_s)) << qPrintable(slip[0]);
    EXPECT_TRUE(slip[0].contains(u"시멘트"_s));
    EXPECT_TRUE(slip[0].contains(u"2026년 12월 10일  [ 0001 ]"_s));

    QStringList a4;
    // The zero timer fires once an event loop runs, which is inside btnPrtClick() while the choice
    // dialog is up; it then picks rbPrint and confirms. a4 is captured by reference so that the
    // checks after the click see the pages.
    QTimer::singleShot(0, w, [&a4] {
        QWidget *d = findOpenDialog(u"frmHlpPrt"_s);
        ASSERT_TRUE(d);
        d->findChild<QRadioButton *>(u"rbPrint"_s)->click();
        closePreviewLater(a4);
        d->findChild<QPushButton *>(u"AdvGlowButton1"_s)->click();
    });
    MsgBoxScript script;
    w->btnPrtClick(false);
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
    ASSERT_EQ(a4.size(), 1);
    EXPECT_TRUE(a4[0].contains(u"거 래 명 세 서"_s)) << qPrintable(a4[0]);
    EXPECT_TRUE(a4[0].contains(u"번호 : 0001"_s));
    EXPECT_TRUE(a4[0].contains(u"====  이하여백  ===="_s));
}

// The window type is a template argument, so this window needs a fixture of its own; having no
// open(), it leaves registering the report forms to the test.
class EstimateCaller : public test::SalesWindowTest<TfrmInpEst>
{
};

// The estimate window's "견적서" previews the estimate through the print form.
TEST_F(EstimateCaller, EstimateWindowPreviewsItsEstimate)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, emkumk, emvat, "
        "emtkumk) values ($1, '20261210', '0001', 'C001', '3', '창호 공사', 300, 30, 330)"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, edseq, "
        "stitem_stcode, edicode, edqty, edupr, edkumk) values ($1, '20261210', '0001', 1, 1, "
        "'000000000001', '000', 3, 100, 300)"_s,
        {company.mid}));
    registerReportForms(host.forms());
    TfrmInpEst *w = openWindow(u"frmInpEst"_s, u"견적서"_s);
    ASSERT_TRUE(w);
    // Customer, date and number are those of the estimate just inserted.
    w->openAt(QString(), u"C001"_s, u"20261210"_s, u"0001"_s);

    QStringList pages;
    QTimer::singleShot(0, w, [&pages] {
        QWidget *d = findOpenDialog(u"frmHlpPrt"_s);
        ASSERT_TRUE(d);
        // No radio button is clicked first here, so the dialog is confirmed with the choice it
        // opens with.
        closePreviewLater(pages);
        d->findChild<QPushButton *>(u"AdvGlowButton1"_s)->click();
    });
    MsgBoxScript script;
    w->btnPrtClick();
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"견    적    서"_s)) << qPrintable(pages[0]);
    EXPECT_TRUE(pages[0].contains(u"창호 공사"_s));
    // The same 330 (300 + 30 tax) must appear in words, 삼백삼십, and in figures.
    EXPECT_TRUE(pages[0].contains(u"합계금액 :  일금 삼백삼십원정  (￦330) 부가세 포함"_s));
}

}   // namespace
}   // namespace korvo
