// Client dataset against a plain libpq loop: opening 100,000 rows of a 12-column table, and
// posting 1,000 single-row changes. Prints time and memory ratios and round trips per change.
#include "bench/benchnet.h"
#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 100000;
constexpr int kPosts = 1000;
const QString kQuery = u"select * from benchrows order by id"_s;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

bool prepareTable(korvo::Connection &conn)
{
    auto run = [&](const QString &sql) {
        auto r = conn.exec(sql);
        if (!r.ok())
            std::fprintf(stderr, "%s\n", qPrintable(r.error().text()));
        return r.ok();
    };
    if (!run(u"set client_min_messages = warning"_s)
        || !run(u"create table if not exists benchrows (id int primary key, code varchar(12),"
             " name varchar(40), size varchar(40), unit varchar(10), qty numeric(15,3),"
             " upr numeric(15,2), amount numeric(15,2), day varchar(8), memo text, flag char(1),"
             " seq int)"_s))
        return false;
    auto count = conn.query(u"select count(*) from benchrows"_s);
    if (count.ok() && count->text(0, 0).toInt() == kRows)
        return true;
    return run(u"truncate benchrows"_s)
           && run(u"insert into benchrows select g, lpad(g::text, 12, '0'), '자재 ' || g,"
                  " (g % 97) || 'x' || (g % 13), 'EA', (g % 1000) * 1.5, 1000 + g % 5000,"
                  " (g % 1000) * 1.5 * (1000 + g % 5000), '2024' || lpad((1 + g % 12)::text, 2, '0') || '15',"
                  " case when g % 3 = 0 then null else '비고 ' || g end, (g % 2)::text, g"
                  " from generate_series(1, 100000) g"_s)
           && run(u"analyze benchrows"_s);
}

// Plain libpq: run the query and read every value as text.
double plainOpen(korvo::Connection &conn, size_t *bytes, long long *checksum)
{
    const size_t before = heapInUse();
    QElapsedTimer t;
    t.start();
    PGresult *r = PQexec(conn.handle(), kQuery.toUtf8().constData());
    long long sum = 0;
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < cols; ++c)
            sum += QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c)).size();
    }
    const double ms = t.nsecsElapsed() / 1e6;
    *bytes = heapInUse() - before;
    *checksum = sum;
    PQclear(r);
    return ms;
}

// The dataset: open, then walk every record reading every field as text.
double dataSetOpen(korvo::ProviderConnection &server, size_t *bytes, long long *checksum)
{
    const size_t before = heapInUse();
    QElapsedTimer t;
    t.start();
    auto *ds = new korvo::ClientDataSet;
    ds->setRemoteServer(&server);
    ds->setProviderName(u"dstpFind1"_s);
    ds->setCommandText(kQuery);
    if (!ds->open().ok()) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(ds->lastError().text()));
        std::exit(1);
    }
    std::vector<korvo::Field> fields;
    for (int f = 0; f < ds->fieldCount(); ++f)
        fields.push_back(ds->field(f));
    long long sum = 0;
    for (ds->first(); !ds->eof(); ds->next()) {
        for (const korvo::Field &f : fields)
            sum += f.asString().size();
    }
    const double ms = t.nsecsElapsed() / 1e6;
    *bytes = heapInUse() - before;
    *checksum = sum;
    delete ds;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Keep freed memory in the process: returning it to the system between runs costs page
    // faults and TLB flushes that belong to neither side of the comparison.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    std::optional<korvo::Connection> member1 = korvo::bench::openMember1();
    if (!member1)
        return 1;
    korvo::Connection &conn = *member1;
    if (!prepareTable(conn))
        return 1;
    korvo::ProviderConnection server(u"sckiTotal"_s, conn);
    korvo::ProviderConnection::registerProvider({u"dstpFind1"_s, {}, {}});

    // Open: best of five runs each, alternating.
    double plainMs = 1e18, dsMs = 1e18;
    size_t plainBytes = 0, dsBytes = 0;
    long long plainSum = 0, dsSum = 0;
    for (int i = 0; i < 5; ++i) {
        size_t b;
        plainMs = std::min(plainMs, plainOpen(conn, &b, &plainSum));
        plainBytes = std::max(plainBytes, b);
        dsMs = std::min(dsMs, dataSetOpen(server, &b, &dsSum));
        dsBytes = std::max(dsBytes, b);
    }
    if (plainSum != dsSum)
        std::fprintf(stderr, "warning: the two reads differ (%lld vs %lld characters)\n", plainSum, dsSum);
    std::printf("open %d rows x 12 columns\n", kRows);
    std::printf("  plain libpq   %8.1f ms  %8.1f MB\n", plainMs, plainBytes / 1048576.0);
    std::printf("  ClientDataSet %8.1f ms  %8.1f MB\n", dsMs, dsBytes / 1048576.0);
    std::printf("  time ratio    %8.2f   (target <= 1.30)\n", dsMs / plainMs);
    std::printf("  memory ratio  %8.2f   (target <= 2.00)\n", double(dsBytes) / double(plainBytes));

    // Posting: each change posted and applied on its own, as the entry windows do.
    korvo::ClientDataSet ds;
    ds.setRemoteServer(&server);
    ds.setProviderName(u"dstpFind1"_s);
    ds.setCommandText(u"select * from benchrows where id <= :n order by id"_s);
    ds.params().add(u"n"_s).value = kPosts;
    if (!ds.open().ok())
        return 1;
    // One change first: the table's key is read from the catalog once, before counting.
    ds.first();
    if (!ds.edit() || !ds.fieldByName(u"memo"_s).setValue(u"warm"_s) || !ds.post().ok()
        || !ds.applyUpdates(-1).ok())
        return 1;
    const long long tripsBefore = conn.roundTrips();
    QElapsedTimer t;
    t.start();
    int failures = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        ds.edit();
        ds.fieldByName(u"qty"_s).setValue(QVariant::fromValue(ds.fieldByName(u"qty"_s).asDecimal() + korvo::Decimal(1)));
        if (!ds.post().ok() || !ds.applyUpdates(-1).ok())
            ++failures;
    }
    const double postMs = t.nsecsElapsed() / 1e6;
    const long long trips = conn.roundTrips() - tripsBefore;
    std::printf("post %d single-row changes\n", ds.recordCount());
    std::printf("  %8.1f ms, %.2f ms per change, %d failed\n", postMs, postMs / ds.recordCount(), failures);
    std::printf("  round trips per posted change %.2f   (target 1)\n", double(trips) / ds.recordCount());
    return failures ? 1 : 0;
}
