/*
 * Turns state codes and request keys into display words and builds the SQL text of the estimate
 * and statement lists. A ViwSlipKind holds the table and column names of one kind, and the query
 * builders put them into shared templates, so both kinds return the same aliases. Values such as
 * the member, period and customer stay named parameters that the caller binds. Nothing here runs a
 * query or keeps state apart from the two kind descriptions, which are built once.
 */
#include "stock/viwslip_rules.h"

#include "app/core/commproc.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString viwSlipStateWord(const QString &state)
{
    if (state == u"1"_s)
        return u"미확인"_s;
    if (state == u"0"_s)
        return u"확인"_s;
    if (state == u"4"_s)
        return u"메일"_s;
    return {};
}

QString viwSlipRequestText(const QString &basecode)
{
    if (basecode.isEmpty())
        return {};
    // The key is cut by position: "201103050012" becomes "2011.03.05(0012)". A shorter key does
    // not fail, because mid() past the end gives an empty piece, but the dots and brackets still
    // appear.
    return basecode.mid(0, 4) + u"."_s + basecode.mid(4, 2) + u"."_s + basecode.mid(6, 2) + u"("_s
           + basecode.mid(8, 4) + u")"_s;
}

QString viwSlipSendWord(int kind, const QString &state)
{
    const bool confirmed = state == u"0"_s;
    // Only "0" and "1" get past this point, so state "4", which has a word in viwSlipStateWord(),
    // gives an empty text here for every kind.
    if (!confirmed && state != u"1"_s)
        return {};
    switch (kind) {
    case 8:
        return confirmed ? u"견적확인"_s : u"견적전송"_s;
    case 12:
        return confirmed ? u"납품확인"_s : u"납품전송"_s;
    case 24:
        return confirmed ? u"업체확인"_s : u"업체전송"_s;
    default:
        return {};
    }
}

QString viwSlipExportName(const QString &title, const QString &fromText, const QString &toText,
                          const QString &tail)
{
    return title + u"("_s + fromText + u"-"_s + toText + u")"_s + tail;
}

QString viwSlipPartnerSiteSql()
{
    // The path runs from the customer's cno to the enter row with that eno, and from its
    // member_mid to the site. A customer without a matching enter row therefore yields no name.
    return u"select s.sname from site s, enter e, customer c where c.member_mid = :p_mid"
           " and c.ccode = :p_ccode and e.eno = c.cno and s.member_mid = e.member_mid"
           " and s.scode = :p_sccode"_s;
}

SqlValues viwSlipPartnerSiteValues(const QString &mid, const QString &ccode,
                                   const QString &siteCode)
{
    return {{u"p_mid"_s, mid}, {u"p_ccode"_s, ccode}, {u"p_sccode"_s, siteCode}};
}

namespace {

// Estimates leave warehouse and lineWarehouse empty, and the query builders test for that to drop
// the warehouse column and condition. A new kind has to set or leave both together.
ViwSlipKind viwSlipMake(int kind)
{
    ViwSlipKind k;
    k.kind = kind;
    if (kind == 8) {
        k.caption = u"견적서조회"_s;
        k.header = u"estmast"_s;
        k.lines = u"estdetail"_s;
        k.member = u"member_mid"_s;
        k.partnerMid = u"emfmid"_s;
        k.partnerSite = u"emfscode"_s;
        k.requestCaption = u"의뢰날짜(번호)"_s;
        k.lineMember = u"estmast_member_mid"_s;
        k.lineDate = u"estmast_emdate"_s;
        k.lineNumber = u"estmast_emno"_s;
    } else {
        k.caption = u"거래명세서조회"_s;
        k.header = u"supmast"_s;
        k.lines = u"supdetail"_s;
        k.member = u"site_member_mid"_s;
        k.partnerMid = u"smmid"_s;
        k.partnerSite = u"smscode"_s;
        k.warehouse = u"site_scode"_s;
        k.requestCaption = u"발주날짜(번호)"_s;
        k.lineMember = u"supmast_site_member_mid"_s;
        k.lineWarehouse = u"supmast_site_scode"_s;
        k.lineDate = u"supmast_smdate"_s;
        k.lineNumber = u"supmast_smno"_s;
    }
    // The header columns differ only in this prefix: "em" gives emdate, emno and emccode, "sm"
    // gives smdate, smno and smccode.
    const QString m = kind == 8 ? u"em"_s : u"sm"_s;
    k.date = m + u"date"_s;
    k.number = m + u"no"_s;
    k.customer = m + u"ccode"_s;
    k.kumk = m + u"kumk"_s;
    k.vat = m + u"vat"_s;
    k.tkumk = m + u"tkumk"_s;
    k.state = m + u"chk"_s;
    k.man = m + u"man"_s;
    k.place = m + u"place"_s;
    k.remark = m + u"refer1"_s;
    k.linePrefix = kind == 8 ? u"ed"_s : u"sd"_s;
    return k;
}

// The document columns and the three outer joins that every list of the kind shares.
QString viwSlipColumns(const ViwSlipKind &k)
{
    // The total as printed: the whole-won supply amount and tax added.
    QString sql = u"m.%1 mdate, m.%2 mno, m.%3 mccode, m.%4 mkumk, m.%5 mvat, %6 mtkumk,"
                  " m.%7 mscode, s.sname"_s.arg(k.date, k.number, k.customer, k.kumk, k.vat,
                                                wholeWonTotalSql(u"m."_s + k.kumk, u"m."_s + k.vat),
                                                k.partnerSite);
    // The text so far ends without a comma, so each added part brings its own in front.
    if (!k.warehouse.isEmpty())
        sql += u", m."_s + k.warehouse;
    sql += u", m.basecode, m.%1 a1, m.%2 a2, std.stdename a3, sts.stsename a4, m.%3 a5"_s.arg(
        k.man, k.place, k.remark);
    return sql;
}

QString viwSlipJoins(const ViwSlipKind &k)
{
    // Outer joins keep a document in the list when its stdelicon, stsetcon or site row is missing;
    // the joined names are then null. A site is matched by member and code together.
    return u" left join stdelicon std on m.stdelicon_stdecode = std.stdecode"
           " left join stsetcon sts on m.stsetcon_stsecode = sts.stsecode"
           " left join site s on m.%1 = s.member_mid and m.%2 = s.scode"_s.arg(k.partnerMid,
                                                                               k.partnerSite);
}

}   // namespace

const ViwSlipKind &viwSlipKind(int kind)
{
    // Local statics are built at the first call and live until the program ends, so callers may
    // keep the returned reference.
    static const ViwSlipKind estimates = viwSlipMake(8);
    static const ViwSlipKind statements = viwSlipMake(12);
    return kind == 8 ? estimates : statements;
}

QString viwSlipDateSql(const ViwSlipKind &k)
{
    // The inner select gives the columns their aliases and the outer one sorts by them. arg()
    // applies only to the last literal, so the column and join texts added before it are not
    // searched for placeholders.
    return u"select a.* from (select "_s + viwSlipColumns(k) + u", m."_s + k.state
           + u" mchk, c.cname from "_s + k.header + u" m"_s + viwSlipJoins(k)
           + u" join customer c on m.%1 = c.member_mid and m.%2 = c.ccode"
             " where m.%1 = :p_mid and m.%3 between :p_from and :p_to) a"
             " order by a.mdate, a.mno, a.cname"_s.arg(k.member, k.customer, k.date);
}

QString viwSlipCustomerSql(const ViwSlipKind &k)
{
    // The grouping reduces the period's documents to one row per customer: three statements of the
    // same customer give one entry.
    return u"select c.cname, m.%2 mccode, c.cman from %4 m, customer c"
           " where m.%1 = :p_mid and m.%3 between :p_from and :p_to"
           " and m.%1 = c.member_mid and m.%2 = c.ccode"
           " group by c.cname, m.%2, c.cman order by c.cname, mccode"_s.arg(k.member, k.customer,
                                                                            k.date, k.header);
}

QString viwSlipCustomerSlipsSql(const ViwSlipKind &k, bool bySite)
{
    // Both orders use the same three keys: bySite puts the site name first, otherwise it only
    // decides between equal dates and numbers.
    return u"select "_s + viwSlipColumns(k) + u", m."_s + k.state + u" mchk from "_s + k.header
           + u" m"_s + viwSlipJoins(k)
           + u" where m.%1 = :p_mid and m.%2 between :p_from and :p_to and m.%3 = :p_ccode"_s.arg(
               k.member, k.date, k.customer)
           + (bySite ? u" order by s.sname, mdate, mno"_s : u" order by mdate, mno, s.sname"_s);
}

QString viwSlipLinesSql(const ViwSlipKind &k)
{
    const QString d = k.linePrefix;
    QString sql =
        u"select s.stname, s.stsize, s.stunit, d.%1qty qty, d.%1upr upr, d.%1kumk kumk,"
        " d.%1icode icode, d.%1remark remark, d.%1brand brand, d.%1sno sno,"
        " d.stitem_stcode from %2 d, meitem s where d.%3 = :p_mid"_s.arg(d, k.lines, k.lineMember);
    // A statement's lines are keyed by warehouse as well as date and number, so its caller must
    // bind :p_scode. The estimate query has no such parameter.
    if (!k.lineWarehouse.isEmpty())
        sql += u" and d.%1 = :p_scode"_s.arg(k.lineWarehouse);
    // The item is looked up under the line's own member, since the item code is matched together
    // with it. This is an inner join, so a line whose item has no meitem row does not appear.
    sql += u" and d.%1 = :p_date and d.%2 = :p_no and d.%3 = s.member_mid"
           " and d.stitem_stcode = s.stitem_stcode order by sno"_s.arg(k.lineDate, k.lineNumber,
                                                                       k.lineMember);
    return sql;
}

}   // namespace korvo
