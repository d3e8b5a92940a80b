/*
 * Builds and runs the query behind the estimate print, giving one row per estimate line with the
 * header, company, customer and material columns repeated on each. The run settles three parts of
 * the text: where the material names come from, how the customers are limited and how the lines
 * are ordered. Values go in as bound parameters, so the text and the list must change together: $1
 * to $3 are fixed, and $4 depends on the branch taken.
 */
#include "reports/estimateprint.h"

#include "platform/data/connection.h"
#include "reports/docparts.h"
#include "reports/statement_request.h"

using namespace Qt::StringLiterals;

namespace korvo {

Result<report::RowSource> readEstimateLines(Connection &conn, const QString &memberId,
                                            const QString &userId, const StatementRun &run)
{
    // The window sum puts the estimate's full line amount on every row, so the head and the totals
    // can read it from whichever row is current. The inner join means an estimate without lines
    // gives no row.
    QString sql =
        u"select em.member_mid, em.emdate, em.emno, em.emccode, em.emtitle, em.emman, "
        "em.emplace, em.emsdate, em.ematerm, em.emkumk, em.emvat, em.emtkumk, em.emrefer, "
        "em.emrefer1 as refer, ed.edsno, ed.edqty, ed.edupr, ed.edkumk, ed.edremark, "
        "sum(coalesce(ed.edkumk, 0)) over (partition by em.emdate, em.emno) as linekumk, "
        "en.eno, en.p_ename, en.p_eaddr, en.eowner, en.entel, en.enfax, "
        "coalesce(c.cname, em.emccode) as cname, st.stsename, sd.stdename, "
        "coalesce(bm.stname, me.stname, ed.stitem_stcode) as stname, "
        "coalesce(bm.stsize, me.stsize) as stsize, coalesce(bm.stunit, me.stunit) as stunit "
        "from estmast em "
        "join estdetail ed on ed.estmast_member_mid = em.member_mid "
        "and ed.estmast_emdate = em.emdate and ed.estmast_emno = em.emno "_s
        + docCompanyJoin(u"em.member_mid"_s, u"en"_s)
        + u" left join customer c on c.member_mid = em.member_mid and c.ccode = em.emccode "
          "left join stsetcon st on st.stsecode = em.stsetcon_stsecode "
          "left join stdelicon sd on sd.stdecode = em.stdelicon_stdecode "
          "left join meitem me on me.member_mid = ed.estmast_member_mid "
          "and me.stitem_stcode = ed.stitem_stcode "_s;
    // The limit of one keeps several materials with the same macode from multiplying the estimate
    // lines; the lowest stitem_stcode wins.
    if (run.buyerNames) {
        sql += u"left join lateral (select m.stname, m.stsize, m.stunit from meitem m "
               "where m.member_mid = em.emfmid and m.macode = me.macode "
               "order by m.stitem_stcode limit 1) bm on true "_s;
    } else {
        // The null columns keep the bm alias valid for the select list, whose coalesce then falls
        // through to meitem.
        sql += u"left join lateral (select null::text as stname, null::text as stsize, "
               "null::text as stunit) bm on true "_s;
    }
    // Date and number are compared as one joined text, so both bounds must be joined the same way,
    // date first; both ends are included.
    sql += u"where em.member_mid = $1 and em.emdate || em.emno between $2 and $3"_s;
    QVariantList params{memberId, run.fromDateNo, run.toDateNo};
    if (run.fromWindow) {
        sql += u" and em.emccode = $4"_s;
        params << run.ccode;
    } else {
        sql += u" and exists (select 1 from vw_tm_customer vc where vc.tm_mid = em.member_mid"
               " and vc.tm_uid = $4 and vc.tm_chk = '0' and vc.ccode = em.emccode)"_s;
        params << userId;
    }
    // Date and number must lead the order: withLineShares and the report group take only adjacent
    // rows as one estimate.
    sql += u" order by em.emdate, em.emno, "_s
           + (run.byLineNumber ? u"ed.edsno"_s : u"stname, stsize, ed.edsno"_s);
    return docRows(conn, sql, params);
}

}   // namespace korvo
