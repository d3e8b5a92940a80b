// A goods receipt from a received delivery statement: one work unit that writes the receipt,
// its lines, the links to the member's order lines and the supplier as customer, and receives
// the statement on both servers; the supplier's prices and amounts kept, the header the sums of
// the lines; refusals and retries.
#include "exchange/viwsupwar1_write.h"
#include "tests/exchange/handover_cases.h"
#include "tests/exchange/received_fixture.h"
#include "tests/support/qstringprint.h"

using korvo::PartnerCustomer;
using korvo::StatementReceiptRequest;
using korvo::SupplierStatementKey;
using korvo::test::net;
using korvo::test::ReceivedFixture;

namespace {

// a (member server 1) sends b (member server 2) statement S2/20261210/0001 made from b's order
// BW/20261201/0007 that went to a. b's materials B1 and B3 have the names of a's M2 and M3.
class StatementReceipt : public ReceivedFixture
{
protected:
    void SetUp() override
    {
        ReceivedFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(korvo::test::openAsMember(asB, b, net().member2));
        ASSERT_TRUE(
            m2.exec(u"insert into site(member_mid, scode, sname) values ($1, 'BW', '현장창고')"_s,
                    {b}));
        ASSERT_TRUE(m2.exec(uR"(
            insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit)
            values ($1, 'B1', '철근 2', 'D2', 'EA'), ($1, 'B3', '철근 3', 'D3', 'EA'))"_s,
                            {b}));
        ASSERT_TRUE(m2.exec(uR"(
            insert into ordmast(site_member_mid, site_scode, omdate, omno, omsucode, omccode, ommid, omchk)
            values ($1, 'BW', '20261201', '0007', 'SU7', 'A7', $2, '0'))"_s,
                            {b, a}));
        ASSERT_TRUE(m2.exec(uR"(
            insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,
                                  ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty)
            values ($1, 'BW', '20261201', '0007', 1, 1, 'B1', 'I2', 1),
                   ($1, 'BW', '20261201', '0007', 2, 2, 'B1', 'I2', 1),
                   ($1, 'BW', '20261201', '0007', 3, 3, 'B3', 'I1', 1),
                   ($1, 'BW', '20261201', '0007', 4, 4, 'B1', 'I2', 1))"_s,
                            {b}))
            << qPrintable(m2.error());
    }

    // a's statement to `to`, made from b's order (basecode) or written directly (none), its
    // header the totals of its lines. Lines (sdsno, sdseq, material): 1,2,M2  2,1,M2  3,3,M1 (names differ from the order
    // line's)  4,2,M2 (the order line of line 1 again).
    void writeSupplierStatement(const QString &to, bool fromOrder, const QString &smscode = u"BW"_s)
    {
        ASSERT_TRUE(m1.exec(uR"(
            insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, smchk,
                                smman, smcman, smkumk, smvat, smtkumk, smrefer1, smscode,
                                basecode, stsetcon_stsecode, stdelicon_stdecode)
            values ($1, 'S2', '20261210', '0001', 'C1', $2, '1', '김공급', '이구매', 3500, 350,
                    3850, 'O''Neil "비고"', nullif($4, ''), $3, '001', '001'))"_s,
                            {a, to, fromOrder ? u"202612010007"_s : QString(), smscode}))
            << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(uR"(
            insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,
                                  supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty,
                                  sdupr, sdkumk, sdremark)
            values ($1, 'S2', '20261210', '0001', 1, 2, 'M2', 'I2', 2.5, 1234.5, 2469.5, 'O''Neil'),
                   ($1, 'S2', '20261210', '0001', 2, 1, 'M2', 'I2', 1, 1000.5, 1000.5, null),
                   ($1, 'S2', '20261210', '0001', 3, 3, 'M1', 'I1', 1, 10, 10, null),
                   ($1, 'S2', '20261210', '0001', 4, 2, 'M2', 'I2', 1, 20, 20, null))"_s,
                            {a}))
            << qPrintable(m1.error());
        if (to == b) {
            const auto sent = sendStatement(b);
            ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
        }
    }

    korvo::StatementReceiptResult receive(korvo::Connection &conn, const QString &member,
                                          const PartnerCustomer &supplier = {u"A1"_s, true},
                                          const QString &warehouse = u"BW"_s)
    {
        const StatementReceiptRequest request{SupplierStatementKey{a, u"S2"_s, u"20261210"_s,
                                                                   u"0001"_s},
                                              member, warehouse, u"20261214"_s, supplier};
        return korvo::writeStatementReceipt(conn, request);
    }

    // The statement's state on a's server and on b's.
    QString states()
    {
        const QString sql = u"select smchk from supmast where site_member_mid = $1"_s;
        return m1.value(sql, {a}) + u"/"_s + m2.value(sql, {a});
    }

    // The member's receipts: key, customer and amounts (without the zeros of their scale).
    QString receipts(korvo::test::PgSession &db, const QString &member)
    {
        return db.value(
            u"select count(*) || ':' || coalesce(string_agg(site_scode || '/' || "
            "wmdate || '/' || wmno || ' ' || wmccode || ' ' || trim_scale(wmkumk) || ' ' || "
            "trim_scale(wmvat) || ' ' || trim_scale(wmtkumk), ','), '') from warmast "
            "where site_member_mid = $1"_s,
            {member});
    }

    korvo::Connection asB{korvo::test::gateSettings()};
};

TEST_F(StatementReceipt, FromAnOrderOnTheOtherServerLinksEachOrderLineOnce)
{
    writeSupplierStatement(b, true);
    const auto r = receive(asB, b);
    ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
    EXPECT_EQ(r.number, u"0001"_s);
    EXPECT_EQ(r.customer, u"A1"_s);
    EXPECT_EQ(states(), u"0/0"_s);
    // Persons swapped, terms and remark carried, state "3"; the header's amounts are the sums
    // of the lines, which are the statement's.
    EXPECT_EQ(m2.value(u"select wmsucode || '|' || wmman || '|' || wmcman || '|' || wmrefer1 "
                       "|| '|' || stsetcon_stsecode || '|' || wmchk || '|' || basecode "
                       "from warmast where site_member_mid = $1"_s,
                       {b}),
              u"##########|이구매|김공급|O'Neil \"비고\"|001|3|202612010007"_s);
    EXPECT_EQ(receipts(m2, b), u"1:BW/20261214/0001 A1 3500 350 3850"_s);
    // Quantities, prices and amounts as the supplier stored them; the order materials found
    // again by name (B1), a new one for M1's names.
    EXPECT_EQ(m2.value(uR"(
        select string_agg(d.wdsno || ',' || d.wdseq || ',' || m.stname || ',' || d.wdqty || ',' ||
                          d.wdupr || ',' || d.wdkumk || ',' || coalesce(d.wdremark, '-'), ' '
                          order by d.wdsno)
          from wardetail d join meitem m on m.member_mid = d.warmast_site_member_mid
                                        and m.stitem_stcode = d.stitem_stcode
         where d.warmast_site_member_mid = $1)"_s,
                       {b}),
              u"1,1,철근 2,2.5,1234.5,2469.5,O'Neil 2,2,철근 2,1,1000.5,1000.5,- "
              "3,3,철근 1,1,10,10,- 4,4,철근 2,1,20,20,-"_s);
    // Lines 1 and 2 take order lines 2 and 1; line 3's names differ, line 4's order line is
    // taken.
    EXPECT_EQ(m2.value(uR"(
        select string_agg(slipkind_slcode || ':' || rpscode || '/' || rpdate || '/' || rpno || '/' ||
                          rpsno || '/' || rpstcode || '/' || rpccode || '>' ||
                          slipkind_slcode_rnkind || ':' || rnscode || '/' || rndate || '/' ||
                          rnno || '/' || rnsno || '/' || rnstcode, ' ' order by rnsno)
          from relslip where rmid = $1)"_s,
                       {b}),
              u"11:BW/20261201/0007/2/B1/A7>13:BW/20261214/0001/1/B1 "
              "11:BW/20261201/0007/1/B1/A7>13:BW/20261214/0001/2/B1"_s);
    EXPECT_EQ(m2.value(u"select string_agg(odsno || coalesce(odchk, '-'), ',' order by odsno) "
                       "from orddetail where ordmast_site_member_mid = $1"_s,
                       {b}),
              u"11,21,3-,4-"_s);
    // The supplier is registered as a supplier, dated the receipt date.
    EXPECT_EQ(m2.value(u"select ccode || cchk || cdate from customer where member_mid = $1"_s, {b}),
              u"A1120261214"_s);

    // Again (a retry, a second computer): already, nothing more.
    const auto again = receive(asB, b);
    EXPECT_FALSE(again.confirm.done);
    EXPECT_TRUE(again.confirm.already);
    EXPECT_EQ(receipts(m2, b).left(2), u"1:"_s);
    EXPECT_EQ(m2.value(u"select count(*) from relslip where rmid = $1"_s, {b}), u"2"_s);
}

TEST_F(StatementReceipt, AStatementWrittenDirectlyLinksNothing)
{
    writeSupplierStatement(b, false);
    const auto r = receive(asB, b);
    ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
    EXPECT_EQ(m2.value(u"select count(*) from wardetail where warmast_site_member_mid = $1"_s, {b}),
              u"4"_s);
    EXPECT_EQ(m2.value(u"select count(*) from relslip where rmid = $1"_s, {b}), u"0"_s);
    EXPECT_EQ(m2.value(u"select count(odchk) from orddetail where ordmast_site_member_mid = $1"_s,
                       {b}),
              u"0"_s);
}

// c shares a's server: it reads a's statement where it lies; a known customer is used as is.
TEST_F(StatementReceipt, ASupplierOnTheSameServer)
{
    writeSupplierStatement(c, false, u"$$$$"_s);
    ASSERT_TRUE(
        m1.exec(u"update customer set cno = $2 || '-no' where member_mid = $1 and ccode = 'C1'"_s,
                {c, a}));
    const auto r = receive(asC, c, {u"C1"_s, false}, u"$$$$"_s);
    ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
    EXPECT_EQ(r.customer, u"C1"_s);
    EXPECT_EQ(m1.value(u"select smchk from supmast where site_member_mid = $1"_s, {a}), u"0"_s);
    EXPECT_EQ(receipts(m1, c), u"1:$$$$/20261214/0001 C1 3500 350 3850"_s);
}

TEST_F(StatementReceipt, SupplierServerDownWritesNothingThenOnceOnRetry)
{
    writeSupplierStatement(b, true);
    const QString gone = korvo::test::uniqueId(u"pg"_s);
    ASSERT_TRUE(
        base.exec(u"insert into serverinfo(appdomain, dbaddress) values ($1, '127.0.15.99')"_s,
                  {gone}));
    ASSERT_TRUE(base.exec(u"update member set mserver = $2 where mid = $1"_s, {a, gone}));
    const auto failed = receive(asB, b);
    EXPECT_FALSE(failed.confirm.done);
    EXPECT_FALSE(failed.confirm.already);
    EXPECT_FALSE(failed.confirm.reason.isEmpty());
    EXPECT_EQ(states(), u"1/1"_s);
    EXPECT_EQ(receipts(m2, b), u"0:"_s);
    EXPECT_EQ(m2.value(u"select count(*) from customer where member_mid = $1"_s, {b}), u"0"_s);
    EXPECT_EQ(m2.value(u"select count(*) from relslip where rmid = $1"_s, {b}), u"0"_s);

    ASSERT_TRUE(
        base.exec(u"update member set mserver = $2 where mid = $1"_s, {a, net().member1Domain}));
    const auto r = receive(asB, b);
    ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
    EXPECT_EQ(states(), u"0/0"_s);
    EXPECT_EQ(receipts(m2, b).left(2), u"1:"_s);
}

// A line whose material the supplier's rows lack refuses the conversion, naming the line.
TEST_F(StatementReceipt, AnIncompleteLineRefusesNamingIt)
{
    writeSupplierStatement(b, true);
    ASSERT_TRUE(
        m2.exec(u"delete from meitem where member_mid = $1 and stitem_stcode = 'M1'"_s, {a}));
    const auto r = receive(asB, b);
    EXPECT_FALSE(r.confirm.done);
    EXPECT_TRUE(r.confirm.reason.contains(u"순서 3: 자재"_s)) << qPrintable(r.confirm.reason);
    EXPECT_EQ(states(), u"1/1"_s);
    EXPECT_EQ(receipts(m2, b), u"0:"_s);
}

// A statement whose line amounts have halves and quarters: the receipt keeps the supplier's
// quantities, prices and amounts as stored, so its lines add up to the statement, and its header
// is their sums as the receipt window makes them, which the member's server accepts at commit.
// The statement's tax is kept where it is the lines' tenth with its fraction dropped (a
// statement carried from an earlier slip); a tax that is neither form (stored before the server
// checked headers) gives way to the lines' tenth.
TEST_F(StatementReceipt, TheReceiptKeepsTheStatementsLineAmounts)
{
    using korvo::Decimal;
    enum class SentTax { Tenth, Truncated, Other };
    const QString lines = u"select string_agg(%1sqty || '/' || %1supr || '/' || %1skumk, ',' "
                          "order by %1ssno) from %2 where %3_site_member_mid = $1"_s;
    const QString supplierLines = lines.arg(u"sd"_s, u"supdetail"_s, u"supmast"_s);
    const QString receiptLines = lines.arg(u"wd"_s, u"wardetail"_s, u"warmast"_s);
    bool first = true;
    for (const korvo::test::HandOverCase &tc : korvo::test::handOverCases()) {
        for (const SentTax sentTax : {SentTax::Tenth, SentTax::Truncated, SentTax::Other}) {
            SCOPED_TRACE(std::string(tc.name) + " tax " + std::to_string(int(sentTax)));
            if (!first) {   // fresh members for each further case
                a = korvo::test::uniqueId(u"pa"_s);
                b = korvo::test::uniqueId(u"pb"_s);
                c = korvo::test::uniqueId(u"pc"_s);
                SetUp();
                ASSERT_FALSE(HasFatalFailure());
            }
            first = false;
            // a's statement as its window stores it: amount = quantity x price.
            Decimal supply(0);
            for (int i = 0; i < tc.lines.size(); ++i) {
                const Decimal qty = Decimal::fromText(QString::fromLatin1(tc.lines[i].qty));
                const Decimal upr = Decimal::fromText(QString::fromLatin1(tc.lines[i].upr));
                supply += qty * upr;
                ASSERT_TRUE(m1.exec(uR"(
                    insert into supdetail(supmast_site_member_mid, supmast_site_scode,
                                          supmast_smdate, supmast_smno, sdsno, sdseq,
                                          stitem_stcode, sdicode, sdqty, sdupr, sdkumk)
                    values ($1, 'S2', '20261210', '0001', $2::numeric, $2::numeric, $3, 'I1',
                            $4::numeric, $5::numeric, $6::numeric))"_s,
                                    {a, QString::number(i + 1), u"M"_s + QString::number(i % 2 + 1),
                                     qty.toText(), upr.toText(), (qty * upr).toText()}))
                    << qPrintable(m1.error());
            }
            const Decimal tenth = supply * Decimal::fromText(u"0.1"_s);
            const Decimal sent = sentTax == SentTax::Tenth       ? tenth
                                 : sentTax == SentTax::Truncated ? tenth.truncate(0)
                                                                 : Decimal(7);
            ASSERT_TRUE(m1.exec(uR"(
                insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid,
                                    smchk, smkumk, smvat, smtkumk, smscode)
                values ($1, 'S2', '20261210', '0001', 'C1', $2, '1', $3::numeric, $4::numeric,
                        $5::numeric, 'BW'))"_s,
                                {a, b, supply.toText(), sent.toText(), (supply + sent).toText()}))
                << qPrintable(m1.error());
            const auto copied = sendStatement(b);
            ASSERT_TRUE(copied.done) << qPrintable(copied.reason);

            const auto r = receive(asB, b);
            ASSERT_TRUE(r.confirm.done) << qPrintable(r.confirm.reason);
            EXPECT_EQ(states(), u"0/0"_s);
            // The lines as the supplier stored them.
            EXPECT_EQ(m2.value(receiptLines, {b}), m1.value(supplierLines, {a}));
            // The header: the lines' sums, the tax as sent where it is the truncated tenth.
            const QString tax =
                (sentTax == SentTax::Truncated ? tenth.truncate(0) : tenth).toText();
            EXPECT_EQ(m2.value(u"select (wmkumk = $2::numeric) || '/' || (wmvat = $3::numeric) "
                               "|| '/' || (wmtkumk = $2::numeric + $3::numeric) from warmast "
                               "where site_member_mid = $1"_s,
                               {b, supply.toText(), tax}),
                      u"true/true/true"_s);
            if (sentTax == SentTax::Truncated)
                continue;
            // Its figures as the receipt window and prints show them: the supplier's, whose
            // shares add up to the header.
            QList<Decimal> amounts, numbers;
            for (const QString &l :
                 m2.value(u"select string_agg(wdkumk || '/' || wdsno, ',' order by wdsno) "
                          "from wardetail where warmast_site_member_mid = $1"_s,
                          {b})
                     .split(u',', Qt::SkipEmptyParts)) {
                amounts << Decimal::fromText(l.section(u'/', 0, 0));
                numbers << Decimal::fromText(l.section(u'/', 1, 1));
            }
            const QStringList head = m2.value(u"select wmkumk || '/' || wmvat from warmast "
                                              "where site_member_mid = $1"_s,
                                              {b})
                                         .split(u'/');
            EXPECT_EQ(korvo::test::handOverFigures(amounts, numbers,
                                                   Decimal::fromText(head.value(0)),
                                                   Decimal::fromText(head.value(1))),
                      korvo::test::handOverFigures(tc));
        }
    }
}

}   // namespace
