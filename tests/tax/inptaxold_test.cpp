// The older sales tax-invoice window against the e-invoice service's stand-in: the issue, a
// second issue, attached statements, delete and discard with the service's rows, and the
// failures that must leave the invoice where it was.
#include "app/core/appcontext.h"
#include "platform/data/mysqlconnection.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "tax/einvoice_rules.h"
#include "tax/inptaxold.h"
#include "tax/inpweb.h"
#include "tests/support/einvoicenet.h"
#include "tests/support/testnet.h"
#include "tests/tax/tax_fixture.h"
#include "tests/support/entryaccess.h"
#include "tests/support/programfont.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class InpTaxOld : public test::TaxFixture
{
protected:
    void SetUp() override
    {
        test::TaxFixture::SetUp();
        SignInState &s = company.ctx.signIn;
        s.gsServerDate = u"20211205"_s;
        s.gsBaseHost = u"korvo-base"_s;   // where the template messages queue
        // The invoices of 2021 stay open against the servers' real clock.
        s.gsCloseFree = u"20991231"_s;
        service = test::einvoiceSession();
        ASSERT_TRUE(service.connected());
        seller = test::uniqueId(u"sl"_s, 20);
        useSellerAccount();
        eno = u"9"_s + company.mid.right(9);
        buyerNo = u"8"_s + company.mid.right(9);
        ASSERT_TRUE(
            service.exec(u"insert into g4_member (mb_id, biz_num) values (?, ?)"_s, {seller, eno})
                .ok());
        ASSERT_TRUE(company.db.exec(
            u"update enter set eno = $2, eaddr1 = '서울시', estatus = '도소매', eitem = '건자재', "
            "etman = '최공급', ethp = '010-5555-6666', etemail = 's@x.kr', egubn = '0' "
            "where member_mid = $1"_s,
            {company.mid, eno}));
        ASSERT_TRUE(company.db.exec(
            u"update customer set cno = $2, cowner = '이대표', caddr1 = '부산시', cstatus = '건설', "
            "citem = '토목', ddd_ddno = '051', ctel = '123-4567', ddd_ddno_cfax = '', cfax = "
            "'765-4321', czipcode = '48000' where member_mid = $1 and ccode = 'C001'"_s,
            {company.mid, buyerNo}));
    }
    void TearDown() override
    {
        if (!service.connected())
            return;
        const QString like = company.mid.leftJustified(10, u' ') + u"%"_s;
        for (const QString &t : {u"TAX_BILL_ITEM"_s, u"DEAL_STMT_ITEM"_s, u"DEAL_STMT"_s})
            (void)service.exec(
                u"delete from "_s + t
                    + u" where doc_num >= '2021'"_s
                      u" and doc_seq in (select doc_seq from TAX_BILL where b_status like ?)"_s,
                {like});
        (void)service.exec(u"delete from DEAL_STMT where user_id = ?"_s, {seller});
        (void)service.exec(u"delete from TAX_BILL where b_status like ?"_s, {like});
        (void)service.exec(u"delete from CUSTOMER where cust_userid = ?"_s, {seller});
        (void)service.exec(u"delete from g4_member where mb_id = ?"_s, {seller});
        account.reset();
    }

    // The seller's own service account, named in the settings file the member's windows read.
    void useSellerAccount()
    {
        account = std::make_unique<test::EinvoiceAccount>(seller);
        ASSERT_TRUE(account->useFor(company.ctx.SQLConnection, company.mid));
        settings = account->settings();
    }

    // An invoice of 2021-11-30 with two lines, the first without a line date.
    void invoiceWithLines(const QString &buyerName = {})
    {
        invoice(u"1"_s, u"20211130"_s, u"0001"_s);
        line(u"1"_s, u"20211130"_s, u"0001"_s, 1);
        line(u"1"_s, u"20211130"_s, u"0001"_s, 2);
        ASSERT_TRUE(company.db.exec(
            u"update taxdetail set tddate = '' where taxmast_member_mid = $1 and tdsno = 1"_s,
            {company.mid}));
        if (!buyerName.isEmpty()) {
            ASSERT_TRUE(company.db.exec(
                u"update customer set cname = $2 where member_mid = $1 and ccode = 'C001'"_s,
                {company.mid, buyerName}));
        }
    }
    TfrmInpTaxOld *window()
    {
        auto *w = open<TfrmInpTaxOld>(u"frmInpTaxOld"_s);
        if (w) {
            w->openAt(u"$$$$"_s, u"C001"_s, u"20211130"_s, u"0001"_s);
            // The page marks the issued invoice as the service's page does.
            w->pageRunner = [this](const QString &, const QString &docNum, qint64 seq) {
                pages << docNum + QString::number(seq);
                if (pageIssues)
                    (void)service.exec(u"update TAX_BILL set status = 'SND' where doc_num = ? "
                                       "and doc_seq = ? and status = 'SAV'"_s,
                                       {docNum, seq});
            };
        }
        return w;
    }
    // Issues the shown invoice, answering the question with `answer`.
    void issue(TfrmInpTaxOld *w, int answer)
    {
        MsgBoxScript script;
        script.answer(answer);
        script.setResponder([](const ShownBox &) { return int(IDOK); });
        w->AdvGlowButton2Click();
        lastMessages = script.texts();
    }
    // The invoice of invoiceWithLines issued once (the page leaves it saved) in a window of
    // its own; the service's doc_seq, or empty (after the failure) when that did not work.
    QString savedAtService(TfrmInpTaxOld *&w, int answer)
    {
        invoiceWithLines();
        w = window();
        if (!w)
            return {};
        pageIssues = false;
        issue(w, answer);
        const QString seq = tmtavnetno();
        EXPECT_FALSE(seq.isEmpty());
        return seq;
    }
    // The window closed and gone, as the user leaves it.
    static void closeWindow(TfrmInpTaxOld *w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The service issues the row `seq` meanwhile, the window still showing it saved.
    bool issueAtService(const QString &seq)
    {
        return service.exec(u"update TAX_BILL set status = 'SND' where doc_seq = ?"_s, {seq}).ok();
    }
    // The service row's discard mark: "D14" when marked with a 14-character stamp.
    QString discardMark(const QString &seq)
    {
        return one(u"select concat(del_status, length(del_tm)) from TAX_BILL where doc_seq = ?"_s,
                   {seq});
    }
    void dropDiscardedCopies()
    {
        ASSERT_TRUE(
            company.db.exec(u"delete from taxmastj where member_mid = $1"_s, {company.mid}));
        ASSERT_TRUE(company.db.exec(u"delete from taxdetailj where taxmast_member_mid = $1"_s,
                                    {company.mid}));
    }
    // The discard notices queued at the base server for the service row 20211130 `seq`.
    QString discardNotices(const QString &seq)
    {
        test::PgSession base(test::net().base);
        return base.value(u"select count(*) from suredata where templatecode = 'ZERIM_S05' and "
                          "retext like $1"_s,
                          {u"%(20211130"_s + seq + u")%"_s});
    }
    QString one(const QString &sql, const QVariantList &values = {})
    {
        auto r = service.query(sql, values);
        EXPECT_TRUE(r.ok()) << r.error().text().toStdString();
        return r.ok() && r->rowCount() > 0 ? r->text(0, 0) : QString();
    }
    QString key() const { return einvoice::billKey(company.mid, u"20211130"_s, u"0001"_s); }
    QString tmtavnetno()
    {
        return server(u"select coalesce(tmtavnetno::text, '') from taxmast where member_mid = $1 "
                      "and tmdate = '20211130' and tmno = '0001'"_s);
    }

    std::unique_ptr<test::EinvoiceAccount> account;
    EinvoiceSettings settings;
    MySqlConnection service;
    QString seller, eno, buyerNo;
    QStringList pages;
    bool pageIssues = true;
    QStringList lastMessages;
};

TEST_F(InpTaxOld, IssueWritesTheServiceRowsAndThePageLocksTheInvoice)
{
    invoiceWithLines(u"O'Neil 건설"_s);   // an apostrophe in the buyer's name
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->stateCode(), einvoice::kNeverIssued);
    EXPECT_TRUE(w->AdvGlowButton2->isEnabled());
    pageIssues = false;
    issue(w, IDNO);
    ASSERT_EQ(pages.size(), 1) << lastMessages.join(u" | "_s).toStdString();
    const QString seq = one(u"select doc_seq from TAX_BILL where b_status = ?"_s, {key()});
    EXPECT_EQ(tmtavnetno(), seq);
    EXPECT_EQ(one(u"select status from TAX_BILL where b_status = ?"_s, {key()}), u"SAV"_s);
    EXPECT_EQ(
        one(u"select count(*) from TAX_BILL_ITEM where doc_num = '20211130' and doc_seq = ?"_s,
            {seq}),
        u"2"_s);
    // The line without a date takes the invoice's.
    EXPECT_EQ(one(u"select tax_gendate from TAX_BILL_ITEM where doc_num = '20211130' and doc_seq "
                  "= ? and item_seq = 1"_s,
                  {seq}),
              u"11-30"_s);
    EXPECT_EQ(one(u"select concat(cust_company, '|', company_tel, '|', cust_faxno, '|', zip_code) "
                  "from CUSTOMER where cust_userid = ?"_s,
                  {seller}),
              u"O'Neil 건설|051-123-4567|765-4321|48000"_s);
    EXPECT_EQ(one(u"select sup_attach from TAX_BILL where b_status = ?"_s, {key()}), u"N"_s);
    EXPECT_EQ(w->stateCode(), einvoice::kEditable);
    EXPECT_TRUE(w->lblStatus->text().endsWith(u"전자세금계산서 저장"_s));
    EXPECT_TRUE(w->BitBtn1->isEnabled());
    EXPECT_TRUE(w->AdvGlowButton1->isEnabled());

    // Issued again with the statement attached (from the lines: no statement is linked): one
    // row, its items replaced, the buyer's record once.
    pageIssues = true;
    issue(w, IDYES);
    EXPECT_EQ(one(u"select count(*) from TAX_BILL where b_status = ?"_s, {key()}), u"1"_s);
    EXPECT_EQ(one(u"select doc_seq from TAX_BILL where b_status = ?"_s, {key()}), seq);
    EXPECT_EQ(
        one(u"select count(*) from TAX_BILL_ITEM where doc_num = '20211130' and doc_seq = ?"_s,
            {seq}),
        u"2"_s);
    EXPECT_EQ(one(u"select count(*) from CUSTOMER where cust_userid = ?"_s, {seller}), u"1"_s);
    const QString deal = one(u"select deal_stmt_num from TAX_BILL where b_status = ?"_s, {key()});
    ASSERT_FALSE(deal.isEmpty());
    EXPECT_EQ(one(u"select group_concat(tax_taxprice order by item_seq) from DEAL_STMT_ITEM "
                  "where doc_num = ? and doc_seq = ?"_s,
                  {deal.left(8), deal.mid(8)}),
              u"100.00,100.00"_s);
    // The page issued it: the window locks.
    EXPECT_EQ(w->stateCode(), einvoice::kLocked);
    EXPECT_FALSE(w->AdvGlowButton2->isEnabled());
    EXPECT_FALSE(w->BitBtn1->isEnabled());
    EXPECT_FALSE(w->AdvGlowButton1->isEnabled());
}

// The items sent to the service add up to the invoice in whole won: two lines of tax 0.5 under
// an invoice tax of 1 are sent as 1 and 0, in the invoice's items and in the attached
// statement's; the stored taxes stay.
TEST_F(InpTaxOld, ServiceItemsAddUpToTheInvoiceInWholeWon)
{
    invoiceWithLines();
    ASSERT_TRUE(company.db.exec(u"update taxdetail set tdkumk = 5, tdvat = 0.5"
                                " where taxmast_member_mid = $1"_s,
                                {company.mid}));
    ASSERT_TRUE(company.db.exec(u"update taxmast set tmkumk = 10, tmvat = 1, tmtkumk = 11"
                                " where member_mid = $1"_s,
                                {company.mid}));
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    pageIssues = false;
    issue(w, IDYES);
    ASSERT_EQ(pages.size(), 1) << lastMessages.join(u" | "_s).toStdString();
    const QString seq = one(u"select doc_seq from TAX_BILL where b_status = ?"_s, {key()});
    EXPECT_EQ(
        one(u"select concat(cast(tax_supprice as signed), '|', cast(tax_taxprice as signed)) from TAX_BILL"
            " where b_status = ?"_s,
            {key()}),
        u"10|1"_s);
    EXPECT_EQ(
        one(u"select group_concat(concat(cast(tax_supprice as signed), '/', cast(tax_taxprice as signed))"
            " order by item_seq) from TAX_BILL_ITEM where doc_num = '20211130'"
            " and doc_seq = ?"_s,
            {seq}),
        u"5/1,5/0"_s);
    const QString deal = one(u"select deal_stmt_num from TAX_BILL where b_status = ?"_s, {key()});
    ASSERT_FALSE(deal.isEmpty());
    EXPECT_EQ(
        one(u"select group_concat(cast(tax_taxprice as signed) order by item_seq) from DEAL_STMT_ITEM "
            "where doc_num = ? and doc_seq = ?"_s,
            {deal.left(8), deal.mid(8)}),
        u"1,0"_s);
    EXPECT_EQ(server(u"select string_agg(tdvat::text, ',' order by tdsno) from taxdetail"
                     " where taxmast_member_mid = $1"_s),
              u"0.5,0.5"_s);
}

// The whole issue through the service's own page: the window posts the member's account, the
// page signs in as it and issues, closes itself, and the window locks the invoice.
TEST_F(InpTaxOld, TheServicePageSignsInWithTheMembersAccountAndIssues)
{
    invoiceWithLines();
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    w->pageRunner = nullptr;
    // Should the page stay, the test ends it rather than wait for ever.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *page = qobject_cast<TfrmInpWeb *>(top))
                page->done(-1);
    });
    guard.start(60000);
    issue(w, IDNO);
    EXPECT_TRUE(guard.isActive()) << "the page did not close itself";
    const QString seq = one(u"select doc_seq from TAX_BILL where b_status = ?"_s, {key()});
    ASSERT_FALSE(seq.isEmpty()) << lastMessages.join(u" | "_s).toStdString();
    EXPECT_EQ(one(u"select status from TAX_BILL where b_status = ?"_s, {key()}), u"SND"_s);
    QFile log(test::einvoicePageLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(
        u"POST /tavnet/erp_doc_send_company.php?id=%1&tNum=20211130&tSeq=%2&send=send SND"_s.arg(
            seller, seq)))
        << logged.toStdString();
    EXPECT_FALSE(logged.contains(account->password()));
    EXPECT_EQ(w->stateCode(), einvoice::kLocked);
    EXPECT_FALSE(w->AdvGlowButton2->isEnabled());
}

TEST_F(InpTaxOld, NoOnASecondIssueRemovesTheAttachedStatement)
{
    invoiceWithLines();
    linkedSlip(u"12"_s, u"20211125"_s, u"0003"_s, u"20211130"_s, u"0001"_s);
    ASSERT_TRUE(company.db.exec(u"update supdetail set sdkumk = 1005, sdqty = 1, sdupr = 1005 "
                                "where supmast_site_member_mid = $1"_s,
                                {company.mid}));
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    pageIssues = false;
    issue(w, IDYES);
    const QString deal = one(u"select deal_stmt_num from TAX_BILL where b_status = ?"_s, {key()});
    ASSERT_FALSE(deal.isEmpty()) << lastMessages.join(u" | "_s).toStdString();
    // From the linked statement: a tenth of 1,005 without the fraction.
    EXPECT_EQ(one(u"select concat(tax_gendate, '|', tax_supprice, '|', tax_taxprice) from "
                  "DEAL_STMT_ITEM where doc_num = ? and doc_seq = ?"_s,
                  {deal.left(8), deal.mid(8)}),
              u"11-25|1005.00|100.00"_s);
    issue(w, IDNO);
    EXPECT_EQ(one(u"select deal_stmt_num from TAX_BILL where b_status = ?"_s, {key()}), QString());
    EXPECT_EQ(one(u"select count(*) from DEAL_STMT where doc_num = ? and doc_seq = ?"_s,
                  {deal.left(8), deal.mid(8)}),
              u"0"_s);
}

// The issue and the discard are built from the invoice shown and the member's company record,
// whatever the boxes hold meanwhile (other blocks, another site, other totals, another day):
// the service's invoice row, its buyer record, the attached statement, the items and the
// buyer's discard notice.
TEST_F(InpTaxOld, TheIssueAndTheDiscardCarryTheShownInvoiceWhateverTheBoxesHold)
{
    invoiceWithLines();
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    const auto boxesHoldOthers = [w] {
        for (QLineEdit *box : {w->edtCno, w->edtCname, w->edtCowner, w->edtCaddr, w->edtCstatus,
                               w->edtCitem, w->edtEno, w->edtEname, w->edtEowner, w->edtEaddr,
                               w->edtEstatus, w->edtEitem, w->edtCname1})
            box->setText(u"다른 "_s + box->objectName());
        w->edtOutKumk->setText(u"1"_s);
        w->edtOutVat->setText(u"2"_s);
        w->edtOutTkumk->setText(u"3"_s);
        const QSignalBlocker blocker(test::entry(*w).spedDD);
        test::entry(*w).spedDD->setValue(3);
    };
    boxesHoldOthers();
    pageIssues = false;
    issue(w, IDYES);
    ASSERT_EQ(pages.size(), 1) << lastMessages.join(u" | "_s).toStdString();

    // The shown invoice's blocks as the member's server has them.
    const QString supplier = server(
        u"select concat_ws('|', eno, ename, eowner, trim(concat_ws(' ', eaddr1, eaddr2, eaddr3)), "
        "estatus, eitem) from enter where member_mid = $1"_s);
    const QString buyer =
        server(u"select concat_ws('|', cno, cname, cowner, concat(caddr1, caddr2, caddr3), "
               "cstatus, citem) from customer where member_mid = $1 and ccode = 'C001'"_s);
    const QString seq = tmtavnetno();
    const QString deal = one(u"select deal_stmt_num from TAX_BILL where b_status = ?"_s, {key()});
    ASSERT_FALSE(deal.isEmpty());
    const QString sent[][2] = {
        {one(u"select concat_ws('|', sup_regnum, sup_company, sup_employer, sup_address, "
             "sup_bizcond, sup_bizitem) from TAX_BILL where b_status = ?"_s,
             {key()}),
         supplier},
        {one(u"select concat_ws('|', buy_regnum, buy_company, buy_employer, buy_address, "
             "buy_bizcond, buy_bizitem) from TAX_BILL where b_status = ?"_s,
             {key()}),
         buyer},
        {one(u"select concat_ws('|', doc_num, concat('[', buy_empsector, ']'), "
             "cast(tax_supprice as signed), cast(tax_taxprice as signed), "
             "cast(pay_totalprice as signed)) from TAX_BILL where b_status = ?"_s,
             {key()}),
         u"20211130|[]|3000|300|3300"_s},
        {one(u"select concat_ws('|', cust_regnum, cust_company, cust_employer, cust_address, "
             "cust_bizcond, cust_bizitem) from CUSTOMER where cust_userid = ?"_s,
             {seller}),
         buyer},
        {one(u"select concat_ws('|', buy_regnum, tax_gendate, "
             "cast(tax_supprice as signed), cast(tax_taxprice as signed), "
             "cast(pay_totalprice as signed)) from DEAL_STMT where doc_num = ? and doc_seq = ?"_s,
             {deal.left(8), deal.mid(8)}),
         buyerNo + u"|2021-11-30|3000|300|3300"_s},
        {one(u"select group_concat(concat(doc_num, ' ', tax_gendate) order by item_seq) "
             "from TAX_BILL_ITEM where doc_seq = ?"_s,
             {seq}),
         u"20211130 11-30,20211130 11-30"_s},
    };
    for (const auto &[got, want] : sent)
        EXPECT_EQ(got, want);

    // Issued at the service meanwhile (the window still shows it saved), then discarded with the
    // boxes holding others again: the buyer's notice names the member's company as the sender.
    ASSERT_TRUE(issueAtService(seq));
    boxesHoldOthers();
    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    w->btnDiscardClick();
    EXPECT_EQ(discardMark(seq), u"D14"_s) << script.texts().join(u" | "_s).toStdString();
    test::PgSession base(test::net().base);
    EXPECT_EQ(base.value(u"select string_agg(reqname, ',') from suredata where templatecode = "
                         "'ZERIM_S05' and retext like $1"_s,
                         {u"%(20211130"_s + seq + u")%"_s}),
              supplier.section(u'|', 1, 1));
    dropDiscardedCopies();
}

TEST_F(InpTaxOld, DeleteInSavRemovesTheServiceRows)
{
    invoiceWithLines();
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    pageIssues = false;
    issue(w, IDYES);
    const QString seq = tmtavnetno();
    ASSERT_FALSE(seq.isEmpty());
    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    w->btnDeleteClick();
    EXPECT_EQ(server(u"select count(*) from taxmast where member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(one(u"select count(*) from TAX_BILL where b_status = ?"_s, {key()}), u"0"_s);
    EXPECT_EQ(
        one(u"select count(*) from TAX_BILL_ITEM where doc_num = '20211130' and doc_seq = ?"_s,
            {seq}),
        u"0"_s);
    EXPECT_EQ(one(u"select count(*) from DEAL_STMT where user_id = ?"_s, {seller}), u"0"_s);
}

TEST_F(InpTaxOld, ALocalFailureKeepsTheServiceRows)
{
    invoiceWithLines();
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    pageIssues = false;
    issue(w, IDNO);
    ASSERT_FALSE(tmtavnetno().isEmpty());
    // The member's server refuses to delete this member's invoice headers.
    const QString fn = u"e2_refuse_"_s + company.mid.toLower();
    ASSERT_TRUE(company.db.exec(
        u"create function "_s + fn
        + u"() returns trigger language plpgsql "
          "as $f$ begin if old.member_mid = '"_s
        + company.mid + u"' then raise exception 'refused'; end if; return old; end $f$"_s));
    ASSERT_TRUE(company.db.exec(u"create trigger "_s + fn
                                + u" before delete on taxmast for each "
                                  "row execute function "_s
                                + fn + u"()"_s));
    for (const bool discard : {false, true}) {
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return int(IDYES); });
        if (discard)
            w->btnDiscardClick();
        else
            w->btnDeleteClick();
        EXPECT_TRUE(script.texts().join(u"|"_s).contains(u"refused"_s));
        EXPECT_EQ(server(u"select count(*) from taxmast where member_mid = $1"_s), u"1"_s);
        EXPECT_EQ(one(u"select del_status from TAX_BILL where b_status = ?"_s, {key()}), u"N"_s);
        EXPECT_EQ(
            one(u"select count(*) from TAX_BILL_ITEM where doc_num = '20211130' and doc_seq = ?"_s,
                {tmtavnetno()}),
            u"2"_s);
    }
    (void)company.db.exec(u"drop trigger "_s + fn + u" on taxmast"_s);
    (void)company.db.exec(u"drop function "_s + fn + u"()"_s);
    // Not locked for good: the invoice still reads as saved and can be deleted.
    w->openAt(u"$$$$"_s, u"C001"_s, u"20211130"_s, u"0001"_s);
    EXPECT_EQ(w->stateCode(), einvoice::kEditable);
    EXPECT_TRUE(w->BitBtn1->isEnabled());
}

// The member's server committed the delete or discard, then the service's commit fails (its
// session is cut at that moment): the invoice is gone here and its rows are still live there.
// The removal stays recorded and the window's next connection carries it out, the buyer's
// notice of a discard with it.
TEST_F(InpTaxOld, AServiceCommitThatFailsIsCarriedOutAtTheNextConnection)
{
    for (const bool discard : {false, true}) {
        SCOPED_TRACE(discard ? "discard" : "delete");
        TfrmInpTaxOld *w = nullptr;
        const QString seq = savedAtService(w, IDYES);
        ASSERT_FALSE(seq.isEmpty());
        ASSERT_EQ(one(u"select count(*) from DEAL_STMT where user_id = ?"_s, {seller}), u"1"_s);
        if (discard) {
            ASSERT_TRUE(issueAtService(seq));
        }
        w->beforeServiceCommit = [&] {
            auto id = w->service().query(u"select connection_id()"_s);
            ASSERT_TRUE(id.ok());
            // Another session of the same account may end it.
            MySqlConnection same = account->session();
            ASSERT_TRUE(same.exec(u"kill ?"_s, {id->value(0, 0)}).ok());
        };
        {
            MsgBoxScript script;
            script.setResponder([](const ShownBox &) { return int(IDYES); });
            if (discard)
                w->btnDiscardClick();
            else
                w->btnDeleteClick();
            EXPECT_TRUE(script.texts().join(u"|"_s).contains(u"전자세금계산서 서버 작업 중 오류"_s))
                << script.texts().join(u" | "_s).toStdString();
        }
        w->beforeServiceCommit = nullptr;
        EXPECT_EQ(server(u"select count(*) from taxmast where member_mid = $1"_s), u"0"_s);
        EXPECT_EQ(server(u"select count(*) from taxeinvdue where member_mid = $1"_s), u"1"_s);
        EXPECT_EQ(one(u"select del_status from TAX_BILL where doc_seq = ?"_s, {seq}), u"N"_s);
        EXPECT_EQ(
            one(u"select count(*) from TAX_BILL_ITEM where doc_num = '20211130' and doc_seq = ?"_s,
                {seq}),
            u"2"_s);
        EXPECT_EQ(one(u"select count(*) from DEAL_STMT where user_id = ?"_s, {seller}), u"1"_s);
        EXPECT_EQ(discardNotices(seq), u"0"_s);

        // A record another session holds (a window carrying it out) is passed by; once free,
        // the next window reaches the service again and finishes what was due.
        for (const bool held : {true, false}) {
            if (held) {
                ASSERT_TRUE(company.db.exec(u"begin"_s));
                ASSERT_TRUE(
                    company.db.exec(u"select 1 from taxeinvdue where member_mid = $1 for update"_s,
                                    {company.mid}));
            }
            closeWindow(w);
            w = window();
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->serviceUp());
            if (held) {
                EXPECT_EQ(one(u"select del_status from TAX_BILL where doc_seq = ?"_s, {seq}),
                          u"N"_s);
                ASSERT_TRUE(company.db.exec(u"rollback"_s));
            }
        }
        EXPECT_EQ(server(u"select count(*) from taxeinvdue where member_mid = $1"_s), u"0"_s);
        if (discard) {
            EXPECT_EQ(discardMark(seq), u"D14"_s);
        } else {
            EXPECT_EQ(one(u"select count(*) from TAX_BILL where doc_seq = ?"_s, {seq}), u"0"_s);
        }
        EXPECT_EQ(
            one(u"select count(*) from TAX_BILL_ITEM where doc_num = '20211130' and doc_seq = ?"_s,
                {seq}),
            discard ? u"2"_s : u"0"_s);
        EXPECT_EQ(one(u"select count(*) from DEAL_STMT where user_id = ?"_s, {seller}), u"0"_s);
        EXPECT_EQ(discardNotices(seq), discard ? u"1"_s : u"0"_s);
        // Once only: a further connection finds nothing due and sends nothing again.
        EXPECT_TRUE(w->settleDues());
        EXPECT_EQ(discardNotices(seq), discard ? u"1"_s : u"0"_s);
        closeWindow(w);
        dropDiscardedCopies();
    }
}

TEST_F(InpTaxOld, DiscardMarksTheRowAndNotifiesTheBuyerOnlyWhenIssued)
{
    for (const bool issuedMeanwhile : {true, false}) {
        SCOPED_TRACE(issuedMeanwhile ? "SND" : "SAV");
        TfrmInpTaxOld *w = nullptr;
        const QString seq = savedAtService(w, IDNO);
        ASSERT_FALSE(seq.isEmpty());
        ASSERT_TRUE(w->AdvGlowButton1->isEnabled());
        // The service issues it while the window still shows "saved": the discard reads the
        // state again.
        if (issuedMeanwhile) {
            ASSERT_TRUE(issueAtService(seq));
        }
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return int(IDYES); });
        w->btnDiscardClick();
        EXPECT_EQ(discardMark(seq), u"D14"_s);
        EXPECT_EQ(server(u"select count(*) from taxmast where member_mid = $1"_s), u"0"_s);
        EXPECT_EQ(server(u"select count(*) from taxmastj where member_mid = $1"_s), u"1"_s);
        EXPECT_EQ(discardNotices(seq), issuedMeanwhile ? u"1"_s : u"0"_s)
            << script.texts().join(u" | "_s).toStdString();
        dropDiscardedCopies();
    }
}

TEST_F(InpTaxOld, DateWindowAndRegistrationRefuseBeforeAnythingIsWritten)
{
    invoiceWithLines();
    company.ctx.signIn.gsServerDate = u"20211212"_s;
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    issue(w, IDNO);
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_TRUE(lastMessages.join(u"|"_s).contains(u"전자세금계산서 전송기간을 확인하십시오"_s))
        << lastMessages.join(u" | "_s).toStdString();
    company.ctx.signIn.gsServerDate = u"20211205"_s;
    // The business number registered under another user id than the member's account.
    const QString other = seller.left(18) + u"zz"_s;
    ASSERT_TRUE(service.exec(u"update g4_member set mb_id = ? where mb_id = ?"_s, {other, seller}));
    issue(w, IDNO);
    EXPECT_TRUE(lastMessages.join(u"|"_s).contains(einvoice::otherAccountMessage(seller, other)))
        << lastMessages.join(u" | "_s).toStdString();
    EXPECT_TRUE(pages.isEmpty());
    (void)service.exec(u"delete from g4_member where mb_id = ?"_s, {other});
    issue(w, IDNO);
    EXPECT_TRUE(lastMessages.join(u"|"_s).contains(u"에 가입을 하지 않으셨습니다"_s));
    EXPECT_EQ(one(u"select count(*) from TAX_BILL where b_status = ?"_s, {key()}), u"0"_s);
    EXPECT_TRUE(tmtavnetno().isEmpty() || tmtavnetno() == u"0"_s);
}

TEST_F(InpTaxOld, MonthRuleShowsTheServiceButtonsAfterAMonthChange)
{
    invoiceWithLines();
    auto *w = open<TfrmInpTaxOld>(u"frmInpTaxOld"_s);
    ASSERT_TRUE(w);
    auto *panel = w->findChild<QLabel *>(u"stsbPanel2"_s);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(w->AdvGlowButton2->isHidden());
    EXPECT_TRUE(w->AdvGlowButton3->isHidden());
    test::entry(*w).spedYY->setValue(2022);
    test::entry(*w).spedMM->setValue(1);
    EXPECT_TRUE(w->AdvGlowButton2->isHidden());
    EXPECT_TRUE(panel->text().isEmpty());
    test::entry(*w).spedYY->setValue(2021);
    test::entry(*w).spedMM->setValue(12);
    EXPECT_FALSE(w->AdvGlowButton2->isHidden());
    EXPECT_FALSE(w->AdvGlowButton3->isHidden());
    EXPECT_TRUE(panel->text().contains(u"매월 10일 국세청전송필요"_s));
}

// The issue button's long caption shows whole in the program's font when a month change shows
// the button in the open window.
TEST_F(InpTaxOld, TheIssueButtonShowsItsWholeCaption)
{
    const test::ProgramFont font(11);
    invoiceWithLines();
    host.show();
    auto *w = open<TfrmInpTaxOld>(u"frmInpTaxOld"_s);
    ASSERT_TRUE(w);
    QPushButton *b = w->AdvGlowButton2;
    const auto captionFits = [b] {
        return b->fontMetrics().horizontalAdvance(b->text()) <= b->width();
    };
    test::entry(*w).spedYY->setValue(2022);
    test::entry(*w).spedMM->setValue(1);
    ASSERT_TRUE(b->isHidden());
    test::entry(*w).spedYY->setValue(2021);
    test::entry(*w).spedMM->setValue(12);
    ASSERT_FALSE(b->isHidden());
    EXPECT_TRUE(captionFits()) << b->width();
    // The rest of the row keeps its room too.
    EXPECT_GE(w->BitBtn3->width(), w->BitBtn3->minimumSizeHint().width());
}

TEST_F(InpTaxOld, UnreachableServiceGivesCodeNine)
{
    invoiceWithLines();
    ASSERT_TRUE(company.db.exec(u"update taxmast set tmtavnetno = 37 where member_mid = $1"_s,
                                {company.mid}));
    // The window's own session is cut; the next state read finds no service.
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    w->service().setSettings([] {
        MySqlSettings s = test::einvoiceSettings().database;
        s.host = u"127.0.12.250"_s;
        s.secondHost.clear();
        s.connectTimeoutSeconds = 1;
        return s;
    }());
    w->service().close();
    w->openAt(u"$$$$"_s, u"C001"_s, u"20211130"_s, u"0001"_s);
    EXPECT_EQ(w->stateCode(), einvoice::kUnknown);
    EXPECT_FALSE(w->AdvGlowButton2->isEnabled());
    EXPECT_FALSE(w->BitBtn1->isEnabled());
    EXPECT_FALSE(w->AdvGlowButton1->isEnabled());
}

}   // namespace
}   // namespace korvo

namespace korvo {
namespace {

TEST_F(InpTaxOld, ViewOnlyKeepsEveryChangingButtonOffWhateverTheState)
{
    invoiceWithLines();
    host.setMenuTag(u"mitmTaxM"_s, 1);
    TfrmInpTaxOld *w = window();
    ASSERT_TRUE(w);
    w->applyMonthRule(u"202111"_s);
    EXPECT_EQ(w->stateCode(), einvoice::kNeverIssued);
    for (QPushButton *b :
         {w->AdvGlowButton2, w->BitBtn1, w->AdvGlowButton1, w->BitBtn4, w->spedMastInsert})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    // Pressed anyway, the issue writes nothing.
    issue(w, IDNO);
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(one(u"select count(*) from TAX_BILL where b_status = ?"_s, {key()}), u"0"_s);
}

}   // namespace
}   // namespace korvo
