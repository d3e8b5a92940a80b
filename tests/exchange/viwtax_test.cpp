// The inbox of sales tax invoices received from suppliers, as a window: a supplier on the
// member's own server (read where its invoices are), offscreen, against the local network.
#include "app/kit/entryform.h"
#include "exchange/forms.h"
#include "exchange/viwtax.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "tax/forms.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include "tests/support/qstringprint.h"

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;

namespace korvo {
namespace {

// The date in the question is the one of invoice 0001, the record that is current when the inbox
// opens, so a test that moves to another date cannot compare with this text.
const QString kAskInvoice =
    u"세금계산서(매입)를 2026년 12월 10일 로 작성 진행합니다.\r\r계속하시겠습니까?"_s;

// Supplier s sent the company invoices 0001 (two lines) and 0002 (none) of 2026-12-10, and
// has a draft and a taken-over one that the inbox does not list. The company's customer C001
// is s.
class ViwTaxWindow : public ::testing::Test
{
protected:
    // Builds both sides in one database: the company under test and supplier s are members on the
    // same server. Each step is asserted, because a missing row would otherwise show up later as a
    // wrong list or a refused take-over.
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
        registerExchangeForms(host.forms());
        registerTaxForms(host.forms());
        ASSERT_TRUE(korvo::test::addCentralMembers(base, {{s, net().member1Domain}}));
        PgSession &db = company.db;
        ASSERT_TRUE(db.exec(u"insert into member(mid, mserver) values ($1, $2)"_s,
                            {s, net().member1Domain}));
        // The name is what the inbox list is expected to show in ename. The number, s followed by
        // "-no", is given to the company's customer C001 in the next statement, which makes that
        // customer stand for s.
        ASSERT_TRUE(db.exec(u"insert into enter(member_mid, ecode, eno, ename) "
                            "values ($1::text, '00', $1::text || '-no', '공급상사')"_s,
                            {s}))
            << qPrintable(db.error());
        ASSERT_TRUE(
            db.exec(u"update customer set cno = $2::text || '-no' where member_mid = $1 and "
                    "ccode = 'C001'"_s,
                    {company.mid, s}));
        // The supplier's rows carry customer code K1, while the copy taken over is expected to
        // carry the company's own code C001. Only tmcchk '1' is listed: 0003 with '3' and 0004
        // with '0' must stay out, and '0' is also what a take-over leaves on the supplier's row.
        ASSERT_TRUE(db.exec(uR"(
            insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmcmid, tmcchk,
                                tmcscode, tmkumk, tmvat, tmtkumk)
            values ($1, '$$$$', '20261210', '0001', '1', 'K1', $2, '1', '$$$$', 3000, 300, 3300),
                   ($1, '$$$$', '20261210', '0002', '1', 'K1', $2, '1', '$$$$', 10, 1, 11),
                   ($1, '$$$$', '20261211', '0003', '1', 'K1', $2, '3', '$$$$', 1, 0, 1),
                   ($1, '$$$$', '20261212', '0004', '1', 'K1', $2, '0', '$$$$', 1, 0, 1))"_s,
                            {s, company.mid}))
            << qPrintable(db.error());
        // The two lines add up to the header of 0001: supplies 1000 + 2000 = 3000, taxes 100 + 200
        // = 300. Invoice 0002 gets no lines on purpose, for the refusal.
        ASSERT_TRUE(db.exec(uR"(
            insert into taxdetail(taxmast_member_mid, taxmast_tmscode, taxmast_tmdate,
                                  taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tdname, tdqty,
                                  tdupr, tdkumk, tdvat, tdtkumk)
            values ($1, '$$$$', '20261210', '0001', '1', 1, 1, '시멘트', 1, 1000, 1000, 100, 1100),
                   ($1, '$$$$', '20261210', '0001', '1', 2, 2, '모래', 2, 1000, 2000, 200, 2200))"_s,
                            {s}))
            << qPrintable(db.error());
        host.show();
    }
    // Removes the rows of s, lines before their invoices and the member rows last. GoogleTest
    // calls this even when an assertion in SetUp failed, so the deletes are not asserted and may
    // find nothing.
    void TearDown() override
    {
        company.db.exec(u"delete from taxdetail where taxmast_member_mid = $1"_s, {s});
        company.db.exec(u"delete from taxmast where member_mid = $1"_s, {s});
        company.db.exec(u"delete from enter where member_mid = $1"_s, {s});
        company.db.exec(u"delete from member where mid = $1"_s, {s});
        base.exec(u"delete from member where mid = $1"_s, {s});
    }

    TfrmViwTax *openInbox()
    {
        return qobject_cast<TfrmViwTax *>(host.openForm(u"frmViwTax"_s, QString()));
    }
    // What a grid shows in the column of that caption, one text per row ("" for a blank cell).
    static QStringList shown(DataGrid *grid, const QString &caption)
    {
        // Reads the display text through the grid's model, so a test compares what the user sees
        // and not the stored value. With an unknown caption the search stops at columnCount(), one
        // past the last column, and no figures come back.
        QStringList texts;
        int column = 0;
        while (column < grid->model()->columnCount()
               && grid->model()->headerData(column, Qt::Horizontal).toString() != caption)
            ++column;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->index(row, column).data().toString();
        return texts;
    }
    static long long sum(const QStringList &texts)
    {
        // Thousands separators are removed before the conversion. A blank cell converts to 0, so
        // the taxes "1", "" and "1" give 2.
        long long total = 0;
        for (const QString &t : texts)
            total += QString(t).remove(u',').toLongLong();
        return total;
    }
    QString listed(TfrmViwTax *w)
    {
        QStringList rows;
        // Rows count from 0 here, while setRecNo() in the tests counts from 1: row 2 of this list
        // is record 3.
        ClientDataSet &list = w->cdstTaxMast;
        for (int row = 0; row < list.recordCount(); ++row)
            rows << list.textAt(row, list.fieldIndex(u"tmno"_s));
        return rows.join(u","_s);
    }

    // Declaration order matters: host is built from company.ctx, so company must come first, and
    // it is destroyed after host.
    korvo::test::Company company;
    korvo::test::FakeHost host{company.ctx};
    PgSession base{net().base};
    QString s = korvo::test::uniqueId(u"vx"_s);
};

TEST_F(ViwTaxWindow, ListsSentInvoicesWithTheirLinesAndRefusesOneWithout)
{
    TfrmViwTax *w = openInbox();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"매입세금계산서조회(업체에서 전송분)"_s);
    EXPECT_EQ(listed(w), u"0001,0002"_s);
    EXPECT_EQ(w->cdstTaxMast.fieldByName(u"ename"_s).asString(), u"공급상사"_s);
    EXPECT_EQ(w->cdstTaxDetail.recordCount(), 2);
    // Record 2 is invoice 0002. Moving the master record alone must refill the line dataset, here
    // with nothing.
    w->cdstTaxMast.setRecNo(2);
    EXPECT_EQ(w->cdstTaxDetail.recordCount(), 0);
    MsgBoxScript script;
    w->bbtnTaxGo->click();
    // Exactly one box is expected: the refusal comes before the question whether to go on.
    EXPECT_EQ(script.texts(), QStringList{u"작업할 세금계산서(매입)내역이 없습니다"_s});
}

// Stored line amounts with fractions: each line rounded alone would show taxes 1 + 1 + 1 = 3
// under an invoice of 2. The lines show their whole-won shares of the invoice as shown, the
// same the take-over writes into the member's copy.
TEST_F(ViwTaxWindow, TheLinesShowTheWholeWonSharesThatAddUpToTheInvoice)
{
    // Shown in whole won, 17.5 becomes 18 and 1.75 becomes 2. The total must be their sum, 20,
    // although 19.25 rounded alone would give 19.
    ASSERT_TRUE(company.db.exec(uR"(
        insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmcmid, tmcchk,
                            tmcscode, tmkumk, tmvat, tmtkumk)
        values ($1, '$$$$', '20261210', '0005', '1', 'K1', $2, '1', '$$$$', 17.5, 1.75, 19.25))"_s,
                                {s, company.mid}))
        << qPrintable(company.db.error());
    ASSERT_TRUE(company.db.exec(uR"(
        insert into taxdetail(taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,
                              taxmast_tmkind, tdsno, tdseq, tdname, tdqty, tdupr, tdkumk, tdvat,
                              tdtkumk)
        values ($1, '$$$$', '20261210', '0005', '1', 1, 1, '못', 1, 5, 5, 0.5, 5.5),
               ($1, '$$$$', '20261210', '0005', '1', 2, 2, '철사', 1, 5, 5, 0.5, 5.5),
               ($1, '$$$$', '20261210', '0005', '1', 3, 3, '경첩', 2.5, 3, 7.5, 0.75, 8.25))"_s,
                                {s}))
        << qPrintable(company.db.error());
    TfrmViwTax *w = openInbox();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(listed(w), u"0001,0002,0005"_s);
    w->cdstTaxMast.setRecNo(3);
    ASSERT_EQ(w->cdstTaxDetail.recordCount(), 3);
    // Skips the rows of 0001 and 0002, leaving one figure per column: supply, tax and total of
    // 0005.
    const QStringList header = shown(w->DBGrid1, u"공급가액"_s).mid(2)
                               + shown(w->DBGrid1, u"세액"_s).mid(2)
                               + shown(w->DBGrid1, u"합계금액"_s).mid(2);
    EXPECT_EQ(header, (QStringList{u"18"_s, u"2"_s, u"20"_s}));
    const QStringList supplies = shown(w->dgrdExcute, u"공급가액"_s);
    const QStringList taxes = shown(w->dgrdExcute, u"세액"_s);
    EXPECT_EQ(supplies, (QStringList{u"5"_s, u"5"_s, u"8"_s}));
    // The expected shares match the rounded running totals: 0.5, 1.0 and 1.75 round to 1, 1 and 2,
    // whose steps are 1, 0 and 1. The zero share is shown as a blank cell.
    EXPECT_EQ(taxes, (QStringList{u"1"_s, QString(), u"1"_s}));
    EXPECT_EQ(sum(supplies), 18);
    EXPECT_EQ(sum(taxes), 2);

    // Taken over, the member's copy holds what the inbox showed.
    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    w->bbtnTaxGo->click();
    // The cast drops the column's scale for the comparison, but it also rounds. The second line
    // still tells the two cases apart: a copied tax of 0.5 would read 5/1, the share reads 5/0.
    EXPECT_EQ(company.db.value(u"select string_agg(tdkumk::numeric(12, 0) || '/' || "
                               "tdvat::numeric(12, 0), ' ' order by tdsno) from taxdetail "
                               "where taxmast_member_mid = $1"_s,
                               {company.mid}),
              u"5/1 5/0 8/1"_s);
}

TEST_F(ViwTaxWindow, ViewOnlyDisablesTheAction)
{
    // This tag belongs to the inbox's own menu entry; the next test restricts the purchase invoice
    // entry instead. Either one alone must disable the button.
    host.setMenuTag(u"mitmSendTax"_s, 1);
    TfrmViwTax *w = openInbox();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->bbtnTaxGo->isEnabled());
}

// The action writes a purchase invoice: without the purchase invoice right (view only or no
// access) it is disabled and, started all the same, refused before anything is written.
TEST_F(ViwTaxWindow, TheActionTakesThePurchaseInvoiceRight)
{
    for (int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        host.setMenuTag(u"mitmTaxMI"_s, tag);
        TfrmViwTax *w = openInbox();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->bbtnTaxGo->isEnabled());
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return int(IDYES); });
        // Calls the handler directly, since click() does nothing on a disabled button. Every box
        // is answered yes, so only the handler's own check can keep the invoice from being
        // written.
        w->bbtnTaxGoClick();
        // value() returns an empty text for an index out of range, so a run without any box fails
        // the comparison instead of reading outside the list.
        EXPECT_EQ(script.texts().value(script.texts().size() - 1),
                  u"세금계산서(매입)를 작성할 권한이 없습니다."_s);
        EXPECT_EQ(company.db.value(u"select count(*) from taxmast where member_mid = $1"_s,
                                   {company.mid}),
                  u"0"_s);
        // Closes the window so that the next pass opens the inbox anew under the other tag.
        korvo::closeMdiChild(w);
    }
}

TEST_F(ViwTaxWindow, TheActionWritesThePurchaseInvoiceAndShowsIt)
{
    TfrmViwTax *w = openInbox();
    ASSERT_NE(w, nullptr);
    {
        // No writes nothing.
        MsgBoxScript script;
        // This script ends with the block, so the one for the yes run starts with no recorded
        // texts.
        script.answer(IDNO);
        w->bbtnTaxGo->click();
        EXPECT_EQ(script.texts(), QStringList{kAskInvoice});
    }
    EXPECT_EQ(company.db.value(u"select count(*) from taxmast where member_mid = $1"_s,
                               {company.mid}),
              u"0"_s);
    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    w->bbtnTaxGo->click();
    EXPECT_EQ(script.texts(), (QStringList{kAskInvoice, u"전송작업을 완료하였습니다"_s}));
    // The copy keeps the supplier's date but has kind 0 where the supplier's row has 1, names s as
    // the other member and stands at state 3. A second copy would add another part after a comma
    // and fail the comparison.
    EXPECT_EQ(
        company.db.value(u"select string_agg(tmscode || '/' || tmdate || '/' || tmno || '/' "
                         "|| tmkind || '/' || tmccode || '/' || tmcmid || '/' || tmcchk, ',') "
                         "from taxmast where member_mid = $1"_s,
                         {company.mid}),
        u"$$$$/20261210/0001/0/C001/"_s + s + u"/3"_s);
    // The supplier's own row must change from '1' to '0' as well, which takes it out of the inbox
    // list.
    EXPECT_EQ(company.db.value(
                  u"select tmcchk from taxmast where member_mid = $1 and tmno = '0001'"_s, {s}),
              u"0"_s);
    // The purchase window shows it; the inbox closed.
    auto *purchase = qobject_cast<EntryForm *>(host.findForm(u"frmInpTax1"_s));
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->findChild<QLineEdit *>(u"edtNo"_s)->text(), u"0001"_s);
    EXPECT_EQ(purchase->dayText(), u"20261210"_s);
    EXPECT_EQ(host.findForm(u"frmViwTax"_s), nullptr);
}

}   // namespace
}   // namespace korvo
