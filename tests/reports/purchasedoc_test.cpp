// The purchase-order and request-for-quotation prints on the company's server, run through the
// report runner: the order's marks, unit prices, stored tax and supplier block; orders of two
// warehouses from the centre; a request to three recipients as three documents.
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "tests/reports/print_fixture.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class DocCentre final : public QObject, public ReportCentre, public ReportCentreInput
{
public:
    ReportCentreChoices choices;
    ReportCentreSettings settings;
    ReportCentreSettings reportCentreSettings() const override { return settings; }
    ReportCentreChoices reportCentreChoices() const override { return choices; }
};

class PurchaseDoc : public test::PrintTest
{
protected:
    void SetUp() override
    {
        test::PrintTest::SetUp();
        FormRegistry forms;
        registerReportForms(forms);
    }

    // An order of C001 in warehouse `scode` with `lines` lines (line n: quantity n, amount
    // n × 100), its stored tax and the supplier's contact.
    void order(const QString &scode, const QString &date, const QString &no, int lines,
               const QString &vat = u"0"_s)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into ordmast (site_member_mid, site_scode, omdate, omno, omccode, omchk, "
            "omman, omcman, omsdate, omvat, omtkumk, omrefer1, stsetcon_stsecode) values ($1, $2, "
            "$3, $4, 'C001', '3', '김담당', '최수신', '20261225', $5::numeric, 0, '오전 납품', "
            "'001')"_s,
            {company.mid, scode, date, no, vat}))
            << qPrintable(company.db.error());
        for (int n = 1; n <= lines; ++n)
            ASSERT_TRUE(company.db.exec(
                u"insert into orddetail (ordmast_site_member_mid, ordmast_site_scode, "
                "ordmast_omdate, ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty, "
                "odupr, odkumk, odchk) values ($1, $2, $3, $4, $5::numeric, $5::numeric, "
                "'000000000001', '000', $5::numeric, 100, $5::numeric * 100, '0')"_s,
                {company.mid, scode, date, no, QString::number(n)}))
                << qPrintable(company.db.error());
    }

    // The order $$$$/20261210/0001 of C001 printed from its window.
    static PrintRequest windowRequest()
    {
        PrintRequest r;
        r.gsPrtCaller = u"1"_s;
        r.gsPrtDateNo = u"202612100001"_s;
        r.gsPrtScode = u"$$$$"_s;
        r.gsPrtCcode = u"C001"_s;
        r.gsPrtDate = u"20261214"_s;
        return r;
    }

    report::ReportDocument run(const QString &code, const PrintRequest &r, QObject *owner = nullptr)
    {
        ReportRunOutcome out =
            pReportRun(company.ctx, r, code == u"Q301000"_s ? u"발주서"_s : u"견적의뢰서"_s, code,
                       u"qrpt"_s + code, u"qbndPHead"_s, u"qbndPFoot"_s, owner, 2);
        EXPECT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
        return out.document ? *out.document : report::ReportDocument();
    }

    // The text of an item in the n-th band of that name on a page ("" when it printed none).
    static QString inBand(const report::ReportDocument &doc, int page, const QString &bandName,
                          int n, const QString &item)
    {
        const report::ReportPage &pg = doc.pages.value(page);
        int seen = 0;
        for (const report::PageBand &b : pg.bands) {
            if (b.name != bandName || seen++ != n)
                continue;
            for (int i = b.firstItem; i < b.firstItem + b.itemCount; ++i)
                if (pg.items[i].name.compare(item, Qt::CaseInsensitive) == 0)
                    return pg.items[i].lines.join(u'\n');
            return {};
        }
        return u"<no band>"_s;
    }
};

// One received line prints without the mark; the unit price is amount ÷ quantity and empty for
// quantity 0; the total adds the lines, the tax is the stored one; the supplier's block.
TEST_F(PurchaseDoc, OrderLinesMarksPricesAndClosingBlock)
{
    order(u"$$$$"_s, u"20261210"_s, u"0001"_s, 3, u"171"_s);
    ASSERT_TRUE(company.db.exec(
        u"update orddetail set odqty = case odsno when 1 then 3 when 3 then 0 else odqty end, "
        "odkumk = case odsno when 1 then 1000 when 3 then 500 else odkumk end, "
        "odchk = case odsno when 2 then '1' else '0' end "
        "where ordmast_site_member_mid = $1"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(u"update ordmast set omtkumk = 1871 where site_member_mid = $1"_s,
                                {company.mid}));
    const PrintRequest r = windowRequest();
    struct Phone
    {
        const char16_t *area, *tel, *shown;
    };
    const Phone phones[] = {{u"02", u"555-1234", u"02)555-1234"},
                            {u"", u"555-1234", u"555-1234"},
                            {u"02", u"", u""}};
    for (const Phone &p : phones) {
        SCOPED_TRACE(QString::fromUtf16(p.shown).toStdString());
        ASSERT_TRUE(
            company.db.exec(u"update customer set ddd_ddno = nullif($2, ''), ctel = nullif($3, '') "
                            "where member_mid = $1 and ccode = 'C001'"_s,
                            {company.mid, QString::fromUtf16(p.area), QString::fromUtf16(p.tel)}));
        const report::ReportDocument doc = run(u"Q301000"_s, r);
        ASSERT_EQ(doc.pageCount(), 1);
        const QString shown = QString::fromUtf16(p.shown);
        EXPECT_EQ(texts(doc, 0, u"qrdR_ctel"_s),
                  shown.isEmpty() ? QStringList() : QStringList{shown});
    }
    const report::ReportDocument doc = run(u"Q301000"_s, r);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString marks[] = {u"√"_s, QString(), u"√"_s};
    const QString prices[] = {u"333"_s, u"100"_s, QString()};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(inBand(doc, 0, u"DetailBand1"_s, n, u"qrdMark"_s), marks[n]);
        EXPECT_EQ(inBand(doc, 0, u"DetailBand1"_s, n, u"qrdupr"_s), prices[n]);
    }
    EXPECT_EQ(inBand(doc, 0, u"DetailBand1"_s, 2, u"qrdkumk"_s), u"500"_s);
    EXPECT_EQ(texts(doc, 0, u"qrlTotal"_s), QStringList{u"1,700"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlVat"_s), QStringList{u"( VAT : 171 )"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdtkumk"_s), QStringList{u"1,871"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdcname"_s), QStringList{u"대한건설"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdymd"_s), QStringList{u"2026년 12월 10일"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdsdate"_s), QStringList{u"2026년 12월 25일"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdstsename"_s), QStringList{u"현금"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdRefer"_s), QStringList{u"오전 납품"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdL_ename"_s), QStringList{u"시험건자재"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdL_man"_s), QStringList{u"김담당"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdR_cno"_s), QStringList{u"111-11-11111"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdR_cman"_s), QStringList{u"최수신"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlPartyL"_s), QStringList{u"수신처"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlClosing"_s),
              QStringList{u"상기와 같이 발주하오니 납기준수하여 입고바랍니다."_s});
    EXPECT_EQ(texts(doc, 0, u"qrlPrintDate"_s), QStringList{u"2026년 12월 14일"_s});
    EXPECT_TRUE(band(doc, 0, u"qbndPHead"_s));
}

// Lines of half a won (7.5, 7.5 and 1): each prints as its whole-won share of the order's
// total, so that the lines add up to the printed total; the tax is the stored one, whole, and
// the head's amount the two together.
TEST_F(PurchaseDoc, HalfWonLinesAddUpToThePrintedTotal)
{
    order(u"$$$$"_s, u"20261210"_s, u"0001"_s, 3, u"1.45"_s);
    ASSERT_TRUE(company.db.exec(u"update orddetail set odkumk = case odsno when 3 then 1 else 7.5 "
                                "end where ordmast_site_member_mid = $1"_s,
                                {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"update ordmast set omkumk = 16, omtkumk = 17.45 where site_member_mid = $1"_s,
        {company.mid}));
    const PrintRequest r = windowRequest();
    const report::ReportDocument doc = run(u"Q301000"_s, r);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(doc, 0, u"qrdkumk"_s), QStringList({u"8"_s, u"7"_s, u"1"_s}));
    EXPECT_EQ(texts(doc, 0, u"qrlTotal"_s), QStringList{u"16"_s});
    EXPECT_EQ(texts(doc, 0, u"qrlVat"_s), QStringList{u"( VAT : 1 )"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdtkumk"_s), QStringList{u"17"_s});
}

// A line's remark as long as its field holds (40 characters of Hangul) prints every character
// inside its cell of the order.
TEST_F(PurchaseDoc, ALongLineRemarkPrintsWholeInItsCell)
{
    const QString remark =
        u"가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노도로모보소오조초코토"_s;
    order(u"$$$$"_s, u"20261210"_s, u"0001"_s, 1);
    ASSERT_TRUE(
        company.db.exec(u"update orddetail set odremark = $2 where ordmast_site_member_mid = $1"_s,
                        {company.mid, remark}));
    const report::ReportDocument doc = run(u"Q301000"_s, windowRequest());
    const report::PageItem *cell = item(doc, 0, u"qrdremark"_s);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->cut);
    EXPECT_EQ(cell->lines.join(QString()), remark);
}

// From the centre: orders of two warehouses, each on a new page, by warehouse, date and number.
TEST_F(PurchaseDoc, CentreOrdersOfTwoWarehouses)
{
    order(u"W2"_s, u"20261210"_s, u"0001"_s, 1);
    order(u"$$$$"_s, u"20261211"_s, u"0001"_s, 2);
    order(u"$$$$"_s, u"20261210"_s, u"0002"_s, 1);
    order(u"$$$$"_s, u"20261231"_s, u"0001"_s, 1);   // outside the period
    ASSERT_TRUE(company.db.exec(
        u"insert into tm_site (tm_mid, tm_uid, scode, tm_chk) values ($1, 'U1', '$$$$', '0'), "
        "($1, 'U1', 'W2', '0')"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk) values ($1, 'U1', 'C001', '0')"_s,
        {company.mid}));
    DocCentre centre;
    centre.choices = ReportCentreChoices();
    centre.choices.fromDateNo = u"202612010001"_s;
    centre.choices.toDateNo = u"202612209999"_s;
    centre.choices.siteNameInRemark = true;
    centre.settings.printDate = u"20261220"_s;
    centre.settings.line1 = {true, {u"담당"_s, u"과장"_s}};
    centre.settings.signFirstPageOnly = true;
    PrintRequest r;
    r.gsPrtCaller = u"0"_s;
    const report::ReportDocument doc = run(u"Q301000"_s, r, &centre);
    ASSERT_EQ(doc.pageCount(), 3);
    const QString warehouses[] = {u"본사창고  $$$$"_s, u"본사창고  $$$$"_s, u"제2창고  W2"_s};
    const QString dates[] = {u"2026년 12월 10일"_s, u"2026년 12월 11일"_s, u"2026년 12월 10일"_s};
    const QString numbers[] = {u"0002"_s, u"0001"_s, u"0001"_s};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(texts(doc, p, u"qrdwhname"_s), QStringList{warehouses[p]});
        EXPECT_EQ(texts(doc, p, u"qrdymd"_s), QStringList{dates[p]});
        EXPECT_EQ(texts(doc, p, u"qrdno1"_s), QStringList{numbers[p]});
        EXPECT_EQ(bandCount(doc, p, u"QRBand1"_s), 1);
        EXPECT_EQ(texts(doc, p, u"qrlPrintDate"_s), QStringList{u"2026년 12월 20일"_s});
    }
    EXPECT_EQ(bandCount(doc, 1, u"DetailBand1"_s), 2);
    // "첫 장만 결재선 표시": the approval boxes on the first page only.
    EXPECT_TRUE(item(doc, 0, u"qlblSign01"_s));
    EXPECT_FALSE(item(doc, 1, u"qlblSign01"_s));
    EXPECT_EQ(texts(doc, 1, u"qlblTitle"_s), texts(doc, 0, u"qlblTitle"_s));
}

// A query that fails (here: no connection) is told as a failure, not as an empty range.
TEST_F(PurchaseDoc, FailedQueryIsAnError)
{
    company.ctx.SQLConnection.close();
    PrintRequest r;
    r.gsPrtCaller = u"1"_s;
    r.gsPrtDateNo = u"202612100001"_s;
    r.gsPrtScode = u"$$$$"_s;
    r.gsPrtCcode = u"C001"_s;
    for (const QString &code : {u"Q202000"_s, u"Q301000"_s, u"Q302000"_s, u"Q203000"_s}) {
        SCOPED_TRACE(code.toStdString());
        MsgBoxScript script;
        const ReportRunOutcome out = pReportRun(company.ctx, r, code, code, u"qrpt"_s + code,
                                                u"qbndPHead"_s, u"qbndPFoot"_s, nullptr, 2);
        EXPECT_EQ(out.status, ReportRunOutcome::QueryFailed);
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].startsWith(u"출력할 자료를 읽지 못했습니다."_s));
    }
}

// A request sent to three recipients: a document each, addressed to it in the head and in the
// right-hand block; a recipient missing from the customer list prints its code.
TEST_F(PurchaseDoc, RequestPrintsADocumentPerRecipient)
{
    document(7, u"20261210"_s, u"0001"_s, 2, u"메모"_s);
    ASSERT_TRUE(company.db.exec(
        u"update favmast set fmtitle = '철근 견적', fmman = '김담당', fmsdate = '20261220', "
        "fmrefer1 = '야간 납품' where member_mid = $1"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into assest (aefmid, aescode, aedate, aeno, aeccode, aechk) values "
        "($1, '$$$$', '20261210', '0001', 'C002', '0'), ($1, '$$$$', '20261210', '0001', "
        "'C001', '0'), ($1, '$$$$', '20261210', '0001', 'C999', '0')"_s,
        {company.mid}))
        << qPrintable(company.db.error());
    PrintRequest r;
    r.gsPrtCaller = u"1"_s;
    r.gsPrtDateNo = u"202612100001"_s;
    r.gsPrtScode = u"$$$$"_s;
    const report::ReportDocument doc = run(u"Q302000"_s, r);
    ASSERT_EQ(doc.pageCount(), 3);
    const QString names[] = {u"대한건설"_s, u"한빛상사"_s, u"C999"_s};
    const QString numbers[] = {u"111-11-11111"_s, u"222-22-22222"_s, QString()};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(texts(doc, p, u"qrdcname"_s), QStringList{names[p]});
        EXPECT_EQ(texts(doc, p, u"qrdR_cname"_s), QStringList{names[p]});
        EXPECT_EQ(texts(doc, p, u"qrdR_cno"_s),
                  numbers[p].isEmpty() ? QStringList() : QStringList{numbers[p]});
        EXPECT_EQ(texts(doc, p, u"qrdL_ename"_s), QStringList{u"시험건자재"_s});
        EXPECT_EQ(texts(doc, p, u"qrdwhname"_s), QStringList{u"본사창고  [ $$$$ ]"_s});
        EXPECT_EQ(texts(doc, p, u"qrdtitle"_s), QStringList{u"철근 견적"_s});
        EXPECT_EQ(texts(doc, p, u"qrdqty"_s), QStringList({u"1"_s, u"2"_s}));
        EXPECT_EQ(texts(doc, p, u"qrlPartyR"_s), QStringList{u"을"_s});
        EXPECT_EQ(texts(doc, p, u"qrlClosing"_s), QStringList{u"상기와 같이 견적 의뢰합니다."_s});
    }
    EXPECT_EQ(texts(doc, 0, u"qrdR_cman"_s), QStringList{u"박현장"_s});
}

}   // namespace
}   // namespace korvo
