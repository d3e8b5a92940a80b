/*
 * Runs the SQL behind a member's report options and hands rows back as plain structs, with
 * connection errors passed on unchanged through Result. The list readers share rptListRows and go
 * down the key one level at a time: group, sub-report, total kind. saveRptOption updates an
 * existing row but does not create one, so completeRptOptions has to have run for the member
 * first. The used or unused flag rochk is read with the option row, yet changed by moveRptGroup
 * and not by saveRptOption.
 */
#include "reports/rptopt_data.h"

#include "platform/data/connection.h"
#include "platform/data/queryresult.h"
#include "reports/lineshares.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Finds the column by name for each cell, so the order of a select list is free here, but a
// renamed column must be renamed at the callers too. Trimming lets codes from padded columns
// compare equal to plain ones.
QString rptText(const QueryResult &r, int row, const char *column)
{
    return r.text(row, r.columnIndex(QString::fromLatin1(column))).trimmed();
}

// Reads ricode1 and ricode2 in addition to the two named columns, so each query that ends here
// must select both, even when they are fixed by its where clause.
QList<RptListRow> rptListRows(const QueryResult &r, const char *codeColumn, const char *nameColumn)
{
    QList<RptListRow> rows;
    for (int i = 0; i < r.rowCount(); ++i)
        rows.append({rptText(r, i, "ricode1"), rptText(r, i, "ricode2"), rptText(r, i, codeColumn),
                     rptText(r, i, nameColumn)});
    return rows;
}

// An empty text is written as NULL, as the dataset writes do.
QVariant rptNullable(const QString &text)
{
    // Trimming is used for the test alone: a text of blanks becomes NULL, while a title with
    // leading spaces is written with them.
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

// Turns a margin text into a number for the column: " 12 " gives 12, and an empty or non-numeric
// text gives NULL, which the options page shows as 10 mm.
QVariant rptMargin(const QString &text)
{
    bool ok = false;
    const int mm = text.trimmed().toInt(&ok);
    return ok ? QVariant(mm) : QVariant();
}

}   // namespace

Result<QList<RptCatalogueRow>> readRptCatalogue(Connection &conn)
{
    auto r = conn.query(u"select * from rptinfos order by ricode"_s);
    if (!r)
        return r.error();
    QList<RptCatalogueRow> rows;
    for (int i = 0; i < r->rowCount(); ++i) {
        RptCatalogueRow row;
        row.ricode = rptText(r.value(), i, "ricode");
        row.riname = rptText(r.value(), i, "riname");
        // Filled by position, ricode1 first; readRptTotalKinds binds c, g and s back against
        // ricode1, ricode2 and ricode3 in that order.
        row.key = {rptText(r.value(), i, "ricode1"), rptText(r.value(), i, "ricode2"),
                   rptText(r.value(), i, "ricode3"), rptText(r.value(), i, "ricode4")};
        row.riname1 = rptText(r.value(), i, "riname1");
        row.riname2 = rptText(r.value(), i, "riname2");
        row.riname3 = rptText(r.value(), i, "riname3");
        row.riname4 = rptText(r.value(), i, "riname4");
        row.risource = rptText(r.value(), i, "risource");
        row.rifdate = rptText(r.value(), i, "rifdate");
        row.ritdate = rptText(r.value(), i, "ritdate");
        row.ricselect = rptText(r.value(), i, "ricselect");
        rows.append(row);
    }
    return rows;
}

// One statement finds and adds the missing rows. The conflict clause covers a row that another
// session inserts after the "not exists" test, which would otherwise fail the whole insert. $1 is
// cast because it stands in the select list, where no column gives it a type. The places '0', '1',
// '2' are the same arrangement rptFooterFromColumns starts from.
Result<int> completeRptOptions(Connection &conn, const QString &member)
{
    // Compared by key, not by count: a catalogue that lost one row and gained another still
    // gets the new row's options.
    auto r = conn.exec(
        u"insert into rptoptions (member_mid, rptinfo_ricode, rotitle, rolmargin, rotmargin, "
        "robmargin, ropsize, roposiso, roposename, ropospsize, rochk, roschk) "
        "select $1::varchar, i.ricode, i.riname, 10, 10, 10, 'A4', '0', '1', '2', '0', '1' "
        "from rptinfos i "
        "where not exists (select 1 from rptoptions o "
        "                  where o.member_mid = $1::varchar and o.rptinfo_ricode = i.ricode) "
        "order by i.ricode on conflict do nothing"_s,
        {member});
    if (!r)
        return r.error();
    return int(r.value());
}

Result<QList<RptListRow>> readRptGroups(Connection &conn, const QString &member,
                                        const QString &listFlag, const QStringList &categories)
{
    // The query has five fixed category places, so a shorter list is filled up with "X": {"2",
    // "5"} binds '2', '5', 'X', 'X', 'X' to $3 to $7. Entries after the fifth are not looked at.
    QVariantList params{member, listFlag};
    for (int i = 0; i < 5; ++i)
        params.append(categories.value(i, u"X"_s));
    // A group has one option row per report, so distinct is what makes it a single line of the
    // list.
    auto r = conn.query(u"select distinct ricode1, riname1, ricode2, riname2 from vw_rpt_optinfos "
                        "where member_mid = $1 and rochk = $2 and ricode1 in ($3, $4, $5, $6, $7) "
                        "order by ricode1, ricode2"_s,
                        params);
    if (!r)
        return r.error();
    return rptListRows(r.value(), "ricode2", "riname2");
}

// No condition on rochk here or in readRptTotalKinds, so the rows come back whichever list the
// group stands in.
Result<QList<RptListRow>> readRptSubReports(Connection &conn, const QString &member,
                                            const QString &c, const QString &g)
{
    auto r = conn.query(u"select distinct ricode1, ricode2, ricode3, riname3 from vw_rpt_optinfos "
                        "where member_mid = $1 and ricode1 = $2 and ricode2 = $3 "
                        "order by ricode1, ricode2, ricode3"_s,
                        {member, c, g});
    if (!r)
        return r.error();
    return rptListRows(r.value(), "ricode3", "riname3");
}

// Uses the first three levels of the key; key.t is ignored, since the fourth level is what the
// list offers.
Result<QList<RptListRow>> readRptTotalKinds(Connection &conn, const QString &member,
                                            const RptKey &key)
{
    auto r = conn.query(u"select distinct ricode1, ricode2, ricode3, ricode4, riname4 "
                        "from vw_rpt_optinfos "
                        "where member_mid = $1 and ricode1 = $2 and ricode2 = $3 and ricode3 = $4 "
                        "order by ricode1, ricode2, ricode3, ricode4"_s,
                        {member, key.c, key.g, key.s});
    if (!r)
        return r.error();
    return rptListRows(r.value(), "ricode4", "riname4");
}

// Keeps two outcomes apart: a failed query is an error, while a missing row is a successful result
// holding an empty optional.
Result<std::optional<RptOptionRow>> readRptOption(Connection &conn, const QString &member,
                                                  const QString &ricode)
{
    auto r = conn.query(u"select member_mid, rptinfo_ricode, rotitle, rolmargin, rotmargin, "
                        "robmargin, roisono, ropsize, rosicode1, rosicode2, roposiso, roposename, "
                        "ropospsize, rochk from rptoptions "
                        "where member_mid = $1 and rptinfo_ricode = $2"_s,
                        {member, ricode});
    if (!r)
        return r.error();
    if (r->rowCount() == 0)
        return std::optional<RptOptionRow>();
    RptOptionRow o;
    // The pointers follow the select list position by position. A column added or moved there must
    // be added or moved here, and the loop bound of 14 changed with it.
    QString *columns[] = {&o.member,    &o.ricode,     &o.rotitle,    &o.rolmargin, &o.rotmargin,
                          &o.robmargin, &o.roisono,    &o.ropsize,    &o.rosicode1, &o.rosicode2,
                          &o.roposiso,  &o.roposename, &o.ropospsize, &o.rochk};
    // Column 2 is the title, which keeps its outer spaces as stored; the codes, margins and flags
    // are trimmed.
    for (int c = 0; c < 14; ++c)
        *columns[c] = c == 2 ? r->text(0, c) : r->text(0, c).trimmed();
    return std::optional<RptOptionRow>(o);
}

Result<void> saveRptOption(Connection &conn, const RptOptionRow &o)
{
    // $1 and $2 pick the row and $3 to $13 are the new values, so the parameter list must keep the
    // order of the numbers, not that of the struct.
    auto r =
        conn.exec(u"update rptoptions set rotitle = $3, rolmargin = $4, rotmargin = $5, "
                  "robmargin = $6, roisono = $7, ropsize = $8, rosicode1 = $9, "
                  "rosicode2 = $10, roposiso = $11, roposename = $12, ropospsize = $13 "
                  "where member_mid = $1 and rptinfo_ricode = $2"_s,
                  {o.member, o.ricode, rptNullable(o.rotitle), rptMargin(o.rolmargin),
                   rptMargin(o.rotmargin), rptMargin(o.robmargin), rptNullable(o.roisono),
                   rptNullable(o.ropsize), rptNullable(o.rosicode1), rptNullable(o.rosicode2),
                   rptNullable(o.roposiso), rptNullable(o.roposename), rptNullable(o.ropospsize)});
    if (!r)
        return r.error();
    // An update that matches no row still succeeds in SQL, so the missing row shows up in the
    // count alone.
    if (r.value() != 1)
        return DbError::client(u"보고서 옵션 "_s + o.ricode + u" 을(를) 찾을 수 없습니다."_s);
    return {};
}

// Prefix "204" with fromFlag "0" sets rochk to '1' in the member's rows whose code starts with 204
// and that are still '0'; rows already in the other list are not counted.
Result<int> moveRptGroup(Connection &conn, const QString &member, const QString &fromFlag,
                         const QString &prefix)
{
    // One category character and two group characters. Any other length could not equal left(...,
    // 3) and would end as a silent move of nothing, so the user is asked to choose first.
    if (prefix.size() != 3)
        return DbError::client(u"양식을 먼저 선택하십시오."_s);
    const QString toFlag = fromFlag == u"0" ? u"1"_s : u"0"_s;
    auto r = conn.exec(u"update rptoptions set rochk = $3 "
                       "where member_mid = $1 and rochk = $2 and left(rptinfo_ricode, 3) = $4"_s,
                       {member, fromFlag, toFlag, prefix});
    if (!r)
        return r.error();
    return int(r.value());
}

Result<RptApprovalLine> readRptApprovalLine(Connection &conn, const QString &member,
                                            const QString &sicode)
{
    RptApprovalLine line;
    // An empty code means no line is chosen, which is a normal answer and needs no query.
    if (sicode.trimmed().isEmpty())
        return line;
    auto r = conn.query(u"select siname, sdname from vw_signc "
                        "where member_mid = $1 and sicode = $2 order by sdseq"_s,
                        {member, sicode.trimmed()});
    if (!r)
        return r.error();
    for (int i = 0; i < r->rowCount(); ++i) {
        // The result has one row per approver and siname comes with each of them, so it is simply
        // set again; without rows both the name and the list stay empty.
        line.siname = r->text(i, 0).trimmed();
        line.approvers.append(r->text(i, 1).trimmed());
    }
    return line;
}

// A member without the '00' row gets an empty RptCompany, not an error.
Result<RptCompany> readRptCompany(Connection &conn, const QString &member)
{
    auto r = conn.query(u"select ename, elogo from enter where member_mid = $1 and ecode = '00'"_s,
                        {member});
    if (!r)
        return r.error();
    RptCompany c;
    if (r->rowCount() > 0) {
        c.ename = r->text(0, 0).trimmed();
        // A NULL logo leaves elogo empty, which is what showLogo tests before decoding.
        if (!r->isNull(0, 1))
            c.elogo = r->value(0, 1).toByteArray();
    }
    return c;
}

// The keys are compared as text with smdate || smno, so they need the zero padding of pGetPeriod:
// an unpadded 9 would sort after 10. The outer select exists so that its where clause can use the
// computed nqty and nkumk. With zeroHidden a line is dropped when both are zero; quantity 0 with
// an amount of 500 stays. sdsno comes last in either order and keeps the lines of one statement in
// sequence.
Result<QueryResult> readRptDeliveryLines(Connection &conn, const QString &member,
                                         const QString &user, const QString &fromKey,
                                         const QString &toKey, bool nameOrder, bool zeroHidden)
{
    // The order lists come from two fixed texts; nothing of the user's input becomes SQL.
    const QString order =
        nameOrder
            ? u"id, ssname, scode, cname, smccode, smscode, stname, stsize, stunit, stitem_stcode, "
              "smdate, smno"_s
            : u"id, scode, ssname, smccode, cname, smscode, stitem_stcode, stname, stsize, stunit, "
              "smdate, smno"_s;
    // A line's amount is its whole-won share of its statement, as the delivery lists and the
    // statement print show it, so that the column sums to their figure.
    return conn.query(
        u"select * from ("
        " select m.site_member_mid as id, m.site_scode as scode, ts.sname as ssname,"
        "  m.smccode, tc.cname, m.smscode, d.stitem_stcode, i.stname, i.stsize, i.stunit,"
        "  coalesce(d.sdupr, 0) as upr, coalesce(d.sdqty, 0) as nqty,"
        "  d.won as nkumk, m.smdate, m.smno, d.sdremark, d.sdsno"
        " from supmast m"_s
            + slipLinesWithShares(*slipKind(12), u"m"_s)
            + u"d join vw_tm_site ts on ts.tm_mid = m.site_member_mid and ts.tm_uid = $2"
              "  and ts.scode = m.site_scode and ts.tm_chk = '0'"
              " join meitem i on i.member_mid = m.site_member_mid"
              "  and i.stitem_stcode = d.stitem_stcode"
              " join vw_tm_customer tc on tc.tm_mid = m.site_member_mid and tc.tm_uid = $2"
              "  and tc.ccode = m.smccode and tc.tm_chk = '0'"
              " where m.site_member_mid = $1 and m.smdate || m.smno between $3 and $4"
              ") x where not $5 or nqty <> 0 or nkumk <> 0 order by "_s
            + order + u", sdsno"_s,
        {member, user, fromKey, toKey, zeroHidden});
}

}   // namespace korvo
