// The statement prints on the company's server, run through the report runner: the A4 form's
// blank rows, short head and ranges, the half page's copies and sheets, the statements linked
// to an invoice and that invoice's whole-won totals, the seal, and the PDF they make.
#include "app/print/reportrun.h"
#include "platform/report/pdfexport.h"
#include "platform/report/textmeasure.h"
#include "platform/ui/msgbox.h"
#include "app/host/formregistry.h"
#include "reports/forms.h"
#include "reports/statement_data.h"
#include "reports/statementhead.h"
#include "tests/reports/print_fixture.h"
#include "tests/support/pdftext.h"

#include <QBuffer>
#include <QObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The report centre as the statement forms see it.
class CentreStandIn final : public QObject, public ReportCentre, public ReportCentreInput
{
public:
    ReportCentreChoices choices;
    ReportCentreSettings reportCentreSettings() const override { return {}; }
    ReportCentreChoices reportCentreChoices() const override { return choices; }
};

class Statement : public test::PrintTest
{
protected:
    void SetUp() override
    {
        test::PrintTest::SetUp();
        FormRegistry forms;
        registerReportForms(forms);
    }

    // A statement of C001 with `lines` lines (line n: quantity n, price 100) and its totals.
    void statement(const QString &date, const QString &no, int lines)
    {
        document(12, date, no, lines, u"참고할 말"_s);
        ASSERT_TRUE(company.db.exec(
            u"update supmast m set smkumk = t.k, smvat = t.k / 10, smtkumk = t.k * 11 / 10 "
            "from (select supmast_smdate d, supmast_smno n, sum(sdkumk) k from supdetail "
            "where supmast_site_member_mid = $1 group by 1, 2) t "
            "where m.site_member_mid = $1 and m.smdate = t.d and m.smno = t.n"_s,
            {company.mid}));
    }

    PrintRequest windowRequest(const QString &dateNo)
    {
        PrintRequest r;
        r.gsPrtCaller = u"1"_s;
        r.gsPrtDateNo = dateNo;
        r.gsPrtScode = u"$$$$"_s;
        r.gsPrtCcode = u"C001"_s;
        r.gsPrtOption = u"0"_s;
        r.gsPrtSort = u"0"_s;
        r.gsPrtCopyKind = u"0"_s;
        r.gsPrtSiteName = u"서울현장"_s;
        return r;
    }

    report::ReportDocument run(const QString &code, const PrintRequest &r, QObject *owner = nullptr)
    {
        ReportRunOutcome out = pReportRun(company.ctx, r, u"거래명세서"_s, code, u"qrpt"_s + code,
                                          u"qbndPHead"_s, u"qbndPFoot"_s, owner, 2);
        EXPECT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
        return out.document ? *out.document : report::ReportDocument();
    }

    // Bottom of the last band before the page foot, and where the foot begins.
    static qreal bottomOf(const report::PageBand &b) { return b.top + b.height; }
};

// Three lines: blank rows with the marker fill the page, the totals close it within a row.
TEST_F(Statement, ShortStatementFillsItsPageWithBlankRows)
{
    statement(u"20261210"_s, u"0001"_s, 3);
    const report::ReportDocument doc = run(u"Q201000"_s, windowRequest(u"202612100001"_s));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(bandCount(doc, 0, u"DetailBand1"_s), 3);
    const report::PageBand *blank = band(doc, 0, u"DetailBand1Child"_s);
    ASSERT_TRUE(blank);
    EXPECT_GT(blank->height, 34 * 10);
    EXPECT_EQ(texts(doc, 0, u"qrlBlankMarker"_s), QStringList{statementBlankMarker});
    const report::PageBand *totals = band(doc, 0, u"QRBand1"_s);
    ASSERT_TRUE(totals);
    const qreal foot = doc.page.body().bottom();
    EXPECT_LE(bottomOf(*totals), foot + 0.5);
    EXPECT_GT(bottomOf(*totals), foot - 34);
    EXPECT_EQ(texts(doc, 0, u"qrlSumValue0"_s), QStringList{u"600"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlSumValue2"_s), QStringList{u"660"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlAmount"_s),
              QStringList{u"합계금액 :  일금 육백육십원정  (￦660)"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlSite"_s), QStringList{u"서울현장"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlCopy"_s), QStringList{u"(공급받는자용)"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdNameC"_s), QStringList{u"대한건설"_s});
}

// A statement leaves the company in whole won: the stored tax keeps its half won, the A4 and
// the half-page print show supply, tax and total as the window does, the total their sum, and
// the amount in words says the same number.
TEST_F(Statement, AmountsPrintInWholeWon)
{
    statement(u"20261210"_s, u"0001"_s, 3);
    ASSERT_TRUE(company.db.exec(u"update supmast set smkumk = 1207715, smvat = 120771.5, "
                                "smtkumk = 1328486.5 where site_member_mid = $1"_s,
                                {company.mid}));
    const report::ReportDocument a4 = run(u"Q201000"_s, windowRequest(u"202612100001"_s));
    ASSERT_EQ(a4.pageCount(), 1);
    EXPECT_EQ(texts(a4, 0, u"qrlSumValue0"_s), QStringList{u"1,207,715"_s});
    EXPECT_EQ(texts(a4, 0, u"qrlSumValue1"_s), QStringList{u"120,772"_s});
    EXPECT_EQ(texts(a4, 0, u"qrlSumValue2"_s), QStringList{u"1,328,487"_s});
    EXPECT_EQ(texts(a4, 0, u"qrlAmount"_s),
              QStringList{u"합계금액 :  일금 일백삼십이만팔천사백팔십칠원정  (￦1,328,487)"_s});
    const report::ReportDocument half = run(u"Q201010"_s, windowRequest(u"202612100001"_s));
    ASSERT_EQ(half.pageCount(), 1);
    for (const QString &n : {QString(), u"1"_s}) {
        SCOPED_TRACE(n.toStdString());
        const QString supply = texts(half, 0, u"qrlKumk"_s + n).value(0);
        const QString tax = texts(half, 0, u"qrlVat"_s + n).value(0);
        const QString total = texts(half, 0, u"qrlTkumk"_s + n).value(0);
        EXPECT_EQ(QStringList({supply, tax, total}),
                  (QStringList{u"1,207,715"_s, u"120,772"_s, u"1,328,487"_s}));
        auto won = [](QString t) { return t.remove(u',').toLongLong(); };
        EXPECT_EQ(won(supply) + won(tax), won(total));
    }
    EXPECT_EQ(company.db.value(u"select smvat from supmast where site_member_mid = $1"_s,
                               {company.mid}),
              u"120771.5"_s);
}

// Lines of half a won (2.5 x 3 twice, 2 x 905,001.25): the A4 and the half-page print show the
// prices whole and each amount as its whole-won share of the supply amount, so that the printed
// lines add up to the printed supply amount (8 + 8 + 1,810,002 = 1,810,018).
TEST_F(Statement, HalfWonLinesAddUpToThePrintedSupply)
{
    statement(u"20261210"_s, u"0001"_s, 3);
    ASSERT_TRUE(
        company.db.exec(u"update supdetail set sdqty = case sdsno when 3 then 2 else 2.5 end, "
                        "sdupr = case sdsno when 3 then 905001.25 else 3 end, "
                        "sdkumk = case sdsno when 3 then 1810002.5 else 7.5 end "
                        "where supmast_site_member_mid = $1"_s,
                        {company.mid}));
    ASSERT_TRUE(company.db.exec(u"update supmast set smkumk = 1810017.5, smvat = 181001.75, "
                                "smtkumk = 1991019.25 where site_member_mid = $1"_s,
                                {company.mid}));
    const report::ReportDocument a4 = run(u"Q201000"_s, windowRequest(u"202612100001"_s));
    ASSERT_EQ(a4.pageCount(), 1);
    EXPECT_EQ(texts(a4, 0, u"qrdsdqty"_s), (QStringList{u"2.5"_s, u"2.5"_s, u"2"_s}));
    EXPECT_EQ(texts(a4, 0, u"qrdsdupr"_s), (QStringList{u"3"_s, u"3"_s, u"905,001"_s}));
    EXPECT_EQ(texts(a4, 0, u"qrdsdkumk"_s), (QStringList{u"8"_s, u"8"_s, u"1,810,002"_s}));
    EXPECT_EQ(texts(a4, 0, u"qrlSumValue0"_s), QStringList{u"1,810,018"_s});

    const report::ReportDocument half = run(u"Q201010"_s, windowRequest(u"202612100001"_s));
    ASSERT_EQ(half.pageCount(), 1);
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        QStringList prices, amounts;
        for (int row = 0; row < 3; ++row) {
            prices << texts(half, 0, u"qrlL%1_%2_5"_s.arg(copy).arg(row)).value(0);
            amounts << texts(half, 0, u"qrlL%1_%2_6"_s.arg(copy).arg(row)).value(0);
        }
        EXPECT_EQ(prices, (QStringList{u"3"_s, u"3"_s, u"905,001"_s}));
        EXPECT_EQ(amounts, (QStringList{u"8"_s, u"8"_s, u"1,810,002"_s}));
        EXPECT_EQ(texts(half, 0, copy == 0 ? u"qrlKumk"_s : u"qrlKumk1"_s),
                  QStringList{u"1,810,018"_s});
    }
}

// A line's remark as long as its field holds (40 characters of Hangul, no blank) prints every
// character inside its cell of the A4 statement.
TEST_F(Statement, ALongLineRemarkPrintsWholeInItsCell)
{
    const QString remark =
        u"가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노도로모보소오조초코토"_s;
    statement(u"20261210"_s, u"0001"_s, 1);
    ASSERT_TRUE(
        company.db.exec(u"update supdetail set sdremark = $2 where supmast_site_member_mid = $1"_s,
                        {company.mid, remark}));
    const report::ReportDocument a4 = run(u"Q201000"_s, windowRequest(u"202612100001"_s));
    const report::PageItem *cell = item(a4, 0, u"qrdsdremark"_s);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->cut);
    EXPECT_EQ(cell->lines.join(QString()), remark);
}

// Forty lines: the second page shows only the column titles, the totals print once.
TEST_F(Statement, LongStatementContinuesUnderTheShortHead)
{
    statement(u"20261210"_s, u"0001"_s, 40);
    const report::ReportDocument doc = run(u"Q201000"_s, windowRequest(u"202612100001"_s));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(band(doc, 0, u"ColumnHeaderBand1"_s));
    EXPECT_FALSE(band(doc, 1, u"ColumnHeaderBand1"_s));
    ASSERT_TRUE(band(doc, 1, u"ColumnHeaderBand1Short"_s));
    EXPECT_TRUE(texts(doc, 1, u"qrlAmount"_s).isEmpty());
    EXPECT_EQ(texts(doc, 1, u"qrlTitle1"_s), QStringList{u"품     명"_s});
    EXPECT_EQ(bandCount(doc, 0, u"QRBand1"_s) + bandCount(doc, 1, u"QRBand1"_s), 1);
    EXPECT_EQ(bandCount(doc, 0, u"DetailBand1"_s) + bandCount(doc, 1, u"DetailBand1"_s), 40);
    EXPECT_EQ(texts(doc, 1, u"qrlSumValue0"_s), QStringList{u"82,000"_s});
}

// The centre's range: the user's chosen warehouses and customers, each statement on its own
// page under its full head, in input order whatever the last window chose.
TEST_F(Statement, CentreRangePrintsEachStatementWithItsHead)
{
    statement(u"20261210"_s, u"0001"_s, 2);
    statement(u"20261211"_s, u"0001"_s, 1);
    statement(u"20261212"_s, u"0001"_s, 3);
    statement(u"20261230"_s, u"0001"_s, 1);   // outside the period
    ASSERT_TRUE(company.db.exec(
        u"insert into tm_site (tm_mid, tm_uid, scode, tm_chk) values ($1, 'U1', '$$$$', '0')"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk) values ($1, 'U1', 'C001', '0')"_s,
        {company.mid}))
        << qPrintable(company.db.error());
    CentreStandIn centre;
    centre.choices.fromDateNo = u"202612010001"_s;
    centre.choices.toDateNo = u"202612209999"_s;
    centre.choices.siteNameInRemark = false;
    PrintRequest r;
    r.gsPrtCaller = u"0"_s;
    r.gsPrtOption = u"0"_s;
    r.gsPrtCopyKind = u"1"_s;
    r.gsPrtSort = u"1"_s;
    const report::ReportDocument doc = run(u"Q201000"_s, r, &centre);
    ASSERT_EQ(doc.pageCount(), 3);
    const QString dates[] = {u"2026년 12월 10일"_s, u"2026년 12월 11일"_s, u"2026년 12월 12일"_s};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(texts(doc, p, u"qrlDate"_s), QStringList{dates[p]});
        EXPECT_EQ(texts(doc, p, u"qrlCopy"_s), QStringList{u"(공급자용)"_s});
        EXPECT_EQ(texts(doc, p, u"qrdNoC"_s), QStringList{u"111-11-11111"_s});
        EXPECT_TRUE(texts(doc, p, u"qrlSite"_s).isEmpty());
    }
    EXPECT_EQ(texts(doc, 2, u"qrdSno"_s), QStringList({u"1"_s, u"2"_s, u"3"_s}));

    // Nobody chosen: nothing to print, told.
    ASSERT_TRUE(
        company.db.exec(u"update tm_customer set tm_chk = '1' where tm_mid = $1"_s, {company.mid}));
    MsgBoxScript script;
    ReportRunOutcome none = pReportRun(company.ctx, r, u"거래명세서"_s, u"Q201000"_s,
                                       u"qrptQ201000"_s, {}, {}, &centre, 2);
    EXPECT_EQ(none.status, ReportRunOutcome::NoData);
    EXPECT_EQ(script.texts(), QStringList{u"지정된 범위안에 출력할 내용이 없습니다."_s});
}

// Half page: ten lines in both copies; twelve continue on a second sheet, totals on the last.
TEST_F(Statement, HalfPageHoldsTenLinesPerSheet)
{
    statement(u"20261210"_s, u"0001"_s, 10);
    statement(u"20261210"_s, u"0002"_s, 12);
    const report::ReportDocument ten = run(u"Q201010"_s, windowRequest(u"202612100001"_s));
    ASSERT_EQ(ten.pageCount(), 1);
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        EXPECT_EQ(texts(ten, 0, u"qrlL%1_9_1"_s.arg(copy)), QStringList{u"시멘트"_s});
        EXPECT_EQ(texts(ten, 0, u"qrlL%1_9_6"_s.arg(copy)), QStringList{u"1,000"_s});
    }
    EXPECT_EQ(texts(ten, 0, u"qrlTkumk"_s), QStringList{u"6,050"_s});
    EXPECT_EQ(texts(ten, 0, u"qrlTkumk1"_s), QStringList{u"6,050"_s});
    EXPECT_EQ(texts(ten, 0, u"qrlCopy0"_s), QStringList{u"(공급받는자 보관용)"_s});
    EXPECT_EQ(texts(ten, 0, u"qrlCopy1"_s), QStringList{u"(공급자 보관용)"_s});

    const report::ReportDocument twelve = run(u"Q201010"_s, windowRequest(u"202612100002"_s));
    ASSERT_EQ(twelve.pageCount(), 2);
    EXPECT_EQ(texts(twelve, 0, u"qrlL0_9_0"_s), QStringList{u"10"_s});
    EXPECT_TRUE(texts(twelve, 0, u"qrlTkumk"_s).isEmpty());
    EXPECT_EQ(texts(twelve, 1, u"qrlL1_0_0"_s), QStringList{u"11"_s});
    EXPECT_EQ(texts(twelve, 1, u"qrlL1_1_0"_s), QStringList{u"12"_s});
    EXPECT_TRUE(texts(twelve, 1, u"qrlL1_2_0"_s).isEmpty());
    EXPECT_EQ(texts(twelve, 1, u"qrlTkumk1"_s), QStringList{u"8,580"_s});
}

// The company names of both blocks of both copies stay inside their rows, clear of the rules:
// a long name on two whole lines, a short one on one.
TEST_F(Statement, HalfPageCompanyNamesStayInsideTheirRows)
{
    statement(u"20261210"_s, u"0001"_s, 2);
    ASSERT_TRUE(company.db.exec(
        u"update customer set cname = '대한민국건설자재산업주식회사 서울특별시 중구 을지로 본점 영업부' "
        "where member_mid = $1 and ccode = 'C001'"_s,
        {company.mid}));
    const report::ReportDocument half = run(u"Q201010"_s, windowRequest(u"202612100001"_s));
    ASSERT_EQ(half.pageCount(), 1);
    for (const QString &box : {u"C0"_s, u"C1"_s, u"E0"_s, u"E1"_s}) {
        SCOPED_TRACE(box.toStdString());
        const report::PageItem *name = item(half, 0, u"qrdValue"_s + box + u"1"_s);
        const report::PageItem *row = item(half, 0, u"qrsValue"_s + box + u"1"_s);
        ASSERT_TRUE(name && row);
        EXPECT_FALSE(name->cut);
        EXPECT_GT(name->rect.top(), row->rect.top());
        EXPECT_LT(name->rect.bottom(), row->rect.bottom());
        // The lines drawn, centred in the box, fit in it.
        EXPECT_LE(name->lines.size() * report::TextMeasure::lineHeight(name->font),
                  name->rect.height() + 0.5);
        if (box.startsWith(u'C')) {
            EXPECT_EQ(name->lines.size(), 2);
        }
    }
}

// An invoice made from three statements of two dates: one document under the invoice's date
// and number, each date once, the stored invoice's totals.
TEST_F(Statement, LinkedStatementsPrintAsOneDocument)
{
    statement(u"20261201"_s, u"0001"_s, 2);
    statement(u"20261201"_s, u"0002"_s, 1);
    statement(u"20261205"_s, u"0001"_s, 2);
    ASSERT_TRUE(company.db.exec(
        u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, tmvat, "
        "tmtkumk) values ($1, '$$$$', '20261210', '0007', '1', 'C001', 1000, 100, 1100)"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn) "
        "values ($1, '12', '$$$$', '20261201', '0001', '20261210', '0007', '1'), "
        "($1, '12', '$$$$', '20261201', '0002', '20261210', '0007', '1'), "
        "($1, '12', '$$$$', '20261205', '0001', '20261210', '0007', '1')"_s,
        {company.mid}))
        << qPrintable(company.db.error());
    PrintRequest r;
    r.gsPrtDateNo = u"202612100007"_s;
    r.gsPrtOption = u"0"_s;
    r.gsPrtCopyKind = u"1"_s;
    r.gsPrtSiteName = u"부산현장"_s;
    for (const QString &code : {u"Q201002"_s, u"Q201002Old"_s}) {
        SCOPED_TRACE(qPrintable(code));
        const report::ReportDocument doc = run(code, r);
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(texts(doc, 0, u"qrlDate"_s), QStringList{u"2026년 12월 10일"_s});
        EXPECT_EQ(texts(doc, 0, u"qrlNumber"_s), QStringList{u"번호 : 0007"_s});
        EXPECT_EQ(texts(doc, 0, u"qrdDay"_s), QStringList({u"12/01"_s, u"12/05"_s}));
        EXPECT_EQ(bandCount(doc, 0, u"DetailBand1"_s), 5);
        EXPECT_EQ(texts(doc, 0, u"qrlSumValue0"_s), QStringList{u"1,000"_s});
        EXPECT_EQ(texts(doc, 0, u"qrlSumValue2"_s), QStringList{u"1,100"_s});
        EXPECT_EQ(texts(doc, 0, u"qrlAmount"_s),
                  QStringList{u"합계금액 :  일금 일천일백원정 (￦1,100)"_s});
        EXPECT_EQ(texts(doc, 0, u"qrlSite"_s), QStringList{u"부산현장"_s});
    }
    for (const QString &code : {u"Q201012"_s, u"Q201012Old"_s}) {
        SCOPED_TRACE(qPrintable(code));
        const report::ReportDocument half = run(code, r);
        ASSERT_EQ(half.pageCount(), 1);
        EXPECT_EQ(texts(half, 0, u"qrlL1_0_0"_s), QStringList{u"12/01"_s});
        EXPECT_TRUE(texts(half, 0, u"qrlL1_2_0"_s).isEmpty());
        EXPECT_EQ(texts(half, 0, u"qrlL1_3_0"_s), QStringList{u"12/05"_s});
        EXPECT_EQ(texts(half, 0, u"qrlTkumk1"_s), QStringList{u"1,100"_s});
    }

    // No links: told, not a blank preview.
    r.gsPrtDateNo = u"202612100008"_s;
    MsgBoxScript script;
    ReportRunOutcome none = pReportRun(company.ctx, r, u"거래명세서"_s, u"Q201012"_s,
                                       u"qrptQ201012"_s, {}, {}, nullptr, 2);
    EXPECT_EQ(none.status, ReportRunOutcome::NoData);
    EXPECT_EQ(script.texts(), QStringList{u"연결된 거래명세서가 없습니다."_s});
}

// A long linked document: the first line of the continuation page names its date again (the
// short head there shows none); the other lines of that date stay blank.
TEST_F(Statement, LinkedContinuationPageNamesTheDateOfItsFirstLine)
{
    statement(u"20261201"_s, u"0001"_s, 40);
    ASSERT_TRUE(company.db.exec(
        u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, tmvat, "
        "tmtkumk) values ($1, '$$$$', '20261210', '0007', '1', 'C001', 82000, 8200, 90200)"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn) "
        "values ($1, '12', '$$$$', '20261201', '0001', '20261210', '0007', '1')"_s,
        {company.mid}))
        << qPrintable(company.db.error());
    PrintRequest r;
    r.gsPrtDateNo = u"202612100007"_s;
    r.gsPrtOption = u"0"_s;
    r.gsPrtCopyKind = u"0"_s;
    const report::ReportDocument doc = run(u"Q201002"_s, r);
    ASSERT_EQ(doc.pageCount(), 2);
    ASSERT_TRUE(band(doc, 1, u"ColumnHeaderBand1Short"_s));
    EXPECT_GT(bandCount(doc, 1, u"DetailBand1"_s), 0);
    EXPECT_EQ(texts(doc, 0, u"qrdDay"_s), QStringList{u"12/01"_s});
    EXPECT_EQ(texts(doc, 1, u"qrdDay"_s), QStringList{u"12/01"_s});
    // The same document laid out again says the same.
    const report::ReportDocument again = run(u"Q201002"_s, r);
    ASSERT_EQ(again.pageCount(), 2);
    EXPECT_EQ(texts(again, 1, u"qrdDay"_s), QStringList{u"12/01"_s});
}

// The seal: read once and shared by every page; not printed when the settings say so.
TEST_F(Statement, SealIsSharedByEveryPage)
{
    QImage seal(60, 60, QImage::Format_RGB32);
    seal.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(seal.save(&buffer, "BMP"));
    ASSERT_TRUE(company.db.exec(u"insert into stamp (member_mid, stamp, gubn) values "
                                "($1, decode($2, 'base64'), 'B')"_s,
                                {company.mid, QString::fromLatin1(bytes.toBase64())}));
    statement(u"20261210"_s, u"0001"_s, 1);
    statement(u"20261210"_s, u"0002"_s, 1);
    ASSERT_TRUE(company.db.exec(
        u"insert into tm_site (tm_mid, tm_uid, scode, tm_chk) values ($1, 'U1', '$$$$', '0')"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk) values ($1, 'U1', 'C001', '0')"_s,
        {company.mid}));
    CentreStandIn centre;
    centre.choices.fromDateNo = u"202612010001"_s;
    centre.choices.toDateNo = u"202612209999"_s;
    centre.choices.siteNameInRemark = false;
    PrintRequest r;
    r.gsPrtCaller = u"0"_s;
    const report::ReportDocument doc = run(u"Q201000"_s, r, &centre);
    ASSERT_EQ(doc.pageCount(), 2);
    const report::PageItem *first = item(doc, 0, u"qriStamp"_s);
    const report::PageItem *second = item(doc, 1, u"qriStamp"_s);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->picture.cacheKey(), second->picture.cacheKey());

    ASSERT_TRUE(
        company.db.exec(u"update moption set mbupr = '1' where member_mid = $1"_s, {company.mid}));
    EXPECT_FALSE(item(run(u"Q201000"_s, r, &centre), 0, u"qriStamp"_s));
}

// The PDF: its text read back, and only Nanum faces, all embedded.
TEST_F(Statement, PdfCarriesTheTextInNanumFaces)
{
    statement(u"20261210"_s, u"0001"_s, 40);
    statement(u"20261210"_s, u"0002"_s, 2);
    ASSERT_TRUE(company.db.exec(u"update supdetail set sdremark = '外注' where "
                                "supmast_site_member_mid = $1 and supmast_smno = '0002'"_s,
                                {company.mid}));
    QTemporaryDir dir;
    const QString a4 = dir.filePath(u"a4.pdf"_s);
    const QString half = dir.filePath(u"half.pdf"_s);
    ASSERT_TRUE(report::PdfExport::write(run(u"Q201000"_s, windowRequest(u"202612100001"_s)), a4));
    ASSERT_TRUE(
        report::PdfExport::write(run(u"Q201010"_s, windowRequest(u"202612100002"_s)), half));

    const QString page1 = test::squeezed(test::pdfText(a4, 1));
    const QString page2 = test::squeezed(test::pdfText(a4, 2));
    EXPECT_TRUE(page1.contains(u"거래명세서"_s));
    EXPECT_TRUE(page1.contains(u"합계금액:일금구만이백원정(￦90,200)"_s)) << qPrintable(page1);
    EXPECT_TRUE(page1.contains(u"대한건설"_s));
    EXPECT_TRUE(page2.contains(u"[부가세액]8,200"_s)) << qPrintable(page2);
    EXPECT_TRUE(page2.contains(u"82,000"_s)) << qPrintable(page2);
    EXPECT_FALSE(page2.contains(u"합계금액"_s));

    const QString halfText = test::squeezed(test::pdfText(half, 1));
    EXPECT_EQ(halfText.count(u"外注"_s), 4) << qPrintable(halfText);
    EXPECT_EQ(halfText.count(u"(공급받는자보관용)"_s), 1);
    EXPECT_EQ(halfText.count(u"(공급자보관용)"_s), 1);

    for (const QString &file : {a4, half}) {
        const QStringList fonts = test::pdfFonts(file);
        ASSERT_FALSE(fonts.isEmpty());
        for (const QString &font : fonts) {
            EXPECT_TRUE(font.contains(u"Nanum"_s)) << qPrintable(font);
            EXPECT_TRUE(font.contains(u" yes "_s)) << qPrintable(font);   // embedded
        }
    }
}

// Invoices with half won, each once in the warehouse "$$$$" and once in "W002" at other figures,
// and a purchase invoice of a number the sales side lacks.
class LinkedInvoiceTotals : public Statement
{
protected:
    void SetUp() override
    {
        Statement::SetUp();
        struct Row
        {
            const char *scode, *no, *kind, *supply, *tax;
        };
        for (const Row &r :
             {Row{"$$$$", "0007", "1", "17.5", "1.75"}, Row{"W002", "0007", "1", "0.5", "0.5"},
              Row{"$$$$", "0009", "1", "895115", "89511.5"},
              Row{"$$$$", "0008", "0", "17.5", "1.75"}})
            ASSERT_TRUE(company.db.exec(
                u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode,"
                " tmkumk, tmvat, tmtkumk) values ($1, $2, '20261210', $3, $4, 'C001',"
                " $5::numeric, $6::numeric, $5::numeric + $6::numeric)"_s,
                {company.mid, QString::fromLatin1(r.scode), QString::fromLatin1(r.no),
                 QString::fromLatin1(r.kind), QString::fromLatin1(r.supply),
                 QString::fromLatin1(r.tax)}))
                << qPrintable(company.db.error());
    }

    // The server's whole-won supply/tax/total of one stored invoice (korvo_whole_won).
    QString serverWon(const QString &scode, const QString &no)
    {
        return company.db.value(
            u"select w.supply || '/' || w.tax || '/' || w.total from taxmast t cross join"
            " lateral korvo_whole_won(t.tmkumk, t.tmvat) w where t.member_mid = $1"
            " and t.tmscode = $2 and t.tmdate = '20261210' and t.tmno = $3 and t.tmkind = '1'"_s,
            {company.mid, scode, no});
    }
};

// The totals of the sales invoice by date and number, of the warehouse when one is given (the
// first by warehouse code when none is), are the server's whole-won figures, not the stored
// decimals; a number only the purchase side has, or another warehouse, finds none.
TEST_F(LinkedInvoiceTotals, AreTheServersWholeWonFigures)
{
    struct Case
    {
        QString scode, dateNo;
        bool found;
        QString won;   // supply/tax/total as the server gives them
    };
    const QList<Case> cases{
        {u""_s, u"202612100007"_s, true, u"18/2/20"_s},
        {u"$$$$"_s, u"202612100007"_s, true, u"18/2/20"_s},
        {u"W002"_s, u"202612100007 "_s, true, u"1/1/2"_s},
        {u""_s, u"202612100009"_s, true, u"895115/89512/984627"_s},
        {u""_s, u"202612100008"_s, false, {}},
        {u"W003"_s, u"202612100007"_s, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.scode + u' ' + c.dateNo));
        const Result<InvoiceTotals> totals =
            readInvoiceTotals(company.ctx.SQLConnection, company.mid, c.scode, c.dateNo);
        ASSERT_TRUE(bool(totals)) << qPrintable(totals.error().message);
        ASSERT_EQ(totals->found, c.found);
        if (!c.found)
            continue;
        const QString read =
            totals->kumk.toText() + u'/' + totals->vat.toText() + u'/' + totals->tkumk.toText();
        EXPECT_EQ(read, c.won);
        EXPECT_EQ(read, serverWon(c.scode.isEmpty() ? u"$$$$"_s : c.scode, c.dateNo.mid(8, 4)));
    }
}

// The statements printed under a half-won invoice close with its whole-won figures on the A4
// and the half-page form, in figures and in words.
TEST_F(LinkedInvoiceTotals, LinkedPrintsCloseWithThem)
{
    statement(u"20261201"_s, u"0001"_s, 1);
    ASSERT_TRUE(company.db.exec(
        u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn) "
        "values ($1, '12', '$$$$', '20261201', '0001', '20261210', '0009', '1')"_s,
        {company.mid}))
        << qPrintable(company.db.error());
    ASSERT_EQ(serverWon(u"$$$$"_s, u"0009"_s), u"895115/89512/984627"_s);
    PrintRequest r;
    r.gsPrtDateNo = u"202612100009"_s;
    r.gsPrtOption = u"0"_s;
    r.gsPrtCopyKind = u"0"_s;
    const QStringList won{u"895,115"_s, u"89,512"_s, u"984,627"_s};
    const report::ReportDocument a4 = run(u"Q201002"_s, r);
    ASSERT_EQ(a4.pageCount(), 1);
    EXPECT_EQ(QStringList({texts(a4, 0, u"qrlSumValue0"_s).value(0),
                           texts(a4, 0, u"qrlSumValue1"_s).value(0),
                           texts(a4, 0, u"qrlSumValue2"_s).value(0)}),
              won);
    EXPECT_TRUE(texts(a4, 0, u"qrlAmount"_s).value(0).endsWith(u"(￦984,627)"_s))
        << qPrintable(texts(a4, 0, u"qrlAmount"_s).value(0));
    const report::ReportDocument half = run(u"Q201012"_s, r);
    ASSERT_EQ(half.pageCount(), 1);
    for (const QString &n : {QString(), u"1"_s})
        EXPECT_EQ(QStringList({texts(half, 0, u"qrlKumk"_s + n).value(0),
                               texts(half, 0, u"qrlVat"_s + n).value(0),
                               texts(half, 0, u"qrlTkumk"_s + n).value(0)}),
                  won)
            << qPrintable(n);
}

}   // namespace
}   // namespace korvo
