// The statement window's lines as the user scrolls them: a statement of 500 lines and one of
// 8,000, each opened offscreen, then its grid painted at the top and at the bottom. A paint shows
// the same few rows whatever the statement's size, so its cost must not grow with the lines.
// Target: a paint of the large statement under 3 times that of the small one.
#include "bench/benchcompany.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/mdichild.h"
#include "sales/forms.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr double kPaintRatioAim = 3;
constexpr int kPaints = 20;

// Milliseconds a paint of the statement window's grid takes, over top and bottom; -1 on failure.
double paintMs(korvo::bench::CompanyBench &bench, int lines)
{
    korvo::test::Company &company = bench.company;
    const QStringList setup = {
        u"delete from supdetail where supmast_site_member_mid = $1 and $2::int > 0"_s,
        u"delete from supmast where site_member_mid = $1 and $2::int > 0"_s,
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, "
        "smchk, smkumk, smvat, smtkumk) values ($1, '$$$$', '20261210', '0001', '##########', "
        "'C001', '3', $2::numeric * 7.5, $2::numeric * 0.75, $2::numeric * 8.25)"_s,
        u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
        "supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) select $1, "
        "'$$$$', '20261210', '0001', g, g, '000000000001', '000', 2.5, 3, 7.5 "
        "from generate_series(1, $2::int) g"_s,
    };
    if (!bench.setUp(setup, {company.mid, QString::number(lines)}))
        return -1;
    korvo::test::FakeHost host(company.ctx);
    korvo::registerSalesForms(host.forms());
    host.show();
    QWidget *w = host.openForm(u"frmInpSup"_s, u"거래명세서"_s);
    auto *grid = w ? w->findChild<korvo::DataGrid *>(u"dgrdExcute"_s) : nullptr;
    if (!grid || grid->model()->rowCount() != lines) {
        std::fprintf(stderr, "statement of %d lines not shown\n", lines);
        return -1;
    }
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kPaints; ++i) {
        QScrollBar *bar = grid->verticalScrollBar();
        bar->setValue(i % 2 == 0 ? bar->minimum() : bar->maximum());
        grid->viewport()->repaint();
    }
    const double ms = t.nsecsElapsed() / 1e6 / kPaints;
    w->close();
    return ms;
}

}   // namespace

int main(int argc, char **argv)
{
    korvo::bench::CompanyBench bench(argc, argv);
    if (!bench.ready())
        return 1;
    bench.company.ctx.signIn.gsBaseDbAddress = korvo::test::net().base;
    bench.company.ctx.createDmBase1();
    const double small = paintMs(bench, 500);
    const double large = paintMs(bench, 8000);
    if (small < 0 || large < 0)
        return 1;
    const double ratio = large / std::max(small, 0.01);
    std::printf("statement window, one paint of its lines:\n");
    std::printf("  500 lines                   %8.2f ms\n", small);
    std::printf("  8,000 lines                 %8.2f ms\n", large);
    std::printf("  8,000 / 500                 %8.2f      (target < %.0f)\n", ratio,
                kPaintRatioAim);
    return ratio > kPaintRatioAim * 1.5 ? 1 : 0;
}
