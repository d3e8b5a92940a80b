/*
 * Runs the statements for card groups, the cash book and after-service cases on the Connection it
 * is handed, keeping no state of its own. Each call returns the error of the first statement that
 * fails; otherwise it turns the text of the result into values. Saving or deleting a case opens a
 * WorkUnit and ends with its commit, so the steps count together. The functions whose names end in
 * Sql execute nothing: they return query text with named values such as :mid, which the caller has
 * to bind, while statements run here use $1, $2.
 */
#include "aids/aids_data.h"

#include "aids/cash_rules.h"
#include "platform/data/connection.h"
#include "platform/data/workunit.h"

using namespace Qt::StringLiterals;

namespace korvo {

// The number is drawn by the server function korvo_aid_seq, not worked out from the rows here. A
// result that is not an integer comes back as 0, because toInt() answers 0 when it cannot convert.
Result<int> aidNextSeq(Connection &member, const QString &table, const QString &key)
{
    auto r = member.query(u"select korvo_aid_seq($1, $2)"_s, {table, key});
    if (!r.ok())
        return r.error();
    return r->text(0, 0).toInt();
}

Result<QList<CardGroup>> cardGroups(Connection &member, const QString &memberId)
{
    // Kept in a variable because it runs twice when the member has no group yet. A null name is
    // read as empty text.
    const QString read = u"select bcgcode, coalesce(bcgname, '') from busigroup "
                         "where member_mid = $1 order by bcgcode"_s;
    auto r = member.query(read, {memberId});
    if (!r.ok())
        return r.error();
    // No rows means a member without groups. If another session adds group "00" in the meantime,
    // "on conflict do nothing" turns the clash into no insert instead of an error.
    if (r->rowCount() == 0) {
        auto made = member.exec(u"insert into busigroup (member_mid, bcgcode, bcgname) "
                                "values ($1, '00', '업무') on conflict do nothing"_s,
                                {memberId});
        if (!made.ok())
            return made.error();
        // Reading again returns what the table holds now, whichever session made the row.
        r = member.query(read, {memberId});
        if (!r.ok())
            return r.error();
    }
    QList<CardGroup> groups;
    for (int i = 0; i < r->rowCount(); ++i)
        groups.append({r->text(i, 0), r->text(i, 1)});
    return groups;
}

Result<int> cardsInGroup(Connection &member, const QString &memberId, const QString &code)
{
    auto r = member.query(u"select count(*) from busicard where member_mid = $1 and bcgcode = $2"_s,
                          {memberId, code});
    if (!r.ok())
        return r.error();
    // count(*) yields one row even when nothing matches, so an empty group gives 0 here and not a
    // missing row.
    return r->text(0, 0).toInt();
}

Result<bool> cashSeedAccounts(Connection &member, const QString &memberId, const QString &kind)
{
    // Two parallel lists: names[i] belongs to codes[i]. They travel as '|'-joined text and unnest
    // pairs them again by position, so a '|' inside a seed's code or name would shift every later
    // pair.
    QStringList codes, names;
    for (const CashAccountSeed &seed : cashAccountSeeds(kind)) {
        codes.append(seed.code);
        names.append(seed.name);
    }
    // A kind without seeds answers false before any statement is sent.
    if (codes.isEmpty())
        return false;
    // One statement: the seeds go in only while the kind has no account at all.
    auto r = member.exec(
        u"insert into cashitem (member_mid, cigubn, cicode, ciname) "
        "select $1::text, $2::text, s.code, s.name "
        "  from unnest(string_to_array($3, '|'), string_to_array($4, '|')) as s(code, name) "
        " where not exists (select 1 from cashitem where member_mid = $1::text "
        "                                            and cigubn = $2::text) "
        "on conflict do nothing"_s,
        {memberId, kind, codes.join(u'|'), names.join(u'|')});
    if (!r.ok())
        return r.error();
    // True only when rows went in: an expense kind with no account gets its 12 seeds, while a kind
    // that already has one account inserts nothing and gives false.
    return r.value() > 0;
}

// The comparison is strict, so bookings on the day `from` itself are left to cashPeriod, whose
// range includes both ends; together they count no booking twice. Dates compare as text, which
// works because "yyyymmdd" sorts in calendar order. The inner coalesce calls count a null amount
// as 0, the outer one gives 0 when there is no earlier booking.
Result<Decimal> cashCarried(Connection &member, const QString &memberId, const QString &from)
{
    auto r = member.query(u"select coalesce(sum(coalesce(ckumkin, 0) - coalesce(ckumkout, 0)), 0) "
                          "from cash where member_mid = $1 and cdate < $2"_s,
                          {memberId, from});
    if (!r.ok())
        return r.error();
    return Decimal::fromText(r->text(0, 0));
}

Result<QList<CashRow>> cashPeriod(Connection &member, const QString &memberId, const QString &from,
                                  const QString &to)
{
    // The left join keeps a booking whose account no longer exists, with an empty name. The
    // account is matched on kind as well as code, since the seeds use code "01" for both expense
    // and income; matching on code alone would list such a booking twice.
    auto r =
        member.query(u"select c.cdate, c.cseq, c.cgubn, c.cicode, coalesce(i.ciname, ''), "
                     "       coalesce(c.cbigo, ''), coalesce(c.cremark, ''), "
                     "       coalesce(c.ckumkin, 0), coalesce(c.ckumkout, 0) "
                     "  from cash c "
                     "  left join cashitem i on i.member_mid = c.member_mid and i.cigubn = c.cgubn "
                     "                      and i.cicode = c.cicode "
                     " where c.member_mid = $1 and c.cdate between $2 and $3 "
                     " order by c.cdate, c.cseq"_s,
                     {memberId, from, to});
    if (!r.ok())
        return r.error();
    QList<CashRow> rows;
    for (int i = 0; i < r->rowCount(); ++i) {
        CashRow row;
        row.cdate = r->text(i, 0).trimmed();
        row.cseq = r->text(i, 1).toInt();
        row.cgubn = r->text(i, 2);
        row.cicode = r->text(i, 3);
        row.ciname = r->text(i, 4);
        row.cbigo = r->text(i, 5);
        row.cremark = r->text(i, 6);
        row.in = Decimal::fromText(r->text(i, 7));
        row.out = Decimal::fromText(r->text(i, 8));
        rows.append(row);
    }
    return rows;
}

// The site name comes from a lateral subquery with limit 1, so a case stays one row even if
// several sites match, and "on true" keeps cases with no site. The customer join is an inner one:
// a case whose asccode has no customer row is not listed.
QString asMonthSql(AsFilter filter)
{
    QString sql = u"select a.member_mid, a.assyyyy, a.assday, a.asseq, a.asccode, a.asscode, "
                  "a.asman, a.asrela, a.asgubn, a.ascman, a.aschp1, a.aschp2, a.aschp3, "
                  "a.asctel, a.aseman, a.asend, a.asedate, c.cname, "
                  "coalesce(st.sname, '')::varchar(40) as sname "
                  "from asmgnt a "
                  "join customer c on c.member_mid = a.member_mid and c.ccode = a.asccode "
                  "left join lateral (select s.sname from site s "
                  "                     join enter e on e.member_mid = s.member_mid "
                  "                    where e.eno = c.cno and s.scode = a.asscode limit 1) st "
                  "       on true "
                  "where a.member_mid = :mid and a.assyyyy = :ym "_s;
    // AsFilter::All adds no condition. The fragments end in a blank so that the next one, or the
    // order by, can follow directly.
    if (filter == AsFilter::Open)
        sql += u"and a.asend = 0 "_s;
    else if (filter == AsFilter::Done)
        sql += u"and a.asend = 1 "_s;
    return sql + u"order by a.assyyyy, a.assday, a.asseq"_s;
}

// basecode carries both date and number: "202403150007" gives odate "20240315" and ono "0007", and
// its first six characters, "202403", are compared with the months. The coalesce on omchk matters,
// because null "not in" a list is null in SQL and would drop those orders. Customers are matched
// under site_member_mid, but sites under ommid.
QString asOrderLookupSql()
{
    return u"select substr(o.basecode, 1, 8) as odate, substr(o.basecode, 9, 4) as ono, "
           "o.omman, o.basecode, c.cname, c.ddd_ddno, c.ctel, c.csmshp, c.ccode, "
           "coalesce(s.sname, '') as sname, o.omscode as scode "
           "from ord2mast o "
           "join customer c on c.member_mid = o.site_member_mid and c.ccode = o.omccode "
           "left join site s on s.member_mid = o.ommid and s.scode = o.omscode "
           "where o.site_member_mid = :p_mid "
           "and substr(o.basecode, 1, 6) between :p_from and :p_to "
           "and coalesce(o.omchk, '') not in ('1', '6') and coalesce(o.basecode, '') <> '' "
           "order by o.basecode desc, c.cname, s.sname"_s;
}

// There is no order by, so the caller cannot count on any order of the rows.
QString asCustomerLookupSql()
{
    return u"select cname, ccode, cno, cman, ddd_ddno, ctel, csmshp from customer "
           "where member_mid = :p_mid"_s;
}

namespace {

// Inserts the memo or replaces the one stored under the same case and gubn. An empty memo is
// written too, which is how clearing the text in the window reaches the server. It opens no work
// unit and relies on the one of asSaveCase.
Result<void> asWriteMemo(Connection &member, const QString &memberId, const AsKey &key,
                         const QString &gubn, const QString &memo)
{
    auto r = member.exec(
        u"insert into asmgntmemo (member_mid, asmsyyyy, asmsday, asmseq, asmgubn, asmemo) "
        "values ($1, $2, $3, $4, $5, $6) "
        "on conflict (member_mid, asmsyyyy, asmsday, asmseq, asmgubn) "
        "do update set asmemo = excluded.asmemo"_s,
        {memberId, key.month, key.day, key.seq, gubn, memo});
    if (!r.ok())
        return r.error();
    return {};
}

// Turns empty text into an invalid QVariant, Qt's form of a null value, so that optional columns
// do not collect empty strings. Text made only of blanks is not empty and passes unchanged.
QVariant asNullable(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}   // namespace

// Runs in a fixed order: move the stored case if its day changed, write the case, write both
// memos, commit. Any failure returns before commit().
Result<void> asSaveCase(Connection &member, const QString &memberId, const AsCase &c, int storedDay,
                        const QString &receptionMemo, const QString &processMemo)
{
    WorkUnit unit(member);
    // The day is part of the key, so without the move the insert below would create a second case
    // and leave the old one behind. With storedDay 5 and key.day 7, the case first moves to day 7,
    // then the insert meets it there and updates it. A new case (0) or an unchanged day skips this
    // step.
    if (storedDay > 0 && storedDay != c.key.day) {
        auto moved = member.query(u"select korvo_as_move_day($1, $2, $3, $4)"_s,
                                  {c.key.month, storedDay, c.key.seq, c.key.day});
        if (!moved.ok())
            return moved.error();
    }
    // One statement serves new and stored cases: the key columns decide between insert and update.
    // A column added to the insert must also go into the update list, or changes to it would be
    // lost on stored cases.
    auto written = member.exec(
        u"insert into asmgnt (member_mid, assyyyy, assday, asseq, asccode, asscode, asman, "
        "asrela, asgubn, ascman, aschp1, aschp2, aschp3, asctel, aseman, asend, asedate) "
        "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17) "
        "on conflict (member_mid, assyyyy, assday, asseq) do update set "
        "asccode = excluded.asccode, asscode = excluded.asscode, asman = excluded.asman, "
        "asrela = excluded.asrela, asgubn = excluded.asgubn, ascman = excluded.ascman, "
        "aschp1 = excluded.aschp1, aschp2 = excluded.aschp2, aschp3 = excluded.aschp3, "
        "asctel = excluded.asctel, aseman = excluded.aseman, asend = excluded.asend, "
        "asedate = excluded.asedate"_s,
        {memberId, c.key.month, c.key.day, c.key.seq, asNullable(c.asccode), asNullable(c.asscode),
         asNullable(c.asman), asNullable(c.asrela), c.asgubn, asNullable(c.ascman),
         asNullable(c.aschp1), asNullable(c.aschp2), asNullable(c.aschp3), asNullable(c.asctel),
         asNullable(c.aseman), c.asend, asNullable(c.asedate)});
    if (!written.ok())
        return written.error();
    // Both memos use c.key, the day after the move, so they land on the case just written.
    if (auto s = asWriteMemo(member, memberId, c.key, u"S"_s, receptionMemo); !s.ok())
        return s;
    if (auto e = asWriteMemo(member, memberId, c.key, u"E"_s, processMemo); !e.ok())
        return e;
    return unit.commit();
}

// Only month, day and sequence go to korvo_as_delete; unlike asSaveCase, this call has no member
// id to pass.
Result<void> asDeleteCase(Connection &member, const AsKey &key)
{
    WorkUnit unit(member);
    auto r = member.query(u"select korvo_as_delete($1, $2, $3)"_s, {key.month, key.day, key.seq});
    if (!r.ok())
        return r.error();
    return unit.commit();
}

Result<QString> asMemo(Connection &member, const QString &memberId, const AsKey &key,
                       const QString &gubn)
{
    auto r = member.query(u"select coalesce(asmemo, '') from asmgntmemo where member_mid = $1 "
                          "and asmsyyyy = $2 and asmsday = $3 and asmseq = $4 and asmgubn = $5"_s,
                          {memberId, key.month, key.day, key.seq, gubn});
    if (!r.ok())
        return r.error();
    // No memo row and an empty memo look the same to the caller: both give empty text.
    return r->rowCount() > 0 ? r->text(0, 0) : QString();
}

Result<QString> asSiteCopy(Connection &member, const QString &ccode, const QString &scode)
{
    auto r = member.query(u"select korvo_as_site_copy($1, $2)"_s, {ccode, scode});
    if (!r.ok())
        return r.error();
    return r->text(0, 0);
}

namespace {

// The common head of both view lists, so their columns cannot drift apart. It ends inside the
// where clause, ready for further "and" parts. Month "202403" with day 5 becomes asdate
// "2024.03.05"; the padding to two digits lets asdate sort correctly as text. The mobile number
// stays empty unless its first part is filled. The words for asgubn repeat those of asKindNames
// and have to change with them.
QString asRangeSelect()
{
    return u"select a.member_mid, a.assyyyy, a.assday, a.asseq, a.asccode, a.asscode, "
           "a.asman, a.asrela, a.asgubn, a.ascman, a.asctel, a.aseman, a.asend, a.asedate, "
           "c.cno, c.cname, coalesce(st.sname, '')::varchar(40) as sname, "
           "(substr(a.assyyyy, 1, 4) || '.' || substr(a.assyyyy, 5, 2) || '.' "
           "  || lpad(a.assday::text, 2, '0'))::varchar(10) as asdate, "
           "(case when coalesce(trim(a.aschp1), '') <> '' then a.aschp1 || '-' "
           "  || coalesce(a.aschp2, '') || '-' || coalesce(a.aschp3, '') else '' end)"
           "  ::varchar(13) as aschp, "
           "(case when a.asend = 1 then '완료' else ' ' end)::varchar(4) as endname, "
           "(case a.asgubn when 0 then '오배송' when 1 then '하자' when 2 then '교환' "
           "  when 3 then '반품' when 4 then 'A/S' else '기타' end)::varchar(6) as guname "
           "from asmgnt a "
           "join customer c on c.member_mid = a.member_mid and c.ccode = a.asccode "
           "left join lateral (select s.sname from site s "
           "                     join enter e on e.member_mid = s.member_mid "
           "                    where e.eno = c.cno and s.scode = a.asscode limit 1) st on true "
           "where a.member_mid = :mid and a.assyyyy between :from and :to "_s;
}

// The same conditions as in asMonthSql; All gives empty text, which leaves the query as it is.
QString asFilterSql(AsFilter filter)
{
    if (filter == AsFilter::Open)
        return u"and a.asend = 0 "_s;
    if (filter == AsFilter::Done)
        return u"and a.asend = 1 "_s;
    return {};
}

}   // namespace

// Sorts by the computed asdate, so cases run by calendar day across the months of the range.
QString asRangeSql(AsFilter filter)
{
    return asRangeSelect() + asFilterSql(filter) + u"order by asdate, a.asseq, sname"_s;
}

// The group by reduces a customer with several cases to one row. It takes no filter, so a customer
// whose cases are all done is listed even while the case list shows open ones only.
QString asRangeCustomersSql()
{
    return u"select c.cname, c.ccode from customer c "
           "join asmgnt a on a.member_mid = c.member_mid and a.asccode = c.ccode "
           "where a.member_mid = :mid and a.assyyyy between :from and :to "
           "group by c.cname, c.ccode order by c.cname, c.ccode"_s;
}

// The customer condition and the filter both have to come before the order by. Sorting by site
// name first keeps the cases of one site together.
QString asRangeCustomerCasesSql(AsFilter filter)
{
    return asRangeSelect() + u"and a.asccode = :ccode "_s + asFilterSql(filter)
           + u"order by sname, asdate, a.asseq"_s;
}

}   // namespace korvo
