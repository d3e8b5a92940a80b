// The customer-notice window and its recipient picker against the local network.
#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/core/providers.h"
#include "app/frame/forms.h"
#include "app/lookups/lookuptargets.h"
#include "app/notices/custnotice.h"
#include "app/notices/custnotice_hlpcust.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

// Runs act on the recipient picker once it is visible. Call it before the click that opens the
// picker: that click returns only when the picker has closed, and the zero timer fires in the
// event loop running meanwhile. If the picker is not up yet, the function queues itself again. act
// has to end by closing the picker, or the click does not return.
void whenPickerOpen(std::function<void(korvo::TfrmHlpCust &)> act)
{
    // act is captured by copy because the caller's argument is gone by the time the timer fires.
    QTimer::singleShot(0, qApp, [act] {
        auto *picker = dynamic_cast<korvo::TfrmHlpCust *>(korvo::findFormOrModule(u"frmHlpCust"_s));
        if (!picker || !picker->isVisible()) {
            whenPickerOpen(act);
            return;
        }
        act(*picker);
    });
}

QStringList codes(korvo::ClientDataSet &ds)
{
    QStringList list;
    const int f = ds.findField(u"ccode"_s).index();
    for (int r = 0; r < ds.recordCount(); ++r)
        list << ds.textAt(r, f);
    return list;
}

// Member a (signed in, server 1) has customers B1 and E1 that are construction companies on
// server 2 (b with users kim and lee, e with user han), C1 a seller, D1 a company that left.
class CustNoticeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        korvo::registerAppProviders();
        struct M
        {
            QString mid, mchk, modate, code, name;
        };
        // c has mchk '0' and d has a modate, and these two are the ones the picker is expected to
        // leave out. An empty modate is stored as NULL.
        for (const M &m :
             {M{b, u"1"_s, {}, u"B1"_s, u"비건설"_s}, M{c, u"0"_s, {}, u"C1"_s, u"씨자재"_s},
              M{d, u"1"_s, u"20260101"_s, u"D1"_s, u"디건설"_s},
              M{e, u"1"_s, {}, u"E1"_s, u"이건설"_s}}) {
            // One number ties the customer to the member: it goes into enter on the base server
            // and on server 1, and into customer as cno.
            const QString eno = uniqueId(u"5"_s, 12);
            ASSERT_TRUE(base.exec(
                u"insert into member(mid, mserver, mchk, modate) values ($1, $2, $3, nullif($4, ''))"_s,
                {m.mid, net().member2Domain, m.mchk, m.modate}));
            ASSERT_TRUE(
                base.exec(u"insert into enter(member_mid, eno, ename) values ($1, $2, $3)"_s,
                          {m.mid, eno, m.name}));
            ASSERT_TRUE(m1.exec(u"insert into enter(member_mid, eno, ename) values ($1, $2, $3)"_s,
                                {m.mid, eno, m.name}));
            ASSERT_TRUE(m1.exec(
                u"insert into customer(member_mid, ccode, cname, cno) values ($1, $2, $3, $4)"_s,
                {a, m.code, m.name, eno}));
        }
        for (const auto &[mid, puid] :
             {std::pair{b, u"kim"_s}, std::pair{b, u"lee"_s}, std::pair{e, u"han"_s}})
            ASSERT_TRUE(m2.exec(
                u"insert into puser(member_mid, puid, pupw, pcuse) values ($1, $2, 'pw', '0')"_s,
                {mid, puid}));
        korvo::SignInState &state = ctx.signIn;
        state.gsMemberId = a;
        state.gsUserId = u"boss"_s;
        state.gsServerDate = u"20261215"_s;
        state.gsBaseDbAddress = net().base;
        state.gsMemberServer = net().member1Domain;
        ASSERT_TRUE(korvo::test::openAsMember(ctx.SQLConnection, a, net().member1));
        korvo::registerAppForms(host.forms());
    }

    QString a = uniqueId(u"wa"_s), b = uniqueId(u"wb"_s), c = uniqueId(u"wc"_s),
            d = uniqueId(u"wd"_s), e = uniqueId(u"we"_s);
    PgSession base{net().base}, m1{net().member1}, m2{net().member2};
    korvo::AppContext ctx{korvo::test::gateSettings()};
    // host is built from ctx, so it must stay declared after it: members are built in declaration
    // order and destroyed in reverse.
    korvo::test::FakeHost host{ctx};
};

}   // namespace

// One window goes through an empty pick, a refused send, a second pick, a send and a delete; each
// part relies on the state the one before it left.
TEST_F(CustNoticeWindow, PickRecipientsSendAndDelete)
{
    korvo::MsgBoxScript boxes;
    korvo::Tfrmhalvnotice w(ctx, host);
    auto created = w.FormCreate();
    ASSERT_TRUE(created.ok()) << qPrintable(created.error().text());
    EXPECT_EQ(w.windowTitle(), u"공지사항 관리 (거래처에 공지보내기)"_s);
    EXPECT_EQ(w.dpCustDate1->ymd(), u"20261215"_s);
    EXPECT_EQ(w.dpCustDate2->ymd(), u"20261215"_s);

    // Only active construction companies are offered; "<<" then "선택" leaves no recipients.
    whenPickerOpen([](korvo::TfrmHlpCust &p) {
        EXPECT_EQ(codes(p.cdsCustFrom), (QStringList{u"B1"_s, u"E1"_s}));
        p.sbtnAddAll->click();
        EXPECT_EQ(codes(p.cdsCustTo).size(), 2);
        p.sbtnDelAll->click();
        EXPECT_EQ(codes(p.cdsCustTo).size(), 0);
        p.sbtnSelect->click();
    });
    w.btnCustSelect->click();
    EXPECT_EQ(w.lblCustCount->text(), u"(0건)"_s);
    // With text filled in, the refusal can only be about the missing recipients.
    w.MemCust->setPlainText(u"공지"_s);
    w.btnSend->click();
    EXPECT_EQ(boxes.texts().value(0), u"받는 회원 ID 가 지정되지 않았습니다."_s);

    // The picker starts empty again; ">" takes the current row, and twice adds it once.
    whenPickerOpen([](korvo::TfrmHlpCust &p) {
        EXPECT_TRUE(p.cdsCustTo.isEmpty());
        // The search text decides which customer the add button takes: first 이건설 (E1), then 비건설
        // (B1). Three clicks therefore leave two codes.
        p.edtSearch->setText(u"이"_s);
        p.sbtnAdd->click();
        p.sbtnAdd->click();
        p.edtSearch->setText(u"비"_s);
        p.sbtnAdd->click();
        EXPECT_EQ(codes(p.cdsCustTo).size(), 2);
        p.sbtnExit->click();
    });
    w.btnCustSelect->click();
    // The picks count although the picker was closed with sbtnExit and not with sbtnSelect.
    EXPECT_EQ(w.lblCustCount->text(), u"(2건)"_s);

    const QString typed = u"연말 휴무\n'31일' 휴무"_s;
    w.MemCust->setPlainText(typed);
    // 5 characters, a line break counted as 2, and 8 more make 15; the typed string itself is 14
    // long.
    EXPECT_EQ(w.lblLength->text(), u"15"_s);
    // Drops the earlier refusal, so that the check after the click sees boxes of this send alone.
    boxes.clear();
    w.btnSend->click();
    EXPECT_TRUE(boxes.shown().isEmpty()) << qPrintable(boxes.texts().join(u" | "_s));
    EXPECT_TRUE(w.MemCust->toPlainText().isEmpty());

    const QString rows = u"select tmid, fid, no, userdesc, fgroup from usernotice where mid = $1 "
                         "order by tmid, fid"_s;
    const auto own = m1.query(rows, {a});
    // One row for each receiving user: kim and lee of b, han of e.
    ASSERT_EQ(own.size(), 3);
    EXPECT_EQ(m2.query(rows, {a}), own);
    EXPECT_EQ(own[0].value(3), u"연말 휴무\r\n'31일' 휴무"_s);
    EXPECT_EQ(w.cdsUserNotice.recordCount(), 2) << "one line per notice and company";
    EXPECT_EQ(w.memNotice->toPlainText(), typed);

    // Deleting the current sent notice removes the own rows only.
    boxes.answer(korvo::IDYES);
    // The answer is queued before the click because the confirmation box comes up during it.
    w.btnDelete->click();
    EXPECT_EQ(boxes.shown().last().caption, u"경고"_s);
    // Three rows become one, so the current notice was b's: its rows for kim and lee go together,
    // and han's stays.
    EXPECT_EQ(m1.query(rows, {a}).size(), 1);
    EXPECT_EQ(m2.query(rows, {a}).size(), 3);
    EXPECT_EQ(w.cdsUserNotice.recordCount(), 1);
}

TEST_F(CustNoticeWindow, ReceivedTabListsNoticesToTheUser)
{
    // The rows go straight into server 1, where a is signed in, as notices from b. The signed-in
    // user is boss, so the row for '*' is listed and the one for 'other' is not.
    ASSERT_TRUE(m1.exec(
        u"insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk, fgroup, pgubn) "
        "values ($1, 'x', '20261214', '1', '*', $2, '받은 공지', '0', '3', 'C'), "
        "       ($1, 'x', '20261214', '2', 'other', $2, '남의 공지', '0', '3', 'C')"_s,
        {b, a}));
    korvo::MsgBoxScript boxes;
    korvo::Tfrmhalvnotice w(ctx, host);
    ASSERT_TRUE(w.FormCreate().ok());
    // Switching the tab has to leave cdsN2 open with its rows. memNotice serves both tabs and now
    // shows the received text.
    w.pgcNotice->setCurrentIndex(1);
    ASSERT_TRUE(w.cdsN2.isActive());
    EXPECT_EQ(w.cdsN2.recordCount(), 1);
    EXPECT_EQ(w.memNotice->toPlainText(), u"받은 공지"_s);
    EXPECT_FALSE(w.btnDelete->isEnabled());
}
