// The stock movement views' figures on a small fixture: stock formula, opening and target stock,
// periods, listing rules, the detail rows and the yearly sums, as the member reads them.
#include "tests/stock/stockviews_fixture.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using test::num;

// Fills one member company with materials M01 to M11, whose slips, opening stock and targets cover
// the edge cases, and checks the queries built by the stock view functions against figures worked
// out by hand. SetUp writes the data before each test through the company's database handle, while
// rows() reads the views back over the member's connection. The tests share these amounts, so a
// quantity changed in SetUp shifts expected figures in several of them. A test that needs more,
// such as M20 or a target in W2, adds it itself before it queries.
class StockViewsData : public test::StockViewsFixture
{
protected:
    void SetUp() override
    {
        StockViewsFixture::SetUp();
        // The names do not sort in the order of the codes: 두창고 (M03) comes before 반품자재 (M01), so
        // RedRowsBelowTarget can tell sorting by name from sorting by code.
        const QList<std::pair<QString, QString>> items{
            {u"M01"_s, u"반품자재"_s}, {u"M02"_s, u"비교자재"_s}, {u"M03"_s, u"두창고"_s},
            {u"M04"_s, u"널자재"_s},   {u"M05"_s, u"뒤에만"_s},   {u"M06"_s, u"앞에만"_s},
            {u"M07"_s, u"적정미달"_s}, {u"M08"_s, u"적정초과"_s}, {u"M09"_s, u"적정영"_s},
            {u"M10"_s, u"기초만"_s},   {u"M11"_s, u"견적만"_s}};
        for (const auto &[code, name] : items)
            material(code, name);
        // Same receipts and deliveries; M01 also returns 3 out.
        for (const QString &m : {u"M01"_s, u"M02"_s}) {
            // Received before May and delivered within it, so a May period opens at 20. The
            // customer is C001 by default, which CustomerPage relies on.
            line(13, u"$$$$"_s, u"20250305"_s, u"0001"_s, m, u"20"_s);
            line(12, u"$$$$"_s, u"20250510"_s, u"0001"_s, m, u"5"_s);
        }
        line(14, u"$$$$"_s, u"20250512"_s, u"0001"_s, u"M01"_s, u"3"_s);
        line(11, u"$$$$"_s, u"20250511"_s, u"0001"_s, u"M02"_s, u"4"_s);
        // Opening stock in two warehouses, W2 in two locations.
        jaego(u"M03"_s, u"$$$$"_s, u"0001"_s, u"7"_s, std::nullopt);
        jaego(u"M03"_s, u"W2"_s, u"0001"_s, u"4"_s, std::nullopt);
        jaego(u"M03"_s, u"W2"_s, u"0002"_s, u"1"_s, std::nullopt);
        // One receipt before May and one inside it, in different warehouses: over all, May opens
        // at 7 + 4 + 1 + 2 = 14 and ends at 17, while W2 alone stays at 7.
        line(13, u"W2"_s, u"20250420"_s, u"0001"_s, u"M03"_s, u"2"_s);
        line(13, u"$$$$"_s, u"20250515"_s, u"0001"_s, u"M03"_s, u"3"_s);
        // Null quantities count 0.
        jaego(u"M04"_s, u"$$$$"_s, u"0001"_s, std::nullopt, std::nullopt);
        line(13, u"$$$$"_s, u"20250502"_s, u"0001"_s, u"M04"_s, std::nullopt);
        line(12, u"$$$$"_s, u"20250503"_s, u"0001"_s, u"M04"_s, u"1"_s);
        line(13, u"$$$$"_s, u"20250610"_s, u"0001"_s, u"M05"_s, u"6"_s);
        line(13, u"$$$$"_s, u"20250110"_s, u"0001"_s, u"M06"_s, u"8"_s);
        jaego(u"M07"_s, u"$$$$"_s, u"0001"_s, std::nullopt, u"10"_s);
        line(13, u"$$$$"_s, u"20250201"_s, u"0001"_s, u"M07"_s, u"9"_s);
        jaego(u"M08"_s, u"$$$$"_s, u"0001"_s, std::nullopt, u"900"_s);
        line(13, u"$$$$"_s, u"20250201"_s, u"0001"_s, u"M08"_s, u"1000"_s);
        jaego(u"M09"_s, u"$$$$"_s, u"0001"_s, std::nullopt, u"0"_s);
        line(12, u"$$$$"_s, u"20250201"_s, u"0001"_s, u"M09"_s, u"5"_s);
        jaego(u"M10"_s, u"$$$$"_s, u"0001"_s, u"3"_s, std::nullopt);
        // Estimates count in no stock figure.
        exec(
            u"insert into estmast (member_mid, emdate, emno, emccode) values ($1, '20250512', '0001', 'C001')"_s);
        // The amounts differ per line, so a total tells which lines it holds: 50 + 7 = 57 in
        // quantity and 500 + 70 = 570 in money. M10 is listed through its opening stock; M11 has
        // nothing but its estimate.
        exec(
            u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, stitem_stcode,"
            " edicode, edqty, edkumk) values ($1, '20250512', '0001', 1, 'M10', '000', 50, 500),"
            " ($1, '20250512', '0001', 2, 'M11', '000', 7, 70)"_s);
    }
};

struct IoCase
{
    const char *name;
    // 0 takes all warehouses, 1 one customer, 2 one warehouse; CustomerPage covers 1.
    int page;
    const char16_t *from, *to, *code, *stcode;
    // q0 q11 q13 q15 q12 q14 q17 q20 q1, or nullptr when the material is not listed
    const char16_t *figures;
};

TEST_F(StockViewsData, MovementViewEdgeCases)
{
    // In each listed row q20 = q0 + q13 + q15 - q12 - q14 - q17, with q11 left out: M01 gives 20 -
    // 5 - 3 = 12, and the 4 in q11 of M02 leaves its stock at 15. When the start lies after the
    // end, what came before the start counts in q0 and the period columns stay 0, so M01 opens at
    // 12 already.
    const IoCase cases[] = {
        {"return out lowers stock", 0, u"20250501", u"20250531", u"", u"M01",
         u"20 0 0 0 5 3 0 12 0"},
        {"same without return out", 0, u"20250501", u"20250531", u"", u"M02",
         u"20 4 0 0 5 0 0 15 0"},
        {"opening stock of two warehouses summed", 0, u"20250501", u"20250531", u"", u"M03",
         u"14 0 3 0 0 0 0 17 0"},
        {"opening stock of W2 only (two locations)", 2, u"20250501", u"20250531", u"W2", u"M03",
         u"7 0 0 0 0 0 0 7 0"},
        {"opening stock of the head office only", 2, u"20250501", u"20250531", u"$$$$", u"M03",
         u"7 0 3 0 0 0 0 10 0"},
        {"null quantities count 0", 0, u"20250501", u"20250531", u"", u"M04",
         u"0 0 0 0 1 0 0 -1 0"},
        {"movement only after the end: not listed", 0, u"20250501", u"20250531", u"", u"M05",
         nullptr},
        {"movement only before the start", 0, u"20250501", u"20250531", u"", u"M06",
         u"8 0 0 0 0 0 0 8 0"},
        {"start after end: stock up to the start, no movements", 0, u"20250601", u"20250501", u"",
         u"M01", u"12 0 0 0 0 0 0 12 0"},
        {"start after end: later movement not listed", 0, u"20250601", u"20250501", u"", u"M05",
         nullptr},
        {"opening stock without movement is listed", 0, u"20250501", u"20250531", u"", u"M10",
         u"3 0 0 0 0 0 0 3 0"},
        {"estimates alone list nothing", 0, u"20250501", u"20250531", u"", u"M11", nullptr},
        {"the other warehouse's page", 2, u"20250501", u"20250531", u"W2", u"M01", nullptr},
    };
    // Same order as the figures text, since the values are joined and compared as one string.
    const QStringList cols{u"q0"_s,  u"q11"_s, u"q13"_s, u"q15"_s, u"q12"_s,
                           u"q14"_s, u"q17"_s, u"q20"_s, u"q1"_s};
    for (const IoCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows =
            this->rows(stockIoQuery(c.page, mid(), QString::fromUtf16(c.from),
                                    QString::fromUtf16(c.to), QString::fromUtf16(c.code)));
        const auto row = find(rows, QString::fromUtf16(c.stcode));
        if (!c.figures) {
            EXPECT_TRUE(row.isEmpty());
            continue;
        }
        // Ends the whole test, later cases included; without a row, num would turn the missing
        // values into zeros.
        ASSERT_FALSE(row.isEmpty());
        QStringList got;
        for (const QString &col : cols)
            got << num(row.value(col));
        EXPECT_EQ(got.join(u' '), QString::fromUtf16(c.figures));
    }
}

TEST_F(StockViewsData, RedRowsBelowTarget)
{
    const auto rows = this->rows(stockIoQuery(0, mid(), u"20250501"_s, u"20250531"_s, {}));
    const auto red = [&](const QString &stcode) {
        const auto r = find(rows, stcode);
        // Compared as decimals, not as text: as text 1000 sorts before 900, and M08 would count as
        // below its target.
        return stockBelowTarget(Decimal::fromText(r.value(u"q20"_s)),
                                Decimal::fromText(r.value(u"q1"_s)));
    };
    EXPECT_TRUE(red(u"M07"_s));    // 9 against 10
    EXPECT_FALSE(red(u"M08"_s));   // 1,000 against 900
    EXPECT_FALSE(red(u"M09"_s));   // -5 against 0: target 0 never
    EXPECT_FALSE(stockBelowTarget(Decimal(), Decimal()));
    // Ordered by name, size, unit, code.
    QStringList names;
    for (const auto &r : rows)
        names << r.value(u"stname"_s);
    QStringList sorted = names;
    // A plain QString sort goes by code unit, which for Hangul syllables is dictionary order, so
    // the query's collation has to agree with it. Sizes and units are the same in all rows here
    // and no name occurs twice, so only the name decides.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
}

TEST_F(StockViewsData, CustomerPage)
{
    // The receipts of 20 for M01 and M02 date from March, so q13 stays 0 in this period.
    const auto rows = this->rows(stockIoQuery(1, mid(), u"20250501"_s, u"20250531"_s, u"C001"_s));
    const QStringList cols{u"q11"_s, u"q13"_s, u"q15"_s, u"q12"_s, u"q14"_s, u"q1113"_s};
    const auto figures = [&](const QString &stcode) {
        QStringList got;
        // A missing row reads as zeros here too, which is why materials that must be absent are
        // checked with isEmpty instead.
        for (const QString &col : cols)
            got << num(find(rows, stcode).value(col));
        return got.join(u' ');
    };
    EXPECT_EQ(figures(u"M01"_s), u"0 0 0 5 3 0"_s);
    EXPECT_EQ(figures(u"M02"_s), u"4 0 0 5 0 4"_s);
    EXPECT_TRUE(find(rows, u"M11"_s).isEmpty());   // an estimate is no movement
    EXPECT_TRUE(find(rows, u"M06"_s).isEmpty());   // before the period
    EXPECT_TRUE(
        this->rows(stockIoQuery(1, mid(), u"20250501"_s, u"20250531"_s, u"C002"_s)).isEmpty());
}

// The detail view's rows as "jjdate|gubn|const|qty|qin|qout" lines.
QStringList detailLines(const test::StockRows &rows)
{
    QStringList out;
    // num writes a NULL amount and a 0 alike, so these lines cannot tell the two apart.
    for (const auto &r : rows)
        out << QStringList{r.value(u"jjdate"_s),   r.value(u"gubn"_s),     r.value(u"const"_s),
                           num(r.value(u"qty"_s)), num(r.value(u"qin"_s)), num(r.value(u"qout"_s))}
                   .join(u'|');
    return out;
}

TEST_F(StockViewsData, DetailRowsOpeningCarriedAndLines)
{
    // A balance of -5 before the period: "이월" under "입", stock starts from -5.
    EXPECT_EQ(detailLines(
                  rows(stockIoDetailQuery(mid(), u"M09"_s, u"20250301"_s, u"20250331"_s, {}))),
              QStringList{u"이월|||-5|-5|0"_s});
    // Nothing before the period: no "이월" row.
    EXPECT_TRUE(
        rows(stockIoDetailQuery(mid(), u"M09"_s, u"20250101"_s, u"20250131"_s, {})).isEmpty());
    // Opening stock as its own row, so that the stock equals the movement view's current stock.
    const auto m03 =
        detailLines(rows(stockIoDetailQuery(mid(), u"M03"_s, u"20250501"_s, u"20250531"_s, {})));
    // The rows add up to 12 + 2 + 3 = 17, the q20 of M03 in MovementViewEdgeCases. The 2 carried
    // is the April receipt in W2, kept apart from the opening stock.
    EXPECT_EQ(m03, (QStringList{u"기초재고|||12|12|0"_s, u"이월|||2|2|0"_s,
                                u"20250515|입고|대한건설|3|3|0"_s}));
    // One warehouse: its opening stock and movements only.
    const auto w2 = detailLines(
        rows(stockIoDetailQuery(mid(), u"M03"_s, u"20250501"_s, u"20250531"_s, u"W2"_s)));
    // 5 + 2 = 7, as on the W2 page of the movement view; the receipt of 20250515 went to the head
    // office and is left out.
    EXPECT_EQ(w2, (QStringList{u"기초재고|||5|5|0"_s, u"이월|||2|2|0"_s}));
}

TEST_F(StockViewsData, DetailContentNamesCustomerAndSite)
{
    // M20 has no opening stock and no slips before June, so no "기초재고" or "이월" row comes first and
    // the four rows are its slips in date order.
    material(u"M20"_s, u"현장자재"_s);
    line(12, u"$$$$"_s, u"20250601"_s, u"0007"_s, u"M20"_s, u"2"_s, u"C001"_s, mid(), u"W2"_s);
    line(12, u"$$$$"_s, u"20250602"_s, u"0008"_s, u"M20"_s, u"1"_s, u"C002"_s);
    // Kind 17 has no customer column, so line() drops the customer and the content comes out
    // empty.
    line(17, u"$$$$"_s, u"20250603"_s, u"0001"_s, u"M20"_s, u"1"_s);
    line(15, u"W2"_s, u"20250604"_s, u"0001"_s, u"M20"_s, u"4"_s, u"C001"_s, mid(), u"NOSITE"_s);
    const auto got = rows(stockIoDetailQuery(mid(), u"M20"_s, u"20250601"_s, u"20250630"_s, {}));
    // Asserted because the indexes below need four rows.
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].value(u"const"_s), u"대한건설(제2창고)"_s);
    EXPECT_EQ(got[0].value(u"sname"_s), u"본사창고"_s);
    EXPECT_EQ(got[0].value(u"jno"_s), u"0007"_s);
    EXPECT_EQ(got[1].value(u"const"_s), u"한빛상사"_s);
    EXPECT_EQ(got[2].value(u"const"_s), QString());
    EXPECT_EQ(got[2].value(u"gubn"_s), u"폐기"_s);
    // A site this member cannot read shows its code.
    EXPECT_EQ(got[3].value(u"const"_s), u"대한건설(NOSITE)"_s);
    // The name follows the slip's own warehouse, W2, not the site in the brackets.
    EXPECT_EQ(got[3].value(u"sname"_s), u"제2창고"_s);
    EXPECT_EQ(num(got[3].value(u"qin"_s)), u"4"_s);
}

TEST_F(StockViewsData, TargetStockOfOneWarehouseOrAll)
{
    jaego(u"M07"_s, u"W2"_s, u"0001"_s, std::nullopt, u"5"_s);
    EXPECT_EQ(num(rows(stockIoTargetQuery(mid(), u"M07"_s, {})).value(0).value(u"jaego"_s)),
              u"15"_s);
    EXPECT_EQ(num(rows(stockIoTargetQuery(mid(), u"M07"_s, u"W2"_s)).value(0).value(u"jaego"_s)),
              u"5"_s);
    // A code with quotes is a value, not SQL.
    EXPECT_EQ(num(rows(stockIoTargetQuery(mid(), u"M07"_s, u"x' or '1'='1"_s))
                      .value(0)
                      .value(u"jaego"_s)),
              u"0"_s);
}

TEST_F(StockViewsData, YearlyTotalsAndMovements)
{
    line(12, u"$$$$"_s, u"20240720"_s, u"0001"_s, u"M01"_s, u"2"_s);
    line(17, u"$$$$"_s, u"20251102"_s, u"0001"_s, u"M01"_s, u"1"_s);
    // Here q1 to q12 are months, q0 is the years before and q13 the total, unlike the movement
    // view, where q11 and q13 are slip kinds.
    const auto page0 = rows(stockYearQuery(0, YearMovement::Out, mid(), u"2025"_s, {}));
    const auto m01 = find(page0, u"M01"_s);
    ASSERT_FALSE(m01.isEmpty());
    EXPECT_EQ(num(m01.value(u"q0"_s)), u"2"_s);
    EXPECT_EQ(num(m01.value(u"q5"_s)), u"8"_s);    // 5 delivered + 3 returned out
    EXPECT_EQ(num(m01.value(u"q11"_s)), u"1"_s);   // disposal
    // 2 from 2024, 8 in May and 1 in November.
    EXPECT_EQ(num(m01.value(u"q13"_s)), u"11"_s);
    // "총계" = "전년" + the twelve months, for every row.
    for (const auto &r : page0) {
        Decimal sum = Decimal::fromText(r.value(u"q0"_s));
        for (int m = 1; m <= 12; ++m)
            sum = sum + Decimal::fromText(r.value(u"q"_s + QString::number(m)));
        EXPECT_EQ(sum, Decimal::fromText(r.value(u"q13"_s))) << qPrintable(r.value(u"stcode"_s));
    }
    // The customer page sums deliveries and returns out only, and has no losses.
    const auto page1 = rows(stockYearQuery(1, YearMovement::Out, mid(), u"2025"_s, u"C001"_s));
    EXPECT_EQ(num(find(page1, u"M01"_s).value(u"q5"_s)), u"8"_s);
    EXPECT_EQ(num(find(page1, u"M01"_s).value(u"q11"_s)), u"0"_s);
    // 2 + 8: the delivery of 2024 counts, but the disposal does not, as a kind 17 slip has no
    // customer.
    EXPECT_EQ(num(find(page1, u"M01"_s).value(u"q13"_s)), u"10"_s);
    // For this pair the builder answers with empty SQL, so a caller has to look at sql before
    // running it.
    EXPECT_TRUE(stockYearQuery(1, YearMovement::Losses, mid(), u"2025"_s, u"C001"_s).sql.isEmpty());
    // Receipts on one warehouse page; a material only in later years is not listed.
    const auto w2 = rows(stockYearQuery(2, YearMovement::Receipts, mid(), u"2025"_s, u"W2"_s));
    EXPECT_EQ(num(find(w2, u"M03"_s).value(u"q4"_s)), u"2"_s);
    EXPECT_TRUE(find(w2, u"M01"_s).isEmpty());
    EXPECT_TRUE(
        find(rows(stockYearQuery(0, YearMovement::In, mid(), u"2024"_s, {})), u"M06"_s).isEmpty());
}

TEST_F(StockViewsData, EstimatesKeptAsKind08AndCompareClean)
{
    EXPECT_EQ(
        num(value(
            u"select sum(sudt08qty) from sudtotal where sudtmid = $1 and sudtscode = '$$$$'"_s)),
        u"57"_s);
    EXPECT_EQ(
        num(value(
            u"select sum(cudt08kumk) from cudtotal where cudtmid = $1 and cudtccode = 'C001'"_s)),
        u"570"_s);
    // A header moved to another customer moves its lines; a deleted line leaves.
    exec(u"update estmast set emccode = 'C002' where member_mid = $1"_s);
    // Takes away the 7 of M11, so of the two lines that moved to C002 only the 50 is left.
    exec(u"delete from estdetail where estmast_member_mid = $1 and edsno = 2"_s);
    EXPECT_EQ(
        num(value(
            u"select sum(cudt08qty) from cudtotal where cudtmid = $1 and cudtccode = 'C002'"_s)),
        u"50"_s);
    // Reading the views builds carried months; the compare then checks them too.
    (void)rows(stockIoQuery(0, mid(), u"20260101"_s, u"20260131"_s, {}));
    // Makes sure carried months exist; with none, the compare below would pass without having
    // checked any.
    EXPECT_NE(value(u"select count(*) from sudtcarry where scmid = $1"_s), u"0"_s);
    EXPECT_EQ(value(u"select count(*) from korvo_admin_stock_compare($1)"_s), u"0"_s);
    // The compare has to find nothing after a recompute either, so the recomputed totals and those
    // kept up by single changes must both match.
    exec(u"select korvo_admin_stock_recompute($1)"_s);
    EXPECT_EQ(value(u"select count(*) from korvo_admin_stock_compare($1)"_s), u"0"_s);
}

TEST_F(StockViewsData, CarriedRowsAreTheServersOwn)
{
    // The member reads its carried rows but cannot write them, nor call the builder.
    ClientDataSet ds;
    EXPECT_TRUE(
        openDataSet(ds, host.sckiTotal(), u"dstpVIFind2"_s, u"select count(*) n from sudtcarry"_s)
            .ok());
    // The statements use the member's own code, so it is writing as such that is refused, not
    // access to another member's rows. The delete has to end in an error too, not merely find no
    // rows.
    for (
        const QString &sql :
        {u"insert into sudtcarry (scmid, scym, scscode, scstcode) values (:m, '202501', 'x', 'y')"_s,
         u"delete from sudtcarry where scmid = :m"_s,
         u"insert into sudtcarry_dirty values (:m, '202501')"_s,
         u"select korvo_stock_carry_build(:m, '202501')"_s}) {
        ClientDataSet w;
        EXPECT_FALSE(
            execDataSet(w, host.sckiTotal(), u"dstpVIFind2"_s, sql, {{u"m"_s, mid()}}).ok())
            << qPrintable(sql);
    }
    ClientDataSet bad;
    // Dates are passed elsewhere as 20250501 and months as 202501; the hyphenated text has to end
    // in an error, not in an empty result.
    EXPECT_FALSE(openDataSet(bad, host.sckiTotal(), u"dstpVIFind2"_s,
                             u"select * from korvo_stock_carry(array['2025-01-01'])"_s)
                     .ok());
}

}   // namespace
}   // namespace korvo
