#pragma once
// Senders on member server 1 and their partner on member server 2 for the benchmarks of sends
// across servers: their rows made afresh, and one send of a new statement as the client makes it
// (its number drawn and the statement written in the send's own unit).
#include "app/core/korvoproc.h"
#include "app/partners/partnercopy.h"
#include "bench/benchnet.h"

#include <QDate>
#include <QElapsedTimer>

#include <atomic>
#include <cstdio>
#include <optional>
#include <vector>

namespace korvo::bench {

// One statement of sender $1 to $2, number $3, with $4 lines, of day $5, ready to send ("1"),
// its header carrying its lines' totals.
inline QString statementSql()
{
    using namespace Qt::StringLiterals;
    return uR"(with sums as (select 50 * $4::int * ($4::int + 1) as kumk),
               head as (
                   insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, smchk,
                                       smkumk, smvat, smtkumk)
                   select $1, 'S1', $5, $3, 'C1', $2, '3', kumk, kumk * 0.1, kumk * 1.1 from sums
                   returning 1)
               insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate, supmast_smno,
                                     sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk)
               select $1, 'S1', $5, $3, g, g, 'M' || g, 'I1', g, 100, 100 * g
                 from generate_series(1, $4::int) g, head)"_s;
}

// The senders' and the partner's rows on every server made afresh (their statements of earlier
// runs removed), each sender with warehouse S1, customer C1, cost item I1 and `lines` materials.
inline bool prepareSenders(Servers &net, const SendersAndPartner &members, int lines)
{
    using namespace Qt::StringLiterals;
    const QString list = members.array();
    for (Connection *c : {&net.base, &net.member1, &net.member2}) {
        if (!run(*c, u"delete from member where mid = any($1::text[])"_s, {list}))
            return false;
        for (const QString &t : {u"enter"_s, u"site"_s, u"customer"_s, u"item"_s, u"meitem"_s})
            run(*c, u"delete from %1 where member_mid = any($1::text[])"_s.arg(t), {list});
        members.clearStatements(*c);
    }
    Connection &m1 = net.member1;
    if (!members.registerAtBase(net.base)
        || !run(net.member2, u"insert into member(mid, mserver) values ($1, 'korvo-m2')"_s,
                {members.partner}))
        return false;
    for (const QString &s : members.senders()) {
        if (!run(m1, u"insert into member(mid, mpw, mserver) values ($1, 'pw', 'korvo-m1')"_s, {s})
            || !run(
                m1,
                u"insert into enter(member_mid, ecode, ename, eno) values ($1, '00', '벤치상사', $1)"_s,
                {s})
            || !run(m1, u"insert into site(member_mid, scode, sname) values ($1, 'S1', '현장')"_s,
                    {s})
            || !run(m1,
                    u"insert into customer(member_mid, ccode, cname) values ($1, 'C1', '받는곳')"_s,
                    {s})
            || !run(m1, u"insert into item(member_mid, icode, iname) values ($1, 'I1', '비목')"_s,
                    {s})
            || !run(
                m1,
                u"insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit, mesupr)"
                " select $1, 'M' || g, '자재 ' || g, '규격', 'EA', g * 100 from generate_series(1, $2::int) g"_s,
                {s, lines}))
            return false;
    }
    return true;
}

// The session logins of senders 1 to `count` (password "Bench1!"), signed in through the gate
// as their clients do; nothing when one fails.
inline std::optional<std::vector<ServerSettings>> senderLogins(const SendersAndPartner &members,
                                                               int count)
{
    using namespace Qt::StringLiterals;
    std::vector<ServerSettings> logins;
    for (int i = 1; i <= count; ++i) {
        std::optional<ServerSettings> s = memberSettings(members.sender(i), u"Bench1!"_s);
        if (!s)
            return std::nullopt;
        logins.push_back(*s);
    }
    return logins;
}

// Sends of new statements to one partner. A warehouse numbers at most 9999 statements a day;
// the senders move to the next day together after every 9000 sends, so that a fast run never
// runs out of numbers while one member's users still share a day's counter.
class StatementSender
{
public:
    StatementSender(QString partner, int lines)
        : m_partner(std::move(partner))
        , m_lines(lines)
    { }

    // One send of a new statement of sender `s` on `conn`: its time (ms), or nothing (the
    // reason on stderr, counted in failures()).
    std::optional<double> send(Connection &conn, const QString &s)
    {
        using namespace Qt::StringLiterals;
        const QString day = QDate(2026, 12, 10).addDays(m_drawn++ / 9000).toString(u"yyyyMMdd"_s);
        SignInState state;
        state.gsMemberId = s;
        QStringList key{u"S1"_s, day, QString()};
        QElapsedTimer t;
        t.start();
        // The statement is written, then sent (the send sets its state on the server).
        auto drawn =
            conn.query(u"select lpad(korvo_mast_seq('supmast', $1, 'S1', $2)::text, 4, '0')"_s,
                       {s, day});
        if (drawn)
            key[2] = drawn->text(0, 0);
        auto written = drawn ? conn.exec(statementSql(), {s, m_partner, key[2], m_lines, day})
                             : Result<qint64>(drawn.error());
        const auto r = written
                           ? copyToPartner(conn, state, PartnerDocKind::Statement, key, m_partner)
                           : PartnerCopyResult{false, false, written.error().text()};
        if (!r.done) {
            ++m_failures;
            std::fprintf(stderr, "send failed: %s\n", qPrintable(r.reason));
            return std::nullopt;
        }
        ++m_acknowledged;
        return t.nsecsElapsed() / 1e6;
    }

    int failures() const { return m_failures; }
    int acknowledged() const { return m_acknowledged; }
    // A failure of another kind, counted with the sends'.
    void fail() { ++m_failures; }

private:
    QString m_partner;
    int m_lines;
    std::atomic<int> m_drawn{0};
    std::atomic<int> m_failures{0};
    std::atomic<int> m_acknowledged{0};
};

}   // namespace korvo::bench
