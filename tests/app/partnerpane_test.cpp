// The partner pane's balance figures: the arithmetic and text, and against the local network
// purchase invoices and payments of a supplier, sales invoices and collections of a customer
// across months, each side kept apart.
#include "app/kit/partnerpane.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"

#include "tests/support/company.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;

namespace korvo {
namespace {

TEST(PartnerBalanceFigures, ArithmeticAndText)
{
    const PartnerBalance b =
        partnerBalance(Decimal(1000000), Decimal(250000), Decimal(600000), Decimal());
    EXPECT_TRUE(b.any);
    EXPECT_EQ(b.kumk1, Decimal(400000));
    EXPECT_EQ(b.kumk3, Decimal(0));   // a missing sum counts as 0
    EXPECT_EQ(b.kumk4, Decimal(650000));
    EXPECT_EQ(balanceText(b.kumk4), u"        650,000"_s);
    EXPECT_EQ(balanceText(b.kumk3), QString(15, u' '));
    EXPECT_FALSE(partnerBalance(Decimal(), Decimal(), Decimal(), Decimal()).any);
}

class PartnerBalanceTest : public ::testing::Test
{
protected:
    void invoice(const QString &kind, const QString &date, const QString &no, const QString &total,
                 const QString &ccode = u"C001"_s)
    {
        // The header carries its supply and tax as every writer stores them: here a supply of
        // the whole total and no tax (the balance counts supply plus tax in whole won).
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, "
            "tmvat, tmtkumk) values ($1, '$$$$', $2, $3, $4, $5, $6::numeric, 0, $6::numeric)"_s,
            {company.mid, date, no, kind, ccode, total}))
            << qPrintable(company.db.error());
    }
    void settle(const QString &kind, const QString &yyyymm, const QString &day, const QString &h,
                const QString &n)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into adjdetail (adjmast_member_mid, adjmast_admyyyy, adjmast_admmm, "
            "adjmast_admscode, adjmast_admkind, adjmast_admccode, adjmast_admsucode, addday, "
            "addgubn, addhkumk, addnkumk) values ($1, $2, $3, '$$$$', $4, 'C001', '##########', "
            "$5, '1', $6::numeric, $7::numeric)"_s,
            {company.mid, yyyymm.left(4), yyyymm.mid(4), kind, day, h,
             n.isEmpty() ? std::nullopt : std::optional<QString>(n)}))
            << qPrintable(company.db.error());
    }
    PartnerBalance read(BalanceSide side, const QString &month)
    {
        auto r = readPartnerBalance(company.ctx.SQLConnection, company.mid, side, u"C001"_s, month);
        EXPECT_TRUE(r.ok());
        return r.valueOr({});
    }

    Company company;
};

TEST_F(PartnerBalanceTest, PayablesAcrossMonths)
{
    ASSERT_TRUE(company.ok());
    invoice(u"0"_s, u"20261005"_s, u"0001"_s, u"110000"_s);
    invoice(u"0"_s, u"20261120"_s, u"0001"_s, u"55000"_s);
    invoice(u"0"_s, u"20261201"_s, u"0001"_s, u"22000"_s);
    invoice(u"0"_s, u"20270105"_s, u"0001"_s, u"99999"_s);   // a later month: not counted
    invoice(u"1"_s, u"20261101"_s, u"0002"_s, u"77777"_s);   // sales side: not payables
    invoice(u"0"_s, u"20261101"_s, u"0003"_s, u"88888"_s, u"C002"_s);   // another supplier
    settle(u"0"_s, u"202611"_s, u"10"_s, u"100000"_s, QString());       // null part counts 0
    settle(u"0"_s, u"202612"_s, u"05"_s, u"30000"_s, u"5000"_s);
    settle(u"1"_s, u"202612"_s, u"06"_s, u"1234"_s, u"0"_s);   // a collection

    const PartnerBalance dec = read(BalanceSide::Payables, u"202612"_s);
    EXPECT_TRUE(dec.any);
    EXPECT_EQ(dec.kumk1.toText(), u"65000"_s);   // 165000 invoiced, 100000 paid before
    EXPECT_EQ(dec.kumk2.toText(), u"22000"_s);
    EXPECT_EQ(dec.kumk3.toText(), u"35000"_s);
    EXPECT_EQ(dec.kumk4.toText(), u"52000"_s);

    const PartnerBalance nov = read(BalanceSide::Payables, u"202611"_s);
    EXPECT_EQ(nov.kumk1.toText(), u"110000"_s);
    EXPECT_EQ(nov.kumk2.toText(), u"55000"_s);
    EXPECT_EQ(nov.kumk3.toText(), u"100000"_s);
    EXPECT_EQ(nov.kumk4.toText(), u"65000"_s);

    // Before anything was invoiced or paid there is nothing to show.
    EXPECT_FALSE(read(BalanceSide::Payables, u"202609"_s).any);

    const PartnerBalance sales = read(BalanceSide::Receivables, u"202612"_s);
    EXPECT_EQ(sales.kumk1.toText(), u"77777"_s);
    EXPECT_EQ(sales.kumk3.toText(), u"1234"_s);
}

TEST_F(PartnerBalanceTest, ReceivablesAcrossMonths)
{
    ASSERT_TRUE(company.ok());
    EXPECT_FALSE(read(BalanceSide::Receivables, u"202403"_s).any);
    invoice(u"1"_s, u"20240110"_s, u"0001"_s, u"1100000"_s);
    invoice(u"1"_s, u"20240215"_s, u"0001"_s, u"550000"_s);
    invoice(u"1"_s, u"20240305"_s, u"0001"_s, u"330000"_s);
    invoice(u"1"_s, u"20240402"_s, u"0001"_s, u"999999"_s);   // a later month does not count
    invoice(u"0"_s, u"20240301"_s, u"0002"_s, u"44444"_s);    // purchase side: not receivables
    settle(u"1"_s, u"202402"_s, u"10"_s, u"1000000"_s, QString());   // null note counts 0
    settle(u"1"_s, u"202403"_s, u"10"_s, u"200000"_s, u"100000"_s);
    settle(u"0"_s, u"202403"_s, u"11"_s, u"5555"_s, u"0"_s);   // a payment

    const PartnerBalance r = read(BalanceSide::Receivables, u"202403"_s);
    EXPECT_TRUE(r.any);
    EXPECT_EQ(r.kumk1, Decimal(650000));
    EXPECT_EQ(r.kumk2, Decimal(330000));
    EXPECT_EQ(r.kumk3, Decimal(300000));
    EXPECT_EQ(r.kumk4, Decimal(680000));
}

TEST_F(PartnerBalanceTest, PaneShowsPartnerAndFigures)
{
    ASSERT_TRUE(company.ok());
    invoice(u"0"_s, u"20261120"_s, u"0001"_s, u"1234567"_s);
    ClientDataSet customers;
    ASSERT_TRUE(openDataSet(customers, company.ctx.sckiTotal, u"dstpFind2"_s,
                            u"select * from customer where member_mid = :mid order by ccode"_s,
                            {{u"mid"_s, company.mid}})
                    .ok());
    PartnerPane pane(BalanceSide::Payables);
    ASSERT_TRUE(pane.showPartner(customers, u"C001"_s));
    EXPECT_EQ(pane.edtCno->text(), u"111-11-11111"_s);
    ASSERT_TRUE(
        pane.showBalance(company.ctx.SQLConnection, company.mid, u"C001"_s, u"202612"_s).ok());
    EXPECT_EQ(pane.edtKumk1->text(), u"      1,234,567"_s);
    EXPECT_EQ(pane.edtKumk2->text().trimmed(), QString());   // 0 is blank
    EXPECT_EQ(pane.edtKumk4->text().trimmed(), u"1,234,567"_s);
    // An unknown code empties the pane.
    EXPECT_FALSE(pane.showPartner(customers, u"ZZZZ"_s));
    EXPECT_EQ(pane.edtCno->text(), QString());
    EXPECT_EQ(pane.edtKumk1->text(), QString());
}

}   // namespace
}   // namespace korvo
