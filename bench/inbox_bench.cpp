// The received-documents inboxes (delivery statements, order requests, requests for quotation,
// sales tax invoices) at 1,000 and 10,000 documents addressed to the member: time from opening
// the window to its first painted rows, the best of three opens. Aims: under 1 s at 10,000, and 10,000 / 1,000 at
// most 3 (the list's cost follows its rows, not the senders' history).
#include "bench/aims.h"
#include "bench/benchcompany.h"
#include "bench/benchnet.h"
#include "exchange/forms.h"
#include "platform/ui/datagrid.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The day and number of document n: over 340 days, numbered per day.
#define INBOX_DAY "to_char(date '2026-01-01' + n % 340, 'YYYYMMDD')"
#define INBOX_NO "lpad((n / 340 + 1)::text, 4, '0')"

struct Inbox
{
    const char *name;
    QString form, caption, grid;
    // Statements and the values each takes, in order: S the sender, M the receiving member, N
    // the number of documents.
    std::vector<std::pair<QString, const char *>> setup;
    QStringList cleanup;   // "table column" of the sender's rows
};

const std::vector<Inbox> &inboxes()
{
    static const std::vector<Inbox> all{
        {"delivery statements",
         u"frmViwSup1"_s,
         u"납품요청/구매조회"_s,
         u"DBGrid1"_s,
         {{u"insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode, smmid, "
           "smchk, smkumk, smvat, smtkumk, basecode) select $1, 'S' || (1 + n % 20), " INBOX_DAY
           ", " INBOX_NO
           ", 'SU' || (1 + n % 20), '0001', $2, '1', 1000 * n, 100 * n, 1100 * n, " INBOX_DAY
           " || " INBOX_NO " from generate_series(1, $3::int) n"_s,
           "SMN"}},
         {u"supmast site_member_mid"_s}},
        {"order requests",
         u"frmViwOrd1"_s,
         u"발주요청조회"_s,
         u"DBGrid1"_s,
         {{u"insert into ordmast(site_member_mid, site_scode, omdate, omno, omsucode, ommid, omchk, "
           "omkumk, basecode) select $1, 'S' || (1 + n % 20), " INBOX_DAY ", " INBOX_NO
           ", 'SU' || (1 + n % 20), $2, '1', 1000 * n, " INBOX_DAY " || " INBOX_NO
           " from generate_series(1, $3::int) n"_s,
           "SMN"}},
         {u"ordmast site_member_mid"_s}},
        {"requests for quotation",
         u"frmViwFav1"_s,
         u"견적의뢰조회"_s,
         u"dgrdFavA"_s,
         {{u"insert into favmast(member_mid, fmscode, fmdate, fmno, fmsucode, fmtitle) "
           "select $1, 'S' || (1 + n % 20), " INBOX_DAY ", " INBOX_NO ", 'SU' || (1 + n % 20), "
           "'견적 의뢰 ' || n from generate_series(1, $2::int) n"_s,
           "SN"},
          {u"insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk, aetitle) "
           "select member_mid, fmscode, fmdate, fmno, '0001', $2::text, '1', fmtitle from favmast "
           "where member_mid = $1"_s,
           "SM"}},
         {u"assest aefmid"_s, u"favmast member_mid"_s}},
        {"sales tax invoices",
         u"frmViwTax"_s,
         u"매입세금계산서조회(업체에서 전송분)"_s,
         u"DBGrid1"_s,
         {{u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmcmid, tmcchk, tmkumk, "
           "tmvat, tmtkumk) select $1, 'S' || (1 + n % 20), " INBOX_DAY ", " INBOX_NO
           ", '1', $2, '1', "
           "1000 * n, 100 * n, 1100 * n from generate_series(1, $3::int) n"_s,
           "SMN"}},
         {u"taxmast member_mid"_s}},
    };
    return all;
}

// The sender's company record, warehouses and sub-contracts, shared by every inbox.
const QStringList kSenderRows{
    u"insert into enter(member_mid, ecode, eno, ename) values ($1::text, '00', $1::text || '-no', '튼튼건설') "
    "on conflict do nothing"_s,
    u"insert into site(member_mid, scode, sname, sbasis) select $1, 'S' || n, '현장 ' || n, '1' "
    "from generate_series(1, 20) n on conflict do nothing"_s,
    u"insert into subconst(site_member_mid, site_scode, sucode, suname) select $1, 'S' || n, "
    "'SU' || n, '공사 ' || n from generate_series(1, 20) n on conflict do nothing"_s,
};

// Opens the inbox on `documents` documents from a new sender; the time to its first painted
// rows in ms, the best of three (-1 on a failure), the rows listed in `rows`.
double openInbox(korvo::bench::CompanyBench &bench, const Inbox &inbox, int documents, int *rows)
{
    korvo::test::Company &company = bench.company;
    const QString sender = korvo::test::uniqueId(u"ib"_s);
    korvo::test::PgSession base(korvo::test::net().base);
    if (!korvo::test::addCentralMembers(base, {{sender, korvo::test::net().member1Domain}})) {
        std::fprintf(stderr, "%s\n", qPrintable(base.error()));
        return -1;
    }
    std::vector<std::pair<QString, korvo::bench::SetupValues>> steps;
    for (const QString &sql : kSenderRows)
        steps.emplace_back(sql, korvo::bench::SetupValues{sender});
    for (const auto &[sql, takes] : inbox.setup) {
        korvo::bench::SetupValues values;
        for (const char *v = takes; *v; ++v)
            values << (*v == 'S' ? sender : *v == 'M' ? company.mid : QString::number(documents));
        steps.emplace_back(sql, values);
    }
    double ms = -1;
    if (bench.setUp(steps)
        && korvo::bench::analyzeAsOwner("member1",
                                        "supmast, ordmast, favmast, assest, taxmast, enter, "
                                        "site, subconst")) {
        korvo::test::FakeHost host(company.ctx);
        korvo::registerExchangeForms(host.forms());
        host.show();
        QCoreApplication::processEvents();
        // The best of three opens: the machine's other work only ever adds time.
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            QWidget *w = host.openForm(inbox.form, inbox.caption);
            auto *grid = w ? w->findChild<korvo::DataGrid *>(inbox.grid) : nullptr;
            if (!grid) {
                std::fprintf(stderr, "%s: window or list not opened\n", inbox.name);
                ms = -1;
                break;
            }
            grid->viewport()->repaint();
            const double took = t.nsecsElapsed() / 1e6;
            ms = run == 0 ? took : std::min(ms, took);
            // The whole list (a long one reads its rest once its first rows are painted).
            *rows = grid->dataSet() ? grid->dataSet()->recordCount() : 0;
            w->close();
            QCoreApplication::processEvents();
        }
    }
    for (const QString &rowsOf : inbox.cleanup
                                     + QStringList{u"subconst site_member_mid"_s,
                                                   u"site member_mid"_s, u"enter member_mid"_s})
        company.db.exec(u"delete from %1 where %2 = $1"_s.arg(rowsOf.section(u' ', 0, 0),
                                                              rowsOf.section(u' ', 1, 1)),
                        {sender});
    base.exec(u"delete from member where mid = $1"_s, {sender});
    return ms;
}

}   // namespace

int main(int argc, char **argv)
{
    korvo::bench::CompanyBench bench(argc, argv);
    if (!bench.ready())
        return 1;
    // A first window open pays for what every later one finds ready (fonts, the first plans):
    // not a figure of any inbox.
    int warmRows = 0;
    for (const Inbox &inbox : inboxes())
        if (openInbox(bench, inbox, 10, &warmRows) < 0)
            return 1;
    korvo::bench::Aims aims;
    for (const Inbox &inbox : inboxes()) {
        int small = 0, large = 0;
        const double atSmall = openInbox(bench, inbox, 1000, &small);
        const double atLarge = openInbox(bench, inbox, 10000, &large);
        if (atSmall < 0 || atLarge < 0)
            return 1;
        std::printf("%s inbox (listed %d and %d):\n", inbox.name, small, large);
        korvo::bench::Aims::show("first painted rows at 1,000", atSmall, "ms");
        aims.below("first painted rows at 10,000", atLarge, korvo::bench::aim::kInboxFirstRowsMs,
                   "ms");
        aims.below("10,000 / 1,000", atLarge / atSmall, korvo::bench::aim::kInboxGrowthRatio, "x");
    }
    return aims.exitCode();
}
