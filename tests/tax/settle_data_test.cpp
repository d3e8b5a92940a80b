// The settlement statements against the local network: the balances per customer, the month
// grid, the customers of a mode, the note sums and the day lists.
#include "app/host/formhost.h"
#include "tax/settle_data.h"
#include "tests/tax/settle_fixture.h"
#include "tests/tax/settle_rows.h"

using namespace Qt::StringLiterals;

namespace korvo::test {
namespace {

class SettleData : public SettleFixture
{
protected:
    QStringList rows(const QString &sql, const SqlValues &values, const QStringList &fields)
    {
        return statementRows(host.sckiTotal(), sql, values, fields);
    }
    QStringList upper(const QString &ym, const QString &kind)
    {
        return rows(upperListSql(), upperListValues(company.mid, ym, kind),
                    {u"ccode"_s, u"jmkumk"_s, u"dtkumk"_s, u"dtvat"_s, u"dmkumk"_s, u"nmkumk"_s,
                     u"nakumk"_s, u"mjikumk"_s});
    }
};

TEST_F(SettleData, UpperListPerCustomerAndMonth)
{
    // The same figures in both modes, each on a customer of its own.
    const std::pair<QString, QString> modes[] = {{u"0"_s, u"C001"_s}, {u"1"_s, u"C002"_s}};
    for (const auto &[kind, ccode] : modes) {
        invoice(kind, u"20240215"_s, ccode, 1000, 100, u"0001"_s);
        invoice(kind, u"20240310"_s, ccode, 2000, 200, u"0002"_s);
        settle(kind, u"202403"_s, u"05"_s, ccode, u"500"_s);
        settle(kind, u"202404"_s, u"02"_s, ccode, u"300"_s, u"400"_s);
    }
    for (const auto &[kind, ccode] : modes) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_EQ(upper(u"202403"_s, kind),
                  QStringList{ccode + u",1100,2000,200,2200,3300,500,2800"_s});
        // The April settlement counts from April on.
        EXPECT_EQ(upper(u"202404"_s, kind), QStringList{ccode + u",3300,0,0,0,3300,1200,2100"_s});
        EXPECT_EQ(upper(u"202401"_s, kind), QStringList());
    }
}

TEST_F(SettleData, UpperListKeepsEqualLinesAndSettledOnlyCustomers)
{
    // Two invoices of equal amounts are two lines, not one.
    invoice(u"0"_s, u"20240301"_s, u"C001"_s, 1000, 100, u"0001"_s);
    invoice(u"0"_s, u"20240301"_s, u"C001"_s, 1000, 100, u"0002"_s);
    // A customer paid without invoices shows a negative balance.
    settle(u"0"_s, u"202403"_s, u"09"_s, u"C002"_s, u"700"_s);
    EXPECT_EQ(upper(u"202403"_s, u"0"_s),
              (QStringList{u"C001,0,2000,200,2200,2200,0,2200"_s, u"C002,0,0,0,0,0,700,-700"_s}));
}

TEST_F(SettleData, MonthGrid)
{
    // C001: invoices only in an earlier year; C002: March 1,100 with 500 cash and 300 by note.
    invoice(u"1"_s, u"20220510"_s, u"C001"_s, 1000, 100, u"0001"_s);
    invoice(u"1"_s, u"20220510"_s, u"C002"_s, 1000, 100, u"0002"_s);
    invoice(u"1"_s, u"20240305"_s, u"C002"_s, 1000, 100, u"0003"_s);
    settle(u"1"_s, u"202403"_s, u"20"_s, u"C002"_s, u"500"_s, u"300"_s);
    const QStringList fields = {u"mm"_s,     u"mm1"_s,    u"mkumk"_s,   u"mvat"_s,   u"mtkumk"_s,
                                u"mhkumk"_s, u"mnkumk"_s, u"mhnkumk"_s, u"mjikumk"_s};
    auto grid = [&](const QString &ccode) {
        return rows(monthGridSql(),
                    {{u"p_mid"_s, company.mid},
                     {u"p_kind"_s, u"1"_s},
                     {u"p_ccode"_s, ccode},
                     {u"p_year"_s, u"2024"_s}},
                    fields);
    };
    QStringList earlierOnly;
    earlierOnly << u"00,전년,1000,100,1100,0,0,0,1100"_s;
    for (int m = 1; m <= 12; ++m)
        earlierOnly << u"%1,%1,0,0,0,0,0,0,0"_s.arg(m, 2, 10, QChar(u'0'));
    earlierOnly << u"13,년계,0,0,0,0,0,0,0"_s << u"14,총계,1000,100,1100,0,0,0,1100"_s;
    EXPECT_EQ(grid(u"C001"_s), earlierOnly);

    const QStringList both = grid(u"C002"_s);
    ASSERT_EQ(both.size(), 15);
    EXPECT_EQ(both.at(0), u"00,전년,1000,100,1100,0,0,0,1100"_s);
    EXPECT_EQ(both.at(3), u"03,03,1000,100,1100,500,300,800,300"_s);
    EXPECT_EQ(both.at(13), u"13,년계,1000,100,1100,500,300,800,300"_s);
    EXPECT_EQ(both.at(14), u"14,총계,2000,200,2200,500,300,800,1400"_s);
}

TEST_F(SettleData, CustomersOfAMode)
{
    ASSERT_TRUE(
        company.db.exec(u"update customer set cchk = case ccode when 'C001' then '1' else '' end "
                        "where member_mid = $1"_s,
                        {company.mid}));
    ASSERT_TRUE(company.db.exec(u"insert into customer (member_mid, ccode, cname, cchk) "
                                "values ($1, 'C003', '가나건재', '2')"_s,
                                {company.mid}));
    auto codes = [&](const QString &k2) {
        return rows(modeCustomersSql(),
                    {{u"p_mid"_s, company.mid}, {u"p_k1"_s, u"0"_s}, {u"p_k2"_s, k2}},
                    {u"ccode"_s});
    };
    EXPECT_EQ(codes(u"1"_s), (QStringList{u"C001"_s, u"C002"_s}));   // payables
    EXPECT_EQ(codes(u"2"_s), (QStringList{u"C003"_s, u"C002"_s}));   // receivables, by name
}

TEST_F(SettleData, NoteSumsAndDayLists)
{
    // Due on 2026-08-15: a receivable and a payable note, a cash-only row, a note of a customer
    // that no longer exists; due on the 20th from July's settlements.
    settle(u"1"_s, u"202608"_s, u"03"_s, u"C001"_s, std::nullopt, u"500000"_s, u"20260815"_s,
           u"N1"_s);
    settle(u"0"_s, u"202608"_s, u"04"_s, u"C002"_s, u"0"_s, u"200000"_s, u"20260815"_s, u"N2"_s);
    settle(u"0"_s, u"202608"_s, u"06"_s, u"C002"_s, u"900000"_s, std::nullopt, u"20260815"_s);
    settle(u"0"_s, u"202608"_s, u"07"_s, u"C999"_s, std::nullopt, u"100"_s, u"20260815"_s, u"N4"_s);
    settle(u"1"_s, u"202607"_s, u"28"_s, u"C001"_s, std::nullopt, u"300000"_s, u"20260820"_s,
           u"N3"_s);

    auto sums = readNoteSums(host.sckiTotal().connection(), company.mid, u"202608"_s);
    ASSERT_TRUE(sums.ok());
    EXPECT_EQ(sums->receivable.value(15), Decimal(500000));
    EXPECT_EQ(sums->payable.value(15), Decimal(200100));
    EXPECT_EQ(sums->receivable.value(20), Decimal(300000));
    EXPECT_TRUE(sums->payable.value(20).isNull() || sums->payable.value(20).isZero());
    EXPECT_EQ(sums->btot, Decimal(800000));
    EXPECT_EQ(sums->gtot, Decimal(200100));
    // The July settlement counts in August, not in July.
    auto july = readNoteSums(host.sckiTotal().connection(), company.mid, u"202607"_s);
    ASSERT_TRUE(july.ok());
    EXPECT_TRUE(july->receivable.isEmpty());
    EXPECT_TRUE(july->btot.isZero());

    const SqlValues day = {{u"p_mid"_s, company.mid}, {u"p_date"_s, u"20260815"_s}};
    const QStringList fields = {u"cname"_s, u"addnkumk"_s, u"addno"_s, u"adday"_s};
    EXPECT_EQ(rows(noteDaySql(true), day, fields), QStringList{u"대한건설,500000,N1,20260803"_s});
    EXPECT_EQ(rows(noteDaySql(false), day, fields),
              (QStringList{u"한빛상사,200000,N2,20260804"_s, u",100,N4,20260807"_s}));
}

}   // namespace
}   // namespace korvo::test
