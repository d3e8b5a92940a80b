#pragma once

// A company with documents for the status views: the customer C001 stands for a partner company
// whose sites ("0001" 서울현장, "0002" 부산현장) the lists name; another company ("0001"
// 남의현장) is nobody's customer. The windows of the stock, sales and purchase folders are
// registered on a fake host, with the tax-invoice windows the lists open.
#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "platform/ui/msgbox.h"
#include "purchase/forms.h"
#include "sales/forms.h"
#include "stock/forms.h"
#include "tax/forms.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace korvo::test {

using namespace Qt::StringLiterals;

class StatusViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
        registerStockForms(host.forms());
        registerSalesForms(host.forms());
        registerPurchaseForms(host.forms());
        registerTaxForms(host.forms());
        host.show();
        run(u"update customer set cno = $2 where member_mid = $1 and ccode = 'C001'"_s,
            {company.mid, partner});
        run(u"insert into enter(member_mid, ecode, eno, ename) values ($1, '00', $1, '대한건설본사'),"
            " ($2, '00', $2, '남의회사')"_s,
            {partner, stranger});
        run(u"insert into site(member_mid, scode, sname) values ($1, '0001', '서울현장'),"
            " ($1, '0002', '부산현장'), ($2, '0001', '남의현장')"_s,
            {partner, stranger});
    }
    void TearDown() override
    {
        for (const QString &mid : {partner, stranger}) {
            company.db.exec(u"delete from site where member_mid = $1"_s, {mid});
            company.db.exec(u"delete from enter where member_mid = $1"_s, {mid});
        }
    }

    void run(const QString &sql, const QList<std::optional<QString>> &params)
    {
        ASSERT_TRUE(company.db.exec(sql, params)) << qPrintable(company.db.error());
    }

    // A statement of the member: warehouse, date, number, customer, the customer's site,
    // total (supply amount total/1.1 is not kept: supply = total - vat with vat a tenth of it),
    // state and request key.
    void statement(const QString &scode, const QString &date, const QString &no,
                   const QString &ccode, const QString &site, int supply,
                   const QString &state = u"3"_s, const QString &basecode = {})
    {
        run(u"insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode,"
            " smmid, smscode, smchk, smkumk, smvat, smtkumk, basecode, smman, smplace, smrefer1)"
            " values ($1, $2, $3, $4, '##########', $5, $6, $7, $8, $9::numeric,"
            " $9::numeric / 10, $9::numeric * 1.1, nullif($10, ''), '김담당', '현장입구', '오전 납품')"_s,
            {company.mid, scode, date, no, ccode, ccode == u"C001"_s ? partner : QString(), site,
             state, QString::number(supply), basecode});
    }
    void estimate(const QString &date, const QString &no, const QString &ccode, const QString &site,
                  int supply, const QString &state = u"3"_s, const QString &basecode = {})
    {
        run(u"insert into estmast(member_mid, emdate, emno, emccode, emfmid, emfscode, emchk,"
            " emkumk, emvat, emtkumk, basecode) values ($1, $2, $3, $4, $5, $6, $7, $8::numeric,"
            " $8::numeric / 10, $8::numeric * 1.1, nullif($9, ''))"_s,
            {company.mid, date, no, ccode, ccode == u"C001"_s ? partner : QString(), site, state,
             QString::number(supply), basecode});
    }
    void statementLine(const QString &scode, const QString &date, const QString &no, int sno,
                       const QString &stcode, int qty, int upr)
    {
        run(u"insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
            " supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk, sdbrand)"
            " values ($1, $2, $3, $4, $5::numeric, $5::numeric, $6, '000', $7::numeric,"
            " $8::numeric, $7::numeric * $8::numeric, '한일')"_s,
            {company.mid, scode, date, no, QString::number(sno), stcode, QString::number(qty),
             QString::number(upr)});
    }

    // Opens the view as the menu does; `slipKind` is handed to a view shared by two kinds.
    template <class W>
    W *openView(const QString &formName, const QString &caption, int slipKind = 0)
    {
        auto *w = qobject_cast<W *>(
            host.openForm(formName, caption,
                          slipKind ? handing(SlipKindChoice{slipKind}) : HandOverStep()));
        EXPECT_NE(w, nullptr);
        return w;
    }

    Company company;
    FakeHost host{company.ctx};
    QString partner = uniqueId(u"PA"_s);
    QString stranger = uniqueId(u"ST"_s);
};

}   // namespace korvo::test
