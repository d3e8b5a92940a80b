/*
 * Reads the data of the tax-invoice prints with three queries: invoices with both parties' company
 * values, their detail lines, and the statement lines linked to sales invoices of a range. The
 * first two share one filter and parameter list, so the same TaxInvoiceQuery picks the same
 * invoices in both, and taxInvoiceKey matches lines to invoices. A failed query ends its reader
 * with the error and no partial rows.
 */
#include "reports/taxinvoice_data.h"

#include "platform/data/connection.h"
#include "platform/report/datasetrows.h"
#include "platform/report/numbervalue.h"
#include "reports/statement_data.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The invoice filter shared by the header and line queries: $1 member, $2 side, $3 and $4 the
// ends of the range, $5 the warehouse (one invoice) or the user (a range).
QString taxInvoiceFilter(const TaxInvoiceQuery &query)
{
    // The range compares date and number joined as one text, such as '20240131' || '0005', so both
    // need fixed widths for text order to follow number order. The leading space keeps the
    // condition apart from the "where" before it.
    QString where = u" tm.member_mid = $1 and tm.tmkind = $2"
                    " and tm.tmdate || tm.tmno between $3 and $4"_s;
    // $5 changes its meaning here, and taxInvoiceParams makes the same scode test, so the two must
    // change together. The exists keeps an invoice to one row even when several view rows match.
    if (!query.scode.isEmpty())
        where += u" and tm.tmscode = $5"_s;
    else
        where += u" and exists (select 1 from vw_tm_customer vc where vc.tm_mid = tm.member_mid"
                 " and vc.tm_uid = $5 and vc.tm_chk = '0' and vc.ccode = tm.tmccode)"_s;
    return where;
}

QVariantList taxInvoiceParams(const QString &memberId, const TaxInvoiceQuery &query)
{
    return {memberId, query.sales ? u"1"_s : u"0"_s, query.fromDateNo.trimmed(),
            query.toDateNo.trimmed(), query.scode.isEmpty() ? query.userId : query.scode};
}

}   // namespace

Result<report::RowSource> readTaxInvoices(Connection &conn, const QString &memberId,
                                          const TaxInvoiceQuery &query)
{
    // The left joins keep an invoice whose member or customer row is missing, with those columns
    // null. The coalesce calls are needed because null || text is null in SQL: one missing address
    // part would blank the whole address.
    const QString sql =
        u"select tm.tmscode, tm.tmdate, tm.tmno, tm.tmccode, tm.tmcscode, tm.tmkun, tm.tmho,"
        " tm.tmino, tm.tmkumk, tm.tmvat, tm.tmtkumk, tm.tmckumk, tm.tmskumk, tm.tmnkumk,"
        " tm.tmakumk, tm.tmchk, tm.tmgubn,"
        " en.eno, left(coalesce(en.esname, '') || coalesce(en.ename, ''), 50) as p_ename,"
        " left(coalesce(en.eaddr1, '') || ' ' || coalesce(en.eaddr2, '') || ' ' ||"
        " coalesce(en.eaddr3, ''), 130) as p_eaddr, en.eowner, en.estatus, en.eitem,"
        " cu.cno, cu.cname, left(coalesce(cu.caddr1, '') || ' ' || coalesce(cu.caddr2, '') ||"
        " ' ' || coalesce(cu.caddr3, ''), 130) as p_caddr, cu.cowner, cu.cstatus, cu.citem"
        " from taxmast tm"
        " left join enter en on en.member_mid = tm.member_mid"
        " left join customer cu on cu.member_mid = tm.member_mid and cu.ccode = tm.tmccode"
        " where"_s
        + taxInvoiceFilter(query) + u" order by tm.tmdate, cu.cno, tm.tmno, tm.tmscode"_s;
    auto r = conn.query(sql, taxInvoiceParams(memberId, query));
    if (!r)
        return r.error();
    return report::rowsOf(r.value());
}

// The separator keeps apart parts that would otherwise run together, and trimming lets padded and
// unpadded column values give the same key.
QString taxInvoiceKey(const QString &scode, const QString &date, const QString &number)
{
    return scode.trimmed() + u'|' + date.trimmed() + u'|' + number.trimmed();
}

Result<QHash<QString, QList<TaxInvoiceLine>>>
readTaxInvoiceLines(Connection &conn, const QString &memberId, const TaxInvoiceQuery &query)
{
    // The loop below reads columns by position: 0 to 2 make the key, 3 to 9 the line. An invoice
    // without detail rows gets no entry in the hash.
    const QString sql =
        u"select td.taxmast_tmscode, td.taxmast_tmdate, td.taxmast_tmno, td.tdname, td.tdsize,"
        " td.tdqty, td.tdupr, td.tdkumk, td.tdvat, td.tdsno"
        " from taxmast tm join taxdetail td on td.taxmast_member_mid = tm.member_mid"
        " and td.taxmast_tmscode = tm.tmscode and td.taxmast_tmdate = tm.tmdate"
        " and td.taxmast_tmno = tm.tmno and td.taxmast_tmkind = tm.tmkind"
        " where"_s
        + taxInvoiceFilter(query)
        + u" order by td.taxmast_tmscode, td.taxmast_tmdate, td.taxmast_tmno, td.tdsno,"
          " td.tdseq"_s;
    auto r = conn.query(sql, taxInvoiceParams(memberId, query));
    if (!r)
        return r.error();
    QHash<QString, QList<TaxInvoiceLine>> lines;
    for (int i = 0; i < r->rowCount(); ++i) {
        TaxInvoiceLine line;
        line.name = r->text(i, 3);
        line.size = r->text(i, 4);
        line.qty = report::numberOf(r->value(i, 5));
        line.price = report::numberOf(r->value(i, 6));
        line.amount = report::numberOf(r->value(i, 7));
        line.vat = report::numberOf(r->value(i, 8));
        line.no = report::numberOf(r->value(i, 9));
        // The first line of an invoice creates its list; appending then keeps the query's order by
        // tdsno and tdseq.
        lines[taxInvoiceKey(r->text(i, 0), r->text(i, 1), r->text(i, 2))].append(line);
    }
    return lines;
}

Result<QHash<QString, report::RowSource>>
readLinkedStatementsOfRange(Connection &conn, const QString &memberId, const QString &fromDateNo,
                            const QString &toDateNo, bool buyerNames)
{
    // The aliases sd, st and bm come from statementJoins. A name is taken from bm first, then st,
    // then the bare item code.
    const QString sql =
        u"select t.trtdate, t.trtno, t.trdate, t.trno, t.trscode, sm.smrefer1, sd.sdsno,"
        " sd.sdqty, sd.sdupr, sd.sdkumk, sd.sdremark,"
        " coalesce(bm.stname, st.stname, sd.stitem_stcode) as stname,"
        " coalesce(bm.stsize, st.stsize) as stsize, coalesce(bm.stunit, st.stunit) as stunit"
        " from taxrslip t join supmast sm on sm.site_member_mid = t.trmid"
        " and sm.site_scode = t.trscode and sm.smdate = t.trdate and sm.smno = t.trno"_s
        + statementJoins(buyerNames)
        + u" where t.trmid = $1 and t.trslcode = '12' and t.trtgubn = '1'"
          " and t.trtdate || t.trtno between $2 and $3"
          " order by t.trtdate, t.trtno, t.trdate, t.trno, t.trscode, sd.sdsno"_s;
    auto r = conn.query(sql, {memberId, fromDateNo.trimmed(), toDateNo.trimmed()});
    if (!r)
        return r.error();
    const report::RowSource all = report::rowsOf(r.value());
    QHash<QString, report::RowSource> out;
    for (int i = 0; i < all.rowCount(); ++i) {
        // Unlike taxInvoiceKey this has no warehouse and no separator: "20240131" and "0005" give
        // "202401310005", the form of the range ends.
        const QString key =
            all.value(i, 0).toString().trimmed() + all.value(i, 1).toString().trimmed();
        // Each invoice gets its own row source with the full column list, so its rows can be read
        // by the same columns as the whole result.
        auto it = out.find(key);
        if (it == out.end())
            it = out.insert(key, report::RowSource(all.columns()));
        QVariantList values;
        for (int c = 0; c < all.columns().size(); ++c)
            values.append(all.value(i, c));
        it->appendRow(values);
    }
    return out;
}

}   // namespace korvo
