/*
 * Supplies what differs between slip kinds: a fixed table of printable kinds, the SQL that reads a
 * document, and the texts printed around its lines. A caller looks the kind up by code, then
 * passes the entry to slipPrintQuery together with the SlipKind that names the tables and columns.
 * The query returns the same column names for every kind, so one report layout serves them all.
 * Kind 7 is the exception to watch: its lines are repeated per recipient, and its customer line
 * comes from the row, not the request.
 */
#include "reports/slipprint_kinds.h"

#include "app/core/slipkind.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Built on the first call and not changed afterwards, which lets slipPrintKind hand out pointers
// to the entries. The remark column is pasted into the SQL behind "m.", so it must exist in the
// header table of that kind.
const QList<SlipPrintKind> &slipPrintKindTable()
{
    static const QList<SlipPrintKind> kinds{
        {7, u"310020"_s, u"견적의뢰"_s, u"fmrefer1"_s, false},
        {8, u"207010"_s, u"견적발송"_s, u"emrefer"_s, true},
        {11, u"310000"_s, u"발주"_s, u"omrefer1"_s, true},
        {12, u"207000"_s, u"납품"_s, u"smrefer1"_s, true},
        {13, u"310010"_s, u"입고"_s, u"wmrefer1"_s, true},
        {14, u"310030"_s, u"반품출고"_s, u"gmrefer1"_s, true},
        {15, u"207020"_s, u"반품입고"_s, u"hmrefer"_s, true},
        {17, u"207040"_s, u"폐기"_s, u"jmrefer1"_s, true},
        {18, u"207030"_s, u"파손"_s, u"lmrefer1"_s, true},
    };
    return kinds;
}

}   // namespace

// A code without an entry, such as 9, gives null, so callers must test the result.
const SlipPrintKind *slipPrintKind(int code)
{
    for (const SlipPrintKind &k : slipPrintKindTable())
        if (k.code == code)
            return &k;
    return nullptr;
}

// Both key lists are read up to index 3 even when the kind has no warehouse key; only index 1 is
// then skipped. Names from the kind tables become SQL text, while values from the request travel
// as parameters.
SlipPrintQuery slipPrintQuery(const SlipKind &kind, const SlipPrintKind &print,
                              const PrintRequest &request, const QString &memberId)
{
    const QStringList &h = kind.headerKey;
    const QStringList &l = kind.lineKey;
    const QString date = request.gsPrtDateNo.left(8);
    const QString number = request.gsPrtDateNo.mid(8).trimmed();
    const QString d = kind.letter + u"d"_s;
    const bool rfq = kind.code == 7;
    const bool warehouse = kind.hasWarehouseKey();

    SlipPrintQuery q;
    QString join = u"d."_s + l[0] + u" = m."_s + h[0];
    QString where = u"m."_s + h[0] + u" = $1"_s;
    q.params << memberId;
    if (warehouse) {
        join += u" and d."_s + l[1] + u" = m."_s + h[1];
        where += u" and m."_s + h[1] + u" = $2"_s;
        q.params << request.gsPrtScode;
    }
    // Placeholder numbers follow from the parameters already added, so this must come before the
    // date and number are appended: $3 and $4 with a warehouse, $2 and $3 without.
    join += u" and d."_s + l[2] + u" = m."_s + h[2] + u" and d."_s + l[3] + u" = m."_s + h[3];
    where += u" and m."_s + h[2] + u" = $%1 and m."_s.arg(q.params.size() + 1) + h[3]
             + u" = $%1"_s.arg(q.params.size() + 2);
    q.params << date << number;

    // Stands in for price and amount where a kind has none, keeping the columns present and
    // numeric.
    const QString zero = u"0::numeric"_s;
    QString sql =
        u"select d."_s + l[0] + u" as member_mid, "_s + (warehouse ? u"d."_s + l[1] : u"''::text"_s)
        + u" as scode, "_s + (warehouse ? u"coalesce(s.sname, '')"_s : u"''::text"_s)
        + u" as sname, "_s + (rfq ? u"a.aeccode"_s : u"''::text"_s) + u" as ccode, "_s
        + (rfq ? u"coalesce(c.cname, a.aeccode)"_s : u"''::text"_s) + u" as cname, "_s + u"d."_s
        + l[2] + u" as yyyymmdd, d."_s + l[3] + u" as no1, m."_s + print.remarkColumn
        + u" as refer1, d."_s + kind.lineNo + u" as sno, d."_s + d
        + u"remark as remark, d.stitem_stcode as stcode, "_s
        + u"coalesce(st.stname, d.stitem_stcode) as stname, st.stsize, st.stunit, "_s
        + u"coalesce(d."_s + kind.quantity + u", 0) as qty, "_s
        + (print.priced && !kind.price.isEmpty()
               ? u"coalesce(d."_s + kind.price + u", 0) as upr, coalesce(d."_s + kind.amount
                     + u", 0) as kumk, "_s
               : zero + u" as upr, "_s + zero + u" as kumk, "_s)
        + u"i.iname "_s + u"from "_s + kind.headerTable + u" m join "_s + kind.lineTable
        + u" d on "_s + join + u" left join meitem st on st.member_mid = d."_s + l[0]
        + u" and st.stitem_stcode = d.stitem_stcode"_s + u" left join item i on i.member_mid = d."_s
        + l[0] + u" and i.icode = d."_s + kind.costItem;
    if (warehouse)
        sql += u" left join site s on s.member_mid = m."_s + h[0] + u" and s.scode = m."_s + h[1];
    // This inner join yields a row per line and recipient: 3 lines for 2 recipients make 6 rows,
    // and a document without recipients yields none. A recipient missing from customer still
    // prints, by its code.
    if (rfq) {
        sql += u" join assest a on a.aefmid = m.member_mid and a.aescode = m.fmscode"_s
               u" and a.aedate = m.fmdate and a.aeno = m.fmno"_s
               u" left join customer c on c.member_mid = a.aefmid and c.ccode = a.aeccode"_s;
    }
    sql += u" where "_s + where;
    // Anything but "0", an empty value included, sorts by name and size, with the line number
    // settling ties.
    const bool byLine = request.gsPrtSort == u"0";
    const QString lines = byLine ? u"sno"_s : u"stname, stsize, sno"_s;
    sql += (warehouse ? u" order by scode, ccode, yyyymmdd, no1, "_s : u" order by "_s) + lines;
    q.sql = sql;
    return q;
}

// Cuts by position and keeps leading zeros: yyyymmdd0007 becomes "yyyy년 mm월 dd일  [ 0007 ]". At
// most four characters of the number are shown.
QString slipPrintDateNoText(const QString &dateNo)
{
    return dateNo.mid(0, 4) + u"년 "_s + dateNo.mid(4, 2) + u"월 "_s + dateNo.mid(6, 2)
           + u"일  [ "_s + dateNo.mid(8, 4) + u" ]"_s;
}

QString slipPrintClosing(const SlipPrintKind &print)
{
    return u"상기와 같이 ["_s + print.word + u"] 합니다."_s;
}

// Outside kind 7, a site name is printed only behind a customer name, as "customer/site", and is
// dropped without one. A warehouse name alone sets warehouseLow, which makes the page head move
// that line down.
SlipPrintHeadLines slipPrintHeadLines(const PrintRequest &request, int kind,
                                      const QString &recipient)
{
    SlipPrintHeadLines lines;
    const QString warehouse = u"창    고 : "_s + request.gsPrtSname;
    if (kind == 7) {
        lines.warehouse = warehouse;
        lines.customer = u"거 래 처 : "_s + recipient;
        return lines;
    }
    QString customer;
    if (!request.gsPrtCname.isEmpty()) {
        customer = u"거 래 처 : "_s + request.gsPrtCname;
        if (!request.gsPrtSiteName.isEmpty())
            customer += u"/"_s + request.gsPrtSiteName;
    }
    if (!request.gsPrtSname.isEmpty()) {
        lines.warehouse = warehouse;
        lines.customer = customer;
        lines.warehouseLow = customer.isEmpty();
    } else {
        lines.customer = customer;
    }
    return lines;
}

}   // namespace korvo
