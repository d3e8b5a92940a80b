/*
 * Turns the code of a purchase list and the user's choices into one SQL statement, for orders or
 * for goods receipts, and sifts the rows that come back. A code is first split into its side, its
 * kind of list and a per-warehouse flag. The side is a set of table and column names, built once
 * and pasted into the SQL, so that both sides share the same four queries; the user's choices go
 * in as bound values. The fetched rows can then be put through the zero test, whose columns depend
 * on the list.
 */
#include "reports/purchaselists_data.h"

#include "app/print/reportrun.h"
#include "reports/lineshares.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The names are pasted into the SQL as they stand, so they must be real tables and columns.
// linePrefix goes before a header column to give the line's copy of it: ordmast_ and omdate make
// ordmast_omdate.
PurchaseListNames purchaseListMakeNames(bool orders)
{
    PurchaseListNames n;
    if (orders) {
        n.group = u"304"_s;
        n.header = u"ordmast"_s;
        n.h = u"om"_s;
        n.line = u"orddetail"_s;
        n.d = u"od"_s;
        n.date = u"omdate"_s;
        n.no = u"omno"_s;
        n.ccode = u"omccode"_s;
        n.qty = u"odqty"_s;
        n.kumk = u"odkumk"_s;
        n.remark = u"odremark"_s;
        n.linePrefix = u"ordmast_"_s;
        n.carryOver = u"odkumk"_s;
        n.titleTotals = u"거래처별 발주집계"_s;
        n.titleLines = u"거래처별 발주현황"_s;
        n.titleCustomerTotals = u"거래처별 총발주집계"_s;
        n.titleYearly = u"거래처별 년간 발주현황"_s;
        return n;
    }
    n.group = u"307"_s;
    n.header = u"warmast"_s;
    n.h = u"wm"_s;
    n.line = u"wardetail"_s;
    n.d = u"wd"_s;
    n.date = u"wmdate"_s;
    n.no = u"wmno"_s;
    n.ccode = u"wmccode"_s;
    n.qty = u"wdqty"_s;
    n.kumk = u"wdkumk"_s;
    n.remark = u"wdremark"_s;
    n.linePrefix = u"warmast_"_s;
    n.carryOver = u"wdkumk"_s;
    n.titleTotals = u"거래처별 매입집계"_s;
    n.titleLines = u"거래처별 매입현황"_s;
    n.titleCustomerTotals = u"거래처별 총매입집계"_s;
    n.titleYearly = u"거래처별 년간 매입현황"_s;
    // Read when the per-warehouse line list is sorted by name: receipts then put the material code
    // ahead of the date.
    n.materialBeforeDate = true;
    return n;
}

// The code digits after "Q": the group of the side, then per report.
int purchaseListGroupOffset(PurchaseList list)
{
    // Added to the side's first group: receipts start at 307, so their customer totals are 308.
    switch (list) {
    case PurchaseList::Totals:
    case PurchaseList::Lines:
        return 0;
    case PurchaseList::CustomerTotals:
        return 1;
    case PurchaseList::Yearly:
        return 2;
    }
    return 0;
}

QString purchaseListOrder(const QStringList &columns)
{
    return u" order by "_s + columns.join(u", "_s);
}

}   // namespace

const PurchaseListNames &purchaseOrderNames()
{
    static const PurchaseListNames names = purchaseListMakeNames(true);
    return names;
}

const PurchaseListNames &goodsReceiptNames()
{
    static const PurchaseListNames names = purchaseListMakeNames(false);
    return names;
}

// Null for a code that is not one of these lists. purchaseListOf has by then limited the group to
// 304 to 309, so the one comparison with 306 settles the side.
const PurchaseListNames *purchaseListNamesOf(const QString &code)
{
    PurchaseList list;
    bool perWarehouse = false;
    if (!purchaseListOf(code, &list, &perWarehouse))
        return nullptr;
    const int group = code.mid(1, 3).toInt();
    return group <= 306 ? &purchaseOrderNames() : &goodsReceiptNames();
}

// Splits a code such as Q307011: 307 is the receipts' first group, 01 its line list, and the last
// 1 means per warehouse. The outputs are written on success alone, and either pointer may be null.
bool purchaseListOf(const QString &code, PurchaseList *list, bool *perWarehouse)
{
    if (code.size() != 7 || !code.startsWith(u'Q', Qt::CaseInsensitive))
        return false;
    // Text that is not a number becomes 0 here and fails the range test below.
    const int group = code.mid(1, 3).toInt();
    const QString rest = code.mid(4);
    const int base = group <= 306 ? 304 : 307;
    if (group < 304 || group > 309)
        return false;
    PurchaseList l;
    // The range test leaves 0, 1 or 2, so the default branch stands for 2, the yearly groups 306
    // and 309.
    switch (group - base) {
    case 0:
        if (rest == u"000"_s || rest == u"001"_s) {
            l = PurchaseList::Totals;
        } else if (rest == u"010"_s || rest == u"011"_s) {
            l = PurchaseList::Lines;
        } else {
            return false;
        }
        break;
    case 1:
        l = PurchaseList::CustomerTotals;
        if (rest != u"000"_s && rest != u"001"_s)
            return false;
        break;
    default:
        l = PurchaseList::Yearly;
        if (rest != u"000"_s && rest != u"001"_s)
            return false;
        break;
    }
    if (list)
        *list = l;
    if (perWarehouse)
        *perWarehouse = rest.endsWith(u'1');
    return true;
}

// The reverse of purchaseListOf: the receipts' line list per warehouse is 307 + 0, then 01, then
// 1, so Q307011.
QString purchaseListCode(const PurchaseListNames &names, PurchaseList list, bool perWarehouse)
{
    const int group = names.group.toInt() + purchaseListGroupOffset(list);
    const QString tail = list == PurchaseList::Lines ? u"01"_s : u"00"_s;
    return u"Q"_s + QString::number(group) + tail + (perWarehouse ? u"1"_s : u"0"_s);
}

// Names from n are pasted, while member, user and choices go through q.bind, whose returned text
// stands for the value in the SQL. Several fragments end in a comma or an open bracket that the
// following text completes, so they cannot be moved or reused on their own.
BoundQuery purchaseListQuery(const PurchaseListNames &n, PurchaseList list, bool perWarehouse,
                             const QString &member, const QString &user,
                             const ReportCentreChoices &choices)
{
    BoundQuery q;
    const QString mid = q.bind(u"member"_s, member);
    const QString h = n.h + u"."_s;
    const QString d = n.d + u"."_s;
    // Gives the line's copy of a header column with its alias, such as od.ordmast_site_member_mid.
    const QString lp = d + n.linePrefix;
    const bool name = choices.nameOrder;

    // Dereferenced at once, so n.line has to be a table that slipKindByLine knows.
    const SlipKind &kind = *slipKindByLine(n.line);
    // The slip lists: header and lines of the member, each line with its whole-won share of its
    // slip (won), the chosen suppliers (and warehouses), the member's materials.
    auto slipFrom = [&]() {
        // The lines' alias is appended straight to the shared fragment; through it the selects
        // below read the won column.
        QString from = n.header + u" "_s + n.h + slipLinesWithShares(kind, n.h) + n.d;
        const QString uid = q.bind(u"user"_s, user);
        // Joined rather than tested with exists, because the lists print tm.cname; it also limits
        // the rows to the user's chosen suppliers.
        from += u" join vw_tm_customer tm on tm.tm_mid = "_s + h
                + u"site_member_mid and tm.ccode = "_s + h + n.ccode + u" and tm.tm_uid = "_s + uid
                + u" and tm.tm_chk = '0'"_s;
        // whCols reads sv.sname, so this join and whCols must hang on the same flag.
        if (perWarehouse)
            from += u" join vw_tm_site sv on sv.tm_mid = "_s + h
                    + u"site_member_mid and sv.scode = "_s + h + u"site_scode and sv.tm_uid = "_s
                    + uid + u" and sv.tm_chk = '0'"_s;
        // An inner join: a line whose material the member does not have drops out of the list.
        from += u" join meitem me on me.member_mid = "_s + lp
                + u"site_member_mid and me.stitem_stcode = "_s + d + u"stitem_stcode"_s;
        return from;
    };
    const QString key = h + n.date + u" || "_s + h + n.no;
    const QString whCols =
        perWarehouse ? h + u"site_scode as scode, sv.sname as ssname, "_s : QString();

    switch (list) {
    case PurchaseList::Totals: {
        // 월계 is the period, 누계 everything up to the period's end; amounts are the lines'
        // whole-won shares, so that a slip counts at its printed figure.
        const QString fromKey = q.bind(u"fromKey"_s, choices.fromDateNo.trimmed());
        const QString toKey = q.bind(u"toKey"_s, choices.toDateNo.trimmed());
        const QString from = slipFrom();
        // Opens an expression that the select closes with ", 0) else 0 end". The where clause
        // stops at toKey and has no lower limit, so a quantity of 5 before the period and 3 within
        // it gives qty 3 and nqty 8.
        const QString inPeriod = u"case when "_s + key + u" >= "_s + fromKey + u" then coalesce("_s;
        q.sql = u"select "_s + h + u"site_member_mid as id, "_s + whCols + h + n.ccode
                + u", tm.cname, "_s + d + u"stitem_stcode, me.stname, me.stsize, me.stunit, "_s
                + u"max(coalesce(me.mesupr, 0)) as upr, "_s + u"sum("_s + inPeriod + d + n.qty
                + u", 0) else 0 end) as qty, "_s + u"sum("_s + inPeriod + d
                + u"won, 0) else 0 end) as kumk, "_s + u"sum(coalesce("_s + d + n.qty
                + u", 0)) as nqty, "_s + u"sum(coalesce("_s + d + u"won, 0)) as nkumk from "_s
                + from + u" where "_s + h + u"site_member_mid = "_s + mid + u" and "_s + key
                + u" <= "_s + toKey + u" group by "_s + h + u"site_member_mid, "_s
                + (perWarehouse ? h + u"site_scode, sv.sname, "_s : QString()) + h + n.ccode
                + u", tm.cname, "_s + d + u"stitem_stcode, me.stname, me.stsize, me.stunit"_s;
        const QString c = n.ccode;
        // Name and code are both in either ordering, so suppliers with equal names still come out
        // in separate runs.
        if (perWarehouse)
            q.sql += purchaseListOrder(
                name ? QStringList{u"id"_s, u"ssname"_s, u"scode"_s, u"cname"_s, c, u"stname"_s,
                                   u"stsize"_s, u"stunit"_s, u"stitem_stcode"_s}
                     : QStringList{u"id"_s, u"scode"_s, u"ssname"_s, c, u"cname"_s,
                                   u"stitem_stcode"_s, u"stname"_s, u"stsize"_s, u"stunit"_s});
        else
            q.sql +=
                purchaseListOrder(name ? QStringList{u"id"_s, u"cname"_s, c, u"stname"_s,
                                                     u"stsize"_s, u"stunit"_s, u"stitem_stcode"_s}
                                       : QStringList{u"id"_s, c, u"cname"_s, u"stitem_stcode"_s,
                                                     u"stname"_s, u"stsize"_s, u"stunit"_s});
        return q;
    }
    case PurchaseList::Lines: {
        const QString fromKey = q.bind(u"fromKey"_s, choices.fromDateNo.trimmed());
        const QString toKey = q.bind(u"toKey"_s, choices.toDateNo.trimmed());
        const QString from = slipFrom();
        // One row per line, nothing summed, and the period bounded on both sides. upr is the
        // material's own price, not one worked out from the line.
        q.sql = u"select "_s + h + u"site_member_mid as id, "_s + whCols + h + n.ccode
                + u", tm.cname, "_s + d + u"stitem_stcode, me.stname, me.stsize, me.stunit, "_s
                + u"coalesce(me.mesupr, 0) as upr, "_s + h + n.date + u", "_s + h + n.no + u", "_s
                + u"coalesce("_s + d + n.qty + u", 0) as nqty, "_s + d + u"won as nkumk, "_s + d
                + n.remark + u" from "_s + from + u" where "_s + h + u"site_member_mid = "_s + mid
                + u" and "_s + key + u" between "_s + fromKey + u" and "_s + toKey;
        // sno below is not among the selected columns, so it is written with its alias: od gives
        // od.odsno, wd gives wd.wdsno.
        const QString c = n.ccode;
        const QString dt = n.date;
        const QString no = n.no;
        // Lines of one order keep their order when everything else is equal.
        const QString sno = n.d + u"."_s + n.d.left(1) + u"dsno"_s;
        if (perWarehouse) {
            QStringList nameCols{u"id"_s, u"ssname"_s, u"scode"_s,  u"cname"_s,
                                 c,       u"stname"_s, u"stsize"_s, u"stunit"_s};
            // With the flag set the material code goes ahead of the date, otherwise after it; the
            // slip number follows both.
            if (n.materialBeforeDate)
                nameCols << u"stitem_stcode"_s << dt << no;
            else
                nameCols << dt << u"stitem_stcode"_s << no;
            q.sql +=
                purchaseListOrder((name ? nameCols
                                        : QStringList{u"id"_s, u"scode"_s, u"ssname"_s, c,
                                                      u"cname"_s, u"stitem_stcode"_s, u"stname"_s,
                                                      u"stsize"_s, u"stunit"_s, dt, no})
                                  << sno);
        } else {
            // id is left out, since the where clause admits a single member.
            q.sql += purchaseListOrder(
                (name ? QStringList{u"cname"_s, c, u"stname"_s, u"stsize"_s, u"stunit"_s,
                                    u"stitem_stcode"_s, dt, no}
                      : QStringList{c, u"cname"_s, u"stitem_stcode"_s, u"stname"_s, u"stsize"_s,
                                    u"stunit"_s, dt, no})
                << sno);
        }
        return q;
    }
    // Works by date without a slip number. The dates are put together as text, 2024, 03 and 01
    // giving 20240301, so month and day need their leading zeros to compare in order.
    case PurchaseList::CustomerTotals: {
        const QString fromDate =
            q.bind(u"fromDate"_s, choices.fromYYYY + choices.fromMM + choices.fromDD);
        const QString toDate = q.bind(u"toDate"_s, choices.toYYYY + choices.toMM + choices.toDD);
        const QString uid = q.bind(u"user"_s, user);
        // The lines as the customer totals count them, at their whole-won shares.
        QString inner = u"select s.cudtmid, s.cudtdate, s.cudtscode, ts.sname, s.cudtccode,"_s
                        u" s.qty as tqty, s.kumk as tkumk from ("_s
                        + slipTotalLines(*slipKindByLine(n.line), mid, toDate) + u") s "_s;
        // Both joins use the alias ts and supply sname, so the select above fits either. The
        // user's choice of warehouses narrows the per-warehouse list; the other one takes the
        // member's sites without that choice.
        if (perWarehouse)
            inner += u"join vw_tm_site ts on ts.tm_mid = s.cudtmid and ts.scode = s.cudtscode"_s
                     u" and ts.tm_uid = "_s
                     + uid + u" and ts.tm_chk = '0'"_s;
        else
            inner += u"join site ts on ts.member_mid = s.cudtmid and ts.scode = s.cudtscode"_s;
        inner += u" where s.cudtmid = "_s + mid + u" and s.cudtdate <= "_s + toDate;
        const QString since = u"case when su.cudtdate >= "_s + fromDate + u" then coalesce("_s;
        // The outer level sums per supplier, and per warehouse if asked; the join to
        // vw_tm_customer keeps the suppliers that the user chose.
        q.sql = u"select "_s + (perWarehouse ? u"su.cudtscode, su.sname, "_s : QString())
                + u"su.cudtccode, c.cname, "_s + u"sum("_s + since
                + u"su.tqty, 0) else 0 end) as qty, "_s + u"sum("_s + since
                + u"su.tkumk, 0) else 0 end) as kumk, "_s
                + u"sum(coalesce(su.tqty, 0)) as nqty, sum(coalesce(su.tkumk, 0)) as nkumk "_s
                + u"from ("_s + inner + u") su join vw_tm_customer c on c.tm_mid = su.cudtmid"_s
                + u" and c.ccode = su.cudtccode and c.tm_uid = "_s + uid + u" and c.tm_chk = '0'"_s
                + u" group by "_s + (perWarehouse ? u"su.cudtscode, su.sname, "_s : QString())
                + u"su.cudtccode, c.cname"_s;
        if (perWarehouse)
            q.sql += purchaseListOrder(
                name ? QStringList{u"sname"_s, u"cudtscode"_s, u"cname"_s, u"cudtccode"_s}
                     : QStringList{u"cudtscode"_s, u"sname"_s, u"cudtccode"_s, u"cname"_s});
        else
            q.sql += purchaseListOrder(name ? QStringList{u"cname"_s, u"cudtccode"_s}
                                            : QStringList{u"cudtccode"_s, u"cname"_s});
        return q;
    }
    case PurchaseList::Yearly: {
        // Each line is met with its own header at its whole-won share of it; lines without an
        // amount take no part.
        const QString year = q.bind(u"year"_s, choices.fromYYYY);
        const QString uid = q.bind(u"user"_s, user);
        const QString l = n.linePrefix;
        const QString dt = l + n.date;
        QString months;
        // Makes the columns dt1 to dt12: for the year 2024, dt3 takes a line whose date starts
        // with 202403 and is 0 otherwise.
        for (int m = 1; m <= 12; ++m)
            months += u"case when substr("_s + dt + u", 1, 6) = "_s + year + u" || '"_s
                      + QString::number(m).rightJustified(2, u'0')
                      + u"' then won else 0 end as dt"_s + QString::number(m) + u", "_s;
        // Spreads a line over carry-over, months and year: with 2024 chosen, 1000 won from March
        // 2024 goes to dt3 and dttot, from 2023 to the carry-over alone, and later years are
        // dropped. In the where clause n.kumk means the line's own column, although the select
        // gives the carry-over the same name.
        const QString s2 = u"select "_s + l + u"site_member_mid as mid, "_s + l
                           + u"site_scode as scode, "_s + dt + u" as dt, "_s + l + n.no
                           + u" as no, stitem_stcode as stcode, case when substr("_s + dt
                           + u", 1, 4) < "_s + year + u" then won else 0 end as "_s + n.carryOver
                           + u", "_s + months + u"case when substr("_s + dt + u", 1, 4) = "_s + year
                           + u" then won else 0 end as dttot from "_s + n.header + u" hh"_s
                           + slipLinesWithShares(kind, u"hh"_s) + u"d where hh.site_member_mid = "_s
                           + mid + u" and substr(hh."_s + n.date + u", 1, 4) <= "_s + year
                           + u" and "_s + n.kumk + u" is not null"_s;
        QString sums = u"sum(s2."_s + n.carryOver + u") as "_s + n.carryOver + u", "_s;
        for (int m = 1; m <= 12; ++m)
            sums += u"sum(s2.dt%1) as dt%1, "_s.arg(m);
        // Carry-over and year do not overlap, so total is everything up to the end of the chosen
        // year.
        sums += u"sum(s2.dttot) as dttot, sum(s2."_s + n.carryOver + u" + s2.dttot) as total"_s;
        // s2 has no supplier, so the header is joined again by member, warehouse, date and number
        // to reach it. Those four must identify one slip, or amounts would count twice.
        QString from = u"("_s + s2 + u") s2 join "_s + n.header + u" "_s + n.h + u" on "_s + h
                       + u"site_member_mid = s2.mid and "_s + h + u"site_scode = s2.scode and "_s
                       + h + n.date + u" = s2.dt and "_s + h + n.no + u" = s2.no"_s
                       + u" join meitem m on m.member_mid = "_s + mid
                       + u" and m.stitem_stcode = s2.stcode"_s
                       + u" join vw_tm_customer cu on cu.tm_mid = "_s + mid + u" and cu.tm_uid = "_s
                       + uid + u" and cu.tm_chk = '0' and cu.ccode = "_s + h + n.ccode;
        if (perWarehouse)
            from += u" join vw_tm_site tw on tw.tm_mid = "_s + mid + u" and tw.tm_uid = "_s + uid
                    + u" and tw.tm_chk = '0' and tw.scode = s2.scode"_s;
        q.sql = u"select "_s + (perWarehouse ? u"s2.scode, tw.sname, "_s : QString()) + h + n.ccode
                + u", cu.cname, "_s + sums + u" from "_s + from + u" group by "_s
                + (perWarehouse ? u"s2.scode, tw.sname, "_s : QString()) + h + n.ccode
                + u", cu.cname"_s;
        const QString c = n.ccode;
        if (perWarehouse)
            q.sql += purchaseListOrder(name ? QStringList{u"sname"_s, u"scode"_s, u"cname"_s, c}
                                            : QStringList{u"scode"_s, u"sname"_s, c, u"cname"_s});
        else
            q.sql +=
                purchaseListOrder(name ? QStringList{u"cname"_s, c} : QStringList{c, u"cname"_s});
        return q;
    }
    }
    // Reached for a value outside the enum; the query then has no SQL text.
    return q;
}

// Names the columns that must all be zero for a row to be dropped. A row with nothing in the
// period but earlier amounts, say qty 0 and nqty 8, goes from the plain totals and stays in the
// per-warehouse ones.
QStringList purchaseListZeroFields(const PurchaseListNames &, PurchaseList list, bool perWarehouse)
{
    switch (list) {
    case PurchaseList::Totals:
        if (perWarehouse)
            return {u"qty"_s, u"kumk"_s, u"nqty"_s, u"nkumk"_s};
        return {u"qty"_s, u"kumk"_s};
    case PurchaseList::Lines:
        return {u"nqty"_s, u"nkumk"_s};
    case PurchaseList::CustomerTotals:
        return {u"qty"_s, u"kumk"_s, u"nqty"_s, u"nkumk"_s};
    case PurchaseList::Yearly:
        // The yearly lists print every supplier whatever "0 일때" says.
        return {};
    }
    return {};
}

// One non-zero column is enough to keep a row, and a negative amount counts as non-zero.
bool purchaseListRowKept(const PurchaseListNames &names, PurchaseList list, bool perWarehouse,
                         const report::RowSource &rows, int row)
{
    const QStringList fields = purchaseListZeroFields(names, list, perWarehouse);
    if (fields.isEmpty())
        return true;
    for (const QString &column : fields)
        if (!listDecimal(rows.value(row, column)).isZero())
            return true;
    return false;
}

// Applies the row test to a fetched list; the yearly lists lose no rows, as they name no columns
// to test.
report::RowSource purchaseListNonZero(const PurchaseListNames &names, PurchaseList list,
                                      bool perWarehouse, const report::RowSource &rows)
{
    return listRowsWhere(rows, [&](int r) {
        return purchaseListRowKept(names, list, perWarehouse, rows, r);
    });
}

}   // namespace korvo
