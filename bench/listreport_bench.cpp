// The delivery-lines list (Q204010) over a year of statement lines from the demo's year
// generator (run once, then copied under new numbers until there are more than 20,000 lines),
// for periods of about 5,000, 10,000 and 20,000 lines. Each run goes through the report runner's
// build mode and to PDF; the phases query, preparation (rows copied into the report), layout
// and PDF are timed on their own as well.
// Targets: the whole run under 3 s; time per row at 20,000 rows within 1.25 x that at 5,000.
#include "bench/benchcompany.h"
#include "bench/benchnet.h"
#include "bench/demoyear.h"
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/report/datasetrows.h"
#include "platform/report/pdfexport.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "reports/forms.h"
#include "reports/listreport_sales.h"
#include "tests/support/company.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Makes a large set of statement lines, then times the list report over three growing periods.
// listReportBench prepares the data, picks each period's last day from a running count of lines,
// and writes the period into the one ListBenchCentre, which the report runner reads its choices
// from. listBenchRun then does the work twice, once whole through the runner and once phase by
// phase, so the phase times come from a separate pass and need not add up to the whole. The period
// must therefore be set before each run.
class ListBenchCentre final : public QObject,
                              public korvo::ReportCentre,
                              public korvo::ReportCentreInput
{
public:
    korvo::ReportCentreChoices choices;
    korvo::ReportCentreSettings reportCentreSettings() const override { return {}; }
    korvo::ReportCentreChoices reportCentreChoices() const override { return choices; }
};

// Expects dates as eight digits, YYYYMMDD: "20261210" is cut into "2026", "12" and "10".
void listBenchPeriod(korvo::ReportCentreChoices &c, const QString &from, const QString &to)
{
    c.fromYYYY = from.left(4);
    c.fromMM = from.mid(4, 2);
    c.fromDD = from.mid(6, 2);
    c.fromNo = u"0001"_s;
    c.toYYYY = to.left(4);
    c.toMM = to.mid(4, 2);
    c.toDD = to.mid(6, 2);
    c.toNo = u"9999"_s;
    // Built from the number fields set above, so those must come first. From 20261210 this gives
    // "202612100001", and the end bound closes with 9999, so both end days are covered in full.
    c.fromDateNo = from + c.fromNo;
    c.toDateNo = to + c.toNo;
    c.nameOrder = true;
    c.materialsFirst = false;
}

// Times are in seconds. The zero defaults are also what a failed run returns, and rows = 0 tells
// the caller not to divide by it.
struct ListBenchTimes
{
    int rows = 0;
    int pages = 0;
    double query = 0, prepare = 0, layout = 0, pdf = 0, whole = 0;
};

// A failed build returns all zeros; a failed query in the second part still returns the whole time
// and the page count, with rows left at 0.
ListBenchTimes listBenchRun(korvo::AppContext &ctx, ListBenchCentre &centre)
{
    ListBenchTimes t;
    // Through the runner's build mode and to PDF: the whole run.
    QElapsedTimer all;
    all.start();
    korvo::PrintRequest request;
    request.gsPrtCaller = u"0"_s;
    korvo::ReportRunOutcome out =
        korvo::pReportRun(ctx, request, u"거래처별 납품현황"_s, u"Q204010"_s, u"qrptQ204010"_s,
                          u"qbndPHead"_s, u"qbndPFoot"_s, &centre, 2);
    if (out.status != korvo::ReportRunOutcome::Built || !out.document) {
        std::fprintf(stderr, "run failed: %s\n", qPrintable(out.error));
        return t;
    }
    // Written to memory, so no disk time enters the figure.
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    korvo::report::PdfExport::write(*out.document, &whole);
    t.whole = all.nsecsElapsed() / 1e9;
    t.pages = int(out.document->pages.size());

    // The phases on their own.
    korvo::ListRun run;
    // Takes the same choices as the centre, so the separate phases cover the same period as the
    // whole run.
    run.memberId = ctx.signIn.gsMemberId;
    run.userId = ctx.signIn.gsUserId;
    run.choices = centre.choices;
    const korvo::ListReportDef def = korvo::salesListDef(u"Q204010"_s, run);
    QElapsedTimer clock;
    clock.start();
    auto result = ctx.SQLConnection.query(def.query.sql, def.query.params);
    if (!result)
        return t;
    t.query = clock.nsecsElapsed() / 1e9;
    clock.restart();
    korvo::report::RowSource rows = korvo::report::rowsOf(result.value());
    // Counted here because the rows are moved into the report below.
    t.rows = rows.rowCount();
    t.prepare = clock.nsecsElapsed() / 1e9;
    clock.restart();
    auto rpt = korvo::listReport(def, run, std::move(rows));
    const korvo::report::ReportDocument doc = korvo::report::ReportLayout(*rpt).run();
    // Includes building the report object as well as laying out its pages.
    t.layout = clock.nsecsElapsed() / 1e9;
    clock.restart();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    korvo::report::PdfExport::write(doc, &pdf);
    t.pdf = clock.nsecsElapsed() / 1e9;
    return t;
}

int listReportBench(korvo::bench::CompanyBench &bench, korvo::test::Company &company)
{
    korvo::FormRegistry forms;
    korvo::registerReportForms(forms);
    if (!bench.setUp(korvo::bench::demoYearCustomers(), {company.mid}))
        return 1;
    // Runs until the summary line is printed, so it covers the generator, the copies, the
    // statistics and the running count.
    QElapsedTimer made;
    made.start();
    if (!korvo::bench::loadDemoYear(QString::fromUtf8(KORVO_BENCH_SOURCE_DIR), company.mid, 0.42))
        return 1;
    // Copies of the year under numbers from 5001 until the lines pass 20,000.
    for (int copy = 1; copy <= 4; ++copy) {
        // Counted afresh before each copy. With 6,000 generated lines the totals go 12,000,
        // 18,000, 24,000, and the fourth pass stops. After four copies the loop ends even if the
        // total is still short.
        const QString lines =
            company.db.value(u"select count(*) from supdetail where supmast_site_member_mid = $1"_s,
                             {company.mid});
        if (lines.toInt() > 22000)
            break;
        // Copy 1 adds 5000 and copy 4 adds 8000, so number 0001 becomes 5001 and 8001. The filter
        // below 5000 keeps earlier copies from being copied again, and the step of 1000 keeps
        // copies apart while a day's own numbers do not exceed 1000.
        const QString offset = QString::number(copy * 1000 + 4000);
        // Statement heads go in before their lines; if the heads fail, the lines are not tried.
        const bool ok =
            company.db.exec(u"insert into supmast (site_member_mid, site_scode, smdate, smno,"
                            " smsucode, smccode, smmid, smscode, smchk) select site_member_mid,"
                            " site_scode, smdate, lpad((smno::int + $2::int)::text, 4, '0'),"
                            " smsucode, smccode, smmid, smscode, smchk from supmast"
                            " where site_member_mid = $1 and smno::int < 5000"_s,
                            {company.mid, offset})
            && company.db.exec(
                u"insert into supdetail (supmast_site_member_mid, supmast_site_scode,"
                " supmast_smdate, supmast_smno, sdsno, sdseq, stitem_stcode, sdicode,"
                " sdqty, sdupr, sdkumk) select supmast_site_member_mid,"
                " supmast_site_scode, supmast_smdate,"
                " lpad((supmast_smno::int + $2::int)::text, 4, '0'), sdsno, sdseq,"
                " stitem_stcode, sdicode, sdqty, sdupr, sdkumk from supdetail"
                " where supmast_site_member_mid = $1 and supmast_smno::int < 5000"_s,
                {company.mid, offset});
        if (!ok) {
            std::fprintf(stderr, "%s\n", qPrintable(company.db.error()));
            return 1;
        }
    }
    korvo::bench::analyzeAsOwner("member1", "supmast, supdetail, meitem, customer, tm_customer");
    // Periods from the first day of lines to the day where the running count passes a target.
    const QList<QStringList> days = company.db.query(
        u"select supmast_smdate, sum(count(*)) over (order by supmast_smdate) from supdetail"
        " where supmast_site_member_mid = $1 group by supmast_smdate order by 1"_s,
        {company.mid});
    // The first() and last() calls below need at least one day.
    if (days.isEmpty()) {
        std::fprintf(stderr, "no statement lines were made\n");
        return 1;
    }
    std::printf("Q204010 delivery lines: %s lines made in %.1f s (the machine may be loaded)\n",
                qPrintable(days.last().at(1)), made.nsecsElapsed() / 1e9);
    std::printf("%8s %6s %8s %8s %8s %8s | %8s %10s\n", "rows", "pages", "query", "prepare",
                "layout", "pdf", "whole s", "us/row");
    ListBenchCentre centre;
    double perRow5000 = 0, perRow20000 = 0, whole10000 = 0;
    listBenchPeriod(centre.choices, days.first().at(0), days.last().at(0));
    listBenchRun(company.ctx, centre);   // warm the caches and fonts once
    for (const int target : {5000, 10000, 20000}) {
        // Falls back to the last day when the total never reaches the target. Otherwise the first
        // day at or past it is taken whole, so with running counts of 4,980 and 5,020 the 5,000
        // period holds 5,020 lines.
        QString to = days.last().at(0);
        for (const QStringList &d : days)
            if (d.at(1).toInt() >= target) {
                to = d.at(0);
                break;
            }
        listBenchPeriod(centre.choices, days.first().at(0), to);
        const ListBenchTimes t = listBenchRun(company.ctx, centre);
        // Microseconds of the whole run per row: 2.4 s over 20,000 rows is 120.
        const double perRow = t.rows > 0 ? t.whole / t.rows * 1e6 : 0;
        std::printf("%8d %6d %8.3f %8.3f %8.3f %8.3f | %8.3f %10.1f\n", t.rows, t.pages, t.query,
                    t.prepare, t.layout, t.pdf, t.whole, perRow);
        if (target == 5000)
            perRow5000 = perRow;
        if (target == 10000)
            whole10000 = t.whole;
        if (target == 20000)
            perRow20000 = perRow;
    }
    // The targets are printed for the reader and do not affect the exit code; a ratio of 0.00
    // means the 5,000 run gave no usable figure.
    std::printf("whole run at 10,000 rows %.2f s (target < 3 s); per row at 20,000 / 5,000 ="
                " %.2f (target <= 1.25)\n",
                whole10000, perRow5000 > 0 ? perRow20000 / perRow5000 : 0.0);
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    return korvo::bench::runCompanyBench(argc, argv, listReportBench);
}
