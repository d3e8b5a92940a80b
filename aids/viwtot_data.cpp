/*
 * Builds the SQL text and the bound values for a month calendar of sales and purchases and for the
 * document list of one day; no query runs here. sourceOf turns a basis and a side into table and
 * column names, which the by-customer and day queries paste into their text. The by-amount query
 * covers both sides at once, so it names its tables itself.
 */
#include "aids/viwtot_data.h"

#include "app/core/commproc.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Where a side's documents live. Purchase tax invoices are kind "0", sales kind "1"; any other
// kind is neither and is counted on no side.
struct Source
{
    QString table;   // the documents as m (an invoice with its whole-won figures as w)
    QString member, date, customer;
    QString total;   // the amount of a document: an invoice's whole-won total, as printed
    QString number;
    QString kind;   // tmkind of the side; empty for the statements
};

// taxmast holds both sides, so only its entry sets kind; supmast and warmast hold one side each.
// The total already carries its alias, while the other columns get their m. prefix in the queries.
Source sourceOf(TotBasis basis, TotSide side)
{
    if (basis == TotBasis::TaxInvoices)
        return {u"taxmast m"_s + taxWonJoin(u"m"_s, u"w"_s),
                u"member_mid"_s,
                u"tmdate"_s,
                u"tmccode"_s,
                u"w.total"_s,
                u"tmno"_s,
                side == TotSide::Sales ? u"1"_s : u"0"_s};
    if (side == TotSide::Sales)
        return {u"supmast m"_s,
                u"site_member_mid"_s,
                u"smdate"_s,
                u"smccode"_s,
                u"m.smtkumk"_s,
                u"smno"_s,
                {}};
    return {u"warmast m"_s,
            u"site_member_mid"_s,
            u"wmdate"_s,
            u"wmccode"_s,
            u"m.wmtkumk"_s,
            u"wmno"_s,
            {}};
}

// Has to test the same condition as addKind, so that the :kind placeholder and its value appear
// together or not at all.
QString kindFilter(const Source &s)
{
    return s.kind.isEmpty() ? QString() : u" and m.tmkind = :kind"_s;
}

void addKind(const Source &s, SqlValues &values)
{
    if (!s.kind.isEmpty())
        values.append({u"kind"_s, s.kind});
}

}   // namespace

TotQuery totMonthByCustomer(TotBasis basis, TotSide side, const QString &memberId,
                            const QString &yyyymm)
{
    const Source s = sourceOf(basis, side);
    TotQuery q;
    // The inner join leaves out documents whose customer code has no customer row under the same
    // member.
    q.sql =
        u"select m.%2 as sdate, m.%3 as ccode, c.cname, count(*) as ccno, "
        "sum(coalesce(%4, 0)) as tkumk "
        "from %1 join customer c on c.member_mid = m.%5 and c.ccode = m.%3 "
        "where m.%5 = :mid and substr(m.%2, 1, 6) = :ym%6 "
        "group by m.%2, m.%3, c.cname order by m.%2, m.%3"_s.arg(s.table, s.date, s.customer,
                                                                 s.total, s.member, kindFilter(s));
    q.values = {{u"mid"_s, memberId}, {u"ym"_s, yyyymm}};
    addKind(s, q.values);
    return q;
}

TotQuery totMonthByAmount(TotBasis basis, const QString &memberId, const QString &yyyymm,
                          int monthLength)
{
    QString rows;
    if (basis == TotBasis::Statements) {
        // union all keeps equal rows: two statements of 5000 on one day must add up to 10000,
        // where a plain union would merge them into one.
        rows = u"select smdate as d, coalesce(smtkumk, 0) as b, 0 as g from supmast "
               "where site_member_mid = :mid and substr(smdate, 1, 6) = :ym "
               "union all "
               "select wmdate, 0, coalesce(wmtkumk, 0) from warmast "
               "where site_member_mid = :mid and substr(wmdate, 1, 6) = :ym"_s;
    } else {
        // Invoices at their whole-won totals, as printed and as the tax lists count them.
        rows =
            u"select tmdate as d, "
            "case when tmkind = '1' then w.total else 0 end as b, "
            "case when tmkind = '0' then w.total else 0 end as g "
            "from taxmast cross join lateral korvo_whole_won(tmkumk, tmvat) w where member_mid = :mid and substr(tmdate, 1, 6) = :ym"_s;
    }
    QStringList columns;
    // Day 5 gives dd "05" and the columns b05 and g05, summing rows whose yyyymmdd date ends in
    // 05. Without the zero padding the text comparison would miss days 1 to 9.
    for (int day = 1; day <= monthLength; ++day) {
        const QString dd = u"%1"_s.arg(day, 2, 10, QLatin1Char('0'));
        columns << u"coalesce(sum(case when substr(d, 7, 2) = '%1' then b end), 0) as b%1"_s.arg(dd)
                << u"coalesce(sum(case when substr(d, 7, 2) = '%1' then g end), 0) as g%1"_s.arg(
                       dd);
    }
    columns << u"coalesce(sum(b), 0) as btot"_s << u"coalesce(sum(g), 0) as gtot"_s
            << u"0 as tkumk"_s;
    TotQuery q;
    // An aggregate without group by returns one row even when the month has no documents, and
    // coalesce turns its null sums into 0.
    q.sql = u"select "_s + columns.join(u", "_s) + u" from ("_s + rows + u") t"_s;
    q.values = {{u"mid"_s, memberId}, {u"ym"_s, yyyymm}};
    return q;
}

TotQuery totDayDocuments(TotBasis basis, TotSide side, const QString &memberId,
                         const QString &yyyymmdd, bool nonZeroOnly)
{
    const Source s = sourceOf(basis, side);
    TotQuery q;
    // With nonZeroOnly a document whose total is null is left out as well, since it counts as 0.
    q.sql = u"select coalesce(%4, 0) as tkumk, c.cname "
            "from %1 join customer c on c.member_mid = m.%5 and c.ccode = m.%3 "
            "where m.%5 = :mid and m.%2 = :day%6%7 order by m.%3, m.%8"_s.arg(
                s.table, s.date, s.customer, s.total, s.member, kindFilter(s),
                nonZeroOnly ? u" and coalesce(%1, 0) <> 0"_s.arg(s.total) : QString(), s.number);
    q.values = {{u"mid"_s, memberId}, {u"day"_s, yyyymmdd}};
    addKind(s, q.values);
    return q;
}

}   // namespace korvo
