// The report centre's slowest list, the yearly deliveries per customer (Q206000), and its
// per-warehouse twin (Q206001) over a year of the demo generator's documents for 60 customers
// and 2,000 materials: the query and its rows, then the layout. Each list runs with the plan
// the planner chooses and Q206000 again with hash and merge joins off (a plan of nested loops),
// so a list whose cost follows its plan shows.
// Aims: Q206000 under kYearlyListMs; with nested loops within kYearlyListPlanRatio of that;
// Q206000 within kYearlyListTwinRatio of Q206001.
#include "bench/aims.h"
#include "bench/benchcompany.h"
#include "bench/benchnet.h"
#include "bench/demoyear.h"
#include "app/host/formregistry.h"
#include "platform/data/connection.h"
#include "platform/report/reportlayout.h"
#include "reports/forms.h"
#include "reports/listreport.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The median time (ms) of three runs of the list `code` for `year`: its rows and its layout;
// -1 when a run fails.
double yearlyListMs(korvo::Connection &conn, const korvo::ListRun &run, const QString &code,
                    int *rows)
{
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        const std::optional<korvo::ListReportDef> def = korvo::listReportDef(code, run);
        if (!def)
            return -1;
        auto read = korvo::listRows(conn, *def, run);
        if (!read) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(code), qPrintable(read.error().message));
            return -1;
        }
        *rows = read->rowCount();
        auto rpt = korvo::listReport(*def, run, std::move(read.value()));
        const korvo::report::ReportDocument doc = korvo::report::ReportLayout(*rpt).run();
        if (doc.pages.empty())
            return -1;
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return korvo::bench::percentile(times, 0.5);
}

int yearlyListBench(korvo::bench::CompanyBench &bench, korvo::test::Company &company)
{
    korvo::FormRegistry forms;
    korvo::registerReportForms(forms);
    const QStringList setup =
        korvo::bench::demoYearCustomers()
        + QStringList{
            u"insert into meitem (member_mid, stitem_stcode, meicode, stname, stsize, stunit, mesupr)"
            " select $1::text, lpad((n + 100)::text, 12, '0'), '000', '자재 ' || n, (n % 97) || 'mm',"
            " 'EA', n % 1000 * 10 + 5 from generate_series(1, 2000) n"_s,
            u"insert into tm_site (tm_mid, tm_uid, scode, tm_chk) select $1::text, 'U1', scode, '0'"
            " from site where member_mid = $1::text"_s,
        };
    if (!bench.setUp(setup, {company.mid}))
        return 1;
    if (!korvo::bench::loadDemoYear(QString::fromUtf8(KORVO_BENCH_SOURCE_DIR), company.mid, 0.37))
        return 1;
    korvo::bench::analyzeAsOwner("member1", "supmast, supdetail, meitem, customer, tm_customer,"
                                            " tm_site");
    korvo::Connection &conn = company.ctx.SQLConnection;
    korvo::ListRun run;
    run.memberId = company.mid;
    run.userId = company.ctx.signIn.gsUserId;
    run.choices.fromYYYY = company.db.value(
        u"select max(substr(smdate, 1, 4)) from supmast where site_member_mid = $1"_s,
        {company.mid});
    std::printf("Q206000/Q206001 yearly deliveries, %s: %s statement lines\n",
                qPrintable(run.choices.fromYYYY),
                qPrintable(company.db.value(
                    u"select count(*) from supdetail where supmast_site_member_mid = $1"_s,
                    {company.mid})));
    int rows = 0;
    (void)yearlyListMs(conn, run, u"Q206000"_s, &rows);   // warm the caches once
    const double whole = yearlyListMs(conn, run, u"Q206000"_s, &rows);
    const double twin = yearlyListMs(conn, run, u"Q206001"_s, &rows);
    if (!conn.exec(u"set enable_hashjoin = off"_s) || !conn.exec(u"set enable_mergejoin = off"_s)) {
        std::fprintf(stderr, "cannot change the session's plan settings\n");
        return 1;
    }
    const double nested = yearlyListMs(conn, run, u"Q206000"_s, &rows);
    (void)conn.exec(u"reset enable_hashjoin"_s);
    (void)conn.exec(u"reset enable_mergejoin"_s);
    if (whole < 0 || twin < 0 || nested < 0)
        return 1;
    korvo::bench::Aims aims;
    aims.below("Q206000 rows and layout", whole, korvo::bench::aim::kYearlyListMs, "ms");
    korvo::bench::Aims::show("Q206001 rows and layout", twin, "ms");
    aims.below("Q206000 with nested loops / as planned", nested / whole,
               korvo::bench::aim::kYearlyListPlanRatio, "x");
    aims.below("Q206000 / Q206001", whole / twin, korvo::bench::aim::kYearlyListTwinRatio, "x");
    return aims.exitCode();
}

}   // namespace

int main(int argc, char **argv)
{
    return korvo::bench::runCompanyBench(argc, argv, yearlyListBench);
}
