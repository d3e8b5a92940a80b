// The sales tax-invoice list (매출 세금계산서 조회) over a year of 10,000 sales invoices of one
// member with 300 customers and partner sites: the date page's load after a change of the period
// (statement, dataset, sums) against plain libpq running the same statement with the same
// values on the same connection and reading every value as text. Target: at most twice plain
// libpq (medians of five runs each).
#include "bench/benchcompany.h"
#include "bench/benchnet.h"
#include "app/kit/periodpicker.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "tax/forms.h"
#include "tax/taxlist_rules.h"
#include "tax/viwtaxo.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Compares the tax-invoice list's load in its window with the bare cost of the same statement
// through libpq. After filling a year of 10,000 invoices, it changes the period's end date five
// times; each time it times the window's reload, then runs the list's own SQL with the same values
// on the window's connection. The medians of both series are printed with their ratio, so a single
// slow run does not decide the result. The sender of the figures is the printout alone: the bench
// function returns 0 whether or not the target is met.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The list's statement through libpq alone; answers the time in ms (negative on an error).
double plainRun(pg_conn *conn, const QString &mid, const QString &to8)
{
    // libpq knows only numbered parameters, so the named ones become $1 to $4, in the order of the
    // values array below. A name used more than once gets the same number at each place.
    QString sql = korvo::taxListDateSql(korvo::TaxListSource::Invoices);
    sql.replace(u":p_mid"_s, u"$1"_s).replace(u":p_kind"_s, u"$2"_s);
    sql.replace(u":p_from"_s, u"$3"_s).replace(u":p_to"_s, u"$4"_s);
    // Named variables, because the values array holds bare pointers into them that must stay valid
    // until the query has run.
    const QByteArray text = sql.toUtf8(), m = mid.toUtf8(), t = to8.toUtf8();
    const char *values[] = {m.constData(), "1", "20260101", t.constData()};
    QElapsedTimer timer;
    timer.start();
    // The null types let the server infer them, text values need no lengths, and the final 0 asks
    // for results as text.
    PGresult *r = PQexecParams(conn, text.constData(), 4, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The message belongs to the result, so it is printed before PQclear; a failed result has
        // to be cleared too.
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
        PQclear(r);
        return -1;
    }
    // Turning each value into a QString gives the baseline the work of reading all the data, and
    // the summed length makes use of it. A sum of 0, as with no rows, is answered as an error.
    qsizetype sum = 0;
    for (int row = 0; row < PQntuples(r); ++row)
        for (int c = 0; c < PQnfields(r); ++c)
            sum += QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c)).size();
    PQclear(r);
    return sum > 0 ? timer.nsecsElapsed() / 1e6 : -1;
}

int taxListBench(korvo::bench::CompanyBench &bench, korvo::test::Company &company)
{
    const QString partner = korvo::test::uniqueId(u"PT"_s);
    // Invoice n falls on day n % 365 with number n / 365 + 1: n = 365 is 20260101 number 0002, and
    // n = 9999 gets number 0028. The kind '1' must match the one plainRun passes, or the baseline
    // would read other rows.
    const QStringList setup = {
        u"insert into customer(member_mid, ccode, cno, cname) select $1, lpad(n::text, 4, '0'),"
        " case when n % 3 = 0 then $2::text end, '거래처' || n from generate_series(1, 300) n"_s,
        u"insert into enter(member_mid, ecode, eno, ename) select $2::text, '00', $2::text,"
        " '건설본사' where $1::text <> $2::text"_s,
        u"insert into site(member_mid, scode, sname) select $2::text, lpad(n::text, 4, '0'),"
        " '현장' || n from generate_series(1, 50) n where $1::text <> $2::text"_s,
        u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkun, tmho,"
        " tmino, tmkumk, tmvat, tmtkumk, tmchk, tmcmid, tmcscode)"
        " select $1, '$$$$', to_char(date '2026-01-01' + (n % 365), 'YYYYMMDD'),"
        " lpad((n / 365 + 1)::text, 4, '0'), '1', lpad((1 + n % 300)::text, 4, '0'), 1, n % 50,"
        " n, n * 10, n, n * 11, (n % 2)::text, $2::text, lpad((1 + n % 50)::text, 4, '0')"
        " from generate_series(0, 9999) n"_s,
    };
    if (!bench.setUp(setup, {company.mid, partner}))
        return 1;
    korvo::bench::analyzeAsOwner("member1", "taxmast, customer, site, enter");
    korvo::test::FakeHost host(company.ctx);
    korvo::registerTaxForms(host.forms());
    host.show();
    auto *w = qobject_cast<korvo::TfrmViwTaxO *>(host.openForm(u"frmViwTaxO"_s, QString()));
    if (!w) {
        std::fprintf(stderr, "window not opened\n");
        return 1;
    }
    QCoreApplication::processEvents();
    // The start date must equal the one fixed in plainRun. The end, the 29th, differs from both
    // dates used in the loop, so the first round is a change too.
    w->period()->setPeriod(u"20260101"_s, u"20261229"_s);

    std::vector<double> window, plain;
    pg_conn *conn = company.ctx.SQLConnection.handle();
    for (int i = 0; i < 5; ++i) {
        // The end date alternates 31, 30, 31, 30, 31 December, so each round changes the period.
        // The last round leaves the full year, which the count printed below refers to.
        const QString to8 = i % 2 ? u"20261230"_s : u"20261231"_s;
        QElapsedTimer t;
        t.start();
        w->period()->dtpkTdate->setYmd(to8);
        window.push_back(t.nsecsElapsed() / 1e6);
        plain.push_back(plainRun(conn, company.mid, to8));
    }
    const double windowMs = median(window), plainMs = median(plain);
    std::printf("sales tax-invoice list, date page of a year (%d invoices listed):\n",
                w->cdstSlip.recordCount());
    std::printf("  plain libpq, same statement %8.1f ms\n", plainMs);
    std::printf("  the window's load           %8.1f ms   (%.2fx, target <= 2x)\n", windowMs,
                plainMs > 0 ? windowMs / plainMs : 0.0);
    w->close();
    for (const char16_t *sql :
         {u"delete from site where member_mid = $1", u"delete from enter where member_mid = $1"})
        company.db.exec(QString::fromUtf16(sql), {partner});
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    return korvo::bench::runCompanyBench(argc, argv, taxListBench);
}
