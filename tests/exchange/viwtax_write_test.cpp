// A sales tax invoice received from a supplier turned into the member's own purchase invoice:
// supplier a on member server 1, buyer b on member server 2 (the copy) and buyer c on a's
// server (the read rule), against the local network.
#include "app/core/commproc.h"
#include "app/kit/partnerpane.h"
#include "exchange/viwtax_write.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"
#include "platform/data/providerconnection.h"
#include "tax/settle_data.h"
#include "tests/exchange/received_fixture.h"
#include "tests/support/testproviders.h"

#include <gtest/gtest.h>

#include <thread>
#include "tests/support/qstringprint.h"

using korvo::PartnerCustomer;
using korvo::ReceivedInvoiceRequest;
using korvo::SupplierInvoiceKey;
using korvo::test::net;
using korvo::test::ReceivedFixture;

namespace {

class InvoiceReceipt : public ReceivedFixture
{
protected:
    void SetUp() override
    {
        ReceivedFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(korvo::test::openAsMember(asB, b, net().member2));
    }

    // a's sales invoice $$$$/20261210/0001 to `to`, sent ("1"), naming the buyer's warehouse
    // `site`, with cash, cheque, note and credit amounts and two lines; copied to b's server
    // when `to` is b.
    void writeSupplierInvoice(const QString &to, const QString &site = u"BW"_s)
    {
        ASSERT_TRUE(m1.exec(uR"(
            insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmsucode, tmccode,
                                tmman, tmhdate, tmkun, tmho, tmino, tmnum, tmgubn, tmkumk, tmvat,
                                tmtkumk, tmckumk, tmskumk, tmnkumk, tmakumk, tmchk, tmremark,
                                tmcmid, tmcscode, tmcchk)
            values ($1, '$$$$', '20261210', '0001', '1', '##########', 'C1', '김공급', '20261209',
                    1.5, 2, 3, 4, '0', 3704, 370.4, 4074.4, 100, 200, 300, 3474.4, '1',
                    'O''Neil "비고"', $2, nullif($3, ''), '1'))"_s,
                            {a, to, site}))
            << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(uR"(
            insert into taxdetail(taxmast_member_mid, taxmast_tmscode, taxmast_tmdate,
                                  taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tddate, tdname,
                                  tdsize, tdqty, tdupr, tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk,
                                  tdgubn, tdremark)
            values ($1, '$$$$', '20261210', '0001', '1', 1, 1, '20261210', '철근 "D10"', 'D10',
                    2.5, 1234.5, 3086.25, 308.5, 3394.75, 1000, 2394.75, '6', 'O''Neil'),
                   ($1, '$$$$', '20261210', '0001', '1', 2, 2, '20261210', '운반비', null, 1,
                    617.75, 617.75, 61.9, 679.65, 679.65, 0, '5', null))"_s,
                            {a}))
            << qPrintable(m1.error());
        if (to == b) {
            // Written, then sent: the send sets "1".
            ASSERT_TRUE(m1.exec(u"update taxmast set tmcchk = '3' where member_mid = $1"_s, {a}));
            const auto sent =
                korvo::copyToPartner(conn, state, korvo::PartnerDocKind::TaxInvoice,
                                     {u"$$$$"_s, u"20261210"_s, u"0001"_s, u"1"_s}, b);
            ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
        }
    }

    korvo::ReceivedInvoiceResult receive(korvo::Connection &conn, const QString &member,
                                         const PartnerCustomer &supplier = {u"A1"_s, true})
    {
        const ReceivedInvoiceRequest request{SupplierInvoiceKey{a, u"$$$$"_s, u"20261210"_s,
                                                                u"0001"_s},
                                             member, u"$$$$"_s, u"20261214"_s, supplier};
        return korvo::writeReceivedInvoice(conn, request);
    }

    // The received invoice's state on a's server and on b's.
    QString states()
    {
        const QString sql = u"select tmcchk from taxmast where member_mid = $1"_s;
        return m1.value(sql, {a}) + u"/"_s + m2.value(sql, {a});
    }

    QString invoices(korvo::test::PgSession &db, const QString &member)
    {
        return db.value(
            u"select count(*) || ':' || coalesce(string_agg(tmscode || '/' || tmdate "
            "|| '/' || tmno || '/' || tmkind || ' ' || tmccode, ',' order by tmno), '') "
            "from taxmast where member_mid = $1"_s,
            {member});
    }

    static bool endWhenHeld(const QString &address, const QString &role)
    {
        korvo::test::PgSession db(address);
        return korvo::test::endSessionAtHold(db, role);
    }

    // A fresh session under `login` on `address` (the client signs in again after a kill),
    // stopping at `hold` when one is given.
    static bool openHeld(korvo::Connection &c, const korvo::ServerSettings &login,
                         const QString &address, const QString &hold)
    {
        c.setSettings(login);
        if (!c.openAddress(address).ok())
            return false;
        return hold.isEmpty()
               || c.exec(u"select set_config('korvo.test_hold', $1, false)"_s, {hold}).ok();
    }

    // b's copy of a's invoice: its state and number of lines, "state/lines" (empty without a
    // copy).
    QString partnerCopy()
    {
        return m2.value(u"select max(tmcchk) || '/' || (select count(*) from taxdetail "
                        "where taxmast_member_mid = $1) from taxmast where member_mid = $1"_s,
                        {a});
    }

    korvo::Connection asB{korvo::test::gateSettings()};
};

// The stops of a unit across servers: before the far write, between the far write and the own
// commit, after the own commit before the far part is settled.
const QStringList kInvoiceHolds{u"before_remote"_s, u"prepared"_s, u"settle"_s};

TEST_F(InvoiceReceipt, FromTheOtherServerCarriesTheHeaderInWholeWonAndTheLinesAddUp)
{
    writeSupplierInvoice(b);
    const auto r = receive(asB, b);
    ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
    EXPECT_EQ(r.scode, u"BW"_s);
    EXPECT_EQ(r.number, u"0001"_s);
    EXPECT_EQ(r.customer, u"A1"_s);
    EXPECT_EQ(states(), u"0/0"_s);
    EXPECT_EQ(invoices(m2, b), u"1:BW/20261210/0001/0 A1"_s);
    // Counts whole, supply, tax and total as printed and sent (3704 + 370 = 4074), the other
    // amount columns carried, addressed back to the supplier, new.
    EXPECT_EQ(m2.value(uR"(
        select concat_ws('|', tmsucode, tmman, tmhdate, tmkun, tmho, tmino, tmnum, tmgubn, tmkumk,
                         tmvat, tmtkumk, tmckumk, tmskumk, tmnkumk, tmakumk, tmchk, tmremark,
                         tmcmid, tmcscode, tmcchk)
          from taxmast where member_mid = $1)"_s,
                       {b}),
              u"##########|김공급|20261209|2|2|3|4|0|3704|370|4074|100|200|300|3474.4|1|"
              "O'Neil \"비고\"|"_s
                  + a + u"|$$$$|3"_s);
    // Lines: payment kind 3 with its split, prices whole (halves to even), supply amounts and
    // taxes the lines' shares of the invoice's whole won (the won missing after rounding down
    // goes to the larger fraction), each total its supply plus its tax, quantities kept, dated
    // the server date.
    EXPECT_EQ(m2.value(uR"(
        select string_agg(concat_ws('|', tdsno, tdseq, tddate, tdname, coalesce(tdsize, '-'),
                                    tdqty, tdupr, tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn,
                                    coalesce(tdremark, '-')), ' ' order by tdsno)
          from taxdetail where taxmast_member_mid = $1)"_s,
                       {b}),
              u"1|1|20261214|철근 \"D10\"|D10|2.5|1234|3086|308|3394|3394|0|3|O'Neil "
              "2|2|20261214|운반비|-|1|618|618|62|680|680|0|3|-"_s);
    // The supplier became a customer of kind "1" (supplier).
    EXPECT_EQ(m2.value(u"select cchk from customer where member_mid = $1 and ccode = 'A1'"_s, {b}),
              u"1"_s);

    // Taken over already: a second try writes nothing.
    const auto again = receive(asB, b);
    EXPECT_FALSE(again.confirm.done);
    EXPECT_TRUE(again.confirm.already);
    EXPECT_EQ(invoices(m2, b).left(2), u"1:"_s);
}

TEST_F(InvoiceReceipt, NumbersFollowTheDayAndAnEmptyWarehouseIsTheHeadOffice)
{
    struct Case
    {
        const char *what;
        QString site;
        QStringList existing;   // purchase invoices of that day and warehouse
        QString expected;
    };
    const QList<Case> cases = {
        {"the first of the day", u"BW"_s, {}, u"BW/0001"_s},
        {"after 0001 and 0002", u"BW"_s, {u"0001"_s, u"0002"_s}, u"BW/0003"_s},
        {"no warehouse named", QString(), {}, u"$$$$/0001"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &sql : {u"delete from taxdetail where taxmast_member_mid in ($1, $2)"_s,
                                   u"delete from taxmast where member_mid in ($1, $2)"_s})
            for (auto *db : {&m1, &m2})
                ASSERT_TRUE(db->exec(sql, {a, b}));
        for (const QString &no : c.existing)
            ASSERT_TRUE(m2.exec(u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind) "
                                "values ($1, 'BW', '20261210', $2, '0')"_s,
                                {b, no}));
        writeSupplierInvoice(b, c.site);
        const auto r = receive(asB, b);
        ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
        EXPECT_EQ(r.scode + u"/"_s + r.number, c.expected);
    }
}

TEST_F(InvoiceReceipt, ASupplierOnTheSameServerIsReadWhereItIs)
{
    writeSupplierInvoice(c, u"$$$$"_s);
    ASSERT_TRUE(
        m1.exec(u"update customer set cno = $2 || '-no' where member_mid = $1 and ccode = 'C1'"_s,
                {c, a}));
    const auto r = receive(asC, c, {u"C1"_s, false});
    ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
    EXPECT_EQ(r.customer, u"C1"_s);
    EXPECT_EQ(m1.value(u"select tmcchk from taxmast where member_mid = $1"_s, {a}), u"0"_s);
    EXPECT_EQ(invoices(m1, c), u"1:$$$$/20261210/0001/0 C1"_s);
    EXPECT_EQ(m1.value(u"select count(*) from taxdetail where taxmast_member_mid = $1"_s, {c}),
              u"2"_s);
}

TEST_F(InvoiceReceipt, SupplierServerDownWritesNothingThenOnceOnRetry)
{
    writeSupplierInvoice(b);
    const QString gone = korvo::test::uniqueId(u"pg"_s);
    ASSERT_TRUE(
        base.exec(u"insert into serverinfo(appdomain, dbaddress) values ($1, '127.0.15.99')"_s,
                  {gone}));
    ASSERT_TRUE(base.exec(u"update member set mserver = $2 where mid = $1"_s, {a, gone}));
    const auto failed = receive(asB, b);
    EXPECT_FALSE(failed.confirm.done);
    EXPECT_FALSE(failed.confirm.already);
    EXPECT_EQ(states(), u"1/1"_s);
    EXPECT_EQ(invoices(m2, b), u"0:"_s);
    EXPECT_EQ(m2.value(u"select count(*) from customer where member_mid = $1"_s, {b}), u"0"_s);

    ASSERT_TRUE(
        base.exec(u"update member set mserver = $2 where mid = $1"_s, {a, net().member1Domain}));
    const auto r = receive(asB, b);
    ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
    EXPECT_EQ(states(), u"0/0"_s);
    EXPECT_EQ(invoices(m2, b), u"1:BW/20261210/0001/0 A1"_s);
}

}   // namespace

// The send of a's invoice to b cut off at each stop: before the own commit nothing is at b and
// a's invoice stays unsent; after it the send counts. A repeat lands the one copy.
TEST_F(InvoiceReceipt, ASendCutOffAtEachStepLandsOnceWhenRepeated)
{
    writeSupplierInvoice(b);
    const korvo::ServerSettings login = korvo::test::memberLogin(a, net().member1);
    const QString role = login.user;
    auto sendFrom = [&](korvo::Connection &c) {
        return korvo::copyToPartner(c, state, korvo::PartnerDocKind::TaxInvoice,
                                    {u"$$$$"_s, u"20261210"_s, u"0001"_s, u"1"_s}, b);
    };
    const QString sql = u"select tmcchk from taxmast where member_mid = $1"_s;
    for (const QString &hold : kInvoiceHolds) {
        SCOPED_TRACE(qPrintable(hold));
        ASSERT_TRUE(m1.exec(u"update taxmast set tmcchk = '3' where member_mid = $1"_s, {a}));
        ASSERT_TRUE(m2.exec(u"delete from taxdetail where taxmast_member_mid = $1"_s, {a}));
        ASSERT_TRUE(m2.exec(u"delete from taxmast where member_mid = $1"_s, {a}));
        korvo::Connection c{korvo::test::gateSettings()};
        ASSERT_TRUE(openHeld(c, login, net().member1, hold));
        std::thread killer([&] { EXPECT_TRUE(endWhenHeld(net().member1, role)); });
        const auto r = sendFrom(c);
        killer.join();
        EXPECT_EQ(r.done, hold == u"settle"_s) << qPrintable(r.reason);
        EXPECT_EQ(m1.value(sql, {a}), hold == u"settle"_s ? u"1"_s : u"3"_s);
        if (hold != u"settle"_s) {
            EXPECT_EQ(partnerCopy(), QString());
        }

        korvo::Connection again{korvo::test::gateSettings()};
        ASSERT_TRUE(openHeld(again, login, net().member1, {}));
        ASSERT_TRUE(m1.exec(u"update taxmast set tmcchk = '3' where member_mid = $1"_s, {a}));
        const auto r2 = sendFrom(again);
        EXPECT_TRUE(r2.done) << qPrintable(r2.reason);
        EXPECT_EQ(m1.value(sql, {a}), u"1"_s);
        EXPECT_EQ(partnerCopy(), u"1/2"_s);
    }
}

// The conversion at b cut off at each stop: before its own commit nothing is written and the
// invoice stays listed at both servers; after it, b's purchase invoice stands. A repeat writes
// the one purchase invoice and the confirmation lands at both servers.
TEST_F(InvoiceReceipt, AConversionCutOffAtEachStepWritesOneInvoiceWhenRepeated)
{
    writeSupplierInvoice(b);
    const korvo::ServerSettings login = korvo::test::memberLogin(b, net().member2);
    const QString role = login.user;
    for (const QString &hold : kInvoiceHolds) {
        SCOPED_TRACE(qPrintable(hold));
        ASSERT_TRUE(m2.exec(u"delete from taxdetail where taxmast_member_mid = $1"_s, {b}));
        ASSERT_TRUE(m2.exec(u"delete from taxmast where member_mid = $1"_s, {b}));
        for (korvo::test::PgSession *db : {&m1, &m2})
            ASSERT_TRUE(db->exec(u"update taxmast set tmcchk = '1' where member_mid = $1"_s, {a}));
        korvo::Connection c{korvo::test::gateSettings()};
        ASSERT_TRUE(openHeld(c, login, net().member2, hold));
        std::thread killer([&] { EXPECT_TRUE(endWhenHeld(net().member2, role)); });
        const auto r = receive(c, b);
        killer.join();
        if (hold == u"settle"_s) {
            EXPECT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
            EXPECT_EQ(invoices(m2, b).left(2), u"1:"_s);
        } else {
            EXPECT_FALSE(r.confirm.done);
            EXPECT_EQ(invoices(m2, b), u"0:"_s);
            EXPECT_EQ(states(), u"1/1"_s);
        }

        korvo::Connection again{korvo::test::gateSettings()};
        ASSERT_TRUE(openHeld(again, login, net().member2, {}));
        const auto r2 = receive(again, b);
        if (hold == u"settle"_s) {
            EXPECT_FALSE(r2.confirm.done);
            EXPECT_TRUE(r2.confirm.already);
        } else {
            EXPECT_TRUE(r2.confirm.done) << qPrintable(r2.confirm.reason);
        }
        EXPECT_EQ(invoices(m2, b).left(2), u"1:"_s);
        EXPECT_EQ(states(), u"0/0"_s);
    }
}

// The flow across servers counted at the figures the invoice was printed and sent with. a's
// invoice stores 895,114.50 + 89,512.00 = 984,626.50 in lines whose columns end in halves and
// quarters, and prints 895,115 + 89,512 = 984,627. b takes it over; each side pays the printed
// total, and both balances (the settlement list and the partner pane) end at 0.
TEST_F(InvoiceReceipt, PayingThePrintedTotalLeavesNothingOpenOnEitherSide)
{
    ASSERT_TRUE(m1.exec(uR"(
        insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmsucode, tmccode, tmhdate,
                            tmgubn, tmkumk, tmvat, tmtkumk, tmchk, tmcmid, tmcscode, tmcchk)
        values ($1, '$$$$', '20261210', '0001', '1', '##########', 'C1', '20261210', '0',
                895114.50, 89512.00, 984626.50, '0', $2, 'BW', '3'))"_s,
                        {a, b}))
        << qPrintable(m1.error());
    ASSERT_TRUE(m1.exec(uR"(
        insert into taxdetail(taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,
                              taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdqty, tdupr, tdkumk,
                              tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn)
        values ($1, '$$$$', '20261210', '0001', '1', 1, 1, '20261210', '철근', 1, 447557.50,
                447557.50, 44755.75, 492313.25, 492313.25, 0, '5'),
               ($1, '$$$$', '20261210', '0001', '1', 2, 2, '20261210', '운반비', 1, 447557,
                447557, 44756.25, 492313.25, 492313.25, 0, '5'))"_s,
                        {a}))
        << qPrintable(m1.error());
    const auto sent = korvo::copyToPartner(conn, state, korvo::PartnerDocKind::TaxInvoice,
                                           {u"$$$$"_s, u"20261210"_s, u"0001"_s, u"1"_s}, b);
    ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
    const auto r = receive(asB, b);
    ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);

    const korvo::WholeWon printed = korvo::wholeWon(korvo::Decimal::fromText(u"895114.50"_s),
                                                    korvo::Decimal::fromText(u"89512.00"_s));
    ASSERT_EQ(printed.total.toText(), u"984627"_s);
    // b's copy is its supply plus its tax, in the header and in the lines.
    EXPECT_EQ(m2.value(u"select tmkumk || '+' || tmvat || '=' || tmtkumk from taxmast "
                       "where member_mid = $1 and tmkind = '0'"_s,
                       {b}),
              u"895115+89512=984627"_s);
    EXPECT_EQ(m2.value(u"select sum(tdkumk) || '+' || sum(tdvat) || '=' || sum(tdtkumk) || ' ' "
                       "|| bool_and(tdtkumk = tdkumk + tdvat and tdhkumk = tdtkumk) "
                       "from taxdetail where taxmast_member_mid = $1"_s,
                       {b}),
              u"895115+89512=984627 true"_s);

    // Each side pays the printed total in the invoice's month.
    const QString pay = u"insert into adjdetail (adjmast_member_mid, adjmast_admyyyy, "
                        "adjmast_admmm, adjmast_admscode, adjmast_admkind, adjmast_admccode, "
                        "adjmast_admsucode, addday, addgubn, addhkumk, addchk, addinym) values "
                        "($1, '2026', '12', '##########', $2, $3, '##########', '20', '1', "
                        "$4::numeric, '0', '202612')"_s;
    ASSERT_TRUE(m1.exec(pay, {a, u"1"_s, u"C1"_s, printed.total.toText()}))
        << qPrintable(m1.error());
    ASSERT_TRUE(m2.exec(pay, {b, u"0"_s, r.customer, printed.total.toText()}))
        << qPrintable(m2.error());

    korvo::test::registerTestProviders();
    struct Side
    {
        const char *what;
        korvo::Connection *conn;
        QString member, kind, ccode;
        korvo::BalanceSide side;
    };
    const Side sides[] = {
        {"the seller's receivables", &conn, a, u"1"_s, u"C1"_s, korvo::BalanceSide::Receivables},
        {"the buyer's payables", &asB, b, u"0"_s, r.customer, korvo::BalanceSide::Payables},
    };
    for (const Side &s : sides) {
        SCOPED_TRACE(s.what);
        korvo::ProviderConnection server(u"member"_s, *s.conn);
        korvo::ClientDataSet list;
        auto opened = korvo::openDataSet(list, server, u"dstpFind2"_s, korvo::upperListSql(),
                                         korvo::upperListValues(s.member, u"202612"_s, s.kind));
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.ok() ? QString() : opened.error().message);
        ASSERT_TRUE(list.locate(u"ccode"_s, {s.ccode}));
        QStringList figures;
        for (const char16_t *f : {u"dtkumk", u"dtvat", u"dmkumk", u"nakumk", u"mjikumk"})
            figures << list.fieldByName(QString::fromUtf16(f)).asString();
        EXPECT_EQ(figures.join(u','), u"895115,89512,984627,984627,0"_s);
        auto pane = korvo::readPartnerBalance(*s.conn, s.member, s.side, s.ccode, u"202612"_s);
        ASSERT_TRUE(pane.ok());
        EXPECT_EQ(pane->kumk2.toText(), u"984627"_s);
        EXPECT_EQ(pane->kumk4.toText(), u"0"_s);
    }
}
