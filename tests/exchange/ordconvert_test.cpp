// The conversions of received order requests: copy, confirmation on both servers and statement
// in one unit; refusals write nothing; a repeat or a second computer makes no second copy.
#include "exchange/ordconvert.h"
#include "platform/data/serverreach.h"
#include "tests/exchange/handover_cases.h"
#include "tests/exchange/received_fixture.h"

using korvo::DocPlace;
using korvo::OrderConvertOutcome;
using korvo::OrderCopyKey;
using korvo::OrderRequestKey;
using korvo::test::net;
using korvo::test::ReceivedFixture;

namespace {

class OrdConvert : public ReceivedFixture
{
protected:
    // a's order to b on the other server in `state`, sent there; b knows a as customer "A1".
    void sendOrder(const QString &omchk)
    {
        writeOrder(b, omchk);
        // The line whose material a has no row of is left out of these cases; the header
        // carries the totals of the lines left.
        ASSERT_TRUE(
            m1.exec(u"delete from orddetail where ordmast_site_member_mid = $1 and odsno = 3"_s,
                    {a}));
        ASSERT_TRUE(
            m1.exec(u"update ordmast set basecode = '202612100001', omman = '갑', omcman = '을', "
                    "omrefer1 = 'O''Neil \"A\" \\ 끝', omkumk = 4000, omvat = 400, "
                    "omtkumk = 4400 where site_member_mid = $1"_s,
                    {a}));
        const auto sent = sendOrderAs(b, omchk);
        ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
        ASSERT_TRUE(m2.exec(
            u"insert into customer(member_mid, ccode, cno, cname) values ($1, 'A1', $2, '에이')"_s,
            {b, a + u"-no"_s}));
        ASSERT_TRUE(korvo::test::openAsMember(asB, b, net().member2));
    }

    OrderRequestKey request() const { return {a, u"S2"_s, u"20261210"_s, u"0001"_s}; }

    QString states()
    {
        const QString sql = u"select omchk from ordmast where site_member_mid = $1"_s;
        return m1.value(sql, {a}) + u"/"_s + m2.value(sql, {a});
    }

    QString copies()
    {
        return m2.value(
            u"select coalesce(string_agg(omno || ':' || omchk || ':' || omkumk || ':' || omman "
            "|| ':' || omccode || ':' || omdate, ',' order by omno), '') from ord2mast where site_member_mid = $1"_s,
            {b});
    }

    static void netctl(const QString &command, const QString &server)
    {
        korvo::test::netctl({command, server});
    }

    korvo::Connection asB{korvo::test::gateSettings()};
};

// request state x with or without statement -> copy state, amounts, request state both sides
TEST_F(OrdConvert, CopyAndStatementByRequestState)
{
    struct Case
    {
        const char *state;
        bool statement;
        const char *copy;    // number:state:amount:omman:customer:date
        const char *lines;   // odupr/odkumk/odchk of the copy's lines
        const char *sides;
        const char *stmt;   // statement header totals: the request's as sent
    };
    const Case cases[] = {
        {"1", false, "0001:3:4000:을:A1:20261214", "1000/2500/0,1500/1500/0", "0/0", ""},
        {"5", false, "0001:5:0:을:A1:20261214", "0/0/0,0/0/0", "6/6", ""},
        {"1", true, "0001:3:4000:을:A1:20261214", "1000/2500/1,1500/1500/1", "0/0",
         "4000:400.0:4400.0"},
        {"5", true, "0001:5:0:을:A1:20261214", "0/0/1,0/0/1", "6/6", "0:0.0:0.0"},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(std::string(tc.state) + (tc.statement ? " with statement" : ""));
        if (&tc != &cases[0]) {   // fresh members for each further case
            a = korvo::test::uniqueId(u"pa"_s);
            b = korvo::test::uniqueId(u"pb"_s);
            c = korvo::test::uniqueId(u"pc"_s);
            SetUp();
        }
        sendOrder(QString::fromLatin1(tc.state));
        std::optional<DocPlace> stmt;
        if (tc.statement)
            stmt = DocPlace{u"$$$$"_s, u"20261215"_s};
        const auto r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s},
                                                  u"재발송"_s, stmt);
        ASSERT_EQ(r.status, OrderConvertOutcome::Done) << qPrintable(r.detail);
        EXPECT_EQ(r.copyNo, u"0001"_s);
        EXPECT_EQ(copies(), QString::fromUtf8(tc.copy));
        EXPECT_EQ(
            m2.value(
                u"select string_agg(coalesce(odupr, 0) || '/' || coalesce(odkumk, 0) || '/' || odchk, ',' "
                "order by odsno) from ord2detail where ordmast_site_member_mid = $1"_s,
                {b}),
            QString::fromUtf8(tc.lines));
        EXPECT_EQ(states(), QString::fromLatin1(tc.sides));
        EXPECT_EQ(
            m2.value(
                u"select coalesce(max(smkumk || ':' || smvat || ':' || smtkumk), '') from supmast "
                "where site_member_mid = $1"_s,
                {b}),
            QString::fromLatin1(tc.stmt));
        // Texts as received; the photo under the line's number twice.
        EXPECT_EQ(m2.value(u"select omrefer1 from ord2mast where site_member_mid = $1"_s, {b}),
                  u"O'Neil \"A\" \\ 끝"_s);
        EXPECT_EQ(
            m2.value(
                u"select odremark from ord2detail where ordmast_site_member_mid = $1 and odsno = 1"_s,
                {b}),
            u"O'Neil \"A\""_s);
        EXPECT_EQ(
            m2.value(
                u"select count(*) from itemphoto where member_mid = $1 and ipsno = 1 and ipseq = 1"_s,
                {b}),
            u"1"_s);
    }
}

// The statement's lines carry the line number as sequence, even where the request's differs;
// the persons in charge follow the request's exchange.
TEST_F(OrdConvert, StatementLinesFromTheRequest)
{
    sendOrder(u"1"_s);
    const auto r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString(),
                                              DocPlace{u"$$$$"_s, u"20261214"_s});
    ASSERT_EQ(r.status, OrderConvertOutcome::Done) << qPrintable(r.detail);
    EXPECT_EQ(r.statementNo, u"0001"_s);
    EXPECT_EQ(
        m2.value(u"select string_agg(sdsno || '/' || sdseq, ',' order by sdsno) from supdetail "
                 "where supmast_site_member_mid = $1"_s,
                 {b}),
        u"1/1,2/2"_s);
    EXPECT_EQ(
        m2.value(u"select odseq from ord2detail where ordmast_site_member_mid = $1 and odsno = 2"_s,
                 {b}),
        u"7"_s);
    EXPECT_EQ(
        m2.value(u"select smman || smcman || smccode || smmid || smscode || basecode from supmast "
                 "where site_member_mid = $1"_s,
                 {b}),
        u"을갑A1"_s + a + u"S2202612100001"_s);
}

// Every cost item of the copy's lines is the member's afterwards: one the orderer names with
// its name, one the orderer's rows do not name with its code alone.
TEST_F(OrdConvert, CostItemsOfTheCopyAreRegistered)
{
    sendOrder(u"1"_s);
    // The received copy's second line names a cost item that a keeps no row of.
    ASSERT_TRUE(m2.exec(u"update orddetail set odicode = 'I8' where ordmast_site_member_mid = $1 "
                        "and odsno = 2"_s,
                        {a}));
    const auto r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString(),
                                              std::nullopt);
    ASSERT_EQ(r.status, OrderConvertOutcome::Done) << qPrintable(r.detail);
    EXPECT_EQ(
        m2.value(u"select string_agg(icode || '=' || coalesce(iname, '-'), ',' order by icode) "
                 "from item where member_mid = $1 and icode in ('I1', 'I8')"_s,
                 {b}),
        m2.value(u"select 'I1=' || iname || ',I8=-' from item where member_mid = $1 "
                 "and icode = 'I1'"_s,
                 {a}));
}

// Refusals: nothing written on either side.
TEST_F(OrdConvert, RefusalsWriteNothing)
{
    sendOrder(u"1"_s);
    ASSERT_TRUE(m2.exec(u"delete from customer where member_mid = $1"_s, {b}));
    auto r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString());
    EXPECT_EQ(r.status, OrderConvertOutcome::NotCustomer);
    EXPECT_EQ(states(), u"1/1"_s);
    EXPECT_EQ(copies(), QString());

    ASSERT_TRUE(m2.exec(
        u"insert into customer(member_mid, ccode, cno, cname) values ($1, 'A1', $2, '에이')"_s,
        {b, a + u"-no"_s}));
    ASSERT_TRUE(m2.exec(
        u"update orddetail set stitem_stcode = 'M9' where ordmast_site_member_mid = $1 and odsno = 2"_s,
        {a}));
    r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString());
    EXPECT_EQ(r.status, OrderConvertOutcome::MissingMaterial);
    EXPECT_TRUE(r.detail.contains(u"2번 (M9)"_s)) << qPrintable(r.detail);
    EXPECT_EQ(states(), u"1/1"_s);
    EXPECT_EQ(copies(), QString());
    EXPECT_EQ(m2.value(u"select count(*) from meitem where member_mid = $1"_s, {b}), u"0"_s);
}

// A repeat answers "already" and writes no second copy.
TEST_F(OrdConvert, ARepeatMakesNoSecondCopy)
{
    sendOrder(u"5"_s);
    auto r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString());
    ASSERT_EQ(r.status, OrderConvertOutcome::Done) << qPrintable(r.detail);
    r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString(),
                                   DocPlace{u"$$$$"_s, u"20261214"_s});
    EXPECT_EQ(r.status, OrderConvertOutcome::Already);
    EXPECT_EQ(
        m2.value(
            u"select count(*) || '/' || (select count(*) from supmast where site_member_mid = $1) "
            "from ord2mast where site_member_mid = $1"_s,
            {b}),
        u"1/0"_s);
}

// The orderer's server stopped at the confirmation: nothing written; after the restart one copy.
TEST_F(OrdConvert, TheSendersServerStopped)
{
    sendOrder(u"1"_s);
    netctl(u"stopone"_s, u"member1"_s);
    auto r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString(),
                                        DocPlace{u"$$$$"_s, u"20261214"_s});
    netctl(u"startone"_s, u"member1"_s);
    EXPECT_EQ(r.status, OrderConvertOutcome::Failed);
    EXPECT_FALSE(r.detail.isEmpty());
    EXPECT_EQ(copies(), QString());
    EXPECT_EQ(m2.value(u"select omchk from ordmast where site_member_mid = $1"_s, {a}), u"1"_s);
    korvo::test::PgSession db1(net().member1);
    r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString(),
                                   DocPlace{u"$$$$"_s, u"20261214"_s});
    EXPECT_EQ(r.status, OrderConvertOutcome::Done) << qPrintable(r.detail);
    EXPECT_EQ(db1.value(u"select omchk from ordmast where site_member_mid = $1"_s, {a}), u"0"_s);
    EXPECT_EQ(m2.value(u"select count(*) from ord2mast where site_member_mid = $1"_s, {b}), u"1"_s);
}

// A server that cannot be reached is named to the user by the part it plays, and nothing of the
// work is stored: the central database at a confirmation (its sender's server looked up there)
// and at a send (the partner's server looked up there), the sender's server at a confirmation,
// the partner's server at a send, and the member's own server at its next statement.
TEST_F(OrdConvert, AServerThatCannotBeReachedIsNamed)
{
    using korvo::ServerRole;
    sendOrder(u"1"_s);
    writeStatement(a);
    // a's statement copied to b's server keeps a's id there.
    const QString statementsAtB = u"select count(*) from supmast where site_member_mid = $1"_s;
    enum class Act { Confirm, Send, Own };
    struct Case
    {
        const char *name;
        QString stopped;
        Act act;
        ServerRole named;
    };
    const Case cases[] = {
        {"central at a confirmation", u"base"_s, Act::Confirm, ServerRole::Central},
        {"sender's server at a confirmation", u"member1"_s, Act::Confirm, ServerRole::Partner},
        {"central at a send", u"base"_s, Act::Send, ServerRole::Central},
        {"partner's server at a send", u"member2"_s, Act::Send, ServerRole::Partner},
        {"own server", u"member2"_s, Act::Own, ServerRole::Own},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        {
            korvo::test::StoppedServer down(c.stopped);
            if (c.act == Act::Confirm) {
                const auto r =
                    korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s},
                                               QString(), DocPlace{u"$$$$"_s, u"20261214"_s});
                EXPECT_EQ(r.status, OrderConvertOutcome::Failed);
                shown = r.detail;
            } else if (c.act == Act::Send) {
                const auto r = korvo::copyToPartner(conn, state, korvo::PartnerDocKind::Statement,
                                                    {u"S2"_s, u"20261210"_s, u"0001"_s}, b);
                EXPECT_FALSE(r.done);
                EXPECT_EQ(r.failure, c.named == ServerRole::Partner
                                         ? korvo::CopyFailure::Unreachable
                                         : korvo::CopyFailure::ServerDown);
                shown = r.reason;
            } else {
                asB.setRole(ServerRole::Own);
                shown = userMessage(asB.query(u"select 1"_s).error());
            }
        }
        EXPECT_EQ(shown, korvo::unreachableServerText(c.named));
        // Sessions of their own: the fixture's end with the server they were on.
        korvo::test::PgSession db1(net().member1), db2(net().member2);
        const QString order = u"select omchk from ordmast where site_member_mid = $1"_s;
        EXPECT_EQ(db1.value(order, {a}) + u"/"_s + db2.value(order, {a}), u"1/1"_s);
        EXPECT_EQ(db2.value(u"select count(*) from ord2mast where site_member_mid = $1"_s, {b}),
                  u"0"_s);
        EXPECT_EQ(db2.value(statementsAtB, {a}), u"0"_s);
    }
}

// A statement from a copy: next numbers, lines carried; deleting a copy keeps the request
// confirmed and files the copy.
TEST_F(OrdConvert, StatementFromCopyAndDelete)
{
    sendOrder(u"1"_s);
    ASSERT_EQ(
        korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString()).status,
        OrderConvertOutcome::Done);
    const OrderCopyKey copy{u"$$$$"_s, u"20261214"_s, u"0001"_s};
    for (const char *no : {"0001", "0002"}) {
        const auto r = korvo::statementFromCopy(asB, copy, {u"$$$$"_s, u"20261216"_s});
        ASSERT_EQ(r.status, OrderConvertOutcome::Done) << qPrintable(r.detail);
        EXPECT_EQ(r.statementNo, QString::fromLatin1(no));
    }
    EXPECT_EQ(
        m2.value(
            u"select smman || smcman from supmast where site_member_mid = $1 and smno = '0001'"_s,
            {b}),
        u"갑을"_s);
    EXPECT_EQ(
        m2.value(
            u"select string_agg(odchk, '') from ord2detail where ordmast_site_member_mid = $1"_s,
            {b}),
        u"11"_s);
    EXPECT_EQ(korvo::statementFromCopy(asB, {u"$$$$"_s, u"20261214"_s, u"0009"_s},
                                       {u"$$$$"_s, u"20261216"_s})
                  .status,
              OrderConvertOutcome::Failed);

    auto d = korvo::deleteOrderCopy(asB, copy, u"kim"_s);
    ASSERT_TRUE(d.ok()) << qPrintable(d.error().text());
    EXPECT_TRUE(d.value());
    EXPECT_EQ(m2.value(u"select count(*) from ord2mast where site_member_mid = $1"_s, {b}), u"0"_s);
    EXPECT_EQ(m2.value(u"select count(*) from ord2detail where ordmast_site_member_mid = $1"_s,
                       {b}),
              u"0"_s);
    EXPECT_EQ(
        m2.value(
            u"select omno || ohdeluser || ohdumy1 from ord2history where site_member_mid = $1"_s,
            {b}),
        u"0001kim삭제"_s);
    EXPECT_EQ(states(), u"0/0"_s);
    d = korvo::deleteOrderCopy(asB, copy, u"kim"_s);
    ASSERT_TRUE(d.ok());
    EXPECT_FALSE(d.value());
}

// An order carried from a request keeps its tax with the fraction dropped until its lines
// change: its copy and the statement made from the copy state that tax, as the one rule keeps it
// on both servers, not the tenth of the lines.
TEST_F(OrdConvert, ACarriedTaxStaysOnTheCopyAndItsStatement)
{
    writeOrder(b, u"1"_s);
    ASSERT_TRUE(
        m1.exec(u"delete from orddetail where ordmast_site_member_mid = $1 and odsno = 3"_s, {a}));
    // Lines of 4,005: a tenth of 400.5, carried as 400.
    ASSERT_TRUE(m1.exec(u"update orddetail set odkumk = odkumk + 5 "
                        "where ordmast_site_member_mid = $1 and odsno = 1"_s,
                        {a}));
    ASSERT_TRUE(m1.exec(u"update ordmast set basecode = '202612100001', omkumk = 4005, "
                        "omvat = 400, omtkumk = 4405 where site_member_mid = $1"_s,
                        {a}));
    const auto sent = sendOrderAs(b, u"1"_s);
    ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
    ASSERT_TRUE(m2.exec(
        u"insert into customer(member_mid, ccode, cno, cname) values ($1, 'A1', $2, '에이')"_s,
        {b, a + u"-no"_s}));
    ASSERT_TRUE(korvo::test::openAsMember(asB, b, net().member2));
    const auto r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s}, QString(),
                                              DocPlace{u"$$$$"_s, u"20261215"_s});
    ASSERT_EQ(r.status, OrderConvertOutcome::Done) << qPrintable(r.detail);
    EXPECT_EQ(m2.value(u"select omkumk::integer || '/' || omvat::text || '/' || omtkumk::text "
                       "from ord2mast where site_member_mid = $1"_s,
                       {b}),
              u"4005/400/4405"_s);
    EXPECT_EQ(m2.value(u"select smkumk::integer || '/' || smvat::text || '/' || smtkumk::text "
                       "from supmast where site_member_mid = $1"_s,
                       {b}),
              u"4005/400/4405"_s);
}

// The hand-over of an order whose amounts have halves and quarters: a sends, b confirms with a
// statement. The copy keeps the orderer's prices and amounts as stored, and the copy and the
// statement each hold a header that is the sum of their lines, equal to the orderer's; so the
// whole-won shares of their lines add up to the whole-won supply each states, the shares the
// orderer's prints show.
TEST_F(OrdConvert, TheHandOverKeepsTheOrderersLineAmounts)
{
    using korvo::Decimal;
    using korvo::test::handOverFigures;
    // A document's stored amounts: "amount/number,..." of its lines, then "supply/tax/total".
    const auto read = [](korvo::test::PgSession &db, const QString &lines, const QString &head,
                         const QString &mid) {
        QList<Decimal> amounts, numbers;
        for (const QString &l : db.value(lines, {mid}).split(u',', Qt::SkipEmptyParts)) {
            amounts << Decimal::fromText(l.section(u'/', 0, 0));
            numbers << Decimal::fromText(l.section(u'/', 1, 1));
        }
        const QStringList h = db.value(head, {mid}).split(u'/');
        struct Doc
        {
            QList<Decimal> amounts, numbers;
            Decimal supply, tax, total;
        };
        return Doc{amounts, numbers, Decimal::fromText(h.value(0)), Decimal::fromText(h.value(1)),
                   Decimal::fromText(h.value(2))};
    };
    const QString orderLines =
        u"select string_agg(odkumk || '/' || odsno, ',' order by odsno) from %1 "
        "where ordmast_site_member_mid = $1"_s;
    const QString orderHead =
        u"select omkumk || '/' || omvat || '/' || omtkumk from %1 where site_member_mid = $1"_s;
    const QString statementLines =
        u"select string_agg(sdkumk || '/' || sdsno, ',' order by sdsno) from supdetail "
        "where supmast_site_member_mid = $1"_s;
    const QString statementHead =
        u"select smkumk || '/' || smvat || '/' || smtkumk from supmast where site_member_mid = $1"_s;
    const QString prices = u"select string_agg(odupr::text, ',' order by odsno) from %1 "
                           "where ordmast_site_member_mid = $1"_s;

    bool first = true;
    for (const korvo::test::HandOverCase &tc : korvo::test::handOverCases()) {
        SCOPED_TRACE(tc.name);
        if (!first) {   // fresh members for each further case
            a = korvo::test::uniqueId(u"pa"_s);
            b = korvo::test::uniqueId(u"pb"_s);
            c = korvo::test::uniqueId(u"pc"_s);
            SetUp();
        }
        first = false;
        // a's order as its window stores it: amount = quantity x price, the header their sums.
        Decimal supply(0), tax(0);
        for (int i = 0; i < tc.lines.size(); ++i) {
            const Decimal qty = Decimal::fromText(QString::fromLatin1(tc.lines[i].qty));
            const Decimal upr = Decimal::fromText(QString::fromLatin1(tc.lines[i].upr));
            const Decimal amount = qty * upr;
            supply += amount;
            tax += amount * Decimal::fromText(u"0.1");
            ASSERT_TRUE(m1.exec(uR"(
                insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,
                                      ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty,
                                      odupr, odkumk)
                values ($1, 'S2', '20261210', '0001', $2::numeric, $2::numeric, $3, 'I1',
                        $4::numeric, $5::numeric, $6::numeric))"_s,
                                {a, QString::number(i + 1), u"M"_s + QString::number(i % 2 + 1),
                                 qty.toText(), upr.toText(), amount.toText()}))
                << qPrintable(m1.error());
        }
        ASSERT_TRUE(m1.exec(uR"(
            insert into ordmast(site_member_mid, site_scode, omdate, omno, omsucode, omccode,
                                ommid, omchk, omkumk, omvat, omtkumk, basecode)
            values ($1, 'S2', '20261210', '0001', 'SU1', 'C1', $2, '1', $3::numeric, $4::numeric,
                    $5::numeric, '202612100001'))"_s,
                            {a, b, supply.toText(), tax.toText(), (supply + tax).toText()}))
            << qPrintable(m1.error());
        const auto ordered =
            read(m1, orderLines.arg(u"orddetail"_s), orderHead.arg(u"ordmast"_s), a);
        ASSERT_EQ(handOverFigures(ordered.amounts, ordered.numbers, ordered.supply, ordered.tax),
                  handOverFigures(tc));

        const auto sent = sendOrderAs(b, u"1"_s);
        ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
        ASSERT_TRUE(m2.exec(
            u"insert into customer(member_mid, ccode, cno, cname) values ($1, 'A1', $2, '에이')"_s,
            {b, a + u"-no"_s}));
        ASSERT_TRUE(korvo::test::openAsMember(asB, b, net().member2));
        const auto r = korvo::confirmOrderRequest(asB, request(), {u"$$$$"_s, u"20261214"_s},
                                                  QString(), DocPlace{u"$$$$"_s, u"20261215"_s});
        ASSERT_EQ(r.status, OrderConvertOutcome::Done) << qPrintable(r.detail);

        const auto copy =
            read(m2, orderLines.arg(u"ord2detail"_s), orderHead.arg(u"ord2mast"_s), b);
        const auto statement = read(m2, statementLines, statementHead, b);
        for (const auto &[what, doc] :
             {std::pair{"copy", copy}, std::pair{"statement", statement}}) {
            SCOPED_TRACE(what);
            // The lines as the orderer stored them, their shares those of the orderer's prints.
            EXPECT_EQ(handOverFigures(doc.amounts, doc.numbers, doc.supply, doc.tax),
                      handOverFigures(tc));
            // The header: the orderer's figures, the sums of the lines.
            EXPECT_EQ(doc.supply, ordered.supply);
            EXPECT_EQ(doc.tax, ordered.tax);
            EXPECT_EQ(doc.total, ordered.total);
            Decimal sum(0);
            for (const Decimal &amount : doc.amounts)
                sum += amount;
            EXPECT_EQ(doc.supply, sum);
        }
        EXPECT_EQ(m2.value(prices.arg(u"ord2detail"_s), {b}),
                  m1.value(prices.arg(u"orddetail"_s), {a}));
        EXPECT_EQ(m2.value(u"select string_agg(sdupr::text, ',' order by sdsno) from supdetail "
                           "where supmast_site_member_mid = $1"_s,
                           {b}),
                  m1.value(prices.arg(u"orddetail"_s), {a}));
    }
}

}   // namespace
