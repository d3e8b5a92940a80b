// The stock movement reports: the summary and the ledger over the period 2024.03.01( 0001 ) ~
// 2024.03.31( 9999 ), with the carry-forward taken from the daily stock totals before it.
//
// The fixture, material 시멘트 (1) unless said:
//   before the period  $$$$: receipt 100, delivery 40          -> carry-forward 60
//                      W2:   receipt 20                        -> carry-forward 20
//                      $$$$: 모래 (2) receipt 8                 -> stock held, no movement
//                      $$$$: 철근 (3) receipt 5, delivery 5     -> nothing held, no movement
//   in the period      $$$$: receipt 10 (20240301 0001, the first key), return out 5
//                      W2:   delivery 4.5
#include "reports/stocklists_data.h"
#include "tests/reports/list_fixture.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class StockLists : public test::ListTest
{
protected:
    void SetUp() override
    {
        test::ListTest::SetUp();
        for (const QString &s : {u"$$$$"_s, u"W2"_s})
            choose(u"tm_site"_s, u"scode"_s, s);
        slip(13, u"$$$$"_s, u"20240210"_s, u"0001"_s, u"C001"_s, 1, m1, u"100"_s, u"10000"_s);
        slip(13, u"$$$$"_s, u"20240210"_s, u"0001"_s, u"C001"_s, 2, m2, u"8"_s, u"800"_s);
        slip(13, u"$$$$"_s, u"20240210"_s, u"0001"_s, u"C001"_s, 3, m3, u"5"_s, u"500"_s);
        slip(12, u"$$$$"_s, u"20240220"_s, u"0001"_s, u"C002"_s, 1, m1, u"40"_s, u"4000"_s);
        slip(12, u"$$$$"_s, u"20240220"_s, u"0001"_s, u"C002"_s, 2, m3, u"5"_s, u"500"_s);
        slip(13, u"W2"_s, u"20240225"_s, u"0001"_s, u"C001"_s, 1, m1, u"20"_s, u"2000"_s);
        slip(13, u"$$$$"_s, u"20240301"_s, u"0001"_s, u"C001"_s, 1, m1, u"10"_s, u"1000"_s);
        slip(14, u"$$$$"_s, u"20240310"_s, u"0001"_s, u"C001"_s, 1, m1, u"5"_s, u"500"_s);
        slip(12, u"W2"_s, u"20240312"_s, u"0001"_s, u"C002"_s, 1, m1, u"4.5"_s, u"450"_s);
    }

    report::RowSource summary(bool perWarehouse, bool zeroHidden, bool nameOrder = true)
    {
        ReportCentreChoices c = march2024();
        c.nameOrder = nameOrder;
        report::RowSource rows = rowsOf(stockSummaryQuery(perWarehouse, company.mid, u"U1"_s, c));
        if (zeroHidden)
            rows = listRowsWhere(rows, [&](int r) { return stockSummaryRowKept(rows, r); });
        return rows;
    }
    report::RowSource ledger(bool perWarehouse, bool zeroHidden, bool chosenOnly = false)
    {
        ReportCentreChoices c = march2024();
        c.chosenMaterialsOnly = chosenOnly;
        report::RowSource rows = rowsOf(stockLedgerQuery(perWarehouse, company.mid, u"U1"_s, c));
        if (zeroHidden)
            rows = listRowsWhere(rows, [&](int r) { return stockLedgerRowKept(rows, r); });
        return stockLedgerRows(rows, perWarehouse);
    }

    const QString m1 = u"000000000001"_s, m2 = u"000000000002"_s, m3 = u"000000000003"_s;
};

// Carry-forward 100 in and 40 out, a receipt of 10 on the first day: stock 70, lowered by the
// return out of 5 to 65; the other warehouse's 20 in and 4.5 out add to it.
TEST_F(StockLists, SummaryCountsTheCarryForwardAndEveryIssue)
{
    const QStringList columns{u"stcode"_s, u"upr"_s,    u"jjqty"_s, u"wqty"_s,  u"hqty"_s,
                              u"eqty"_s,   u"sqty"_s,   u"gqty"_s,  u"ljqty"_s, u"nqty"_s,
                              u"jgqty"_s,  u"jjkumk"_s, u"jgkumk"_s};
    EXPECT_EQ(table(summary(false, false), columns),
              QStringList({u"000000000002|30000|8|0|0|0|0|0|0|0|8|800|800"_s,
                           u"000000000001|5000|80|10|0|10|4.5|5|0|9.5|80.5|8000|8050"_s,
                           u"000000000003|900000|0|0|0|0|0|0|0|0|0|0|0"_s}));
    // Left out when zero: only the material that neither moved nor holds stock.
    EXPECT_EQ(table(summary(false, true, false), {u"stcode"_s, u"jgqty"_s}),
              QStringList({u"000000000001|80.5"_s, u"000000000002|8"_s}));
}

// Per warehouse each carry-forward is the warehouse's own.
TEST_F(StockLists, SummaryPerWarehouse)
{
    const QStringList columns{u"scode"_s, u"sname"_s, u"stcode"_s, u"jjqty"_s,
                              u"eqty"_s,  u"nqty"_s,  u"jgqty"_s};
    EXPECT_EQ(table(summary(true, true), columns),
              QStringList({u"$$$$|본사창고|000000000001|60|10|5|65"_s,
                           u"$$$$|본사창고|000000000002|8|0|0|8"_s,
                           u"W2|제2창고|000000000001|20|0|4.5|15.5"_s}));
    // Without a chosen warehouse nothing is left.
    ASSERT_TRUE(company.db.exec(u"delete from tm_site where tm_mid = $1"_s, {company.mid}));
    EXPECT_EQ(summary(true, false).rowCount(), 0);
}

// The ledger opens each material with its carry-forward ("전기이월", in and out before the
// period) and runs the stock through the period's movements.
TEST_F(StockLists, LedgerRunsTheStockFromTheCarryForward)
{
    const QStringList columns{u"stcode"_s, u"date1"_s, u"no1"_s,  u"gubn"_s,
                              u"juk"_s,    u"eqty"_s,  u"nqty"_s, u"jea"_s};
    EXPECT_EQ(table(ledger(false, true), columns),
              QStringList({u"000000000002|전기이월||이월| |8|0|8"_s,
                           u"000000000001|전기이월||이월| |120|40|80"_s,
                           u"000000000001|2024.03.01|0001|입고|본사창고 대한건설|10|0|90"_s,
                           u"000000000001|2024.03.10|0001|반출|본사창고 대한건설|0|5|85"_s,
                           u"000000000001|2024.03.12|0001|납품|제2창고 한빛상사|0|4.5|80.5"_s,
                           u"000000000003|전기이월||이월| |5|5|0"_s}));
}

// Per warehouse: each warehouse and material starts at 0 from its own carry-forward.
TEST_F(StockLists, LedgerPerWarehouseOpensEachWarehouseWithItsOwnCarryForward)
{
    const QStringList columns{u"scode"_s, u"stcode"_s, u"date1"_s, u"gubn"_s,
                              u"juk"_s,   u"eqty"_s,   u"nqty"_s,  u"jea"_s};
    EXPECT_EQ(table(ledger(true, true), columns),
              QStringList({u"$$$$|000000000002|전기이월|이월|본사창고 |8|0|8"_s,
                           u"$$$$|000000000001|전기이월|이월|본사창고 |100|40|60"_s,
                           u"$$$$|000000000001|2024.03.01|입고|본사창고 대한건설|10|0|70"_s,
                           u"$$$$|000000000001|2024.03.10|반출|본사창고 대한건설|0|5|65"_s,
                           u"$$$$|000000000003|전기이월|이월|본사창고 |5|5|0"_s,
                           u"W2|000000000001|전기이월|이월|제2창고 |20|0|20"_s,
                           u"W2|000000000001|2024.03.12|납품|제2창고 한빛상사|0|4.5|15.5"_s}));
}

// With "선택자재" only the chosen materials count; none chosen leaves nothing.
TEST_F(StockLists, ChosenMaterialsOnly)
{
    EXPECT_EQ(ledger(false, false, true).rowCount(), 0);
    ASSERT_TRUE(company.db.exec(u"insert into tm_meitem (tm_mid, tm_uid, stitem_stcode) "
                                "values ($1, 'U1', $2)"_s,
                                {company.mid, m2}));
    EXPECT_EQ(table(ledger(false, false, true), {u"stcode"_s, u"jea"_s}),
              QStringList{u"000000000002|8"_s});
}

TEST(StockRunningText, KeepsDecimalsAndPrintsZeroEmpty)
{
    const struct
    {
        const char *stock;
        const char *text;
    } rows[] = {{"0", ""},          {"70", "70"},
                {"15.5", "15.5"},   {"1234.125", "1,234.125"},
                {"-3.25", "-3.25"}, {"0.0000001", "0.0000001"}};
    for (const auto &r : rows)
        EXPECT_EQ(stockRunningText(Decimal::fromText(QString::fromLatin1(r.stock))),
                  QString::fromUtf8(r.text))
            << r.stock;
}

}   // namespace
}   // namespace korvo
