// Output of laid-out pages: PDF read back with pdftotext, printing with a page range and copies,
// pictures and painting.
#include "platform/report/pagepainter.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportprinter.h"
#include "tests/support/pdftext.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::report;

namespace {

using korvo::test::pdfPages;
using korvo::test::squeezed;

QString run(const QString &program, const QStringList &args)
{
    return korvo::test::runTool(program, args);
}

// The size and the colour are both relied on later: an auto-sized seal must come out 60 by 60, and
// the painted page is probed for pure red. RGB32 carries no alpha, so the picture also goes
// through JPEG.
QImage sealPicture()
{
    QImage seal(60, 60, QImage::Format_RGB32);
    seal.fill(Qt::red);
    return seal;
}

// Two pages: a head with title and page number, 60 lines of Korean names and amounts.
Report twoPageSample()
{
    Report r;
    r.title = u"거래처별 매출현황"_s;
    r.page.orientation = QPageLayout::Landscape;
    r.page.marginsMm = QMarginsF(13, 10, 13, 10);
    r.printDate = QDate(2024, 12, 13);
    // The column order fixes the order of values in appendRow, and the data elements and the sum
    // find their column by these names.
    r.rows = RowSource({u"cname"_s, u"kumk"_s});
    for (int i = 1; i <= 60; ++i)
        r.rows.appendRow({u"거래처%1"_s.arg(i, 2, 10, QChar(u'0')), u"%1"_s.arg(i * 12345)});
    r.pageHeader = Band(BandKind::PageHeader, u"qbndPHead"_s, 60);
    r.pageHeader.add(Element::label(u"qlblTitle"_s, r.title, {300, 5, 300, 25}).withFont(14, true));
    // The label ends at x = 800 + 70 = 870, exactly where the page number field starts, so the two
    // read back as one run such as "페이지:1" once blanks are squeezed out.
    r.pageHeader.add(Element::label(u"qlblPageNo"_s, u"페 이 지 : "_s, {800, 30, 70, 15}));
    r.pageHeader.add(
        Element::systemValue(u"qsysPageNo"_s, SystemValue::PageNumber, {870, 30, 40, 15}));
    r.pageHeader.add(
        Element::systemValue(u"qsysDate"_s, SystemValue::PrintDate, {800, 45, 110, 15}));
    // The centre of this picture is (10 + 20, 5 + 20) = (30, 25) from the body's corner, the point
    // the painting test probes for red.
    r.pageHeader.add(Element::image(u"qimgCompany"_s, sealPicture(), {10, 5, 40, 40}));
    r.pageHeader.add(Element::ellipse(u"srCircle"_s, {60, 5, 30, 30}));
    r.pageHeader.add(Element::line(u"lnHead"_s, {0, 58}, {900, 58}));
    r.detail = Band(BandKind::Detail, u"DetailBand1"_s, 18);
    // The box is 19 high in a band of 18, so it reaches one unit past the bottom of its own row.
    r.detail.add(Element::rectangle(u"shpName"_s, {0, 0, 200, 19}, Qt::white));
    r.detail.add(Element::data(u"qrdName"_s, u"cname"_s, {4, 2, 190, 15}));
    r.detail.add(Element::data(u"qrdKumk"_s, u"kumk"_s, {200, 2, 150, 15}, u"###,###,###,##0"_s));
    r.summary = Band(BandKind::Summary, u"SummaryBand1"_s, 20);
    r.summary.background = QColor(235, 235, 235);
    r.summary.add(Element::label(u"lblTotal"_s, u"[ 합    계 ]"_s, {4, 2, 150, 15}));
    // The lambda captures nothing and asks the context it is given for the sum, so it works on any
    // copy of the report. The name "total" must match the one registered with addSum below.
    r.summary.add(Element::expr(
        u"qrlTotal"_s, [](const PrintContext &c) { return c.sum(u"total"_s); }, {200, 2, 150, 15},
        u"#,##0"_s));
    r.addSum(u"total"_s, u"kumk"_s);
    return r;
}

}   // namespace

TEST(PdfExport, TwoPageSampleReadsBack)
{
    const ReportDocument doc = ReportLayout(twoPageSample()).run();
    ASSERT_EQ(doc.pageCount(), 2);
    // The directory is deleted with this object, so it has to outlive every tool run that reads
    // the file.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"sample.pdf"_s);
    QString error;
    ASSERT_TRUE(PdfExport::write(doc, file, &error)) << error.toStdString();
    EXPECT_EQ(pdfPages(file), 2);
    // No control characters come back where blanks were.
    const QString all = run(u"pdftotext"_s, {file, u"-"_s});
    EXPECT_FALSE(all.contains(QChar(1)));
    EXPECT_TRUE(all.contains(u"페 이 지 :"_s)) << all.toStdString();
    // The same number for -f and -l limits the text to a single page. Squeezing removes blanks, so
    // the strings expected below are written without them: "[ 합    계 ]" is looked for as "[합계]".
    const QString page1 =
        squeezed(run(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, file, u"-"_s}));
    const QString page2 =
        squeezed(run(u"pdftotext"_s, {u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, file, u"-"_s}));
    EXPECT_TRUE(page1.contains(u"거래처별매출현황"_s)) << page1.toStdString();
    EXPECT_TRUE(page1.contains(u"거래처01"_s));
    EXPECT_TRUE(page1.contains(u"12,345"_s));
    EXPECT_TRUE(page1.contains(u"2024.12.13"_s));
    // Row 60 must be here and missing from page 1, which pins the page break between the first and
    // the last row.
    EXPECT_TRUE(page2.contains(u"거래처60"_s)) << page2.toStdString();
    EXPECT_TRUE(page2.contains(u"22,591,350"_s));   // 12345 * (1 + ... + 60)
    EXPECT_TRUE(page2.contains(u"[합계]"_s));
    EXPECT_FALSE(page1.contains(u"거래처60"_s));
    // The page number field counts pages.
    EXPECT_TRUE(page1.contains(u"페이지:1"_s));
    EXPECT_TRUE(page2.contains(u"페이지:2"_s));
}

// The font draws a hanja and its radical form with one glyph: the text read back is the hanja,
// also where two radicals follow each other in the glyph map (水火), and the file's
// cross-reference table still points at its objects.
TEST(PdfExport, HanjaReadBackAsIdeographsNotRadicals)
{
    Report r;
    r.title = u"달력"_s;
    r.rows = RowSource({u"n"_s});
    // The value is not printed by any element; the row is there so that the detail band appears
    // once.
    r.rows.appendRow({1});
    r.detail = Band(BandKind::Detail, u"DetailBand1"_s, 40);
    r.detail.add(Element::label(u"qrlFirst"_s, u"水火木"_s, {0, 0, 300, 15}));
    r.detail.add(
        Element::label(u"qrlHeads"_s, u"일(日) 월(月) 화(火) 금(金) 토(土)"_s, {0, 20, 400, 15}));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(PdfExport::write(ReportLayout(r).run(), &pdf));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"hanja.pdf"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf.data());
    // Closing flushes the data to disk before the external tool opens the file.
    out.close();

    const QString text = squeezed(run(u"pdftotext"_s, {file, u"-"_s}));
    EXPECT_TRUE(text.contains(u"水火木"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"일(日)월(月)화(火)금(金)토(土)"_s)) << text.toStdString();
    // This range holds the CJK and Kangxi radicals. 水 is U+6C34 and its radical U+2F54, 火 is
    // U+706B and its radical U+2F55: the radicals are neighbours while the ideographs lie far
    // apart, so a mapping that counts upwards from the first would give a wrong second character.
    for (QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0x2e80 && c.unicode() <= 0x2fdf) << int(c.unicode());

    // Every object the table lists starts where the table says.
    const QByteArray bytes = pdf.data();
    // The leading newline keeps "startxref" from matching. It also means the table itself begins
    // at xref + 1 and its header line at xref + 6.
    const qsizetype xref = bytes.lastIndexOf("\nxref\n");
    ASSERT_GT(xref, 0);
    const qsizetype head = bytes.indexOf('\n', xref + 6);
    // The header line reads "0 N", so the second word is the number of entries, counting entry 0.
    // A missing word gives 0 and stops the test at the next check.
    const int count = bytes.mid(xref + 6, head - xref - 6).split(' ').value(1).toInt();
    ASSERT_GT(count, 3);
    for (int i = 1; i < count; ++i) {
        // Entries are exactly 20 bytes: ten digits of offset, a blank, five digits of generation,
        // a blank, the type letter at index 17 and a two-byte line end. Entry 2 therefore starts
        // 40 bytes after the first one.
        const QByteArray entry = bytes.mid(head + 1 + 20 * i, 20);
        // Free entries are marked 'f' and have no object to point at.
        if (entry.at(17) != 'n')
            continue;
        const qsizetype at = entry.left(10).toLongLong();
        EXPECT_TRUE(bytes.mid(at).startsWith(QByteArray::number(i) + " 0 obj")) << i;
    }
    const qsizetype start = bytes.lastIndexOf("startxref\n");
    // The number after "startxref" and its newline, ten bytes in all, must be the offset of the
    // table's 'x', one past the newline that was matched.
    EXPECT_EQ(bytes.mid(start + 10).split('\n').value(0).toLongLong(), xref + 1);
}

TEST(PdfExport, RefusesEmptyReportsAndUnwritableFiles)
{
    QString error;
    EXPECT_FALSE(PdfExport::write(ReportDocument(), u"/nonexistent-dir/x.pdf"_s, &error));
    EXPECT_FALSE(error.isEmpty());
    const ReportDocument doc = ReportLayout(twoPageSample()).run();
    // Without clearing, the message from the first refusal would satisfy the second check.
    error.clear();
    EXPECT_FALSE(PdfExport::write(doc, u"/nonexistent-dir/x.pdf"_s, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReportPrinter, PageRanges)
{
    struct Case
    {
        int from, to;
        QList<int> expected;
    };
    // The requested pages count from 1 and the results from 0, with 0 to 0 meaning the whole
    // document. Of six pages, 5 to 99 is cut to pages 5 and 6, giving {4, 5}, while a range that
    // starts past the end selects nothing.
    const Case cases[] = {
        {0, 0, {0, 1, 2, 3, 4, 5}},
        {2, 3, {1, 2}},
        {5, 3, {4}},   // a last page below the first prints the first only
        {5, 99, {4, 5}},
        {9, 12, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportPrinter::selectedPages(6, {c.from, c.to, 1}), c.expected)
            << c.from << "-" << c.to;
}

TEST(ReportPrinter, PrintsRangeAndCopiesThroughQPrinter)
{
    const ReportDocument doc = ReportLayout(twoPageSample()).run();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"printed.pdf"_s);
    {
        // The block destroys the printer before the file is read back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QString error;
        ASSERT_TRUE(ReportPrinter::print(doc, printer, {2, 2, 3}, &error)) << error.toStdString();
        EXPECT_EQ(printer.docName(), u"거래처별 매출현황"_s);
        // The orientation comes from the document; nothing here sets it on the printer.
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    }
    // A PDF "printer" makes no copies itself, so page 2 is sent three times.
    EXPECT_EQ(pdfPages(file), 3);
    const QString text = run(u"pdftotext"_s, {file, u"-"_s});
    EXPECT_FALSE(text.contains(u"거래처01"_s));
    EXPECT_EQ(text.count(u"거래처60"_s), 3);

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(u"none.pdf"_s));
    QString error;
    // The document has two pages, so the range 7 to 9 selects none, and that counts as a failure
    // with a message.
    EXPECT_FALSE(ReportPrinter::print(doc, printer, {7, 9, 1}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Pictures, LoadFromBytesAndFiles)
{
    for (const char *format : {"PNG", "BMP", "JPEG"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(sealPicture().save(&buffer, format)) << format;
        // No format name is passed, so it has to be recognised from the bytes themselves.
        const QImage loaded = Element::pictureFromBytes(bytes);
        EXPECT_EQ(loaded.size(), QSize(60, 60)) << format;
    }
    EXPECT_TRUE(Element::pictureFromBytes("not a picture").isNull());
    EXPECT_TRUE(Element::pictureFromFile(u"/nonexistent/logo.bmp"_s).isNull());

    // A picture that could not be loaded prints nothing; an auto-sized one takes its own size.
    Report r = twoPageSample();
    r.pageHeader.element(u"qimgCompany"_s)->picture = QImage();
    Element seal = Element::image(u"qimgSeal"_s, sealPicture(), {100, 0, 10, 10});
    seal.autoSize = true;
    r.pageHeader.add(seal);
    const ReportDocument doc = ReportLayout(r).run();
    bool company = false;
    // A default QSizeF is invalid rather than 60 by 60, so the check below also fails if the seal
    // is not among the items.
    QSizeF sealSize;
    for (const PageItem &i : doc.pages[0].items) {
        company |= i.name == u"qimgCompany"_s;
        if (i.name == u"qimgSeal"_s)
            sealSize = i.rect.size();
    }
    EXPECT_FALSE(company);
    EXPECT_EQ(sealSize, QSizeF(60, 60));
}

TEST(PagePainter, PaintsShapesAndTextWhereTheyAre)
{
    const ReportDocument doc = ReportLayout(twoPageSample()).run();
    QImage image(qRound(doc.page.width()), qRound(doc.page.height()), QImage::Format_RGB32);
    // 3780 dots per metre is about 96 dpi, at which layout coordinates can be used directly as
    // pixel positions. It is set before the painter starts, because the scaling depends on the
    // device's resolution.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter::scaleToDevice(painter);
    PagePainter::paint(painter, doc.pages[1]);
    painter.end();
    // The summary band's grey fill lies where its band was placed.
    for (const PageBand &b : doc.pages[1].bands) {
        if (b.kind != BandKind::Summary)
            continue;
        // The summary's elements end at x = 200 + 150 = 350, so 600 hits bare background, halfway
        // down the band.
        const QPoint inside(qRound(doc.page.body().left() + 600), qRound(b.top + b.height / 2));
        EXPECT_EQ(image.pixelColor(inside), QColor(235, 235, 235));
    }
    // The red picture of the page header.
    const QPoint picture(qRound(doc.page.body().left() + 30), qRound(doc.page.body().top() + 25));
    EXPECT_EQ(image.pixelColor(picture), QColor(Qt::red));
}
