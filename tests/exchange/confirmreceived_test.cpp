// Acting on a received document from the client: the confirmation on both servers and the
// member's own work land together, a repeat answers "already" and keeps nothing of the own
// work, and a refusal or a failing own work leaves both sides as they were.
#include "exchange/confirmreceived.h"
#include "tests/exchange/received_fixture.h"

using korvo::ReceivedAction;
using korvo::ReceivedKind;
using korvo::test::net;
using korvo::test::ReceivedFixture;

namespace {

class ConfirmReceived : public ReceivedFixture
{
protected:
    // a's order, sent to b on the other server (copied there).
    void SetUp() override
    {
        ReceivedFixture::SetUp();
        if (HasFatalFailure())
            return;
        writeOrder(b, u"5"_s);
        const auto sent = sendOrderAs(b, u"5"_s);
        ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
        ASSERT_TRUE(korvo::test::openAsMember(asB, b, net().member2));
    }

    // b's own work of a confirmation: a as customer "A1", the materials of the lines, and the
    // header of b's copy; counted in `runs`.
    korvo::Result<void> ownWork()
    {
        ++runs;
        if (auto t = asB.query(u"select txid_current()::text"_s))
            txid = t->text(0, 0);
        for (const QString &sql :
             {u"select korvo_partner_register($1, 'A1', '2', '20261214')"_s,
              u"select korvo_partner_material(stname, stsize, stunit) from "
              "korvo_received_lines('order', $1, 'S2', '20261210', '0001') where stknown"_s,
              u"insert into ord2mast(site_member_mid, site_scode, omdate, omno, ommid, omchk) "
              "values (korvo_mid(), '$$$$', '20261214', '0001', $1, '5')"_s}) {
            if (auto r = asB.query(sql, {a}); !r)
                return r.error();
        }
        return {};
    }

    korvo::ReceivedConfirmResult confirm(bool failOwnWork = false)
    {
        return korvo::confirmReceived(asB, ReceivedKind::Order,
                                      {a, u"S2"_s, u"20261210"_s, u"0001"_s},
                                      ReceivedAction::Confirm, [&]() -> korvo::Result<void> {
                                          if (auto r = ownWork(); !r || !failOwnWork)
                                              return r;
                                          return korvo::DbError::client(u"the own work failed"_s);
                                      });
    }

    // Both servers' state of a's order, then b's customers, materials and copies.
    QString sides()
    {
        const QString state = u"select omchk from ordmast where site_member_mid = $1"_s;
        return m1.value(state, {a}) + u"/"_s + m2.value(state, {a}) + u" "_s
               + m2.value(u"select (select count(*) from customer where member_mid = $1) || ',' || "
                          "(select count(*) from meitem where member_mid = $1) || ',' || "
                          "(select count(*) from ord2mast where site_member_mid = $1)"_s,
                          {b});
    }

    korvo::Connection asB{korvo::test::gateSettings()};
    int runs = 0;
    QString txid;   // of the last own work's unit at b's server
};

TEST_F(ConfirmReceived, BothSidesAndTheOwnWorkLandTogetherOnce)
{
    EXPECT_EQ(sides(), u"5/5 0,0,0"_s);
    auto r = confirm();
    EXPECT_TRUE(r.done) << qPrintable(r.reason);
    EXPECT_FALSE(r.already);
    EXPECT_EQ(r.state, u"6"_s);
    EXPECT_EQ(sides(), u"6/6 1,2,1"_s);
    // Again: already; the own work that ran is rolled back.
    r = confirm();
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.already);
    EXPECT_EQ(r.state, u"6"_s);
    EXPECT_EQ(sides(), u"6/6 1,2,1"_s);
}

TEST_F(ConfirmReceived, AFailingOwnWorkTakesTheConfirmationBack)
{
    auto r = confirm(true);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.already);
    EXPECT_TRUE(r.reason.contains(u"the own work failed"_s)) << qPrintable(r.reason);
    EXPECT_EQ(sides(), u"5/5 0,0,0"_s);
    EXPECT_EQ(korvo::test::preparedPartsOf(m1, m2, txid), 0);
    // Then done once.
    r = confirm();
    EXPECT_TRUE(r.done) << qPrintable(r.reason);
    EXPECT_EQ(sides(), u"6/6 1,2,1"_s);
}

// c (on a's server) acting on the order a sent to b: refused, its own work never runs.
TEST_F(ConfirmReceived, AnotherMembersDocumentIsRefused)
{
    bool ran = false;
    const auto r =
        korvo::confirmReceived(asC, ReceivedKind::Order, {a, u"S2"_s, u"20261210"_s, u"0001"_s},
                               ReceivedAction::Confirm, [&]() -> korvo::Result<void> {
                                   ran = true;
                                   return {};
                               });
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.already);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_FALSE(ran);
    EXPECT_EQ(sides(), u"5/5 0,0,0"_s);
}

}   // namespace
