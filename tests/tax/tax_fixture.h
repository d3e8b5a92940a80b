/*
 * Sets up one signed-in company and a host that opens the tax and sales windows by form name, so a
 * test can drive a window as a user would. The row helpers write straight to the company's
 * database under its member id, past the windows, which then find the rows as stored data. A test
 * takes the fingerprint before and after an action and compares the two to learn whether anything
 * stored has changed.
 */
#pragma once
// The tax-invoice windows against the local network: the company fixture, a fake host with the
// tax and sales windows registered, invoice rows of either side and a fingerprint of them.
#include "app/lookups/hlponedialog.h"
#include "app/print/printchoice.h"
#include "sales/forms.h"
#include "tax/forms.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace korvo::test {

using namespace Qt::StringLiterals;

// Picks the customer `ccode` in the one-pick lookup once it shows (cancels for an empty code).
inline void pickInLookup(const QString &field, const QString &value)
{
    // The zero timer runs from the event loop, so this is called before the click that opens the
    // modal lookup; it arms itself again until the dialog is found.
    QTimer::singleShot(0, qApp, [field, value] {
        auto *d = dynamic_cast<HlpOneDialog *>(findOpenDialog(u"frmHlpOne"_s));
        if (!d) {
            pickInLookup(field, value);
            return;
        }
        // A value that is not in the list leaves through the exit button like an empty one, so the
        // modal lookup closes in either case and the test goes on.
        if (!value.isEmpty() && d->cdstOne.locate(field, {value}))
            d->sbtnSelectClick();
        else
            d->sbtnExitClick();
    });
}

class TaxFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        // The address is in place before createDmBase1 runs, and the forms are registered before
        // open() asks for one by name.
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
        registerTaxForms(host.forms());
        registerSalesForms(host.forms());
        host.show();
    }

    // Null, with a recorded failure, when the host gives no window or one of another class; the
    // test runs on, so the caller checks the pointer before using it.
    template <typename W> W *open(const QString &formName)
    {
        auto *w = qobject_cast<W *>(host.openForm(formName, QString()));
        EXPECT_NE(w, nullptr);
        return w;
    }

    // A header of one side with its send state, taxation kind and totals.
    void invoice(const QString &side, const QString &date, const QString &no,
                 const QString &state = u"3"_s, const QString &gubn = u"0"_s,
                 const QString &ccode = u"C001"_s)
    {
        // The parameters are not in column order: $5 is the send state and $7 the customer. The
        // four part amounts are 1, 2, 3 and 4, so a mixed-up column shows. A failed assert leaves
        // only this helper, not the calling test.
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmsucode, tmccode, "
            "tmman, tmhdate, tmkun, tmho, tmino, tmnum, tmgubn, tmkumk, tmvat, tmtkumk, tmckumk, "
            "tmskumk, tmnkumk, tmakumk, tmchk, tmcmid, tmcscode, tmcchk, tmrefer1, tmhp, tmmail, "
            "tmcman, tmchp, tmcmail, tmtaxbill) values ($1, '$$$$', $2, $3, $4, '##########', $7, "
            "'김담당', $2, 1, 2, 3, 1, $6, 3000, 300, 3300, 1, 2, 3, 4, '1', 'PARTNER', 'S01', $5, "
            "'참고', '010-1111-2222', 'a@b.kr', '박현장', '010-3333-4444', 'c@d.kr', '1')"_s,
            {company.mid, date, no, side, state, gubn, ccode}))
            << qPrintable(company.db.error());
    }
    void line(const QString &side, const QString &date, const QString &no, int sno,
              const QString &kind = u"5"_s)
    {
        // One line is 1 x 1000 plus 100 tax, so three of them add up to the header's
        // 3000/300/3300. The number goes over as text, hence the casts.
        ASSERT_TRUE(company.db.exec(
            u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, "
            "taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdsize, tdqty, tdupr, "
            "tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn, tdremark) values ($1, '$$$$', $2, "
            "$3, $4, $5::numeric, $5::numeric, $2, '시멘트', '40kg', 1, 1000, 1000, 100, 1100, "
            "1100, 0, $6, '비고')"_s,
            {company.mid, date, no, side, QString::number(sno), kind}))
            << qPrintable(company.db.error());
    }
    // A statement (12) or goods receipt (13) of the head office with one invoiced line, linked to
    // the invoice.
    void linkedSlip(const QString &slip, const QString &date, const QString &no,
                    const QString &invDate, const QString &invNo)
    {
        // Table and column names are put together from prefixes: "12" gives supmast with smdate
        // and supdetail with sdsno, any other code warmast with wmdate.
        const bool sup = slip == u"12"_s;
        const QString t = sup ? u"sup"_s : u"war"_s, m = sup ? u"sm"_s : u"wm"_s,
                      d = sup ? u"sd"_s : u"wd"_s;
        ASSERT_TRUE(company.db.exec(
            u"insert into %1mast (site_member_mid, site_scode, %2date, %2no, %2sucode, %2ccode, "
            "%2chk) values ($1, '$$$$', $2, $3, '##########', 'C001', '3')"_s.arg(t, m),
            {company.mid, date, no}))
            << qPrintable(company.db.error());
        ASSERT_TRUE(company.db.exec(
            u"insert into %1detail (%1mast_site_member_mid, %1mast_site_scode, %1mast_%2date, "
            "%1mast_%2no, %3sno, %3seq, stitem_stcode, %3icode, %3qty, %3upr, %3kumk, %3chk) "
            "values ($1, '$$$$', $2, $3, 1, 1, '000000000001', '000', 1, 1000, 1000, '1')"_s.arg(t,
                                                                                                 m,
                                                                                                 d),
            {company.mid, date, no}))
            << qPrintable(company.db.error());
        // Only the link names the invoice; the invoice row itself comes from invoice(). The side
        // is 1 for a statement and 0 for a receipt.
        ASSERT_TRUE(company.db.exec(
            u"insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn) "
            "values ($1, $2, '$$$$', $3, $4, $5, $6, $7)"_s,
            {company.mid, slip, date, no, invDate, invNo, sup ? u"1"_s : u"0"_s}))
            << qPrintable(company.db.error());
    }
    // Every invoice, line, discarded copy and link of the member, as one text.
    QString fingerprint()
    {
        // Rows are sorted by their own text, so the order of storage does not count. Each part
        // falls back to an empty text, since one null would turn the whole result null. The marks
        // of the statement and receipt lines go in as well.
        return company.db.value(
            u"select md5(coalesce((select string_agg(t::text, '|' order by t::text) from taxmast t "
            "where member_mid = $1), '') || coalesce((select string_agg(d::text, '|' order by "
            "d::text) from taxdetail d where taxmast_member_mid = $1), '') || coalesce((select "
            "string_agg(j::text, '|' order by j::text) from taxmastj j where member_mid = $1), '') "
            "|| coalesce((select string_agg(r::text, '|' order by r::text) from taxrslip r where "
            "trmid = $1), '') || coalesce((select string_agg(s.sdchk, ',') from supdetail s where "
            "supmast_site_member_mid = $1), '') || coalesce((select string_agg(w.wdchk, ',') from "
            "wardetail w where warmast_site_member_mid = $1), ''))"_s,
            {company.mid});
    }
    // The member id is the one parameter, so the statement has to use $1.
    QString server(const QString &sql) { return company.db.value(sql, {company.mid}); }

    Company company;
    // Declared after the company because it is built from the company's context, and so destroyed
    // before it.
    FakeHost host{company.ctx};
};

}   // namespace korvo::test
