// Sending a sales tax invoice to the buying member: the send dialog against the local network
// (seller on member server 1, buyer on member server 2), and the buyer's reading on a shared
// server.
#include "app/messages/sendrules.h"
#include "platform/os/cp949.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"
#include "tax/forms.h"
#include "tax/inptax.h"
#include "tax/inptaxchk.h"
#include "tax/inptaxchk_rules.h"
#include "tests/sales/send_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include "tests/support/qstringprint.h"
#include "tests/support/entryaccess.h"
#include "tests/support/partnersites.h"
#include "tests/support/printcapture.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The send's second box in both failure cases of the copy test; the total question comes before
// it.
const QString kNotReached =
    u"거래처서버와 연결할 수 없어 발송되지 않았습니다. 잠시후 다시 시도해 주십시오."_s;

// The sales invoice 2026-12-13 0001 to C001 (member `buyer`), new ("3"), with two lines.
class TaxSend : public test::SendFixture
{
protected:
    // The rows must be in place before the window opens, because it comes up on the invoice it
    // finds, and the last assertion checks that this is 0001. Each test then starts from the same
    // unsent invoice.
    void SetUp() override
    {
        SendFixture::SetUp();
        // A failed ASSERT inside the base SetUp only returns from that function, so without this
        // check the inserts would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // tmdate (the 13th) and tmhdate (the 12th) differ on purpose, so a test can tell which one
        // a text was built from. tmcmid is left out and so starts as null, which the failed sends
        // rely on.
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmsucode, tmccode, "
            "tmman, tmhdate, tmgubn, tmkumk, tmvat, tmtkumk, tmchk, tmcchk, tmcscode) values ($1, "
            "'$$$$', '20261213', '0001', '1', '##########', 'C001', '김담당', '20261212', '0', "
            "3000, 300, 3300, '0', '3', 'S01')"_s,
            {company.mid}))
            << qPrintable(company.db.error());
        // Two equal lines of 1,500 + 150 = 1,650 add up to the head's 3,300. The number is passed
        // as text, hence the cast to int in the statement.
        for (int sno : {1, 2})
            ASSERT_TRUE(company.db.exec(
                u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, "
                "taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdqty, tdupr, tdkumk, "
                "tdvat, tdtkumk, tdhkumk, tdgubn) values ($1, '$$$$', '20261213', '0001', '1', "
                "$2::int, $2::int, '20261213', '시멘트', 1, 1500, 1500, 150, 1650, 1650, '5')"_s,
                {company.mid, QString::number(sno)}))
                << qPrintable(company.db.error());
        registerTaxForms(host.forms());
        host.show();
        w = qobject_cast<TfrmInpTax *>(host.openForm(u"frmInpTax"_s, QString()));
        ASSERT_TRUE(w);
        ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    }
    void TearDown() override
    {
        removeRows({{u"taxdetail"_s, u"taxmast_member_mid"_s}, {u"taxmast"_s, u"member_mid"_s}});
    }

    // Runs the send with the boxes as `prepare` leaves them; every question is answered Yes.
    // `result` keeps the dialog's result.
    QStringList send(const std::function<void(TfrmInpTaxChk &)> &prepare = {})
    {
        // The order matters: the request is handed over before FormCreate fills the boxes, and
        // `prepare` runs after it so that its changes are made to filled boxes. Each call builds a
        // new dialog, so changes do not carry over to the next send.
        TfrmInpTaxChk dialog(company.ctx, host, w);
        dialog.takeHandOver(w->sendRequest());
        EXPECT_TRUE(dialog.FormCreate());
        if (prepare)
            prepare(dialog);
        // The script must exist before the click so that it catches the boxes. When the number
        // checks pass, entry 0 is the question about the total and entry 1 the outcome; a failed
        // number check leaves a single entry.
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return int(IDYES); });
        dialog.btnTransClick();
        // Copied out because the dialog is gone once this function returns.
        result = dialog.result();
        return script.texts();
    }
    int result = QDialog::Rejected;
    // Rows are counted by the sign-in company name, which is what the queue stores as reqname, not
    // by member id. The count is text, compared with an earlier count or read as it is.
    QString queued()
    {
        return base.value(u"select count(*) from suredata where reqname = $1"_s,
                          {company.ctx.signIn.gsCompanyName});
    }

    TfrmInpTax *w = nullptr;
};

TEST_F(TaxSend, OpensWithTheInvoiceAndBothNumbers)
{
    TfrmInpTaxChk dialog(company.ctx, host, w);
    dialog.takeHandOver(w->sendRequest());
    ASSERT_TRUE(dialog.FormCreate());
    EXPECT_EQ(dialog.windowTitle(), u"세금계산서 전송"_s);
    // The date shown comes from tmhdate, the 12th, not from the invoice key's 20261213.
    EXPECT_EQ(dialog.edtYear->text(), u"2026년 12월 12일"_s);
    EXPECT_EQ(dialog.edtCmp->text(), u"대한건설"_s);
    EXPECT_EQ(dialog.edkumk->text(), w->edtOutTkumk->text());
    EXPECT_EQ(dialog.cbTo->currentText(), u"010"_s);
    EXPECT_EQ(dialog.edtto1->text(), u"1234"_s);
    EXPECT_EQ(dialog.edtTo2->text(), u"5678"_s);
    // A number found on the customer's record is locked against editing; the second dialog below
    // shows the boxes open when there is none.
    EXPECT_FALSE(dialog.cbTo->isEnabled());
    EXPECT_FALSE(dialog.edtto1->isEnabled());
    EXPECT_EQ(dialog.cbFrom->currentText(), u"010"_s);
    EXPECT_EQ(dialog.edtFrom1->text(), u"9876"_s);
    EXPECT_EQ(dialog.edtFrom2->text(), u"5432"_s);
    EXPECT_TRUE(dialog.chkSMS->isChecked());
    // The statement dialog's hint on automatic messages is not this dialog's.
    EXPECT_EQ(dialog.chkSMS->parentWidget()->toolTip(), QString());
    const QString name = company.ctx.signIn.gsCompanyName;
    EXPECT_EQ(dialog.edtMsg->text(), name + u" 에서 세금계산서가 도착했습니다! 확인요망"_s);
    // The counter is in CP949 bytes, where a Hangul syllable takes two, so it differs from the
    // number of characters in the text.
    EXPECT_EQ(dialog.laLength->text(),
              QString::number(cp949::byteLength(dialog.edtMsg->text())) + u"사용"_s);

    // A customer without a mobile number: the empty prefix, open boxes, and the send asks for
    // the numbers.
    ASSERT_TRUE(company.db.exec(u"update customer set csmshp = null where member_mid = $1 and "
                                "ccode = 'C001'"_s,
                                {company.mid}));
    // The window is not reopened after the customer changes, yet the new dialog sees the missing
    // number. So the number is read when the request is made or the dialog is filled, not kept
    // from when the window opened.
    TfrmInpTaxChk open(company.ctx, host, w);
    open.takeHandOver(w->sendRequest());
    ASSERT_TRUE(open.FormCreate());
    EXPECT_EQ(open.cbTo->currentText(), QString());
    EXPECT_TRUE(open.edtto1->isEnabled());
}

TEST_F(TaxSend, TheCopyArrivesAtTheBuyerAndAResendReplacesIt)
{
    const QStringList shown = send();
    // Exactly the question and the outcome. This is an ASSERT because the next lines index into
    // the list.
    ASSERT_EQ(shown.size(), 2) << qPrintable(shown.join(u" | "_s));
    EXPECT_EQ(shown[0], u"세금계산서 총금액이 3,300원입니다."_s);
    EXPECT_EQ(shown[1], u"발송이 완료 되었습니다"_s);
    // The peak proves that the progress bar moved during the send, and the zero that it was put
    // back afterwards.
    EXPECT_GT(host.progressPeak(), 0);
    EXPECT_EQ(host.prsbWork()->value(), 0);
    // The seller's own head is marked as sent and given the buyer's member id. A null on either
    // side of || would make the whole text null, so this also proves that tmcmid was filled.
    EXPECT_EQ(sender(u"select tmcchk || '/' || tmcmid from taxmast where member_mid = $1"_s),
              u"1/"_s + buyer);
    // The copy stays under the seller's member id and keeps the seller's customer code; the buyer
    // is named only in tmcmid.
    EXPECT_EQ(receiver(u"select tmcchk || '/' || tmcmid || '/' || tmtkumk || '/' || tmccode from "
                       "taxmast where member_mid = $1"_s),
              u"1/"_s + buyer + u"/3300/C001"_s);
    EXPECT_EQ(receiver(u"select string_agg(tdsno || ':' || tdtkumk, ',' order by tdsno) from "
                       "taxdetail where taxmast_member_mid = $1"_s),
              u"1:1650,2:1650"_s);
    // The seller's own rows the invoice names came along.
    EXPECT_EQ(receiver(u"select (select count(*) from member where mid = $1) || '/' || (select "
                       "count(*) from enter where member_mid = $1) || '/' || (select string_agg("
                       "scode, ',') from site where member_mid = $1) || '/' || (select "
                       "string_agg(ccode || cname, ',') from customer where member_mid = $1)"_s),
              u"1/1/$$$$/C001대한건설"_s);
    EXPECT_EQ(notices(), u"1"_s);
    const QString name = company.ctx.signIn.gsCompanyName;
    // The notice row is written on the buyer's server with the seller as mid and the buyer as
    // tmid.
    EXPECT_EQ(m2.value(u"select userdesc from usernotice where mid = $1 and tmid = $2"_s,
                       {company.mid, buyer}),
              taxChkNoticeText(name, w->edtCname1->text()));
    const auto rows = base.query(u"select kind, reqphone, callphone, templatecode, retext, msg "
                                 "from suredata where reqname = $1"_s,
                                 {name});
    ASSERT_EQ(rows.size(), 1);
    // reqphone is the sender's number, 010 + 9876 + 5432, and callphone the receiver's. retext is
    // the short text from the dialog's box, while msg is built from the template with the key
    // date, the 13th, not the 12th that the dialog shows.
    EXPECT_EQ(rows[0],
              (QStringList{u"T"_s, u"01098765432"_s, u"01012345678"_s, u"ZERIM_S03"_s,
                           name + u" 에서 세금계산서가 도착했습니다! 확인요망"_s,
                           taxChkTemplateText(name, w->edtCname1->text(), u"20261213"_s)}));
    // The dialog tells the window to show the invoice anew.
    EXPECT_EQ(result, QDialog::Accepted);

    // A sent invoice is not sent again.
    w->pMastOpen();
    // The total is still asked first, so the refusal is the second box.
    EXPECT_EQ(send().value(1), korvo::kSendAlready);

    // Written anew after a line went away, it is sent again: the buyer's copy is replaced, not
    // added to.
    ASSERT_TRUE(
        company.db.exec(u"delete from taxdetail where taxmast_member_mid = $1 and tdsno = 2"_s,
                        {company.mid}));
    // The state goes back to "3" and the totals are summed again from the one line left: 1,500 +
    // 150 = 1,650.
    ASSERT_TRUE(company.db.exec(
        u"update taxmast set tmcchk = '3', (tmkumk, tmvat, tmtkumk) = (select sum(tdkumk), "
        "sum(tdvat), sum(tdkumk + tdvat) from taxdetail where taxmast_member_mid = $1) "
        "where member_mid = $1"_s,
        {company.mid}));
    // The window must reload here, or the send would still work from the invoice it read before
    // these updates.
    w->pMastOpen();
    EXPECT_EQ(send().value(1), u"발송이 완료 되었습니다"_s);
    // A count of 1 with 1,650 shows that the first head was replaced; an added head would give 2,
    // and a copy left as it was would give 3,300.
    EXPECT_EQ(receiver(
                  u"select count(*) || '/' || max(tmtkumk) from taxmast where member_mid = $1"_s),
              u"1/1650"_s);
    EXPECT_EQ(receiver(u"select count(*) from taxdetail where taxmast_member_mid = $1"_s), u"1"_s);
}

TEST_F(TaxSend, AFailedCopyChangesNothingAndAnnouncesNothing)
{
    struct Case
    {
        const char *what;
        std::function<void()> breakIt;
    };
    // The cases run in this order on one invoice: the second puts back the server name that the
    // first set to null. Both can share the invoice because a failed send leaves it at "3".
    const QList<Case> cases = {
        {"the buyer has no server on record",
         [&] {
             ASSERT_TRUE(base.exec(u"update member set mserver = null where mid = $1"_s, {buyer}));
         }},
        {"the buyer's server refuses the copy",
         [&] {
             ASSERT_TRUE(
                 base.exec(u"update member set mserver = 'korvo-m2' where mid = $1"_s, {buyer}));
             // The trigger outlives the test (dropping it takes the table's owner); it refuses
             // only this run's member, whose id the function names.
             ASSERT_TRUE(m2.exec(u"create or replace function test_refuse_tax_copy() returns "
                                 "trigger language plpgsql as $f$ begin if new.member_mid = '%1' "
                                 "then raise exception 'refused by test'; end if; return new; "
                                 "end $f$"_s.arg(company.mid)));
             // The trigger is created only if an earlier run has not left it there. Replacing a
             // function in PostgreSQL keeps existing triggers bound to it, so a leftover trigger
             // uses the new body with this run's member id.
             ASSERT_TRUE(m2.exec(u"do $d$ begin if not exists (select 1 from pg_trigger where "
                                 "tgname = 'test_refuse_tax_copy') then create trigger "
                                 "test_refuse_tax_copy before insert on taxmast for each row "
                                 "execute function test_refuse_tax_copy(); end if; end $d$"_s))
                 << qPrintable(m2.error());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        // Taken anew for each case, so the check compares the queue only across this one send.
        const QString before = queued();
        const QStringList shown = send();
        EXPECT_EQ(shown.value(1), kNotReached) << qPrintable(shown.join(u" | "_s));
        // coalesce keeps the text readable when tmcmid is null; without it the whole value would
        // be null and hide the state.
        EXPECT_EQ(sender(u"select tmcchk || '/' || coalesce(tmcmid, '-') from taxmast where "
                         "member_mid = $1"_s),
                  u"3/-"_s);
        // Nothing of the head may remain at the buyer, and the next two checks make sure that
        // neither a notice nor a text message announces an invoice that did not arrive.
        EXPECT_EQ(receiver(u"select count(*) from taxmast where member_mid = $1"_s), u"0"_s);
        EXPECT_EQ(notices(), u"0"_s);
        EXPECT_EQ(queued(), before);
    }
}

TEST_F(TaxSend, NumberChecksAndTheShortText)
{
    struct Case
    {
        const char *what;
        std::function<void(TfrmInpTaxChk &)> prepare;
        QString message;
    };
    const QList<Case> cases = {
        {"receiver of 8 digits",
         [](TfrmInpTaxChk &d) {
             // With the prefix 010 this gives 3 + 3 + 2 = 8 digits: every part is filled, but the
             // number is too short, which brings a different message from a missing part.
             d.edtto1->setText(u"123"_s);
             d.edtTo2->setText(u"45"_s);
         },
         u"받는 사람 연락처를 확인하시기 바랍니다. "_s},
        {"no receiver prefix",
         [](TfrmInpTaxChk &d) { d.cbTo->setCurrentIndex(d.cbTo->count() - 1); },
         u" SMS(문자)를 전송할 연락처를 정확히 입력하십시오."_s},
        {"a part missing", [](TfrmInpTaxChk &d) { d.edtFrom2->clear(); },
         u" SMS(문자)를 전송할 연락처를 정확히 입력하십시오."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A single message means that the checks stop the send before the total is asked.
        EXPECT_EQ(send(c.prepare), QStringList{c.message});
        // The invoice stays unsent, which also lets the next case start from the same state.
        EXPECT_EQ(sender(u"select tmcchk from taxmast where member_mid = $1"_s), u"3"_s);
    }

    // A 95-byte text goes as 90 bytes at most, a double-byte character at the cut left out.
    const QString text = QString(u"가"_s).repeated(44) + u"abcdefg"_s;   // 88 + 7 bytes
    // "a" and 44 syllables take 1 + 88 = 89 bytes, so just one more byte fits: the first letter of
    // the tail.
    const QString cut = smsShortText(u"a"_s + text);                     // cut inside "bcdefg"
    EXPECT_LE(cp949::byteLength(cut), 90);
    EXPECT_EQ(cut, u"a"_s + QString(u"가"_s).repeated(44) + u"a"_s);
    // After 89 bytes the 45th syllable would need bytes 90 and 91, so it is dropped whole and the
    // result stays one byte below the limit.
    const QString split = smsShortText(QString(u"a"_s) + QString(u"가"_s).repeated(47));   // 95
    EXPECT_EQ(split, u"a"_s + QString(u"가"_s).repeated(44));                              // 89

    // Without "SMS 전송" nothing is checked and nothing is queued.
    const QString before = queued();
    // The one-digit part would fail the number check and the 95-byte text is over the limit, so a
    // finished send proves that neither holds it up while the box is unticked.
    const QStringList quiet = send([&](TfrmInpTaxChk &d) {
        d.edtto1->setText(u"1"_s);
        d.chkSMS->setChecked(false);
        d.edtMsg->setText(QString(u"a"_s) + QString(u"가"_s).repeated(47));
    });
    EXPECT_EQ(quiet.value(1), u"발송이 완료 되었습니다"_s);
    EXPECT_EQ(queued(), before);

    // With it, the queued fallback text is the cut one.
    ASSERT_TRUE(
        company.db.exec(u"update taxmast set tmcchk = '3' where member_mid = $1"_s, {company.mid}));
    // The quiet send above marked the invoice as sent. Both the reset to "3" and this reload are
    // needed, or the next send would be refused as already sent.
    w->pMastOpen();
    (void)send([&](TfrmInpTaxChk &d) {
        d.edtMsg->setText(QString(u"a"_s) + QString(u"가"_s).repeated(47));
    });
    EXPECT_EQ(base.value(u"select retext from suredata where reqname = $1"_s,
                         {company.ctx.signIn.gsCompanyName}),
              split);
}

TEST(TaxSendTexts, TemplateAndNotice)
{
    // The template holds a backslash followed by the letter n, not a real line break, whereas the
    // notice below has a true CR LF. The eight-digit date comes out with dots: 20261205 becomes
    // 2026.12.05.
    EXPECT_EQ(taxChkTemplateText(u"한빛"_s, u"강남현장"_s, u"20261205"_s),
              u"[매입세금계산서 도착안내] \\n한빛에서 매입세금계산서가 도착했습니다. \\n"
              "Halvex건설통합ERP \u2013 매입세금계산서조회에서 확인이 가능합니다. \\n\\n"
              "현장 : 강남현장 \\n날짜 : 2026.12.05"_s);
    // The spacing and punctuation are part of the expected text, including the two spaces before
    // the verb.
    EXPECT_EQ(
        taxChkNoticeText(u"한빛"_s, u"강남현장"_s),
        u"한빛 에서 강남현장 현장 세금계산서 자료가  도착했습니다!.\r\n 매입세금계산서조회(전송분)"
        "에서 내용을 확인하세요....."_s);
    // The padding around the amount is trimmed before it goes into the question.
    EXPECT_EQ(taxChkConfirmText(u"  3,300 "_s), u"세금계산서 총금액이 3,300원입니다."_s);
}

// A buyer on the seller's own server gets no copy: it reads the sent invoice and its lines
// where they are, never the seller's drafts, and cannot change them.
TEST(TaxSendShared, TheBuyerReadsSentInvoicesOnly)
{
    test::Company seller, buyer;
    ASSERT_TRUE(seller.ok() && buyer.ok());
    // This host is signed in as the buyer, so its connection sees what the buyer may see, while
    // the rows are written through the seller's.
    test::FakeHost buyerHost{buyer.ctx};
    struct Row
    {
        QString no, state, kind;
    };
    // 0001 and 0002 have states the buyer may read, "1" and "0". 0003 is still new ("3"), and 0004
    // has state "1" but kind "0"; both must stay hidden, so the state alone does not decide.
    for (const Row &r : {Row{u"0001"_s, u"1"_s, u"1"_s}, Row{u"0002"_s, u"0"_s, u"1"_s},
                         Row{u"0003"_s, u"3"_s, u"1"_s}, Row{u"0004"_s, u"1"_s, u"0"_s}}) {
        ASSERT_TRUE(
            seller.db.exec(u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, "
                           "tmccode, tmcchk, tmcmid) values ($1, '$$$$', '20261213', $2, "
                           "$4, 'C001', $3, $5)"_s,
                           {seller.mid, r.no, r.state, r.kind, buyer.mid}));
        ASSERT_TRUE(seller.db.exec(u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, "
                                   "taxmast_tmdate, taxmast_tmno, taxmast_tmkind, tdsno, tdname) "
                                   "values ($1, '$$$$', '20261213', $2, $3, 1, '시멘트')"_s,
                                   {seller.mid, r.no, r.kind}));
    }
    // The queries filter on the seller's id alone, so whatever is missing from the results was
    // held back by the buyer's connection, not by the statement.
    Connection &conn = buyerHost.SQLConnection();
    auto heads = conn.query(u"select string_agg(tmno, ',' order by tmno) from taxmast where "
                            "member_mid = $1"_s,
                            {seller.mid});
    ASSERT_TRUE(heads) << qPrintable(heads.error().message);
    EXPECT_EQ(heads->text(0, 0), u"0001,0002"_s);
    auto lines = conn.query(u"select string_agg(taxmast_tmno, ',' order by taxmast_tmno) from "
                            "taxdetail where taxmast_member_mid = $1"_s,
                            {seller.mid});
    ASSERT_TRUE(lines);
    // The lines follow their heads: those of 0003 and 0004 are hidden too, though the query names
    // neither state nor kind.
    EXPECT_EQ(lines->text(0, 0), u"0001,0002"_s);
    auto changed =
        conn.exec(u"update taxmast set tmtkumk = 1 where member_mid = $1"_s, {seller.mid});
    // The update is not an error; it simply matches no row, so the test needs both a successful
    // result and a count of zero.
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed.value(), 0);
    // This test has no fixture to clean up after it, so it removes its rows itself, through the
    // seller because the buyer cannot change them, and lines before heads.
    seller.db.exec(u"delete from taxdetail where taxmast_member_mid = $1"_s, {seller.mid});
    seller.db.exec(u"delete from taxmast where member_mid = $1"_s, {seller.mid});
}

// The send and the invoice print are built from the invoice shown, whatever its boxes hold: the
// buyer, the buyer's site and its name, the whole-won total and the key.
TEST_F(TaxSend, TheSendAndThePrintCarryTheShownInvoice)
{
    test::PartnerWithSites partner(company, u"C009"_s);
    ASSERT_TRUE(partner.ok());
    // The half won in the tax is there to test rounding: 300.5 becomes 301, and 3,000 + 301 gives
    // 3,301.
    ASSERT_TRUE(company.db.exec(u"update taxmast set tmccode = 'C009', tmcscode = 'B01', "
                                "tmvat = 300.5, tmtkumk = 3300.5 where member_mid = $1"_s,
                                {company.mid}));
    w->openAt(u"$$$$"_s, u"C009"_s, u"20261213"_s, u"0001"_s);
    // Confirms that the window really loaded site B01 of C009 before the boxes are overwritten;
    // otherwise the later comparison would prove nothing.
    ASSERT_EQ(w->edtCname1->text(), u"송도현장"_s);
    // What the boxes hold meanwhile.
    w->edtCname1->setText(u"다른현장"_s);
    // Each overwritten box now disagrees with the loaded invoice, so a value taken from a box
    // would show up in the comparison below.
    w->edtOutTkumk->setText(u"999"_s);
    w->dedtCscode->setText(u"B02"_s);
    test::entry(*w).edtNo->setText(u"0009"_s);

    // Taken after the boxes were changed, so it shows whether the request is built from them or
    // from the loaded invoice.
    const TaxSendRequest sent = w->sendRequest();
    // The capture must be in place before the print button is clicked, as it collects the print
    // requests checked below.
    test::PrintCapture invoice(u"TfrmQ501001"_s);
    {
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return int(IDYES); });   // the site line
        w->btnTaxPrintClick();
    }
    ASSERT_EQ(invoice.requests.size(), 1);
    const PrintRequest &p = invoice.requests[0];
    // Both rows list the same five values in the same order behind a label, so one expected list
    // serves for both. The first 12 characters of the print's key are the 8-digit date and the
    // 4-digit number.
    const QStringList got[] = {
        {u"send"_s, sent.key.scode, sent.doc.customerCode, sent.doc.customerName,
         sent.key.date + sent.key.no, sent.doc.siteName},
        {u"invoice print"_s, p.gsPrtScode, p.gsPrtCcode, p.gsPrtCname, p.gsPrtDateNo.left(12),
         p.gsPrtSiteName},
    };
    for (const QStringList &g : got)
        EXPECT_EQ(g.mid(1), (QStringList{u"$$$$"_s, u"C009"_s, u"튼튼건설"_s, u"202612130001"_s,
                                         u"송도현장"_s}))
            << qPrintable(g[0]);
    EXPECT_EQ(sent.key.kind, u"1"_s);
    EXPECT_EQ(sent.doc.total.trimmed(), u"3,301"_s) << "supply 3,000 and tax 301, whole won";
    // date8 carries tmhdate, the 12th, while the key compared above holds the 13th.
    EXPECT_EQ(sent.doc.date8, u"20261212"_s);
}

}   // namespace
}   // namespace korvo
