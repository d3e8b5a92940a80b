// Client dataset against a plain libpq loop: opening 100,000 rows of a 12-column table, and
// posting 1,000 single-row changes. Prints time and memory ratios and round trips per change.
// Then the same open and posting on a table with row-level security, as a member's own role
// against the maintenance login (which bypasses it): what the member roles cost.
#include "bench/aims.h"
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
#include <vector>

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
           && run(
               u"insert into benchrows select g, lpad(g::text, 12, '0'), '자재 ' || g,"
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
double dataSetOpen(korvo::ProviderConnection &server, size_t *bytes, long long *checksum,
                   const QString &query = kQuery)
{
    const size_t before = heapInUse();
    QElapsedTimer t;
    t.start();
    auto *ds = new korvo::ClientDataSet;
    ds->setRemoteServer(&server);
    ds->setProviderName(u"dstpFind1"_s);
    ds->setCommandText(query);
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

// Posts one change to each of the first kPosts rows of `table` (narrowed by `filter`, a
// condition followed by "and"), each applied on its own; answers the time in ms (negative when
// a change failed) and the round trips taken.
double postChanges(korvo::ProviderConnection &server, korvo::Connection &conn, const QString &table,
                   long long *trips, int *posted, const QString &filter = {})
{
    korvo::ClientDataSet ds;
    ds.setRemoteServer(&server);
    ds.setProviderName(u"dstpFind1"_s);
    ds.setCommandText(u"select * from %1 where %2id <= :n order by id"_s.arg(table, filter));
    ds.params().add(u"n"_s).value = kPosts;
    if (!ds.open().ok())
        return -1;
    // One change first: the table's key is read from the catalog once, before counting.
    ds.first();
    if (!ds.edit() || !ds.fieldByName(u"memo"_s).setValue(u"warm"_s) || !ds.post().ok()
        || !ds.applyUpdates(-1).ok())
        return -1;
    const long long tripsBefore = conn.roundTrips();
    QElapsedTimer t;
    t.start();
    for (ds.first(); !ds.eof(); ds.next()) {
        ds.edit();
        ds.fieldByName(u"qty"_s).setValue(
            QVariant::fromValue(ds.fieldByName(u"qty"_s).asDecimal() + korvo::Decimal(1)));
        if (!ds.post().ok() || !ds.applyUpdates(-1).ok()) {
            std::fprintf(stderr, "post failed: %s\n", qPrintable(ds.lastError().text()));
            return -1;
        }
    }
    *trips = conn.roundTrips() - tripsBefore;
    *posted = ds.recordCount();
    return t.nsecsElapsed() / 1e6;
}

// A dataset on rows (from, from + kPosts] of `table` (narrowed by `filter`), opened and its
// first change posted (the table's key is read from the catalog once, before counting).
bool openPosting(korvo::ClientDataSet &ds, korvo::ProviderConnection &server, const QString &table,
                 const QString &filter, int from)
{
    ds.setRemoteServer(&server);
    ds.setProviderName(u"dstpFind1"_s);
    ds.setCommandText(
        u"select * from %1 where %2id > :f and id <= :n order by id"_s.arg(table, filter));
    ds.params().add(u"f"_s).value = from;
    ds.params().add(u"n"_s).value = from + kPosts;
    if (!ds.open().ok())
        return false;
    ds.first();
    return ds.edit() && ds.fieldByName(u"memo"_s).setValue(u"warm"_s) && ds.post().ok()
           && ds.applyUpdates(-1).ok();
}

// Posts one change to the current row of `ds` and moves on; the time in ms, negative when the
// change failed.
double postOne(korvo::ClientDataSet &ds)
{
    QElapsedTimer t;
    t.start();
    ds.edit();
    ds.fieldByName(u"qty"_s).setValue(
        QVariant::fromValue(ds.fieldByName(u"qty"_s).asDecimal() + korvo::Decimal(1)));
    if (!ds.post().ok() || !ds.applyUpdates(-1).ok()) {
        std::fprintf(stderr, "post failed: %s\n", qPrintable(ds.lastError().text()));
        return -1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    ds.next();
    return ms;
}

// The member table of the comparison: the benchmark rows of one member among as many rows of
// another, under the row rule every member table has (own rows only).
const QString kMember = u"BENCHM"_s;

bool prepareMemberTable(korvo::Connection &conn)
{
    auto run = [&](const QString &sql) {
        auto r = conn.exec(sql);
        if (!r.ok())
            std::fprintf(stderr, "%s\n", qPrintable(r.error().text()));
        return r.ok();
    };
    if (!run(u"create table if not exists benchmemberrows (member_mid varchar(10), id int,"
             " code varchar(12), name varchar(40), size varchar(40), unit varchar(10),"
             " qty numeric(15,3), upr numeric(15,2), amount numeric(15,2), day varchar(8),"
             " memo text, flag char(1), primary key (member_mid, id))"_s)
        || !run(u"alter table benchmemberrows enable row level security"_s)
        || !run(u"drop policy if exists korvo_own_rows on benchmemberrows"_s))
        return false;
    // The product's row rule (server/schema/99_security.sql), as the server holds it for a
    // member table of the same member column.
    auto rule = conn.query(u"select qual, with_check from pg_policies where tablename = 'customer'"
                           " and policyname = 'korvo_own_rows'"_s);
    if (!rule.ok() || rule->rowCount() != 1) {
        std::fprintf(stderr, "no row rule on customer\n");
        return false;
    }
    if (!run(u"create policy korvo_own_rows on benchmemberrows for all to korvo_member"
             " using (%1) with check (%2)"_s.arg(rule->text(0, 0), rule->text(0, 1)))
        || !run(u"grant select, insert, update, delete on benchmemberrows to korvo_member"_s))
        return false;
    auto count = conn.query(u"select count(*) from benchmemberrows"_s);
    if (count.ok() && count->text(0, 0).toInt() == 2 * kRows)
        return true;
    return run(u"truncate benchmemberrows"_s)
           && run(
               u"insert into benchmemberrows select m, g, lpad(g::text, 12, '0'), '자재 ' || g,"
               " (g % 97) || 'x' || (g % 13), 'EA', (g % 1000) * 1.5, 1000 + g % 5000,"
               " (g % 1000) * 1.5 * (1000 + g % 5000), '2024' || lpad((1 + g % 12)::text, 2, '0') || '15',"
               " case when g % 3 = 0 then null else '비고 ' || g end, (g % 2)::text"
               " from generate_series(1, 100000) g, unnest(array['BENCHM', 'BENCHO']) m"_s)
           && korvo::bench::analyzeAsOwner("member1", "benchmemberrows");
}

// Open and posting on the member table as the maintenance login and as the member's role.
bool memberRoleFigures(korvo::Connection &fixture)
{
    if (!prepareMemberTable(fixture))
        return false;
    const std::optional<korvo::ServerSettings> login =
        korvo::bench::memberSettings(kMember, u"Bench1!"_s);
    if (!login)
        return false;
    std::optional<korvo::Connection> member = korvo::bench::openServer(u"member1"_s, login);
    if (!member)
        return false;
    const QString query =
        u"select * from benchmemberrows where member_mid = '%1' order by id"_s.arg(kMember);
    korvo::ProviderConnection asFixture(u"sckiTotal"_s, fixture);
    korvo::ProviderConnection asMember(u"sckiTotal"_s, *member);
    double fixtureMs = 1e18, memberMs = 1e18;
    long long fixtureSum = 0, memberSum = 0;
    for (int i = 0; i < 5; ++i) {
        size_t b;
        fixtureMs = std::min(fixtureMs, dataSetOpen(asFixture, &b, &fixtureSum, query));
        memberMs = std::min(memberMs, dataSetOpen(asMember, &b, &memberSum, query));
    }
    if (fixtureSum != memberSum)
        std::fprintf(stderr, "warning: the two reads differ (%lld vs %lld characters)\n",
                     fixtureSum, memberSum);
    // The two sides post in turn, change by change, each to rows of its own: the machine's other
    // work falls on both alike, and the medians leave out the changes it held up.
    const QString table = u"benchmemberrows"_s, filter = u"member_mid = '%1' and "_s.arg(kMember);
    korvo::ClientDataSet fixtureRows, memberRows;
    if (!openPosting(fixtureRows, asFixture, table, filter, 0)
        || !openPosting(memberRows, asMember, table, filter, kPosts))
        return false;
    const long long memberTripsBefore = member->roundTrips();
    std::vector<double> fixtureMsEach, memberMsEach;
    for (fixtureRows.first(), memberRows.first(); !fixtureRows.eof() && !memberRows.eof();) {
        const double f = postOne(fixtureRows), m = postOne(memberRows);
        if (f < 0 || m < 0)
            return false;
        fixtureMsEach.push_back(f);
        memberMsEach.push_back(m);
    }
    const int memberPosted = int(memberMsEach.size());
    const long long memberTrips = member->roundTrips() - memberTripsBefore;
    const double fixturePost = korvo::bench::percentile(fixtureMsEach, 0.5);
    const double memberPost = korvo::bench::percentile(memberMsEach, 0.5);
    std::printf(
        "row-level security: %d of %d rows, as the member's role against the maintenance login\n",
        kRows, 2 * kRows);
    korvo::bench::Aims aims;
    korvo::bench::Aims::show("open: maintenance login", fixtureMs, "ms");
    korvo::bench::Aims::show("open: member", memberMs, "ms");
    aims.below("open: member / maintenance login", memberMs / fixtureMs,
               korvo::bench::aim::kMemberRowRuleRatio, "x");
    korvo::bench::Aims::show(
        u"post %1, median change: maintenance login"_s.arg(memberPosted).toStdString(), fixturePost,
        "ms");
    korvo::bench::Aims::show(u"post %1, median change: member"_s.arg(memberPosted).toStdString(),
                             memberPost, "ms");
    aims.below("post: member / maintenance login", memberPost / fixturePost,
               korvo::bench::aim::kMemberRowRuleRatio, "x");
    std::printf("  round trips per posted change %.2f\n", double(memberTrips) / memberPosted);
    return aims.exitCode() == 0;
}

}   // namespace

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
        std::fprintf(stderr, "warning: the two reads differ (%lld vs %lld characters)\n", plainSum,
                     dsSum);
    std::printf("open %d rows x 12 columns\n", kRows);
    std::printf("  plain libpq   %8.1f ms  %8.1f MB\n", plainMs, plainBytes / 1048576.0);
    std::printf("  ClientDataSet %8.1f ms  %8.1f MB\n", dsMs, dsBytes / 1048576.0);
    std::printf("  time ratio    %8.2f   (target <= 1.30)\n", dsMs / plainMs);
    std::printf("  memory ratio  %8.2f   (target <= 2.00)\n", double(dsBytes) / double(plainBytes));

    // Posting: each change posted and applied on its own, as the entry windows do.
    long long trips = 0;
    int posted = 0;
    const double postMs = postChanges(server, conn, u"benchrows"_s, &trips, &posted);
    if (postMs < 0)
        return 1;
    std::printf("post %d single-row changes\n", posted);
    std::printf("  %8.1f ms, %.2f ms per change\n", postMs, postMs / posted);
    std::printf("  round trips per posted change %.2f   (target 1)\n", double(trips) / posted);

    return memberRoleFigures(conn) ? 0 : 1;
}
