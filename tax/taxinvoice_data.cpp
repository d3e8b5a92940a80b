/*
 * Holds the SQL of the tax-invoice windows and the two write steps that undo an invoice: copying
 * it to the discard tables and releasing the slips it was made from. The text builders return
 * statements with named parameters for the caller to run, while the write steps run numbered
 * parameters on the connection they are given. Both write steps first check that the key has its
 * five parts and stop at the first failing statement. Neither opens or ends a transaction, so the
 * caller must hold one around them for their changes to stand or fall together.
 */
#include "tax/taxinvoice_data.h"

#include "platform/data/connection.h"

using namespace Qt::StringLiterals;

namespace korvo::taxsql {

QString mast(TradeSide side)
{
    // Purchases add the warehouse to the sort because their list spans several warehouses, and one
    // number can occur in more than one of them. The customer join is a left join, so an invoice
    // whose customer row is missing still appears, with an empty company block.
    const QString where =
        side == TradeSide::Sales
            ? u"t.member_mid = :p_mid and t.tmscode = '$$$$' and t.tmkind = '1' and t.tmdate = :p_yyyymmdd "
              "order by t.tmdate, t.tmno"_s
            : u"t.member_mid = :p_mid and t.tmkind = '0' and t.tmdate = :p_yyyymmdd "
              "order by t.tmdate, t.tmscode, t.tmno"_s;
    return u"select t.*, c.cno, c.cname, c.cowner, c.caddr1, c.caddr2, c.caddr3, c.cstatus, "
           "c.citem from taxmast t left join customer c on c.member_mid = t.member_mid "
           "and c.ccode = t.tmccode where "_s
           + where;
}

QString detail(TradeSide side)
{
    // The side is written into the text as a fixed code, so the caller binds only the four other
    // key parts. Lines sort by tdseq first, with tdsno deciding between equal values.
    return u"select * from taxdetail where taxmast_member_mid = :p_mid and taxmast_tmscode = :p_scode "
           "and taxmast_tmdate = :p_syyyymmdd and taxmast_tmno = :p_no and taxmast_tmkind = '"_s
           + sideCode(side) + u"' order by tdseq, tdsno"_s;
}

QString customers()
{
    return u"select ccode, cname, cno, cowner, caddr1, caddr2, caddr3, cstatus, citem, ctman, "
           "cthp, ctemail, csmshp from customer where member_mid = :p_mid order by ccode, cname"_s;
}

QString company()
{
    return u"select eno, ename, eowner, eaddr1, eaddr2, eaddr3, estatus, eitem, etman, ethp, "
           "etemail from enter where member_mid = :p_mid"_s;
}

QString buyerSites()
{
    return u"select distinct ccode, scode, sname from korvo_customer_sites(:p_base, :p_mid) "
           "order by ccode, scode, sname"_s;
}

namespace {

// The key condition of taxmast (h) and taxdetail (d) on $1..$5.
const QString kTaxDataHeadKey = u"member_mid = $1 and tmscode = $2 and tmdate = $3 and tmno = $4 "
                                "and tmkind = $5"_s;
// Uses the same five positions as the header key, so one value list serves both tables. The
// discard copy adds its sequence as $6 behind them.
const QString kTaxDataLineKey =
    u"taxmast_member_mid = $1 and taxmast_tmscode = $2 and "
    "taxmast_tmdate = $3 and taxmast_tmno = $4 and taxmast_tmkind = $5"_s;

// Keeps the order of the key, which must stay member, warehouse, date, number, side to fit $1 to
// $5.
QVariantList taxDataKeyValues(const InvoiceKey &key)
{
    QVariantList values;
    for (const QString &v : key)
        values << v;
    return values;
}

}   // namespace

// Works in a fixed order: lock the header, draw the sequence, copy the header, copy the lines. The
// source rows stay in taxmast and taxdetail; removing them is left to the caller. The lock lasts
// only as long as the surrounding transaction, which also keeps a header copy from remaining when
// copying the lines fails.
Result<int> keepDiscardedCopy(Connection &conn, const InvoiceKey &key)
{
    if (key.size() != 5)
        return DbError::client(u"no invoice to discard"_s);
    QVariantList values = taxDataKeyValues(key);
    // The header row stays locked until the unit ends, so two discards of one invoice do not
    // draw one sequence.
    auto held =
        conn.query(u"select 1 from taxmast where "_s + kTaxDataHeadKey + u" for update"_s, values);
    if (!held)
        return held.error();
    // The lock query succeeds even when it finds no row, so the count is what shows that the
    // invoice is already gone. Without this test the insert from select would copy nothing and
    // still report a sequence.
    if (held.value().rowCount() != 1)
        return DbError::client(u"the invoice is no longer stored"_s);
    // With copies 1 and 2 stored, the next is 3; without copies max is null and coalesce leads to
    // 1. An aggregate without grouping returns one row in either case, so reading row 0 below is
    // valid.
    auto seq = conn.query(u"select coalesce(max(j.tmno1), 0) + 1 from taxmastj j where "_s
                              + kTaxDataHeadKey,
                          values);
    if (!seq)
        return seq.error();
    const int sequence = seq.value().text(0, 0).toInt();
    // Appended only now, because the statements above take five values and both inserts take six.
    values << sequence;
    auto head = conn.exec(
        u"insert into taxmastj (member_mid, tmscode, tmdate, tmno, tmkind, tmno1, tmsucode, "
        "tmccode, tmman, tmhdate, tmkun, tmho, tmino, tmnum, tmgubn, tmkumk, tmvat, tmtkumk, "
        "tmckumk, tmskumk, tmnkumk, tmakumk, tmchk, tmcmid, tmcscode, tmcchk, tmrefer1, tmhp, "
        "tmmail, tmcman, tmchp, tmcmail, tmtaxbill, tmdatej) "
        "select member_mid, tmscode, tmdate, tmno, tmkind, $6::numeric, tmsucode, tmccode, tmman, tmhdate, "
        "tmkun, tmho, tmino, tmnum, tmgubn, tmkumk, tmvat, tmtkumk, tmckumk, tmskumk, tmnkumk, "
        "tmakumk, tmchk, tmcmid, tmcscode, tmcchk, tmrefer1, tmhp, tmmail, tmcman, tmchp, "
        "tmcmail, tmtaxbill, to_char(korvo_server_date(), 'YYYYMMDD') from taxmast where "_s
            + kTaxDataHeadKey,
        values);
    if (!head)
        return head.error();
    auto lines = conn.exec(
        u"insert into taxdetailj (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, "
        "taxmast_tmno, taxmast_tmkind, tdsno, tdsno1, tdseq, tddate, tdname, tdsize, tdqty, "
        "tdupr, tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn, tdremark, stitem_stcode, "
        "tdicode, tdchk) select taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, "
        "taxmast_tmno, taxmast_tmkind, tdsno, $6::numeric, tdseq, tddate, tdname, tdsize, tdqty, tdupr, "
        "tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn, tdremark, stitem_stcode, tdicode, "
        "tdchk from taxdetail where "_s
            + kTaxDataLineKey,
        values);
    if (!lines)
        return lines.error();
    return sequence;
}

// Resets the marks on the slip lines, then deletes the links. An invoice without links passes
// through both statements without an error.
Result<void> dropSlipLinks(Connection &conn, const InvoiceKey &key)
{
    if (key.size() != 5)
        return DbError::client(u"no invoice"_s);
    // A side other than "1" is handled as a purchase.
    const bool sales = key.at(4) == u"1"_s;
    // The link rows name the invoice by member, date, number and side.
    const QVariantList values{key.at(0), key.at(2), key.at(3), key.at(4)};
    // The warehouse, key part 1, is left out of the values, so the numbers differ from the header
    // key: here $4 is the side. Both statements share this condition and therefore reach the same
    // links.
    const QString links = u"r.trmid = $1 and r.trtdate = $2 and r.trtno = $3 and r.trtgubn = $4 "
                          "and r.trslcode = '"_s
                          + (sales ? u"12"_s : u"13"_s) + u"'"_s;
    // The join ends at the slip number, so the reset reaches the lines of a linked slip that carry
    // mark '1' and leaves other marks as they are.
    const QString marks =
        sales
            ? u"update supdetail d set sdchk = '0' from taxrslip r where "_s + links
                  + u" and d.supmast_site_member_mid = r.trmid and d.supmast_site_scode = r.trscode "
                    "and d.supmast_smdate = r.trdate and d.supmast_smno = r.trno and d.sdchk = '1'"_s
            : u"update wardetail d set wdchk = null from taxrslip r where "_s + links
                  + u" and d.warmast_site_member_mid = r.trmid and d.warmast_site_scode = r.trscode "
                    "and d.warmast_wmdate = r.trdate and d.warmast_wmno = r.trno and d.wdchk = '1'"_s;
    // The update has to run before the delete because it finds the slips through the taxrslip
    // rows; with those gone, the lines would keep their invoiced mark.
    if (auto r = conn.exec(marks, values); !r)
        return r.error();
    if (auto r = conn.exec(u"delete from taxrslip r where "_s + links, values); !r)
        return r.error();
    return {};
}

}   // namespace korvo::taxsql
