#pragma once
// The tax-invoice lists' fixture: invoices and settlements of the company on both sides of the
// period start (1 November 2026), on the sales and the purchase side, for the customers that
// user U1 chose.
#include "tests/reports/print_fixture.h"

namespace korvo::test {

class TaxListTest : public PrintTest
{
protected:
    static constexpr const char *kFrom = "20261101";
    static constexpr const char *kTo = "20261130";

    void SetUp() override
    {
        PrintTest::SetUp();
        using namespace Qt::StringLiterals;
        for (const QString &c : {u"C001"_s, u"C002"_s})
            ASSERT_TRUE(company.db.exec(u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk)"
                                        " values ($1, 'U1', $2, '0')"_s,
                                        {company.mid, c}))
                << qPrintable(company.db.error());
        ASSERT_TRUE(company.db.exec(u"insert into bank (member_mid, bcode, bname)"
                                    " values ($1, '91', '한빛은행')"_s,
                                    {company.mid}))
            << qPrintable(company.db.error());
    }

    // An invoice of that side ("1" sales, "0" purchase) in warehouse "$$$$" with one line per
    // amount (supply amount; VAT a tenth), the header holding their sums. Sales invoices go to
    // the company's own site "$$$$" (본사창고) unless `site` says otherwise ("" for none).
    void invoice(const QString &date, const QString &no, const QString &kind, const QString &ccode,
                 const QList<int> &amounts, const QString &gubn = QStringLiteral("0"),
                 const QString &chk = QStringLiteral("0"),
                 const QString &site = QStringLiteral("$$$$"))
    {
        using namespace Qt::StringLiterals;
        int sum = 0;
        for (int a : amounts)
            sum += a;
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk,"
            " tmvat, tmtkumk, tmgubn, tmchk, tmremark, tmcmid, tmcscode) values ($1, '$$$$', $2,"
            " $3, $4, $5, $6::numeric, $10::numeric, $11::numeric, $7, $8, '비고',"
            " nullif($12, ''), nullif($9, ''))"_s,
            {company.mid, date, no, kind, ccode, QString::number(sum), gubn, chk, site,
             QString::number(sum / 10), QString::number(sum + sum / 10),
             site.isEmpty() ? QString() : company.mid}))
            << qPrintable(company.db.error());
        int n = 0;
        for (int a : amounts) {
            ++n;
            ASSERT_TRUE(company.db.exec(
                u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate,"
                " taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tdname, tdkumk, tdvat, tdtkumk)"
                " values ($1, '$$$$', $2, $3, $4, $5::numeric, $5::numeric, '품목' || $5,"
                " $6::numeric, $7::numeric, $8::numeric)"_s,
                {company.mid, date, no, kind, QString::number(n), QString::number(a),
                 QString::number(a / 10), QString::number(a + a / 10)}))
                << qPrintable(company.db.error());
        }
    }

    // A settlement line of that side and day: cash and note amounts, a note number.
    void settlement(const QString &date, const QString &kind, const QString &ccode, int cash,
                    int note, const QString &gubn = QStringLiteral("1"))
    {
        using namespace Qt::StringLiterals;
        ASSERT_TRUE(company.db.exec(
            u"insert into adjdetail (adjmast_member_mid, adjmast_admyyyy, adjmast_admmm,"
            " adjmast_admscode, adjmast_admkind, adjmast_admccode, adjmast_admsucode, addday,"
            " addgubn, addhkumk, addnkumk, addno, addbcode, addinym, addedate) values ($1,"
            " substr($2, 1, 4), substr($2, 5, 2), '$$$$', $3, $4, '0', substr($2, 7, 2), $5,"
            " $6::numeric, $7::numeric, case when $7::numeric <> 0 then '가1234' end,"
            " case when $7::numeric <> 0 then '91' end, substr($2, 1, 6),"
            " case when $7::numeric <> 0 then '20270131' end)"_s,
            {company.mid, date, kind, ccode, gubn, QString::number(cash), QString::number(note)}))
            << qPrintable(company.db.error());
    }

    // Sales: C001 settled its old invoice before the period; in the period two invoices at
    // site "$$$$" (one tax-exempt, one receipt) settled in full, plus one invoice without a
    // site; C002 has only an old invoice, unpaid. Purchases: C001 one invoice in the period,
    // C002 two, one settled on the from date.
    void standardBooks()
    {
        using namespace Qt::StringLiterals;
        invoice(u"20261020"_s, u"0001"_s, u"1"_s, u"C001"_s, {1000});   // 1,100
        settlement(u"20261025"_s, u"1"_s, u"C001"_s, 1100, 0);
        invoice(u"20261015"_s, u"0002"_s, u"1"_s, u"C002"_s, {2000, 1000});             // 3,300
        invoice(u"20261105"_s, u"0002"_s, u"1"_s, u"C001"_s, {1000, 1000});             // 2,200
        invoice(u"20261105"_s, u"0001"_s, u"1"_s, u"C001"_s, {3000}, u"1"_s, u"1"_s);   // 3,300
        invoice(u"20261110"_s, u"0001"_s, u"1"_s, u"C001"_s, {500}, u"0"_s, u"0"_s, u""_s);   // 550
        settlement(u"20261105"_s, u"1"_s, u"C001"_s, 1000, 0, u"1"_s);
        settlement(u"20261105"_s, u"1"_s, u"C001"_s, 0, 4500, u"2"_s);
        settlement(u"20261120"_s, u"1"_s, u"C001"_s, 550, 0);
        invoice(u"20261103"_s, u"0001"_s, u"0"_s, u"C001"_s, {4000});   // 4,400
        invoice(u"20261103"_s, u"0002"_s, u"0"_s, u"C002"_s, {100});    // 110
        invoice(u"20261104"_s, u"0001"_s, u"0"_s, u"C002"_s, {200});    // 220
        settlement(u"20261101"_s, u"0"_s, u"C002"_s, 110, 0);
    }
};

}   // namespace korvo::test
