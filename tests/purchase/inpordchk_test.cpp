// Sending a purchase order to its supplier on the other member server: the send dialog against
// the local network, from the order window of a company fixture.
#include "platform/ui/msgbox.h"
#include "purchase/inpord.h"
#include "purchase/inpordchk.h"
#include "app/partners/partnercopy.h"
#include "platform/data/connection.h"
#include "tests/support/testnet.h"
#include "tests/purchase/ordsend_fixture.h"
#include "tests/sales/stale_send_table.h"
#include "tests/support/entryaccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using test::OrdSend;

// A window still showing the order written stores a line after another PC sent it: the server
// refuses it with its Korean text, the window offers "다시 읽기", reads the order as the server
// holds it, and the member's order and the supplier's copy agree.
TEST_F(OrdSend, AStaleWindowsChangeAfterTheSendIsRefusedAndReadAgain)
{
    Connection other;
    ASSERT_TRUE(test::openAsMember(other, company.mid, company.address));
    SendChoice choice;
    choice.date = company.ctx.signIn.gsServerDate;
    const PartnerCopyResult sent =
        copyToPartner(other, company.ctx.signIn, PartnerDocKind::PurchaseOrder,
                      {u"$$$$"_s, u"20261210"_s, u"0001"_s}, buyer, choice);
    ASSERT_TRUE(sent.done) << qPrintable(sent.reason);

    auto e = test::entry(*w);
    ASSERT_EQ(e.cdstMast.fieldByName(u"omchk"_s).asString(), u"3"_s);   // as read before
    MsgBoxScript script;
    script.answer(IDYES);   // "다시 읽기"
    e.cdstDetail.first();
    ASSERT_TRUE(e.cdstDetail.edit());
    ASSERT_TRUE(e.cdstDetail.fieldByName(u"odqty"_s).setValue(u"2"_s));
    (void)e.cdstDetail.post();
    ASSERT_FALSE(script.shown().isEmpty());
    const ShownBox &box = script.shown().constLast();
    EXPECT_EQ(box.caption, u"다시 읽기"_s);
    EXPECT_TRUE(box.text.contains(u"발송된 발주서는 고칠 수 없습니다."_s)) << qPrintable(box.text);
    for (const ShownBox &b : script.shown()) {
        static const QRegularExpression latin(u"[A-Za-z]{3,}"_s);
        EXPECT_FALSE(latin.match(b.text).hasMatch()) << qPrintable(b.text);
    }
    // The read runs on the event loop's next turn, once the box's caller has returned.
    QCoreApplication::processEvents();
    EXPECT_EQ(e.cdstMast.fieldByName(u"omchk"_s).asString(), u"1"_s);
    EXPECT_EQ(e.cdstDetail.changeCount(), 0);
    EXPECT_EQ(e.cdstMast.changeCount(), 0);
    e.cdstDetail.first();
    EXPECT_EQ(e.cdstDetail.fieldByName(u"odqty"_s).asString(), u"1"_s);
    EXPECT_FALSE(w->btnTnsOrd->isEnabled());
    // Both servers hold the order as it was sent.
    const QString lines = u"select string_agg(odsno::text || ':' || odqty::text || ':' || "
                          "odkumk::text, ',' order by odsno) from orddetail "
                          "where ordmast_site_member_mid = $1"_s;
    EXPECT_EQ(sender(lines), u"1:1:1500,2:1:1500"_s);
    EXPECT_EQ(receiver(lines), sender(lines));
    EXPECT_EQ(receiver(u"select omtkumk::text from ordmast where site_member_mid = $1"_s),
              sender(u"select omtkumk::text from ordmast where site_member_mid = $1"_s));
}

TEST_F(OrdSend, OpensWithTheOrderAndBothMobileNumbers)
{
    TfrmInpOrdChk dialog(company.ctx, host, w);
    dialog.takeHandOver(w->sendRequest());
    ASSERT_TRUE(dialog.FormCreate());
    EXPECT_EQ(dialog.windowTitle(), u"발주 전송"_s);
    EXPECT_EQ(dialog.edtYear->text(), u"2026년 12월 10일"_s);
    EXPECT_EQ(dialog.edtCmp->text(), u"대한건설"_s);
    EXPECT_EQ(dialog.edkumk->text(), test::entry(*w).edtTkumk->text());
    EXPECT_TRUE(dialog.edtCmpH->isHidden());   // an order has no site
    EXPECT_TRUE(dialog.rbPrice->isChecked());
    EXPECT_EQ(dialog.cbTo->currentText(), u"010"_s);
    EXPECT_EQ(dialog.edtto1->text(), u"1234"_s);
    EXPECT_EQ(dialog.edtTo2->text(), u"5678"_s);
    EXPECT_FALSE(dialog.edtto1->isEnabled());
    // The sender is the company's contact mobile, split at its dash; the list is mobile only.
    EXPECT_EQ(dialog.cbFrom->count(), 7);
    EXPECT_EQ(dialog.cbFrom->currentText(), u"010"_s);
    EXPECT_EQ(dialog.edtFrom1->text(), u"9876"_s);
    EXPECT_EQ(dialog.edtFrom2->text(), u"5432"_s);
    EXPECT_FALSE(dialog.cbFrom->isEnabled());
    EXPECT_EQ(dialog.edtMsg->text(),
              company.ctx.signIn.gsCompanyName + u" 에서 자재납품서가 도착했습니다! 확인요망"_s);
    // The supplier is a company of the network: the order can be printed as a document.
    EXPECT_TRUE(w->AdvGlowButton1->isEnabled());
    // "SMS 전송" opens and closes every number box.
    dialog.chkSMS->setChecked(false);
    EXPECT_FALSE(dialog.cbTo->isEnabled());
    dialog.chkSMS->setChecked(true);
    EXPECT_TRUE(dialog.edtto1->isEnabled());
    EXPECT_TRUE(dialog.cbFrom->isEnabled());

    // Without a contact mobile the sender's boxes start empty and open; a supplier that is no
    // company of the network keeps the order window's "전표" disabled.
    ASSERT_TRUE(company.db.exec(u"update enter set ddd_ddno_ectel = null where member_mid = $1"_s,
                                {company.mid}));
    ASSERT_TRUE(base.exec(u"update enter set eno = 'x' || eno where member_mid = $1"_s, {buyer}));
    TfrmInpOrdChk other(company.ctx, host, w);
    other.takeHandOver(w->sendRequest());
    ASSERT_TRUE(other.FormCreate());
    EXPECT_EQ(other.cbFrom->currentText(), u""_s);
    EXPECT_TRUE(other.edtFrom1->text().isEmpty());
    EXPECT_TRUE(other.cbFrom->isEnabled());
    EXPECT_FALSE(other.edtFrom1->isReadOnly());
    EXPECT_FALSE(w->AdvGlowButton1->isEnabled());
}

TEST_F(OrdSend, RegisteredAsTheOrderWindowsDialog)
{
    std::unique_ptr<QWidget> made(host.createForm(u"frmInpOrdChk"_s, w, handing(w->sendRequest())));
    auto *dialog = qobject_cast<TfrmInpOrdChk *>(made.get());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->orderRef().no, u"0001"_s);
    EXPECT_EQ(dialog->edtCmp->text(), u"대한건설"_s);
}

TEST_F(OrdSend, TheOrderWindowsButtonSendsAndShowsTheOrderLocked)
{
    bool seen = false;
    QTimer::singleShot(0, w, [&] {
        auto *d = qobject_cast<TfrmInpOrdChk *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        seen = true;
        MsgBoxScript script;
        script.setResponder([](const ShownBox &) { return int(IDYES); });
        d->chkSMS->setChecked(false);
        d->AdvGlowButton1->click();
    });
    w->btnTnsOrd->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    EXPECT_EQ(test::entry(*w).cdstMast.fieldByName(u"omchk"_s).asString(), u"1"_s);
    EXPECT_FALSE(w->btnTnsOrd->isEnabled());
    EXPECT_EQ(receiver(u"select omchk from ordmast where site_member_mid = $1"_s), u"1"_s);
}

TEST_F(OrdSend, WithAndWithoutPricesArrivesAtTheSupplier)
{
    struct Case
    {
        bool prices;
        QString state, upr, total;
    };
    for (const Case &c :
         {Case{true, u"1"_s, u"1500"_s, u"3300"_s}, Case{false, u"5"_s, u""_s, u""_s}}) {
        // The order is written again, as before its first send.
        ASSERT_TRUE(company.db.exec(u"update ordmast set omchk = '3' where site_member_mid = $1"_s,
                                    {company.mid}));
        const QStringList shown =
            send([&](TfrmInpOrdChk &d) { (c.prices ? d.rbPrice : d.rbNoPrice)->setChecked(true); });
        ASSERT_EQ(shown.size(), 2) << qPrintable(shown.join(u" | "_s));
        EXPECT_EQ(
            shown[0],
            u" 발주서 총금액이 3,300원입니다.\r\r 발송된 발주서는 재발송할 수 없습니다.\r\r (주)제림 ERP 프로그램을 사용하는 업체에 자료가 전송됩니다."_s);
        EXPECT_EQ(shown[1], u"발주서 발송을 완료하였습니다."_s);
        EXPECT_EQ(order(u"omchk || '/' || ommid || '/' || basecode || '/' || senddate"_s),
                  c.state + u"/"_s + buyer + u"/202612100001/"_s + company.ctx.signIn.gsServerDate);
        // Read back at the supplier's server: the header, both lines, the sender's rows.
        EXPECT_EQ(
            receiver(
                u"select omchk || '/' || ommid || '/' || coalesce(omtkumk::text, '') || '/' || omsdate from ordmast where site_member_mid = $1"_s),
            c.state + u"/"_s + buyer + u"/"_s + c.total + u"/20261220"_s);
        EXPECT_EQ(
            receiver(
                u"select string_agg(stitem_stcode || ':' || odqty::text || ':' || coalesce(odupr::text, ''), ',' order by odsno) from orddetail where ordmast_site_member_mid = $1"_s),
            u"000000000001:1:"_s + c.upr + u",000000000002:1:"_s + c.upr);
        EXPECT_EQ(receiver(u"select count(*) from meitem where member_mid = $1"_s), u"2"_s);
        EXPECT_EQ(receiver(u"select ccode || cname from customer where member_mid = $1"_s),
                  u"C001대한건설"_s);
        // The window shows the order sent and locked.
        EXPECT_EQ(test::entry(*w).cdstMast.fieldByName(u"omchk"_s).asString(), c.state);
        EXPECT_FALSE(w->btnTnsOrd->isEnabled());
    }
    EXPECT_EQ(
        m2.value(
            u"select count(*) from usernotice where mid = $1 and tmid = $2 and userdesc = $3"_s,
            {company.mid, buyer,
             company.ctx.signIn.gsCompanyName
                 + u" 에서 대한건설(으)로 발주서(2026.12.10)가 도착했습니다!\r\n매출관리 => 발주요청서관리에서 내용을 확인하세요."_s}),
        u"2"_s);
    const auto rows = base.query(
        u"select kind, reqphone, callphone, retext, msg from suredata where reqname = $1 and templatecode = 'ZERIM_S04'"_s,
        {company.ctx.signIn.gsCompanyName});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].mid(0, 4),
              (QStringList{u"T"_s, u"01098765432"_s, u"01012345678"_s,
                           company.ctx.signIn.gsCompanyName
                               + u" 에서 자재납품서가 도착했습니다! 확인요망"_s}));
    EXPECT_EQ(
        rows[0][4],
        u"[발주서 도착안내] \\n"_s + company.ctx.signIn.gsCompanyName
            + u"에서 발주서가 도착했습니다. \\nKORVO판매재고관리 \u2013 매출관리 \u2013 발주요청에서 확인하시기 바랍니다. \\n\\n발주날짜 : 2026.12.10"_s);
}

TEST_F(OrdSend, FailedCopyLeavesTheOrderSendable)
{
    const QString before = order(
        u"omchk || '/' || coalesce(ommid, '-') || '/' || coalesce(senddate, '-') || '/' || coalesce(basecode, '-')"_s);
    ASSERT_EQ(before, u"3/-/-/-"_s);
    // A supplier without a server on record is a copy that failed.
    ASSERT_TRUE(base.exec(u"update member set mserver = null where mid = $1"_s, {buyer}));
    const QStringList shown = send();
    EXPECT_EQ(shown.value(1),
              u"거래처서버와 연결할 수 없어 발송되지않았습니다. 잠시후 다시 시도해 주십시오."_s);
    EXPECT_EQ(
        order(
            u"omchk || '/' || coalesce(ommid, '-') || '/' || coalesce(senddate, '-') || '/' || coalesce(basecode, '-')"_s),
        before);
    EXPECT_EQ(receiver(u"select count(*) from ordmast where site_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(notices(), u"0"_s);
    EXPECT_EQ(base.value(u"select count(*) from suredata where reqname = $1"_s,
                         {company.ctx.signIn.gsCompanyName}),
              u"0"_s);
    EXPECT_TRUE(w->btnTnsOrd->isEnabled());

    // Once the supplier's server is known again the same order goes.
    ASSERT_TRUE(base.exec(u"update member set mserver = 'korvo-m2' where mid = $1"_s, {buyer}));
    EXPECT_EQ(send().value(1), u"발주서 발송을 완료하였습니다."_s);
    EXPECT_EQ(receiver(u"select omchk from ordmast where site_member_mid = $1"_s), u"1"_s);
}

TEST_F(OrdSend, MobileNumberChecksStopTheSendWithNothingChanged)
{
    struct Case
    {
        std::function<void(TfrmInpOrdChk &)> prepare;
        QString message;
    };
    const Case cases[] = {
        {[](TfrmInpOrdChk &d) { d.edtTo2->clear(); },
         u" SMS(문자)를 전송할 연락처를 정확히 입력하십시오."_s},
        {[](TfrmInpOrdChk &d) { d.cbFrom->setCurrentIndex(d.cbFrom->findText(u""_s)); },
         u" SMS(문자)를 전송할 연락처를 정확히 입력하십시오."_s},
        {[](TfrmInpOrdChk &d) {
             d.edtto1->setText(u"12"_s);
             d.edtTo2->setText(u"567"_s);
         },
         u"받는 사람 연락처를 확인하시기 바랍니다. "_s},
    };
    for (const Case &c : cases) {
        const QStringList shown = send(c.prepare);
        EXPECT_EQ(shown, QStringList{c.message});
    }
    EXPECT_EQ(order(u"omchk"_s), u"3"_s);

    // Without the message no number is checked and nothing is queued.
    const QStringList quiet = send([](TfrmInpOrdChk &d) {
        d.edtTo2->clear();
        d.chkSMS->setChecked(false);
    });
    EXPECT_EQ(quiet.value(1), u"발주서 발송을 완료하였습니다."_s);
    EXPECT_EQ(base.value(u"select count(*) from suredata where reqname = $1"_s,
                         {company.ctx.signIn.gsCompanyName}),
              u"0"_s);
    EXPECT_EQ(order(u"omchk"_s), u"1"_s);
}

}   // namespace
}   // namespace korvo

namespace korvo {
namespace {

// The order window's actions on an order another PC sent meanwhile.
using OrdStale = test::StaleTable<test::OrdSend>;

TEST_P(OrdStale, IsRefusedAndShowsTheOrderAsSent)
{
    test::StaleDoc doc{PartnerDocKind::PurchaseOrder,
                       {u"$$$$"_s, u"20261210"_s, u"0001"_s},
                       {},
                       u"omchk"_s,
                       u"odqty"_s,
                       u"2"_s,
                       u"select string_agg(odsno::text || ':' || odqty::text || ':' || "
                       "odkumk::text, ',' order by odsno) from orddetail "
                       "where ordmast_site_member_mid = $1"_s};
    doc.choice.date = company.ctx.signIn.gsServerDate;
    run(*w, doc, [this] { return send(); });
}

INSTANTIATE_TEST_SUITE_P(
    StaleWindow, OrdStale,
    ::testing::ValuesIn(test::staleCases(u"발송된 발주서는 고칠 수 없습니다."_s,
                                         u"발송된 발주서는 삭제할 수 없습니다."_s)),
    test::staleCaseName);

}   // namespace
}   // namespace korvo
