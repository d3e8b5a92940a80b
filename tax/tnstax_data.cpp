/*
 * Turns a set of stored slips into one tax invoice, and supplies the period list and the existing
 * links that are looked at beforehand. The slip kind selects a set of table and column names, so
 * the same SQL templates serve both kinds: names are pasted into the text, while the caller's
 * values travel as parameters. tnsConvert opens a work unit, locks and sums the slips through
 * tnsSlipTotals, writes header and line from those sums, then links and marks each slip before it
 * commits. Nothing is kept between calls; a failing step returns its error ahead of the commit.
 */
#include "tax/tnstax_data.h"

#include "platform/data/connection.h"
#include "platform/data/workunit.h"
#include "tax/taxnumbering.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The fixed names of one kind's slip tables; nothing typed reaches them.
struct TnsTables
{
    // lineKey is the prefix that turns a head column into the matching key column of the line
    // table: "supmast_" and "smno" give supmast_smno. The mark column belongs to the line table,
    // the amount and ccode columns to the head.
    QString head, lines, date, no, kumk, vat, lineKey, mark, ccode;
};

TnsTables tnsTables(int kind)
{
    // Kind 13 alone selects the receipt tables; any other number falls through to the statement
    // tables. The values fill TnsTables by position and are all strings, so a swapped pair would
    // still compile and only show up as wrong SQL.
    if (kind == 13)
        return {u"warmast"_s, u"wardetail"_s, u"wmdate"_s, u"wmno"_s,   u"wmkumk"_s,
                u"wmvat"_s,   u"warmast_"_s,  u"wdchk"_s,  u"wmccode"_s};
    return {u"supmast"_s, u"supdetail"_s, u"smdate"_s, u"smno"_s,   u"smkumk"_s,
            u"smvat"_s,   u"supmast_"_s,  u"sdchk"_s,  u"smccode"_s};
}

Decimal tnsAmount(const QueryResult &rows, int row, int column)
{
    // A null amount counts as 0, so it leaves the running sum as it was.
    const Decimal d = Decimal::fromText(rows.text(row, column));
    return d.isNull() ? Decimal(0) : d;
}

}   // namespace

QString tnsSide(int kind)
{
    // This digit goes to insertTaxInvoice, into the line's taxmast_tmkind and into the link's
    // trtgubn, so the three agree on the side.
    return kind == 13 ? u"0"_s : u"1"_s;
}

Result<TnsTotals> tnsSlipTotals(Connection &member, const QString &memberId, int kind,
                                const QList<TnsSlipKey> &slips)
{
    const TnsTables t = tnsTables(kind);
    // Locked while the unit runs, so the sums written are the slips' sums at that moment. Each
    // slip counts at its whole-won figures, as it was printed and as the list shows it.
    const QString sql =
        u"select w.supply, w.tax, w.total from %1 h cross join lateral korvo_whole_won(h.%2, h.%3) w "
        "where h.site_member_mid = $1 and h.site_scode = $2 and h.%4 = $3 "
        "and h.%5 = $4 for update of h"_s.arg(t.head, t.kumk, t.vat, t.date, t.no);
    TnsTotals sum;
    // The keys must be distinct, because a slip listed twice would be added twice. An empty list
    // runs no query and returns zeros.
    for (const TnsSlipKey &s : slips) {
        auto rows = member.query(sql, {memberId, s.scode, s.date, s.no});
        if (!rows)
            return rows.error();
        // A slip that can't be found stops the whole sum, rather than yielding a smaller total
        // that looks complete.
        if (rows->rowCount() != 1)
            return DbError::client(u"전표가 없습니다: %1 %2 %3"_s.arg(s.scode, s.date, s.no));
        sum.kumk += tnsAmount(rows.value(), 0, 0);
        sum.vat += tnsAmount(rows.value(), 0, 1);
        // The total is summed from the slips' own total column, not recomputed from supply and
        // tax.
        sum.tkumk += tnsAmount(rows.value(), 0, 2);
    }
    return sum;
}

Result<QList<TnsLinked>> tnsLinkedInvoices(Connection &member, const QString &memberId, int kind,
                                           const QList<TnsSlipKey> &slips)
{
    QList<TnsLinked> linked;
    for (const TnsSlipKey &s : slips) {
        auto rows =
            member.query(u"select trtdate, trtno from taxrslip where trmid = $1 and trslcode = $2 "
                         "and trscode = $3 and trdate = $4 and trno = $5"_s,
                         {memberId, QString::number(kind), s.scode, s.date, s.no});
        if (!rows)
            return rows.error();
        // One row is the most there can be: these five columns are the conflict key of the link
        // insert in tnsConvert. Slips without a link are left out, so the result can be shorter
        // than the input.
        if (rows->rowCount() > 0)
            linked.append({s, rows->text(0, 0), rows->text(0, 1)});
    }
    return linked;
}

QString tnsPeriodSql(int kind)
{
    const TnsTables t = tnsTables(kind);
    // Only statements get the site condition. For other kinds the command has no :site parameter
    // at all, so the caller must bind it for kind 12 only.
    const QString site = kind == 12 ? u" and (:site = '' or h.smscode = :site)"_s : QString();
    // The left join keeps slips without a link, whose gubn is then empty. Both ends of the period
    // are included.
    return u"select h.site_scode, h.%1 as mdate, h.%2 as mno, w.supply as mkumk, w.tax as mvat, "
           "w.total as mtkumk, h.site_member_mid, "
           "case when r.trno is null then '' else '발행' end as gubn "
           "from %5 h cross join lateral korvo_whole_won(h.%3, h.%4) w "
           "left outer join taxrslip r on r.trmid = h.site_member_mid "
           "and r.trslcode = '%6' and r.trscode = h.site_scode and r.trdate = h.%1 "
           "and r.trno = h.%2 "
           "where h.site_member_mid = :mid and h.%7 = :ccode and h.%1 between :dfrom and :dto"_s
               .arg(t.date, t.no, t.kumk, t.vat, t.head, QString::number(kind), t.ccode)
           + site + u" order by h.site_scode, mdate, mno"_s;
}

Result<TnsWritten> tnsConvert(Connection &member, const QString &memberId, const TnsConversion &c)
{
    // Without this check an empty list would sum to zero and produce an invoice over nothing.
    if (c.slips.isEmpty())
        return DbError::client(u"no slip chosen"_s);
    const TnsTables t = tnsTables(c.kind);
    const QString side = tnsSide(c.kind);
    // The unit must be open before the slips are summed: the row locks taken there last only as
    // long as the transaction, and they keep the amounts from changing until the commit.
    WorkUnit unit(member);
    auto totals = tnsSlipTotals(member, memberId, c.kind, c.slips);
    if (!totals)
        return totals.error();
    TnsWritten written{{}, totals->kumk, totals->vat, totals->tkumk};

    const QVariantMap header{
        {u"tmsucode"_s, u"##########"_s},
        {u"tmccode"_s, c.ccode},
        {u"tmman"_s, c.man},
        {u"tmhdate"_s, c.issueDate},
        {u"tmgubn"_s, u"2"_s},
        {u"tmkumk"_s, written.kumk.toText()},
        {u"tmvat"_s, written.vat.toText()},
        {u"tmtkumk"_s, written.tkumk.toText()},
        {u"tmchk"_s, u"0"_s},
        {u"tmremark"_s, c.remark},
        {u"tmcmid"_s, c.partnerMid},
        {u"tmcscode"_s, c.partnerSite},
        {u"tmcchk"_s, u"3"_s},
    };
    // Warehouse, date and side are passed beside the map, and the number comes back as the result.
    // The line and the links below need that number, so the header goes first.
    auto number = insertTaxInvoice(member, c.scode, c.date, side, header);
    if (!number)
        return number.error();
    written.number = number.value();

    auto seq = member.query(u"select korvo_detail_seq('taxdetail', $1, $2, $3, $4)"_s,
                            {memberId, c.scode, c.date, written.number});
    if (!seq)
        return seq.error();
    // Several parameters serve two columns: $6 fills tdsno and tdseq, $3 the invoice date and
    // tddate, $10 tdtkumk and tdhkumk. The quantity is fixed at 1, and the casts are there because
    // the amounts are sent as text.
    if (auto r = member.exec(
            u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, "
            "taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdqty, tdkumk, tdvat, "
            "tdtkumk, tdhkumk, tdgubn) values ($1, $2, $3, $4, $5, $6::numeric, $6::numeric, $3, "
            "$7, 1, $8::numeric, $9::numeric, $10::numeric, $10::numeric, $11)"_s,
            {memberId, c.scode, c.date, written.number, side, seq->text(0, 0), c.summary,
             written.kumk.toText(), written.vat.toText(), written.tkumk.toText(), c.payKind});
        !r)
        return r.error();

    // A slip has one link at most. If it was already linked, the row now points to the new
    // invoice, and the earlier invoice itself is not touched here.
    const QString link =
        u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn) "
        "values ($1, $2, $3, $4, $5, $6, $7, $8) on conflict (trmid, trscode, trslcode, trdate, "
        "trno) do update set trtdate = excluded.trtdate, trtno = excluded.trtno, "
        "trtgubn = excluded.trtgubn"_s;
    // For kind 12 this becomes: update supdetail set sdchk = '1' where supmast_site_member_mid =
    // $1 and supmast_site_scode = $2 and supmast_smdate = $3 and supmast_smno = $4.
    const QString mark =
        u"update %1 set %2 = '1' where %3site_member_mid = $1 and "
        "%3site_scode = $2 and %3%4 = $3 and %3%5 = $4"_s.arg(t.lines, t.mark, t.lineKey, t.date,
                                                              t.no);
    for (const TnsSlipKey &s : c.slips) {
        if (auto r = member.exec(link, {memberId, QString::number(c.kind), s.scode, s.date, s.no,
                                        c.date, written.number, side});
            !r)
            return r.error();
        if (auto r = member.exec(mark, {memberId, s.scode, s.date, s.no}); !r)
            return r.error();
    }
    if (auto r = unit.commit(); !r)
        return r.error();
    return written;
}

}   // namespace korvo
