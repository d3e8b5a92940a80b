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

    // An invoice of that side whose lines hold exactly the given supply amounts and taxes
    // (decimals kept, as stored), the header their sums; sales go to the site "$$$$".
    void exactInvoice(const QString &date, const QString &no, const QString &kind,
                      const QString &ccode, const QList<std::pair<QString, QString>> &lines)
    {
        using namespace Qt::StringLiterals;
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk,"
            " tmvat, tmtkumk, tmgubn, tmchk, tmremark, tmcmid, tmcscode) values ($1, '$$$$', $2,"
            " $3, $4, $5, 0, 0, 0, '0', '0', '비고', nullif($6, ''),"
            " nullif($7, ''))"_s,
            {company.mid, date, no, kind, ccode, kind == u"1"_s ? company.mid : QString(),
             kind == u"1"_s ? u"$$$$"_s : QString()}))
            << qPrintable(company.db.error());
        int n = 0;
        for (const auto &[supply, tax] : lines)
            ASSERT_TRUE(company.db.exec(
                u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate,"
                " taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tdname, tdkumk, tdvat, tdtkumk)"
                " values ($1, '$$$$', $2, $3, $4, $5::numeric, $5::numeric, '품목' || $5,"
                " $6::numeric, $7::numeric, $6::numeric + $7::numeric)"_s,
                {company.mid, date, no, kind, QString::number(++n), supply, tax}))
                << qPrintable(company.db.error());
        ASSERT_TRUE(company.db.exec(
            u"update taxmast m set tmkumk = d.k, tmvat = d.v, tmtkumk = d.k + d.v from (select"
            " sum(tdkumk) k, sum(tdvat) v from taxdetail where taxmast_member_mid = $1 and"
            " taxmast_tmscode = '$$$$' and taxmast_tmdate = $2 and taxmast_tmno = $3 and"
            " taxmast_tmkind = $4) d where m.member_mid = $1 and m.tmscode = '$$$$' and"
            " m.tmdate = $2 and m.tmno = $3 and m.tmkind = $4"_s,
            {company.mid, date, no, kind}))
            << qPrintable(company.db.error());
    }

    // Invoices with half won on both sides ("1" sales, "0" purchase), the same on each: C001 an
    // invoice before the period and the same in it, 17.5 / 1.75 / 19.25 (whole won 18 / 2 /
    // 20), and one of 895,115 / 89,511.50 / 984,626.50 on two lines (whole won 895,115 / 89,512
    // / 984,627; its lines rounded alone would give 895,116 / 89,512 / 984,626), paid in the
    // period at its printed total; C002 in the period one line of 984,626.50 / 98,462.65 (whole
    // won 984,627 / 98,463 / 1,083,090), paid 1,000,000 in advance before the period.
    void halfWonBooks()
    {
        using namespace Qt::StringLiterals;
        const QList<std::pair<QString, QString>> small{{u"5"_s, u"0.5"_s},
                                                       {u"5"_s, u"0.5"_s},
                                                       {u"7.5"_s, u"0.75"_s}};
        for (const QString &kind : {u"1"_s, u"0"_s}) {
            exactInvoice(u"20261020"_s, u"0001"_s, kind, u"C001"_s, small);
            exactInvoice(u"20261105"_s, u"0001"_s, kind, u"C001"_s, small);
            exactInvoice(u"20261110"_s, u"0002"_s, kind, u"C001"_s,
                         {{u"447557.5"_s, u"44755.75"_s}, {u"447557.5"_s, u"44755.75"_s}});
            settlement(u"20261120"_s, kind, u"C001"_s, 984627, 0);
            exactInvoice(u"20261115"_s, u"0001"_s, kind, u"C002"_s,
                         {{u"984626.5"_s, u"98462.65"_s}});
            settlement(u"20261030"_s, kind, u"C002"_s, 0, 1000000);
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
