// The handled-materials window on 50,000 materials of one member: time from opening the window
// to its first painted rows, time of a name search (Enter in the search box), and the memory
// the open window holds. Targets: first rows under 0.5 s, a search under 100 ms.
#include "bench/benchcompany.h"
#include "bench/benchnet.h"
#include "master/forms.h"
#include "master/inpmeitem.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Fills one member's table with generated materials, opens the materials window in a fake host and
// times what its user would wait for. meitemBench works in a fixed order: seed and analyze the
// table, show the host, take the memory baseline, open the window, then search and reload in that
// same window. The baseline comes after the host is up, or the host's own memory would be charged
// to the window.
constexpr int kMaterials = 50000;

// Resident memory of this process in kB.
long residentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The wanted line looks like "VmRSS:   51234 kB": mid(6) drops the six-character label,
    // trimmed the padding, and the split leaves "51234" to convert. The result is 0 when the file
    // cannot be opened or has no such line.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

int meitemBench(korvo::bench::CompanyBench & /*bench*/, korvo::test::Company &company)
{
    // Names spread over the alphabet of the demo's materials, with sizes and units.
    if (!company.db.exec(
            u"insert into meitem(member_mid, stitem_stcode, meicode, stname, stsize, stunit, mesupr, "
            "mepupr, meupr1, megcode1, megcode2) "
            "select $1, lpad((n + 100)::text, 12, '0'), '000', "
            "(array['시멘트','모래','철근','합판','각재','타일','파이프','단열재'])[1 + n % 8] || ' ' || n, "
            "(n % 97) || 'mm', (array['EA','포','장','본','㎥'])[1 + n % 5], n % 10000 * 10, "
            "n % 7000 * 10, n % 5000 * 10, '01', '001' from generate_series(1, $2::integer) n"_s,
            {company.mid, QString::number(kMaterials)})) {
        std::fprintf(stderr, "%s\n", qPrintable(company.db.error()));
        return 1;
    }
    // Gives the planner statistics on the new rows; without them the timings could rest on plans
    // chosen for the table as it was before the insert.
    korvo::bench::analyzeAsOwner("member1", "meitem");
    korvo::test::FakeHost host(company.ctx);
    korvo::registerMasterForms(host.forms());
    host.show();
    QCoreApplication::processEvents();

    const long before = residentKb();
    QElapsedTimer t;
    t.start();
    auto *w =
        qobject_cast<korvo::TfrmInpMeitem *>(host.openForm(u"frmInpMeitem"_s, u"취급자재관리"_s));
    if (!w) {
        std::fprintf(stderr, "window not opened\n");
        return 1;
    }
    // repaint paints before it returns; update would only queue the painting and leave it out of
    // the time.
    w->dgrdMeitem->viewport()->repaint();
    const double firstRows = msSince(t);
    const int rows = w->cdstMeItem.recordCount();
    const long held = residentKb() - before;

    double searchMs = 0;
    int found = 0;
    const QStringList texts{u"철근 4"_s, u"타일"_s, u"12345"_s, u"없는자재"_s};
    // The last text occurs in none of the seeded names, so a search for an absent name is timed
    // too. searchMs keeps the slowest search, found adds up the rows listed.
    for (const QString &text : texts) {
        w->edtSearch->setText(text);
        QElapsedTimer s;
        s.start();
        w->edtSearchEnter();
        w->dgrdMeitem->viewport()->repaint();
        searchMs = std::max(searchMs, msSince(s));
        found += w->cdstMeItem.recordCount();
    }
    QElapsedTimer all;
    all.start();
    w->bbtnAllOpenClick();
    w->dgrdMeitem->viewport()->repaint();
    const double reload = msSince(all);

    std::printf("materials window, %d materials (listed %d):\n", kMaterials, rows);
    std::printf("  open to first painted rows  %8.1f ms   (target < 500 ms)\n", firstRows);
    std::printf(
        "  slowest name search         %8.1f ms   (target < 100 ms; %d rows over %lld searches)\n",
        searchMs, found, static_cast<long long>(texts.size()));
    std::printf("  \"전체자재 Open\" again        %8.1f ms\n", reload);
    std::printf("  memory held by the window   %8ld kB\n", held);
    w->close();
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    return korvo::bench::runCompanyBench(argc, argv, meitemBench);
}
