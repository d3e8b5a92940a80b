// Lays out a list report of 10,000 rows with two group levels and writes it to PDF; prints the
// time and the pages, and the same for 2,500 and 5,000 rows to show that time grows linearly.
#include "platform/report/pdfexport.h"
#include "platform/report/reportlayout.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace korvo::report;

namespace {

// Builds a report in memory from generated rows, lays it out and writes the PDF to a buffer, so no
// disk or database takes part in the timing. listReport supplies the data, bands, groups and sums;
// measure times one row count, and main calls it for growing counts. The rows are made already
// ordered by customer and then material, which keeps the rows of a group together. Sums are tied
// to the footers by name, so a name in addSum must match the one its footer asks for.
Report listReport(int rowCount)
{
    Report r;
    r.title = u"거래처별 자재 매출현황"_s;
    r.page.orientation = QPageLayout::Landscape;
    r.printDate = QDate(2024, 12, 13);
    r.rows = RowSource({u"ccode"_s, u"cname"_s, u"stcode"_s, u"stname"_s, u"stsize"_s, u"qty"_s,
                        u"upr"_s, u"kumk"_s});
    for (int i = 0; i < rowCount; ++i) {
        // A customer has 200 rows and a material 20, so ten materials fall to each full customer.
        // Row 437 gives customer 2 (C0002), material 21 (M00021), size D11 x 8m, quantity 49.5,
        // price 1080 and amount 49500; the amount is the quantity times 1000 and does not follow
        // the price.
        const int customer = i / 200, item = i / 20;
        r.rows.appendRow({u"C%1"_s.arg(customer, 4, 10, QChar(u'0')), u"거래처 %1"_s.arg(customer),
                          u"M%1"_s.arg(item, 5, 10, QChar(u'0')), u"철근 이형봉강 %1"_s.arg(item),
                          u"D%1 x 8m"_s.arg(10 + item % 20), u"%1.5"_s.arg(i % 97),
                          u"%1"_s.arg(1000 + i % 13 * 10), u"%1"_s.arg((i % 97) * 1000 + 500)});
    }
    r.pageHeader = Band(BandKind::PageHeader, u"qbndPHead"_s, 60);
    r.pageHeader.add(Element::label(u"qlblTitle"_s, r.title, {350, 5, 300, 25}).withFont(14, true));
    r.pageHeader.add(
        Element::systemValue(u"qsysPageNo"_s, SystemValue::PageNumber, {900, 40, 60, 15}));
    r.pageHeader.add(Element::data(u"qlblCname"_s, u"cname"_s, {4, 40, 300, 15}));
    r.columnHeader = Band(BandKind::ColumnHeader, u"ColumnHeaderBand1"_s, 20);
    r.detail = Band(BandKind::Detail, u"DetailBand1"_s, 18);
    const qreal widths[] = {216, 135, 63, 80, 88, 89};
    const char *fields[] = {"stname", "stsize", "qty", "upr", "kumk", "ccode"};
    const char *captions[] = {"품    명", "규    격", "수  량", "단   가", "금   액", "비  고"};
    qreal x = 0;
    // The three arrays run in parallel and need six entries each. x adds up the widths, which puts
    // the amount column at 216 + 135 + 63 + 80 = 494, the left edge that the sums in the footers
    // and the summary repeat as a number; change a width and those must move too.
    for (int c = 0; c < 6; ++c) {
        const QString field = QString::fromLatin1(fields[c]);
        r.columnHeader.add(
            Element::rectangle(u"hdr"_s + field, {x, 0, widths[c], 21}, QColor(221, 221, 221)));
        r.columnHeader.add(
            Element::label(u"cap"_s + field, QString::fromUtf8(captions[c]), {x, 3, widths[c], 15})
                .aligned(Qt::AlignHCenter)
                .withFont(9, true));
        r.detail.add(Element::rectangle(u"shp"_s + field, {x, 0, widths[c], 19}, Qt::white));
        const QString mask = c == 2             ? u"###,###,##0.##"_s
                             : c >= 3 && c <= 4 ? u"###,###,###,##0"_s
                                                : QString();
        Element text = Element::data(u"qrd"_s + field, field, {x + 3, 2, widths[c] - 6, 15}, mask);
        text.wordWrap = c < 2;
        r.detail.add(text);
        x += widths[c];
    }
    Group &customer = r.addGroup(u"QRGroup1"_s, {u"ccode"_s});
    customer.footer = Band(BandKind::GroupFooter, u"QRBand1"_s, 20);
    customer.footer.background = QColor(235, 235, 235);
    customer.footer.add(Element::label(u"lblCust"_s, u"[ 거래처 소계 ]"_s, {4, 3, 200, 15}));
    customer.footer.add(Element::expr(
        u"sumCust"_s, [](const PrintContext &c) { return c.sum(u"cust"_s); }, {494, 3, 82, 15},
        u"#,##0"_s));
    Group &item = r.addGroup(u"QRGroup2"_s, {u"ccode"_s, u"stcode"_s});
    item.footer = Band(BandKind::GroupFooter, u"QRBand2"_s, 20);
    item.footer.add(Element::label(u"lblItem"_s, u"[ 자재 소계 ]"_s, {4, 3, 200, 15}));
    item.footer.add(Element::expr(
        u"sumItem"_s, [](const PrintContext &c) { return c.sum(u"item"_s); }, {494, 3, 82, 15},
        u"#,##0"_s));
    r.summary = Band(BandKind::Summary, u"SummaryBand1"_s, 20);
    r.summary.add(Element::expr(
        u"sumAll"_s, [](const PrintContext &c) { return c.sum(u"all"_s); }, {494, 3, 82, 15},
        u"#,##0"_s));
    // The last argument follows the order of the addGroup calls, 0 for customer and 1 for
    // material; the report-wide sum passes none. Material 21 covers rows 420 to 439, whose amounts
    // add up to 840000.
    r.addSum(u"cust"_s, u"kumk"_s, 0);
    r.addSum(u"item"_s, u"kumk"_s, 1);
    r.addSum(u"all"_s, u"kumk"_s);
    return r;
}

// The report is built before the clock starts, so its construction is not timed. The total
// includes the layout: 1500 ms for 10,000 rows would print as 150.0 us/row, and a steady figure
// across the sizes means linear growth.
void measure(int rows)
{
    const Report report = listReport(rows);
    QElapsedTimer timer;
    timer.start();
    const ReportDocument doc = ReportLayout(report).run();
    const qint64 layoutMs = timer.elapsed();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QString error;
    if (!PdfExport::write(doc, &pdf, &error))
        std::printf("PDF failed: %s\n", qPrintable(error));
    const qint64 totalMs = timer.elapsed();
    std::printf(
        "%6d rows: %4d pages, layout %5lld ms, layout + PDF %5lld ms (%.1f us/row), %lld KB%s\n",
        rows, doc.pageCount(), layoutMs, totalMs, totalMs * 1000.0 / rows, pdf.size() / 1024,
        rows == 10000 ? (totalMs < 2000 ? "  [target < 2 s: met]" : "  [target < 2 s: MISSED]")
                      : "");
}

}   // namespace

int main(int argc, char **argv)
{
    // Has to come before QGuiApplication is constructed, as the platform plugin is chosen there. A
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    measure(500);   // warms up fonts and caches
    for (int rows : {2500, 5000, 10000})
        measure(rows);
    return 0;
}
