/*
 * Describes the purchase lists: four list shapes, each for two tables of names and with or without
 * a break per warehouse. purchaseListDef splits a report code into shape, warehouse flag and name
 * table, takes the bound SQL from purchaseListQuery, and sets the columns, groups, head lines and
 * period that suit the shape. The field names used here must match what that query selects.
 * Registration walks the same three choices to make the codes, and the function stored for a code
 * passes it back to purchaseListDef to be split again.
 */
#include "reports/listreport_purchase.h"

#include "reports/purchaselists_data.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Closes a warehouse in the two slip lists, where supplier groups lie inside it. The other two
// lists have no inner group and use kPurchaseWarehouseTotal.
const QString kPurchaseWarehouseFooter = QStringLiteral("[ 창 고 계 ]");
const QString kPurchaseTotal = QStringLiteral("[ 합    계 ]");
const QString kPurchaseGroupFooter = QStringLiteral("[    계    ]");
// The customer totals and yearly lists per warehouse close each warehouse with "[ 합    계 ]"
// and the report with "[    계    ]".
const QString kPurchaseWarehouseTotal = kPurchaseTotal;
// Both aliases copy constants defined above. Constants of one source file are initialised from top
// to bottom, so the aliases must stay below their originals or they would copy empty strings.
const QString kPurchaseWarehouseSummary = kPurchaseGroupFooter;
const QString kPurchaseMonth = QStringLiteral("월            계");
const QString kPurchaseCumulated = QStringLiteral("누            계");

QString purchaseListTitle(const PurchaseListNames &n, PurchaseList list)
{
    // With no default branch, a compiler can warn when a new list kind has no title here. The
    // empty title after the switch covers a value outside the enumeration.
    switch (list) {
    case PurchaseList::Totals:
        return n.titleTotals;
    case PurchaseList::Lines:
        return n.titleLines;
    case PurchaseList::CustomerTotals:
        return n.titleCustomerTotals;
    case PurchaseList::Yearly:
        return n.titleYearly;
    }
    return {};
}

// "창    고 :" with "전 체" or the page's warehouse, then the supplier of the page for the slip
// lists.
QList<ListHeadLine> purchaseListHead(bool perWarehouse, const QString &warehouseField,
                                     bool supplier)
{
    QList<ListHeadLine> lines;
    // A head line has a caption and then either a field to read or a fixed text; the part not used
    // stays empty. The field differs by list: the slip lists pass ssname, the other two sname.
    lines.append(perWarehouse ? ListHeadLine{u"창    고 :"_s, warehouseField, {}}
                              : ListHeadLine{u"창    고 :"_s, {}, u"전 체"_s});
    if (supplier)
        lines.append({u"거 래 처 :"_s, u"cname"_s, {}});
    return lines;
}

// The slip lists break per [warehouse and] supplier, each supplier on a new page.
QList<ListGroup> purchaseListSupplierGroups(const PurchaseListNames &n, bool perWarehouse)
{
    QList<ListGroup> groups;
    QStringList keys{u"id"_s};
    if (perWarehouse) {
        keys << u"scode"_s;
        groups.append({keys, true, kPurchaseWarehouseFooter});
    }
    // The supplier group repeats the outer keys in front of its own. With id, scode and supplier
    // as keys, a supplier that ends one warehouse and starts the next still breaks between them;
    // with the supplier alone, the two runs would merge.
    groups.append({keys + QStringList{n.ccode}, true, kPurchaseGroupFooter});
    return groups;
}

// The caller gives the widths because the slip lines need room for date and number: 230, 150 and
// 50 in the totals shrink to 210, 140 and 45 there.
QList<ListColumn> purchaseListMaterialColumns(int name, int size, int unit)
{
    return {ListColumn::text(u"품    명"_s, u"stname"_s, name),
            ListColumn::text(u"규    격"_s, u"stsize"_s, size),
            ListColumn::text(u"단위"_s, u"stunit"_s, unit)};
}

// Both pairs carry the same captions, 수량 and 금액, so the heading set by under() is what tells the
// month figures from the cumulated ones.
QList<ListColumn> purchaseListMonthColumns(int qty, int amount)
{
    return {
        ListColumn::number(u"수량"_s, u"qty"_s, qty, kListQtyMask).sum().under(kPurchaseMonth),
        ListColumn::number(u"금액"_s, u"kumk"_s, amount, kListAmountMask)
            .sum()
            .under(kPurchaseMonth),
        ListColumn::number(u"수량"_s, u"nqty"_s, qty, kListQtyMask).sum().under(kPurchaseCumulated),
        ListColumn::number(u"금액"_s, u"nkumk"_s, amount, kListAmountMask)
            .sum()
            .under(kPurchaseCumulated),
    };
}

}   // namespace

ListReportDef purchaseListDef(const QString &code, const ListRun &run)
{
    // Starting values for the two outputs of purchaseListOf, whose result is not checked here; the
    // caller is expected to pass a code of the family.
    PurchaseList list = PurchaseList::Totals;
    bool perWarehouse = false;
    purchaseListOf(code, &list, &perWarehouse);
    const PurchaseListNames *found = purchaseListNamesOf(code);
    // A code without a name table falls back to the order names, so n refers to a valid table
    // either way. It is a reference, not a copy.
    const PurchaseListNames &n = found ? *found : purchaseOrderNames();

    ListReportDef def;
    def.designTitle = purchaseListTitle(n, list);
    const BoundQuery q =
        purchaseListQuery(n, list, perWarehouse, run.memberId, run.userId, run.choices);
    def.query = {q.sql, q.params};
    // The caption for most cases; the customer totals and yearly lists replace it below when they
    // break per warehouse.
    def.summaryCaption = kPurchaseTotal;
    QStringList zero;
    switch (list) {
    case PurchaseList::Totals:
        def.columns = purchaseListMaterialColumns(230, 150, 50);
        // No sum() here, for the same reason as in the slip lines: unit prices do not add up to
        // anything. The columns of this list total 1025 in width, as do those of the slip lines.
        def.columns.append(ListColumn::number(u"단  가"_s, u"upr"_s, 90, kListAmountMask));
        def.columns.append(purchaseListMonthColumns(85, 110));
        def.columns.append(ListColumn::text(u"비 고"_s, {}, 115));
        def.groups = purchaseListSupplierGroups(n, perWarehouse);
        def.headLines = purchaseListHead(perWarehouse, u"ssname"_s, true);
        def.period = ListPeriod::KeysWithNumbers;
        break;
    case PurchaseList::Lines:
        def.columns = purchaseListMaterialColumns(210, 140, 45);
        // The mask sets points into eight digits: 20240315 prints as 2024.03.15. Date, number and
        // remark fields come from the name table because their names differ between its two
        // versions.
        def.columns.append(ListColumn::text(u"일  자"_s, n.date, 80).edited(u"!9999.99.99;0; "_s));
        def.columns.append(ListColumn::text(u"번호"_s, n.no, 45));
        def.columns.append(ListColumn::number(u"수량"_s, u"nqty"_s, 95, kListQtyMask).sum());
        // A subtotal of unit prices means nothing: the cell stays empty.
        def.columns.append(ListColumn::number(u"단가"_s, u"upr"_s, 90, kListAmountMask));
        def.columns.append(ListColumn::number(u"금액"_s, u"nkumk"_s, 120, kListAmountMask).sum());
        def.columns.append(ListColumn::text(u"비 고"_s, n.remark, 200));
        def.groups = purchaseListSupplierGroups(n, perWarehouse);
        def.headLines = purchaseListHead(perWarehouse, u"ssname"_s, true);
        def.period = ListPeriod::KeysWithNumbers;
        break;
    case PurchaseList::CustomerTotals:
        def.columns = {ListColumn::text(u"거 래 처 명"_s, u"cname"_s, 300)};
        def.columns.append(purchaseListMonthColumns(110, 140));
        def.columns.append(ListColumn::text(u"비 고"_s, {}, 200));
        if (perWarehouse) {
            // The warehouse key is called cudtscode in this list and scode in the yearly one. Each
            // warehouse then ends with "[ 합    계 ]", so the closing line of the report has to
            // switch to the other caption.
            def.groups = {{{u"cudtscode"_s}, true, kPurchaseWarehouseTotal}};
            def.summaryCaption = kPurchaseWarehouseSummary;
        }
        def.headLines = purchaseListHead(perWarehouse, u"sname"_s, false);
        def.period = ListPeriod::DatesOnly;
        break;
    case PurchaseList::Yearly:
        // The widths of the sales twin: the totals wide enough for the largest amounts.
        def.columns = {ListColumn::text(u"거 래 처 명"_s, u"cname"_s, 140).onLines(0, 2),
                       ListColumn::number(u"전년이월"_s, n.carryOver, 105, kListAmountMask)
                           .sum()
                           .onLines(0, 2)};
        // The caption pads the month and the field does not: m = 3 gives "03 월" over dt3. January
        // to June stand on the first line and July to December below them, so the width counts six
        // months: 140 + 105 + 6 × 88 + 126 + 126 = 1025.
        for (int m = 1; m <= 12; ++m)
            def.columns.append(ListColumn::number(u"%1 월"_s.arg(m, 2, 10, QChar(u'0')),
                                                  u"dt%1"_s.arg(m), 88, kListAmountMask)
                                   .sum()
                                   .onLine(m <= 6 ? 0 : 1));
        def.columns.append(ListColumn::number(u"합    계"_s, u"dttot"_s, 126, kListAmountMask)
                               .sum()
                               .onLines(0, 2));
        def.columns.append(ListColumn::number(u"총    계"_s, u"total"_s, 126, kListAmountMask)
                               .sum()
                               .onLines(0, 2));
        if (perWarehouse) {
            def.groups = {{{u"scode"_s}, true, kPurchaseWarehouseTotal}};
            def.summaryCaption = kPurchaseWarehouseSummary;
        }
        def.headLines = purchaseListHead(perWarehouse, u"sname"_s, false);
        def.period = ListPeriod::WorkYear;
        break;
    }
    // The rows left out when "0 일때" is "미출력": those whose tested figures are all zero (the
    // yearly lists test none).
    def.zeroFields = purchaseListZeroFields(n, list, perWarehouse);
    return def;
}

void registerPurchaseListReports()
{
    // Two name tables, four lists and two warehouse settings make 16 registrations. This relies on
    // purchaseListOf and purchaseListNamesOf undoing what purchaseListCode puts together; a new
    // list kind has to be added to this loop as well.
    for (const PurchaseListNames *n : {&purchaseOrderNames(), &goodsReceiptNames()}) {
        for (PurchaseList list : {PurchaseList::Totals, PurchaseList::Lines,
                                  PurchaseList::CustomerTotals, PurchaseList::Yearly}) {
            for (bool perWarehouse : {false, true}) {
                const QString code = purchaseListCode(*n, list, perWarehouse);
                // The function captures a copy of the code alone, not the loop's pointer or flags.
                // The caption comes from purchaseListTitle, as does the printed title, so the two
                // cannot drift apart.
                registerListReport(code, purchaseListTitle(*n, list), [code](const ListRun &run) {
                    return purchaseListDef(code, run);
                });
            }
        }
    }
}

}   // namespace korvo
