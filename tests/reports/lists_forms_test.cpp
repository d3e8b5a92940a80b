// The purchase and stock lists as the report centre runs them (stand-in centre, build mode):
// registration, head lines, the captions of the subtotal and total rows, pages per supplier,
// warehouse and material, the ledger's running stock, and the runs that end without data.
#include "app/host/formregistry.h"
#include "platform/report/pdfexport.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "tests/reports/list_fixture.h"
#include "tests/reports/list_layout.h"
#include "tests/support/pdftext.h"

#include <QMap>
#include <QObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class ListForms : public test::ListRunTest
{
protected:
    // The texts of the items of that name on every page, page by page.
    static QList<QStringList> perPage(const report::ReportDocument &doc, const QString &name)
    {
        QList<QStringList> out;
        for (int p = 0; p < doc.pageCount(); ++p)
            out << texts(doc, p, name);
        return out;
    }

    // The top of the first item of that name on the page (-1 when there is none).
    static qreal topOf(const report::ReportDocument &doc, int page, const QString &name)
    {
        const report::PageItem *i = item(doc, page, name);
        return i ? i->rect.top() : -1;
    }

    const QString m1 = u"000000000001"_s, m2 = u"000000000002"_s;
};

// Every list of the sales, purchase and stock families runs on one supplier/customer in two
// warehouses, and captions its rows as its table gives them: the slip lists close each
// customer with "[    계    ]", each warehouse with "[ 창 고 계 ]" and the report with
// "[ 합    계 ]"; the customer-total, yearly and movement lists per warehouse close each
// warehouse with "[ 합    계 ]" and the report with "[    계    ]".
TEST_F(ListForms, ListsCaptionTheirTotals)
{
    for (int kind : {11, 12, 13}) {
        slip(kind, u"$$$$"_s, u"20240305"_s, u"0001"_s, u"C001"_s, 1, m1, u"2"_s, u"200"_s);
        slip(kind, u"W2"_s, u"20240306"_s, u"0001"_s, u"C001"_s, 1, m2, u"3"_s, u"300"_s);
    }
    const QString each = u"[    계    ]"_s, warehouse = u"[ 창 고 계 ]"_s,
                  total = u"[ 합    계 ]"_s;
    struct Family
    {
        QString group;
        bool slipList;   // breaks per customer inside the warehouse
    };
    const Family families[] = {
        {u"20400"_s, true}, {u"20401"_s, true}, {u"2050"_s, false}, {u"2060"_s, false},
        {u"30400"_s, true}, {u"30401"_s, true}, {u"3050"_s, false}, {u"3060"_s, false},
        {u"30700"_s, true}, {u"30701"_s, true}, {u"3080"_s, false}, {u"3090"_s, false},
        {u"4010"_s, false},
    };
    for (const Family &f : families) {
        for (const QString &v : {u"0"_s, u"1"_s}) {
            const QString code = u"Q"_s + f.group + (f.group.size() == 4 ? u"0"_s : QString()) + v;
            SCOPED_TRACE(code.toStdString());
            QStringList messages;
            const ReportRunOutcome o = run(code, &messages);
            ASSERT_EQ(o.status, ReportRunOutcome::Built) << qPrintable(messages.join(u'|'));
            const report::ReportDocument &doc = *o.document;
            const bool perWarehouse = v == u"1"_s;
            QStringList captions;
            for (int p = 0; p < doc.pageCount(); ++p)
                captions << texts(doc, p, u"qlblSumCaption"_s);
            QStringList expected;
            if (f.slipList)
                expected = perWarehouse ? QStringList{each, warehouse, each, warehouse, total}
                                        : QStringList{each, total};
            else
                expected = perWarehouse ? QStringList{total, total, each} : QStringList{total};
            EXPECT_EQ(captions, expected);
            const QStringList head = texts(doc, 0, u"qlblHead1"_s);
            EXPECT_EQ(head,
                      QStringList{perWarehouse ? u"창    고 : 본사창고"_s : u"창    고 : 전 체"_s});
        }
    }
}

// The yearly lists print a customer whose amounts are all zero even when "0 일때" asks to leave
// such rows out; the other lists honour it.
TEST_F(ListForms, YearlyListsIgnoreTheZeroRowChoice)
{
    for (int kind : {11, 12, 13}) {
        slip(kind, u"$$$$"_s, u"20240305"_s, u"0001"_s, u"C001"_s, 1, m1, u"2"_s, u"200"_s);
        slip(kind, u"$$$$"_s, u"20240306"_s, u"0001"_s, u"C002"_s, 1, m2, u"0"_s, u"0"_s);
    }
    centre.choices.zeroRowsHidden = true;
    const struct
    {
        QString code;
        QString nameColumn;
        bool zeroCustomerPrints;
    } cases[] = {
        {u"Q206000"_s, u"qrdbCol0"_s, true},  {u"Q206001"_s, u"qrdbCol0"_s, true},
        {u"Q306000"_s, u"qrdbCol0"_s, true},  {u"Q306001"_s, u"qrdbCol0"_s, true},
        {u"Q309000"_s, u"qrdbCol0"_s, true},  {u"Q309001"_s, u"qrdbCol0"_s, true},
        {u"Q205000"_s, u"qrdbCol0"_s, false}, {u"Q305000"_s, u"qrdbCol0"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const ReportRunOutcome o = run(c.code);
        ASSERT_EQ(o.status, ReportRunOutcome::Built);
        QStringList names;
        for (const QStringList &page : perPage(*o.document, c.nameColumn))
            names << page;
        EXPECT_EQ(names, c.zeroCustomerPrints ? QStringList({u"대한건설"_s, u"한빛상사"_s})
                                              : QStringList{u"대한건설"_s});
    }
}

// The lines per supplier: a page per supplier named in its head; the subtotal sums quantity and
// amount and leaves the unit price empty.
TEST_F(ListForms, ReceiptLinesPagePerSupplierAndNoPriceSum)
{
    slip(13, u"$$$$"_s, u"20240305"_s, u"0001"_s, u"C001"_s, 1, m1, u"2"_s, u"200"_s);
    slip(13, u"$$$$"_s, u"20240305"_s, u"0001"_s, u"C001"_s, 2, m2, u"3"_s, u"450"_s);
    slip(13, u"$$$$"_s, u"20240307"_s, u"0001"_s, u"C002"_s, 1, m1, u"1"_s, u"100"_s);
    const ReportRunOutcome o = run(u"Q307010"_s);
    ASSERT_EQ(o.status, ReportRunOutcome::Built);
    const report::ReportDocument &doc = *o.document;
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(doc, 0, u"qlblHead2"_s), QStringList{u"거 래 처 : 대한건설"_s});
    EXPECT_EQ(texts(doc, 1, u"qlblHead2"_s), QStringList{u"거 래 처 : 한빛상사"_s});
    // Columns: 품명 0, 규격 1, 단위 2, 일자 3, 번호 4, 수량 5, 단가 6, 금액 7, 비고 8.
    EXPECT_EQ(texts(doc, 0, u"qrdbCol3"_s), QStringList({u"2024.03.05"_s, u"2024.03.05"_s}));
    EXPECT_EQ(texts(doc, 0, u"qrexSum5"_s), QStringList{u"5"_s});
    EXPECT_EQ(texts(doc, 0, u"qrexSum7"_s), QStringList{u"650"_s});
    EXPECT_TRUE(texts(doc, 0, u"qrexSum6"_s).isEmpty());
    EXPECT_EQ(texts(doc, 1, u"qlblSumCaption"_s),
              QStringList({u"[    계    ]"_s, u"[ 합    계 ]"_s}));
}

// The ledger per warehouse: a page per warehouse and material, each from its own carry-forward,
// the running stock in every row.
TEST_F(ListForms, StockLedgerPerWarehouse)
{
    slip(13, u"$$$$"_s, u"20240210"_s, u"0001"_s, u"C001"_s, 1, m1, u"100"_s, u"10000"_s);
    slip(12, u"$$$$"_s, u"20240220"_s, u"0001"_s, u"C002"_s, 1, m1, u"40"_s, u"4000"_s);
    slip(13, u"W2"_s, u"20240225"_s, u"0001"_s, u"C001"_s, 1, m1, u"20"_s, u"2000"_s);
    slip(13, u"$$$$"_s, u"20240301"_s, u"0001"_s, u"C001"_s, 1, m1, u"10"_s, u"1000"_s);
    slip(14, u"$$$$"_s, u"20240310"_s, u"0001"_s, u"C001"_s, 1, m1, u"5"_s, u"500"_s);
    slip(12, u"W2"_s, u"20240312"_s, u"0001"_s, u"C002"_s, 1, m1, u"20"_s, u"2000"_s);
    const ReportRunOutcome o = run(u"Q402001"_s);
    ASSERT_EQ(o.status, ReportRunOutcome::Built);
    const report::ReportDocument &doc = *o.document;
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(perPage(doc, u"qlblHead1"_s),
              QList<QStringList>({{u"창    고 : 본사창고"_s}, {u"창    고 : 제2창고"_s}}));
    EXPECT_EQ(texts(doc, 0, u"qlblHead2"_s), QStringList{u"자    재 : [ 시멘트 ][40kg ][포 ]"_s});
    // Columns: 자재일자 0, 번호 1, 적요 2, 구분 3, 수 4, 불 5, 재고 6.
    EXPECT_EQ(perPage(doc, u"qrdbCol0"_s),
              QList<QStringList>({{u"전기이월"_s, u"2024.03.01"_s, u"2024.03.10"_s},
                                  {u"전기이월"_s, u"2024.03.12"_s}}));
    // A stock of 0 prints as an empty cell.
    EXPECT_EQ(perPage(doc, u"qrdbCol6"_s),
              QList<QStringList>({{u"60"_s, u"70"_s, u"65"_s}, {u"20"_s}}));
    // The footer sums what came in and went out.
    EXPECT_EQ(perPage(doc, u"qrexSum4"_s), QList<QStringList>({{u"110"_s}, {u"20"_s}}));
    EXPECT_EQ(perPage(doc, u"qrexSum5"_s), QList<QStringList>({{u"45"_s}, {u"20"_s}}));
    // ... and closes with the stock after the warehouse's last line.
    EXPECT_EQ(texts(doc, 0, u"qrexSum6"_s), QStringList{u"65"_s});
    EXPECT_EQ(perPage(doc, u"qlblSumCaption"_s),
              QList<QStringList>({{u"[ 합    계 ]"_s}, {u"[ 합    계 ]"_s}}));
}

// The summary and the ledger: with "선택자재" and no material chosen there is nothing to print.
TEST_F(ListForms, StockReportsWithoutChosenMaterialsPrintNothing)
{
    slip(13, u"$$$$"_s, u"20240305"_s, u"0001"_s, u"C001"_s, 1, m1, u"2"_s, u"200"_s);
    ASSERT_EQ(run(u"Q401000"_s).status, ReportRunOutcome::Built);
    centre.choices.chosenMaterialsOnly = true;
    for (const QString &code : {u"Q401000"_s, u"Q401001"_s, u"Q402000"_s, u"Q402001"_s}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(run(code).status, ReportRunOutcome::NoData);
    }
}

// The summary prints a material on three lines: name, unit price and size with unit on the left,
// each figure's quantity above and its amount below; "수" and "불" span their captions.
TEST_F(ListForms, StockSummaryThreeLinesPerMaterial)
{
    slip(13, u"$$$$"_s, u"20240305"_s, u"0001"_s, u"C001"_s, 1, m1, u"10"_s, u"1000"_s);
    slip(12, u"$$$$"_s, u"20240306"_s, u"0001"_s, u"C002"_s, 1, m1, u"4"_s, u"480"_s);
    centre.choices.zeroRowsHidden = true;   // the materials that neither moved nor hold stock
    const ReportRunOutcome o = run(u"Q401000"_s);
    ASSERT_EQ(o.status, ReportRunOutcome::Built);
    const report::ReportDocument &doc = *o.document;
    ASSERT_EQ(doc.pageCount(), 1);
    const report::PageBand *detail = band(doc, 0, u"qbndDetail"_s);
    ASSERT_TRUE(detail);
    // Columns: 품명 0, 단가 1, 규격 2, 단위 3, then per figure its quantity, the empty middle
    // cell and its amount: 전년이월 4-6, 입고 7-9, 반입 10-12, 합계 13-15, 납품 16-18, ...
    const qreal upper = topOf(doc, 0, u"qrdbCol0"_s);
    const qreal middle = topOf(doc, 0, u"qrdbCol1"_s);
    const qreal lower = topOf(doc, 0, u"qrdbCol2"_s);
    EXPECT_LT(upper, middle);
    EXPECT_LT(middle, lower);
    EXPECT_LT(lower, detail->top + detail->height);
    EXPECT_EQ(topOf(doc, 0, u"qrdbCol3"_s), lower);
    EXPECT_EQ(topOf(doc, 0, u"qrdbCol7"_s), upper);
    EXPECT_EQ(topOf(doc, 0, u"qrdbCol9"_s), lower);
    EXPECT_EQ(texts(doc, 0, u"qrdbCol0"_s), QStringList{u"시멘트"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdbCol1"_s), QStringList{u"5,000"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdbCol7"_s), QStringList{u"10"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdbCol9"_s), QStringList{u"1,000"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdbCol16"_s), QStringList{u"4"_s});
    EXPECT_EQ(texts(doc, 0, u"qrdbCol18"_s), QStringList{u"480"_s});
    // The total row: the quantity above, the amount below, the stock of the sums.
    EXPECT_EQ(texts(doc, 0, u"qrexSum7"_s), QStringList{u"10"_s});
    EXPECT_EQ(texts(doc, 0, u"qrexSum9"_s), QStringList{u"1,000"_s});
    EXPECT_EQ(texts(doc, 0, u"qrexSum28"_s), QStringList{u"6"_s});
    EXPECT_GT(topOf(doc, 0, u"qrexSum9"_s), topOf(doc, 0, u"qrexSum7"_s));

    // Captions: "품    명", "단  가", "규 격" down the first column; one cell per figure from
    // under its span to the band's bottom; the spans over their three figures.
    const report::PageBand *captions = band(doc, 0, u"qbndColumn"_s);
    ASSERT_TRUE(captions);
    EXPECT_LT(topOf(doc, 0, u"qlblCaption0"_s), topOf(doc, 0, u"qlblCaption1"_s));
    EXPECT_LT(topOf(doc, 0, u"qlblCaption1"_s), topOf(doc, 0, u"qlblCaption2"_s));
    EXPECT_EQ(texts(doc, 0, u"qlblCaption1"_s), QStringList{u"단  가"_s});
    for (const int figure : {8, 9})
        EXPECT_EQ(item(doc, 0, u"qlblCaption%1"_s.arg(figure)), nullptr) << figure;
    const report::PageItem *in = item(doc, 0, u"shpCaption7"_s);
    const report::PageItem *out = item(doc, 0, u"shpCaption25"_s);
    const report::PageItem *carried = item(doc, 0, u"shpCaption4"_s);
    ASSERT_TRUE(in && out && carried);
    const qreal bottom = captions->top + captions->height;
    EXPECT_NEAR(in->rect.bottom(), bottom, 0.5);
    EXPECT_NEAR(carried->rect.top(), captions->top, 0.5);
    EXPECT_NEAR(carried->rect.bottom(), bottom, 0.5);
    // The span boxes by their captions.
    QMap<QString, QRectF> spans;
    for (const report::PageItem &i : doc.pages[0].items)
        if (i.name.startsWith(u"qlblOver"_s))
            if (const report::PageItem *box = item(doc, 0, u"shp"_s + i.name.mid(4)))
                spans.insert(i.lines.join(QString()), box->rect);
    ASSERT_EQ(spans.keys(), QStringList({u"불"_s, u"수"_s}));
    EXPECT_LE(spans[u"수"_s].bottom(), in->rect.top());
    EXPECT_NEAR(spans[u"수"_s].left(), in->rect.left(), 0.5);
    EXPECT_NEAR(spans[u"불"_s].right(), out->rect.right(), 0.5);
    EXPECT_GE(spans[u"불"_s].left(), spans[u"수"_s].right() - 0.5);
}

// No two texts of a page run into each other, and the head's lines show whole: the stock lists
// and the receipt lines with a long material and supplier name.
TEST_F(ListForms, PagesKeepTheirTextsApart)
{
    ASSERT_TRUE(
        company.db.exec(u"update meitem set stname = '고강도 이형철근 SD400 KS D 3504 규격품',"
                        " stsize = 'D25 x 8m (묶음)', stunit = '톤' where member_mid = $1"
                        " and stitem_stcode = $2"_s,
                        {company.mid, m1}));
    ASSERT_TRUE(company.db.exec(u"update customer set cname = '대한건설산업 주식회사 서울지사'"
                                " where member_mid = $1 and ccode = 'C001'"_s,
                                {company.mid}));
    slip(13, u"$$$$"_s, u"20240210"_s, u"0001"_s, u"C001"_s, 1, m1, u"100"_s, u"10000"_s);
    slip(13, u"$$$$"_s, u"20240305"_s, u"0001"_s, u"C001"_s, 1, m1, u"1234567.5"_s,
         u"123456789012"_s);
    slip(12, u"W2"_s, u"20240306"_s, u"0001"_s, u"C002"_s, 1, m2, u"3"_s, u"300"_s);
    for (const QString &code : {u"Q401000"_s, u"Q401001"_s, u"Q402000"_s, u"Q402001"_s,
                                u"Q307010"_s, u"Q307011"_s, u"Q307000"_s}) {
        SCOPED_TRACE(code.toStdString());
        const ReportRunOutcome o = run(code);
        ASSERT_EQ(o.status, ReportRunOutcome::Built);
        for (int p = 0; p < o.document->pageCount(); ++p) {
            EXPECT_EQ(test::textsRunningTogether(*o.document, p), QStringList()) << p;
            EXPECT_EQ(test::textsCut(*o.document, p, u"qlblHead"_s), QStringList()) << p;
            EXPECT_EQ(test::textsCut(*o.document, p, u"qlblPeriod"_s), QStringList()) << p;
        }
    }
}

// The landscape line lists of statements, orders and receipts, with and without warehouses: a
// line's remark as long as its field holds (40 characters of Hangul) prints whole inside its
// cell, on the laid-out page and in the PDF.
TEST_F(ListForms, LineListsPrintAWholeRemarkInItsCell)
{
    const QString remark =
        u"가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노도로모보소오조초코토"_s;
    const struct
    {
        int kind;
        QString code;
    } cases[] = {{12, u"Q204010"_s}, {12, u"Q204011"_s}, {11, u"Q304010"_s},
                 {11, u"Q304011"_s}, {13, u"Q307010"_s}, {13, u"Q307011"_s}};
    for (int kind : {11, 12, 13}) {
        slip(kind, u"$$$$"_s, u"20240305"_s, u"0001"_s, u"C001"_s, 1, m1, u"2"_s, u"200"_s);
        const SlipKind &k = *slipKind(kind);
        ASSERT_TRUE(company.db.exec(u"update "_s + k.lineTable + u" set "_s + k.letter
                                        + u"dremark = $2 where "_s + k.lineKey[0] + u" = $1"_s,
                                    {company.mid, remark}))
            << qPrintable(company.db.error());
    }
    QTemporaryDir dir;
    const qreal pt = 3.0 / 4.0;   // points per layout unit
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const ReportRunOutcome o = run(c.code);
        ASSERT_EQ(o.status, ReportRunOutcome::Built);
        const report::ReportDocument &doc = *o.document;
        // Columns: 품명 0, 규격 1, 단위 2, 일자 3, 번호 4, 수량 5, 단가 6, 금액 7, 비고 8.
        const report::PageItem *text = item(doc, 0, u"qrdbCol8"_s);
        const report::PageItem *box = item(doc, 0, u"shpCell8"_s);
        ASSERT_TRUE(text && box);
        EXPECT_FALSE(text->cut);
        EXPECT_EQ(text->lines.join(QString()), remark);
        EXPECT_EQ(test::textsCut(doc, 0, u"qrdbCol8"_s), QStringList());
        EXPECT_TRUE(box->rect.contains(text->rect));

        const QString file = dir.filePath(c.code + u".pdf"_s);
        ASSERT_TRUE(report::PdfExport::write(doc, file));
        const QRectF cell(box->rect.left() * pt, box->rect.top() * pt, box->rect.width() * pt,
                          box->rect.height() * pt);
        QString inCell;
        for (const test::PdfWord &w : test::pdfWordsIn(file, 1, cell)) {
            inCell += w.text;
            EXPECT_LE(w.box.right(), cell.right() + 0.5) << qPrintable(w.text);
        }
        EXPECT_EQ(inCell, remark);
    }
}

// The ledger's head: the warehouse, the period as "작업일자 :" and the material, each on a line
// of its own.
TEST_F(ListForms, StockLedgerHeadLines)
{
    slip(13, u"$$$$"_s, u"20240305"_s, u"0001"_s, u"C001"_s, 1, m1, u"2"_s, u"200"_s);
    const ReportRunOutcome o = run(u"Q402000"_s);
    ASSERT_EQ(o.status, ReportRunOutcome::Built);
    const report::ReportDocument &doc = *o.document;
    EXPECT_EQ(texts(doc, 0, u"qlblHead1"_s), QStringList{u"창    고 : 전 체"_s});
    EXPECT_EQ(texts(doc, 0, u"qlblPeriod"_s),
              QStringList{u"작업일자 : 2024.03.01( 0001 ) ~ 2024.03.31( 9999 )"_s});
    EXPECT_EQ(texts(doc, 0, u"qlblHead2"_s), QStringList{u"자    재 : [ 시멘트 ][40kg ][포 ]"_s});
    EXPECT_LT(topOf(doc, 0, u"qlblHead1"_s), topOf(doc, 0, u"qlblPeriod"_s));
    EXPECT_LT(topOf(doc, 0, u"qlblPeriod"_s), topOf(doc, 0, u"qlblHead2"_s));
}

}   // namespace
}   // namespace korvo
