/*
 * Builds the SQL texts and parameter lists of the settlement windows and runs one query itself,
 * the note sums of a month. Invoices come from taxmast through one shared source, settlements from
 * adjdetail; the two balance queries stack both with union all and group the result, so invoiced
 * minus settled comes out of one pass. Dates and months are compared as text, which gives calendar
 * order only because they are fixed-width digits. The builders keep no state: a caller pairs a
 * text with values under the same parameter names.
 */
#include "tax/settle_data.h"

#include "app/core/commproc.h"
#include "platform/data/connection.h"
#include "tax/settle_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The member's invoices, each with its whole-won supply, tax and total (w): an invoice counts
// at the figures it was printed and sent with, not at its lines' stored decimals.
QString settleInvoices()
{
    // The aliases m and w are part of the contract: callers append their where clause directly to
    // this text and name m.tmdate or w.total in it.
    return u"from taxmast m"_s + taxWonJoin(u"m"_s, u"w"_s);
}

}   // namespace

// Each invoice fills either the earlier-months column or the current-month columns, and each
// settlement fills addtkumk alone, with zeros elsewhere. Stacking the rows this way keeps several
// settlements from multiplying an invoice, as a direct join would. For p_ym 202403, invoices of
// 100 in February and 50 + 5 in March with 80 settled give jmkumk 100, dmkumk 55, nmkumk 155,
// nakumk 80 and mjikumk 75. The inner join to customer leaves out codes that have no customer row.
QString upperListSql()
{
    return u"select c.cname, c.ccode, c.ctel, c.cman,"
           " sum(u.jtmkumk) jmkumk, sum(u.dtkumk) dtkumk, sum(u.dtvat) dtvat,"
           " sum(u.dtmkumk) dmkumk, sum(u.jtmkumk + u.dtmkumk) nmkumk, sum(u.addtkumk) nakumk,"
           " sum(u.jtmkumk + u.dtmkumk - u.addtkumk) mjikumk"
           " from (select m.tmccode ccode,"
           " case when substr(m.tmdate, 1, 6) < :p_ym then w.total else 0 end jtmkumk,"
           " case when substr(m.tmdate, 1, 6) = :p_ym then w.supply else 0 end dtkumk,"
           " case when substr(m.tmdate, 1, 6) = :p_ym then w.tax else 0 end dtvat,"
           " case when substr(m.tmdate, 1, 6) = :p_ym then w.total else 0 end dtmkumk,"
           " 0::numeric addtkumk "_s
           + settleInvoices()
           + u" where m.member_mid = :p_mid and m.tmkind = :p_kind and substr(m.tmdate, 1, 6) <= :p_ym"
             " union all"
             " select a.adjmast_admccode, 0, 0, 0, 0,"
             " coalesce(a.addhkumk, 0) + coalesce(a.addnkumk, 0)"
             " from adjdetail a where a.adjmast_member_mid = :p_mid and a.adjmast_admkind = :p_kind"
             " and a.adjmast_admyyyy || a.adjmast_admmm <= :p_ym) u"
             " join customer c on c.member_mid = :p_mid and c.ccode = u.ccode"
             " group by c.ccode, c.cname, c.ctel, c.cman"
             " order by c.cname, c.ccode"_s;
}

SqlValues upperListValues(const QString &mid, const QString &ym, const QString &kind)
{
    return {{u"p_mid"_s, mid}, {u"p_ym"_s, ym}, {u"p_kind"_s, kind}};
}

// The left join keeps a settlement whose code has no customer row; its cname is then null. Both
// sort texts use the columns that settleRowsIndex names, so a change to one belongs in the other
// too.
QString settleRowsSql(bool byName)
{
    return u"select a.*, c.cname from adjdetail a left join customer c"
           " on c.member_mid = a.adjmast_member_mid and c.ccode = a.adjmast_admccode"
           " where a.adjmast_member_mid = :p_mid and a.adjmast_admyyyy = :p_yyyy"
           " and a.adjmast_admmm = :p_mm and a.adjmast_admscode = :p_scode"
           " and a.adjmast_admsucode = :p_sucode and a.adjmast_admkind = :p_kind "_s
           + (byName ? u"order by  c.cname, addday"_s : u"order by  addday, adjmast_admccode"_s);
}

SqlValues settleRowsValues(const QString &mid, const QString &yyyy, const QString &mm,
                           const QString &kind)
{
    const QString any = QString::fromUtf16(kSettleAnyCode);
    // The month is matched as two-digit text, so "3" from an input box has to become "03" to find
    // its rows. The year is only trimmed, not padded.
    return {{u"p_mid"_s, mid},
            {u"p_yyyy"_s, yyyy.trimmed()},
            {u"p_mm"_s, mm.trimmed().rightJustified(2, u'0')},
            {u"p_scode"_s, any},
            {u"p_sucode"_s, any},
            {u"p_kind"_s, kind}};
}

QString settleRowsIndex(bool byName)
{
    return byName ? u"cname;addday"_s : u"addday;adjmast_admccode"_s;
}

QString datePageSql(bool byNoteNo)
{
    // The date expression is repeated in the where clause because an alias such as addymd is
    // visible to ORDER BY but not to WHERE. A row with a null year, month or day gives a null date
    // and drops out of the range.
    return u"select a.*, a.adjmast_admyyyy || a.adjmast_admmm || a.addday addymd, c.cname"
           " from adjdetail a left join customer c"
           " on c.member_mid = a.adjmast_member_mid and c.ccode = a.adjmast_admccode"
           " where a.adjmast_member_mid = :p_mid"
           " and a.adjmast_admyyyy || a.adjmast_admmm || a.addday between :p_from and :p_to"
           " and a.adjmast_admkind = :p_kind "_s
           + (byNoteNo ? u"order by  addno "_s : u"order by  addymd, adjmast_admccode "_s);
}

SqlValues datePageValues(const QString &mid, const QString &from8, const QString &to8,
                         const QString &kind)
{
    return {{u"p_mid"_s, mid}, {u"p_from"_s, from8}, {u"p_to"_s, to8}, {u"p_kind"_s, kind}};
}

QString modeCustomersSql()
{
    // A null, empty or blank cchk is turned into '0' before the test, so such customers appear
    // whenever one of the two kinds is "0".
    return u"select cname, ccode, cno, ddd_ddno, ctel, cman, csmshp, ddd_ddno_cfax, cfax"
           " from customer where member_mid = :p_mid"
           " and coalesce(nullif(trim(cchk), ''), '0') in (:p_k1, :p_k2)"
           " order by cname, ccode"_s;
}

// An entry of the chosen year is counted under its month, under 13 and under 14; one of an earlier
// year under 00 and 14. For p_year 2024, invoices of 100 in 2023 and 30 in March 2024 give 100 in
// row 00, 30 in rows 03 and 13, and 130 in row 14. The mjikumk of a month is that month's invoices
// less its settlements, not a running balance.
QString monthGridSql()
{
    const QString lines =
        settleInvoices()
        + u" where m.member_mid = :p_mid and m.tmkind = :p_kind and m.tmccode = :p_ccode "_s;
    const QString rows = u" from adjdetail a where a.adjmast_member_mid = :p_mid"
                         " and a.adjmast_admkind = :p_kind and a.adjmast_admccode = :p_ccode "_s;
    // Gives two columns, the row key and its label, from a year expression put in for both %1
    // marks. Its else branch takes whatever is not the chosen year, so each use needs the filter
    // up to p_year; otherwise later years would be added to row 00.
    const QString yearOrBefore =
        u"case when %1 = :p_year then '13' else '00' end, case when %1 = :p_year then '년계' else '전년' end"_s;
    // Invoices and settlements fill opposite parts of the same five columns. A union matches
    // columns by position, so the order here must follow the first select: supply, tax, total,
    // cash, note.
    const QString invoiceAmounts = u"w.supply, w.tax, w.total, 0, 0"_s;
    const QString settleAmounts = u"0, 0, 0, coalesce(a.addhkumk, 0), coalesce(a.addnkumk, 0)"_s;
    // The first select of a union names the result columns, so only there does the replace put the
    // alias mm after the first "end"; the second "end" has no comma behind it and stays as it is.
    // The zero rows at the close give the grid its fifteen rows even for a customer without
    // entries.
    return u"select mm, mm1, sum(mkumk) mkumk, sum(mvat) mvat, sum(mtkumk) mtkumk,"
           " sum(mhkumk) mhkumk, sum(mnkumk) mnkumk, sum(mhkumk + mnkumk) mhnkumk,"
           " sum(mtkumk - mhkumk - mnkumk) mjikumk from ("_s
           // invoice lines up to the year: the year or the earlier years
           + u"select "_s
           + yearOrBefore.arg(u"substr(m.tmdate, 1, 4)"_s).replace(u" end,"_s, u" end mm,"_s)
           + u" mm1, w.supply mkumk, w.tax mvat, w.total mtkumk, 0::numeric mhkumk,"
             " 0::numeric mnkumk "_s
           + lines
           + u" and substr(m.tmdate, 1, 4) <= :p_year"_s
           // the year's lines by month
           + u" union all select substr(m.tmdate, 5, 2), substr(m.tmdate, 5, 2), "_s
           + invoiceAmounts + u" "_s + lines
           + u" and substr(m.tmdate, 1, 4) = :p_year"_s
           // settlements up to the year
           + u" union all select "_s + yearOrBefore.arg(u"a.adjmast_admyyyy"_s) + u", "_s
           + settleAmounts + rows
           + u" and a.adjmast_admyyyy <= :p_year"_s
           // the year's settlements by month
           + u" union all select a.adjmast_admmm, a.adjmast_admmm, "_s + settleAmounts + rows
           + u" and a.adjmast_admyyyy = :p_year"_s
           // everything up to the end of the year
           + u" union all select '14', '총계', "_s + invoiceAmounts + u" "_s + lines
           + u" and substr(m.tmdate, 1, 4) <= :p_year"_s + u" union all select '14', '총계', "_s
           + settleAmounts + rows
           + u" and a.adjmast_admyyyy <= :p_year"_s
           // every row present
           + u" union all select v.mm, v.mm1, 0, 0, 0, 0, 0 from (values ('00', '전년'),"
             " ('01', '01'), ('02', '02'), ('03', '03'), ('04', '04'), ('05', '05'), ('06', '06'),"
             " ('07', '07'), ('08', '08'), ('09', '09'), ('10', '10'), ('11', '11'), ('12', '12'),"
             " ('13', '년계'), ('14', '총계')) v(mm, mm1)"
             ") u group by mm, mm1 order by mm"_s;
}

QString monthRowsSql()
{
    return u"select a.* from adjdetail a where a.adjmast_member_mid = :p_mid"
           " and a.adjmast_admyyyy = :p_year and a.adjmast_admmm = :p_mm"
           " and a.adjmast_admkind = :p_kind and a.adjmast_admccode = :p_ccode"
           " order by  addday "_s;
}

// Rows are chosen by the due date addedate, while adday returns the date of the settlement itself.
QString noteDaySql(bool receivable)
{
    return u"select c.cname, a.addnkumk, a.addno,"
           " a.adjmast_admyyyy || a.adjmast_admmm || a.addday adday, a.adjmast_admccode"
           " from adjdetail a left join customer c"
           " on c.member_mid = a.adjmast_member_mid and c.ccode = a.adjmast_admccode"
           " where a.adjmast_member_mid = :p_mid and a.addedate = :p_date"
           " and coalesce(a.addnkumk, 0) <> 0 and a.adjmast_admkind "_s
           + (receivable ? u"= '1'"_s : u"<> '1'"_s) + u" order by a.adjmast_admccode"_s;
}

// One row per day carries both sides, so a day with receivable notes only also gets a zero entry
// in payable, while a day without rows has no entry in either map. A month without rows returns
// empty maps and zero totals; a failed query returns its error.
Result<NoteMonthSums> readNoteSums(Connection &conn, const QString &mid, const QString &ym)
{
    auto r =
        conn.query(u"select substr(addedate, 7, 2) dd,"
                   " sum(case when adjmast_admkind = '1' then coalesce(addnkumk, 0) else 0 end),"
                   " sum(case when adjmast_admkind = '1' then 0 else coalesce(addnkumk, 0) end)"
                   " from adjdetail where adjmast_member_mid = $1"
                   " and substr(addedate, 1, 6) = $2 group by substr(addedate, 7, 2)"_s,
                   {mid, ym});
    if (!r)
        return r.error();
    NoteMonthSums sums;
    for (int i = 0; i < r->rowCount(); ++i) {
        const Decimal b = Decimal::fromText(r->text(i, 1));
        const Decimal g = Decimal::fromText(r->text(i, 2));
        // A due date without a valid day counts in the month's totals only.
        bool ok = false;
        const int day = r->text(i, 0).toInt(&ok);
        if (ok) {
            sums.receivable[day] = b;
            sums.payable[day] = g;
        }
        sums.btot += b;
        sums.gtot += g;
    }
    return sums;
}

}   // namespace korvo
