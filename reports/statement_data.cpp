/*
 * Reads what the statement and tax invoice prints need from the database: statement lines, seals,
 * buyer site names and invoice totals. Both line readers combine the same column list and the same
 * joins, differing only in how they select and sort, so their rows share the statement columns. A
 * failed query comes back as an error in the Result. A missing seal or invoice is no error and
 * comes back as an empty image or as totals without the found mark.
 */
#include "reports/statement_data.h"

#include "app/core/commproc.h"
#include "platform/data/connection.h"
#include "platform/report/datasetrows.h"
#include "platform/report/element.h"
#include "reports/statement_request.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Supplier, buyer, header and line columns; `material` is the alias the names come from.
QString statementColumns()
{
    // These names rely on the aliases sm, sd, en, c, st and bm, so the list works only together
    // with statementJoins(). Each address part has its own coalesce because joining text with a
    // null gives null and would blank the whole address. A material's name is the buyer's, else
    // the member's, else the code.
    return u"sm.site_scode, sm.smdate, sm.smno, sm.smmid, sm.smccode, sm.smscode, sm.smkumk, "
           "sm.smvat, sm.smtkumk, sm.smrefer1, "
           "en.eno, coalesce(en.esname, '') || coalesce(en.ename, '') as p_ename, "
           "coalesce(en.eaddr1, '') || ' ' || coalesce(en.eaddr2, '') || ' ' || "
           "coalesce(en.eaddr3, '') as p_eaddr, en.eowner, en.estatus, en.eitem, "
           "c.cno, c.cname, coalesce(c.caddr1, '') || ' ' || coalesce(c.caddr2, '') || ' ' || "
           "coalesce(c.caddr3, '') as p_caddr, c.cowner, c.cstatus, c.citem, "
           "sd.sdsno, sd.sdqty, sd.sdupr, sd.sdkumk, sd.sdremark, "
           "coalesce(bm.stname, st.stname, sd.stitem_stcode) as stname, "
           "coalesce(bm.stsize, st.stsize) as stsize, coalesce(bm.stunit, st.stunit) as stunit"_s;
}

}   // namespace

// Header to lines, company rows and materials; the buyer's material only when asked for.
QString statementJoins(bool buyerNames)
{
    // The text starts with a space, as it is appended directly to the header table. Lines are
    // joined strictly, so a statement without lines gives no row; companies and materials are
    // joined loosely, so a missing one does not drop the line.
    QString joins =
        u" join supdetail sd on sd.supmast_site_member_mid = sm.site_member_mid"
        " and sd.supmast_site_scode = sm.site_scode and sd.supmast_smdate = sm.smdate"
        " and sd.supmast_smno = sm.smno"
        " left join enter en on en.member_mid = sm.site_member_mid"
        " left join customer c on c.member_mid = sm.site_member_mid and c.ccode = sm.smccode"
        " left join meitem st on st.member_mid = sd.supmast_site_member_mid"
        " and st.stitem_stcode = sd.stitem_stcode"_s;
    if (buyerNames) {
        // Several of the buyer's materials can share one macode. The limit of 1 keeps the line
        // from being repeated, and the sort makes the pick stable. Without a match bm is null and
        // the member's own names apply.
        joins += u" left join lateral (select m.stname, m.stsize, m.stunit from meitem m"
                 " where m.member_mid = sm.smmid and m.macode = st.macode"
                 " order by m.stitem_stcode limit 1) bm on true"_s;
    } else {
        // An alias of nulls stands in for the buyer's material, so the column list needs no second
        // form.
        joins += u" left join lateral (select null::text as stname, null::text as stsize,"
                 " null::text as stunit) bm on true"_s;
    }
    return joins;
}

namespace {

Result<report::RowSource> statementRows(Connection &conn, const QString &sql,
                                        const QVariantList &params)
{
    auto r = conn.query(sql, params);
    if (!r)
        return r.error();
    return report::rowsOf(r.value());
}

}   // namespace

// Both ends of the range are included, and date and number are compared as one text, which relies
// on their fixed widths.
Result<report::RowSource> readStatementLines(Connection &conn, const QString &memberId,
                                             const QString &userId, const StatementRun &run)
{
    QString sql = u"select "_s + statementColumns() + u" from supmast sm"_s
                  + statementJoins(run.buyerNames)
                  + u" where sm.site_member_mid = $1 and sm.smdate || sm.smno between $2 and $3"_s;
    QVariantList params{memberId, run.fromDateNo, run.toDateNo};
    // A run from a window names one site and customer, which take $4 and $5. Other runs are
    // limited to the sites and customers marked for the user, and there $4 is the user.
    if (run.fromWindow) {
        sql += u" and sm.site_scode = $4 and sm.smccode = $5"_s;
        params << run.scode << run.ccode;
    } else {
        // exists only tests for a marked row, so it cannot multiply lines as a join could. $4
        // occurs twice but is one parameter.
        sql += u" and exists (select 1 from vw_tm_site s where s.tm_mid = sm.site_member_mid"
               " and s.tm_uid = $4 and s.tm_chk = '0' and s.scode = sm.site_scode)"
               " and exists (select 1 from vw_tm_customer vc where vc.tm_mid = sm.site_member_mid"
               " and vc.tm_uid = $4 and vc.tm_chk = '0' and vc.ccode = sm.smccode)"_s;
        params << userId;
    }
    // Site, date and number lead the sort so that each statement's lines stay together for the
    // group that starts its page. Within it, equal names and sizes fall back to the line number.
    sql += u" order by sm.site_scode, sm.smdate, sm.smno, "_s
           + (run.byLineNumber ? u"sd.sdsno"_s : u"stname, stsize, sd.sdsno"_s);
    return statementRows(conn, sql, params);
}

// Starts from the links in taxrslip and follows each to its statement. The sort by statement date
// within the invoice lets the print show a date once for its run of lines. The user's site and
// customer choices are not applied here.
Result<report::RowSource> readLinkedStatementLines(Connection &conn, const QString &memberId,
                                                   const QString &invoiceDateNo, bool buyerNames)
{
    const QString sql =
        u"select t.trtdate, t.trtno, t.trscode, t.trdate, t.trno, "_s + statementColumns()
        + u" from taxrslip t join supmast sm on sm.site_member_mid = t.trmid"
          " and sm.site_scode = t.trscode and sm.smdate = t.trdate and sm.smno = t.trno"_s
        + statementJoins(buyerNames)
        + u" where t.trmid = $1 and t.trslcode = '12' and t.trtgubn = '1'"
          " and t.trtdate || t.trtno = $2"
          " order by t.trtdate, t.trtno, t.trdate, t.trno, t.trscode, sd.sdsno"_s;
    return statementRows(conn, sql, {memberId, invoiceDateNo.trimmed()});
}

namespace {

// The seal when the settings column (blank: print) of the member's moption row wants it.
Result<QImage> readSealWhen(Connection &conn, const QString &memberId, const QString &column)
{
    // A column name cannot be a query parameter, so it is put into the text; the callers in this
    // file pass fixed names.
    auto option =
        conn.query(u"select "_s + column + u" from moption where member_mid = $1"_s, {memberId});
    if (!option)
        return option.error();
    // No settings row, or any text in the column, means no seal. The empty image counts as
    // success, so printing goes on without it.
    if (option->rowCount() == 0 || !option->text(0, 0).trimmed().isEmpty())
        return QImage();
    auto stamp = conn.query(u"select stamp from stamp where member_mid = $1"_s, {memberId});
    if (!stamp)
        return stamp.error();
    if (stamp->rowCount() == 0 || stamp->isNull(0, 0))
        return QImage();
    // BMP and JPEG alike are told apart by their bytes.
    return report::Element::pictureFromBytes(stamp->value(0, 0).toByteArray());
}

}   // namespace

// Statements and tax invoices consult different settings columns, so either seal can be switched
// off alone; the picture itself is the same.
Result<QImage> readStatementSeal(Connection &conn, const QString &memberId)
{
    return readSealWhen(conn, memberId, u"mbupr"_s);
}

Result<QImage> readTaxInvoiceSeal(Connection &conn, const QString &memberId)
{
    return readSealWhen(conn, memberId, u"mbchk"_s);
}

// Keys are "customer|site" with both codes trimmed, and a lookup has to build them the same way.
// If a pair occurs twice, the later row wins.
Result<QHash<QString, QString>> readBuyerSiteNames(Connection &conn, const QString &memberId)
{
    auto r =
        conn.query(u"select ccode, scode, sname from korvo_customer_sites('', $1)"_s, {memberId});
    if (!r)
        return r.error();
    QHash<QString, QString> names;
    for (int i = 0; i < r->rowCount(); ++i)
        names.insert(r->text(i, 0).trimmed() + u'|' + r->text(i, 1).trimmed(), r->text(i, 2));
    return names;
}

Result<InvoiceTotals> readInvoiceTotals(Connection &conn, const QString &memberId,
                                        const QString &scode, const QString &invoiceDateNo)
{
    const QString dateNo = invoiceDateNo.trimmed();
    // The first 8 characters are the date and the rest is the number: "201103050002" splits into
    // "20110305" and "0002". A blank site code matches any site, and the sort with limit 1 then
    // takes the lowest one.
    auto r =
        conn.query(u"select w.supply, w.tax, w.total from taxmast t"_s + taxWonJoin(u"t"_s, u"w"_s)
                       + u"where t.member_mid = $1 and t.tmkind = '1' and t.tmdate = $2"
                         " and t.tmno = $3 and ($4 = '' or t.tmscode = $4)"
                         " order by t.tmscode limit 1"_s,
                   {memberId, dateNo.left(8), dateNo.mid(8), scode.trimmed()});
    if (!r)
        return r.error();
    InvoiceTotals t;
    // No such invoice is a normal result: the totals return before found is set, so callers should
    // test found before using the amounts.
    if (r->rowCount() == 0)
        return t;
    t.found = true;
    // A null amount, or one that does not convert to Decimal, counts as 0.
    auto amount = [&](int c) {
        const QVariant v = r->value(0, c);
        return v.canConvert<Decimal>() && !v.isNull() ? v.value<Decimal>() : Decimal(0);
    };
    t.kumk = amount(0);
    t.vat = amount(1);
    t.tkumk = amount(2);
    return t;
}

}   // namespace korvo
