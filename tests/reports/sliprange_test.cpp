// The slip print over the report centre's range (stand-in centre): the range keys, the user's
// chosen warehouses and customers per kind, a page per document with its own head lines, sum
// and remark, and documents whose partner has no site row.
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "reports/sliprange.h"
#include "platform/report/pdfexport.h"
#include "tests/reports/print_fixture.h"
#include "tests/support/pdftext.h"

#include <QObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class SlipRangeCentre final : public QObject, public ReportCentre, public ReportCentreInput
{
public:
    ReportCentreChoices choices = [] {
        ReportCentreChoices c;
        c.fromDateNo = u"201103010001"_s;
        c.toDateNo = u"201103319999"_s;
        c.siteNameInRemark = true;
        c.nameOrder = true;
        return c;
    }();
    ReportCentreSettings settings;
    ReportCentreSettings reportCentreSettings() const override { return settings; }
    ReportCentreChoices reportCentreChoices() const override { return choices; }
};

class SlipRange : public test::PrintTest
{
protected:
    void SetUp() override
    {
        test::PrintTest::SetUp();
        FormRegistry forms;
        registerReportForms(forms);
    }

    void choose(const QString &table, const QString &column, const QString &code)
    {
        ASSERT_TRUE(company.db.exec(u"insert into "_s + table + u" (tm_mid, tm_uid, "_s + column
                                        + u", tm_chk) values ($1, 'U1', $2, '0')"_s,
                                    {company.mid, code}))
            << qPrintable(company.db.error());
    }

    ReportRunOutcome run(int kind)
    {
        PrintRequest r;
        r.gsPrtCaller = u"0"_s;
        r.gsPrtKind = QString::number(kind);
        return pReportRun(company.ctx, r, u"전표"_s, u"Q307004"_s, u"qrptQ307004"_s, u"qbndPHead"_s,
                          u"qbndPFoot"_s, &centre, 2);
    }

    SlipRangeCentre centre;
};

// March 2011 from number 1 to 9999: the documents of the month, 0002 of the 5th among them,
// each on its own page with its head, sum and remark.
TEST_F(SlipRange, RangeTakesTheMonthAPagePerDocument)
{
    choose(u"tm_site"_s, u"scode"_s, u"$$$$"_s);
    choose(u"tm_customer"_s, u"ccode"_s, u"C001"_s);
    centre.settings.printDate = u"20110402"_s;
    centre.settings.line1 = {true, {u"담당"_s, u"과장"_s}};
    centre.settings.signFirstPageOnly = true;
    document(12, u"20110228"_s, u"0009"_s, 1);
    document(12, u"20110301"_s, u"0001"_s, 2, u"첫 납품"_s);
    document(12, u"20110305"_s, u"0002"_s, 3, u"둘째 납품"_s);
    document(12, u"20110401"_s, u"0001"_s, 1);
    MsgBoxScript script;
    const ReportRunOutcome o = run(12);
    ASSERT_EQ(o.status, ReportRunOutcome::Built) << qPrintable(script.texts().join(u'|'));
    const report::ReportDocument &doc = *o.document;
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(doc, 0, u"qlblYYYYMMDD"_s), QStringList{u"2011년 03월 01일  [ 0001 ]"_s});
    EXPECT_EQ(texts(doc, 1, u"qlblYYYYMMDD"_s), QStringList{u"2011년 03월 05일  [ 0002 ]"_s});
    const QString sums[] = {u"300"_s, u"600"_s};
    const QString remarks[] = {u"첫 납품"_s, u"둘째 납품"_s};
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(texts(doc, p, u"qlblSname"_s), QStringList{u"창    고 : 본사창고"_s});
        EXPECT_EQ(texts(doc, p, u"qlblCname"_s), QStringList{u"거 래 처 : 대한건설"_s});
        EXPECT_EQ(texts(doc, p, u"QRExpr1"_s), QStringList{sums[p]});
        EXPECT_EQ(texts(doc, p, u"QRLabel2"_s), QStringList{remarks[p]});
        EXPECT_EQ(texts(doc, p, u"qlblBottom"_s), QStringList{u"상기와 같이 [납품] 합니다."_s});
        EXPECT_EQ(texts(doc, p, u"qlblPrintDate"_s), QStringList{u"2011.04.02"_s});
    }
    EXPECT_EQ(texts(doc, 1, u"QRDBText4"_s), QStringList({u"1"_s, u"2"_s, u"3"_s}));
    // "첫 장만 결재선 표시": the approvals print on the run's first page, not on each document's.
    EXPECT_EQ(texts(doc, 0, u"qlblSign01"_s).size(), 1);
    EXPECT_TRUE(texts(doc, 1, u"qlblSign01"_s).isEmpty());
}

// Every kind prints with a chosen warehouse and customer; without a chosen warehouse only the
// estimate, which has none, still prints.
TEST_F(SlipRange, ChosenWarehousesPerKind)
{
    choose(u"tm_customer"_s, u"ccode"_s, u"C001"_s);
    choose(u"tm_site"_s, u"scode"_s, u"$$$$"_s);
    const int kinds[] = {7, 8, 11, 12, 13, 14, 15, 17, 18};
    for (int kind : kinds) {
        document(kind, u"20110310"_s, u"0001"_s, 1);
        if (kind == 7) {
            ASSERT_TRUE(
                company.db.exec(u"insert into assest (aefmid, aescode, aedate, aeno, "
                                "aeccode) values ($1, '$$$$', '20110310', '0001', 'C001')"_s,
                                {company.mid}));
        }
    }
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        MsgBoxScript script;
        const ReportRunOutcome o = run(kind);
        ASSERT_EQ(o.status, ReportRunOutcome::Built) << qPrintable(script.texts().join(u'|'));
        EXPECT_EQ(o.document->pageCount(), 1);
        const bool customer = kind != 17 && kind != 18;
        // An empty line prints nothing.
        EXPECT_EQ(texts(*o.document, 0, u"qlblCname"_s),
                  customer ? QStringList{u"거 래 처 : 대한건설"_s} : QStringList());
        EXPECT_EQ(texts(*o.document, 0, u"qlblSname"_s),
                  kind == 8 ? QStringList() : QStringList{u"창    고 : 본사창고"_s});
        // Disposal and damage name no customer: the warehouse takes the customer line's place.
        if (!customer) {
            const report::PageItem *line = item(*o.document, 0, u"qlblSname"_s);
            const report::PageBand *head = band(*o.document, 0, u"qbndPHead"_s);
            ASSERT_TRUE(line && head);
            EXPECT_NEAR(line->rect.top() - head->top, 127, 0.01);
        }
    }
    ASSERT_TRUE(company.db.exec(u"delete from tm_site where tm_mid = $1"_s, {company.mid}));
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        MsgBoxScript script;
        const ReportRunOutcome o = run(kind);
        EXPECT_EQ(o.status, kind == 8 ? ReportRunOutcome::Built : ReportRunOutcome::NoData);
        if (kind != 8) {
            EXPECT_EQ(script.texts(), QStringList{u"지정된 범위안에 출력할 내용이 없습니다."_s});
        }
    }
}

// A statement to a partner that has no site row (no member of the network) prints all the
// same, without a site name after the customer; one to a company whose site the central
// database keeps names that site.
TEST_F(SlipRange, PartnerSitesAndPartnersWithoutSiteRows)
{
    choose(u"tm_site"_s, u"scode"_s, u"$$$$"_s);
    choose(u"tm_customer"_s, u"ccode"_s, u"C001"_s);
    const QString partner = test::uniqueId(u"ps"_s);
    test::PgSession central(test::net().base);
    ASSERT_TRUE(central.exec(u"insert into enter(member_mid, ecode, eno, ename) values "
                             "($1::text, '00', $1::text || '-no', '현장회사')"_s,
                             {partner}))
        << qPrintable(central.error());
    ASSERT_TRUE(central.exec(u"insert into site(member_mid, scode, sname) values "
                             "($1, 'S01', '서울현장')"_s,
                             {partner}));
    ASSERT_TRUE(company.db.exec(u"update customer set cno = $2 || '-no' where member_mid = $1 "
                                "and ccode = 'C001'"_s,
                                {company.mid, partner}));
    document(12, u"20110320"_s, u"0003"_s, 2);
    document(12, u"20110321"_s, u"0001"_s, 1);
    ASSERT_TRUE(company.db.exec(u"update supmast set smmid = 'nobody', smscode = case smdate "
                                "when '20110320' then 'NOSITE' else 'S01' end "
                                "where site_member_mid = $1"_s,
                                {company.mid}));
    MsgBoxScript script;
    const ReportRunOutcome o = run(12);
    central.exec(u"delete from site where member_mid = $1"_s, {partner});
    central.exec(u"delete from enter where member_mid = $1"_s, {partner});
    ASSERT_EQ(o.status, ReportRunOutcome::Built) << qPrintable(script.texts().join(u'|'));
    ASSERT_EQ(o.document->pageCount(), 2);
    EXPECT_EQ(texts(*o.document, 0, u"qlblCname"_s), QStringList{u"거 래 처 : 대한건설"_s});
    EXPECT_EQ(texts(*o.document, 0, u"QRDBText6"_s), QStringList({u"100"_s, u"200"_s}));
    EXPECT_EQ(texts(*o.document, 1, u"qlblCname"_s),
              QStringList{u"거 래 처 : 대한건설/서울현장"_s});
}

// The head lines of a page from the document's warehouse, customer and partner site.
TEST(SlipRangeHead, LinesByWhatTheDocumentHas)
{
    const struct
    {
        const char *sname, *sname1, *cname;
        const char *warehouse, *customer;
        bool low;
    } cases[] = {
        {"본사창고", "", "대한건설", "창    고 : 본사창고", "거 래 처 : 대한건설", false},
        {"본사창고", "서울현장", "대한건설", "창    고 : 본사창고", "거 래 처 : 대한건설/서울현장",
         false},
        {"", "서울현장", "대한건설", "", "거 래 처 : 대한건설/서울현장", false},
        {"본사창고", " ", " ", "창    고 : 본사창고", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.customer);
        const SlipRangeHeadLines l =
            slipRangeHeadLines(QString::fromUtf8(c.sname), QString::fromUtf8(c.sname1),
                               QString::fromUtf8(c.cname));
        EXPECT_EQ(l.warehouse, QString::fromUtf8(c.warehouse));
        EXPECT_EQ(l.customer, QString::fromUtf8(c.customer));
        EXPECT_EQ(l.warehouseLow, c.low);
    }
}

// A line's remark as long as its field holds, in letters and in Hangul, keeps every character
// inside its cell: the one line at 9 points shrinks into lines that fill the cell, on the laid-out
// page and in the PDF's words, never past the cell or the page; a short remark stays the one line
// at 9 points.
TEST_F(SlipRange, ALongRemarkStaysInsideItsCell)
{
    choose(u"tm_site"_s, u"scode"_s, u"$$$$"_s);
    choose(u"tm_customer"_s, u"ccode"_s, u"C001"_s);
    const SlipKind &k = *slipKind(14);
    const QStringList remarks{
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ab"_s,
        u"가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노도로모보소오조초코토"_s};
    QTemporaryDir dir;
    for (int i = 0; i < remarks.size(); ++i) {
        const QString &remark = remarks[i];
        SCOPED_TRACE(remark.toStdString());
        const QString no = u"000%1"_s.arg(i + 1);
        document(14, u"20110301"_s, no, 2);
        ASSERT_TRUE(company.db.exec(u"update "_s + k.lineTable + u" set "_s + k.letter
                                        + u"dremark = $2 where "_s + k.lineKey[0] + u" = $1 and "_s
                                        + k.lineKey[3] + u" = $3 and "_s + k.lineNo + u" = 1"_s,
                                    {company.mid, remark, no}))
            << qPrintable(company.db.error());
    }
    MsgBoxScript script;
    const ReportRunOutcome o = run(14);
    ASSERT_EQ(o.status, ReportRunOutcome::Built) << qPrintable(script.texts().join(u'|'));
    const report::ReportDocument &doc = *o.document;
    ASSERT_EQ(doc.pageCount(), 2);
    const QString file = dir.filePath(u"range.pdf"_s);
    ASSERT_TRUE(report::PdfExport::write(doc, file));
    const qreal pt = 3.0 / 4.0;   // points per layout unit
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        QList<const report::PageItem *> cells, lines;
        for (const report::PageItem &item : doc.pages[p].items) {
            if (item.name == u"QRShapeD6"_s)
                cells << &item;
            if (item.name == u"QRDBText7"_s)
                lines << &item;
        }
        ASSERT_EQ(lines.size(), 2);
        ASSERT_EQ(cells.size(), 2);
        const report::PageItem &long_ = *lines[0];
        EXPECT_FALSE(long_.cut);
        EXPECT_EQ(long_.lines.join(QString()), remarks[p]);
        EXPECT_TRUE(cells[0]->rect.contains(long_.rect))
            << long_.rect.x() << ' ' << long_.rect.width();
        // The short remark of the second line: the one line at 9 points.
        EXPECT_EQ(lines[1]->lines, QStringList{u"줄2"_s});
        EXPECT_EQ(lines[1]->font.size, 9);
        // The PDF's words of the long remark lie inside its cell and on the page.
        const QRectF cell(cells[0]->rect.left() * pt, cells[0]->rect.top() * pt,
                          cells[0]->rect.width() * pt, cells[0]->rect.height() * pt);
        // Every character, read line by line.
        QString inCell;
        for (const test::PdfWord &w : test::pdfWordsIn(file, p + 1, cell)) {
            inCell += w.text;
            EXPECT_GE(w.box.left(), cell.left() - 0.5) << qPrintable(w.text);
            EXPECT_LE(w.box.right(), cell.right() + 0.5) << qPrintable(w.text);
            EXPECT_LE(w.box.right(), 595.0) << qPrintable(w.text);
        }
        EXPECT_EQ(inCell, remarks[p]);
    }
}

}   // namespace
}   // namespace korvo
