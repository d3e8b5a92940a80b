// Sending a statement to the buyer on another server: the send and resend dialogs against the
// local network, from the statement window of a company fixture.
#include "platform/data/serverreach.h"
#include "platform/ui/msgbox.h"
#include "sales/forms.h"
#include "sales/inpsup.h"
#include "sales/inpsupchk.h"
#include "tests/sales/supsend_fixture.h"
#include "tests/sales/stale_send_table.h"
#include "tests/support/modalwindow.h"
#include "tests/support/entryaccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace korvo {
namespace {

TEST_F(SupSend, OpensWithTheStatementAndBothNumbers)
{
    // The statement is handed over before FormCreate, which fills the fields checked below from
    // it.
    TfrmInpSupChk dialog(company.ctx, host, w);
    dialog.takeHandOver(w->sendRequest());
    ASSERT_TRUE(dialog.FormCreate());
    EXPECT_EQ(dialog.windowTitle(), u"납품 발송"_s);
    EXPECT_EQ(dialog.edtYear->text(), u"2026년 12월 10일"_s);
    EXPECT_EQ(dialog.edtCmp->text(), u"대한건설"_s);
    // Compared with the window's own field and not a literal, so the two must show the same text.
    EXPECT_EQ(dialog.edkumk->text(), test::entry(*w).edtTkumk->text());
    EXPECT_EQ(dialog.cbTo->currentText(), u"010"_s);
    EXPECT_EQ(dialog.edtto1->text(), u"1234"_s);
    EXPECT_EQ(dialog.edtTo2->text(), u"5678"_s);
    EXPECT_FALSE(dialog.edtto1->isEnabled());   // a number on record is not typed over
    EXPECT_EQ(dialog.cbFrom->currentText(), u"010"_s);
    EXPECT_EQ(dialog.edtFrom1->text(), u"9876"_s);
    EXPECT_EQ(dialog.edtFrom2->text(), u"5432"_s);
    EXPECT_EQ(dialog.chkSMS->parentWidget()->toolTip(),
              u"메일전송과 납품자료 전송시 문자는 자동 전송됩니다."_s);
    const QString name = company.ctx.signIn.gsCompanyName;   // "시험건자재" (10 bytes) + id
    EXPECT_EQ(dialog.edtMsg->text(), name + u" 에서 자재납품서가 도착했습니다! 확인요망"_s);
    // The count is in bytes, a Hangul letter taking two. The five letters of the name (10) and the
    // fixed text (41) make 51; the id adds one for each further character, so a name of 9
    // characters gives 51 + 9 - 5 = 55.
    EXPECT_EQ(dialog.laLength->text(), QString::number(51 + name.size() - 5) + u"사용"_s);
    // Switching the message off and on again is what opens the number for typing; it was locked
    // when the dialog opened.
    dialog.chkSMS->setChecked(false);
    dialog.chkSMS->setChecked(true);
    EXPECT_TRUE(dialog.edtto1->isEnabled());

    TfrmInpSupChkRe again(company.ctx, host, w);
    again.takeHandOver(w->sendRequest());
    ASSERT_TRUE(again.FormCreate());
    EXPECT_EQ(again.windowTitle(), u"납품 발송(재전송)"_s);
    EXPECT_EQ(again.edtFrom1->text(), u"9876"_s);   // split at its "-"
    EXPECT_TRUE(again.edtMsg->text().contains(u"(재전송)"_s));
}

// A statement of decimal amounts: the dialog and its question state the total the window
// shows, the whole-won supply and tax added (1,810,017.5 + 181,001.75 = 1,991,020), not the
// stored 1,991,019.25 cut to 1,991,019; No sends nothing.
TEST_F(SupSend, TheDialogStatesTheWindowsWholeWonTotal)
{
    ASSERT_TRUE(
        company.db.exec(u"update supdetail set sdqty = case sdsno when 1 then 2 else 1 end, "
                        "sdupr = case sdsno when 1 then 905001.25 else 15 end, "
                        "sdkumk = case sdsno when 1 then 1810002.5 else 15 end "
                        "where supmast_site_member_mid = $1"_s,
                        {company.mid}));
    // Supply and tax both end in a fraction that rounds up: 1,810,018 + 181,002 = 1,991,020.
    // Rounding the stored total instead would give 1,991,019, so the two ways of adding can be
    // told apart.
    ASSERT_TRUE(company.db.exec(u"update supmast set smkumk = 1810017.5, smvat = 181001.75, "
                                "smtkumk = 1991019.25 where site_member_mid = $1"_s,
                                {company.mid}));
    // The rows were changed behind the window, so the statement is opened again before the
    // window's total is taken as the measure for the dialogs.
    w->openAt(u"$$$$"_s, u"C001"_s, u"20261210"_s, u"0001"_s);
    ASSERT_EQ(test::entry(*w).edtTkumk->text().trimmed(), u"1,991,020"_s);
    for (const bool resend : {false, true}) {
        SCOPED_TRACE(resend ? "재전송" : "발송");
        QStringList shown;
        QString stated;
        // A generic lambda, because the send and resend dialogs are separate types. An ASSERT in
        // it leaves only the lambda; the checks after the call then fail on the empty texts.
        const auto ask = [&](auto &dialog) {
            dialog.takeHandOver(w->sendRequest());
            ASSERT_TRUE(dialog.FormCreate());
            stated = dialog.edkumk->text().trimmed();
            // The script has to stand before the button is pressed, since the question is asked
            // inside that call. Answering No ends the send there, which leaves the statement
            // unsent for the second round.
            MsgBoxScript script;
            script.setResponder([](const ShownBox &) { return int(IDNO); });
            dialog.btnTransClick();
            shown = script.texts();
        };
        if (resend) {
            TfrmInpSupChkRe dialog(company.ctx, host, w);
            ask(dialog);
        } else {
            TfrmInpSupChk dialog(company.ctx, host, w);
            ask(dialog);
        }
        EXPECT_EQ(stated, u"1,991,020"_s);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown[0].contains(u"거래명세서 총금액이 1,991,020원입니다."_s))
            << qPrintable(shown[0]);
    }
    EXPECT_EQ(sender(u"select smchk from supmast where site_member_mid = $1"_s), u"3"_s);
}

// Both cases send the same statement, so the second also has to replace the copy the first left at
// the buyer: state 1 with prices becomes state 5 with the prices gone.
TEST_F(SupSend, WithAndWithoutPricesArrivesAtTheBuyer)
{
    struct Case
    {
        bool prices;
        QString state, upr;
    };
    for (const Case &c : {Case{true, u"1"_s, u"1500"_s}, Case{false, u"5"_s, u""_s}}) {
        // Each case sends the statement as written.
        ASSERT_TRUE(company.db.exec(u"update supmast set smchk = '3' where site_member_mid = $1"_s,
                                    {company.mid}));
        const QStringList shown = send<TfrmInpSupChk>(
            [&](TfrmInpSupChk &d) { (c.prices ? d.rbPrice : d.rbNoPrice)->setChecked(true); });
        // The first text is the question, the second the result; the size is asserted before
        // either is indexed.
        ASSERT_EQ(shown.size(), 2) << qPrintable(shown.join(u" | "_s));
        // The question states the amount in both cases, even when the buyer gets the statement
        // without prices.
        EXPECT_TRUE(shown[0].startsWith(u" 거래명세서 총금액이 3,300원입니다."_s))
            << qPrintable(shown[0]);
        EXPECT_EQ(shown[1], u"발송이 완료 되었습니다."_s);
        EXPECT_EQ(sender(u"select smchk || '/' || smmid from supmast where site_member_mid = $1"_s),
                  c.state + u"/"_s + buyer);
        // In SQL, joining text with a null gives null, so the missing total is turned into empty
        // text first. The cases read 1/buyer/3300 and 5/buyer/ with nothing after the last slash.
        EXPECT_EQ(
            receiver(
                u"select smchk || '/' || smmid || '/' || coalesce(smtkumk::text, '') from supmast where site_member_mid = $1"_s),
            c.state + u"/"_s + buyer + u"/"_s + (c.prices ? u"3300"_s : u""_s));
        // string_agg skips nulls, so the coalesce keeps a line without a price in the list. Two
        // lines give "1500,1500" with prices and "," without; the comma shows that both lines
        // arrived.
        EXPECT_EQ(
            receiver(
                u"select string_agg(coalesce(sdupr::text, ''), ',' order by sdsno) from supdetail where supmast_site_member_mid = $1"_s),
            c.upr + u","_s + c.upr);
    }
    // Each send announced itself at the buyer and queued one template message.
    EXPECT_EQ(
        m2.value(
            u"select count(*) from usernotice where mid = $1 and tmid = $2 and userdesc like '%현장 발주날짜 : 2026.12.07/0003 에 대한 납품전표가 도착했습니다!.%'"_s,
            {company.mid, buyer}),
        u"2"_s);
    // The company name ends in an id of this fixture, which keeps rows queued under other names
    // out of the result.
    const auto rows = base.query(
        u"select kind, reqphone, callphone, templatecode, retext, msg from suredata where reqname = $1 and callphone = '01012345678'"_s,
        {company.ctx.signIn.gsCompanyName});
    ASSERT_GE(rows.size(), 2);
    // The first five columns are compared exactly. The sixth, the long template text, is only
    // searched for its two dates.
    EXPECT_EQ(rows[0].mid(0, 5),
              (QStringList{u"T"_s, u"01098765432"_s, u"01012345678"_s, u"ZERIM_S02"_s,
                           company.ctx.signIn.gsCompanyName
                               + u" 에서 자재납품서가 도착했습니다! 확인요망"_s}));
    EXPECT_TRUE(rows[0][5].contains(u"발주날짜 : 2026.12.07/0003\\n납품날짜 : 2026.12.10"_s));
}

TEST_F(SupSend, FailedCopyLeavesTheStatementAsItWas)
{
    // The buyer's server is not on record: nothing can be copied.
    ASSERT_TRUE(
        base.exec(u"update member set mserver = 'korvo-nowhere' where mid = $1"_s, {buyer}));
    // Further down value(1) is used in place of [1]: if the second box never came it yields an
    // empty string, and the check fails without reading past the end of the list.
    const QStringList shown = send<TfrmInpSupChk>();
    EXPECT_EQ(shown.value(1),
              u"거래처서버와 연결할 수 없어 발송되지 않았습니다. 잠시후 다시 시도해 주십시오."_s);
    // The "-" stands for a buyer that is still null, so one comparison covers both the state and
    // the buyer not being written.
    EXPECT_EQ(
        sender(
            u"select smchk || '/' || coalesce(smmid, '-') from supmast where site_member_mid = $1"_s),
        u"3/-"_s);
    EXPECT_EQ(receiver(u"select count(*) from supmast where site_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(m2.value(u"select count(*) from usernotice where mid = $1"_s, {company.mid}), u"0"_s);

    // A customer that is no member is told so.
    ASSERT_TRUE(base.exec(u"update enter set eno = 'x' || eno where member_mid = $1"_s, {buyer}));
    // The unknown server name set above is still in place, so this text also shows that membership
    // is decided before the server matters.
    const QStringList notMember = send<TfrmInpSupChk>();
    EXPECT_TRUE(notMember.value(1).startsWith(u"거래처가 회원사가 아니어서"_s))
        << qPrintable(notMember.join(u"|"_s));
    EXPECT_EQ(sender(u"select smchk from supmast where site_member_mid = $1"_s), u"3"_s);
}

// While another send of the same statement stands with its part prepared at the buyer's server
// (held by the test hook), the dialog's send is refused at once and says another user is sending
// it, not that the buyer's server cannot be reached; the statement stays as it was.
TEST_F(SupSend, ASendOfTheSameStatementInFlightIsRefusedAtOnce)
{
    // The held send below calls the database function directly and not through a dialog, so the
    // buyer is put on the statement by hand.
    ASSERT_TRUE(company.db.exec(u"update supmast set smmid = $2 where site_member_mid = $1"_s,
                                {company.mid, buyer}));
    // A session of its own, as its transaction must stay open while the dialog sends through other
    // connections.
    PgSession held(company.address, test::memberLogin(company.mid, company.address));
    // The last argument, false, makes the setting last for the session; a setting local to a
    // transaction would be gone before the begin below.
    ASSERT_TRUE(held.exec(u"select set_config('korvo.test_hold', 'prepared', false)"_s))
        << qPrintable(held.error());
    // Read before the thread starts, because from then on the session is busy with the held call.
    const QString role = held.value(u"select current_user"_s);
    // The call does not return while it stands at the hook, so it needs a thread. The thread uses
    // the session by reference and must be joined before that goes out of scope.
    std::thread stalled([&] {
        held.exec(u"begin"_s);
        held.value(u"select done from korvo_doc_send('statement', "
                   "'[\"$$$$\", \"20261210\", \"0001\"]'::jsonb, $1)"_s,
                   {buyer});
    });
    // The dialog may send only once the other send stands at the hook; otherwise the two would
    // race. If it never arrives, the dialog's send is skipped and the check below reports it.
    const bool arrived = test::waitAtHold(company.db, role, u"prepared"_s);
    const QStringList shown = arrived ? send<TfrmInpSupChk>() : QStringList();
    // Joined before any check can end the test.
    const bool ended = test::endSessionAtHold(company.db, role);
    // The join comes after the held session is ended, since that is what lets the thread's call
    // return. Leaving the test with the thread unjoined would terminate the whole program.
    stalled.join();
    ASSERT_TRUE(ended) << "the held send did not end";
    ASSERT_TRUE(arrived) << "the held send never stood at the hook";
    company.db.exec(u"select korvo_xfer_settle()"_s);   // its part goes with its session
    // The member's own server refuses it at once, before any link: the text says another user is
    // sending the statement, not that the partner's server is busy.
    EXPECT_EQ(shown.value(1), korvo::kSendSending) << qPrintable(shown.join(u" | "_s));
    EXPECT_EQ(sender(u"select smchk from supmast where site_member_mid = $1"_s), u"3"_s);
    EXPECT_EQ(receiver(u"select count(*) from supmast where site_member_mid = $1"_s), u"0"_s);
}

TEST_F(SupSend, ResendReplacesTheCopyAndNotesItself)
{
    (void)send<TfrmInpSupChk>();
    // Puts an earlier version of the header in sup2mast, the supmast columns followed by a user
    // and a time, so that the resend has a row there to note itself on.
    ASSERT_TRUE(company.db.exec(
        u"insert into sup2mast select *, 'U1', localtimestamp from supmast where site_member_mid = $1"_s,
        {company.mid}))
        << qPrintable(company.db.error());
    // The buyer already holds two lines from the first send. With one removed here, a resend that
    // merged into the old copy would leave more than one line there.
    ASSERT_TRUE(
        company.db.exec(u"delete from supdetail where supmast_site_member_mid = $1 and sdsno = 2"_s,
                        {company.mid}));
    // The header states the line left, as the window stores it.
    ASSERT_TRUE(company.db.exec(
        u"update supmast m set (smkumk, smvat, smtkumk) = (select t.supply, t.tax, t.total "
        "from korvo_header_totals((select sum(sdkumk) from supdetail "
        "where supmast_site_member_mid = $1), null) t) where site_member_mid = $1"_s,
        {company.mid}));
    const QStringList shown = send<TfrmInpSupChkRe>();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown[0].contains(u"재발송할 수 없습니다"_s));
    EXPECT_EQ(shown[1], u"발송이 완료 되었습니다."_s);
    // The two notes differ in wording: the statement's begins with 재전송, the earlier version's
    // contains 재발송.
    EXPECT_TRUE(sender(u"select smrefer from supmast where site_member_mid = $1"_s)
                    .startsWith(u"재전송 U1 20261213 "_s));
    EXPECT_TRUE(sender(u"select smrefer from sup2mast where site_member_mid = $1"_s)
                    .contains(u"재발송 U1 20261213 "_s));
    EXPECT_EQ(receiver(u"select count(*) from supdetail where supmast_site_member_mid = $1"_s),
              u"1"_s);
    // Two notices went out, but only the resend's has the mark, hence one.
    EXPECT_EQ(
        m2.value(u"select count(*) from usernotice where mid = $1 and userdesc like '%(재전송)%'"_s,
                 {company.mid}),
        u"1"_s);
}

TEST_F(SupSend, NumberChecksStopTheSendWithNothingChanged)
{
    // setText also works on a locked field, as locking only stops the user's typing.
    const QStringList shown =
        send<TfrmInpSupChk>([](TfrmInpSupChk &d) { d.edtto1->setText(u"12"_s); });
    // One box only: the number is checked before the question about sending is asked.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(u"수신번호가 올바르지 않은 전화번호입니다."_s));
    EXPECT_EQ(sender(u"select smchk from supmast where site_member_mid = $1"_s), u"3"_s);

    // Without the message no number is checked and nothing is queued.
    const auto queued = [&] {
        // The count is compared before and after, so it need not start at zero.
        return base.value(u"select count(*) from suredata where reqname = $1"_s,
                          {company.ctx.signIn.gsCompanyName});
    };
    const QString before = queued();
    // The same wrong number as above, so the unticked message box is the only reason this send
    // goes through.
    const QStringList quiet = send<TfrmInpSupChk>([](TfrmInpSupChk &d) {
        d.edtto1->setText(u"12"_s);
        d.chkSMS->setChecked(false);
    });
    EXPECT_EQ(quiet.value(1), u"발송이 완료 되었습니다."_s);
    EXPECT_EQ(queued(), before);
    EXPECT_EQ(sender(u"select smchk from supmast where site_member_mid = $1"_s), u"1"_s);
}

TEST_F(SupSend, TheWindowsButtonOpensTheDialogAndShowsTheNewState)
{
    bool seen = false;
    // The timer is set before the button because btnTnsSupClick does not return while its dialog
    // is open. It fires inside the dialog's event loop, where the dialog is the active modal
    // widget.
    QTimer::singleShot(0, w, [&] {
        auto *d = qobject_cast<TfrmInpSupChk *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        seen = true;
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return int(IDYES); });
        d->chkSMS->setChecked(false);
        d->btnTrans->click();
    });
    w->btnTnsSupClick();
    // Without this check the test could pass over a dialog that never opened, as the checks in the
    // timer would simply not have run.
    EXPECT_TRUE(seen);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    // Read from the window's own data and not the database: after the dialog closes, the window
    // must have reloaded the statement, still 0001, with its new state.
    EXPECT_EQ(test::entry(*w).cdstMast.fieldByName(u"smchk"_s).asString(), u"1"_s);
}

}   // namespace
}   // namespace korvo

namespace korvo {
namespace {

// The statement window's actions on a statement another PC sent meanwhile.
using SupStale = test::StaleTable<SupSend>;

TEST_P(SupStale, IsRefusedAndShowsTheStatementAsSent)
{
    // The query writes the lines as number:quantity:amount in line order, so a changed, added or
    // missing line alters the text that is compared.
    const test::StaleDoc doc{PartnerDocKind::Statement,
                             {u"$$$$"_s, u"20261210"_s, u"0001"_s},
                             {},
                             u"smchk"_s,
                             u"sdqty"_s,
                             u"2"_s,
                             u"select string_agg(sdsno::text || ':' || sdqty::text || ':' || "
                             "sdkumk::text, ',' order by sdsno) from supdetail "
                             "where supmast_site_member_mid = $1"_s};
    // The send from the window's button, as the window opens its dialog.
    run(*w, doc, [this] {
        // Registered before the click for the same reason as a timer: the click blocks until the
        // dialog closes.
        test::whenModal<TfrmInpSupChk>(w, [](TfrmInpSupChk &d) {
            d.chkSMS->setChecked(false);
            d.btnTrans->click();
            // A refused send can leave the dialog open. Closing it here lets the window's button
            // call return; otherwise the test would hang.
            if (d.isVisible())
                d.reject();
        });
        w->btnTnsSupClick();
        return QStringList();   // the table's own script sees the dialog's boxes
    });
}

// The two texts are the refusals expected for changing and for deleting a statement already sent.
INSTANTIATE_TEST_SUITE_P(StaleWindow, SupStale,
                         ::testing::ValuesIn(test::staleCases(
                             u"발송된 거래명세서는 고칠 수 없습니다. 수정을 누른 뒤 고치십시오."_s,
                             u"발송된 거래명세서는 삭제할 수 없습니다."_s)),
                         test::staleCaseName);

}   // namespace
}   // namespace korvo
