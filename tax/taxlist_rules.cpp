/*
 * Builds the SQL for the tax-invoice lists and for the bulk workbook, and works out the workbook's
 * whole-won line figures. No query runs here: the functions return text with named parameters such
 * as :p_mid and :p_from, which must be bound before it is run. The invoice lists share one select
 * and one filter, so they agree on columns, joins and period. For the workbook, hometaxColumns
 * fixes the column order, hometaxSql gives each name its expression, and the query also returns
 * the line values as lists separated by semicolons. hometaxItems takes such lists apart again and
 * spreads the invoice totals over the lines.
 */
#include "tax/taxlist_rules.h"

#include "app/core/commproc.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString taxListTable(TaxListSource source)
{
    return source == TaxListSource::Discarded ? u"taxmastj"_s : u"taxmast"_s;
}

// The invoice columns and joins every list shares; the customer by a left join, so that an
// invoice whose customer row is gone is still listed. The amounts are the invoice's whole-won
// figures (taxWonJoin), so that a row, its footer and the print say the same.
QString taxListFrom(TaxListSource source)
{
    // The alias w belongs to the join added by taxWonJoin below, so the two must be changed
    // together. tmdateno is the date followed directly by the number: 20240105 and 0003 give
    // 202401050003.
    QString sql = u"select m.tmdate mdate, m.tmno mno, m.tmccode mccode, m.tmkun mkun,"
                  " m.tmho mho, m.tmino mino, w.supply mkumk, w.tax mvat, w.total mtkumk,"
                  " coalesce(s.sname, '') sname, m.tmscode scode, m.tmcscode mscode,"
                  " m.tmdate || m.tmno tmdateno, c.cname, m.tmchk mchk"_s;
    // These two columns are asked for only from the discarded table. They have to be appended
    // before the from clause, which is why the select text above stops short of it.
    if (source == TaxListSource::Discarded)
        sql += u", m.tmno1, m.tmdatej"_s;
    // The site is looked up by the invoice's tmcmid and tmcscode, not by its member_mid. An
    // invoice without a matching site stays in the list with an empty sname.
    return sql + u" from "_s + taxListTable(source) + u" m"_s + taxWonJoin(u"m"_s, u"w"_s)
           + u" left join customer c on c.member_mid = m.member_mid and c.ccode = m.tmccode"
             " left join site s on s.member_mid = m.tmcmid and s.scode = m.tmcscode"_s;
}

QString taxListWhere()
{
    // Both ends of the period are included.
    return u" where m.member_mid = :p_mid and m.tmkind = :p_kind"
           " and m.tmdate between :p_from and :p_to"_s;
}

QString taxListCopyOrder(TaxListSource source)
{
    // Among discarded invoices tmno1 settles the order of rows that agree in everything sorted
    // before it. The text begins with a comma, so it can only follow an existing order by.
    return source == TaxListSource::Discarded ? u", m.tmno1"_s : QString();
}

}   // namespace

QString taxListDateSql(TaxListSource source)
{
    return taxListFrom(source) + taxListWhere() + u" order by m.tmdate, m.tmno, c.cname"_s
           + taxListCopyOrder(source);
}

QString taxListCustomerSql(TaxListSource source)
{
    // Grouping by name and code keeps two customers of the same name apart. The left join keeps a
    // code whose customer row is gone, with a null name, which PostgreSQL sorts last.
    return u"select c.cname, m.tmccode mccode from "_s + taxListTable(source)
           + u" m left join customer c on c.member_mid = m.member_mid and c.ccode = m.tmccode"_s
           + taxListWhere() + u" group by c.cname, m.tmccode order by c.cname, m.tmccode"_s;
}

QString taxListCustomerInvoicesSql(TaxListSource source, TaxListOrder order)
{
    // The bare sname is the output column, already turned from null into an empty string, so with
    // the site first, invoices without a site come ahead of the named ones.
    const QString by = order == TaxListOrder::SiteFirst ? u" order by sname, m.tmdate, m.tmno"_s
                                                        : u" order by m.tmdate, m.tmno, sname"_s;
    // Needs :p_ccode bound besides the four parameters of the shared filter.
    return taxListFrom(source) + taxListWhere() + u" and m.tmccode = :p_ccode"_s + by
           + taxListCopyOrder(source);
}

QString taxListDiscardedLinesSql()
{
    // The invoice key alone does not single out one set of lines here, so tdsno1 narrows it
    // further. The cast lets :p_seq be bound as text and still compare as a number.
    return u"select d.* from taxdetailj d where d.taxmast_member_mid = :p_mid"
           " and d.taxmast_tmscode = :p_scode and d.taxmast_tmdate = :p_date"
           " and d.taxmast_tmno = :p_no and d.taxmast_tmkind = :p_kind"
           " and d.tdsno1 = :p_seq::numeric order by d.tdseq, d.tdsno"_s;
}

QString taxListExportName(const QString &prefix, const QString &fromText, const QString &toText,
                          const QString &tail)
{
    return prefix + u"("_s + fromText + u"-"_s + toText + u")"_s + tail;
}

// --- the bulk workbook

namespace {

QStringList hometaxItemColumns()
{
    QStringList columns;
    for (int i = 1; i <= kHometaxItems; ++i) {
        const QString n = QString::number(i);
        // Goes item by item: td1, tdname1 and so on to tdremark1, then td2. hometaxItemsSql builds
        // the same names as aliases, so a name added here needs its counterpart there.
        for (const char16_t *c :
             {u"td", u"tdname", u"tdsize", u"tdqty", u"tdupr", u"tdkumk", u"tdvat", u"tdremark"})
            columns << QString::fromUtf16(c) + n;
    }
    return columns;
}

const QStringList &hometaxSupplierColumns()
{
    static const QStringList columns{u"eno"_s,   u"t3"_s,      u"ename"_s, u"eowner"_s,
                                     u"eaddr"_s, u"estatus"_s, u"eitem"_s, u"eemail"_s};
    return columns;
}

// The value of each layout-1 column for one invoice row (m invoice, e company, c customer,
// i the items of its lines).
QString hometaxValue(const QString &column)
{
    // Built once, on the first call. Hyphens are taken out of the registration numbers, so
    // 123-45-67890 becomes 1234567890. An invoice whose own amount is null gives an empty cell
    // instead of a figure from w. For t9 only a stored '0' gives '02'; any other value, null
    // included, gives '01'.
    static const QHash<QString, QString> values{
        {u"t1"_s, u"'01'"_s},
        {u"t2"_s, u"m.tmdate::text"_s},
        {u"eno"_s, u"replace(coalesce(e.eno, ''), '-', '')"_s},
        {u"ename"_s, u"coalesce(e.ename, '')"_s},
        {u"eowner"_s, u"coalesce(e.eowner, '')"_s},
        {u"eaddr"_s, u"coalesce(e.eaddr1, '') || ' ' || coalesce(e.eaddr2, '')"_s},
        {u"estatus"_s, u"coalesce(e.estatus, '')"_s},
        {u"eitem"_s, u"coalesce(e.eitem, '')"_s},
        {u"eemail"_s, u"coalesce(e.eemail, '')"_s},
        {u"cno"_s, u"replace(coalesce(c.cno, ''), '-', '')"_s},
        {u"cname"_s, u"coalesce(c.cname, '')"_s},
        {u"cowner"_s, u"coalesce(c.cowner, '')"_s},
        {u"caddr"_s, u"coalesce(c.caddr1, '') || ' ' || coalesce(c.caddr2, '')"_s},
        {u"cstatus"_s, u"coalesce(c.cstatus, '')"_s},
        {u"citem"_s, u"coalesce(c.citem, '')"_s},
        {u"cemail"_s, u"coalesce(c.cemail, '')"_s},
        // Whole won, as the invoice window shows them: a filing refuses fractions of a won.
        {u"tmkumk"_s, u"case when m.tmkumk is null then '' else w.supply::text end"_s},
        {u"tmvat"_s, u"case when m.tmvat is null then '' else w.tax::text end"_s},
        {u"t7"_s, u"coalesce(i.t7, 0)::text"_s},
        {u"t8"_s, u"coalesce(i.t8, 0)::text"_s},
        {u"t9"_s, u"case when m.tmchk = '0' then '02' else '01' end"_s},
    };
    if (const auto it = values.constFind(column); it != values.cend())
        return it.value();
    // Item columns come from the subquery under the same name. An invoice with fewer lines than
    // items has nulls there, which become empty text.
    if (column.startsWith(u"td"_s))
        return u"coalesce(i."_s + column + u", '')"_s;
    return u"''"_s;   // t3, t4, t5, t6, t71, t72
}

// The item columns of the lines of each invoice: the line at position i (tdseq order) fills
// item i; the day only when the line's amount is neither empty nor 0.
QString hometaxItemsSql()
{
    // Turns lines into columns: within one invoice at most one line has position i, so max over
    // the case expression simply picks that line's value, or null if there is none.
    QStringList parts;
    for (int i = 1; i <= kHometaxItems; ++i) {
        const QString n = QString::number(i);
        const QString at = u"case when l.pos = "_s + n + u" then "_s;
        // Characters 7 and 8 of the date are the day: 20240105 gives 05. A null amount fails the
        // comparison just as 0 does, so both leave the day empty.
        parts << u"coalesce(max(case when l.pos = "_s + n
                     + u" and l.tdkumk <> 0 then substr(l.tddate, 7, 2) end), '') td"_s + n;
        for (const char16_t *c :
             {u"tdname", u"tdsize", u"tdqty", u"tdupr", u"tdkumk", u"tdvat", u"tdremark"}) {
            const QString f = QString::fromUtf16(c);
            // Prices and amounts in whole won; quantities keep their decimals.
            const bool money = f == u"tdupr"_s || f == u"tdkumk"_s || f == u"tdvat"_s;
            // Each line is rounded by itself here, so these figures need not add up to the
            // invoice's total; hometaxItems shares that total out instead.
            const QString value = money ? u"round(l."_s + f + u")"_s : u"l."_s + f;
            parts << u"max("_s + at + value + u"::text end) "_s + f + n;
        }
    }
    // The lists cover all lines of the invoice in one common order, so entry i of each belongs to
    // the same line. The coalesce is needed because string_agg skips nulls and later entries would
    // move up: 1000, null, 500 must give 1000;;500. t7 and t8 take in just the first four
    // positions, by a literal 4 and not through kHometaxItems; kind '5' goes to t8 and everything
    // else, null included, to t7.
    return u"select l.taxmast_tmscode, l.taxmast_tmdate, l.taxmast_tmno, count(*) hlines, "_s
           + parts.join(u", "_s)
           + u", string_agg(coalesce(l.tdkumk::text, ''), ';' order by l.pos) hsupplies,"
             " string_agg(coalesce(l.tdvat::text, ''), ';' order by l.pos) htaxes,"
             " string_agg(case when l.tdgubn = '5' then '5' else '' end, ';' order by l.pos)"
             " hkinds, string_agg(l.tdsno::text, ';' order by l.pos) hnumbers,"
             " sum(case when l.pos <= 4 and coalesce(l.tdgubn, '') <> '5'"
             " then coalesce(round(l.tdkumk), 0) else 0 end) t7,"
             " sum(case when l.pos <= 4 and l.tdgubn = '5' then coalesce(round(l.tdkumk), 0) else 0 end) t8"
             " from (select d.*, row_number() over (partition by d.taxmast_tmscode,"
             " d.taxmast_tmdate, d.taxmast_tmno order by d.tdseq nulls last, d.tdsno) pos"
             " from taxdetail d where d.taxmast_member_mid = :p_mid and d.taxmast_tmkind = '1'"
             " and d.taxmast_tmdate between :p_from and :p_to) l"
             " group by l.taxmast_tmscode, l.taxmast_tmdate, l.taxmast_tmno"_s;
}

}   // namespace

// Lists the invoices that the inner join in hometaxSql drops. The kind and the period must match
// that query, or the two would no longer complement each other.
QString hometaxLinelessSql()
{
    return u"select m.tmdate::text hdate, m.tmno::text hno from taxmast m"
           " where m.member_mid = :p_mid and m.tmkind = '1' and m.tmdate between :p_from and :p_to"
           " and not exists (select 1 from taxdetail d where d.taxmast_member_mid = m.member_mid"
           " and d.taxmast_tmkind = m.tmkind and d.taxmast_tmscode = m.tmscode"
           " and d.taxmast_tmdate = m.tmdate and d.taxmast_tmno = m.tmno)"
           " order by m.tmdate, m.tmno"_s;
}

QString hometaxInvoiceList(const QStringList &dateNumbers)
{
    constexpr qsizetype named = 10;
    QStringList shown;
    // Each entry is an eight-digit date followed by the number: 202401050003 becomes
    // 2024.01.05-0003.
    for (const QString &d : dateNumbers.mid(0, named))
        shown << d.left(4) + u"."_s + d.mid(4, 2) + u"."_s + d.mid(6, 2) + u"-"_s + d.mid(8);
    QString list = shown.join(u", "_s);
    // Twelve invoices give ten names and "외 2건"; exactly ten give no tail, and an empty list gives
    // an empty text.
    if (dateNumbers.size() > named)
        list += u" 외 "_s + QString::number(dateNumbers.size() - named) + u"건"_s;
    return list;
}

QStringList hometaxColumns(int layout)
{
    QStringList columns{u"t1"_s, u"t2"_s};
    // Layout 1 alone has the supplier's columns, t3 among them; any other value gives the shorter
    // layout.
    if (layout == 1)
        columns << hometaxSupplierColumns();
    columns << QStringList{u"cno"_s,   u"t4"_s,      u"cname"_s, u"cowner"_s,
                           u"caddr"_s, u"cstatus"_s, u"citem"_s, u"cemail"_s,
                           u"t5"_s,    u"tmkumk"_s,  u"tmvat"_s, u"t6"_s}
            << hometaxItemColumns() << QStringList{u"t7"_s, u"t71"_s, u"t72"_s, u"t8"_s, u"t9"_s};
    return columns;
}

// Names the columns to be kept as text. Their values can begin with a zero that a number would
// lose, such as '01' in t1, '05' for a day or '02' in t9.
QStringList hometaxTextColumns(int layout)
{
    QStringList columns{u"t1"_s, layout == 1 ? u"eno"_s : u"t2"_s};
    if (layout == 1)
        columns << u"cno"_s;
    for (int i = 1; i <= kHometaxItems; ++i)
        columns << u"td"_s + QString::number(i);
    columns << u"t9"_s;
    return columns;
}

QString hometaxSql()
{
    const QStringList columns = hometaxColumns(1);
    // The union matches columns by position and takes their names from this first half, so this
    // list and the one below must agree in count, order and type.
    QStringList empty{u"0 hkind"_s,          u"''::text hdate"_s,     u"''::text hno"_s,
                      u"0::bigint hlines"_s, u"''::text hsupplies"_s, u"''::text htaxes"_s,
                      u"''::text hkinds"_s,  u"''::text hnumbers"_s};
    QStringList invoice{u"1"_s,
                        u"m.tmdate::text"_s,
                        u"m.tmno::text"_s,
                        u"coalesce(i.hlines, 0)"_s,
                        u"coalesce(i.hsupplies, '')"_s,
                        u"coalesce(i.htaxes, '')"_s,
                        u"coalesce(i.hkinds, '')"_s,
                        u"coalesce(i.hnumbers, '')"_s};
    // Adds one column to both halves at a time, which keeps them in step whatever hometaxColumns
    // returns.
    for (const QString &c : columns) {
        empty << u"''::text "_s + c;
        invoice << hometaxValue(c);
    }
    // The blank rows carry hkind 0 and the invoices 1, so the final sort puts the blanks on top.
    // The lateral subquery takes only the company row with the lowest ecode; without its limit an
    // invoice would repeat for each company row of the member. Joining on true keeps the invoice
    // if there is no such row. The items subquery uses the same :p_mid, :p_from and :p_to as the
    // outer filter.
    return u"select * from (select "_s + empty.join(u", "_s) + u" from generate_series(1, "_s
           + QString::number(kHometaxEmptyRows) + u") union all select "_s + invoice.join(u", "_s)
           + u" from taxmast m"_s + taxWonJoin(u"m"_s, u"w"_s)
           + u" left join lateral (select e.eno, e.ename, e.eowner, e.eaddr1, e.eaddr2,"
             " e.estatus, e.eitem, e.eemail from enter e where e.member_mid = m.member_mid"
             " order by e.ecode limit 1) e on true"
             " left join customer c on c.member_mid = m.member_mid and c.ccode = m.tmccode"
             // An invoice without lines is no row of the tax office's file.
             " join ("_s
           + hometaxItemsSql()
           + u") i on i.taxmast_tmscode = m.tmscode and i.taxmast_tmdate = m.tmdate"
             " and i.taxmast_tmno = m.tmno"
             " where m.member_mid = :p_mid and m.tmkind = '1' and m.tmdate between :p_from and :p_to"
             ") h order by hkind, hdate, hno"_s;
}

// Spreads the invoice's supply and tax over its lines and sums the shares by payment kind. The
// four lists must come in the same line order, as hometaxItemsSql writes them.
HometaxItems hometaxItems(const QString &supply, const QString &tax, const QString &supplies,
                          const QString &taxes, const QString &kinds, const QString &numbers)
{
    HometaxItems out;
    // Splitting an empty string would give one empty entry, which would count as a line, so it is
    // treated as no lines at all.
    const QStringList lineSupplies = supplies.isEmpty() ? QStringList() : supplies.split(u';');
    const QStringList lineTaxes = taxes.split(u';');
    const QStringList lineKinds = kinds.split(u';');
    const QStringList lineNumbers = numbers.split(u';');
    QList<Decimal> s, t, n;
    // The supplies decide the number of lines. value(i) gives an empty text where another list is
    // shorter, so all three lists end up equally long.
    for (int i = 0; i < lineSupplies.size(); ++i) {
        s << Decimal::fromText(lineSupplies[i]);
        t << Decimal::fromText(lineTaxes.value(i));
        n << Decimal::fromText(lineNumbers.value(i));
    }
    // All lines take part, including those beyond kHometaxItems, so the cells shown do not absorb
    // the share of lines left out. Rounding line by line would not do: two lines of 10.4 round to
    // 20 together, while their sum of 20.8 rounds to 21.
    const QList<Decimal> supplyShares = wholeWonShares(s, Decimal::fromText(supply), n);
    const QList<Decimal> taxShares = wholeWonShares(t, Decimal::fromText(tax), n);
    Decimal cash(0), credit(0);
    // Runs over the cells, not the lines, so the result has kHometaxItems entries even for a
    // shorter invoice. The size is tested before the list is indexed.
    for (int i = 0; i < kHometaxItems; ++i) {
        // A line without a stored amount keeps its cell empty.
        const bool hasSupply = i < s.size() && !s[i].isNull();
        out.supplies << (hasSupply ? supplyShares[i].toText() : QString());
        out.taxes << (i < t.size() && !t[i].isNull() ? taxShares[i].toText() : QString());
        // Kind 5 goes to credit and all else, an empty kind too, to cash. Shares of 1000 with no
        // kind and 500 of kind 5 make t7 1000 and t8 500. Only lines that fill a supply cell
        // count.
        if (hasSupply)
            (lineKinds.value(i) == u"5"_s ? credit : cash) += supplyShares[i];
    }
    out.t7 = cash.toText();
    out.t8 = credit.toText();
    return out;
}

QString hometaxName(const QString &fromText, const QString &toText)
{
    // The space before the tail is part of the name: 2024.01.01 and 2024.01.31 give
    // "매출세금계산서(2024.01.01-2024.01.31) 국세청자료제출용".
    return taxListExportName(u"매출세금계산서"_s, fromText, toText, u" 국세청자료제출용"_s);
}

QString hometaxQuestion(const QString &name)
{
    return name + u"을 저장하시겠습니까?"_s + u"\r\r"_s
           + u"100건 이하일 경우 일괄발급, 100건 초과일 경우 일괄발급(100건초과 시)에서 변환하시기 "
             "바랍니다."_s;
}

}   // namespace korvo
