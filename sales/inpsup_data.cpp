/*
 * Holds the query texts for the statement window and runs the reads and writes that need more than
 * one plain select. The texts in supsql use named parameters, while the functions bind numbered
 * ones ($1, $2 ...) by position, so each value list must keep the order of its text. Every
 * function works on the caller's connection, keeps nothing between calls and returns the first
 * database error it meets. The two that write group their statements in a WorkUnit and reach
 * commit only when each of them succeeded.
 */
#include "sales/inpsup_data.h"

#include "platform/data/connection.h"
#include "platform/data/workunit.h"
#include "sales/inpsup_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace supsql {

// Customer and site are inner joins, so a statement whose customer or site row is missing does not
// come back at all.
const QString mast =
    u"select s.*, c.ccode, c.cname, t.scode, t.sname from supmast s, customer c, site t "
    "where (s.site_member_mid = :p_mid) and (s.smdate = :p_yyyymmdd) "
    "and c.member_mid = s.site_member_mid and t.member_mid = s.site_member_mid "
    "and t.scode = s.site_scode and c.ccode = s.smccode "
    "order by s.site_scode, s.smno, c.cname"_s;

// The left join keeps a line without a material row. The three odqty, odupr and odkumk columns are
// constant zeros, cast so that they arrive as numeric and not integer columns.
const QString detail =
    u"select d.*, coalesce(s.stname, '※자재없음(' || d.stitem_stcode || ')') stname, "
    "s.stunit, s.stsize, 0::numeric odqty, 0::numeric odupr, 0::numeric odkumk "
    "from supdetail d left join meitem s "
    "on s.member_mid = d.supmast_site_member_mid and s.stitem_stcode = d.stitem_stcode "
    "where (d.supmast_site_member_mid = :p_mid) and (d.supmast_site_scode = :p_scode) "
    "and (d.supmast_smdate = :p_syyyymmdd) and (d.supmast_smno = :p_no) "
    "order by d.sdsno"_s;

// smdate is text in yyyymmdd form, so its first six characters are the month and the largest text
// is the latest day. Without a group by, max still returns one row for an empty month, with
// maxdate null.
const QString latestDay =
    u"select max(s.smdate) maxdate from supmast s where s.site_member_mid = :p_mid "
    "and substr(s.smdate, 1, 6) = :p_yyyymm"_s;

const QString site = u"select * from site where (member_mid = :p_mid) order by scode, sname"_s;

// concat_ws skips null address parts, and an area code gets its dash only when it is filled: '02'
// and '1234567' give '02-1234567', an empty code gives '1234567'. The explicit varchar casts cut
// longer text silently instead of raising an error.
const QString cust =
    u"select member_mid, cno, ccode, cname, csmshp, cman, uprchk, cstatus, citem, cemail, "
    "cast(trim(concat_ws(' ', caddr1, caddr2, caddr3)) as varchar(130)) caddr, "
    "cast(case when coalesce(ddd_ddno, '') <> '' then ddd_ddno || '-' else '' end "
    "|| coalesce(ctel, '') as varchar(15)) ctel, "
    "cast(case when coalesce(ddd_ddno_cfax, '') <> '' then ddd_ddno_cfax || '-' else '' end "
    "|| coalesce(cfax, '') as varchar(15)) cfax "
    "from customer where member_mid = :p_mid order by ccode, cname"_s;

const QString custSites =
    u"select distinct ccode, sname, scode from korvo_customer_sites(:p_base, :p_mid) "
    "order by ccode, scode, sname"_s;

const QString setcon = u"select * from stsetcon order by stsecode, stsename"_s;
const QString delicon = u"select * from stdelicon order by stdecode, stdename"_s;

}   // namespace supsql

namespace {

// Takes $1 to $5 in the order keyValues returns them; a statement that appends this text numbers
// its own parameters from $6.
const QString kKeyWhere = u" where site_member_mid = $1 and site_scode = $2 and smdate = $3 "
                          "and smno = $4 and smsucode = $5"_s;

QVariantList keyValues(const SupKey &key)
{
    return {key.mid, key.scode, key.date, key.no, key.sucode};
}

// Used for both the insert list and the select list of the history copy, so the two cannot drift
// apart in order. The user and time columns are added after it on both sides.
const QString kMastColumns =
    u"site_member_mid, site_scode, smdate, smno, smsucode, smccode, smman, smplace, smkumk, "
    "smvat, smtkumk, smrefer, stdelicon_stdecode, stsetcon_stsecode, smmid, smscode, smcman, "
    "smchk, smrefer1, basecode"_s;
const QString kLineColumns =
    u"supmast_site_member_mid, supmast_site_scode, supmast_smdate, supmast_smno, sdsno, sdseq, "
    "stitem_stcode, sdicode, sdqty, sdupr, sdkumk, sdremark, sdchk, sdbrand"_s;

}   // namespace

Result<bool> supHasHistory(Connection &conn, const SupKey &key)
{
    auto r = conn.query(u"select count(*) cnt from sup2mast"_s + kKeyWhere, keyValues(key));
    if (!r)
        return r.error();
    // count(*) gives one row even when nothing matches, so row 0 can be read without a row check.
    return r->text(0, 0).toLongLong() > 0;
}

Result<bool> fConfirmed(Connection &conn, const SupKey &key)
{
    auto r = conn.query(u"select smchk from supmast"_s + kKeyWhere, keyValues(key));
    if (!r)
        return r.error();
    // A statement that is not on the server counts as not confirmed; the row count is tested first
    // because there is then no cell to read.
    return r->rowCount() > 0 && isConfirmedState(r->text(0, 0));
}

Result<void> supWriteHistory(Connection &conn, const SupKey &key, const QString &userId)
{
    WorkUnit unit(conn);
    QVariantList values = keyValues(key);
    values << userId;
    auto head = conn.exec(u"insert into sup2mast ("_s + kMastColumns
                              + u", smupdateid, smupdatedate) select "_s + kMastColumns
                              + u", $6, current_timestamp from supmast"_s + kKeyWhere,
                          values);
    if (!head)
        return head.error();
    // Lines are matched by four key parts, without sucode, so the user id is $5 here and not $6 as
    // in the header copy.
    auto lines = conn.exec(u"insert into sup2detail ("_s + kLineColumns
                               + u", sduserid, sdupdatedate) select "_s + kLineColumns
                               + u", $5, current_timestamp from supdetail "
                                 "where supmast_site_member_mid = $1 and supmast_site_scode = $2 "
                                 "and supmast_smdate = $3 and supmast_smno = $4"_s,
                           {key.mid, key.scode, key.date, key.no, userId});
    if (!lines)
        return lines.error();
    return unit.commit();
}

Result<void> supDeleteSideRows(Connection &conn, const SupKey &key, const SupOrigin &origin)
{
    WorkUnit unit(conn);
    auto links = conn.exec(u"delete from taxrslip where trmid = $1 and trslcode = '12' "
                           "and trscode = $2 and trdate = $3 and trno = $4 and trtgubn = '1'"_s,
                           {key.mid, key.scode, key.date, key.no});
    if (!links)
        return links.error();
    // A blank basecode means no order request stands behind the statement, so there are no flags
    // to reopen.
    if (!origin.basecode.trimmed().isEmpty()) {
        const QVariantList values{key.mid, key.scode, origin.smscode, origin.smmid,
                                  origin.basecode};
        // The other statements of the order request (the statement itself may be gone already).
        auto count = conn.query(u"select count(*) from supmast where site_member_mid = $1 "
                                "and site_scode = $2 and coalesce(smscode, '') = $3 "
                                "and coalesce(smmid, '') = $4 and basecode = $5 "
                                "and (smdate, smno) <> ($6, $7)"_s,
                                QVariantList(values) << key.date << key.no);
        if (!count)
            return count.error();
        if (count->text(0, 0).toLongLong() == 0) {
            auto reopen = conn.exec(
                u"update ord2detail set odchk = '0' where ordmast_site_member_mid = $1 "
                "and (ordmast_site_scode, ordmast_omdate, ordmast_omno) in "
                "(select site_scode, omdate, omno from ord2mast where site_member_mid = $1 "
                "and site_scode = $2 and coalesce(omscode, '') = $3 "
                "and coalesce(ommid, '') = $4 and basecode = $5)"_s,
                values);
            if (!reopen)
                return reopen.error();
        }
    }
    return unit.commit();
}

Result<OrdSupView> supOrdSupView(Connection &conn, const SupKey &key, const SupOrigin &origin)
{
    OrdSupView view;
    // Date and number are joined and compared as text, so '202403050001' sorts by day first and
    // then by number, and the statement asked for is included. The group by yields each date and
    // number once.
    auto slips = conn.query(u"select smdate, smno from supmast where site_member_mid = $1 "
                            "and site_scode = $2 and smdate || smno <= $3 and basecode = $4 "
                            "group by smdate, smno order by smdate, smno"_s,
                            {key.mid, key.scode, key.date + key.no, origin.basecode});
    if (!slips)
        return slips.error();
    for (int i = 0; i < slips->rowCount(); ++i)
        view.slips << slips->text(i, 0) + slips->text(i, 1);

    // Column names come from the position only; the statements travel as one array value.
    QString perSlip;
    for (int n = 0; n < view.slips.size(); ++n) {
        // $1 to $6 are taken by the fixed part of the query, so statement 0 is $7 with columns
        // qty0 and upr0, statement 1 is $8 with qty1 and upr1. A position that a statement did not
        // deliver gets null there, not 0.
        const QString p = QString::number(n + 7);
        perSlip += u", sum(case when u.slip = $"_s + p + u" then u.sdqty end) qty"_s
                   + QString::number(n) + u", max(case when u.slip = $"_s + p
                   + u" then u.sdupr end) upr"_s + QString::number(n);
    }
    // The union stacks order lines, which have no slip or delivered quantity, on delivery lines,
    // which have no ordered quantity. Grouping by position and material then brings them together:
    // max picks up the order quantity and sum adds the deliveries. An order of 100 with deliveries
    // of 30 and 50 shows qty0 30, qty1 50 and janqty 20. Over-delivery makes janqty negative, as
    // does a delivered item without an order line.
    view.sql =
        u"select u.sdseq, m.stname, m.stsize, m.stunit, max(u.icode) icode, "
        "max(u.odqty) odqty"_s
        + perSlip
        + u", coalesce(max(u.odqty), 0) - coalesce(sum(u.sdqty), 0) janqty from ("
          "select d.odseq sdseq, d.stitem_stcode, d.odicode icode, d.odqty, d.odupr, "
          "null::text slip, null::numeric sdqty, null::numeric sdupr "
          "from ord2mast o join ord2detail d on d.ordmast_site_member_mid = o.site_member_mid "
          "and d.ordmast_site_scode = o.site_scode and d.ordmast_omdate = o.omdate "
          "and d.ordmast_omno = o.omno "
          "where o.site_member_mid = $1 and o.site_scode = $2 and o.basecode = $4 "
          "and coalesce(o.ommid, '') = $5 and coalesce(o.omscode, '') = $6 "
          "and o.omno = (select max(omno) from ord2mast where site_member_mid = $1 "
          "and site_scode = $2 and coalesce(ommid, '') = $5 and basecode = $4) "
          "union all "
          "select d.sdseq, d.stitem_stcode, d.sdicode, null, null, s.smdate || s.smno, "
          "sum(d.sdqty), max(d.sdupr) "
          "from supmast s join supdetail d on d.supmast_site_member_mid = s.site_member_mid "
          "and d.supmast_site_scode = s.site_scode and d.supmast_smdate = s.smdate "
          "and d.supmast_smno = s.smno "
          "where s.site_member_mid = $1 and s.site_scode = $2 and s.basecode = $4 "
          "and s.smdate || s.smno <= $3 "
          "group by d.sdseq, d.stitem_stcode, d.sdicode, s.smdate, s.smno) u "
          "left join meitem m on m.member_mid = $1 and m.stitem_stcode = u.stitem_stcode "
          "group by u.sdseq, u.stitem_stcode, m.stname, m.stsize, m.stunit "
          "order by u.sdseq"_s;
    // Here smmid is $5 and smscode is $6, the reverse of their order in supDeleteSideRows. The
    // slips must follow in list order to meet the numbers given out above; with no slips the six
    // values are the whole list.
    QVariantList values{key.mid,         key.scode,    key.date + key.no,
                        origin.basecode, origin.smmid, origin.smscode};
    for (const QString &slip : std::as_const(view.slips))
        values << slip;
    auto rows = conn.query(view.sql, values);
    if (!rows)
        return rows.error();
    view.rows = std::move(rows.value());
    return view;
}

}   // namespace korvo
