/*
 * Builds the SQL for the stock summary and the stock ledger and turns ledger rows into printable
 * ones. Both queries join the same kinds of parts with union all, one for the carry-forward from
 * sudtotal and one for each entry of stockMovements, then add material, warehouse and customer
 * names outside. The summary adds the parts up in SQL, while the ledger keeps single lines and
 * leaves the running stock to stockLedgerRows. That pass relies on the query's order, with each
 * group's rows together and its carry-forward first.
 */
#include "reports/stocklists_data.h"

#include "app/core/commproc.h"
#include "app/print/reportrun.h"
#include "platform/report/formatmask.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A movement's slips of the period: the header of the member joined to its lines, the date
// followed by the number between the keys.
QString stockSlipsOfPeriod(const StockMovement &m, const QString &mid, const QString &fromKey,
                           const QString &toKey)
{
    // Line tables carry the header's key columns under the header's name, so for warmast the
    // prefix is "d.warmast_" and the date column d.warmast_wmdate. The period test compares date
    // and number as one text, 20261214 and 0003 as 202612140003, with both ends included; it
    // follows number order only while the numbers have equal width.
    const QString l = u"d."_s + m.header + u"_"_s;
    return m.header + u" h join "_s + m.line + u" d on "_s + l
           + u"site_member_mid = h.site_member_mid and "_s + l + u"site_scode = h.site_scode and "_s
           + l + m.date + u" = h."_s + m.date + u" and "_s + l + m.no + u" = h."_s + m.no
           + u" where h.site_member_mid = "_s + mid + u" and h."_s + m.date + u" || h."_s + m.no
           + u" between "_s + fromKey + u" and "_s + toKey;
}

// For kinds 13 and 15 and "qty" this gives "coalesce(sudt13qty, 0) + coalesce(sudt15qty, 0)". Each
// term has its own coalesce, since one null would make the whole sum null. Callers put brackets
// around the result before subtracting it.
QString stockTotal(const QStringList &kinds, const QString &what)
{
    QStringList terms;
    for (const QString &k : kinds)
        terms << u"coalesce(sudt"_s + k + what + u", 0)"_s;
    return terms.join(u" + "_s);
}

// The chosen materials and, per warehouse, the chosen warehouses of the user.
QString stockChosen(BoundQuery &q, bool perWarehouse, bool chosenMaterials, const QString &user,
                    bool warehouseInner)
{
    // The joins refer to the alias k and its mid, stcode and scode, so the caller's subquery must
    // supply them; scode is needed only per warehouse. An inner join drops rows without a match.
    // With the left join a warehouse without one stays, with a null name, because the tm_chk test
    // is part of the join condition.
    QString joins;
    if (chosenMaterials)
        joins += u" join tm_meitem ti on ti.tm_mid = k.mid and ti.tm_uid = "_s
                 + q.bind(u"user"_s, user) + u" and ti.stitem_stcode = k.stcode"_s;
    if (perWarehouse)
        joins += (warehouseInner ? u" join"_s : u" left join"_s)
                 + u" vw_tm_site vs on vs.tm_mid = k.mid and vs.scode = k.scode and vs.tm_uid = "_s
                 + q.bind(u"user"_s, user) + u" and vs.tm_chk = '0'"_s;
    return joins;
}

// The member, the period's keys and its first day, bound in this order.
struct StockPeriodParams
{
    // These are the texts bind returned, to be pasted into the SQL in place of the values, not the
    // values themselves. One binding can so appear in several parts of the union.
    QString mid, fromKey, toKey, fromDate;
};
StockPeriodParams stockBindPeriod(BoundQuery &q, const QString &member,
                                  const ReportCentreChoices &choices)
{
    StockPeriodParams p;
    p.mid = q.bind(u"member"_s, member);
    p.fromKey = q.bind(u"fromKey"_s, choices.fromDateNo.trimmed());
    p.toKey = q.bind(u"toKey"_s, choices.toDateNo.trimmed());
    // Year, month and day joined, 2026, 12 and 14 as 20261214, to compare with sudtdate. The
    // carry-forward stops before this day, so the from key has to start on the same day for the
    // two to meet.
    p.fromDate = q.bind(u"fromDate"_s, choices.fromYYYY + choices.fromMM + choices.fromDD);
    return p;
}

QString stockOrder(const QStringList &columns)
{
    return u" order by "_s + columns.join(u", "_s);
}

}   // namespace

// The list is built on the first call and kept, so the reference stays valid. A new entry alone is
// not enough for a new kind: the summary's column list and sums and the kind numbers of both
// carry-forwards are written out in the queries.
const QList<StockMovement> &stockMovements()
{
    static const QList<StockMovement> movements = [] {
        // The letter gives all the column names: "w" makes wmdate, wmno and wmccode for the header
        // and wdqty, wdkumk and wdsno for the line. Without a customer ccode stays empty, and the
        // ledger then selects a blank instead of a column.
        auto make = [](int kind, const QString &header, const QString &line, const QString &letter,
                       bool customer, const QString &gubn, const QString &column, bool in) {
            StockMovement m;
            m.kind = kind;
            m.header = header;
            m.line = line;
            m.date = letter + u"mdate"_s;
            m.no = letter + u"mno"_s;
            m.ccode = customer ? letter + u"mccode"_s : QString();
            m.qty = letter + u"dqty"_s;
            m.kumk = letter + u"dkumk"_s;
            m.sno = letter + u"dsno"_s;
            m.gubn = gubn;
            m.column = column;
            m.in = in;
            return m;
        };
        return QList<StockMovement>{
            make(13, u"warmast"_s, u"wardetail"_s, u"w"_s, true, u"입고"_s, u"w"_s, true),
            make(15, u"hinmast"_s, u"hindetail"_s, u"h"_s, true, u"반입"_s, u"h"_s, true),
            make(12, u"supmast"_s, u"supdetail"_s, u"s"_s, true, u"납품"_s, u"s"_s, false),
            make(14, u"givmast"_s, u"givdetail"_s, u"g"_s, true, u"반출"_s, u"g"_s, false),
            make(18, u"losmast"_s, u"losdetail"_s, u"l"_s, false, u"파손"_s, u"l"_s, false),
            make(17, u"junmast"_s, u"jundetail"_s, u"j"_s, false, u"폐기"_s, u"j"_s, false),
        };
    }();
    return movements;
}

// Every part of the union yields the same keys and the same seven pairs of quantity and amount,
// with zeros in the pairs that are not its own. Grouping by material, and by warehouse if asked,
// then adds them into one row, so a material with only a carry-forward or only movements still
// gets its row.
BoundQuery stockSummaryQuery(bool perWarehouse, const QString &member, const QString &user,
                             const ReportCentreChoices &choices)
{
    BoundQuery q;
    const StockPeriodParams p = stockBindPeriod(q, member, choices);
    const QString &mid = p.mid, &fromKey = p.fromKey, &toKey = p.toKey, &fromDate = p.fromDate;
    const QStringList columns{u"w"_s, u"h"_s, u"s"_s, u"g"_s, u"l"_s, u"j"_s, u"jj"_s};
    const QString zero = u"0::numeric"_s;
    // For "w" the output starts with the receipt's quantity as wqty and its amount as wkumk, then
    // 0::numeric as hqty and so on through jjkumk. The order is that of columns in every part,
    // which matters because union all matches columns by position, not by name.
    auto figures = [&](const QString &col, const QString &qty, const QString &kumk) {
        QStringList out;
        for (const QString &c : columns) {
            out << (c == col ? qty : zero) + u" as "_s + c + u"qty"_s;
            out << (c == col ? kumk : zero) + u" as "_s + c + u"kumk"_s;
        }
        return out.join(u", "_s);
    };

    // A slip's line counts at its whole-won share of the slip, so that every amount of a row is
    // whole and the row's sums add up as printed.
    QStringList parts;
    for (const StockMovement &m : stockMovements()) {
        const QString l = u"d."_s + m.header + u"_"_s;
        // The four key columns that identify one slip; the amounts of its lines are shared out
        // within it, with the line number passed along as well.
        const QString slip =
            l + u"site_member_mid, "_s + l + u"site_scode, "_s + l + m.date + u", "_s + l + m.no;
        parts << u"select h.site_member_mid as mid, "_s
                     + (perWarehouse ? u"h.site_scode::text as scode, "_s : QString())
                     + u"d.stitem_stcode as stcode, "_s
                     + figures(m.column, u"coalesce(d."_s + m.qty + u", 0)"_s,
                               wholeWonShareSql(u"d."_s + m.kumk, slip, u"d."_s + m.sno))
                     + u" from "_s + stockSlipsOfPeriod(m, mid, fromKey, toKey);
    }
    // The carry-forward: every daily total before the period's first day, each figure empty = 0.
    const QStringList in{u"13"_s, u"15"_s}, out{u"12"_s, u"14"_s, u"17"_s, u"18"_s};
    // The net of in less out goes into the jj pair and may be negative. The key columns need no
    // aliases here, since a union takes its names from its first part, which is a movement.
    parts << u"select sudtmid, "_s + (perWarehouse ? u"sudtscode::text, "_s : QString())
                 + u"sudtstcode, "_s
                 + figures(u"jj"_s,
                           u"("_s + stockTotal(in, u"qty"_s) + u") - ("_s
                               + stockTotal(out, u"qty"_s) + u")"_s,
                           u"("_s + stockTotal(in, u"kumk"_s) + u") - ("_s
                               + stockTotal(out, u"kumk"_s) + u")"_s)
                 + u" from sudtotal where sudtmid = "_s + mid + u" and sudtdate < "_s + fromDate;

    // It has to be union all: a plain union would merge two identical lines of a slip and lose one
    // from the sums.
    const QString k = parts.join(u" union all "_s);
    auto s = [](const QString &e, const QString &as) { return u"sum("_s + e + u") as "_s + as; };
    QStringList cols;
    if (perWarehouse)
        cols << u"k.scode"_s << u"vs.sname"_s;
    // The price is not a grouping column, so it has to pass through an aggregate; max does that,
    // with an empty price as 0.
    cols << u"k.stcode"_s << u"me.stname"_s << u"me.stsize"_s << u"me.stunit"_s
         << u"max(coalesce(me.mesupr, 0)) as upr"_s;
    // The carry-forward's amount (stored decimals summed) in whole won, half away from zero.
    const QString carried = u"round(sum(k.jjkumk))"_s;
    // The closing amount starts from this same rounded figure instead of rounding at the end, so
    // the printed amounts add up: a carry-forward of 100.5 prints as 101, and with 50 in and 20
    // out the stock prints as 131.
    cols << s(u"k.jjqty"_s, u"jjqty"_s) << carried + u" as jjkumk"_s;
    // Damage and disposal are left out here because the summary shows them only as one pair, ljqty
    // and ljkumk.
    for (const QString &c : {u"w"_s, u"h"_s, u"s"_s, u"g"_s}) {
        cols << s(u"k."_s + c + u"qty"_s, c + u"qty"_s);
        cols << s(u"k."_s + c + u"kumk"_s, c + u"kumk"_s);
    }
    // With a carry-forward of 10, receipts 5, returns in 1, deliveries 4, returns out 0, damage 1
    // and disposal 1, ljqty is 2, eqty 6, nqty 6 and jgqty 10. The signs are written out here and
    // do not come from the movement's in flag.
    cols << s(u"k.lqty + k.jqty"_s, u"ljqty"_s) << s(u"k.lkumk + k.jkumk"_s, u"ljkumk"_s)
         << s(u"k.wqty + k.hqty"_s, u"eqty"_s) << s(u"k.wkumk + k.hkumk"_s, u"ekumk"_s)
         << s(u"k.sqty + k.gqty + k.lqty + k.jqty"_s, u"nqty"_s)
         << s(u"k.skumk + k.gkumk + k.lkumk + k.jkumk"_s, u"nkumk"_s)
         << s(u"k.jjqty + k.wqty + k.hqty - k.sqty - k.gqty - k.lqty - k.jqty"_s, u"jgqty"_s)
         << carried + u" + "_s
                + s(u"k.wkumk + k.hkumk - k.skumk - k.gkumk - k.lkumk - k.jkumk"_s, u"jgkumk"_s);
    // The inner join to meitem supplies the names and leaves out stock whose material has no row
    // there.
    q.sql = u"select "_s + cols.join(u", "_s) + u" from ("_s + k + u") k"_s
            + u" join meitem me on me.member_mid = k.mid and me.stitem_stcode = k.stcode"_s
            + stockChosen(q, perWarehouse, choices.chosenMaterialsOnly, user, true)
            + u" group by "_s + (perWarehouse ? u"k.scode, vs.sname, "_s : QString())
            + u"k.stcode, me.stname, me.stsize, me.stunit"_s;
    const bool name = choices.nameOrder;
    if (perWarehouse)
        q.sql += stockOrder(name ? QStringList{u"sname"_s, u"scode"_s, u"stcode"_s, u"stname"_s,
                                               u"stsize"_s, u"stunit"_s}
                                 : QStringList{u"scode"_s, u"sname"_s, u"stcode"_s, u"stname"_s,
                                               u"stsize"_s, u"stunit"_s});
    else
        q.sql += stockOrder(name ? QStringList{u"stname"_s, u"stsize"_s, u"stunit"_s, u"stcode"_s}
                                 : QStringList{u"stcode"_s, u"stname"_s, u"stsize"_s, u"stunit"_s});
    return q;
}

// Tests quantities only, so a row with nothing but amounts is dropped. The carry-forward needs no
// test of its own: if it is not zero and nothing moved, jgqty is not zero either. A carry-forward
// of 5 delivered in full leaves jgqty 0, but sqty 5 keeps the row.
bool stockSummaryRowKept(const report::RowSource &rows, int row)
{
    for (const QString &c : {u"wqty"_s, u"hqty"_s, u"sqty"_s, u"gqty"_s, u"ljqty"_s, u"jgqty"_s})
        if (!listDecimal(rows.value(row, c)).isZero())
            return true;
    return false;
}

BoundQuery stockLedgerQuery(bool perWarehouse, const QString &member, const QString &user,
                            const ReportCentreChoices &choices)
{
    BoundQuery q;
    const StockPeriodParams p = stockBindPeriod(q, member, choices);
    const QString &mid = p.mid, &fromKey = p.fromKey, &toKey = p.toKey, &fromDate = p.fromDate;
    const QStringList in{u"13"_s, u"15"_s}, out{u"12"_s, u"14"_s, u"17"_s, u"18"_s};
    // One carry-forward row per material, per warehouse and material in the per-warehouse
    // ledger, so that each warehouse opens with its own.
    QStringList parts;
    // As the first part this one names the union's columns. Its date of zeros sorts ahead of real
    // dates and, with number 0000, is the mark stockLedgerRows looks for. In and out are summed
    // separately, not netted as in the summary. A material with no daily totals before the period
    // gets no such row, and its running stock starts from 0.
    parts << u"select sudtmid as mid, "_s + (perWarehouse ? u"sudtscode::text"_s : u"' '::text"_s)
                 + u" as scode, sudtstcode as stcode, '00000000'::text as kdate,"_s
                   u" '0000'::text as kno, '이월'::text as gubn, ' '::text as ccode,"_s
                   u" 0::numeric as sno, sum("_s
                 + stockTotal(in, u"qty"_s) + u") as eqty, sum("_s + stockTotal(out, u"qty"_s)
                 + u") as nqty from sudtotal where sudtmid = "_s + mid + u" and sudtdate < "_s
                 + fromDate + u" group by sudtmid, sudtstcode"_s
                 + (perWarehouse ? u", sudtscode"_s : QString());
    // The columns follow the order of the carry-forward part. The in flag puts the quantity in
    // eqty or nqty and a zero in the other, so one line never fills both.
    for (const StockMovement &m : stockMovements()) {
        const QString qty = u"coalesce(d."_s + m.qty + u", 0)"_s;
        parts << u"select h.site_member_mid, h.site_scode::text, d.stitem_stcode, h."_s + m.date
                     + u"::text, h."_s + m.no + u"::text, '"_s + m.gubn + u"'::text, "_s
                     + (m.ccode.isEmpty() ? u"' '::text"_s : u"h."_s + m.ccode + u"::text"_s)
                     + u", d."_s + m.sno + u", "_s + (m.in ? qty : u"0::numeric"_s) + u", "_s
                     + (m.in ? u"0::numeric"_s : qty) + u" from "_s
                     + stockSlipsOfPeriod(m, mid, fromKey, toKey);
    }
    const QString k = parts.join(u" union all "_s);
    // The warehouse name comes from the join in stockChosen per warehouse, else from the site join
    // below. Both names in juk are coalesced because one null would blank the whole text: a damage
    // slip shows its warehouse without a customer.
    const QString site = perWarehouse ? u"vs"_s : u"s"_s;
    // Customer, and site in the ledger over all warehouses, are left joins because the
    // carry-forward has neither and damage and disposal have no customer; inner joins would drop
    // those rows and upset the running stock.
    q.sql = u"select "_s + (perWarehouse ? u"k.scode, vs.sname, "_s : QString())
            + u"k.stcode, me.stname, me.stsize, me.stunit, k.kdate, k.kno, k.gubn, "_s
            + u"left(coalesce("_s + site
            + u".sname, '') || ' ' || coalesce(c.cname, ''), 81)"_s
              u" as juk, k.eqty, k.nqty from ("_s
            + k + u") k"_s
            + u" join meitem me on me.member_mid = k.mid and me.stitem_stcode = k.stcode"_s
            + stockChosen(q, perWarehouse, choices.chosenMaterialsOnly, user, true)
            + (perWarehouse ? QString()
                            : u" left join site s on s.member_mid = k.mid and s.scode = k.scode"_s)
            + u" left join customer c on c.member_mid = k.mid and c.ccode = k.ccode"_s;
    const bool name = choices.nameOrder;
    QStringList order;
    // The codes stay in the order even when names lead, so that two warehouses or materials of the
    // same name do not mix their rows. stockLedgerRows needs each group in one unbroken run.
    if (perWarehouse)
        order << (name ? QStringList{u"sname"_s, u"scode"_s} : QStringList{u"scode"_s, u"sname"_s});
    order << (name ? QStringList{u"stname"_s, u"stsize"_s, u"stunit"_s, u"stcode"_s}
                   : QStringList{u"stcode"_s, u"stname"_s, u"stsize"_s, u"stunit"_s});
    // Within a group the rows go by date, number, kind and line. The line number is not among the
    // selected columns, so it has to be named through k.
    order << u"kdate"_s << u"kno"_s << u"k.gubn"_s << u"k.sno"_s;
    q.sql += stockOrder(order);
    return q;
}

// A carry-forward of 120 in and 120 out is kept although it leaves no stock, since each side is
// tested by itself. Leaving out the other rows does not change the running stock, as they add 0 to
// it.
bool stockLedgerRowKept(const report::RowSource &rows, int row)
{
    return !listDecimal(rows.value(row, u"eqty"_s)).isZero()
           || !listDecimal(rows.value(row, u"nqty"_s)).isZero();
}

QString stockLedgerGroupKey(const report::RowSource &rows, int row, bool perWarehouse)
{
    const QString stcode = rows.value(row, u"stcode"_s).toString();
    // The control character between the codes keeps pairs apart that would otherwise join to the
    // same text, such as "1" with "23" and "12" with "3".
    return perWarehouse ? rows.value(row, u"scode"_s).toString() + u'\x1f' + stcode : stcode;
}

// Goes through the rows once, copies the query's columns and appends five computed ones. The rows
// must come in the query's order, because the stock is carried from one row to the next.
report::RowSource stockLedgerRows(const report::RowSource &rows, bool perWarehouse)
{
    QStringList columns = rows.columns();
    // The values below are appended in exactly this order; a column added here needs its value at
    // the same place in both branches of the date test.
    columns << u"date1"_s << u"no1"_s << u"jea"_s << u"jeatext"_s << u"stlabel"_s;
    report::RowSource out(columns);
    Decimal running(0);
    QString group;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString key = stockLedgerGroupKey(rows, r, perWarehouse);
        // Only the previous row's key is compared, so a group that came back later would start
        // again from 0.
        if (r == 0 || key != group)
            running = Decimal(0);
        group = key;
        QVariantList values;
        for (int c = 0; c < rows.columns().size(); ++c)
            values << rows.value(r, c);
        const QString kdate = rows.value(r, u"kdate"_s).toString();
        const QString kno = rows.value(r, u"kno"_s).toString();
        // The carry-forward gets its label and an empty number; any other date is cut into parts,
        // 20261214 becoming 2026.12.14.
        if (kdate == u"00000000"_s && kno == u"0000"_s) {
            values << u"전기이월"_s << QString();
        } else {
            values << kdate.left(4) + u"."_s + kdate.mid(4, 2) + u"."_s + kdate.mid(6, 2) << kno;
        }
        // The row's own movement is included: a carry-forward of 120 in and 80 out shows 40, a
        // receipt of 10 then 50, a delivery of 55 then -5. The stock is not held at zero.
        running += listDecimal(rows.value(r, u"eqty"_s)) - listDecimal(rows.value(r, u"nqty"_s));
        // jea keeps the number even when it is 0, while jeatext is empty then.
        values << QVariant::fromValue(running) << stockRunningText(running);
        values << u"[ "_s + rows.value(r, u"stname"_s).toString() + u" ]["_s
                      + rows.value(r, u"stsize"_s).toString() + u" ]["_s
                      + rows.value(r, u"stunit"_s).toString() + u" ]"_s;
        out.appendRow(values);
    }
    return out;
}

// A null stock gives an empty text just as 0 does, and a negative one is still printed. The mask
// groups thousands and leaves room for up to seven decimals, so 1234.5 reads 1,234.5.
QString stockRunningText(const Decimal &stock)
{
    if (stock.isNull() || stock.isZero())
        return {};
    return report::formatNumber(QVariant::fromValue(stock), u"#,##0.#######"_s);
}

}   // namespace korvo
