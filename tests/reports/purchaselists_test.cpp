// The purchase lists over orders and over goods receipts: one fixture written on both sides, one
// table of expected rows for both (the column names are each side's own).
//
// The fixture (warehouses $$$$ 본사창고 and W2 제2창고, suppliers C001 대한건설 and C002 한빛상사,
// period 2024.03.01( 0001 ) ~ 2024.03.31( 9999 )):
//   20230710 0001 $$$$ C002  모래 1 / 1000                 (an earlier year)
//   20240105 0001 W2   C002  모래 0 / 0                    (before the period, all zero)
//   20240215 0001 $$$$ C001  시멘트 5 / 500                (before the period)
//   20240301 0001 $$$$ C001  시멘트 2 / 200, 시멘트(4) 4 / 400  (the period's first key)
//   20240310 0002 W2   C001  시멘트 3 / 300
//   20240315 0001 $$$$ C002  철근 empty / empty            (철근 has no standard price)
//   20240320 0001 $$$$ C001  시멘트 1 / 100
//   20240405 0001 $$$$ C001  시멘트 7 / 700                (after the period)
// 시멘트(4) is a second material of the same name, size and unit as 시멘트.
#include "reports/purchaselists_data.h"
#include "tests/reports/list_fixture.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// SetUp writes the same slips as orders (kind 11) and as goods receipts (kind 13), so one expected
// table can serve both. run() goes the whole way from query to text rows; the tests differ only in
// the list, the options and the columns they ask for.
class PurchaseLists : public test::ListTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the statements below already use its company.
        test::ListTest::SetUp();
        // The second 시멘트 shows that rows are kept apart by material code: merged by name, C001
        // would have one row of 10 / 1000 for the period instead of 6 / 600 and 4 / 400. Its price
        // of 6000 tells the two apart as well.
        ASSERT_TRUE(company.db.exec(
            u"insert into meitem(member_mid, stitem_stcode, meicode, stname, stsize, stunit, "
            "mesupr) values ($1, '000000000004', '000', '시멘트', '40kg', '포', 6000)"_s,
            {company.mid}));
        // A null standard price must come out as 0 in the upr column, which the rows of material
        // 000000000003 check.
        ASSERT_TRUE(company.db.exec(u"update meitem set mesupr = null where member_mid = $1 "
                                    "and stitem_stcode = '000000000003'"_s,
                                    {company.mid}));
        // The lists cover what the user has chosen, so both suppliers and both warehouses are
        // chosen here; OnlyTheChosenSuppliersAndWarehouses later takes one of each away.
        for (const QString &c : {u"C001"_s, u"C002"_s})
            choose(u"tm_customer"_s, u"ccode"_s, c);
        for (const QString &s : {u"$$$$"_s, u"W2"_s})
            choose(u"tm_site"_s, u"scode"_s, s);
        for (int kind : {11, 13}) {
            // Being from 2023, this amount shows only in the to-date figures and as the yearly
            // carry-over of 1000, never in a month of 2024.
            slip(kind, u"$$$$"_s, u"20230710"_s, u"0001"_s, u"C002"_s, 1, m2, u"1"_s, u"1000"_s);
            // The all-zero line tells the lists apart: W2 with C002 has a row in the totals per
            // warehouse and in the yearly list, but none in the customer totals.
            slip(kind, u"W2"_s, u"20240105"_s, u"0001"_s, u"C002"_s, 1, m2, u"0"_s, u"0"_s);
            slip(kind, u"$$$$"_s, u"20240215"_s, u"0001"_s, u"C001"_s, 1, m1, u"5"_s, u"500"_s);
            slip(kind, u"$$$$"_s, u"20240301"_s, u"0001"_s, u"C001"_s, 1, m1, u"2"_s, u"200"_s);
            slip(kind, u"$$$$"_s, u"20240301"_s, u"0001"_s, u"C001"_s, 2, m4, u"4"_s, u"400"_s);
            slip(kind, u"W2"_s, u"20240310"_s, u"0002"_s, u"C001"_s, 1, m1, u"3"_s, u"300"_s);
            // Quantity and amount are left empty rather than 0: the lists must show them as 0 and
            // still keep the row unless zero rows are left out.
            slip(kind, u"$$$$"_s, u"20240315"_s, u"0001"_s, u"C002"_s, 1, m3, {}, {});
            slip(kind, u"$$$$"_s, u"20240320"_s, u"0001"_s, u"C001"_s, 1, m1, u"1"_s, u"100"_s);
            // After the period but within the year: absent from the totals and lines, yet the 700
            // in dt4 of the yearly list.
            slip(kind, u"$$$$"_s, u"20240405"_s, u"0001"_s, u"C001"_s, 1, m1, u"7"_s, u"700"_s);
        }
    }

    // Every query of the family against one side's tables.
    QStringList run(const PurchaseListNames &names, PurchaseList list, bool perWarehouse,
                    bool nameOrder, bool zeroHidden, const QStringList &columns)
    {
        // The period is fixed to March 2024; of the choices only the sort order varies between
        // cases.
        ReportCentreChoices c = march2024();
        c.nameOrder = nameOrder;
        const BoundQuery q = purchaseListQuery(names, list, perWarehouse, company.mid, u"U1"_s, c);
        report::RowSource rows = rowsOf(q);
        // Zero rows are removed from the fetched rows, not by the query, and the rule depends on
        // the list and on perWarehouse. Totals drop from four rows to two, while yearly lists come
        // back unchanged.
        if (zeroHidden)
            rows = purchaseListNonZero(names, list, perWarehouse, rows);
        // The column names of the side: "ccode" is omccode or wmccode, and so on.
        QStringList sideColumns;
        // Only these five neutral names are translated. Any other, such as qty or cudtccode,
        // passes through as it is and must therefore exist under that name on both sides.
        for (const QString &col : columns) {
            QString s = col;
            if (s == u"ccode"_s)
                s = names.ccode;
            else if (s == u"date"_s)
                s = names.date;
            else if (s == u"no"_s)
                s = names.no;
            else if (s == u"remark"_s)
                s = names.remark;
            else if (s == u"carry"_s)
                s = names.carryOver;
            sideColumns << s;
        }
        return table(rows, sideColumns);
    }

    // In the fixture table m1 is 시멘트, m2 모래, m3 철근 and m4 the second 시멘트.
    const QString m1 = u"000000000001"_s, m2 = u"000000000002"_s, m3 = u"000000000003"_s,
                  m4 = u"000000000004"_s;
};

// One call of run() with its expected result. The rows are compared as a list, so their order is
// checked along with their values.
struct PurchaseCase
{
    const char *name;
    PurchaseList list;
    bool perWarehouse;
    bool nameOrder;
    bool zeroHidden;
    // Neutral names as run() takes them; each expected row holds their values in this order,
    // joined by a bar.
    QStringList columns;
    QStringList rows;
};

TEST_F(PurchaseLists, OrdersAndReceiptsGiveTheSameRows)
{
    // qty and kumk are the period's, nqty and nkumk run up to its end. For C001 and 000000000001
    // the period gives 2 + 3 + 1 = 6, and the 5 of February makes 11; the 7 of April stays out.
    const QStringList totals{u"ccode"_s, u"stitem_stcode"_s, u"upr"_s,  u"qty"_s,
                             u"kumk"_s,  u"nqty"_s,          u"nkumk"_s};
    // The warehouse columns are not named alike in all lists: scode and ssname here, cudtscode and
    // sname in the customer totals, scode and sname in the yearly list.
    const QStringList totalsW = QStringList{u"scode"_s, u"ssname"_s} + totals;
    // In this list nqty and nkumk are the line's own figures, not running ones: the line of
    // 20240310 reads 3 and 300.
    const QStringList lines{u"ccode"_s, u"stitem_stcode"_s, u"date"_s, u"no"_s,
                            u"upr"_s,   u"nqty"_s,          u"nkumk"_s};
    const QStringList linesW = QStringList{u"scode"_s} + lines;
    const QStringList cust{u"cudtccode"_s, u"cname"_s, u"qty"_s, u"kumk"_s, u"nqty"_s, u"nkumk"_s};
    const QStringList custW = QStringList{u"cudtscode"_s, u"sname"_s} + cust;
    // dttot adds the months of the year without the carry-over: C001 has 500 + 1000 + 700 = 2200,
    // while C002 carries 1000 and totals 0.
    const QStringList yearly{u"ccode"_s, u"carry"_s, u"dt1"_s,  u"dt2"_s,
                             u"dt3"_s,   u"dt4"_s,   u"dt12"_s, u"dttot"_s};
    const QStringList yearlyW = QStringList{u"scode"_s, u"sname"_s} + yearly;

    // By name and by code the totals come out in the same order, since 대한건설 precedes 한빛상사 and 모래
    // precedes 철근 just as their codes do, and the two 시멘트 follow their codes.
    const PurchaseCase cases[] = {
        // 월계 is the period, 누계 everything up to its end; the largest price, 0 when empty.
        {"totals",
         PurchaseList::Totals,
         false,
         true,
         false,
         totals,
         {u"C001|000000000001|5000|6|600|11|1100"_s, u"C001|000000000004|6000|4|400|4|400"_s,
          u"C002|000000000002|30000|0|0|1|1000"_s, u"C002|000000000003|0|0|0|0|0"_s}},
        {"totals by code",
         PurchaseList::Totals,
         false,
         false,
         false,
         totals,
         {u"C001|000000000001|5000|6|600|11|1100"_s, u"C001|000000000004|6000|4|400|4|400"_s,
          u"C002|000000000002|30000|0|0|1|1000"_s, u"C002|000000000003|0|0|0|0|0"_s}},
        // Without zero rows: the period's figures decide.
        {"totals, zero rows left out",
         PurchaseList::Totals,
         false,
         true,
         true,
         totals,
         {u"C001|000000000001|5000|6|600|11|1100"_s, u"C001|000000000004|6000|4|400|4|400"_s}},
        {"totals per warehouse",
         PurchaseList::Totals,
         true,
         true,
         false,
         totalsW,
         {u"$$$$|본사창고|C001|000000000001|5000|3|300|8|800"_s,
          u"$$$$|본사창고|C001|000000000004|6000|4|400|4|400"_s,
          u"$$$$|본사창고|C002|000000000002|30000|0|0|1|1000"_s,
          u"$$$$|본사창고|C002|000000000003|0|0|0|0|0"_s,
          u"W2|제2창고|C001|000000000001|5000|3|300|3|300"_s,
          u"W2|제2창고|C002|000000000002|30000|0|0|0|0"_s}},
        // Per warehouse the to-date figures count too.
        {"totals per warehouse, zero rows left out",
         PurchaseList::Totals,
         true,
         true,
         true,
         totalsW,
         {u"$$$$|본사창고|C001|000000000001|5000|3|300|8|800"_s,
          u"$$$$|본사창고|C001|000000000004|6000|4|400|4|400"_s,
          u"$$$$|본사창고|C002|000000000002|30000|0|0|1|1000"_s,
          u"W2|제2창고|C001|000000000001|5000|3|300|3|300"_s}},
        // The period's lines; an empty quantity and amount read 0.
        {"lines",
         PurchaseList::Lines,
         false,
         true,
         false,
         lines,
         {u"C001|000000000001|20240301|0001|5000|2|200"_s,
          u"C001|000000000001|20240310|0002|5000|3|300"_s,
          u"C001|000000000001|20240320|0001|5000|1|100"_s,
          u"C001|000000000004|20240301|0001|6000|4|400"_s,
          u"C002|000000000003|20240315|0001|0|0|0"_s}},
        {"lines, zero rows left out",
         PurchaseList::Lines,
         false,
         false,
         true,
         lines,
         {u"C001|000000000001|20240301|0001|5000|2|200"_s,
          u"C001|000000000001|20240310|0002|5000|3|300"_s,
          u"C001|000000000001|20240320|0001|5000|1|100"_s,
          u"C001|000000000004|20240301|0001|6000|4|400"_s}},
        {"lines per warehouse by code",
         PurchaseList::Lines,
         true,
         false,
         false,
         linesW,
         {u"$$$$|C001|000000000001|20240301|0001|5000|2|200"_s,
          u"$$$$|C001|000000000001|20240320|0001|5000|1|100"_s,
          u"$$$$|C001|000000000004|20240301|0001|6000|4|400"_s,
          u"$$$$|C002|000000000003|20240315|0001|0|0|0"_s,
          u"W2|C001|000000000001|20240310|0002|5000|3|300"_s}},
        // 월계 from the period's first day, 누계 all days up to its last (a line of zeros makes
        // no daily total).
        {"customer totals",
         PurchaseList::CustomerTotals,
         false,
         true,
         false,
         cust,
         {u"C001|대한건설|10|1000|15|1500"_s, u"C002|한빛상사|0|0|1|1000"_s}},
        {"customer totals per warehouse",
         PurchaseList::CustomerTotals,
         true,
         true,
         false,
         custW,
         {u"$$$$|본사창고|C001|대한건설|7|700|12|1200"_s,
          u"$$$$|본사창고|C002|한빛상사|0|0|1|1000"_s, u"W2|제2창고|C001|대한건설|3|300|3|300"_s}},
        {"customer totals per warehouse, zero rows left out",
         PurchaseList::CustomerTotals,
         true,
         false,
         true,
         custW,
         {u"$$$$|본사창고|C001|대한건설|7|700|12|1200"_s,
          u"$$$$|본사창고|C002|한빛상사|0|0|1|1000"_s, u"W2|제2창고|C001|대한건설|3|300|3|300"_s}},
        // The year 2024 by month, earlier years carried over; empty amounts take no part.
        {"yearly",
         PurchaseList::Yearly,
         false,
         true,
         false,
         yearly,
         {u"C001|0|0|500|1000|700|0|2200"_s, u"C002|1000|0|0|0|0|0|0"_s}},
        {"yearly per warehouse",
         PurchaseList::Yearly,
         true,
         true,
         false,
         yearlyW,
         {u"$$$$|본사창고|C001|0|0|500|700|700|0|1900"_s, u"$$$$|본사창고|C002|1000|0|0|0|0|0|0"_s,
          u"W2|제2창고|C001|0|0|0|300|0|0|300"_s, u"W2|제2창고|C002|0|0|0|0|0|0|0"_s}},
        // The yearly lists ignore "0 일때": W2's all-zero supplier stays.
        {"yearly per warehouse, zero rows asked to be left out",
         PurchaseList::Yearly,
         true,
         false,
         true,
         yearlyW,
         {u"$$$$|본사창고|C001|0|0|500|700|700|0|1900"_s, u"$$$$|본사창고|C002|1000|0|0|0|0|0|0"_s,
          u"W2|제2창고|C001|0|0|0|300|0|0|300"_s, u"W2|제2창고|C002|0|0|0|0|0|0|0"_s}},
    };
    // Every case runs against both sides with the same expected rows, so a change to the fixture
    // or to one query has to hold for orders and receipts alike.
    for (const PurchaseListNames *names : {&purchaseOrderNames(), &goodsReceiptNames()}) {
        for (const PurchaseCase &c : cases) {
            // Names the case and the side, without which a failure in this double loop could not
            // be placed.
            SCOPED_TRACE(std::string(c.name) + " / " + names->header.toStdString());
            EXPECT_EQ(run(*names, c.list, c.perWarehouse, c.nameOrder, c.zeroHidden, c.columns),
                      c.rows);
        }
    }
}

// The one difference between the sides: receipt lines per warehouse order the material code
// before the date, order lines the date before the material code (both by name).
TEST_F(PurchaseLists, ReceiptLinesPerWarehouseOrderTheMaterialBeforeTheDate)
{
    const QStringList columns{u"scode"_s, u"stitem_stcode"_s, u"date"_s, u"no"_s};
    // The three 시멘트 lines of $$$$ share a name, so the next sort key decides: by date, both lines
    // of 20240301 come before the one of 20240320, although their codes differ.
    EXPECT_EQ(run(purchaseOrderNames(), PurchaseList::Lines, true, true, false, columns),
              QStringList(
                  {u"$$$$|000000000001|20240301|0001"_s, u"$$$$|000000000004|20240301|0001"_s,
                   u"$$$$|000000000001|20240320|0001"_s, u"$$$$|000000000003|20240315|0001"_s,
                   u"W2|000000000001|20240310|0002"_s}));
    // With the code first, both lines of 000000000001 come together and 000000000004 follows,
    // despite its earlier date. The other rows stay where they were.
    EXPECT_EQ(run(goodsReceiptNames(), PurchaseList::Lines, true, true, false, columns),
              QStringList(
                  {u"$$$$|000000000001|20240301|0001"_s, u"$$$$|000000000001|20240320|0001"_s,
                   u"$$$$|000000000004|20240301|0001"_s, u"$$$$|000000000003|20240315|0001"_s,
                   u"W2|000000000001|20240310|0002"_s}));
}

// Only the user's chosen suppliers and warehouses count.
TEST_F(PurchaseLists, OnlyTheChosenSuppliersAndWarehouses)
{
    // There are two ways of not being chosen: the supplier keeps its row but with tm_chk set to 1,
    // while the warehouse below has no row at all.
    ASSERT_TRUE(company.db.exec(u"update tm_customer set tm_chk = '1' where tm_mid = $1 "
                                "and ccode = 'C002'"_s,
                                {company.mid}));
    ASSERT_TRUE(company.db.exec(u"delete from tm_site where tm_mid = $1 and scode = 'W2'"_s,
                                {company.mid}));
    for (const PurchaseListNames *names : {&purchaseOrderNames(), &goodsReceiptNames()}) {
        SCOPED_TRACE(names->header.toStdString());
        // The 10 is 7 from $$$$ plus 3 from W2: in the list across warehouses the supplier choice
        // takes effect, but the removed warehouse still counts.
        EXPECT_EQ(run(*names, PurchaseList::CustomerTotals, false, true, false,
                      {u"cudtccode"_s, u"qty"_s}),
                  QStringList{u"C001|10"_s});
        // Per warehouse both choices take effect, so of the four yearly rows only $$$$ with C001
        // is left.
        EXPECT_EQ(run(*names, PurchaseList::Yearly, true, true, false, {u"scode"_s, u"ccode"_s}),
                  QStringList{u"$$$$|C001"_s});
        // Two rows because C001 has two materials there: 5 + 2 + 1 = 8 of the first and 4 of the
        // second.
        EXPECT_EQ(run(*names, PurchaseList::Totals, true, true, false,
                      {u"scode"_s, u"ccode"_s, u"nqty"_s}),
                  QStringList({u"$$$$|C001|8"_s, u"$$$$|C001|4"_s}));
    }
}

// Needs no fixture or database, as it checks only the mapping between report codes, lists and
// sides.
TEST(PurchaseListCodes, CodesMapToTheirReportAndSide)
{
    struct Row
    {
        const char *code;
        PurchaseList list;
        bool perWarehouse;
        bool orders;
    };
    // In these rows a final 1 means per warehouse, and a 1 before the last digit means lines
    // instead of totals. Numbers 304 to 306 belong to orders, 307 to 309 to receipts.
    const Row rows[] = {
        {"Q304000", PurchaseList::Totals, false, true},
        {"Q304001", PurchaseList::Totals, true, true},
        {"Q304010", PurchaseList::Lines, false, true},
        {"Q304011", PurchaseList::Lines, true, true},
        {"Q305001", PurchaseList::CustomerTotals, true, true},
        {"Q306000", PurchaseList::Yearly, false, true},
        {"Q307011", PurchaseList::Lines, true, false},
        {"Q308000", PurchaseList::CustomerTotals, false, false},
        {"Q309001", PurchaseList::Yearly, true, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        // Has no value until purchaseListOf() fills it; the ASSERT ends the test before it could
        // be read unset.
        PurchaseList list;
        bool perWarehouse = false;
        ASSERT_TRUE(purchaseListOf(QString::fromLatin1(r.code), &list, &perWarehouse));
        EXPECT_EQ(list, r.list);
        EXPECT_EQ(perWarehouse, r.perWarehouse);
        const PurchaseListNames *names = purchaseListNamesOf(QString::fromLatin1(r.code));
        ASSERT_NE(names, nullptr);
        // Compares addresses, so purchaseListNamesOf() must return the very object that
        // purchaseOrderNames() refers to, not an equal copy.
        EXPECT_EQ(names == &purchaseOrderNames(), r.orders);
        // The way back: side, list and warehouse flag must rebuild the same code.
        EXPECT_EQ(purchaseListCode(*names, list, perWarehouse), QString::fromLatin1(r.code));
    }
    // Near misses must be refused: a last digit of 2 or 3, numbers outside 304 to 309, a lines
    // variant of the customer totals, and a code one digit short. Null outputs are passed, so a
    // refusal must not write through them.
    for (const char *code : {"Q304002", "Q303000", "Q310000", "Q305010", "Q307003", "Q30400"})
        EXPECT_FALSE(purchaseListOf(QString::fromLatin1(code), nullptr, nullptr)) << code;
}

}   // namespace
}   // namespace korvo
