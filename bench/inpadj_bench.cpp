// The payables window (미지급조회 및 지급관리) of a member with 20,000 invoice lines and 5,000
// settlement rows over five years and 300 suppliers: time from the menu's open to the painted
// upper list (query, dataset, grid, and the settlement month's rows). Target: under 1 s.
#include "bench/benchcompany.h"
#include "bench/benchnet.h"
#include "app/core/slipkind.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "tax/forms.h"
#include "tax/inpadj.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

// Fills the member's tables with generated rows, opens the payables window in a test host and
// times it. One clock covers the open and the forced paint, then is restarted for a change of
// month. The forms must be registered before the open, and the host is shown before the clock
// starts so that its own cost stays out of the figures. Times are only printed: the exit code is 1
// when set-up or the open fails, and 0 however slow the window was.
int main(int argc, char **argv)
{
    korvo::bench::CompanyBench bench(argc, argv);
    if (!bench.ready())
        return 1;
    korvo::test::Company &company = bench.company;
    // Order matters: the invoice lines are selected from the invoices inserted just before them.
    // Keys stay unique by arithmetic: invoice n = 1820 falls on the same day as n = 0 but gets
    // number 0002. Settlement rows n and n + 300 share month and supplier, so the day moves on by
    // one.
    const QStringList setup = {
        u"insert into customer(member_mid, ccode, cname) select $1, lpad(n::text, 4, '0'),"
        " '매입처' || n from generate_series(1, 300) n"_s,
        // 5,000 invoices of four lines each, 2022 to 2026
        u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode)"
        " select $1, '$$$$', to_char(date '2022-01-01' + (n % 1820), 'YYYYMMDD'),"
        " lpad((n / 1820 + 1)::text, 4, '0'), '0', lpad((1 + n % 300)::text, 4, '0')"
        " from generate_series(0, 4999) n"_s,
        u"insert into taxdetail(taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,"
        " taxmast_tmkind, tdsno, tdkumk, tdvat, tdtkumk)"
        " select m.member_mid, m.tmscode, m.tmdate, m.tmno, m.tmkind, l, 10000 * l, 1000 * l,"
        " 11000 * l from taxmast m cross join generate_series(1, 4) l where m.member_mid = $1"_s,
        // 5,000 settlement rows over the sixty months
        u"insert into adjdetail(adjmast_member_mid, adjmast_admyyyy, adjmast_admmm,"
        " adjmast_admscode, adjmast_admkind, adjmast_admccode, adjmast_admsucode, addday, addgubn,"
        " addhkumk, addnkumk, addchk) select $1, (2022 + (n % 60) / 12)::text,"
        " lpad((1 + n % 12)::text, 2, '0'), '##########', '0', lpad((1 + n % 300)::text, 4, '0'),"
        " '##########', lpad((1 + (n / 300) % 28)::text, 2, '0'), '1', 5000, 3000, '0'"
        " from generate_series(0, 4999) n"_s,
    };
    if (!bench.setUp(setup, {company.mid}))
        return 1;
    // Refreshes the planner's statistics after the bulk insert; the result is not checked.
    korvo::bench::analyzeAsOwner("member1", "taxmast, taxdetail, adjdetail, customer");
    korvo::test::FakeHost host(company.ctx);
    korvo::registerTaxForms(host.forms());
    host.show();
    QElapsedTimer t;
    t.start();
    // The cast gives null both when no window came back and when it is of another class.
    auto *w =
        qobject_cast<korvo::TfrmInpAdj *>(host.openForm(u"frmInpAdj"_s, u"미지급조회 및 지급관리"_s,
                                                        korvo::handing(korvo::SlipKindChoice{25})));
    if (!w) {
        std::fprintf(stderr, "window not opened\n");
        return 1;
    }
    const double loaded = t.nsecsElapsed() / 1e6;
    // repaint() paints before it returns, so the next reading includes the drawing; the clock was
    // not restarted, so it includes the load too.
    w->dgrdIn->viewport()->repaint();
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf(
        "payables window, upper list of December 2026 (%d suppliers, %d settlement rows):\n",
        w->cdsTotal.recordCount(), w->cdsAdjD.recordCount());
    std::printf("  of which the load           %8.1f ms\n", loaded);
    std::printf("  open to painted upper list  %8.1f ms   (target < 1000 ms)\n", ms);
    // A change of the invoice month reloads both lists.
    t.restart();
    // No repaint is forced here, so this figure is not open-to-paint like the one above.
    w->speMonth->setValue(6);
    std::printf("  month change, both lists    %8.1f ms\n", t.nsecsElapsed() / 1e6);
    w->close();
    return 0;
}
