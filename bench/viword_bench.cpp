// The order-request inbox on 10,000 received requests of 20 lines each (every first line with a
// photo): time from opening the window to its first painted rows, and the slowest move to
// another request (its lines and photo read and painted). Targets: open under 1 s, a move
// under 100 ms.
#include "bench/benchcompany.h"
#include "bench/benchnet.h"
#include "exchange/forms.h"
#include "exchange/viword.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QElapsedTimer>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Fills a sending member with requests, lines and photos addressed to the test company, then times
// the inbox window on them. The sender is registered in the central database first, and its rows
// go in through the bench setup. The window is opened and painted under one timer, then 50 moves
// between requests are each timed with their repaint. At the end the window is closed and the
// sender's rows are deleted from both databases. The targets are only printed beside the figures;
// the bench function returns 0 whatever the times.
constexpr int kRequests = 10000;
constexpr int kLines = 20;

double viwOrdMsSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

int orderInboxBench(korvo::bench::CompanyBench &bench, korvo::test::Company &company)
{
    const QString sender = korvo::test::uniqueId(u"bb"_s);
    korvo::test::PgSession base(korvo::test::net().base);
    if (!korvo::test::addCentralMembers(base, {{sender, korvo::test::net().member1Domain}})) {
        std::fprintf(stderr, "%s\n", qPrintable(base.error()));
        return 1;
    }
    // A photo as the builders' phones send them: a JPEG of 640 x 480.
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(120, 140, 160));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG");
    // Used for the number of items and of lines per request alike, so each line's code, M1 to M20,
    // finds its item.
    const QString lines = QString::number(kLines);
    const std::vector<std::pair<QString, QList<std::optional<QString>>>> setup{
        {u"insert into enter(member_mid, ecode, eno, ename) values ($1::text, '00', $1::text || '-no', '튼튼건설')"_s,
         {sender}},
        {u"insert into site(member_mid, scode, sname, sbasis) select $1, 'S' || n, '현장 ' || n, '1' "
         "from generate_series(1, 20) n"_s,
         {sender}},
        {u"insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit) "
         "select $1, 'M' || n, '자재 ' || n, 'D' || n, 'EA' from generate_series(1, $2::int) n"_s,
         {sender, lines}},
        {u"insert into ordmast(site_member_mid, site_scode, omdate, omno, ommid, omchk, omkumk, basecode) "
         "select $1, 'S' || (1 + n % 20), to_char(date '2026-01-01' + n % 340, 'YYYYMMDD'), "
         "lpad((n / 340 + 1)::text, 4, '0'), $2, '1', 1000 * n, "
         "to_char(date '2026-01-01' + n % 340, 'YYYYMMDD') || lpad((n / 340 + 1)::text, 4, '0') "
         "from generate_series(1, $3::int) n"_s,
         {sender, company.mid, QString::number(kRequests)}},
        {u"insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate, ordmast_omno, "
         "odsno, odseq, stitem_stcode, odqty, odupr, odkumk) "
         "select m.site_member_mid, m.site_scode, m.omdate, m.omno, l, l, 'M' || l, l, 100, 100 * l "
         "from ordmast m, generate_series(1, $2::int) l where m.site_member_mid = $1"_s,
         {sender, lines}},
        {u"insert into itemphoto(member_mid, ipgubn, ipscode, ipdate, ipno, ipsno, ipseq, ipphoto) "
         "select m.site_member_mid, '11', m.site_scode, m.omdate, m.omno, 1, 1, decode($2, 'hex') "
         "from ordmast m where m.site_member_mid = $1"_s,
         {sender, QString::fromLatin1(jpeg.toHex())}},
    };
    if (!bench.setUp(setup))
        return 1;
    // Fresh statistics after the bulk inserts, so that the planner does not choose its plans from
    // outdated row counts.
    korvo::bench::analyzeAsOwner("member1", "ordmast, orddetail, itemphoto, meitem, site, enter");
    korvo::test::FakeHost host(company.ctx);
    korvo::registerExchangeForms(host.forms());
    host.show();
    // Lets the host window finish its own pending events before the timer starts, so they do not
    // count as opening time.
    QCoreApplication::processEvents();

    QElapsedTimer t;
    t.start();
    auto *w = dynamic_cast<korvo::OrderInbox *>(host.openForm(u"frmViwOrd1"_s, u"발주요청조회"_s));
    if (!w) {
        std::fprintf(stderr, "window not opened\n");
        return 1;
    }
    // repaint() paints at once where update() would only queue it, so the time read below includes
    // the painted rows of both grids.
    w->DBGrid1->viewport()->repaint();
    w->dgrdExcute->viewport()->repaint();
    const double opened = viwOrdMsSince(t);
    // Taken from the window, not from kRequests, so the moves stay within what is listed and the
    // printout shows whether all requests were.
    const int rows = w->cdstOrdMast.recordCount();

    double slowest = 0;
    double total = 0;
    constexpr int kMoves = 50;
    for (int i = 0; i < kMoves; ++i) {
        QElapsedTimer m;
        m.start();
        // Steps of 197 spread the moves over the list instead of visiting neighbours. With 10,000
        // rows, i = 1 goes to record 198, i = 2 to 395 and i = 49 to 9,654, so no request comes
        // twice.
        w->cdstOrdMast.setRecNo(1 + (i * 197) % rows);
        w->dgrdExcute->viewport()->repaint();
        w->imgphoto->repaint();
        const double ms = viwOrdMsSince(m);
        // The slowest move is the one held against 100 ms; the mean is printed only for
        // comparison.
        slowest = std::max(slowest, ms);
        total += ms;
    }

    std::printf("order-request inbox, %d requests of %d lines (listed %d):\n", kRequests, kLines,
                rows);
    std::printf("  open to first painted rows  %8.1f ms   (target < 1000 ms)\n", opened);
    std::printf(
        "  move to another request     %8.1f ms   (slowest of %d; mean %.1f ms; target < 100 ms)\n",
        slowest, kMoves, total / kMoves);
    w->close();
    base.exec(u"delete from member where mid = $1"_s, {sender});
    // The reverse of the setup's order, so lines go before their requests. The key column differs
    // by table, and since SQL cannot bind table or column names as parameters, they are put into
    // the text from this fixed list while the id stays bound.
    for (const char *table : {"itemphoto", "orddetail", "ordmast", "meitem", "site", "enter"}) {
        const QString column = QString::fromLatin1(table) == u"orddetail"_s
                                   ? u"ordmast_site_member_mid"_s
                               : QString::fromLatin1(table) == u"ordmast"_s ? u"site_member_mid"_s
                                                                            : u"member_mid"_s;
        company.db.exec(u"delete from %1 where %2 = $1"_s.arg(QString::fromLatin1(table), column),
                        {sender});
    }
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    return korvo::bench::runCompanyBench(argc, argv, orderInboxBench);
}
