// The estimate print on the company's server, run through the report runner: a page run per
// estimate with its own head and totals, the printed lines' subtotal beside the stored tax and
// total, the company's telephone with and without area code, the amount line, and the PDF text.
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/report/pdfexport.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "reports/statementhead.h"
#include "tests/reports/print_fixture.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class EstimateCentre final : public QObject, public ReportCentre, public ReportCentreInput
{
public:
    ReportCentreChoices choices;
    ReportCentreSettings reportCentreSettings() const override { return {}; }
    ReportCentreChoices reportCentreChoices() const override { return choices; }
};

class EstimatePrint : public test::PrintTest
{
protected:
    void SetUp() override
    {
        test::PrintTest::SetUp();
        FormRegistry forms;
        registerReportForms(forms);
    }

    // An estimate for C001 with `lines` lines (line n: quantity n, price 100), stored totals
    // as given (the supply amount deliberately not the lines' sum) and a second remark.
    void estimate(const QString &date, const QString &no, int lines, const QString &vat,
                  const QString &total)
    {
        document(8, date, no, lines, u"메모"_s);
        ASSERT_TRUE(company.db.exec(
            u"update estmast set emkumk = 1, emvat = $4::numeric, emtkumk = $5::numeric, "
            "emtitle = '창호 공사', emplace = '부산 현장', emsdate = '20261231', "
            "ematerm = '30일', emman = '김담당', stsetcon_stsecode = '001', "
            "stdelicon_stdecode = '002', emrefer1 = '참고 ' || $3 "
            "where member_mid = $1 and emdate = $2 and emno = $3"_s,
            {company.mid, date, no, vat, total}))
            << qPrintable(company.db.error());
    }

    PrintRequest windowRequest(const QString &dateNo)
    {
        PrintRequest r;
        r.gsPrtCaller = u"1"_s;
        r.gsPrtDateNo = dateNo;
        r.gsPrtCcode = u"C001"_s;
        r.gsPrtOption = u"0"_s;
        r.gsPrtSort = u"0"_s;
        return r;
    }

    report::ReportDocument run(const PrintRequest &r, QObject *owner = nullptr)
    {
        ReportRunOutcome out =
            pReportRun(company.ctx, r, u"견적서"_s, u"Q202000"_s, u"qrptQ202000"_s, u"qbndPHead"_s,
                       u"qbndPFoot"_s, owner, 2);
        EXPECT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
        return out.document ? *out.document : report::ReportDocument();
    }
};

// Three estimates of the centre's range: three page runs, each with its head, amount line and
// totals; the subtotal adds the printed lines, the tax is the stored one and the total their sum.
TEST_F(EstimatePrint, CentreRangeGivesAPageRunPerEstimate)
{
    estimate(u"20261210"_s, u"0001"_s, 2, u"30"_s, u"330"_s);
    estimate(u"20261211"_s, u"0001"_s, 1, u"100000"_s, u"1100000"_s);
    estimate(u"20261212"_s, u"0002"_s, 3, u"61"_s, u"661"_s);
    estimate(u"20261230"_s, u"0001"_s, 1, u"0"_s, u"0"_s);   // outside the period
    ASSERT_TRUE(company.db.exec(
        u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk) values ($1, 'U1', 'C001', '0')"_s,
        {company.mid}));
    EstimateCentre centre;
    centre.choices = ReportCentreChoices();
    centre.choices.fromDateNo = u"202612010001"_s;
    centre.choices.toDateNo = u"202612209999"_s;
    centre.choices.siteNameInRemark = false;
    PrintRequest r;
    r.gsPrtCaller = u"0"_s;
    r.gsPrtOption = u"0"_s;
    r.gsPrtSort = u"1"_s;
    const report::ReportDocument doc = run(r, &centre);
    ASSERT_EQ(doc.pageCount(), 3);
    struct Expected
    {
        QString date, subtotal, vat, total, amount, refer;
        int lines;
    };
    const Expected expected[] = {
        {u"2026.12.10"_s, u"300"_s, u"30"_s, u"330"_s,
         u"합계금액 :  일금 삼백삼십원정  (￦330) 부가세 포함"_s, u"참고 0001"_s, 2},
        // The total is the printed supply and tax, not the stored 1,100,000.
        {u"2026.12.11"_s, u"100"_s, u"100,000"_s, u"100,100"_s,
         u"합계금액 :  일금 일십만일백원정  (￦100,100) 부가세 포함"_s, u"참고 0001"_s, 1},
        {u"2026.12.12"_s, u"600"_s, u"61"_s, u"661"_s,
         u"합계금액 :  일금 육백육십일원정  (￦661) 부가세 포함"_s, u"참고 0002"_s, 3},
    };
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const Expected &e = expected[p];
        EXPECT_EQ(texts(doc, p, u"qrdemdate"_s), QStringList{e.date});
        EXPECT_EQ(texts(doc, p, u"qrdcname"_s), QStringList{u"대한건설"_s});
        EXPECT_EQ(texts(doc, p, u"qrlAmount"_s), QStringList{e.amount});
        EXPECT_EQ(bandCount(doc, p, u"DetailBand1"_s), e.lines);
        EXPECT_EQ(texts(doc, p, u"qrlSumValue0"_s), QStringList{e.subtotal});
        EXPECT_EQ(texts(doc, p, u"qrlSumValue1"_s), QStringList{e.vat});
        EXPECT_EQ(texts(doc, p, u"qrlSumValue2"_s), QStringList{e.total});
        EXPECT_EQ(texts(doc, p, u"qrdRefer"_s), QStringList{e.refer});
        EXPECT_EQ(texts(doc, p, u"qrlBlankMarker"_s), QStringList{statementBlankMarker});
    }
    EXPECT_EQ(texts(doc, 2, u"qrdSno"_s), QStringList({u"1"_s, u"2"_s, u"3"_s}));

    // Nobody chosen: nothing to print, told.
    ASSERT_TRUE(
        company.db.exec(u"update tm_customer set tm_chk = '1' where tm_mid = $1"_s, {company.mid}));
    MsgBoxScript script;
    ReportRunOutcome none =
        pReportRun(company.ctx, r, u"견적서"_s, u"Q202000"_s, u"qrptQ202000"_s, {}, {}, &centre, 2);
    EXPECT_EQ(none.status, ReportRunOutcome::NoData);
    EXPECT_EQ(script.texts(), QStringList{u"지정된 범위안에 출력할 내용이 없습니다."_s});
}

// The estimate leaves the company in whole won: a stored tax of half a won prints rounded, and
// the head's figure, its words and the totals block show the same total, supply + tax.
TEST_F(EstimatePrint, HeadWordsAndTotalsAgreeInWholeWon)
{
    estimate(u"20261210"_s, u"0001"_s, 1, u"5643846.5"_s, u"62081816.5"_s);
    ASSERT_TRUE(company.db.exec(u"update estdetail set edkumk = 56437970 where"
                                " estmast_member_mid = $1"_s,
                                {company.mid}));
    const report::ReportDocument doc = run(windowRequest(u"202612100001"_s));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(
        texts(doc, 0, u"qrlAmount"_s),
        QStringList{
            u"합계금액 :  일금 육천이백팔만일천팔백일십칠원정  (￦62,081,817) 부가세 포함"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlSumValue0"_s), QStringList{u"56,437,970"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlSumValue1"_s), QStringList{u"5,643,847"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlSumValue2"_s), QStringList{u"62,081,817"_s});
    QTemporaryDir dir;
    const QString file = dir.filePath(u"estimate.pdf"_s);
    ASSERT_TRUE(report::PdfExport::write(doc, file));
    const QString text = test::squeezed(test::pdfText(file, 1));
    EXPECT_EQ(text.count(u"62,081,817"_s), 2) << qPrintable(text);
    EXPECT_FALSE(text.contains(u"62,081,816"_s)) << qPrintable(text);
    // The stored figures stay.
    EXPECT_EQ(company.db.value(u"select emvat::text || '/' || emtkumk::text from estmast"
                               " where member_mid = $1"_s,
                               {company.mid}),
              u"5643846.5/62081816.5"_s);
}

// Lines of half a won (2.5 x 3 twice, 2 x 905,001.25) print as their whole-won shares of the
// supply amount, so that they add up to the printed subtotal (8 + 8 + 1,810,002 = 1,810,018).
TEST_F(EstimatePrint, HalfWonLinesAddUpToThePrintedSubtotal)
{
    estimate(u"20261210"_s, u"0001"_s, 3, u"181001.75"_s, u"1991019.25"_s);
    ASSERT_TRUE(company.db.exec(
        u"update estdetail set edqty = case edsno when 3 then 2 else 2.5 end, "
        "edupr = case edsno when 3 then 905001.25 else 3 end, "
        "edkumk = case edsno when 3 then 1810002.5 else 7.5 end where estmast_member_mid = $1"_s,
        {company.mid}));
    const report::ReportDocument doc = run(windowRequest(u"202612100001"_s));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(doc, 0, u"qrdedupr"_s), (QStringList{u"3"_s, u"3"_s, u"905,001"_s}));
    EXPECT_EQ(texts(doc, 0, u"qrdedkumk"_s), (QStringList{u"8"_s, u"8"_s, u"1,810,002"_s}));
    EXPECT_EQ(texts(doc, 0, u"qrlSumValue0"_s), QStringList{u"1,810,018"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlSumValue2"_s), QStringList{u"1,991,020"_s});
}

// A line's remark as long as its field holds (40 characters of Hangul) prints every character
// inside its cell.
TEST_F(EstimatePrint, ALongLineRemarkPrintsWholeInItsCell)
{
    const QString remark =
        u"가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노도로모보소오조초코토"_s;
    estimate(u"20261210"_s, u"0001"_s, 1, u"10"_s, u"110"_s);
    ASSERT_TRUE(
        company.db.exec(u"update estdetail set edremark = $2 where estmast_member_mid = $1"_s,
                        {company.mid, remark}));
    const report::ReportDocument doc = run(windowRequest(u"202612100001"_s));
    const report::PageItem *cell = item(doc, 0, u"qrdedremark"_s);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->cut);
    EXPECT_EQ(cell->lines.join(QString()), remark);
}

// The company's telephone and fax: area code, "-", number; the bare number without area code.
TEST_F(EstimatePrint, TelephoneWithAndWithoutAreaCode)
{
    estimate(u"20261210"_s, u"0001"_s, 1, u"10"_s, u"110"_s);
    struct Case
    {
        const char16_t *area, *tel, *faxArea, *fax, *shownTel, *shownFax;
    };
    const Case cases[] = {
        {u"02", u"123-4567", u"031", u"765-4321", u"02-123-4567", u"031-765-4321"},
        {u"", u"123-4567", u"", u"765-4321", u"123-4567", u"765-4321"},
        {u"02", u"", u"02", u"", u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.shownTel).toStdString());
        ASSERT_TRUE(company.db.exec(
            u"update enter set ddd_ddno = nullif($2, ''), etel = nullif($3, ''), "
            "ddd_ddno_efax = nullif($4, ''), efax = nullif($5, '') where member_mid = $1"_s,
            {company.mid, QString::fromUtf16(c.area), QString::fromUtf16(c.tel),
             QString::fromUtf16(c.faxArea), QString::fromUtf16(c.fax)}));
        const report::ReportDocument doc = run(windowRequest(u"202612100001"_s));
        ASSERT_EQ(doc.pageCount(), 1);
        const QString tel = QString::fromUtf16(c.shownTel), fax = QString::fromUtf16(c.shownFax);
        EXPECT_EQ(texts(doc, 0, u"qrdentel"_s), tel.isEmpty() ? QStringList() : QStringList{tel});
        EXPECT_EQ(texts(doc, 0, u"qrdenfax"_s), fax.isEmpty() ? QStringList() : QStringList{fax});
        EXPECT_EQ(texts(doc, 0, u"qrdp_ename"_s), QStringList{u"시험건자재"_s});
    }
}

// Forty lines: the second page carries only the column titles; the totals print once, after
// every line; a failed query is told as a failure.
TEST_F(EstimatePrint, LongEstimateContinuesUnderTheShortHead)
{
    estimate(u"20261210"_s, u"0001"_s, 40, u"8200"_s, u"90200"_s);
    const report::ReportDocument doc = run(windowRequest(u"202612100001"_s));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(band(doc, 0, u"ColumnHeaderBand1"_s));
    EXPECT_TRUE(band(doc, 1, u"ColumnHeaderBand1Short"_s));
    EXPECT_TRUE(texts(doc, 1, u"qrlAmount"_s).isEmpty());
    EXPECT_EQ(bandCount(doc, 0, u"DetailBand1"_s) + bandCount(doc, 1, u"DetailBand1"_s), 40);
    EXPECT_EQ(texts(doc, 1, u"qrlSumValue0"_s), QStringList{u"82,000"_s});

    company.ctx.SQLConnection.close();
    MsgBoxScript script;
    ReportRunOutcome failed = pReportRun(company.ctx, windowRequest(u"202612100001"_s), u"견적서"_s,
                                         u"Q202000"_s, u"qrptQ202000"_s, {}, {}, nullptr, 2);
    EXPECT_EQ(failed.status, ReportRunOutcome::QueryFailed);
}

// The PDF of one estimate, its text read back without blanks, against the stored text
// (KORVO_UPDATE_FIXTURES=1 writes it).
TEST_F(EstimatePrint, PdfTextOfOneEstimate)
{
    estimate(u"20261210"_s, u"0001"_s, 2, u"30"_s, u"330"_s);
    ASSERT_TRUE(company.db.exec(u"update enter set ddd_ddno = '051', etel = '222-3333', "
                                "eaddr1 = '부산시', eaddr2 = '해운대구', eaddr3 = '1번지' "
                                "where member_mid = $1"_s,
                                {company.mid}));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"estimate.pdf"_s);
    ASSERT_TRUE(report::PdfExport::write(run(windowRequest(u"202612100001"_s)), file));
    const QString text = test::squeezed(test::pdfText(file, 1));
    const QString path =
        qEnvironmentVariable("KORVO_SOURCE_DIR") + u"/tests/reports/fixtures/estimate.txt"_s;
    QFile stored(path);
    if (qEnvironmentVariableIsSet("KORVO_UPDATE_FIXTURES")) {
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(text.toUtf8() + "\n");
        return;
    }
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << qPrintable(path);
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(stored.readAll()).trimmed().toStdString());
}

}   // namespace
}   // namespace korvo
