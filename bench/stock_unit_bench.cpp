// One work unit of many slip lines and its delete, as an entry window or a bulk path saves them:
// a statement header and 1,000 to 16,000 lines (each its own material, one insert statement per
// line, inside the server), then the commit that adds the unit's pending stock changes into the
// totals; then the delete of the statement and its lines in one unit. Prints each unit's time
// and its commit's, per line (the commit also checks the header's totals against its lines);
// the aims: the cost per line of a unit of 16,000 lines at most that of 1,000 (times,
// bench/aims.h), for the save and for the delete, and the totals right after each. Then a line dated in a built month alone and beside 20,000 other members' carried
// state and marks: the same cost per line (times, bench/aims.h).
#include "bench/aims.h"
#include "bench/benchnet.h"
#include "platform/data/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using korvo::bench::run;

namespace {

const QString kMid = u"BENCHUNIT"_s;
constexpr int kSizes[] = {1000, 2000, 4000, 8000, 16000};

struct UnitTimes
{
    double unitMs = 1e18;     // the whole unit: its statements and its commit
    double commitMs = 1e18;   // the commit alone
};

// Runs `statements` as one unit, then commits it; its times, or nothing on an error.
std::optional<UnitTimes> timeUnit(korvo::Connection &conn, const QStringList &statements)
{
    QElapsedTimer t;
    t.start();
    if (!run(conn, u"begin"_s))
        return std::nullopt;
    for (const QString &sql : statements)
        if (!run(conn, sql)) {
            (void)conn.exec(u"rollback"_s);
            return std::nullopt;
        }
    QElapsedTimer c;
    c.start();
    if (!run(conn, u"commit"_s))
        return std::nullopt;
    return UnitTimes{t.nsecsElapsed() / 1e6, c.nsecsElapsed() / 1e6};
}

// The member's kept delivered quantity over its totals rows (0 for none), or -1 on an error.
double keptQuantity(korvo::Connection &conn)
{
    auto r = conn.query(u"select coalesce(sum(sudt12qty), 0) from sudtotal where sudtmid = $1"_s,
                        {kMid});
    return r ? r->text(0, 0).toDouble() : -1;
}

// The time of 1,000 lines dated in the last built month (one insert each, inside the server),
// on 50 materials in turn: each marks its key for the carried months' rebuild, or finds it
// marked. Per line (ms), or a negative figure on an error.
double backDatedLoop(korvo::Connection &conn, int firstSno)
{
    QElapsedTimer t;
    t.start();
    if (!run(conn,
             u"do $$ declare d text := korvo_stock_carry_limit() || '15'; begin"
             " for i in %1..%2 loop"
             " insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
             " supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk)"
             " values ('%3', 'W1', d, '0002', i, i, lpad((i % 50)::text, 12, '0'), '000', 1, 10,"
             " 10); end loop; update supmast set smkumk = smkumk + 10000, smvat = smvat + 1000,"
             " smtkumk = smtkumk + 11000 where site_member_mid = '%3' and smno = '0002'; end $$"_s
                 .arg(firstSno)
                 .arg(firstSno + 999)
                 .arg(kMid)))
        return -1;
    return t.nsecsElapsed() / 1e6 / 1000;
}

// A line dated in a built month (a back-dated line) costs the same whatever other members keep
// in the carried months' state and marks: 20,000 other members, each with a state and a mark.
bool backDatedLines(korvo::Connection &conn, korvo::bench::Aims &aims)
{
    const std::string others = "delete from sudtcarry_dirty where cdmid like 'BUO%'; "
                               "delete from sudtcarry_state where csmid like 'BUO%'";
    if (!run(conn,
             u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode,"
             " smkumk, smvat, smtkumk) values ($1, 'W1', korvo_stock_carry_limit() || '15', '0002',"
             " '##########', '0001', 0, 0, 0)"_s,
             {kMid})
        || !run(conn, u"select korvo_admin_stock_carry_refresh($1)"_s, {kMid})
        || !korvo::bench::runAsOwner("member1", others))
        return false;
    double alone = 1e18, beside = 1e18;
    for (int round = 0; round < 2; ++round) {
        const double a = backDatedLoop(conn, 10000 + round * 2000);
        if (a < 0
            || !korvo::bench::runAsOwner(
                "member1",
                "insert into sudtcarry_state (csmid, csbuilt) select 'BUO' || g,"
                " korvo_stock_carry_limit() from generate_series(1, 20000) g; "
                "insert into sudtcarry_dirty (cdmid, cdym, cdscode, cdstcode) select 'BUO' || g,"
                " korvo_stock_carry_limit(), 'W1', lpad((g % 50)::text, 12, '0')"
                " from generate_series(1, 20000) g; analyze sudtcarry_state, sudtcarry_dirty"))
            return false;
        const double b = backDatedLoop(conn, 11000 + round * 2000);
        if (b < 0 || !korvo::bench::runAsOwner("member1", others))
            return false;
        alone = std::min(alone, a);
        beside = std::min(beside, b);
    }
    std::printf("a back-dated line (1,000, one insert each)\n");
    korvo::bench::Aims::show("alone", alone, "ms");
    korvo::bench::Aims::show("beside 20,000 other members' carried state", beside, "ms");
    aims.below("back-dated line: beside / alone", beside / alone,
               korvo::bench::aim::kOthersCarriedLineRatio, "x");
    return run(conn, u"delete from supdetail where supmast_site_member_mid = $1"_s, {kMid})
           && run(conn, u"delete from supmast where site_member_mid = $1"_s, {kMid});
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The day of the units: the statements of a warehouse and day as one entry window saves them.
    const QString day = u"20261210"_s;
    std::optional<korvo::Connection> member1 = korvo::bench::openMember1();
    if (!member1)
        return 1;
    korvo::Connection &conn = *member1;
    if (!run(conn, u"delete from supdetail where supmast_site_member_mid = $1"_s, {kMid})
        || !run(conn, u"delete from supmast where site_member_mid = $1"_s, {kMid})
        || !run(conn, u"delete from sudtotal where sudtmid = $1"_s, {kMid})
        || !run(conn, u"delete from cudtotal where cudtmid = $1"_s, {kMid})
        || !korvo::bench::runAsOwner("member1",
                                     "delete from sudtcarry where scmid = 'BENCHUNIT';"
                                     " delete from sudtcarry_state where csmid = 'BENCHUNIT';"
                                     " delete from sudtcarry_dirty where cdmid = 'BENCHUNIT'"))
        return 1;

    std::printf("one unit of a statement and its lines (one insert a line), then its delete\n");
    std::printf("  %6s  %12s %12s %12s  %12s %12s\n", "lines", "save ms", "commit ms", "ms/line",
                "delete ms", "ms/line");
    korvo::bench::Aims aims;
    long long wrong = 0;
    double saveFirst = 0, saveLast = 0, deleteFirst = 0, deleteLast = 0;
    for (const int n : kSizes) {
        const QStringList save{
            u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode,"
            " smkumk, smvat, smtkumk) values ('%1', 'W1', '%2', '0001', '##########', '0001',"
            " 20 * %3, 2 * %3, 22 * %3)"_s.arg(kMid, day)
                .arg(n),
            u"do $$ begin for i in 1..%1 loop"
            " insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
            " supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk)"
            " values ('%2', 'W1', '%3', '0001', i, i, lpad(i::text, 12, '0'), '000', 2, 10, 20);"
            " end loop; end $$"_s.arg(n)
                .arg(kMid, day)};
        const QStringList remove{
            u"delete from supdetail where supmast_site_member_mid = '%1'"_s.arg(kMid),
            u"delete from supmast where site_member_mid = '%1'"_s.arg(kMid)};
        UnitTimes saved, deleted;
        // Best of two, each saved and then deleted.
        for (int round = 0; round < 2; ++round) {
            const std::optional<UnitTimes> s = timeUnit(conn, save);
            if (!s)
                return 1;
            if (keptQuantity(conn) != 2.0 * n)
                ++wrong;
            const std::optional<UnitTimes> d = timeUnit(conn, remove);
            if (!d)
                return 1;
            if (keptQuantity(conn) != 0)
                ++wrong;
            saved.unitMs = std::min(saved.unitMs, s->unitMs);
            saved.commitMs = std::min(saved.commitMs, s->commitMs);
            deleted.unitMs = std::min(deleted.unitMs, d->unitMs);
            deleted.commitMs = std::min(deleted.commitMs, d->commitMs);
        }
        std::printf("  %6d  %12.1f %12.1f %12.4f  %12.1f %12.4f\n", n, saved.unitMs, saved.commitMs,
                    saved.unitMs / n, deleted.unitMs, deleted.unitMs / n);
        if (n == kSizes[0]) {
            saveFirst = saved.unitMs / n;
            deleteFirst = deleted.unitMs / n;
        }
        saveLast = saved.unitMs / n;
        deleteLast = deleted.unitMs / n;
    }
    aims.below("save: per line, 16,000 / 1,000 lines", saveLast / saveFirst,
               korvo::bench::aim::kUnitLineCostRatio, "x");
    aims.below("delete: per line, 16,000 / 1,000 lines", deleteLast / deleteFirst,
               korvo::bench::aim::kUnitLineCostRatio, "x");
    aims.none("units whose totals were wrong after the commit", wrong);
    return backDatedLines(conn, aims) ? aims.exitCode() : 1;
}
