// The slip print on the company's server: every kind it takes, a request for quotation to
// several recipients, the approval lines on every page in their order, and the refusals.
#include "app/core/slipkind.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportunits.h"
#include "platform/ui/msgbox.h"
#include "reports/slipprint.h"
#include "reports/slipprint_kinds.h"
#include "tests/reports/print_fixture.h"
#include "tests/support/pdftext.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class SlipPrint : public test::PrintTest
{
protected:
    PrintRequest request(int kind, const QString &dateNo)
    {
        PrintRequest r;
        r.gsPrtKind = QString::number(kind);
        r.gsPrtScode = kind == 8 ? QString() : u"$$$$"_s;
        r.gsPrtSname = kind == 8 ? QString() : u"본사창고"_s;
        r.gsPrtCname = (kind == 17 || kind == 18 || kind == 7) ? QString() : u"대한건설"_s;
        r.gsPrtDateNo = dateNo;
        r.gsPrtSort = u"0"_s;
        return r;
    }

    report::ReportDocument print(const PrintRequest &r)
    {
        auto doc = slipPrintDocument(company.ctx, r);
        EXPECT_TRUE(doc.ok()) << qPrintable(doc.error().text());
        return doc.ok() ? doc.value() : report::ReportDocument();
    }
};

// Each kind: its closing word, its title (an option row, or the catalogue's name without one),
// prices or 0, and the warehouse and customer lines.
TEST_F(SlipPrint, EveryKindPrintsItsDocument)
{
    // Only the statement has an option row.
    ASSERT_TRUE(company.db.exec(u"insert into rptoptions (member_mid, rptinfo_ricode, rotitle, "
                                "roisono, ropsize, roposiso) values ($1, '207000', '우리 납품서', "
                                "'ISO-9001', 'A4', '2')"_s,
                                {company.mid}));
    struct Case
    {
        int kind;
        QString word, title, amount, warehouse, customer;
        bool low;   // warehouse line in the customer line's place
    } cases[] = {
        {7, u"견적의뢰"_s, u"견적의뢰전표"_s, u"0"_s, u"창    고 : 본사창고"_s,
         u"거 래 처 : 대한건설"_s, false},
        {8, u"견적발송"_s, u"견적전표"_s, u"300"_s, QString(), u"거 래 처 : 대한건설/서울현장"_s,
         false},
        {11, u"발주"_s, u"발주전표"_s, u"300"_s, u"창    고 : 본사창고"_s, u"거 래 처 : 대한건설"_s,
         false},
        {12, u"납품"_s, u"우리 납품서"_s, u"300"_s, u"창    고 : 본사창고"_s,
         u"거 래 처 : 대한건설/서울현장"_s, false},
        {13, u"입고"_s, u"입고전표"_s, u"300"_s, u"창    고 : 본사창고"_s, u"거 래 처 : 대한건설"_s,
         false},
        {14, u"반품출고"_s, u"반품출고전표"_s, u"300"_s, u"창    고 : 본사창고"_s,
         u"거 래 처 : 대한건설/서울현장"_s, false},
        {15, u"반품입고"_s, u"반품입고전표"_s, u"300"_s, u"창    고 : 본사창고"_s,
         u"거 래 처 : 대한건설/서울현장"_s, false},
        {17, u"폐기"_s, u"폐기전표"_s, u"300"_s, u"창    고 : 본사창고"_s, QString(), true},
        {18, u"파손"_s, u"파손전표"_s, u"300"_s, u"창    고 : 본사창고"_s, QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        document(c.kind, u"20261210"_s, u"0001"_s, 2);
        if (c.kind == 7) {
            ASSERT_TRUE(
                company.db.exec(u"insert into assest (aefmid, aescode, aedate, aeno, aeccode) "
                                "values ($1, '$$$$', '20261210', '0001', 'C001')"_s,
                                {company.mid}));
        }
        PrintRequest r = request(c.kind, u"202612100001"_s);
        if (c.kind == 8 || c.kind == 12 || c.kind == 14 || c.kind == 15) {
            r.gsPrtSiteCode = u"S01"_s;   // not the document's: the key finds it all the same
            r.gsPrtSiteName = u"서울현장"_s;
        }
        const report::ReportDocument doc = print(r);
        ASSERT_EQ(doc.pageCount(), 1);
        const SlipPrintKind *k = slipPrintKind(c.kind);
        ASSERT_TRUE(k);
        EXPECT_EQ(texts(doc, 0, u"qlblBottom"_s), QStringList{slipPrintClosing(*k)});
        EXPECT_EQ(slipPrintClosing(*k), u"상기와 같이 ["_s + c.word + u"] 합니다."_s);
        EXPECT_EQ(texts(doc, 0, u"qlblTitle"_s), QStringList{c.title});
        EXPECT_EQ(texts(doc, 0, u"qlblYYYYMMDD"_s), QStringList{u"2026년 12월 10일  [ 0001 ]"_s});
        // Two lines: amounts 100 and 200, the total 300 (0 for a request for quotation).
        EXPECT_EQ(texts(doc, 0, u"QRDBText6"_s), c.amount == u"0"_s
                                                     ? QStringList({u"0"_s, u"0"_s})
                                                     : QStringList({u"100"_s, u"200"_s}));
        EXPECT_EQ(texts(doc, 0, u"QRExpr1"_s),
                  c.amount == u"0"_s ? QStringList() : QStringList{c.amount});
        EXPECT_EQ(texts(doc, 0, u"QRLabel2"_s), QStringList{u"머리말"_s});
        EXPECT_EQ(texts(doc, 0, u"qlblPrintDate"_s), QStringList{u"2026.12.13"_s});
        EXPECT_EQ(texts(doc, 0, u"qlblSname"_s),
                  c.warehouse.isEmpty() ? QStringList() : QStringList{c.warehouse});
        EXPECT_EQ(texts(doc, 0, u"qlblCname"_s),
                  c.customer.isEmpty() ? QStringList() : QStringList{c.customer});
        if (c.low) {
            const report::PageItem *s = item(doc, 0, u"qlblSname"_s);
            ASSERT_TRUE(s);
            EXPECT_NEAR(s->rect.top() - doc.page.body().top(), 127, 0.5);
        }
        if (c.kind == 12) {
            EXPECT_EQ(texts(doc, 0, u"qlblIso"_s), QStringList{u"ISO-9001"_s});
            const report::PageItem *iso = item(doc, 0, u"qlblIso"_s);
            ASSERT_TRUE(iso);
            // Position "2": at the right of the foot.
            EXPECT_GT(iso->rect.left(), doc.page.body().center().x());
        }
    }
}

// A material missing from the member's list still prints, under its code.
TEST_F(SlipPrint, LinesWithoutMaterialPrintTheirCode)
{
    document(13, u"20261210"_s, u"0001"_s, 1);
    ASSERT_TRUE(company.db.exec(u"update wardetail set stitem_stcode = '999999999999' "
                                "where warmast_site_member_mid = $1"_s,
                                {company.mid}));
    const report::ReportDocument doc = print(request(13, u"202612100001"_s));
    EXPECT_EQ(texts(doc, 0, u"QRDBText1"_s), QStringList{u"999999999999"_s});
}

// A request for quotation to three recipients: a page each, under its recipient, all lines.
TEST_F(SlipPrint, RequestForQuotationPrintsAPagePerRecipient)
{
    document(7, u"20261210"_s, u"0002"_s, 3);
    ASSERT_TRUE(company.db.exec(
        u"insert into assest (aefmid, aescode, aedate, aeno, aeccode) values "
        "($1, '$$$$', '20261210', '0002', 'C001'), ($1, '$$$$', '20261210', '0002', 'C002'), "
        "($1, '$$$$', '20261210', '0002', 'C009')"_s,
        {company.mid}));
    const report::ReportDocument doc = print(request(7, u"202612100002"_s));
    ASSERT_EQ(doc.pageCount(), 3);
    const QString recipients[] = {u"대한건설"_s, u"한빛상사"_s, u"C009"_s};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(texts(doc, p, u"qlblCname"_s), QStringList{u"거 래 처 : "_s + recipients[p]});
        EXPECT_EQ(texts(doc, p, u"QRDBText4"_s), QStringList({u"1"_s, u"2"_s, u"3"_s}));
        EXPECT_EQ(texts(doc, p, u"QRDBText5"_s), QStringList({u"0"_s, u"0"_s, u"0"_s}));
        EXPECT_EQ(texts(doc, p, u"qlblBottom"_s).size(), 1);
    }
}

// Two approval lines, their approvers in sdseq order (written in another order), on both pages
// of a long slip; the head grows below the boxes.
TEST_F(SlipPrint, ApprovalsPrintOnEveryPageInTheirOrder)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into sign (member_mid, sicode, siname, sicuse) values ($1, '001', '내부', '0'), "
        "($1, '002', '외부', '0')"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into signdetail (sign_member_mid, sign_sicode, sdseq, sdname) values "
        "($1, '001', 3, '사장'), ($1, '001', 1, '담당'), ($1, '001', 2, '과장'), "
        "($1, '002', 2, '이사'), ($1, '002', 1, '부장대리')"_s,
        {company.mid}));
    ASSERT_TRUE(
        company.db.exec(u"insert into rptoptions (member_mid, rptinfo_ricode, rotitle, "
                        "rosicode1, rosicode2) values ($1, '310010', '입고', '001', '002')"_s,
                        {company.mid}));
    document(13, u"20261210"_s, u"0001"_s, 30);
    const report::ReportDocument doc = print(request(13, u"202612100001"_s));
    ASSERT_EQ(doc.pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(texts(doc, p, u"qlblSign010"_s), QStringList{u"담당"_s});
        EXPECT_EQ(texts(doc, p, u"qlblSign011"_s), QStringList{u"과장"_s});
        EXPECT_EQ(texts(doc, p, u"qlblSign012"_s), QStringList{u"사장"_s});
        EXPECT_EQ(texts(doc, p, u"qlblSign110"_s), QStringList{u"부장대리"_s});
        EXPECT_EQ(texts(doc, p, u"qlblSign111"_s), QStringList{u"이사"_s});
        // A name of 8 bytes prints small.
        EXPECT_EQ(item(doc, p, u"qlblSign110"_s)->font.size, 7);
        EXPECT_EQ(item(doc, p, u"qlblSign010"_s)->font.size, 9);
        const report::PageBand *head = band(doc, p, u"qbndPHead"_s);
        ASSERT_TRUE(head);
        EXPECT_NEAR(head->height, 163, 0.5);
        // The design lines moved down with the band.
        EXPECT_NEAR(item(doc, p, u"qlblSname"_s)->rect.top() - head->top, 116 + 19, 0.5);
    }
    // The total once, after the last line.
    EXPECT_TRUE(texts(doc, 0, u"QRExpr1"_s).isEmpty());
    EXPECT_EQ(texts(doc, 1, u"QRExpr1"_s), QStringList{u"46,500"_s});
}

// Lines of half a won: each prints as its whole-won share of the document's total, so that the
// printed lines add up to the printed total (7.5 + 7.5 + 1 prints 8 + 7 + 1 under 16).
TEST_F(SlipPrint, HalfWonLinesAddUpToThePrintedTotal)
{
    for (int kind : {12, 11, 13, 14, 15, 17}) {
        SCOPED_TRACE(kind);
        const SlipKind &k = *slipKind(kind);
        document(kind, u"20261210"_s, u"0001"_s, 3);
        ASSERT_TRUE(company.db.exec(u"update "_s + k.lineTable + u" set "_s + k.amount
                                        + u" = case "_s + k.lineNo
                                        + u" when 3 then 1 else 7.5 end where "_s + k.lineKey[0]
                                        + u" = $1"_s,
                                    {company.mid}))
            << qPrintable(company.db.error());
        const report::ReportDocument doc = print(request(kind, u"202612100001"_s));
        EXPECT_EQ(texts(doc, 0, u"QRDBText6"_s), QStringList({u"8"_s, u"7"_s, u"1"_s}));
        EXPECT_EQ(texts(doc, 0, u"QRExpr1"_s), QStringList{u"16"_s});
        ASSERT_TRUE(company.db.exec(u"delete from "_s + k.lineTable + u" where "_s + k.lineKey[0]
                                        + u" = $1"_s,
                                    {company.mid}));
        ASSERT_TRUE(company.db.exec(u"delete from "_s + k.headerTable + u" where "_s
                                        + k.headerKey[0] + u" = $1"_s,
                                    {company.mid}));
    }
}

// Lines by material name when asked; input order otherwise.
TEST_F(SlipPrint, LineOrderFollowsTheRequest)
{
    document(11, u"20261210"_s, u"0001"_s, 0);
    ASSERT_TRUE(company.db.exec(
        u"insert into orddetail (ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate, "
        "ordmast_omno, odsno, stitem_stcode, odicode, odqty) values "
        "($1, '$$$$', '20261210', '0001', 1, '000000000003', '000', 1), "
        "($1, '$$$$', '20261210', '0001', 2, '000000000002', '000', 2), "
        "($1, '$$$$', '20261210', '0001', 3, '000000000001', '000', 3)"_s,
        {company.mid}));
    PrintRequest r = request(11, u"202612100001"_s);
    EXPECT_EQ(texts(print(r), 0, u"QRDBText1"_s), QStringList({u"철근"_s, u"모래"_s, u"시멘트"_s}));
    r.gsPrtSort = u"1"_s;
    EXPECT_EQ(texts(print(r), 0, u"QRDBText1"_s), QStringList({u"모래"_s, u"시멘트"_s, u"철근"_s}));
}

// A line's remark as long as its field holds (40 characters), without blanks, in letters and in
// Hangul: the cell shows every character, and so does the PDF.
TEST_F(SlipPrint, ALongRemarkPrintsEveryCharacter)
{
    const SlipKind &k = *slipKind(14);
    QTemporaryDir dir;
    const QStringList remarks{u"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"_s, QString(40, u'가')};
    for (int i = 0; i < remarks.size(); ++i) {
        const QString &remark = remarks[i];
        SCOPED_TRACE(remark.toStdString());
        const QString no = u"000%1"_s.arg(i + 1);
        document(14, u"20261210"_s, no, 1);
        ASSERT_TRUE(company.db.exec(u"update "_s + k.lineTable + u" set "_s + k.letter
                                        + u"dremark = $2 where "_s + k.lineKey[0] + u" = $1 and "_s
                                        + k.lineKey[3] + u" = $3"_s,
                                    {company.mid, remark, no}))
            << qPrintable(company.db.error());
        const report::ReportDocument doc = print(request(14, u"20261210"_s + no));
        const report::PageItem *cell = item(doc, 0, u"QRDBText7"_s);
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->cut);
        EXPECT_EQ(cell->lines.join(QString()), remark);
        const QString file = dir.filePath(no + u".pdf"_s);
        ASSERT_TRUE(report::PdfExport::write(doc, file));
        const QString pdf = test::squeezed(test::pdfText(file));
        for (const QString &line : cell->lines)
            EXPECT_TRUE(pdf.contains(line)) << qPrintable(line);
    }
}

// A document that is not there is told, not printed blank; a failed query is an error.
TEST_F(SlipPrint, NothingToPrintIsTold)
{
    MsgBoxScript script;
    auto doc = slipPrintDocument(company.ctx, request(12, u"202612109999"_s));
    EXPECT_FALSE(doc.ok());
    EXPECT_TRUE(doc.error().aborted);
    EXPECT_EQ(script.texts(), QStringList{u"지정된 범위안에 출력할 내용이 없습니다."_s});

    // A value with a quote stays a value.
    PrintRequest r = request(12, u"20261210'; drop table supmast; --"_s);
    auto quoted = slipPrintDocument(company.ctx, r);
    EXPECT_FALSE(quoted.ok());
    EXPECT_EQ(company.db.value(u"select count(*) from supmast where site_member_mid = $1"_s,
                               {company.mid}),
              u"0"_s);
}

}   // namespace
}   // namespace korvo
