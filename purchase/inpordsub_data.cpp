/*
 * Reads what a comparison of supplier quotations needs and writes the purchase order that comes
 * out of it. The readers run one select apiece and fill plain structs by column position, so a
 * select list and the initializer below it have to change together. The request is read first,
 * since its key fills the parameters of the other three selects. The writer is the one function
 * here that inserts rows, and it keeps a work unit open from before the order number is drawn
 * until the commit. A database error ends a function at once and goes back as its result.
 */
#include "purchase/inpordsub_data.h"

#include "platform/data/connection.h"
#include "platform/data/workunit.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Decimal number(const QueryResult &r, int row, int column)
{
    return Decimal::fromText(r.text(row, column));
}

// A null value is written as "0", so an order line without a price gets 0 and not NULL. Values
// travel as text, which is why the inserts cast them with ::numeric.
QVariant numeric(const Decimal &d)
{
    return d.isNull() ? u"0"_s : d.toText();
}

// The order is fixed by the selects that use it: $1 is the member, $2 to $4 are the request's
// warehouse, date and number.
QVariantList requestKey(const QString &mid, const QuotationRequest &r)
{
    return {mid, r.scode, r.date, r.no};
}

}   // namespace

Result<QuotationRequest> readQuotationRequest(Connection &conn, const QString &mid,
                                              const QString &scode, const QString &date,
                                              const QString &no)
{
    auto r = conn.query(
        u"select coalesce(basecode, ''), coalesce(fmman, ''), coalesce(stsetcon_stsecode, ''), "
        "coalesce(stdelicon_stdecode, ''), coalesce(fmrefer1, '') from favmast "
        "where member_mid = $1 and fmscode = $2 and fmdate = $3 and fmno = $4"_s,
        {mid, scode, date, no});
    if (!r)
        return r.error();
    // No row is an error and not an empty request; the reads of row 0 below depend on this check.
    if (r->rowCount() == 0)
        return DbError::client(u"the request for quotation is not on the server"_s);
    return QuotationRequest{
        scode,         date,          no,           r->text(0, 0).trimmed(), r->text(0, 1),
        r->text(0, 2), r->text(0, 3), r->text(0, 4)};
}

Result<QList<QuoteSupplier>> readQuoteSuppliers(Connection &conn, const QString &mid,
                                                const QuotationRequest &request)
{
    // DISTINCT ON keeps the first row per supplier in the ORDER BY, so a supplier that is the
    // customer under codes 00012 and 00007 comes back once, as 00007. Blank registration numbers
    // are left out, because they would match any customer whose number is blank too. The rows
    // arrive by supplier id; quoteSlots puts them in customer code order.
    auto r = conn.query(
        u"select distinct on (a.supplier) a.supplier, c.ccode, c.cname, a.emdate, a.emno, "
        "a.emkumk, a.emvat, a.emtkumk "
        "from korvo_quotation_estimates($2, $3, $4) a "
        "join enter e on e.member_mid = a.supplier and coalesce(trim(e.eno), '') <> '' "
        "join customer c on c.member_mid = $1 and c.cno = e.eno "
        "order by a.supplier, c.ccode"_s,
        requestKey(mid, request));
    if (!r)
        return r.error();
    QList<QuoteSupplier> suppliers;
    for (int i = 0; i < r->rowCount(); ++i)
        suppliers << QuoteSupplier{r->text(i, 0),           r->text(i, 1),
                                   r->text(i, 2),           r->text(i, 3),
                                   r->text(i, 4),           number(r.value(), i, 5),
                                   number(r.value(), i, 6), number(r.value(), i, 7)};
    return suppliers;
}

Result<QList<RequestLine>> readRequestLines(Connection &conn, const QString &mid,
                                            const QuotationRequest &request)
{
    // The left join keeps a request line whose material has no master record. Its macode is then
    // blank, and baseRows matches nothing to a blank code.
    auto r = conn.query(
        u"select d.fdsno, d.stitem_stcode, coalesce(d.fdicode, ''), m.stname, m.stsize, "
        "m.stunit, coalesce(m.macode, ''), d.fdqty from favdetail d "
        "left join meitem m on m.member_mid = d.favmast_member_mid "
        "and m.stitem_stcode = d.stitem_stcode "
        "where d.favmast_member_mid = $1 and d.favmast_fmscode = $2 and d.favmast_fmdate = $3 "
        "and d.favmast_fmno = $4 order by d.fdsno"_s,
        requestKey(mid, request));
    if (!r)
        return r.error();
    QList<RequestLine> lines;
    for (int i = 0; i < r->rowCount(); ++i)
        lines << RequestLine{number(r.value(), i, 0), r->text(i, 1),          r->text(i, 2),
                             r->text(i, 3),           r->text(i, 4),          r->text(i, 5),
                             r->text(i, 6),           number(r.value(), i, 7)};
    return lines;
}

Result<QList<QuoteLine>> readQuoteLines(Connection &conn, const QString &mid,
                                        const QuotationRequest &request)
{
    // The lateral subquery with LIMIT 1 yields at most one material per estimate line; a plain
    // join would repeat the line for each material of the same name, size and unit. COALESCE on
    // both sides lets a NULL size equal an empty one, which a bare "=" would not. A line without a
    // name gets no material, and "on true" still keeps the line itself.
    auto r = conn.query(
        u"select l.supplier, l.edsno, l.stname, l.stsize, l.stunit, coalesce(l.macode, ''), "
        "l.edqty, l.edupr, l.edkumk, o.stitem_stcode, coalesce(o.meicode, '') "
        "from korvo_quotation_lines($2, $3, $4) l "
        "left join lateral (select m.stitem_stcode, m.meicode from meitem m "
        "where m.member_mid = $1 and coalesce(trim(l.stname), '') <> '' "
        "and coalesce(m.stname, '') = coalesce(l.stname, '') "
        "and coalesce(m.stsize, '') = coalesce(l.stsize, '') "
        "and coalesce(m.stunit, '') = coalesce(l.stunit, '') "
        "order by m.stitem_stcode limit 1) o on true "
        "order by l.supplier, l.edsno"_s,
        requestKey(mid, request));
    if (!r)
        return r.error();
    QList<QuoteLine> lines;
    for (int i = 0; i < r->rowCount(); ++i)
        lines << QuoteLine{r->text(i, 0),           number(r.value(), i, 1),
                           r->text(i, 2),           r->text(i, 3),
                           r->text(i, 4),           r->text(i, 5),
                           number(r.value(), i, 6), number(r.value(), i, 7),
                           number(r.value(), i, 8), r->text(i, 9),
                           r->text(i, 10)};
    return lines;
}

Result<QString> writeQuotationOrder(Connection &conn, const QString &mid,
                                    const QuotationOrder &order, const QString &date,
                                    const std::function<void(int)> &progress)
{
    // The header's totals as the order window keeps them: the sum of the amounts, a tenth of it
    // as tax, and both together.
    Decimal kumk(0);
    // Amounts of 1000 and 2500 give kumk 3500, vat 350 and a total of 3850. Nothing is rounded
    // here: 1005 gives a tax of 100.5. Without lines the header is still written, with zero
    // totals.
    for (const QuoteOrderLine &line : order.lines)
        kumk += line.kumk.isNull() ? Decimal(0) : line.kumk;
    const Decimal vat = kumk * Decimal::fromText(u"0.1"_s);
    const QuotationRequest &q = order.request;

    // Opened before the number is drawn, so that the draw, the header and the lines belong to one
    // unit. The error returns below leave it without a commit.
    WorkUnit unit(conn);
    auto drawn =
        conn.query(u"select korvo_mast_seq('ordmast', $1, $2, $3)"_s, {mid, q.scode, date});
    if (!drawn)
        return drawn.error();
    // Pads to four digits, 7 to "0007"; a longer number is kept whole, as rightJustified does not
    // cut by default.
    const QString no = drawn->text(0, 0).rightJustified(4, u'0');
    auto header = conn.exec(
        u"insert into ordmast (site_member_mid, site_scode, omdate, omno, omsucode, omccode, "
        "omman, stsetcon_stsecode, stdelicon_stdecode, omchk, basecode, omrefer1, omkumk, "
        "omvat, omtkumk) values ($1, $2, $3, $4, '##########', $5, $6, $7, $8, '3', $9, $10, "
        "$11::numeric, $12::numeric, $13::numeric)"_s,
        {mid, q.scode, date, no, order.ccode, q.man, q.setcon, q.delicon, q.basecode, q.refer1,
         numeric(kumk), numeric(vat), numeric(kumk + vat)});
    if (!header)
        return header.error();
    int done = 0;
    for (const QuoteOrderLine &line : order.lines) {
        // The line number is drawn just before its insert and goes into both odsno and odseq, so
        // the two start out equal.
        auto sno = conn.query(u"select korvo_detail_seq('orddetail', $1, $2, $3, $4)"_s,
                              {mid, q.scode, date, no});
        if (!sno)
            return sno.error();
        auto written = conn.exec(
            u"insert into orddetail (ordmast_site_member_mid, ordmast_site_scode, "
            "ordmast_omdate, ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty, odupr, "
            "odkumk) values ($1, $2, $3, $4, $5::numeric, $5::numeric, $6, $7, $8::numeric, "
            "$9::numeric, $10::numeric)"_s,
            {mid, q.scode, date, no, sno->text(0, 0), line.stcode, line.icode, numeric(line.qty),
             numeric(line.upr), numeric(line.kumk)});
        if (!written)
            return written.error();
        // Called after the line's insert but before the commit, so a count heard here is not yet a
        // lasting result. An empty function is skipped.
        if (progress)
            progress(++done);
    }
    // The commit can fail as well, so the number is handed out only after it.
    if (auto r = unit.commit(); !r)
        return r.error();
    return no;
}

}   // namespace korvo
