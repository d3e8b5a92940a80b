/*
 * Turns a report code and the choices of one run into the description of a master-data list:
 * title, order label, bound SQL and printed columns. The registered function of a code calls
 * masterListDef, which hands the run to the builder for that code. No query runs here; a column
 * finds its data by the field name in the select list, so an alias and its column have to change
 * together. The name-or-code choice drives both the printed label and the order by clause, which
 * must agree. Run values are bound as numbered parameters, in the order of the params list.
 */
#include "reports/listreport_master.h"

#include "reports/rptopt_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kMasterPriceMask = QStringLiteral("#,###.##");   // a zero price prints empty

QString masterOrderLabel(bool nameOrder)
{
    return nameOrder ? u"< 명칭순 >"_s : u"< 코드순 >"_s;
}

// "지역번호-번호", or the number alone without an area code; at most 15 characters.
QString masterPhone(const QString &area, const QString &number)
{
    // Returns an SQL expression, not a phone number. Both arguments are column names of the table
    // aliased v and are pasted in as they stand, so they must be fixed names, not input. An area
    // '02' with number '1234567' gives '02-1234567', and with a null number '02-'. The inner
    // coalesce matters because || with a null would turn the whole value into null.
    return u"left(case when coalesce(v."_s + area + u", '') = '' then coalesce(v."_s + number
           + u", '') else v."_s + area + u" || '-' || coalesce(v."_s + number + u", '') end, 15)"_s;
}

// The inner join on tm_customer keeps the customers that have a row with tm_chk '0' for this user;
// a customer without one is not listed. In name order the code follows the name, so customers of
// the same name keep a fixed order.
ListReportDef customerList(const ListRun &run)
{
    ListReportDef def;
    def.designTitle = u"건설사 정보"_s;
    def.orderLabel = masterOrderLabel(run.choices.nameOrder);
    // In the address, nullif turns a blank part into null and concat_ws skips nulls, so a missing
    // part leaves no stray space. A cgubn other than '0' or '1' prints empty.
    def.query.sql =
        u"select v.member_mid, v.ccode, case v.cgubn when '0' then '법인' when '1' then '개인'"
        " else '' end as cgubn, v.cno, v.cname, v.cowner, v.cman, v.cstatus, "_s
        + masterPhone(u"ddd_ddno"_s, u"ctel"_s) + u" as tel, v.citem, "_s
        + masterPhone(u"ddd_ddno_cfax"_s, u"cfax"_s)
        + u" as fax, left(concat_ws(' ', nullif(trim(v.czipcode), ''), nullif(trim(v.caddr1), ''),"
          " nullif(trim(v.caddr2), ''), nullif(trim(v.caddr3), '')), 130) as addr, v.cemail, v.curl,"
          " v.cdate from customer v join tm_customer t on t.tm_mid = v.member_mid"
          " and t.ccode = v.ccode and t.tm_uid = $2 and t.tm_chk = '0'"
          " where v.member_mid = $1 order by "_s
        + (run.choices.nameOrder ? u"v.cname, v.ccode"_s : u"v.ccode"_s);
    def.query.params = {run.memberId, run.userId};
    // The widths of the two lines have to match block by block: 80 + 80 for the two names stands
    // above 160 for cstatus, and 120 above 120. A line adds up to 1025.
    def.columns = {
        ListColumn::text(u"거래처\n코드"_s, u"ccode"_s, 50).onLines(0, 2),
        ListColumn::text(u"구분"_s, u"cgubn"_s, 40).onLines(0, 2),
        ListColumn::text(u"거 래 처 명"_s, u"cname"_s, 170),
        ListColumn::text(u"사업자/주민등록번호"_s, u"cno"_s, 170).onLine(1),
        ListColumn::text(u"대표자명"_s, u"cowner"_s, 80),
        ListColumn::text(u"담당자명"_s, u"cman"_s, 80),
        ListColumn::text(u"업    태"_s, u"cstatus"_s, 160).onLine(1),
        ListColumn::text(u"전화번호"_s, u"tel"_s, 120),
        ListColumn::text(u"종    목"_s, u"citem"_s, 120).onLine(1),
        ListColumn::text(u"팩스번호"_s, u"fax"_s, 120),
        ListColumn::text(u"E-mail"_s, u"cemail"_s, 120).onLine(1),
        ListColumn::text(u"주          소"_s, u"addr"_s, 290),
        ListColumn::text(u"홈페이지 주소"_s, u"curl"_s, 290).onLine(1),
        ListColumn::text(u"등록일자"_s, u"cdate"_s, 75).onLines(0, 2),
    };
    return def;
}

// The name condition of the price lists: the search text found anywhere in the name, "%" and
// "_" in it meaning themselves; an empty text keeps every material with a name.
QString masterNameCondition()
{
    // The pattern has to be the second bound value in any query that uses this text, and the
    // material table must be aliased m. A null name matches no pattern, so such a material drops
    // out.
    return u" and m.stname like $2"_s;
}

// Unlike sevenPriceList, this list ignores the classes ticked by the user. The inner join on item
// leaves out a material whose class code has no item row. A null price becomes 0, which the mask
// then prints empty.
ListReportDef priceList(const ListRun &run)
{
    ListReportDef def;
    def.designTitle = u"자재단가표"_s;
    def.orientation = QPageLayout::Portrait;
    def.orderLabel = masterOrderLabel(run.choices.nameOrder);
    const QString text = run.choices.searchText;
    def.query.sql =
        u"select m.member_mid as id, m.stitem_stcode as stcode, m.stname, m.stsize,"
        " m.stunit, i.iname, coalesce(m.mesupr, 0) as supr,"
        " coalesce(m.mepupr, 0) as pupr from meitem m join item i"
        " on i.member_mid = m.member_mid and i.icode = m.meicode"
        " where m.member_mid = $1"_s
        + masterNameCondition() + u" order by "_s
        + (run.choices.nameOrder ? u"m.stname, m.stsize, m.stitem_stcode"_s : u"m.stitem_stcode"_s);
    // The search text goes through rptLikeContains to become a like pattern; bound raw, it would
    // match whole names instead of parts of them.
    def.query.params = {run.memberId, rptLikeContains(text)};
    def.columns = {
        ListColumn::text(u"품     명"_s, u"stname"_s, 220),
        ListColumn::text(u"규 격"_s, u"stsize"_s, 150),
        ListColumn::text(u"단위"_s, u"stunit"_s, 50),
        ListColumn::text(u"비 목 명"_s, u"iname"_s, 116),
        ListColumn::number(u"기준단가"_s, u"supr"_s, 80, kMasterPriceMask),
        ListColumn::number(u"공시단가"_s, u"pupr"_s, 80, kMasterPriceMask),
    };
    return def;
}

// Limits the materials to classes with a tm_item row of tm_chk '0' for the user. As that join
// already decides what is listed, item is left-joined merely for the class name, and a class
// missing there still prints its materials.
ListReportDef sevenPriceList(const ListRun &run)
{
    ListReportDef def;
    def.designTitle = u"자재단가표"_s;
    def.orderLabel = masterOrderLabel(run.choices.nameOrder);
    const QString text = run.choices.searchText;
    def.query.sql = u"select m.member_mid as id, m.stitem_stcode as stcode, m.stname, m.stsize,"
                    " m.stunit, it.iname, coalesce(m.mesupr, 0) as supr,"
                    " coalesce(m.mepupr, 0) as pupr, coalesce(m.meupr1, 0) as meupr1,"
                    " coalesce(m.meupr2, 0) as meupr2, coalesce(m.meupr3, 0) as meupr3,"
                    " coalesce(m.meupr4, 0) as meupr4, coalesce(m.meupr5, 0) as meupr5,"
                    " coalesce(m.meupr6, 0) as meupr6 from meitem m"
                    " join tm_item t on t.tm_mid = m.member_mid and t.icode = m.meicode"
                    " and t.tm_uid = $3 and t.tm_chk = '0'"
                    " left join item it on it.member_mid = m.member_mid and it.icode = m.meicode"
                    " where m.member_mid = $1"_s
                    + masterNameCondition() + u" order by "_s
                    + (run.choices.nameOrder ? u"m.stname, m.stsize, m.stunit, m.stitem_stcode"_s
                                             : u"m.stitem_stcode"_s);
    // The user comes third here, not second as in customerList, because masterNameCondition claims
    // $2.
    def.query.params = {run.memberId, rptLikeContains(text), run.userId};
    def.columns = {
        ListColumn::text(u"품     명"_s, u"stname"_s, 200),
        ListColumn::text(u"규 격"_s, u"stsize"_s, 130),
        ListColumn::text(u"단위"_s, u"stunit"_s, 45),
        ListColumn::text(u"비 목 명"_s, u"iname"_s, 90),
    };
    // Two parallel lists: the field at an index belongs to the default caption at the same index,
    // so an entry must be added to or removed from both.
    static const QStringList prices{u"supr"_s,   u"pupr"_s,   u"meupr1"_s, u"meupr2"_s,
                                    u"meupr3"_s, u"meupr4"_s, u"meupr5"_s};
    static const QStringList defaults{u"표준단가"_s, u"공시단가"_s, u"단가1"_s, u"단가2"_s,
                                      u"단가3"_s,    u"단가4"_s,    u"단가5"_s};
    // Reads uprNames at 0 to 6, so the run must supply at least seven names. A name that is blank
    // after trimming falls back to the default: at k = 2 an empty name gives the caption "단가1"
    // over meupr1. The seven columns of 80 and the 465 before them make 1025.
    for (int k = 0; k < prices.size(); ++k) {
        const QString name = run.uprNames[size_t(k)].trimmed();
        def.columns.append(ListColumn::number(name.isEmpty() ? defaults[k] : name, prices[k], 80,
                                              kMasterPriceMask));
    }
    return def;
}

ListReportDef classList(const ListRun &run)
{
    ListReportDef def;
    def.designTitle = u"비목리스트"_s;
    def.orientation = QPageLayout::Portrait;
    def.orderLabel = masterOrderLabel(run.choices.nameOrder);
    def.query.sql = u"select v.* from item v join tm_item t on t.tm_mid = v.member_mid"
                    " and t.icode = v.icode and t.tm_uid = $2 and t.tm_chk = '0'"
                    " where v.member_mid = $1 order by "_s
                    + (run.choices.nameOrder ? u"v.iname, v.icode"_s : u"v.icode"_s);
    def.query.params = {run.memberId, run.userId};
    // The remark column names no field and fills the portrait width: 250 + 100 + 346 = 696, the
    // same sum as in priceList.
    def.columns = {
        ListColumn::text(u"비목명칭"_s, u"iname"_s, 250),
        ListColumn::text(u"비목코드"_s, u"icode"_s, 100),
        ListColumn::text(u"비 고"_s, {}, 346),
    };
    return def;
}

}   // namespace

ListReportDef masterListDef(const QString &code, const ListRun &run)
{
    if (code == u"Q101000")
        return customerList(run);
    if (code == u"Q102000")
        return priceList(run);
    if (code == u"Q102010")
        return sevenPriceList(run);
    // The last builder takes whatever code is left, so a newly registered code needs its own test
    // above or it would print the class list.
    return classList(run);
}

void registerMasterListReports()
{
    // The captions repeat the designTitle texts of the builders by hand; a changed title has to be
    // changed in both places.
    const QList<std::pair<QString, QString>> forms{
        {u"Q101000"_s, u"건설사 정보"_s},
        {u"Q102000"_s, u"자재단가표"_s},
        {u"Q102010"_s, u"자재단가표"_s},
        {u"Q103000"_s, u"비목리스트"_s},
    };
    // The init-capture copies the code into the function, so it does not depend on the local list,
    // which is gone once registration returns. It also avoids capturing a structured binding
    // directly, which C++17 does not allow.
    for (const auto &[code, caption] : forms)
        registerListReport(code, caption,
                           [code = code](const ListRun &run) { return masterListDef(code, run); });
}

}   // namespace korvo
