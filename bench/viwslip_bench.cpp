// The statement list (거래명세서조회) over a year of 20,000 statements of one member with 300
// customers, partner sites and terms: time from choosing the year as the period to the painted
// date page (query, dataset, grid). Target: under 1 s.
#include "bench/benchcompany.h"
#include "bench/benchnet.h"
#include "app/core/slipkind.h"
#include "app/kit/periodpicker.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "stock/forms.h"
#include "stock/viwslip.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

// Times how long the statement list takes to show a year of 20,000 statements after the period
// changes. It fills the test member with customers and statements and a partner with an enter row
// and sites, then opens the window in a test host. The period is first set one day short of the
// year, and the timed step is the single change of its end date, followed by a forced repaint.
// Both figures are printed, the partner's rows are removed, and the exit status does not depend on
// the target.
int main(int argc, char **argv)
{
    korvo::bench::CompanyBench bench(argc, argv);
    if (!bench.ready())
        return 1;
    korvo::test::Company &company = bench.company;
    const QString partner = korvo::test::uniqueId(u"PB"_s);
    // The statements share one pair of values, the member and the partner. PostgreSQL needs each
    // bound parameter to be used and its type known, so those that need only one carry the
    // condition $1::text <> $2::text, true because the two ids differ. Statement n falls on day n
    // % 365 with number n / 365 + 1, which keeps date and number unique: n = 365 is 20260101
    // number 0002, and the last, 19999, gets number 0055.
    const QStringList setup = {
        u"insert into customer(member_mid, ccode, cno, cname) select $1, lpad(n::text, 4, '0'),"
        " case when n % 3 = 0 then $2::text end, '거래처' || n from generate_series(1, 300) n"_s,
        u"insert into enter(member_mid, ecode, eno, ename) select $2::text, '00', $2::text, '건설본사'"
        " where $1::text <> $2::text"_s,
        u"insert into site(member_mid, scode, sname) select $2::text, lpad(n::text, 4, '0'),"
        " '현장' || n from generate_series(1, 50) n where $1::text <> $2::text"_s,
        u"insert into stsetcon(stsecode, stsename) select 'B01', '현금' where $1::text <> $2::text"
        " on conflict do nothing"_s,
        u"insert into stdelicon(stdecode, stdename) select 'B01', '현장도착' where $1::text <> $2::text"
        " on conflict do nothing"_s,
        u"insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode, smmid,"
        " smscode, smchk, smkumk, smvat, smtkumk, basecode, smman, smplace, stsetcon_stsecode,"
        " stdelicon_stdecode) select $1, case when n % 4 = 0 then 'W2' else '$$$$' end,"
        " to_char(date '2026-01-01' + (n % 365), 'YYYYMMDD'), lpad((n / 365 + 1)::text, 4, '0'),"
        " '##########', lpad((1 + n % 300)::text, 4, '0'), $2::text, lpad((1 + n % 50)::text, 4, '0'),"
        " (array['0','1','3','4','5'])[1 + n % 5], n * 10, n, n * 11,"
        " case when n % 2 = 0 then '202601010001' end, '김담당', '현장입구', 'B01', 'B01'"
        " from generate_series(0, 19999) n"_s,
    };
    if (!bench.setUp(setup, {company.mid, partner}))
        return 1;
    korvo::bench::analyzeAsOwner("member1", "supmast, customer, site, enter");
    korvo::test::FakeHost host(company.ctx);
    korvo::registerStockForms(host.forms());
    host.show();
    auto *w = qobject_cast<korvo::TfrmViwSlip *>(
        host.openForm(u"frmViwSlip"_s, u"거래명세서 조회"_s,
                      korvo::handing(korvo::SlipKindChoice{12})));
    if (!w) {
        std::fprintf(stderr, "window not opened\n");
        return 1;
    }
    // Clears the events left from opening the window, so they are not handled within the timed
    // step.
    QCoreApplication::processEvents();
    // Ends on 30 December so that setting the 31st below is a real change of date, and one change
    // only.
    w->period()->setPeriod(u"20260101"_s, u"20261230"_s);
    QElapsedTimer t;
    t.start();
    w->period()->dtpkTdate->setYmd(u"20261231"_s);
    const double loaded = t.nsecsElapsed() / 1e6;
    w->DBGrid1->viewport()->repaint();
    // Read from the same timer as the load, so this figure includes it; the difference is the
    // painting.
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("statement list, date page of a year (%d statements listed):\n",
                w->cdstSlip.recordCount());
    std::printf("  of which the load           %8.1f ms\n", loaded);
    std::printf("  period to painted rows      %8.1f ms   (target < 1000 ms)\n", ms);
    w->close();
    // These rows are stored under the partner's id, not the company's, so they are deleted by that
    // id.
    for (const char16_t *sql :
         {u"delete from site where member_mid = $1", u"delete from enter where member_mid = $1"})
        company.db.exec(QString::fromUtf16(sql), {partner});
    return 0;
}
