/*
 * Writes the SQL texts and bound values behind the stock movement views, without running them.
 * Warehouse figures rest on korvo_stock_carry, which gives cumulative quantities per material at
 * given days, so the movement of a period or month is the difference of two of them; customer
 * figures are summed from cudtotal instead. The builders return a StockQuery whose text and values
 * belong together, and an empty text means there is nothing to load. In the warehouse queries an
 * empty p_scode stands for all warehouses.
 */
#include "stock/viwitemio_sql.h"

#include <QDate>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Net stock movement of a row of korvo_stock_carry.
constexpr auto kViwItemIoNet = u"(%1.q13 + %1.q15 - %1.q12 - %1.q14 - %1.q17 - %1.q18)";

// The placeholder is replaced at each occurrence, so alias "b" gives (b.q13 + b.q15 - b.q12 -
// b.q14 - b.q17 - b.q18). With 10, 2, 5, 1, 1 and 0 in that order the net is 5. q11 is left out,
// since an order moves no stock.
QString viwItemIoNet(const QString &alias)
{
    return QString::fromUtf16(kViwItemIoNet).arg(alias);
}

// A movement of the period: the cumulative figure at the day after the end less the one at the
// start; none when the start lies after the end.
QString viwItemIoPeriod(const QString &expr)
{
    // The "#" marks where the row alias goes: e is the day after the end, b the start. "#.q17 +
    // #.q18" thus becomes coalesce(e.q17 + e.q18, 0) - coalesce(b.q17 + b.q18, 0). Figures of 50
    // and 30 give 20; a material without a row at the start counts from 0.
    return u"case when :p_from <= :p_to then coalesce(%1, 0) - coalesce(%2, 0) else 0 end"_s.arg(
        QString(expr).replace(u"#"_s, u"e"_s), QString(expr).replace(u"#"_s, u"b"_s));
}

QString viwItemIoWarehouses(int page, const QString &mid, const QString &from, const QString &to,
                            const QString &scode, StockQuery &q)
{
    q.values = {{u"p_mid"_s, mid},
                {u"p_from"_s, from},
                {u"p_to"_s, to},
                {u"p_next"_s, stockNextDay(to)},
                {u"p_scode"_s, page == 2 ? scode : QString()}};
    // q20 carries q0 forward: opening 10 and an earlier net of 5 give q0 = 15, then 20 received, 8
    // delivered and 1 lost give 26. The q17 column already holds q17 and q18 together, so q20
    // subtracts it once. With the start after the end the movements are 0 and q20 equals q0. A
    // material is listed when it has a row at the end day or a non-zero opening or target figure.
    return uR"(with c as (
    select * from korvo_stock_carry(array[:p_from, :p_next]::text[], nullif(:p_scode, ''))
), b as (select * from c where c.at = :p_from),
e as (select * from c where c.at = :p_next),
j as (
    select stcode, sum(coalesce(jaego1, 0)) as j1, sum(coalesce(jaego2, 0)) as j2
      from meitemjaego
     where member_mid = :p_mid and (:p_scode = '' or scode = :p_scode)
     group by stcode
), t as (
    select m.stitem_stcode as stcode, m.stname, m.stsize, m.stunit,
           coalesce(j.j1, 0) + coalesce()"_s
           + viwItemIoNet(u"b"_s) + uR"(, 0) as q0,
           )"_s
           + viwItemIoPeriod(u"#.q11"_s) + uR"( as q11,
           )"_s
           + viwItemIoPeriod(u"#.q13"_s) + uR"( as q13,
           )"_s
           + viwItemIoPeriod(u"#.q15"_s) + uR"( as q15,
           )"_s
           + viwItemIoPeriod(u"#.q12"_s) + uR"( as q12,
           )"_s
           + viwItemIoPeriod(u"#.q14"_s) + uR"( as q14,
           )"_s
           + viwItemIoPeriod(u"#.q17 + #.q18"_s) + uR"( as q17,
           coalesce(j.j2, 0) as q1
      from meitem m
      left join e on e.stcode = m.stitem_stcode
      left join b on b.stcode = m.stitem_stcode
      left join j on j.stcode = m.stitem_stcode
     where m.member_mid = :p_mid )"_s
           + (page == 0 ? u"and m.stname >= ' ' "_s : QString())
           + uR"(and (e.stcode is not null or j.j1 <> 0 or j.j2 <> 0)
)
select t.*, t.q0 + t.q13 + t.q15 - t.q12 - t.q14 - t.q17 as q20
  from t
 order by t.stname, t.stsize, t.stunit, t.stcode)"_s;
}

// Sums the customer's rows from p_from to p_to, both days included. q1113 is ordered less
// received: 12 ordered and 9 received leave 3, and it turns negative when more came in than was
// ordered.
QString viwItemIoCustomer(const QString &mid, const QString &from, const QString &to,
                          const QString &ccode, StockQuery &q)
{
    q.values = {{u"p_mid"_s, mid}, {u"p_from"_s, from}, {u"p_to"_s, to}, {u"p_ccode"_s, ccode}};
    // The having clause asks for a row with at least one non-null quantity, so a material whose
    // sums come to 0 stays listed while one with nothing but nulls drops out.
    return uR"(select m.stitem_stcode as stcode, m.stname, m.stsize, m.stunit,
       t.q11, t.q13, t.q15, t.q12, t.q14, t.q11 - t.q13 as q1113
  from (select cudtstcode,
               sum(coalesce(cudt11qty, 0)) as q11, sum(coalesce(cudt13qty, 0)) as q13,
               sum(coalesce(cudt15qty, 0)) as q15, sum(coalesce(cudt12qty, 0)) as q12,
               sum(coalesce(cudt14qty, 0)) as q14
          from cudtotal
         where cudtmid = :p_mid and cudtccode = :p_ccode
           and cudtdate >= :p_from and cudtdate <= :p_to
         group by cudtstcode
        having count(*) filter (where num_nonnulls(cudt11qty, cudt12qty, cudt13qty, cudt14qty,
                                                   cudt15qty) > 0) > 0) t
  join meitem m on m.member_mid = :p_mid and m.stitem_stcode = t.cudtstcode
 order by m.stname, m.stsize, m.stunit, m.stitem_stcode)"_s;
}

// One stock slip kind as the detail view lists it.
struct ViwItemIoKind
{
    const char16_t *lng;    // "war": warmast / wardetail
    const char16_t *l;      // "w"
    const char16_t *word;   // "입고"
    // True puts the quantity into qin, false into qout.
    bool in;
    bool customer;
    bool site;   // the header names a site of the customer (member, code)
};

// The position in this array becomes o2, which orders slips of different kinds that share a date
// and number.
const ViwItemIoKind kViwItemIoKinds[] = {{u"war", u"w", u"입고", true, true, false},
                                         {u"hin", u"h", u"반입", true, true, true},
                                         {u"sup", u"s", u"납품", false, true, true},
                                         {u"giv", u"g", u"반출", false, true, true},
                                         {u"jun", u"j", u"폐기", false, false, false},
                                         {u"los", u"l", u"파손", false, false, false}};

// Writes the select of one slip kind from its prefixes: "war" and "w" give warmast, wardetail,
// h.wmdate and d.wdqty. The columns must match the first select of stockIoDetailQuery in number
// and order, as union all pairs them by position.
QString viwItemIoLines(const ViwItemIoKind &k, int order)
{
    const QString lng = QString::fromUtf16(k.lng), l = QString::fromUtf16(k.l);
    QString content = u"''"_s;
    // A slip with a site reads like "Customer(Site)"; the site code fills in when the site's name
    // is not found.
    if (k.customer && k.site)
        content = u"case when coalesce(h.%1mscode, '') <> '' then coalesce(c.cname, '') || '(' "
                  "|| coalesce(s.sname, h.%1mscode) || ')' else coalesce(c.cname, '') end"_s.arg(l);
    else if (k.customer)
        content = u"coalesce(c.cname, '')"_s;
    const QString qty = u"coalesce(d.%1dqty, 0)"_s.arg(l);
    QString sql = uR"(
    select 2 as o1, h.%2mdate::text as dt, h.%2mno::text as no, %3 as o2, d.%2dsno as sno,
           h.%2mdate::text,
           h.%2mno::text, coalesce(w.sname, ''), %4, '%5', %6, %7, %8
      from %1mast h
      join %1detail d on d.%1mast_site_member_mid = h.site_member_mid
                    and d.%1mast_site_scode = h.site_scode and d.%1mast_%2mdate = h.%2mdate
                    and d.%1mast_%2mno = h.%2mno
      left join site w on w.member_mid = h.site_member_mid and w.scode = h.site_scode)"_s.arg(
        lng, l, QString::number(order), content, QString::fromUtf16(k.word), qty,
        k.in ? qty : u"0"_s, k.in ? u"0"_s : qty);
    if (k.customer)
        sql +=
            u"\n      left join customer c on c.member_mid = h.site_member_mid and c.ccode = h.%1mccode"_s
                .arg(l);
    if (k.site)
        sql +=
            u"\n      left join site s on s.member_mid = h.%1mmid and s.scode = h.%1mscode"_s.arg(
                l);
    sql += uR"(
     where h.site_member_mid = :p_mid and h.%1mdate >= :p_from and h.%1mdate <= :p_to
       and d.stitem_stcode = :p_stcode and (:p_scode = '' or h.site_scode = :p_scode))"_s.arg(l);
    return sql;
}

// The summed quantity columns of a yearly movement; prefix "c." for korvo_stock_carry rows,
// "cudt" for cudtotal.
QString viwItemYioExpr(YearMovement m, bool customer)
{
    QStringList kinds;
    switch (m) {
    case YearMovement::Out:
        kinds = customer ? QStringList{u"12"_s, u"14"_s}
                         : QStringList{u"12"_s, u"14"_s, u"17"_s, u"18"_s};
        break;
    case YearMovement::In:
        kinds = {u"13"_s, u"15"_s};
        break;
    case YearMovement::Receipts:
        kinds = {u"13"_s};
        break;
    case YearMovement::ReturnsIn:
        kinds = {u"15"_s};
        break;
    case YearMovement::Deliveries:
        kinds = {u"12"_s};
        break;
    case YearMovement::ReturnsOut:
        kinds = {u"14"_s};
        break;
    case YearMovement::Losses:
        kinds = {u"17"_s, u"18"_s};
        break;
    }
    QStringList parts;
    // Out gives "c.q12 + c.q14 + c.q17 + c.q18" for warehouses, and the coalesced cudt12qty and
    // cudt14qty for a customer, where one null would otherwise make the whole sum null.
    for (const QString &k : kinds)
        parts << (customer ? u"coalesce(cudt%1qty, 0)"_s.arg(k) : u"c.q%1"_s.arg(k));
    return parts.join(u" + "_s);
}

}   // namespace

bool StockQuery::operator==(const StockQuery &other) const
{
    if (sql != other.sql || values.size() != other.values.size())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values[i].name != other.values[i].name || values[i].value != other.values[i].value)
            return false;
    return true;
}

// A target that is null or 0 never marks a row, even with negative stock. With a target of 10 a
// stock of 9 is below and 10 is not; a null stock counts as 0.
bool stockBelowTarget(const Decimal &current, const Decimal &target)
{
    const Decimal zero = Decimal::fromScaled(0, 0);
    const Decimal t = target.isNull() ? zero : target;
    const Decimal c = current.isNull() ? zero : current;
    return !t.isZero() && c < t;
}

// QDate takes care of month and year ends, so the last day of December gives the first of January.
// Text that is no valid yyyyMMdd date gives an empty result.
QString stockNextDay(const QString &ymd)
{
    const QDate d = QDate::fromString(ymd, u"yyyyMMdd"_s);
    return d.isValid() ? d.addDays(1).toString(u"yyyyMMdd"_s) : QString();
}

StockQuery stockIoQuery(int page, const QString &mid, const QString &from, const QString &to,
                        const QString &code)
{
    StockQuery q;
    q.sql = page == 1 ? viwItemIoCustomer(mid, from, to, code, q)
                      : viwItemIoWarehouses(page, mid, from, to, code, q);
    return q;
}

StockQuery stockIoDetailQuery(const QString &mid, const QString &stcode, const QString &from,
                              const QString &to, const QString &scode)
{
    StockQuery q;
    q.values = {{u"p_mid"_s, mid},
                {u"p_stcode"_s, stcode},
                {u"p_from"_s, from},
                {u"p_to"_s, to},
                {u"p_scode"_s, scode}};
    // o1 keeps the opening row (0) and the carried row (1) ahead of the slips (2), and the outer
    // select hides the sort columns. The opening row drops out when its sum is 0 or null. The
    // carried net stands in both qty and qin, so adding up qin less qout over the rows yields the
    // stock at the end.
    QString sql = uR"(select jjdate, jno, sname, const, gubn, qty, qin, qout from (
    select 0 as o1, ''::text as dt, ''::text as no, 0 as o2, 0::numeric as sno,
           '기초재고'::text as jjdate, ''::text as jno, ''::text as sname, ''::text as const,
           ''::text as gubn, j.j1 as qty, j.j1 as qin, 0::numeric as qout
      from (select sum(coalesce(jaego1, 0)) as j1 from meitemjaego
             where member_mid = :p_mid and stcode = :p_stcode
               and (:p_scode = '' or scode = :p_scode)) j
     where j.j1 <> 0
    union all
    select 1, '', '', 0, 0, '이월', '', '', '', '', )"_s
                  + viwItemIoNet(u"c"_s) + u", "_s + viwItemIoNet(u"c"_s) + uR"(, 0
      from korvo_stock_carry(array[:p_from]::text[], nullif(:p_scode, ''), :p_stcode) c)"_s;
    int order = 1;
    for (const ViwItemIoKind &k : kViwItemIoKinds)
        sql += u"\n    union all"_s + viwItemIoLines(k, order++);
    sql += u"\n) r\n order by o1, dt, no, o2, sno"_s;
    q.sql = sql;
    return q;
}

// Having no group by, the query answers one row with a null jaego when no target row matches.
StockQuery stockIoTargetQuery(const QString &mid, const QString &stcode, const QString &scode)
{
    return {u"select sum(coalesce(j.jaego2, 0)) as jaego from meitemjaego j"
            " where j.member_mid = :p_mid and j.stcode = :p_stcode"
            " and (:p_scode = '' or j.scode = :p_scode)"_s,
            {{u"p_mid"_s, mid}, {u"p_stcode"_s, stcode}, {u"p_scode"_s, scode}}};
}

StockQuery stockYearQuery(int page, YearMovement movement, const QString &mid, const QString &year,
                          const QString &code)
{
    StockQuery q;
    QStringList cols;
    if (page == 1) {
        if (movement == YearMovement::Losses)
            return q;
        // p_end is the first of January after the year and is itself excluded, so q13 sums
        // everything up to the year's end: q0 for earlier years plus q1 to q12.
        q.values = {{u"p_mid"_s, mid},
                    {u"p_year"_s, year},
                    {u"p_ccode"_s, code},
                    {u"p_end"_s, QString::number(year.toInt() + 1) + u"0101"_s}};
        // The month is padded to two digits in the date test but not in the column name: month 3
        // compares with the year followed by 03 and fills q3.
        for (int m = 1; m <= 12; ++m)
            cols
                << u"coalesce(sum(x.v) filter (where substr(x.cudtdate, 1, 6) = :p_year || '%1'), 0) as q%2"_s
                       .arg(m, 2, 10, QLatin1Char('0'))
                       .arg(m);
        q.sql = uR"(select m.stitem_stcode as stcode, m.stname, m.stsize, m.stunit, t.*
  from (select x.cudtstcode,
               coalesce(sum(x.v) filter (where left(x.cudtdate, 4) < :p_year), 0) as q0,
               )"_s
                + cols.join(u",\n               "_s) + uR"(,
               coalesce(sum(x.v), 0) as q13
          from (select cudtstcode, cudtdate, )"_s
                + viwItemYioExpr(movement, true) + uR"( as v,
                       num_nonnulls(cudt11qty, cudt12qty, cudt13qty, cudt14qty, cudt15qty) as n
                  from cudtotal
                 where cudtmid = :p_mid and cudtccode = :p_ccode and cudtdate < :p_end) x
         group by x.cudtstcode
        having sum(x.n) > 0) t
  join meitem m on m.member_mid = :p_mid and m.stitem_stcode = t.cudtstcode
 where m.stname >= ' '
 order by m.stname, m.stsize, m.stunit, m.stitem_stcode)"_s;
        return q;
    }
    q.values = {{u"p_mid"_s, mid},
                {u"p_year"_s, year},
                {u"p_scode"_s, page == 2 ? code : QString()}};
    QStringList sums{u"coalesce(sum(v) filter (where i = 0), 0) as c0"_s};
    cols << u"t.c0 as q0"_s;
    // Each month is the difference of two neighbouring month starts: with c0 = 5, c1 = 8 and c2 =
    // 8, q0 is 5, q1 is 3 and q2 is 0.
    for (int m = 1; m <= 12; ++m) {
        sums << u"coalesce(sum(v) filter (where i = %1), 0) as c%1"_s.arg(m);
        cols << u"t.c%1 - t.c%2 as q%1"_s.arg(m).arg(m - 1);
    }
    cols << u"t.c12 as q13"_s;
    // i numbers the thirteen month starts: January of the year is 0, December 11 and the next
    // January 12. A material needs a row at 12 to be listed, and q13 is that closing cumulative
    // figure.
    q.sql = uR"(with c as (
    select (left(c.at, 4)::int - :p_year::int) * 12 + substr(c.at, 5, 2)::int - 1 as i,
           c.stcode, )"_s
            + viwItemYioExpr(movement, false) + uR"( as v
      from korvo_stock_carry(array(select to_char(make_date(:p_year::int, 1, 1)
                                                  + make_interval(months => g), 'YYYYMMDD')
                                     from generate_series(0, 12) g), nullif(:p_scode, '')) c
), t as (
    select stcode, )"_s
            + sums.join(u", "_s) + uR"(
      from c group by stcode having count(*) filter (where i = 12) > 0
)
select m.stitem_stcode as stcode, m.stname, m.stsize, m.stunit, )"_s
            + cols.join(u", "_s) + uR"(
  from t join meitem m on m.member_mid = :p_mid and m.stitem_stcode = t.stcode
 where m.stname >= ' '
 order by m.stname, m.stsize, m.stunit, m.stitem_stcode)"_s;
    return q;
}

}   // namespace korvo
