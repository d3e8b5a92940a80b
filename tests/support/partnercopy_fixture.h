#pragma once
// Two member companies on two servers of the local network for the copy to a partner: sender a
// on member server 1 (signed in as its own role), receiver b on member server 2, and c, another
// member on member server 1. a's customer "C1" stands for b. Rows are set up and read back
// under the maintenance login.
#include "app/core/korvoproc.h"
#include "app/partners/partnercopy.h"
#include "platform/data/connection.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo::test {

class PartnerCopyFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.ok() && m1.ok() && m2.ok());
        ASSERT_TRUE(addCentralMembers(
            base, {{a, net().member1Domain}, {b, net().member2Domain}, {c, net().member1Domain}}))
            << qPrintable(base.error());
        ASSERT_TRUE(m2.exec(u"insert into member(mid, mserver, mpw) values ($1, $2, 'bpw')"_s,
                            {b, net().member2Domain}));
        for (const QString &mid : {a, c}) {
            ASSERT_TRUE(m1.exec(uR"(
                insert into member(mid, mpw, mmsid, mmspw, mchk, mauthkey, mserver, mkumk)
                values ($1::text, 'pw-' || $1::text, 'MS', 'mspw', '1', '12345', $2, 1500.25))"_s,
                                {mid, net().member1Domain}))
                << qPrintable(m1.error());
            ASSERT_TRUE(m1.exec(uR"(
                insert into enter(member_mid, ecode, eno, ename, eaddr1, ehost, ehostid, ehostpw, erank)
                values ($1::text, '00', $1::text || '-no', '새한건자재 ' || $1::text, '서울시 O''Neil로 1', 'ehost',
                        'e-id', 'e-pw', 3))"_s,
                                {mid}));
            ASSERT_TRUE(m1.exec(uR"(
                insert into site(member_mid, scode, sname, saddr1, sbkumk)
                values ($1, '$$$$', '본사창고', '부산', 10), ($1, 'S2', '둘째창고', '대구', 20))"_s,
                                {mid}));
            ASSERT_TRUE(m1.exec(uR"(
                insert into customer(member_mid, ccode, cgubn, cno, cname, cdate, cremark, cbankno)
                values ($1, 'C1', '1', 'b-no', '튼튼종합건설', '20260101', '내부 메모', '123-45'))"_s,
                                {mid}));
            ASSERT_TRUE(m1.exec(uR"(
                insert into item(member_mid, icode, iname) values ($1, 'I1', '자재비'), ($1, 'I2', '운반비'))"_s,
                                {mid}));
            ASSERT_TRUE(m1.exec(uR"(
                insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit, mesupr, mepupr, meupr1)
                select $1, 'M' || g, '철근 ' || g, 'D' || g, 'EA', 1000 * g, 800 * g, 1.5
                  from generate_series(1, 4) g)"_s,
                                {mid}));
        }
        state.gsMemberId = a;
        state.gsUserId = u"kim"_s;
        state.gsServerDate = u"20261210"_s;
        state.gsBaseDbAddress = net().base;
        state.gsMemberServer = net().member1Domain;
        // The client's connection is a's own role.
        conn.setSettings(memberLogin(a, net().member1));
        ASSERT_TRUE(conn.openAddress(net().member1).ok()) << qPrintable(conn.lastError().text());
    }

    // A statement of `mid` in warehouse S2 on 20261210 number 0001, addressed to b, with lines
    // that repeat material M1 and cost item I1.
    void writeStatement(const QString &mid, const QString &state = u"3"_s, int lines = 3)
    {
        ASSERT_TRUE(m1.exec(uR"(
            insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, smchk,
                                smman, smkumk, smvat, smtkumk, smrefer)
            values ($1, 'S2', '20261210', '0001', 'C1', $2, $3, '김철수', 6000, 600, 6600,
                    '비고 "따옴표" O''Neil'))"_s,
                            {mid, b, state}))
            << qPrintable(m1.error());
        writeLines(u"supdetail"_s, mid, lines, 1);
    }

    // An estimate of a on 20261211 number 0002, addressed to b.
    void writeEstimate(const QString &state = u"3"_s, int lines = 3)
    {
        ASSERT_TRUE(m1.exec(uR"(
            insert into estmast(member_mid, emdate, emno, emccode, emfmid, emfscode, emchk,
                                emtitle, emkumk, emvat, emtkumk)
            values ($1, '20261211', '0002', 'C1', $2, 'B-SITE', $3, '견적 제목', 6000, 600, 6600))"_s,
                            {a, b, state}))
            << qPrintable(m1.error());
        writeLines(u"estdetail"_s, a, lines, 1);
    }

    // Lines 1..n of a's (or mid's) statement or estimate; version v changes the quantities.
    void writeLines(const QString &table, const QString &mid, int n, int v)
    {
        const QString sql =
            table == u"supdetail"_s
                ? uR"(insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,
                                        supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty,
                                        sdupr, sdkumk, sdremark)
                  select $1, 'S2', '20261210', '0001', g, g, 'M' || (1 + g % 3),
                         'I' || (1 + g % 2), g * $3::int, 1000, 1000 * g * $3::int, '줄 ' || g
                    from generate_series(1, $2::int) g)"_s
                : uR"(insert into estdetail(estmast_member_mid, estmast_emdate, estmast_emno, edsno,
                                        edseq, stitem_stcode, edicode, edqty, edupr, edkumk, edremark)
                  select $1, '20261211', '0002', g, g, 'M' || (1 + g % 3), 'I' || (1 + g % 2),
                         g * $3::int, 1000, 1000 * g * $3::int, '줄 ' || g
                    from generate_series(1, $2::int) g)"_s;
        ASSERT_TRUE(m1.exec(sql, {mid, QString::number(n), QString::number(v)}))
            << qPrintable(m1.error());
        syncTotals(mid);
    }

    // The headers of mid's statement and estimate take their lines' totals (a tax carried with
    // its fraction dropped stays), as every store of the client writes them: the partner's
    // server takes no copy whose header disagrees with its lines.
    void syncTotals(const QString &mid)
    {
        ASSERT_TRUE(m1.exec(uR"(
            update supmast m set smkumk = t.supply, smvat = t.tax, smtkumk = t.total
              from supmast h
             cross join lateral korvo_header_totals(
                       (select sum(d.sdkumk) from supdetail d
                         where d.supmast_site_member_mid = h.site_member_mid
                           and d.supmast_site_scode = h.site_scode
                           and d.supmast_smdate = h.smdate and d.supmast_smno = h.smno),
                       h.smvat) t
             where h.site_member_mid = $1 and m.site_member_mid = h.site_member_mid
               and m.site_scode = h.site_scode and m.smdate = h.smdate and m.smno = h.smno
               and (m.smkumk, m.smvat, m.smtkumk) is distinct from (t.supply, t.tax, t.total))"_s,
                            {mid}))
            << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(uR"(
            update estmast m set emkumk = t.supply, emvat = t.tax, emtkumk = t.total
              from estmast h
             cross join lateral korvo_header_totals(
                       (select sum(d.edkumk) from estdetail d
                         where d.estmast_member_mid = h.member_mid
                           and d.estmast_emdate = h.emdate and d.estmast_emno = h.emno),
                       h.emvat) t
             where h.member_mid = $1 and m.member_mid = h.member_mid and m.emdate = h.emdate
               and m.emno = h.emno
               and (m.emkumk, m.emvat, m.emtkumk) is distinct from (t.supply, t.tax, t.total))"_s,
                            {mid}))
            << qPrintable(m1.error());
    }

    // Rows of a table that fit `where` ($1 is the member id) as one JSON text, ordered, without
    // the columns named in `drop`.
    static QString rowsOf(PgSession &db, const QString &table, const QString &where,
                          const QString &mid, const QString &drop = u"{}"_s)
    {
        return db.value(
            u"select coalesce(jsonb_agg(to_jsonb(t) - $2::text[] order by to_jsonb(t)::text), '[]')::text "
            "from %1 t where %2"_s.arg(table, where),
            {mid, drop});
    }

    // Sends a's statement as its send dialog does: the send sets the state the statement was
    // written with ("5" without prices, else "1"). A statement written or sent already is
    // written again first ("3", its header taking its lines' totals), so that each call is a
    // first send.
    korvo::PartnerCopyResult sendStatement(const QString &to)
    {
        const QString now =
            m1.value(u"select smchk from supmast where site_member_mid = $1 and smno = '0001'"_s,
                     {a});
        if (!m1.exec(u"update supmast set smchk = '3' where site_member_mid = $1"_s, {a}))
            return {false, false, m1.error()};
        syncTotals(a);
        return korvo::copyToPartner(conn, state, korvo::PartnerDocKind::Statement,
                                    {u"S2"_s, u"20261210"_s, u"0001"_s}, to,
                                    korvo::SendChoice{.state = now == u"5"_s ? u"5"_s : u"1"_s,
                                                      .resend = false,
                                                      .site = {},
                                                      .userId = {},
                                                      .date = {}});
    }

    QString a = uniqueId(u"pa"_s), b = uniqueId(u"pb"_s), c = uniqueId(u"pc"_s);
    PgSession base{net().base}, m1{net().member1}, m2{net().member2};
    korvo::Connection conn{gateSettings()};
    korvo::SignInState state;
};

}   // namespace korvo::test
