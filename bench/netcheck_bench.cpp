// The operator's check (server/netctl check) over a network of about 15,000 documents sent
// between the member servers: ten senders on server 1, each with 1,500 statements of three
// lines to a partner on server 2, and the copies there; 1,000 notices and their copies. Prints
// one read of every server's rows (what the check reads once), the whole check at rest, and the
// whole check with one difference planted (its second read covers only that document), the
// check at rest against the single read (aim of bench/aims.h), and how many runs answered
// wrongly (must be 0).
#include "bench/aims.h"
#include "bench/benchnet.h"
#include "platform/data/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;
using korvo::bench::run;

namespace {

constexpr int kStatements = 1500;
constexpr int kNotices = 1000;
// The check is limited to these members (other benches leave their own rows).
const korvo::bench::SendersAndPartner kMembers{u"NCS"_s, 10, u"NCPART"_s};

QStringList members()
{
    return QStringList{kMembers.partner} + kMembers.senders();
}

// The senders' statements and notices, written alike at both member servers (server 2's rows
// are the copies a send leaves there).
bool load(korvo::bench::Servers &net)
{
    const QString list = kMembers.array();
    const QString partner = kMembers.partner;
    if (!kMembers.registerAtBase(net.base))
        return false;
    for (korvo::Connection *c : {&net.member1, &net.member2}) {
        if (!kMembers.clearStatements(*c)
            || !run(*c, u"delete from usernotice where mid = any($1::text[])"_s, {list})
            || !run(*c, u"delete from korvo_notice_deleted where mid = any($1::text[])"_s, {list})
            || !run(*c, uR"(insert into supmast(site_member_mid, site_scode, smdate, smno, smccode,
                                            smmid, smchk, smkumk, smvat, smtkumk)
                        select s, 'S1', to_char(date '2026-01-01' + (n % 300), 'YYYYMMDD'),
                               lpad((n / 300 + 1)::text, 4, '0'), 'C1', $2::text, '1', 3000, 300, 3300
                          from unnest($1::text[]) s, generate_series(0, $3::int - 1) n
                         where s <> $2::text)"_s,
                    {list, partner, kStatements})
            || !run(*c, uR"(insert into supdetail(supmast_site_member_mid, supmast_site_scode,
                                              supmast_smdate, supmast_smno, sdsno, sdseq,
                                              stitem_stcode, sdicode, sdqty, sdupr, sdkumk)
                        select h.site_member_mid, h.site_scode, h.smdate, h.smno, g, g, 'M' || g,
                               'I1', g, 100, 100 * g
                          from supmast h, generate_series(1, 3) g
                         where h.site_member_mid = any($1::text[]))"_s,
                    {list})
            || !run(*c, uR"(insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, fgroup,
                                               pgubn)
                        select $2, 'u1', to_char(date '2026-01-01' + n / 50, 'YYYYMMDD'),
                               (n % 50 + 1)::text, '*', $3, '알림 ' || n, '3', 'C'
                          from generate_series(0, $1::int - 1) n)"_s,
                    {kNotices, kMembers.sender(1), partner}))
            return false;
    }
    return korvo::bench::analyzeAsOwner("member1", "supmast, supdetail, usernotice")
           && korvo::bench::analyzeAsOwner("member2", "supmast, supdetail, usernotice");
}

// One read of the rows the check compares, server after server, as the servers' owner over
// their sockets (ms; negative on a failure).
double singleRead()
{
    const std::string sql =
        "select * from korvo_xfer_check_rows('{" + members().join(u',').toStdString() + "}')";
    const QString dir = QProcessEnvironment::systemEnvironment().value(u"KORVO_NET_DIR"_s);
    QElapsedTimer t;
    t.start();
    for (const char *name : {"base", "member1", "member2"}) {
        const std::string conninfo =
            "host=" + (dir + u"/"_s + QString::fromLatin1(name) + u"/sock"_s).toStdString()
            + " port=5432 user=postgres dbname=ubo";
        PGconn *c = PQconnectdb(conninfo.c_str());
        PGresult *r = PQstatus(c) == CONNECTION_OK ? PQexec(c, sql.c_str()) : nullptr;
        const bool ok = r && PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok)
            std::fprintf(stderr, "read of %s: %s\n", name, PQerrorMessage(c));
        PQclear(r);
        PQfinish(c);
        if (!ok)
            return -1;
    }
    return double(t.elapsed());
}

// server/netctl check of the bench's members: its time (ms) and exit status.
std::pair<double, int> netctlCheck(QString *output)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(KORVO_SOURCE_DIR "/server/netctl"), QStringList{u"check"_s} + members());
    if (!p.waitForFinished(-1))
        return {-1, -1};
    *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return {double(t.elapsed()), p.exitCode()};
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::optional<korvo::bench::Servers> net = korvo::bench::openServers();
    if (!net || !load(*net))
        return 1;
    korvo::Connection &m2 = net->member2;
    std::printf("netctl check over %d statements and %d notices sent between two servers\n",
                kMembers.count * kStatements, kNotices);
    korvo::bench::Aims aims;
    long long wrong = 0;
    QString output;

    (void)singleRead();   // warm
    double read = 1e18;
    for (int i = 0; i < 3; ++i) {
        const double ms = singleRead();
        if (ms < 0)
            return 1;
        read = std::min(read, ms);
    }
    double rest = 1e18;
    for (int i = 0; i < 3; ++i) {
        const auto [ms, status] = netctlCheck(&output);
        if (status != 0) {
            std::fprintf(stderr, "check at rest answered %d:\n%s\n", status, qPrintable(output));
            ++wrong;
        }
        rest = std::min(rest, ms);
    }
    // One line changed at the receiver: the check reads that document once more and names it.
    const QString line = u"update supdetail set sdqty = sdqty + %1 where supmast_site_member_mid "
                         "= $1 and supmast_smno = '0001' and supmast_smdate = '20260101' "
                         "and sdsno = 1"_s;
    if (!run(m2, line.arg(1), {kMembers.sender(1)}))
        return 1;
    const auto [planted, plantedStatus] = netctlCheck(&output);
    if (plantedStatus != 1
        || !output.contains(u"lines differ: statement "_s + kMembers.sender(1))) {
        std::fprintf(stderr, "check with a changed line answered %d:\n%s\n", plantedStatus,
                     qPrintable(output));
        ++wrong;
    }
    if (!run(m2, line.arg(-1), {kMembers.sender(1)}))
        return 1;

    korvo::bench::Aims::show("one read of every server (ms)", read, "ms");
    korvo::bench::Aims::show("netctl check at rest (ms)", rest, "ms");
    korvo::bench::Aims::show("netctl check, one line differs (ms)", planted, "ms");
    aims.below("check at rest / one read", rest / read, korvo::bench::aim::kCheckAtRestRatio, "x");
    aims.none("check runs that answered wrongly", wrong);
    return aims.exitCode();
}
