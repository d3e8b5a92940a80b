#pragma once
// The settlement windows against the local network: the company fixture, a fake host with the
// tax windows registered, invoice lines and settlement rows with given amounts.
#include "tax/forms.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvo::test {

using namespace Qt::StringLiterals;

class SettleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        registerTaxForms(host.forms());
        host.show();
    }

    // An invoice of kind "0" or "1" with one line of supply and tax (total = supply + tax); the
    // header holds the line's amounts, as every writer of invoices keeps it.
    void invoice(const QString &kind, const QString &date, const QString &ccode,
                 const QString &supply, const QString &vat, const QString &no = u"0001"_s)
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, "
            "tmvat, tmtkumk) values ($1, '$$$$', $2, $3, $4, $5, $6::numeric, $7::numeric, "
            "$6::numeric + $7::numeric)"_s,
            {company.mid, date, no, kind, ccode, supply, vat}))
            << qPrintable(company.db.error());
        ASSERT_TRUE(company.db.exec(
            u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, "
            "taxmast_tmno, taxmast_tmkind, tdsno, tdkumk, tdvat, tdtkumk) "
            "values ($1, '$$$$', $2, $3, $4, 1, $5::numeric, $6::numeric, $5::numeric + $6::numeric)"_s,
            {company.mid, date, no, kind, supply, vat}))
            << qPrintable(company.db.error());
    }
    void invoice(const QString &kind, const QString &date, const QString &ccode, int supply,
                 int vat, const QString &no = u"0001"_s)
    {
        invoice(kind, date, ccode, QString::number(supply), QString::number(vat), no);
    }
    // A settlement row of kind "0" or "1" in the settlement month "yyyymm" on day dd.
    void settle(const QString &kind, const QString &ym, const QString &dd, const QString &ccode,
                std::optional<QString> cash, std::optional<QString> note = std::nullopt,
                const QString &due = {}, const QString &noteNo = {})
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into adjdetail (adjmast_member_mid, adjmast_admyyyy, adjmast_admmm, "
            "adjmast_admscode, adjmast_admkind, adjmast_admccode, adjmast_admsucode, addday, "
            "addgubn, addhkumk, addnkumk, addedate, addno, addchk, addinym) values ($1, $2, $3, "
            "'##########', $4, $5, '##########', $6, '1', $7::numeric, $8::numeric, "
            "nullif($9, ''), nullif($10, ''), '0', $11)"_s,
            {company.mid, ym.left(4), ym.mid(4, 2), kind, ccode, dd, cash, note, due, noteNo, ym}))
            << qPrintable(company.db.error());
    }
    QString server(const QString &sql) { return company.db.value(sql, {company.mid}); }

    Company company;
    FakeHost host{company.ctx};
};

}   // namespace korvo::test
