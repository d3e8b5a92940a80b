// The tax-invoice prints on the company's server, run through the report runner: the invoice
// page of one invoice (item rows, boxes, sides, seal, circle), the range forms with their
// linked statements, and the PDF (placement of the boxes' digits, texts of both copies).
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/report/pdfexport.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "reports/statementhead.h"
#include "reports/taxinvoice_page.h"
#include "tests/reports/print_fixture.h"
#include "tests/support/pdftext.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class TaxCentreStandIn final : public QObject, public ReportCentre, public ReportCentreInput
{
public:
    ReportCentreChoices choices;
    ReportCentreSettings reportCentreSettings() const override { return {}; }
    ReportCentreChoices reportCentreChoices() const override { return choices; }
};

class TaxInvoicePrint : public test::PrintTest
{
protected:
    void SetUp() override
    {
        test::PrintTest::SetUp();
        FormRegistry forms;
        registerReportForms(forms);
        body = report::PageSetup{QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)}.body();
    }

    // An invoice in "$$$$" with `lines` lines: line i has quantity i, price 1000, amount
    // i * 1000 and tax i * 100; the header holds their sums.
    void invoice(const QString &date, const QString &no, const QString &kind, const QString &ccode,
                 int lines, const QString &extra = {})
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk,"
            " tmvat, tmtkumk, tmakumk, tmino, tmkun, tmho, tmchk, tmgubn) values ($1, '$$$$', $2,"
            " $3, $4, $5, $6::numeric, $6::numeric / 10, $6::numeric * 11 / 10,"
            " $6::numeric * 11 / 10, 7, 3, 12, '1', '0')"_s,
            {company.mid, date, no, kind, ccode, QString::number(lines * (lines + 1) / 2 * 1000)}))
            << qPrintable(company.db.error());
        for (int i = 1; i <= lines; ++i) {
            ASSERT_TRUE(company.db.exec(
                u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate,"
                " taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tdname, tdsize, tdqty, tdupr, tdkumk,"
                " tdvat) values ($1, '$$$$', $2, $3, $4, $5::numeric, $5::numeric, '자재' || $5,"
                " '규격' || $5, $5::numeric, 1000, $5::numeric * 1000, $5::numeric * 100)"_s,
                {company.mid, date, no, kind, QString::number(i)}))
                << qPrintable(company.db.error());
        }
        if (!extra.isEmpty()) {
            ASSERT_TRUE(
                company.db.exec(u"update taxmast set "_s + extra
                                    + u" where member_mid = $1 and tmdate = $2 and tmno = $3"_s,
                                {company.mid, date, no}))
                << qPrintable(company.db.error());
        }
    }

    void storeSeal()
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
    }

    void chooseCustomers(const QStringList &codes)
    {
        for (const QString &c : codes)
            ASSERT_TRUE(company.db.exec(u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk)"
                                        " values ($1, 'U1', $2, '0')"_s,
                                        {company.mid, c}));
    }

    // A statement with `lines` lines linked to the sales invoice of that date and number.
    void linkedStatement(const QString &date, const QString &no, int lines, const QString &invDate,
                         const QString &invNo, const QString &remark = u"참고할 말"_s)
    {
        document(12, date, no, lines, remark);
        ASSERT_TRUE(company.db.exec(
            u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn)"
            " values ($1, '12', '$$$$', $2, $3, $4, $5, '1')"_s,
            {company.mid, date, no, invDate, invNo}))
            << qPrintable(company.db.error());
    }

    ReportRunOutcome outcome(const QString &code, const PrintRequest &r, QObject *owner = nullptr)
    {
        return pReportRun(company.ctx, r, u"세금계산서"_s, code, u"qrpt"_s + code, u"qbndPHead"_s,
                          u"qbndPFoot"_s, owner, 2);
    }
    report::ReportDocument run(const QString &code, const PrintRequest &r, QObject *owner = nullptr)
    {
        ReportRunOutcome out = outcome(code, r, owner);
        EXPECT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
        return out.document ? *out.document : report::ReportDocument();
    }
    static PrintRequest windowRequest(const QString &dateNo14, const QString &site = {})
    {
        PrintRequest r;
        r.gsPrtKind = u"24"_s;
        r.gsPrtCaller = u"1"_s;
        r.gsPrtDateNo = dateNo14;
        r.gsPrtSiteName = site;
        return r;
    }
    static QString text1(const report::ReportDocument &doc, int page, const QString &name)
    {
        return texts(doc, page, name).join(u'|');
    }

    QRectF body;
};

// Item rows of 2, 4 and 6 lines in both copies; row 4 of a longer invoice adds up the rest.
TEST_F(TaxInvoicePrint, ItemRowsOfBothCopies)
{
    struct Case
    {
        QString no;
        int lines;
        QStringList row4;   // the seven cells of row 4
    };
    const QList<Case> cases{
        {u"0001"_s, 2, QStringList(7)},
        {u"0002"_s,
         4,
         {u"12.10"_s, u"자재4"_s, u"규격4"_s, u"4"_s, u"1,000"_s, u"4,000"_s, u"400"_s}},
        {u"0003"_s,
         6,
         {u"12.10"_s, u"자재4外"_s, QString(), QString(), QString(), u"15,000"_s, u"1,500"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        invoice(u"20261210"_s, c.no, u"1"_s, u"C001"_s, c.lines);
        const report::ReportDocument doc =
            run(u"Q501001"_s, windowRequest(u"20261210"_s + c.no + u"11"_s));
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(text1(doc, 0, u"qr11"_s), u"12.10"_s);
        EXPECT_EQ(text1(doc, 0, u"qr12"_s), u"자재1"_s);
        EXPECT_EQ(text1(doc, 0, u"qr26"_s), u"2,000"_s);
        QStringList row4;
        for (int col = 1; col <= 7; ++col) {
            row4 << text1(doc, 0, u"qr4%1"_s.arg(col));
            EXPECT_EQ(text1(doc, 0, u"qb4%1"_s.arg(col)), row4.last());
            EXPECT_EQ(text1(doc, 0, u"qb1%1"_s.arg(col)), text1(doc, 0, u"qr1%1"_s.arg(col)));
        }
        EXPECT_EQ(row4, c.row4);
        if (c.lines == 2) {
            EXPECT_TRUE(texts(doc, 0, u"qr32"_s).isEmpty());
        }
    }
}

// Serial number and amount boxes, the blank count, both copies alike.
TEST_F(TaxInvoicePrint, SerialAndAmountBoxes)
{
    invoice(u"20261210"_s, u"0001"_s, u"1"_s, u"C001"_s, 1, u"tmkumk = 1234000, tmvat = 123400"_s);
    const report::ReportDocument doc = run(u"Q501001"_s, windowRequest(u"20261210000111"_s));
    ASSERT_EQ(doc.pageCount(), 1);
    for (const QString &n : {u"0"_s, u"1"_s}) {
        QStringList serial, kumk, vat;
        for (int i = 0; i < 4; ++i)
            serial << text1(doc, 0, u"qrlIno%1_%2"_s.arg(n).arg(i));
        for (int i = 0; i < 10; ++i)
            kumk << text1(doc, 0, u"qrlKumk%1_%2"_s.arg(n).arg(i));
        for (int i = 0; i < 9; ++i)
            vat << text1(doc, 0, u"qrlVat%1_%2"_s.arg(n).arg(i));
        EXPECT_EQ(serial.join(u','), u",,,7"_s);
        EXPECT_EQ(kumk.join(u','), u",,,1,2,3,4,0,0,0"_s);
        EXPECT_EQ(vat.join(u','), u",,,1,2,3,4,0,0"_s);
        EXPECT_EQ(text1(doc, 0, u"qrlBlank"_s + n), u"3"_s);
        EXPECT_EQ(text1(doc, 0, u"qrlYear"_s + n), u"2026"_s);
        EXPECT_EQ(text1(doc, 0, u"qrlBook"_s + n), u"3"_s);
        EXPECT_EQ(text1(doc, 0, u"qrlVolume"_s + n), u"12"_s);
    }

    // More digits than boxes: the print stops with a message, nothing is laid out.
    invoice(u"20261210"_s, u"0002"_s, u"1"_s, u"C001"_s, 1, u"tmkumk = 12345678901"_s);
    MsgBoxScript script;
    const ReportRunOutcome out = outcome(u"Q501001"_s, windowRequest(u"20261210000211"_s));
    EXPECT_EQ(out.status, ReportRunOutcome::QueryFailed);
    EXPECT_TRUE(out.error.contains(u"공급가액"_s)) << qPrintable(out.error);
    EXPECT_FALSE(out.document.has_value());
}

// The invoice leaves the company in whole won: the digit boxes and the total show the window's
// amounts (tax 120,771.5 stored, 120,772 printed) and supply + tax = total on the page.
TEST_F(TaxInvoicePrint, AmountsPrintInWholeWon)
{
    invoice(u"20261210"_s, u"0001"_s, u"1"_s, u"C001"_s, 1,
            u"tmkumk = 1207715, tmvat = 120771.5, tmtkumk = 1328486.5, tmakumk = 1328486.5"_s);
    const report::ReportDocument doc = run(u"Q501001"_s, windowRequest(u"20261210000111"_s));
    ASSERT_EQ(doc.pageCount(), 1);
    for (const QString &n : {u"0"_s, u"1"_s}) {
        SCOPED_TRACE(n.toStdString());
        QString kumk, vat;
        for (int i = 0; i < 10; ++i)
            kumk += text1(doc, 0, u"qrlKumk%1_%2"_s.arg(n).arg(i));
        for (int i = 0; i < 9; ++i)
            vat += text1(doc, 0, u"qrlVat%1_%2"_s.arg(n).arg(i));
        EXPECT_EQ(kumk, u"1207715"_s);
        EXPECT_EQ(vat, u"120772"_s);
        const QString total = text1(doc, 0, u"qrlTotal"_s + n);
        EXPECT_EQ(total, u"1,328,487"_s);
        EXPECT_EQ(kumk.toLongLong() + vat.toLongLong(), QString(total).remove(u',').toLongLong());
        EXPECT_EQ(text1(doc, 0, u"qrlCredit"_s + n), u"1,328,487"_s);
    }
}

// Sides: the member left on a sales invoice with the seal at 308, the customer left on a
// purchase invoice with the seal at 626; long names on two lines; mbchk "1" prints no seal.
TEST_F(TaxInvoicePrint, SidesSealAndLongNames)
{
    storeSeal();
    ASSERT_TRUE(company.db.exec(u"update enter set esname = null, ename = 'A가나다라마바사아BCD'"
                                " where member_mid = $1"_s,
                                {company.mid}));
    invoice(u"20261210"_s, u"0001"_s, u"1"_s, u"C001"_s, 1);
    invoice(u"20261210"_s, u"0001"_s, u"0"_s, u"C001"_s, 1);

    const report::ReportDocument sales =
        run(u"Q501001"_s, windowRequest(u"20261210000111"_s, u"서울현장"_s));
    const report::ReportDocument purchase =
        run(u"Q501001"_s, windowRequest(u"20261210000101"_s, u"서울현장"_s));
    for (const QString &n : {u"0"_s, u"1"_s}) {
        EXPECT_EQ(text1(sales, 0, u"qrdLNo"_s + n), u"123-45-67890"_s);
        EXPECT_EQ(text1(sales, 0, u"qrdRNo"_s + n), u"111-11-11111"_s);
        EXPECT_EQ(text1(sales, 0, u"qrdLName"_s + n + u"a"_s), u"A가나다라마바사"_s);
        EXPECT_EQ(text1(sales, 0, u"qrdLName"_s + n + u"b"_s), u"아BCD"_s);
        EXPECT_TRUE(texts(sales, 0, u"qrdLName"_s + n).isEmpty());
        EXPECT_EQ(text1(sales, 0, u"qrdRName"_s + n), u"대한건설"_s);
        EXPECT_EQ(text1(sales, 0, u"qrlSite"_s + n), u"서울현장"_s);
        const report::PageItem *seal = item(sales, 0, u"qriSeal"_s + n);
        ASSERT_TRUE(seal);
        EXPECT_NEAR(seal->rect.left() - body.left(), 308, 0.01);

        EXPECT_EQ(text1(purchase, 0, u"qrdLNo"_s + n), u"111-11-11111"_s);
        EXPECT_EQ(text1(purchase, 0, u"qrdRNo"_s + n), u"123-45-67890"_s);
        // The right block cuts the same name at 18 bytes.
        EXPECT_EQ(text1(purchase, 0, u"qrdRName"_s + n + u"a"_s), u"A가나다라마바사아B"_s);
        EXPECT_EQ(text1(purchase, 0, u"qrdRName"_s + n + u"b"_s), u"CD"_s);
        EXPECT_TRUE(texts(purchase, 0, u"qrlSite"_s + n).isEmpty());
        const report::PageItem *right = item(purchase, 0, u"qriSeal"_s + n);
        ASSERT_TRUE(right);
        EXPECT_NEAR(right->rect.left() - body.left(), 626, 0.01);
    }

    ASSERT_TRUE(
        company.db.exec(u"update moption set mbchk = '1' where member_mid = $1"_s, {company.mid}));
    EXPECT_FALSE(item(run(u"Q501001"_s, windowRequest(u"20261210000111"_s)), 0, u"qriSeal0"_s));
}

// 청구 and 영수 move the circle of both copies; the copies' colours.
TEST_F(TaxInvoicePrint, CircleAndColours)
{
    invoice(u"20261210"_s, u"0001"_s, u"1"_s, u"C001"_s, 1);
    for (const auto &[claim, top] : {std::pair{u"0"_s, 469.0}, std::pair{u"1"_s, 449.0}}) {
        const report::ReportDocument doc =
            run(u"Q501001"_s, windowRequest(u"2026121000011"_s + claim));
        const report::PageItem *upper = item(doc, 0, u"qrsCircle0"_s);
        const report::PageItem *lower = item(doc, 0, u"qrsCircle1"_s);
        ASSERT_TRUE(upper && lower);
        EXPECT_NEAR(upper->rect.top() - body.top(), top, 0.01);
        EXPECT_NEAR(lower->rect.top() - body.top(), top + taxInvoiceCopyPitch, 0.01);
        EXPECT_EQ(item(doc, 0, u"qrlTitle0"_s)->color, QColor(220, 0, 0));
        EXPECT_EQ(item(doc, 0, u"qrsOuter0"_s)->penColor, QColor(220, 0, 0));
        EXPECT_EQ(item(doc, 0, u"qrlTitle1"_s)->color, QColor(0, 0, 200));
        EXPECT_EQ(item(doc, 0, u"qrsOuter1"_s)->penColor, QColor(0, 0, 200));
        EXPECT_EQ(item(doc, 0, u"qrdRNo0"_s)->color, QColor(Qt::black));
        EXPECT_EQ(item(doc, 0, u"qrlKumk1_9"_s)->color, QColor(Qt::black));
    }
    // No such invoice: told, nothing printed.
    MsgBoxScript script;
    EXPECT_EQ(outcome(u"Q501001"_s, windowRequest(u"20261210000911"_s)).status,
              ReportRunOutcome::NoData);
}

// A range: three invoices of two customers by date, registration number and number; the
// stored 청구/영수 and the site of each invoice; quantities keep their decimals.
TEST_F(TaxInvoicePrint, RangeOrderAndSides)
{
    invoice(u"20261211"_s, u"0001"_s, u"1"_s, u"C001"_s, 1, u"tmchk = '0', tmgubn = '2'"_s);
    invoice(u"20261210"_s, u"0002"_s, u"1"_s, u"C001"_s, 1, u"tmchk = null"_s);
    invoice(u"20261210"_s, u"0001"_s, u"1"_s, u"C002"_s, 1);
    invoice(u"20261210"_s, u"0003"_s, u"0"_s, u"C002"_s, 2);
    ASSERT_TRUE(company.db.exec(u"update taxdetail set tdqty = 2.6 where taxmast_member_mid = $1"
                                " and taxmast_tmkind = '0' and tdsno = 2"_s,
                                {company.mid}));
    chooseCustomers({u"C001"_s, u"C002"_s});
    TaxCentreStandIn centre;
    centre.choices.fromDateNo = u"202612010000"_s;
    centre.choices.toDateNo = u"202612319999"_s;
    centre.choices.linkedStatements = true;
    PrintRequest r;
    r.gsPrtCaller = u"0"_s;
    for (const QString &code : {u"Q501000"_s, u"Q501002"_s}) {
        SCOPED_TRACE(qPrintable(code));
        const report::ReportDocument doc = run(code, r, &centre);
        ASSERT_EQ(doc.pageCount(), 3);
        QStringList order;
        for (int p = 0; p < 3; ++p)
            order << text1(doc, p, u"qrlDay0"_s) + u'/' + text1(doc, p, u"qrdRNo0"_s);
        EXPECT_EQ(order,
                  (QStringList{u"10/111-11-11111"_s, u"10/222-22-22222"_s, u"11/111-11-11111"_s}));
        // tmchk null and "1" circle 영수, "0" 청구; tmgubn "2" prints like any other.
        EXPECT_NEAR(item(doc, 0, u"qrsCircle0"_s)->rect.top() - body.top(), 449, 0.01);
        EXPECT_NEAR(item(doc, 2, u"qrsCircle0"_s)->rect.top() - body.top(), 469, 0.01);
        EXPECT_EQ(text1(doc, 2, u"qr12"_s), u"자재1"_s);
    }

    // 매입: the customer in the left blocks, decimals kept, no statements.
    centre.choices.purchaseSide = true;
    const report::ReportDocument bought = run(u"Q501000"_s, r, &centre);
    ASSERT_EQ(bought.pageCount(), 1);
    EXPECT_EQ(text1(bought, 0, u"qrdLNo0"_s), u"222-22-22222"_s);
    EXPECT_EQ(text1(bought, 0, u"qrdRNo1"_s), u"123-45-67890"_s);
    EXPECT_EQ(text1(bought, 0, u"qr24"_s), u"2.6"_s);

    // No chosen customer: the empty-range message.
    ASSERT_TRUE(company.db.exec(u"delete from tm_customer where tm_mid = $1"_s, {company.mid}));
    MsgBoxScript script;
    EXPECT_EQ(outcome(u"Q501000"_s, r, &centre).status, ReportRunOutcome::NoData);
    EXPECT_EQ(script.texts(), QStringList{u"지정된 범위안에 출력할 내용이 없습니다."_s});
}

// Linked statements after a sales invoice: A4 with the full head first and blank rows down to
// the totals, the short head on a second page; half pages a sheet per ten lines.
TEST_F(TaxInvoicePrint, LinkedStatementsFollowTheirInvoice)
{
    invoice(u"20261210"_s, u"0001"_s, u"1"_s, u"C001"_s, 1,
            u"tmkumk = 1000000, tmvat = 100000,"
            " tmtkumk = 1100000"_s);
    invoice(u"20261212"_s, u"0001"_s, u"1"_s, u"C001"_s, 1);
    linkedStatement(u"20261201"_s, u"0001"_s, 8, u"20261210"_s, u"0001"_s, u"첫째 말"_s);
    linkedStatement(u"20261202"_s, u"0001"_s, 4, u"20261210"_s, u"0001"_s, u"둘째 말"_s);
    linkedStatement(u"20261203"_s, u"0001"_s, 40, u"20261212"_s, u"0001"_s);
    chooseCustomers({u"C001"_s});
    TaxCentreStandIn centre;
    centre.choices.fromDateNo = u"202612010000"_s;
    centre.choices.toDateNo = u"202612319999"_s;
    centre.choices.linkedStatements = true;
    PrintRequest r;
    r.gsPrtCaller = u"0"_s;
    r.gsPrtCopyKind = u"0"_s;

    const report::ReportDocument a4 = run(u"Q501000"_s, r, &centre);
    // Invoice, its statements (12 lines), invoice, its statement of 40 lines on two pages.
    ASSERT_EQ(a4.pageCount(), 5);
    EXPECT_TRUE(band(a4, 0, u"QRBand1"_s));
    EXPECT_FALSE(band(a4, 0, u"ColumnHeaderBand1"_s));
    EXPECT_TRUE(band(a4, 1, u"ColumnHeaderBand1"_s));
    EXPECT_EQ(bandCount(a4, 1, u"QRSubDetail1"_s), 12);
    EXPECT_EQ(text1(a4, 1, u"qrlAmount"_s), u"합계금액 :  일금 일백일십만원정 (￦1,100,000)"_s);
    EXPECT_EQ(text1(a4, 1, u"qrlCopy"_s), u"(공급받는자용)"_s);
    EXPECT_EQ(text1(a4, 1, u"qrlBlankMarker"_s), statementBlankMarker);
    EXPECT_EQ(text1(a4, 1, u"qrlSumValue2"_s), u"1,100,000"_s);
    EXPECT_EQ(text1(a4, 1, u"qrdRefer"_s), u"첫째 말 둘째 말"_s);
    EXPECT_EQ(texts(a4, 1, u"qrdDay"_s), (QStringList{u"12/01"_s, u"12/02"_s}));
    EXPECT_TRUE(band(a4, 2, u"QRBand1"_s));
    EXPECT_TRUE(band(a4, 3, u"ColumnHeaderBand1"_s));
    EXPECT_FALSE(band(a4, 3, u"groupFooterBand1"_s));
    EXPECT_TRUE(band(a4, 4, u"ColumnHeaderBand1Short"_s));
    EXPECT_FALSE(band(a4, 4, u"ColumnHeaderBand1"_s));
    EXPECT_EQ(bandCount(a4, 3, u"QRSubDetail1"_s) + bandCount(a4, 4, u"QRSubDetail1"_s), 40);
    EXPECT_TRUE(band(a4, 4, u"groupFooterBand1"_s));

    const report::ReportDocument half = run(u"Q501002"_s, r, &centre);
    // Invoice, two sheets (10 + 2 lines), invoice, four sheets of its 40 lines.
    ASSERT_EQ(half.pageCount(), 8);
    EXPECT_EQ(text1(half, 1, u"qrlL0_0_0"_s), u"12/01"_s);
    EXPECT_EQ(text1(half, 1, u"qrlL1_8_0"_s), u"12/02"_s);
    EXPECT_TRUE(texts(half, 1, u"qrlTkumk"_s).isEmpty());
    EXPECT_EQ(text1(half, 2, u"qrlL0_1_1"_s), u"시멘트"_s);
    EXPECT_TRUE(texts(half, 2, u"qrlL0_2_1"_s).isEmpty());
    EXPECT_EQ(text1(half, 2, u"qrlTkumk1"_s), u"1,100,000"_s);
    EXPECT_EQ(text1(half, 2, u"qrdRefer0"_s), u"첫째 말 둘째 말"_s);
    EXPECT_EQ(text1(half, 2, u"qrlNumber0"_s), u"번호 : 0001"_s);

    // Statements off: one page per invoice.
    centre.choices.linkedStatements = false;
    EXPECT_EQ(run(u"Q501000"_s, r, &centre).pageCount(), 2);
}

// The golden invoice in PDF: each digit centred in its box, key texts in their blocks, the
// lower copy one pitch below the upper; the texts of both copies as stored.
TEST_F(TaxInvoicePrint, PdfPlacementAndGoldenText)
{
    invoice(u"20261210"_s, u"0001"_s, u"1"_s, u"C001"_s, 6,
            u"tmkumk = 1234000, tmvat = 123400,"
            " tmtkumk = 1357400"_s);
    const report::ReportDocument doc =
        run(u"Q501001"_s, windowRequest(u"20261210000111"_s, u"서울현장"_s));
    ASSERT_EQ(doc.pageCount(), 1);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"invoice.pdf"_s);
    ASSERT_TRUE(report::PdfExport::write(doc, file));
    const QList<test::PdfWord> words = test::pdfWords(file, 1);
    ASSERT_FALSE(words.isEmpty());
    const qreal pt = 3.0 / 4.0;   // points per layout unit

    // The words inside a layout box of the page model.
    auto wordsIn = [&](const QRectF &units) {
        const QRectF box(units.left() * pt, units.top() * pt, units.width() * pt,
                         units.height() * pt);
        QList<test::PdfWord> in;
        for (const test::PdfWord &w : words)
            if (box.contains(w.box.center()))
                in << w;
        return in;
    };
    for (const QString &n : {u"0"_s, u"1"_s}) {
        for (const QString &kind : {u"qrlKumk%1_%2"_s, u"qrlVat%1_%2"_s}) {
            for (int i = 0; i < 10; ++i) {
                const report::PageItem *digit = item(doc, 0, kind.arg(n).arg(i));
                if (!digit)
                    continue;   // a blank box
                const QList<test::PdfWord> in = wordsIn(digit->rect);
                ASSERT_EQ(in.size(), 1) << qPrintable(kind.arg(n).arg(i));
                EXPECT_EQ(in[0].text, digit->lines.join(QString()));
                EXPECT_NEAR(in[0].box.center().x(), digit->rect.center().x() * pt, 1.0)
                    << qPrintable(kind.arg(n).arg(i));
            }
        }
    }
    // Title, copy captions and registration numbers in their blocks.
    const qreal top = body.top(), left = body.left();
    auto textIn = [&](const QRectF &copyBox, int copy) {
        // In reading order: by line, then from the left.
        QList<test::PdfWord> in =
            wordsIn(copyBox.translated(left, top + copy * taxInvoiceCopyPitch));
        std::sort(in.begin(), in.end(), [](const test::PdfWord &a, const test::PdfWord &b) {
            if (std::abs(a.box.top() - b.box.top()) > 2)
                return a.box.top() < b.box.top();
            return a.box.left() < b.box.left();
        });
        QStringList t;
        for (const test::PdfWord &w : in)
            t << w.text;
        return t.join(QString());
    };
    for (int copy = 0; copy < 2; ++copy) {
        EXPECT_EQ(textIn(QRectF(0, 14, 245, 50), copy), u"세금계산서"_s);
        EXPECT_EQ(textIn(QRectF(265, 14, 110, 50), copy),
                  copy == 0 ? u"공급자보관용"_s : u"공급받는자보관용"_s);
        EXPECT_TRUE(textIn(QRectF(0, 64, 359, 36), copy).contains(u"123-45-67890"_s));
        EXPECT_TRUE(textIn(QRectF(359, 64, 359, 36), copy).contains(u"111-11-11111"_s));
    }
    // Each key text of the lower copy lies one copy pitch below its twin.
    for (const QString &key : {u"123-45-67890"_s, u"111-11-11111"_s, u"190mmX134mm"_s, u"자재4外"_s,
                               u"15,000"_s, u"서울현장"_s}) {
        QList<qreal> tops;
        for (const test::PdfWord &w : words)
            if (w.text == key)
                tops << w.box.top();
        ASSERT_EQ(tops.size(), 2) << qPrintable(key);
        EXPECT_NEAR(tops[1] - tops[0], taxInvoiceCopyPitch * pt, 1.0) << qPrintable(key);
    }

    // Golden text of both copies, from the page model.
    const QString golden = doc.pageText(0).join(u'\n') + u'\n';
    const QString path =
        qEnvironmentVariable("KORVO_SOURCE_DIR") + u"/tests/reports/fixtures/taxinvoice.txt"_s;
    QFile f(path);
    if (qEnvironmentVariableIsSet("KORVO_UPDATE_FIXTURES")) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(golden.toUtf8());
    } else {
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
        EXPECT_EQ(golden.toStdString(), QString::fromUtf8(f.readAll()).toStdString());
    }
}

}   // namespace
}   // namespace korvo
