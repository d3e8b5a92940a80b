// Stock totals kept by the server's triggers: one member with 1,000,000 slip lines over two
// years, 5 warehouses, 2,000 materials and 300 customers, loaded through the triggers.
// Prints the cost of one line insert with the triggers against the same insert with the
// table's triggers switched off, and the all-warehouses stock query (current stock of every material at a
// date, from the carried months, sudtotal and meitemjaego, read as the movement view reads
// them) against the same figures summed from the slip lines.
// Then the movement view after the bulk load (which ends by bringing the carried months up to
// date) at 1 M and, after four more years, 3 M lines. Aims: the first view after the 3 M load
// under 1 s; 3 M / 1 M at most 1.3, first views and the later ones. The 1 M and the 3 M figures
// are two members' (the same two years, one of them with the four years before), so that a
// later run, which finds the data loaded, measures each view on its own data. The first run
// loads 4 M lines through the triggers: several minutes, the data kept for the next.
#include "bench/aims.h"
#include "bench/benchnet.h"
#include "platform/data/connection.h"
#include "stock/viwitemio_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::string_literals;

namespace {

// The member with the two years (1 M lines), and the one with the same two years and four more
// before them (3 M lines).
constexpr const char *kMid = "BENCHSTK1";
constexpr const char *kMid3 = "BENCHSTK";
constexpr int kLines = 1000000;
constexpr int kInserts = 2000;

bool run(PGconn *c, const std::string &sql, long long *rows = nullptr)
{
    PGresult *r = PQexec(c, sql.c_str());
    const auto st = PQresultStatus(r);
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n%s\n", sql.substr(0, 200).c_str(), PQerrorMessage(c));
    if (rows)
        *rows = st == PGRES_TUPLES_OK ? PQntuples(r) : std::atoll(PQcmdTuples(r));
    PQclear(r);
    return ok;
}

double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Headers of one kind: per day and warehouse a share of the slips, numbered per day and
// warehouse; customers and materials drawn with a skew (popular ones more often).
std::string headersSql(const char *mid, const char *tbl, char l, int perDay, bool customer,
                       const std::string &first = "2025-01-01", int days = 730)
{
    std::string s =
        "insert into "s + tbl + "mast (site_member_mid, site_scode, " + l + "mdate, " + l + "mno, "
        + l + "msucode" + (customer ? ", "s + l + "mccode" : ""s)
        + ")"
          " select '"
        + mid + "', 'W' || w, to_char(date '" + first
        + "' + d, 'YYYYMMDD'),"
          " lpad(n::text, 4, '0'), '##########'"
        + (customer ? ", lpad((1 + floor(300 * random() ^ 2))::int::text, 4, '0')"s : ""s)
        + " from generate_series(0, " + std::to_string(days - 1)
        + ") d, generate_series(1, 5) w, generate_series(1, " + std::to_string(perDay) + ") n";
    return s;
}

// Ten lines per header on average (1 to 19, drawn from the header's key), in batches of one
// month per statement.
std::string linesSql(const char *mid, const char *tbl, char l, int month,
                     const std::string &first = "2025-01-01")
{
    const std::string m = tbl + "mast"s;
    return "insert into "s + tbl + "detail (" + m + "_site_member_mid, " + m + "_site_scode, " + m
           + "_" + l + "mdate, " + m + "_" + l + "mno, " + l + "dsno, " + l
           + "dseq, stitem_stcode, " + l + "dicode, " + l + "dqty, " + l + "dupr, " + l
           + "dkumk)"
             " select h.site_member_mid, h.site_scode, h."
           + l + "mdate, h." + l
           + "mno, s, s, x.code, '000',"
             " x.qty, 1000, x.qty * 1000"
             " from "
           + m + " h cross join lateral generate_series(1, 1 + abs(hashtext(h.site_scode || h." + l
           + "mdate || h." + l
           + "mno)) % 19) s"
             " cross join lateral (select lpad((1 + floor(2000 * random() ^ 2))::int::text, 12, '0') as code,"
             " (1 + floor(random() * 40))::int as qty where s > 0) x"
             " where h.site_member_mid = '"
           + mid + "' and h." + l + "mdate between to_char(date '" + first
           + "'"
             " + interval '"
           + std::to_string(month) + " month', 'YYYYMMDD') and to_char(date '" + first
           + "' + interval '" + std::to_string(month + 1)
           + " month' - interval '1 day', 'YYYYMMDD')";
}

struct Kind
{
    const char *tbl;
    char l;
    int perDay;   // headers per day and warehouse
    bool customer;
};

// 100,000 headers with about 10 lines each: deliveries, receipts, orders and the stock slips.
const Kind kKinds[] = {{"sup", 's', 12, true}, {"war", 'w', 9, true}, {"ord", 'o', 3, true},
                       {"giv", 'g', 1, true},  {"hin", 'h', 1, true}, {"jun", 'j', 1, false},
                       {"los", 'l', 1, false}};

// The end of a bulk load: the carried-forward months brought up to date, as every bulk path
// does, so that the first view reads them.
bool refreshCarried(PGconn *c, const char *mid)
{
    QElapsedTimer t;
    t.start();
    // The rebuilt months leave the old rows dead: cleared as a bulk path would.
    if (!run(c, "select korvo_admin_stock_carry_refresh('"s + mid + "')")
        || !korvo::bench::runAsOwner("member1", "vacuum analyze sudtcarry"))
        return false;
    std::printf("carried months brought up to date at the load's end in %.1f s\n",
                msSince(t) / 1000);
    return true;
}

// Whether a load of `mid` whose last month starts on `lastMonth` (YYYYMMDD) ran to its end:
// its last statement, the stock-loss lines of that month, left rows. A run stopped midway leaves
// part of the lines, and figures over them would be wrong: the caller says so and stops.
bool loadEnded(PGconn *c, const char *mid, const std::string &lastMonth)
{
    PGresult *r = PQexec(c, ("select count(*) from losdetail where losmast_site_member_mid = '"s
                             + mid + "' and losmast_lmdate >= '" + lastMonth
                             + "' and losmast_lmdate < to_char(date '" + lastMonth
                             + "' + interval '1 month', 'YYYYMMDD')")
                                .c_str());
    const bool ended = PQresultStatus(r) == PGRES_TUPLES_OK && std::atoll(PQgetvalue(r, 0, 0)) > 0;
    PQclear(r);
    if (!ended)
        std::fprintf(stderr,
                     "the data of %s were left incomplete by a run stopped midway: bring the "
                     "network back to a clean schema (server/netctl reset) and run again\n",
                     mid);
    return ended;
}

// The two years 2025 and 2026 of one member: 1,000,000 lines.
bool load(PGconn *c, const char *mid)
{
    long long have = 0;
    PGresult *r = PQexec(c, ("select count(*) from supdetail where supmast_site_member_mid = '"s
                             + mid + "' and supmast_smdate >= '20250101'")
                                .c_str());
    have = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(r, 0, 0)) : 0;
    PQclear(r);
    if (have > 0) {
        std::printf("data of %s already loaded\n", mid);
        return loadEnded(c, mid, "20261201") && refreshCarried(c, mid);
    }
    QElapsedTimer t;
    t.start();
    bool ok =
        run(c, "set client_min_messages = warning")
        && run(
            c,
            "insert into meitem (member_mid, stitem_stcode, stname, stsize, stunit, mesupr)"
            " select '"s
                + mid
                + "', lpad(g::text, 12, '0'), '자재 ' || lpad(g::text, 4, '0'),"
                  " 'SIZE ' || (g % 17), 'EA', 1000 from generate_series(1, 2000) g on conflict do nothing")
        && run(
            c,
            "insert into meitemjaego (member_mid, scode, stcode, hno, jaego1, jaego2)"
            " select '"s
                + mid
                + "', 'W' || w, lpad(g::text, 12, '0'), '0001', 100, 50"
                  " from generate_series(1, 2000) g, generate_series(1, 5) w on conflict do nothing");
    long long lines = 0;
    for (const Kind &k : kKinds) {
        ok = ok && run(c, headersSql(mid, k.tbl, k.l, k.perDay, k.customer));
        for (int month = 0; ok && month < 24; ++month) {
            long long n = 0;
            ok = run(c, linesSql(mid, k.tbl, k.l, month), &n);
            lines += n;
        }
    }
    ok = ok
         && korvo::bench::analyzeAsOwner(
             "member1", "meitem, meitemjaego, sudtotal, cudtotal, supmast, supdetail, warmast,"
                        " wardetail, ordmast, orddetail, givmast, givdetail, hinmast, hindetail,"
                        " junmast, jundetail, losmast, losdetail");
    if (ok)
        std::printf("loaded %lld slip lines through the triggers in %.1f s (%.0f lines/s)\n", lines,
                    msSince(t) / 1000, lines / (msSince(t) / 1000));
    return ok && refreshCarried(c, mid);
}

// Four more years of the same density before the first two (2021 to 2024): 2,000,000 more
// lines of the same materials, warehouses and customers, loaded through the triggers.
bool loadHistory(PGconn *c, const char *mid)
{
    PGresult *r = PQexec(c, ("select count(*) from supdetail where supmast_site_member_mid = '"s
                             + mid + "' and supmast_smdate < '20250101'")
                                .c_str());
    const long long have =
        PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(r, 0, 0)) : 0;
    PQclear(r);
    if (have > 0) {
        std::printf("history of %s already loaded\n", mid);
        return loadEnded(c, mid, "20241201") && refreshCarried(c, mid);
    }
    QElapsedTimer t;
    t.start();
    bool ok = true;
    long long lines = 0;
    for (const Kind &k : kKinds) {
        ok = ok && run(c, headersSql(mid, k.tbl, k.l, k.perDay, k.customer, "2021-01-01", 1461));
        for (int month = 0; ok && month < 48; ++month) {
            long long n = 0;
            ok = run(c, linesSql(mid, k.tbl, k.l, month, "2021-01-01"), &n);
            lines += n;
        }
    }
    ok = ok
         && korvo::bench::analyzeAsOwner(
             "member1", "sudtotal, cudtotal, sudtcarry, supmast, supdetail, warmast, wardetail,"
                        " ordmast, orddetail, givmast, givdetail, hinmast, hindetail, junmast,"
                        " jundetail, losmast, losdetail");
    if (ok)
        std::printf("loaded %lld more slip lines (2021 to 2024) in %.1f s\n", lines,
                    msSince(t) / 1000);
    return ok && refreshCarried(c, mid);
}

// Rows of one member in a totals table: how far the daily totals condense the lines.
long long totalsRows(PGconn *c, const char *table, const char *midColumn, const char *mid)
{
    PGresult *r = PQexec(
        c, ("select count(*) from "s + table + " where " + midColumn + " = '" + mid + "'").c_str());
    const long long n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    return n;
}

// One line per statement, as the entry windows post them, onto existing headers.
double insertLoop(PGconn *c, int offset)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kInserts; ++i) {
        const std::string sql =
            "insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
            " supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) values ('"s
            + kMid + "', 'W" + std::to_string(1 + i % 5) + "', to_char(date '2025-01-01' + "
            + std::to_string(i % 730) + ", 'YYYYMMDD'), '0001', " + std::to_string(offset + i)
            + ", 1, lpad('" + std::to_string(1 + (i * 7) % 2000)
            + "', 12, '0'), '000', 3, 1000, 3000)";
        if (!run(c, sql))
            return -1;
    }
    return msSince(t) / kInserts;
}

// The same single-row inserts inside the server (no round trip): the cost the server adds.
double serverLoop(PGconn *c, int offset)
{
    QElapsedTimer t;
    t.start();
    const std::string sql =
        "do $$ begin for i in 0.."s + std::to_string(kInserts - 1)
        + " loop insert into supdetail"
          " (supmast_site_member_mid, supmast_site_scode, supmast_smdate, supmast_smno, sdsno, sdseq,"
          " stitem_stcode, sdicode, sdqty, sdupr, sdkumk) values ('"
        + kMid
        + "', 'W' || (1 + i % 5),"
          " to_char(date '2025-01-01' + i % 730, 'YYYYMMDD'), '0001', "
        + std::to_string(offset)
        + " + i, 1,"
          " lpad((1 + (i * 7) % 2000)::text, 12, '0'), '000', 3, 1000, 3000); end loop; end $$";
    if (!run(c, sql))
        return -1;
    return msSince(t) / kInserts;
}

// Current stock of every material on the last day, the period being that day's month:
// previous-day stock, the period's movements by kind, current and target stock. The movements
// per material (stcode, before, q11 ... q17) come from the given inner query.
std::string stockQuery(const char *movements)
{
    return R"(
select m.stitem_stcode, m.stname, m.stsize, m.stunit,
       coalesce(j.j1, 0) + coalesce(t.before, 0) as q0, t.q11, t.q13, t.q15, t.q12, t.q14, t.q17,
       coalesce(j.j1, 0) + coalesce(t.before, 0) + t.q13 + t.q15 - t.q12 - t.q14 - t.q17 as q20,
       coalesce(j.j2, 0) as q1
  from meitem m
  join ()"s + movements
           + R"() t on t.stcode = m.stitem_stcode
  left join (select stcode, sum(jaego1) as j1, sum(jaego2) as j2 from meitemjaego
              where member_mid = $1 group by stcode) j on j.stcode = m.stitem_stcode
 where m.member_mid = $1 and m.stname >= ' '
 order by m.stname, m.stsize, m.stunit, m.stitem_stcode)";
}

// The movements from the kept totals, read as the movement view reads them: the carried month
// before the period (the cumulative stock up to its end) and the daily totals from there to
// the period's end, not every day since the first.
const char *kFromTotals = R"(
select stcode, sum(before) as before, coalesce(sum(q11), 0) as q11, coalesce(sum(q13), 0) as q13,
       coalesce(sum(q15), 0) as q15, coalesce(sum(q12), 0) as q12, coalesce(sum(q14), 0) as q14,
       coalesce(sum(q17), 0) as q17
  from (select scstcode as stcode, sc13qty + sc15qty - sc12qty - sc14qty - sc17qty - sc18qty as before,
               null::numeric as q11, null::numeric as q13, null::numeric as q15,
               null::numeric as q12, null::numeric as q14, null::numeric as q17
          from sudtcarry
         where scmid = $1
           and scym = to_char(to_date($2, 'YYYYMMDD') - interval '1 month', 'YYYYMM')
        union all
        select sudtstcode,
               case when sudtdate < $2 then coalesce(sudt13qty, 0) + coalesce(sudt15qty, 0)
                    - coalesce(sudt12qty, 0) - coalesce(sudt14qty, 0) - coalesce(sudt17qty, 0)
                    - coalesce(sudt18qty, 0) end,
               case when sudtdate >= $2 then sudt11qty end,
               case when sudtdate >= $2 then sudt13qty end,
               case when sudtdate >= $2 then sudt15qty end,
               case when sudtdate >= $2 then sudt12qty end,
               case when sudtdate >= $2 then sudt14qty end,
               case when sudtdate >= $2 then coalesce(sudt17qty, 0) + coalesce(sudt18qty, 0) end
          from sudtotal
         where sudtmid = $1 and sudtdate >= left($2, 6) || '01' and sudtdate <= $3) t
 group by stcode)";

// The same movements summed from the slip lines of the seven kinds.
const char *kFromLines = R"(
select stcode,
       sum(case when dt < $2 then case when kind in (13, 15) then qty when kind = 11 then 0
                                       else -qty end end) as before,
       coalesce(sum(qty) filter (where dt >= $2 and kind = 11), 0) as q11,
       coalesce(sum(qty) filter (where dt >= $2 and kind = 13), 0) as q13,
       coalesce(sum(qty) filter (where dt >= $2 and kind = 15), 0) as q15,
       coalesce(sum(qty) filter (where dt >= $2 and kind = 12), 0) as q12,
       coalesce(sum(qty) filter (where dt >= $2 and kind = 14), 0) as q14,
       coalesce(sum(qty) filter (where dt >= $2 and kind in (17, 18)), 0) as q17
  from korvo_stock_lines where mid = $1 and dt <= $3
 group by stcode)";

// A view's query as libpq runs it: its ":name" values become $1, $2, ...
struct BenchQuery
{
    std::string sql;
    std::vector<std::string> values;
};

BenchQuery benchQuery(const korvo::StockQuery &q, const QString &wrapHead = {},
                      const QString &wrapTail = {})
{
    QString sql = q.sql;
    BenchQuery out;
    for (int i = 0; i < q.values.size(); ++i) {
        sql.replace(u":"_s + q.values[i].name, u"$"_s + QString::number(i + 1));
        out.values.push_back(q.values[i].value.toString().toStdString());
    }
    out.sql = (wrapHead + sql + wrapTail).toStdString();
    return out;
}

// One run of a view's query: its time in ms (-1 on an error), the rows as text.
double runView(PGconn *c, const BenchQuery &q, std::string *rows = nullptr)
{
    std::vector<const char *> params;
    for (const std::string &v : q.values)
        params.push_back(v.c_str());
    QElapsedTimer t;
    t.start();
    PGresult *r = PQexecParams(c, q.sql.c_str(), int(params.size()), nullptr, params.data(),
                               nullptr, nullptr, 0);
    const double ms = msSince(t);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s\n", PQerrorMessage(c));
        PQclear(r);
        return -1;
    }
    if (rows) {
        rows->clear();
        for (int row = 0; row < PQntuples(r); ++row)
            for (int col = 0; col < PQnfields(r); ++col)
                rows->append(PQgetvalue(r, row, col)).append(col + 1 < PQnfields(r) ? "|" : "\n");
    }
    PQclear(r);
    return ms;
}

// The movement view's page 0 at 2026-12-31 (period from 2026-12-01), in the column order of
// stockQuery, so that its rows compare with those summed from the lines.
BenchQuery pageZero(const char *mid)
{
    return benchQuery(
        korvo::stockIoQuery(0, QString::fromLatin1(mid), u"20261201"_s, u"20261231"_s, {}),
        u"select stcode, stname, stsize, stunit, q0, q11, q13, q15, q12, q14, q17, q20, q1"
        " from ("_s,
        u") v order by stname, stsize, stunit, stcode"_s);
}

// First run (which may build carried months) and the best of three more.
struct ViewTimes
{
    double first = -1, best = -1;
};

ViewTimes timeView(PGconn *c, const BenchQuery &q, std::string *rows)
{
    ViewTimes t;
    t.first = runView(c, q, rows);
    t.best = 1e18;
    for (int i = 0; i < 3 && t.first >= 0; ++i)
        t.best = std::min(t.best, runView(c, q, rows));
    return t;
}

// Best of three runs; the rows as text for comparing the two ways.
double timeQuery(PGconn *c, const std::string &sql, std::string *rows, const char *mid = kMid)
{
    const char *params[] = {mid, "20261201", "20261231"};
    double best = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        PGresult *r = PQexecParams(c, sql.c_str(), 3, nullptr, params, nullptr, nullptr, 0);
        best = std::min(best, msSince(t));
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "%s\n", PQerrorMessage(c));
            PQclear(r);
            return -1;
        }
        rows->clear();
        for (int row = 0; row < PQntuples(r); ++row)
            for (int col = 0; col < PQnfields(r); ++col)
                rows->append(PQgetvalue(r, row, col)).append(col + 1 < PQnfields(r) ? "|" : "\n");
        PQclear(r);
    }
    return best;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Line by line: the load takes long, and a run stopped midway still shows how far it came.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::optional<korvo::Connection> member1 = korvo::bench::openMember1();
    if (!member1)
        return 1;
    korvo::Connection &conn = *member1;
    PGconn *c = conn.handle();
    std::printf(
        "stock totals: %d slip lines, 5 warehouses, 2,000 materials, 300 customers, 2 years\n",
        kLines);
    if (!load(c, kMid))
        return 1;
    std::printf("totals rows: sudtotal %lld, cudtotal %lld\n",
                totalsRows(c, "sudtotal", "sudtmid", kMid),
                totalsRows(c, "cudtotal", "cudtmid", kMid));

    // The stock views read the carried-forward stock, as the member: the first view right after
    // the load, before the single-line writes below mark keys for rebuilding.
    const std::optional<korvo::ServerSettings> asMember =
        korvo::bench::memberSettings(QString::fromLatin1(kMid), u"BenchStk1!"_s);
    std::optional<korvo::Connection> memberConn =
        asMember ? korvo::bench::openServer(u"member1"_s, asMember) : std::nullopt;
    if (!memberConn)
        return 1;
    PGconn *m = memberConn->handle();
    std::string viewRows;
    const ViewTimes at1 = timeView(m, pageZero(kMid), &viewRows);
    if (at1.first < 0)
        return 1;

    // The same inserts with and without the stock triggers of supdetail. Lines posted while
    // the triggers are off are deleted before they go on again, so the totals stay in step.
    // Lines of an earlier run's timing go first (their numbers start at 100,000).
    const std::string benchLines =
        "delete from supdetail where supmast_site_member_mid = '"s + kMid + "' and sdsno >= 100000";
    const auto triggers = [](bool on) {
        return korvo::bench::runAsOwner("member1", "alter table supdetail "s
                                                       + (on ? "enable" : "disable")
                                                       + " trigger user");
    };
    if (!run(c, benchLines))
        return 1;
    double withT = 1e18, without = 1e18, serverWith = 1e18, serverWithout = 1e18;
    for (int round = 0; round < 3; ++round) {   // the first round warms up
        const int offset = 200000 + round * 10000;
        const double w = insertLoop(c, offset), sw = serverLoop(c, offset + 100000);
        if (!run(c, benchLines) || !triggers(false))
            return 1;
        const double wo = insertLoop(c, offset), swo = serverLoop(c, offset + 100000);
        const bool cleaned = run(c, benchLines);
        if (!triggers(true) || !cleaned)
            return 1;
        if (round > 0) {
            withT = std::min(withT, w);
            without = std::min(without, wo);
            serverWith = std::min(serverWith, sw);
            serverWithout = std::min(serverWithout, swo);
        }
    }
    if (std::min({withT, without, serverWith, serverWithout}) < 0)
        return 1;
    std::printf("line insert, one per statement from the client (%d each)\n", kInserts);
    std::printf("  without triggers %8.3f ms\n  with triggers    %8.3f ms\n", without, withT);
    std::printf("  ratio            %8.2f   (target <= 1.50)\n", withT / without);
    std::printf("line insert inside the server, no round trip\n");
    std::printf("  without triggers %8.3f ms\n  with triggers    %8.3f ms\n", serverWithout,
                serverWith);
    std::printf("  ratio            %8.2f\n", serverWith / serverWithout);

    std::string fromTotals, fromLines;
    const double totalsMs = timeQuery(c, stockQuery(kFromTotals), &fromTotals);
    const double linesMs = timeQuery(c, stockQuery(kFromLines), &fromLines);
    if (totalsMs < 0 || linesMs < 0)
        return 1;
    if (fromTotals != fromLines)
        std::fprintf(stderr, "warning: the totals and the slip lines give different figures\n");
    std::printf("all-warehouses stock of every material at 2026-12-31 (period from 2026-12-01)\n");
    std::printf("  from the totals  %8.1f ms   (target < 1000)\n", totalsMs);
    std::printf("  from slip lines  %8.1f ms\n", linesMs);
    std::printf("  speed-up         %8.1f x   (target >= 20)\n", linesMs / totalsMs);

    if (viewRows != fromLines)
        std::fprintf(stderr,
                     "warning: the view and the slip lines give different figures at 1 M\n");
    std::printf("movement view, all warehouses, at 2026-12-31 over 2 years (1 M lines)\n");
    std::printf("  first after the load        %8.1f ms\n  then                        %8.1f ms\n",
                at1.first, at1.best);

    // The other member: the same two years and the four before them, viewed as that member.
    if (!load(c, kMid3) || !loadHistory(c, kMid3))
        return 1;
    std::printf("totals rows of 3 M lines: sudtotal %lld, cudtotal %lld, carried %lld\n",
                totalsRows(c, "sudtotal", "sudtmid", kMid3),
                totalsRows(c, "cudtotal", "cudtmid", kMid3),
                totalsRows(c, "sudtcarry", "scmid", kMid3));
    const std::optional<korvo::ServerSettings> asMember3 =
        korvo::bench::memberSettings(QString::fromLatin1(kMid3), u"BenchStk1!"_s);
    std::optional<korvo::Connection> memberConn3 =
        asMember3 ? korvo::bench::openServer(u"member1"_s, asMember3) : std::nullopt;
    if (!memberConn3)
        return 1;
    m = memberConn3->handle();
    const ViewTimes at3 = timeView(m, pageZero(kMid3), &viewRows);
    std::string fromLines3;
    if (at3.first < 0 || timeQuery(c, stockQuery(kFromLines), &fromLines3, kMid3) < 0)
        return 1;
    std::printf("movement view at 2026-12-31 over 6 years (3 M lines)\n");
    korvo::bench::Aims aims;
    aims.below("first after loading 3 M lines", at3.first, 1000, "ms");
    korvo::bench::Aims::show("then", at3.best, "ms");
    aims.below("3 M / 1 M, first views", at3.first / at1.first, 1.3, "x");
    aims.below("3 M / 1 M, then", at3.best / at1.best, 1.3, "x");
    std::printf("  figures equal the lines'    %8s\n", viewRows == fromLines3 ? "yes" : "NO");

    // A line posted into the oldest month: every month is built again by the next view.
    if (!run(c,
             "insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
             " supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) values ('"s
                 + kMid3
                 + "', 'W1', '20210104', '0001', 900001, 1, lpad('7', 12, '0'), '000', 1, 1, 1)"))
        return 1;
    const ViewTimes rebuilt = timeView(m, pageZero(kMid3), &viewRows);
    (void)run(c, "delete from supdetail where supmast_site_member_mid = '"s + kMid3
                     + "' and sdsno = 900001");
    std::printf("  after a line in 2021-01     %8.1f ms (first), %.1f ms (then)\n", rebuilt.first,
                rebuilt.best);

    // The yearly view's customer page (deliveries and returns out) of the busiest customer.
    const ViewTimes year = timeView(m,
                                    benchQuery(korvo::stockYearQuery(1, korvo::YearMovement::Out,
                                                                     QString::fromLatin1(kMid3),
                                                                     u"2026"_s, u"0001"_s)),
                                    nullptr);
    std::printf("yearly view, one customer, 2026 over 6 years: %.1f ms (first), %.1f ms (then)\n",
                year.first, year.best);
    return aims.exitCode();
}
