// Copying a 100-line statement from a member on server 1 to a member on server 2: the one unit
// of copyToPartner (the server's send, prepared at the partner, then committed and settled) against a statement-by-statement copy run from the client on the partner's
// server (an existence test, then an update or insert per row, each pulling the sender's row
// through a dblink connection of its own, the lines' materials one by one, then "commit").
// Prints round trips from the client and the time ratio.
#include "app/core/korvoproc.h"
#include "app/partners/partnercopy.h"
#include "bench/benchnet.h"
#include "platform/data/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Seeds one statement with its master rows on the sender's server, then copies it five times in
// two ways and compares the best times. copyToPartner works over the sender's own connection;
// StepwiseCopy sends its statements to the partner's server, which fetches the rows from the
// sender's database by dblink. Both copy what prepare wrote, so prepare must run first. The
// statement's warehouse, day and number are spelled out in prepare, in StepwiseCopy::copy and in
// main, and have to agree.
constexpr int kLines = 100;
const QString kSender = u"BENCHA"_s;
const QString kPartner = u"BENCHB"_s;

bool run(korvo::Connection &conn, const QString &sql, const QVariantList &params = {})
{
    auto r = conn.exec(sql, params);
    if (!r.ok())
        std::fprintf(stderr, "%s\n", qPrintable(r.error().text()));
    return r.ok();
}

// Removes the rows of earlier runs, then chains the inserts so that the first failure ends them.
// The sender's rows go to base and server 1, the partner's member row to base and server 2. Server
// 2 gets no member row for the sender here; the stepwise copy inserts it when it finds none.
bool prepare(korvo::Connection &base, korvo::Connection &m1, korvo::Connection &m2,
             const QString &domain1, const QString &domain2)
{
    for (korvo::Connection *c : {&base, &m1, &m2}) {
        if (!run(*c, u"delete from member where mid in ($1, $2)"_s, {kSender, kPartner}))
            return false;
    }
    for (const QString &t : {u"enter"_s, u"site"_s, u"customer"_s, u"item"_s, u"meitem"_s}) {
        for (korvo::Connection *c : {&m1, &m2})
            run(*c, u"delete from %1 where member_mid = $1"_s.arg(t), {kSender});
    }
    for (korvo::Connection *c : {&m1, &m2}) {
        run(*c, u"delete from supdetail where supmast_site_member_mid = $1"_s, {kSender});
        run(*c, u"delete from supmast where site_member_mid = $1"_s, {kSender});
    }
    return run(base, u"insert into member(mid, mserver) values ($1, $2), ($3, $4)"_s,
               {kSender, domain1, kPartner, domain2})
           && run(m2, u"insert into member(mid, mserver) values ($1, $2)"_s, {kPartner, domain2})
           && run(m1, u"insert into member(mid, mpw, mserver) values ($1, 'pw', $2)"_s,
                  {kSender, domain1})
           && run(
               m1,
               u"insert into enter(member_mid, ecode, ename, eno) values ($1, '00', '벤치상사', '1234567890')"_s,
               {kSender})
           && run(m1, u"insert into site(member_mid, scode, sname) values ($1, 'S1', '현장')"_s,
                  {kSender})
           && run(m1,
                  u"insert into customer(member_mid, ccode, cname) values ($1, 'C1', '받는곳')"_s,
                  {kSender})
           && run(
               m1,
               u"insert into item(member_mid, icode, iname) select $1, 'I' || g, '비목' || g from generate_series(1, 3) g"_s,
               {kSender})
           && run(
               m1,
               u"insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit, mesupr)"
               " select $1, 'M' || g, '자재 ' || g, '규격', 'EA', g * 100 from generate_series(1, $2::int) g"_s,
               {kSender, kLines})
           && run(
               m1,
               u"insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, smchk, smkumk, smvat, smtkumk)"
               " select $1, 'S1', '20261210', '0001', 'C1', $2, '3', t.supply, t.tax, t.total"
               " from korvo_header_totals(50 * $3::numeric * ($3::numeric + 1), null) t"_s,
               {kSender, kPartner, kLines})
           && run(
               m1,
               u"insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate, supmast_smno,"
               " sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk, sdremark)"
               " select $1, 'S1', '20261210', '0001', g, g, 'M' || g, 'I' || (1 + g % 3), g, 100, 100 * g, '줄'"
               " from generate_series(1, $2::int) g"_s,
               {kSender, kLines});
}

// The statement-by-statement copy: every statement a request of its own on the partner's
// server, every pull a dblink connection of its own from there to the sender's database.
class StepwiseCopy
{
public:
    StepwiseCopy(korvo::Connection &sender, korvo::Connection &partner, QString link)
        : m_sender(sender)
        , m_partner(partner)
        , m_link(std::move(link))
    { }

    // Stops with false at the first failure; what ran before it stays, as no transaction surrounds
    // the steps. When the statement and its items are already at the partner, a copy takes 314
    // statements there: 8 for the four upserts, 1 test, 2 deletes, 2 inserts, 3 for each of the
    // 100 lines and the commit.
    bool copy()
    {
        const QString mid = quoted(kSender);
        const QString head =
            u"site_member_mid = %1 and site_scode = 'S1' and smdate = '20261210' and smno = '0001'"_s
                .arg(mid);
        const QString lines =
            u"supmast_site_member_mid = %1 and supmast_site_scode = 'S1' and supmast_smdate = '20261210'"
            " and supmast_smno = '0001'"_s.arg(mid);
        bool ok =
            upsert(u"member"_s, {u"mid"_s}, u"mid = %1"_s.arg(mid))
            && upsert(u"enter"_s, {u"member_mid"_s, u"ecode"_s}, u"member_mid = %1"_s.arg(mid))
            && upsert(u"site"_s, {u"member_mid"_s, u"scode"_s},
                      u"member_mid = %1 and scode = 'S1'"_s.arg(mid))
            && upsert(u"customer"_s, {u"member_mid"_s, u"ccode"_s},
                      u"member_mid = %1 and ccode = 'C1'"_s.arg(mid));
        if (!ok)
            return false;
        auto exists = m_partner.query(u"select * from supmast where "_s + head);
        if (!exists)
            return false;
        // Lines are deleted before their header and inserted after it, so that at no step are
        // there lines without a header.
        if (exists->rowCount() > 0
            && (!run(m_partner, u"delete from supdetail where "_s + lines)
                || !run(m_partner, u"delete from supmast where "_s + head)))
            return false;
        if (!insert(u"supmast"_s, head) || !insert(u"supdetail"_s, lines))
            return false;
        // Asked over the sender's connection, so this request adds to the measured time but not to
        // the round trips counted at the partner's server.
        auto codes = m_sender.query(u"select sdicode, stitem_stcode from supdetail where "_s + lines
                                    + u" order by sdsno"_s);
        if (!codes)
            return false;
        for (int i = 0; i < codes->rowCount(); ++i) {
            const QString item =
                u"member_mid = %1 and icode = %2"_s.arg(mid, quoted(codes->text(i, 0)));
            // An item is inserted when missing and otherwise left as it is, while the material
            // below is also updated when found. The 100 lines share three items, so at most three
            // of these tests lead to an insert.
            auto found = m_partner.query(u"select * from item where "_s + item);
            if (!found || (found->rowCount() == 0 && !insert(u"item"_s, item)))
                return false;
            if (!upsert(u"meitem"_s, {u"member_mid"_s, u"stitem_stcode"_s},
                        u"member_mid = %1 and stitem_stcode = %2"_s.arg(mid,
                                                                        quoted(codes->text(i, 1)))))
                return false;
        }
        return run(m_partner, u"commit"_s);
    }

private:
    // Makes an SQL literal by doubling the quotes inside it: O'Neil becomes 'O''Neil'. pull quotes
    // a condition that already holds literals, so there 'BENCHA' turns into ''BENCHA'' within the
    // dblink query text.
    static QString quoted(const QString &v)
    {
        return u"'"_s + QString(v).replace(u"'"_s, u"''"_s) + u"'"_s;
    }

    // "col type, ..." of a table, from the sender's catalog (read once).
    QString typed(const QString &table)
    {
        if (m_typed.contains(table))
            return m_typed.value(table);
        // dblink returns plain records, so the query using it must spell out column names and
        // types. This query and the one in columns() both order by attnum and skip dropped
        // columns, which makes the two lists match position by position.
        auto r = m_sender.query(
            u"select string_agg(format('%I %s', attname, format_type(atttypid, atttypmod)), ', ' order by attnum)"
            " from pg_attribute where attrelid = to_regclass($1) and attnum > 0 and not attisdropped"_s,
            {table});
        return m_typed[table] = r ? r->text(0, 0) : QString();
    }
    QStringList columns(const QString &table)
    {
        if (m_columns.contains(table))
            return m_columns.value(table);
        auto r = m_sender.query(
            u"select attname from pg_attribute where attrelid = to_regclass($1) and attnum > 0"
            " and not attisdropped order by attnum"_s,
            {table});
        QStringList cols;
        for (int i = 0; r && i < r->rowCount(); ++i)
            cols << r->text(i, 0);
        return m_columns[table] = cols;
    }
    // Gives the from-clause source n that reads the chosen rows from the sender's database. arg
    // with several strings fills its places in one pass, so a percent sign inside a value is not
    // taken for a placeholder.
    QString pull(const QString &table, const QString &where)
    {
        return u"dblink(%1, %2) as n(%3)"_s.arg(
            quoted(m_link),
            quoted(u"select %1 from %2 where %3"_s.arg(columns(table).join(u", "_s), table, where)),
            typed(table));
    }
    // No target columns are named and n.* comes in the sender's column order, so the table must
    // have the same columns in the same order on both servers.
    bool insert(const QString &table, const QString &where)
    {
        return run(m_partner,
                   u"insert into %1 select n.* from %2"_s.arg(table, pull(table, where)));
    }
    // Decides between insert and update once for the whole selection, so the condition has to pick
    // rows that are either all present or all missing at the partner. The calls in copy() pick one
    // seeded row each.
    bool upsert(const QString &table, const QStringList &key, const QString &where)
    {
        auto found = m_partner.query(u"select * from %1 where %2"_s.arg(table, where));
        if (!found)
            return false;
        if (found->rowCount() == 0)
            return insert(table, where);
        // Key columns are matched, not set. The others go into set and fromN in the same order, so
        // that each new value meets its own column.
        QStringList set, fromN, match;
        for (const QString &c : columns(table)) {
            if (!key.contains(c)) {
                set << c;
                fromN << u"n."_s + c;
            }
        }
        for (const QString &k : key)
            match << u"o.%1 = n.%1"_s.arg(k);
        // Both o and n carry these columns, so bare names would be ambiguous. member_mid =
        // 'BENCHA' and scode = 'S1' becomes o.member_mid = 'BENCHA' and o.scode = 'S1'. This
        // relies on terms joined by a lower-case " and " and on no value containing it. The copy
        // leaves the condition unchanged for pull.
        QString oWhere = where;
        return run(m_partner,
                   u"update %1 o set (%2) = row(%3) from %4 where %5 and %6"_s.arg(
                       table, set.join(u", "_s), fromN.join(u", "_s), pull(table, where),
                       match.join(u" and "_s), u"o."_s + oWhere.replace(u" and "_s, u" and o."_s)));
    }

    korvo::Connection &m_sender;
    korvo::Connection &m_partner;
    QString m_link;
    // Both caches are keyed by table name and live as long as the object, so later rounds do not
    // repeat the catalog reads.
    QHash<QString, QString> m_typed;
    QHash<QString, QStringList> m_columns;
};

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Rows are set up under the maintenance login; the copy runs as the sender's own role.
    const std::optional<korvo::ServerSettings> settings = korvo::bench::fixtureSettings();
    if (!settings)
        return 1;
    std::optional<korvo::Connection> base = korvo::bench::openServer(u"base"_s);
    std::optional<korvo::Connection> m1 = korvo::bench::openServer(u"member1"_s);
    std::optional<korvo::Connection> m2 = korvo::bench::openServer(u"member2"_s);
    const std::optional<korvo::ServerSettings> sender =
        korvo::bench::memberSettings(kSender, u"Bench1!"_s);
    if (!base || !m1 || !m2 || !sender)
        return 1;
    std::optional<korvo::Connection> member = korvo::bench::openServer(u"member1"_s, sender);
    if (!member)
        return 1;
    korvo::Connection &cBase = *base, &c1 = *m1, &c2 = *m2, &client = *member;
    if (!prepare(cBase, c1, c2, u"korvo-m1"_s, u"korvo-m2"_s))
        return 1;
    // The old way's closing "commit" runs outside a transaction; its warning is no news here.
    run(c2, u"set client_min_messages = error"_s);

    korvo::SignInState state;
    state.gsMemberId = kSender;
    const QStringList key = {u"S1"_s, u"20261210"_s, u"0001"_s};
    // The old way's dblink connection text names the sender's database and the network login.
    const QString link = u"hostaddr=%1 port=5432 dbname=ubo user=%2 password=%3"_s.arg(
        korvo::bench::netAddress(*settings, u"member1"_s), settings->user, settings->password);
    StepwiseCopy stepwise(c1, c2, link);

    double oneMs = 1e18, stepMs = 1e18;
    long long oneTrips = 0, stepTrips = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        // Counted on client, while the reset below goes through c1 and the clock starts after it,
        // so neither figure includes the reset.
        long long before = client.roundTrips();
        // Each round sends the statement as written: the send sets its state.
        if (!run(c1, u"update supmast set smchk = '3' where site_member_mid = $1"_s, {kSender}))
            return 1;
        t.start();
        const auto r =
            korvo::copyToPartner(client, state, korvo::PartnerDocKind::Statement, key, kPartner);
        if (!r.done) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(r.reason));
            return 1;
        }
        oneMs = std::min(oneMs, t.nsecsElapsed() / 1e6);
        // Overwritten in each round: the printed count is the last round's, the printed time the
        // fastest round's.
        oneTrips = client.roundTrips() - before;

        // Counted on c2, where the stepwise statements go. The dblink connections are opened by
        // that server and do not show in this count.
        before = c2.roundTrips();
        t.restart();
        if (!stepwise.copy()) {
            std::fprintf(stderr, "statement-by-statement copy failed: %s\n",
                         qPrintable(c2.lastError().text()));
            return 1;
        }
        stepMs = std::min(stepMs, t.nsecsElapsed() / 1e6);
        stepTrips = c2.roundTrips() - before;
    }
    std::printf("copy a %d-line statement to a partner on another server (best of 5)\n", kLines);
    std::printf(
        "  one unit               %8.1f ms  %4lld round trips from the client   (target < 60 ms)\n",
        oneMs, oneTrips);
    std::printf("  statement by statement %8.1f ms  %4lld round trips to the partner's server\n",
                stepMs, stepTrips);
    std::printf("  speed-up               %8.1f x   (target >= 10)\n", stepMs / oneMs);
    return 0;
}
