/*
 * Builds the SQL and the printed layout of the sales lists: delivery totals, delivery lines,
 * customer totals and yearly amounts, each with or without a break per warehouse. salesListDef
 * reads the kind from the start of the code and the warehouse setting from its last character. The
 * two delivery lists share their joins, groups and warehouse order through helpers; the other two
 * compose their own queries. Throughout, $1 is the member and $2 the user whose ticked customers
 * and warehouses limit the rows. The order by clause begins with the group keys or their names,
 * which keeps the rows of a group together.
 */
#include "reports/listreport_sales.h"

#include "reports/lineshares.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kSalesWarehouseFooter = QStringLiteral("[ 창 고 계 ]");
const QString kSalesTotal = QStringLiteral("[ 합    계 ]");
const QString kSalesGroupFooter = QStringLiteral("[    계    ]");
// The customer totals and yearly lists per warehouse close each warehouse with "[ 합    계 ]"
// and the report with "[    계    ]".
const QString kSalesWarehouseTotal = kSalesTotal;
// Like kSalesWarehouseTotal, a copy of a constant above, so it has to stay below its original:
// constants of one source file are initialised in the order they are written.
const QString kSalesWarehouseSummary = kSalesGroupFooter;
const QString kSalesMonth = QStringLiteral("월            계");
const QString kSalesCumulated = QStringLiteral("누            계");

// Statements and their lines, each line with its whole-won share of its statement (sd.won),
// the customer chosen by the user ($2), the builder's site and, per warehouse, the warehouse
// chosen by the user.
QString salesLineFrom(bool perWarehouse)
{
    // The text from slipLinesWithShares is followed directly by the alias sd, so it must end where
    // an alias can stand. The result of slipKind(12) is dereferenced at once and so must not be
    // null. Customer and material are inner joins: a line without a ticked customer or a meitem
    // row is not counted. The builder's site is a left join, so a statement without a known site
    // stays in.
    QString from = u" from supmast sm"_s + slipLinesWithShares(*slipKind(12), u"sm"_s)
                   + u"sd join vw_tm_customer tm on tm.tm_mid = sm.site_member_mid"
                     " and tm.ccode = sm.smccode and tm.tm_uid = $2 and tm.tm_chk = '0'"
                     " join meitem me on me.member_mid = sd.supmast_site_member_mid"
                     " and me.stitem_stcode = sd.stitem_stcode"
                     " left join site s on s.member_mid = sm.smmid and s.scode = sm.smscode"_s;
    // Being an inner join, this drops statements of warehouses the user has not ticked; without it
    // the list covers them whatever the ticks. The callers must then also select and group
    // sv.sname.
    if (perWarehouse)
        from += u" join vw_tm_site sv on sv.tm_mid = sm.site_member_mid"
                " and sv.scode = sm.site_scode and sv.tm_uid = $2 and sv.tm_chk = '0'"_s;
    return from;
}

QList<ListHeadLine> salesHeadLines(bool perWarehouse, bool customerLines,
                                   const QString &warehouseField)
{
    QList<ListHeadLine> lines;
    lines.append(perWarehouse ? ListHeadLine{u"창    고 :"_s, warehouseField, {}}
                              : ListHeadLine{u"창    고 :"_s, {}, u"전 체"_s});
    // The slip lists start a new page per customer and site, so these fields hold for the whole
    // page. The customer totals print many customers on a page and pass false.
    if (customerLines) {
        lines.append({u"거 래 처 :"_s, u"cname"_s, {}});
        lines.append({u"현    장 :"_s, u"sname"_s, {}});
    }
    return lines;
}

// The breaks of the delivery lists: per warehouse first (variant 1), then customer and site,
// each on a new page.
QList<ListGroup> salesCustomerGroups(bool perWarehouse)
{
    QList<ListGroup> groups;
    QStringList keys{u"id"_s};
    if (perWarehouse) {
        keys << u"scode"_s;
        groups.append({keys, true, kSalesWarehouseFooter});
    }
    // Customer and site form one break, so a change of either closes the group: a customer with
    // two sites gets two groups and two subtotals. Here scode is the warehouse and scode1 the
    // builder's site. The outer keys are repeated so that a customer found in two warehouses is
    // split between them.
    groups.append({keys + QStringList{u"smccode"_s, u"scode1"_s}, true, kSalesGroupFooter});
    return groups;
}

QString salesWarehouseOrder(bool perWarehouse, bool nameOrder)
{
    // Without the warehouse break the queries select neither scode nor ssname, so sorting by them
    // would fail. With it, name and code are both listed, since two warehouses of the same name
    // would otherwise mix their rows. The text ends in a comma, so the caller must append further
    // sort fields.
    if (!perWarehouse)
        return u"id, "_s;
    return nameOrder ? u"id, ssname, scode, "_s : u"id, scode, ssname, "_s;
}

ListReportDef deliveryTotals(const ListRun &run, bool perWarehouse)
{
    ListReportDef def;
    def.designTitle = u"거래처별 납품집계"_s;
    const bool byName = run.choices.nameOrder;
    // 월계: lines from the start of the period; 누계: every line up to its end. Amounts are the
    // lines' whole-won shares, so that a statement counts at its printed figure.
    QString sql = u"select sm.site_member_mid as id, sm.smccode, tm.cname,"
                  " sm.smscode as scode1, coalesce(s.sname, sm.smscode, '') as sname,"
                  " sd.stitem_stcode as stcode, me.stname, me.stsize, me.stunit,"
                  " coalesce(max(me.mesupr), 0) as upr,"
                  " coalesce(sum(sd.sdqty) filter (where sm.smdate || sm.smno >= $3), 0) as qty,"
                  " coalesce(sum(sd.won) filter (where sm.smdate || sm.smno >= $3), 0) as kumk,"
                  " coalesce(sum(sd.sdqty), 0) as nqty, coalesce(sum(sd.won), 0) as nkumk"_s;
    // Three places depend on the warehouse flag and must agree: these selected fields, the join in
    // salesLineFrom and the group by further down. The pieces are appended in the order of the SQL
    // clauses.
    if (perWarehouse)
        sql += u", sm.site_scode as scode, sv.sname as ssname"_s;
    sql += salesLineFrom(perWarehouse);
    // The where clause has no lower bound, because the cumulated figures need earlier lines; the
    // filters in the select list apply $3 to the period figures. With a period of March, a January
    // line adds to nqty and nkumk but not to qty and kumk. Date and number are compared as one
    // text, which sorts rightly as long as the numbers have equal width.
    sql += u" where sm.site_member_mid = $1 and sm.smdate || sm.smno <= $4"
           " group by sm.site_member_mid, sm.smccode, tm.cname, sm.smscode, s.sname,"
           " sd.stitem_stcode, me.stname, me.stsize, me.stunit"_s;
    if (perWarehouse)
        sql += u", sm.site_scode, sv.sname"_s;
    // These bare names are the output names of the select list, so sname sorts by the printed
    // value, including its fallback to the site code. Codes follow names, and names follow codes,
    // to settle ties without splitting a group.
    sql += u" order by "_s + salesWarehouseOrder(perWarehouse, byName)
           + (byName ? u"cname, smccode, sname, scode1, stname, stsize, stunit, stcode"_s
                     : u"smccode, cname, scode1, sname, stcode, stname, stsize, stunit"_s);
    def.query = {sql, {run.memberId, run.userId, run.fromKey(), run.toKey()}};
    def.columns = {
        ListColumn::text(u"품    명"_s, u"stname"_s, 230),
        ListColumn::text(u"규    격"_s, u"stsize"_s, 150),
        ListColumn::text(u"단위"_s, u"stunit"_s, 50),
        ListColumn::number(u"단  가"_s, u"upr"_s, 90, kListAmountMask),
        ListColumn::number(u"수량"_s, u"qty"_s, 85, kListQtyMask).sum().under(kSalesMonth),
        ListColumn::number(u"금액"_s, u"kumk"_s, 110, kListAmountMask).sum().under(kSalesMonth),
        ListColumn::number(u"수량"_s, u"nqty"_s, 85, kListQtyMask).sum().under(kSalesCumulated),
        ListColumn::number(u"금액"_s, u"nkumk"_s, 110, kListAmountMask)
            .sum()
            .under(kSalesCumulated),
        ListColumn::text(u"비 고"_s, {}, 115),
    };
    def.groups = salesCustomerGroups(perWarehouse);
    def.summaryCaption = kSalesTotal;
    def.headLines = salesHeadLines(perWarehouse, true, u"ssname"_s);
    def.period = ListPeriod::KeysWithNumbers;
    // The period figures alone are tested, so a material delivered before the period but not in it
    // counts as a zero row, although its cumulated figures are not zero.
    def.zeroFields = {u"qty"_s, u"kumk"_s};
    return def;
}

// Lists single statement lines instead of sums, so the price is the one on the line (sdupr), where
// deliveryTotals shows the price of the material (mesupr).
ListReportDef deliveryLines(const ListRun &run, bool perWarehouse)
{
    ListReportDef def;
    def.designTitle = u"거래처별 납품현황"_s;
    const bool byName = run.choices.nameOrder;
    QString sql =
        u"select sm.site_member_mid as id, sm.smccode, tm.cname,"
        " sm.smscode as scode1, coalesce(s.sname, sm.smscode, '') as sname, sm.smdate, sm.smno,"
        " coalesce(sd.sdqty, 0) as nqty, sd.won as nkumk, sd.sdremark,"
        " sd.stitem_stcode as stcode, me.stname, me.stsize, me.stunit,"
        " coalesce(sd.sdupr, 0) as upr"_s;
    if (perWarehouse)
        sql += u", sm.site_scode as scode, sv.sname as ssname"_s;
    sql += salesLineFrom(perWarehouse);
    // Both ends of the period are included. No cumulated figures are printed here, so earlier
    // lines can be cut off in the where clause.
    sql += u" where sm.site_member_mid = $1 and sm.smdate || sm.smno between $3 and $4"_s;
    const QString customer =
        byName ? u"cname, smccode, sname, scode1, "_s : u"smccode, cname, scode1, sname, "_s;
    const QString material =
        byName ? u"stname, stsize, stunit, stcode"_s : u"stcode, stname, stsize, stunit"_s;
    const QString dates = u"smdate, smno"_s;
    // Warehouse and customer come first in either case, because the groups break on them;
    // materialsFirst swaps just the material and date blocks behind them. With it on, the
    // deliveries of one material stand together by date; with it off, the lines of one statement
    // do. The line number sdsno settles what is left.
    sql += u" order by "_s + salesWarehouseOrder(perWarehouse, byName) + customer
           + (run.choices.materialsFirst ? material + u", "_s + dates : dates + u", "_s + material)
           + u", sd.sdsno"_s;
    def.query = {sql, {run.memberId, run.userId, run.fromKey(), run.toKey()}};
    def.columns = {
        ListColumn::text(u"품    명"_s, u"stname"_s, 210),
        ListColumn::text(u"규    격"_s, u"stsize"_s, 140),
        ListColumn::text(u"단위"_s, u"stunit"_s, 45),
        ListColumn::text(u"일  자"_s, u"smdate"_s, 80).edited(u"!9999.99.99;0; "_s),
        ListColumn::text(u"번호"_s, u"smno"_s, 45),
        ListColumn::number(u"수량"_s, u"nqty"_s, 95, kListQtyMask).sum(),
        // The unit price of a subtotal would be a sum of prices: it stays empty.
        ListColumn::number(u"단가"_s, u"upr"_s, 90, kListAmountMask),
        ListColumn::number(u"금액"_s, u"nkumk"_s, 120, kListAmountMask).sum(),
        ListColumn::text(u"비 고"_s, u"sdremark"_s, 200),
    };
    def.groups = salesCustomerGroups(perWarehouse);
    def.summaryCaption = kSalesTotal;
    def.headLines = salesHeadLines(perWarehouse, true, u"ssname"_s);
    def.period = ListPeriod::KeysWithNumbers;
    def.zeroFields = {u"nqty"_s, u"nkumk"_s};
    return def;
}

ListReportDef customerTotals(const ListRun &run, bool perWarehouse)
{
    ListReportDef def;
    def.designTitle = u"거래처별 납품집계"_s;
    const bool byName = run.choices.nameOrder;
    // Both forms give the warehouse name and drop a row whose warehouse is not found. The
    // per-warehouse form goes through the user's ticks, while the other takes any site of the
    // member.
    const QString warehouseJoin =
        perWarehouse ? u" join vw_tm_site w on w.tm_mid = s.cudtmid and w.scode = s.cudtscode"
                       " and w.tm_uid = $2 and w.tm_chk = '0'"_s
                     : u" join site w on w.member_mid = s.cudtmid and w.scode = s.cudtscode"_s;
    QString sql = u"select su.cudtccode as ccode, c.cname,"_s;
    if (perWarehouse)
        sql += u" su.cudtscode as scode, su.sname,"_s;
    // The text "$1" and "$4" handed to slipTotalLines are parameter references, not values, so
    // they must match the params list below. The inner select stops at the end date and the
    // filters then pick the period: for March, a January slip goes into nqty and nkumk, and a
    // March slip into all four figures.
    sql += u" coalesce(sum(su.cudt12qty) filter (where su.cudtdate >= $3), 0) as qty,"
           " coalesce(sum(su.cudt12kumk) filter (where su.cudtdate >= $3), 0) as kumk,"
           " coalesce(sum(su.cudt12qty), 0) as nqty, coalesce(sum(su.cudt12kumk), 0) as nkumk"
           " from (select s.cudtmid, s.cudtdate, s.cudtscode, w.sname, s.cudtccode,"
           " s.qty as cudt12qty, s.kumk as cudt12kumk from ("_s
           + slipTotalLines(*slipKind(12), u"$1"_s, u"$4"_s) + u") s"_s + warehouseJoin
           + u" where s.cudtmid = $1 and s.cudtdate <= $4) su"
             " join vw_tm_customer c on c.tm_mid = su.cudtmid and c.ccode = su.cudtccode"
             " and c.tm_uid = $2 and c.tm_chk = '0' group by "_s
           + (perWarehouse ? u"su.cudtscode, su.sname, "_s : QString())
           + u"su.cudtccode, c.cname order by "_s;
    if (perWarehouse)
        sql += byName ? u"su.sname, su.cudtscode, "_s : u"su.cudtscode, su.sname, "_s;
    sql += byName ? u"c.cname, su.cudtccode"_s : u"su.cudtccode, c.cname"_s;
    // Plain dates are bound here, not the date-and-number keys of the delivery lists, because the
    // query compares cudtdate alone. DatesOnly below goes with this.
    def.query = {sql, {run.memberId, run.userId, run.fromDate(), run.toDate()}};
    def.columns = {
        ListColumn::text(u"거 래 처 명"_s, u"cname"_s, 300),
        ListColumn::number(u"수량"_s, u"qty"_s, 110, kListQtyMask).sum().under(kSalesMonth),
        ListColumn::number(u"금액"_s, u"kumk"_s, 140, kListAmountMask).sum().under(kSalesMonth),
        ListColumn::number(u"수량"_s, u"nqty"_s, 110, kListQtyMask).sum().under(kSalesCumulated),
        ListColumn::number(u"금액"_s, u"nkumk"_s, 140, kListAmountMask)
            .sum()
            .under(kSalesCumulated),
        ListColumn::text(u"비 고"_s, {}, 200),
    };
    if (perWarehouse)
        def.groups = {{{u"scode"_s}, true, kSalesWarehouseTotal}};
    // When the warehouses already close with "[ 합    계 ]", the report total takes the other
    // caption so that the two can be told apart.
    def.summaryCaption = perWarehouse ? kSalesWarehouseSummary : kSalesTotal;
    def.headLines = salesHeadLines(perWarehouse, false, u"sname"_s);
    def.period = ListPeriod::DatesOnly;
    // The cumulated figures are tested too, unlike in deliveryTotals: a customer with earlier
    // deliveries but none in the period does not count as a zero row.
    def.zeroFields = {u"qty"_s, u"kumk"_s, u"nqty"_s, u"nkumk"_s};
    return def;
}

ListReportDef yearlyAmounts(const ListRun &run, bool perWarehouse)
{
    ListReportDef def;
    def.designTitle = u"거래처별 년간 납품현황"_s;
    const bool byName = run.choices.nameOrder;
    QString months, sums;
    // Builds one case column and one sum per month. For m = 3 the case compares the first six
    // digits of the date with the year followed by '03' and names the result dt3; the first arg()
    // fills the padded %1, the second the plain %2. The columns added below look for the same
    // names, dt1 to dt12.
    for (int m = 1; m <= 12; ++m) {
        months += u", case when substr(d.smdate, 1, 6) = $3 || '%1' then d.won"
                  " else 0 end as dt%2"_s.arg(m, 2, 10, QChar(u'0'))
                      .arg(m);
        sums += u", sum(s2.dt%1) as dt%1"_s.arg(m);
    }
    // Each line counts once, under the statement it belongs to (the whole key joins), at its
    // whole-won share of the statement. The shared lines are a materialized step: each
    // statement's shares are then computed once, whatever plan the joins after them get (inlined,
    // a planner that misjudged the small tables ran them once per customer and material).
    QString sql = u"with lines as materialized (select h.site_scode as scode, h.smdate,"
                  " h.smccode, l.stitem_stcode as stcode, l.won from supmast h"_s
                  + slipLinesWithShares(*slipKind(12), u"h"_s)
                  + u"l where h.site_member_mid = $1 and l.sdkumk is not null"
                    " and substr(h.smdate, 1, 4) <= $3)"
                    " select s2.ccode, cu.cname"_s;
    if (perWarehouse)
        sql += u", s2.scode, sv.sname"_s;
    // Works in two steps: the inner select spreads each line over the carry, month and year
    // columns, and the outer one adds them up per customer. For the year 2024, a line of 100 from
    // 2023 goes to sdkumk; one of 50 from March 2024 goes to dt3 and dttot; total is then 150.
    // Later years are already cut off in lines. The outer sdkumk is the carry-over, not the line
    // field of that name tested above.
    sql += u", sum(s2.sdkumk) as sdkumk"_s + sums
           + u", sum(s2.dttot) as dttot, sum(s2.sdkumk + s2.dttot) as total from ("
             "select d.scode, d.smccode as ccode, d.stcode,"
             " case when substr(d.smdate, 1, 4) < $3 then d.won else 0 end as sdkumk"_s
           + months
           + u", case when substr(d.smdate, 1, 4) = $3 then d.won else 0 end as dttot"
             " from lines d) s2"
             " join vw_tm_customer cu on cu.tm_mid = $1 and cu.ccode = s2.ccode"
             " and cu.tm_uid = $2 and cu.tm_chk = '0'"
             " join meitem me on me.member_mid = $1 and me.stitem_stcode = s2.stcode"_s;
    // Joined after the shares are worked out, so the ticks decide which lines are added up but do
    // not change the share a line has of its statement.
    if (perWarehouse)
        sql += u" join vw_tm_site sv on sv.tm_mid = $1 and sv.scode = s2.scode"
               " and sv.tm_uid = $2 and sv.tm_chk = '0'"_s;
    sql += u" group by "_s + (perWarehouse ? u"s2.scode, sv.sname, "_s : QString())
           + u"s2.ccode, cu.cname order by "_s;
    if (perWarehouse)
        sql += byName ? u"sv.sname, s2.scode, "_s : u"s2.scode, sv.sname, "_s;
    sql += byName ? u"cu.cname, s2.ccode"_s : u"s2.ccode, cu.cname"_s;
    // The year is compared as text with the first four digits of the date, so it has to be a
    // four-digit string. There is no $4: the year alone sets both limits.
    def.query = {sql, {run.memberId, run.userId, run.choices.fromYYYY}};
    def.columns = {
        ListColumn::text(u"거 래 처 명"_s, u"cname"_s, 140).onLines(0, 2),
        ListColumn::number(u"전년이월"_s, u"sdkumk"_s, 105, kListAmountMask).sum().onLines(0, 2)};
    // Two lines of six months share the same width, while the columns around them span both lines:
    // 140 + 105 + 6 × 88 + 126 + 126 = 1025.
    for (int m = 1; m <= 12; ++m)
        def.columns.append(ListColumn::number(u"%1 월"_s.arg(m, 2, 10, QChar(u'0')),
                                              u"dt%1"_s.arg(m), 88, kListAmountMask)
                               .sum()
                               .onLine(m <= 6 ? 0 : 1));
    def.columns.append(
        ListColumn::number(u"합    계"_s, u"dttot"_s, 126, kListAmountMask).sum().onLines(0, 2));
    def.columns.append(
        ListColumn::number(u"총    계"_s, u"total"_s, 126, kListAmountMask).sum().onLines(0, 2));
    if (perWarehouse)
        def.groups = {{{u"scode"_s}, true, kSalesWarehouseTotal}};
    def.summaryCaption = perWarehouse ? kSalesWarehouseSummary : kSalesTotal;
    def.headLines = salesHeadLines(perWarehouse, false, u"sname"_s);
    def.period = ListPeriod::WorkYear;
    // The yearly lists print every customer whatever "0 일때" says.
    return def;
}

}   // namespace

ListReportDef salesListDef(const QString &code, const ListRun &run)
{
    const bool perWarehouse = code.endsWith(u'1');
    // The longer prefix has to be tested first, since Q2040 also matches the codes of the delivery
    // lines. Q204011 gives the lines per warehouse; Q204001 fails the first test, passes the
    // second and gives the totals per warehouse. A code that matches none of the three prefixes
    // ends in the yearly list.
    if (code.startsWith(u"Q20401"))
        return deliveryLines(run, perWarehouse);
    if (code.startsWith(u"Q2040"))
        return deliveryTotals(run, perWarehouse);
    if (code.startsWith(u"Q205"))
        return customerTotals(run, perWarehouse);
    return yearlyAmounts(run, perWarehouse);
}

void registerSalesListReports()
{
    // The codes come in pairs that differ in the last digit, 0 for the whole and 1 per warehouse,
    // which salesListDef relies on. The captions repeat the designTitle texts and have to be kept
    // equal by hand.
    const QList<std::pair<QString, QString>> forms{
        {u"Q204000"_s, u"거래처별 납품집계"_s},      {u"Q204001"_s, u"거래처별 납품집계"_s},
        {u"Q204010"_s, u"거래처별 납품현황"_s},      {u"Q204011"_s, u"거래처별 납품현황"_s},
        {u"Q205000"_s, u"거래처별 납품집계"_s},      {u"Q205001"_s, u"거래처별 납품집계"_s},
        {u"Q206000"_s, u"거래처별 년간 납품현황"_s}, {u"Q206001"_s, u"거래처별 년간 납품현황"_s},
    };
    // The function holds its own copy of the code, since the list it comes from ends with this
    // call; the description is built afresh from the run it is given.
    for (const auto &[code, caption] : forms)
        registerListReport(code, caption,
                           [code = code](const ListRun &run) { return salesListDef(code, run); });
}

}   // namespace korvo
