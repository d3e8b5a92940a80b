// The tax-invoice range print: 500 sales invoices of four lines with the member's seal, linked
// statements off, laid out through the report runner's build mode and written to PDF. Prints
// the seconds and PDF bytes per page for the first 100 and for all 500 invoices.
// Targets: the time per page at 500 within 1.25 x that at 100; the seal embedded once (the PDF
// grows by under 20 KB per page).
#include "bench/benchcompany.h"
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/report/pdfexport.h"
#include "reports/forms.h"
#include "tests/support/company.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Measures whether the cost per page of a tax-invoice print stays flat as the range grows. The
// setup stores a seal, two customers, 500 invoices and their lines; each run then gives the report
// runner a centre object whose choices hold the first and last invoice key, with default settings,
// and writes the built document to a PDF in memory. Runs share the same rows: 20 invoices
// uncounted, then 100 and 500, whose time and bytes per page are compared. The bench function
// answers 1 when a step fails or a target is missed.
class TaxBenchCentre final : public QObject,
                             public korvo::ReportCentre,
                             public korvo::ReportCentreInput
{
public:
    korvo::ReportCentreChoices choices;
    korvo::ReportCentreSettings reportCentreSettings() const override { return {}; }
    korvo::ReportCentreChoices reportCentreChoices() const override { return choices; }
};

struct TaxBenchRun
{
    // Set last in a run, so an early return leaves it false with zero pages; the caller checks it
    // before dividing by the page counts.
    bool ok = false;
    int pages = 0;
    double seconds = 0;
    qint64 bytes = 0;
};

TaxBenchRun taxBenchRun(korvo::AppContext &ctx, int invoices)
{
    TaxBenchRun out;
    TaxBenchCentre centre;
    centre.choices.fromDateNo = u"202612010000"_s;
    // A key is the eight-digit date and a four-digit number, padded as the setup pads tmno: 100
    // invoices give 202612010100. Numbers start at 0001 and share one date, so the upper key sets
    // how many invoices fall in the range.
    centre.choices.toDateNo = u"20261201"_s + QString::number(invoices).rightJustified(4, u'0');
    korvo::PrintRequest request;
    request.gsPrtCaller = u"0"_s;
    QElapsedTimer timer;
    timer.start();
    const korvo::ReportRunOutcome run =
        korvo::pReportRun(ctx, request, u"세금계산서"_s, u"Q501000"_s, u"qrptQ501000"_s,
                          u"qbndPHead"_s, u"qbndPFoot"_s, &centre, 2);
    if (run.status != korvo::ReportRunOutcome::Built || !run.document) {
        std::fprintf(stderr, "run failed: %s\n", qPrintable(run.error));
        return out;
    }
    // The PDF goes to memory, so disk speed stays out of the measured time.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!korvo::report::PdfExport::write(*run.document, &buffer, &error)) {
        std::fprintf(stderr, "pdf failed: %s\n", qPrintable(error));
        return out;
    }
    // Covers both the layout and the PDF writing, since the timer started before the report run.
    out.seconds = timer.nsecsElapsed() / 1e9;
    out.pages = run.document->pageCount();
    out.bytes = pdf.size();
    out.ok = true;
    return out;
}

int taxInvoiceBench(korvo::bench::CompanyBench &bench, korvo::test::Company &company)
{
    korvo::FormRegistry forms;
    korvo::registerReportForms(forms);

    // A seal of some weight (a photographed stamp is a JPEG of tens of KB).
    QImage seal(240, 240, QImage::Format_RGB32);
    // Varied pixels keep the JPEG from shrinking to almost nothing, as one flat colour would. At x
    // = 10, y = 20 the colour is red 200 + 200 % 55 = 235, green 70 % 60 = 10, blue 260 % 60 = 20.
    for (int y = 0; y < seal.height(); ++y)
        for (int x = 0; x < seal.width(); ++x)
            seal.setPixel(x, y, qRgb(200 + (x * y) % 55, (x * 7) % 60, (y * 13) % 60));
    QByteArray bytes;
    QBuffer sealBuffer(&bytes);
    sealBuffer.open(QIODevice::WriteOnly);
    seal.save(&sealBuffer, "JPG", 90);
    // The values travel as text, so the seal goes as base64 and the server decodes it.
    const QList<std::pair<QString, QList<std::optional<QString>>>> setup{
        {u"insert into stamp (member_mid, stamp, gubn) values ($1, decode($2, 'base64'), 'J')"_s,
         {company.mid, QString::fromLatin1(bytes.toBase64())}},
        {u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk) values ($1, 'U1', 'C001', '0'),"
         " ($1, 'U1', 'C002', '0')"_s,
         {company.mid}},
        {u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, tmvat,"
         " tmtkumk, tmakumk, tmino, tmchk) select $1, '$$$$', '20261201', lpad(n::text, 4, '0'), '1',"
         " case when n % 2 = 0 then 'C001' else 'C002' end, 10000 * n, 1000 * n, 11000 * n,"
         " 11000 * n, n, '1' from generate_series(1, 500) n"_s,
         {company.mid}},
        {u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,"
         " taxmast_tmkind, tdsno, tdseq, tdname, tdsize, tdqty, tdupr, tdkumk, tdvat)"
         " select $1, '$$$$', '20261201', lpad(n::text, 4, '0'), '1', l, l, '이형철근 SD400 ' || l,"
         " 'D' || (10 + l) || ' x 8m', l * 2.5, 1000, 2500 * n * l, 250 * n * l"
         " from generate_series(1, 500) n, generate_series(1, 4) l"_s,
         {company.mid}},
    };
    if (!bench.setUp(setup))
        return 1;

    taxBenchRun(company.ctx, 20);   // warm the fonts and the connection
    const TaxBenchRun small = taxBenchRun(company.ctx, 100);
    const TaxBenchRun large = taxBenchRun(company.ctx, 500);
    if (!small.ok || !large.ok)
        return 1;
    const double perPageSmall = small.seconds / small.pages;
    const double perPageLarge = large.seconds / large.pages;
    // The difference of the two files cancels what both hold once, such as a seal embedded once.
    // With 1,000,000 bytes on 100 pages and 3,000,000 on 500, growth is 2,000,000 / 400 = 5,000
    // bytes per page; a seal repeated on each page would show here in full.
    const double growthPerPage = double(large.bytes - small.bytes) / (large.pages - small.pages);
    std::printf("tax invoices  100: %d pages, %.4f s/page, %.0f bytes/page\n", small.pages,
                perPageSmall, double(small.bytes) / small.pages);
    std::printf("tax invoices  500: %d pages, %.4f s/page, %.0f bytes/page\n", large.pages,
                perPageLarge, double(large.bytes) / large.pages);
    std::printf("time per page 500/100: %.2f (target <= 1.25)\n", perPageLarge / perPageSmall);
    std::printf("PDF growth per page: %.0f bytes (target < 20480; the seal embedded once)\n",
                growthPerPage);
    // Both targets must hold: at 0.010 s per page for 100 invoices, the larger run may take up to
    // 0.0125 s.
    const bool met = perPageLarge <= 1.25 * perPageSmall && growthPerPage < 20480;
    std::printf("%s\n", met ? "targets met" : "TARGETS MISSED");
    return met ? 0 : 1;
}

}   // namespace

int main(int argc, char **argv)
{
    return korvo::bench::runCompanyBench(argc, argv, taxInvoiceBench);
}
