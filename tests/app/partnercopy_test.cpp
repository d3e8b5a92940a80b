// Sending a document to a partner on another server: what arrives, what never arrives, the
// result contract, and what the receiving server refuses.
#include "tests/support/partnercopy_fixture.h"

using korvo::PartnerDocKind;
using korvo::test::net;
using korvo::test::PartnerCopyFixture;
using korvo::test::uniqueId;

namespace {

// These lists are PostgreSQL array literals naming the columns that rowsOf leaves out on both
// sides. They have to agree with what the copy withholds: a withheld column not listed here would
// make the row comparison fail.
const QString kWithheldMember = u"{mpw,mmspw,mauthkey}"_s;
const QString kWithheldEnter = u"{ehostid,ehostpw}"_s;

// As the tests use the fixture, a sends from server m1, b receives on server m2, c lives on a's
// server, and base records which server a member belongs to. The class adds the full comparison of
// both servers after a send.
class PartnerCopy : public PartnerCopyFixture
{
protected:
    // Each copied table reads the same at the partner as at the sender, column by column (the
    // withheld columns left out; the customer row carries its six columns only).
    void expectCopied(const QString &header, const QString &headerWhere, const QString &lines,
                      const QString &linesWhere)
    {
        struct Table
        {
            QString name, where, drop;
        };
        // Each row names a table, the condition that picks the sender's rows in it, and the
        // columns to leave out. Material M4 is excluded because no line uses it, so it stays
        // behind at the sender.
        const Table tables[] = {
            {u"member"_s, u"mid = $1"_s, kWithheldMember},
            {u"enter"_s, u"member_mid = $1"_s, kWithheldEnter},
            {header, headerWhere, u"{}"_s},
            {lines, linesWhere, u"{}"_s},
            {u"item"_s, u"member_mid = $1"_s, u"{}"_s},
            {u"meitem"_s, u"member_mid = $1 and stitem_stcode <> 'M4'"_s, u"{}"_s},
        };
        for (const Table &t : tables) {
            const QString sent = rowsOf(m1, t.name, t.where, a, t.drop);
            // Two empty results would compare equal, so the sender's rows must exist before the
            // comparison says anything.
            EXPECT_NE(sent, u"[]"_s) << qPrintable(t.name);
            EXPECT_EQ(rowsOf(m2, t.name, t.where, a, t.drop), sent) << qPrintable(t.name);
        }
        // Picks out the six customer columns that travel, so that the same query can run on both
        // servers.
        const QString six =
            u"select coalesce(jsonb_agg(to_jsonb(x)), '[]')::text from (select member_mid,"
            " ccode, cgubn, cno, cname, cdate from customer where member_mid = $1) x"_s;
        EXPECT_EQ(m2.value(six, {a}), m1.value(six, {a}));
        // Columns outside those six stay null at the partner. The count of 1 also shows that a
        // single customer row arrived.
        EXPECT_EQ(
            m2.value(
                u"select count(*) from customer where member_mid = $1 and cremark is null and cbankno is null"_s,
                {a}),
            u"1"_s);
        // Materials used on several lines arrive once; an unused one does not arrive.
        EXPECT_EQ(
            m2.value(
                u"select string_agg(stitem_stcode, ',' order by stitem_stcode) from meitem where member_mid = $1"_s,
                {a}),
            u"M1,M2,M3"_s);
        // Passwords, the login key and the e-invoice account never arrive.
        EXPECT_EQ(
            m2.value(
                u"select count(*) from member where mid = $1 and mpw is null and mmspw is null and mauthkey is null and mmsid = 'MS'"_s,
                {a}),
            u"1"_s);
        // Of the e-invoice columns, ehost itself does travel; the id and password belonging to it
        // do not.
        EXPECT_EQ(
            m2.value(
                u"select count(*) from enter where member_mid = $1 and ehostid is null and ehostpw is null and ehost = 'ehost'"_s,
                {a}),
            u"1"_s);
    }
};

}   // namespace

TEST_F(PartnerCopy, StatementArrivesColumnByColumn)
{
    // The fixture's default statement has three lines, in state "1".
    writeStatement(a);
    const auto r = sendStatement(b);
    ASSERT_TRUE(r.done) << qPrintable(r.reason);
    // done and copied are separate answers: done says the send succeeded, copied that rows went to
    // another server. A receiver on the sender's own server gives done without copied.
    EXPECT_TRUE(r.copied);
    EXPECT_TRUE(r.reason.isEmpty());
    expectCopied(u"supmast"_s, u"site_member_mid = $1"_s, u"supdetail"_s,
                 u"supmast_site_member_mid = $1"_s);
    // Only the statement's warehouse goes along.
    EXPECT_EQ(rowsOf(m2, u"site"_s, u"member_mid = $1"_s, a),
              rowsOf(m1, u"site"_s, u"member_mid = $1 and scode = 'S2'"_s, a));
    // The sender's stock totals are its own server's: the copy keeps none at the partner's, so
    // that it holds none of their locks while it waits to be settled.
    EXPECT_NE(m1.value(u"select count(*) from sudtotal where sudtmid = $1"_s, {a}), u"0"_s);
    // This zero says something because the sender's server was just shown to hold totals for the
    // same member.
    EXPECT_EQ(m2.value(u"select count(*) from sudtotal where sudtmid = $1"_s, {a}), u"0"_s);
    EXPECT_EQ(m2.value(u"select count(*) from cudtotal where cudtmid = $1"_s, {a}), u"0"_s);
}

TEST_F(PartnerCopy, EstimateArrivesColumnByColumn)
{
    writeEstimate();
    // An estimate is keyed by day and number alone; a statement's key starts with its warehouse.
    const auto r =
        korvo::copyToPartner(conn, state, PartnerDocKind::Estimate, {u"20261211"_s, u"0002"_s}, b);
    ASSERT_TRUE(r.done) << qPrintable(r.reason);
    EXPECT_TRUE(r.copied);
    expectCopied(u"estmast"_s, u"member_mid = $1"_s, u"estdetail"_s, u"estmast_member_mid = $1"_s);
    // An estimate names no warehouse, so no warehouse row goes along.
    EXPECT_EQ(m2.value(u"select count(*) from site where member_mid = $1"_s, {a}), u"0"_s);
    EXPECT_EQ(m2.value(u"select count(*) from sudtotal where sudtmid = $1"_s, {a}), u"0"_s);
}

// The copies keep no stock totals at the partner's server, so its stock compare has nothing to
// find for their sender there (nor for the receiver), and a recompute of the sender there is
// refused instead of writing totals that nothing keeps up to date.
TEST_F(PartnerCopy, StockCompareAtThePartnersServerFindsNothingAfterSends)
{
    writeStatement(a);
    writeEstimate();
    const auto sent = sendStatement(b);
    ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
    const auto estimate =
        korvo::copyToPartner(conn, state, PartnerDocKind::Estimate, {u"20261211"_s, u"0002"_s}, b);
    ASSERT_TRUE(estimate.done) << qPrintable(estimate.reason);
    // Makes sure that the partner really holds slip lines of a; without them the compare would
    // find nothing for a trivial reason.
    ASSERT_NE(m2.value(u"select count(*) from supdetail where supmast_site_member_mid = $1"_s, {a}),
              u"0"_s);
    // The compare returns a row for each difference, so 0 means agreement. A failed query gives a
    // null value, which is not "0", so errors fail the checks as well.
    const QString compare = u"select count(*) from korvo_admin_stock_compare($1)"_s;
    for (const QString &mid : {a, b})
        EXPECT_EQ(m2.value(compare, {mid}), u"0"_s) << qPrintable(mid + u" "_s + m2.error());
    // At the sender's own server the totals exist and agree with the slips.
    EXPECT_EQ(m1.value(compare, {a}), u"0"_s) << qPrintable(m1.error());
    EXPECT_FALSE(m2.exec(u"select korvo_admin_stock_recompute($1)"_s, {a}));
    EXPECT_TRUE(m2.error().contains(u"not served"_s)) << qPrintable(m2.error());
    // The refused recompute must not leave totals behind.
    EXPECT_EQ(m2.value(u"select count(*) from sudtotal where sudtmid = $1"_s, {a}), u"0"_s);
}

TEST_F(PartnerCopy, ResendReplacesTheEarlierCopy)
{
    // Starts with five lines, so that deleting those above number 3 leaves rows at the partner
    // which the next send has to remove.
    writeStatement(a, u"1"_s, 5);
    ASSERT_TRUE(sendStatement(b).done);
    // The sender drops two lines, changes the others and renames a cost item; the partner's
    // own name of a cost item stays, materials take the sender's values.
    ASSERT_TRUE(
        m1.exec(u"delete from supdetail where supmast_site_member_mid = $1 and sdsno > 3"_s, {a}));
    ASSERT_TRUE(m1.exec(
        u"update supdetail set sdqty = sdqty + 7, sdremark = '바뀜' where supmast_site_member_mid = $1"_s,
        {a}));
    ASSERT_TRUE(m1.exec(u"update supmast set smman = '이영희' where site_member_mid = $1"_s, {a}));
    // Renames the cost items at the sender only; the check in the loop still expects the names
    // that the partner got first.
    ASSERT_TRUE(m1.exec(u"update item set iname = '새이름' where member_mid = $1"_s, {a}));
    ASSERT_TRUE(m1.exec(u"update meitem set mesupr = 4242 where member_mid = $1"_s, {a}));
    // The first pass carries the changes over, the second sends an unchanged document. Both must
    // end in the same rows, so repeating a send adds nothing.
    for (int i = 0; i < 2; ++i) {
        const auto r = sendStatement(b);
        ASSERT_TRUE(r.done) << qPrintable(r.reason);
        EXPECT_EQ(rowsOf(m2, u"supdetail"_s, u"supmast_site_member_mid = $1"_s, a),
                  rowsOf(m1, u"supdetail"_s, u"supmast_site_member_mid = $1"_s, a));
        EXPECT_EQ(rowsOf(m2, u"supmast"_s, u"site_member_mid = $1"_s, a),
                  rowsOf(m1, u"supmast"_s, u"site_member_mid = $1"_s, a));
        EXPECT_EQ(
            m2.value(
                u"select string_agg(iname, ',' order by icode) from item where member_mid = $1"_s,
                {a}),
            u"자재비,운반비"_s);
        // Three materials, all with the new price. The values are equal, so the aggregate needs no
        // ordering.
        EXPECT_EQ(
            m2.value(u"select string_agg(mesupr::text, ',') from meitem where member_mid = $1"_s,
                     {a}),
            u"4242,4242,4242"_s);
        // The sender's member and company rows are updated in place and not added again with each
        // send.
        EXPECT_EQ(m2.value(u"select count(*) from member where mid = $1"_s, {a}), u"1"_s);
        EXPECT_EQ(m2.value(u"select count(*) from enter where member_mid = $1"_s, {a}), u"1"_s);
    }
}

TEST_F(PartnerCopy, RowsAlreadyAtThePartnerKeepWhatTheCopyDoesNotCarry)
{
    // The partner holds a's member row with a password and a's company row under another
    // code, with an e-invoice account: the copy updates them and keeps those.
    ASSERT_TRUE(
        m2.exec(u"insert into member(mid, mpw, mauthkey, mserver) values ($1, 'old', 'k', 'x')"_s,
                {a}));
    // The code '01' is the partner's own choice. The copy has to find the company row by its
    // member and leave the code as it is.
    ASSERT_TRUE(m2.exec(
        u"insert into enter(member_mid, ecode, ename, ehostid, ehostpw) values ($1, '01', '옛 이름', 'id', 'pw')"_s,
        {a}));
    // The password is read back from the table, so the comparison below does not depend on the
    // form in which the server keeps it.
    const QString password = m2.value(u"select mpw from member where mid = $1"_s, {a});
    writeStatement(a);
    ASSERT_TRUE(sendStatement(b).done);
    // The server name 'x' gives way to the sender's real one and the amount arrives, while the
    // password and login key keep the partner's values.
    EXPECT_EQ(m2.query(u"select mpw, mauthkey, mserver, mkumk::text from member where mid = $1"_s,
                       {a}),
              (QList<QStringList>{{password, u"k"_s, net().member1Domain, u"1500.25"_s}}));
    // The company name is the sender's, while the code, the e-invoice id and its password are
    // still the partner's.
    EXPECT_EQ(m2.query(u"select ecode, ename, ehostid, ehostpw from enter where member_mid = $1"_s,
                       {a}),
              (QList<QStringList>{{u"01"_s, u"새한건자재 "_s + a, u"id"_s, u"pw"_s}}));
}

TEST_F(PartnerCopy, StatementWithoutPricesArrivesWithoutThem)
{
    // State "5" is the one that sends a statement without its prices.
    writeStatement(a, u"5"_s);
    ASSERT_TRUE(sendStatement(b).done);
    // Price and amount are blank on all three lines, but the quantities must be there.
    EXPECT_EQ(
        m2.value(
            u"select count(*) from supdetail where supmast_site_member_mid = $1 and sdupr is null and sdkumk is null and sdqty is not null"_s,
            {a}),
        u"3"_s);
    // The header loses its three sums and keeps the state and the name, so the partner can see in
    // which state it was sent.
    EXPECT_EQ(
        m2.query(
            u"select smchk, smkumk, smvat, smtkumk, smman from supmast where site_member_mid = $1"_s,
            {a}),
        (QList<QStringList>{{u"5"_s, QString(), QString(), QString(), u"김철수"_s}}));
    // The sender's own document keeps its prices.
    EXPECT_EQ(
        m1.value(u"select sum(sdkumk)::text from supdetail where supmast_site_member_mid = $1"_s,
                 {a}),
        u"6000"_s);

    // Sent again with prices, they arrive.
    ASSERT_TRUE(m1.exec(u"update supmast set smchk = '1' where site_member_mid = $1"_s, {a}));
    // Sending again after the change of state replaces the blanked copy, and the comparison covers
    // every column, prices included.
    ASSERT_TRUE(sendStatement(b).done);
    EXPECT_EQ(rowsOf(m2, u"supdetail"_s, u"supmast_site_member_mid = $1"_s, a),
              rowsOf(m1, u"supdetail"_s, u"supmast_site_member_mid = $1"_s, a));
    EXPECT_EQ(m2.value(u"select smtkumk::text from supmast where site_member_mid = $1"_s, {a}),
              u"6600"_s);
}

TEST_F(PartnerCopy, ResultContract)
{
    writeStatement(a);
    // Three receivers that fail in different ways: nowhere has a member row without a server, gone
    // has a server whose address does not answer, and unknownHost names a server that was never
    // registered.
    const QString nowhere = uniqueId(u"pn"_s), gone = uniqueId(u"pg"_s),
                  unknownHost = uniqueId(u"ph"_s);
    ASSERT_TRUE(base.exec(u"insert into member(mid) values ($1)"_s, {nowhere}));
    // A server on record whose address nothing listens on.
    ASSERT_TRUE(
        base.exec(u"insert into serverinfo(appdomain, dbaddress) values ($1, '127.0.15.99')"_s,
                  {gone}));
    // The same id serves as member and as server name, which ties this member to the dead address
    // registered just above.
    ASSERT_TRUE(base.exec(u"insert into member(mid, mserver) values ($1, $1)"_s, {gone}));
    ASSERT_TRUE(base.exec(u"insert into member(mid, mserver) values ($1, 'korvo-unknown')"_s,
                          {unknownHost}));

    // The reason is a piece of text to look for, not the full message. The empty one is contained
    // in every text, so the success case depends on the check that ties done to an empty reason.
    struct Case
    {
        const char *what;
        QString partner;
        bool done;
        bool copied;
        const char *reason;
    };
    const Case cases[] = {
        {"blank receiver", u"  "_s, false, false, "no receiving member"},
        {"receiver without a server", nowhere, false, false, "has no server on record"},
        {"receiver unknown to the network", uniqueId(u"px"_s), false, false,
         "has no server on record"},
        {"receiver on the sender's server", c, true, false, ""},
        {"receiver's server without an address", unknownHost, false, false,
         "has no address on record"},
        // Named to the user as the partner's server (korvo_link_failed).
        {"receiver's server unreachable", gone, false, false, "거래처 서버에 연결할 수 없어"},
    };
    for (const Case &k : cases) {
        // The statement is addressed to the receiver under test first, so the outcome depends on
        // the receiver and not on a differing address.
        ASSERT_TRUE(
            m1.exec(u"update supmast set smmid = $2 where site_member_mid = $1"_s, {a, k.partner}));
        const auto r = sendStatement(k.partner);
        EXPECT_EQ(r.done, k.done) << k.what << ": " << qPrintable(r.reason);
        EXPECT_EQ(r.copied, k.copied) << k.what;
        EXPECT_TRUE(r.reason.contains(QString::fromUtf8(k.reason)))
            << k.what << ": " << qPrintable(r.reason);
        // The rule that callers can rely on: a reason is given exactly when the send was not done.
        EXPECT_EQ(r.done, r.reason.isEmpty()) << k.what;
    }
    // None of the six cases leaves rows on m2. That includes the successful one, because c lives
    // on the sender's server.
    EXPECT_EQ(m2.value(u"select count(*) from supmast where site_member_mid = $1"_s, {a}), u"0"_s);

    // A document that the sender does not have; one addressed to someone else is addressed
    // by the send to the member it goes to.
    ASSERT_TRUE(m1.exec(u"update supmast set smmid = $2 where site_member_mid = $1"_s, {a, b}));
    // The number 0009 was never written, so the send has to refuse before it copies anything.
    auto r = korvo::copyToPartner(conn, state, PartnerDocKind::Statement,
                                  {u"S2"_s, u"20261210"_s, u"0009"_s}, b);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.reason.contains(u"not one of the sender's"_s)) << qPrintable(r.reason);
    // Addresses the statement to c while the send goes to b. Afterwards both servers must show b,
    // so the receiver of the send wins over the stored one.
    ASSERT_TRUE(m1.exec(u"update supmast set smmid = $2 where site_member_mid = $1"_s, {a, c}));
    r = sendStatement(b);
    EXPECT_TRUE(r.done) << qPrintable(r.reason);
    EXPECT_EQ(m1.value(u"select smmid from supmast where site_member_mid = $1"_s, {a}), b);
    EXPECT_EQ(m2.value(u"select smmid from supmast where site_member_mid = $1"_s, {a}), b);
}

TEST_F(PartnerCopy, AMemberSendsOnlyItsOwnDocuments)
{
    // c's statement carries the very key that a names; a's send finds none of its own.
    writeStatement(c);
    // In this test a has no statement of its own, so the key alone must not lead to the one that c
    // wrote.
    const auto r = sendStatement(b);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.reason.contains(u"not one of the sender's"_s)) << qPrintable(r.reason);
    EXPECT_EQ(m2.value(u"select count(*) from supmast where site_member_mid in ($1, $2)"_s, {a, c}),
              u"0"_s);
}

TEST_F(PartnerCopy, TheSendersStateChangeAndTheCopyGoTogether)
{
    // Begins in state "3" with no receiver, so that both fields show whether the send changed
    // them.
    writeStatement(a, u"3"_s);
    ASSERT_TRUE(m1.exec(u"update supmast set smmid = null where site_member_mid = $1"_s, {a}));
    const QString gone = uniqueId(u"pg"_s);
    ASSERT_TRUE(
        base.exec(u"insert into serverinfo(appdomain, dbaddress) values ($1, '127.0.15.99')"_s,
                  {gone}));
    ASSERT_TRUE(base.exec(u"insert into member(mid, mserver) values ($1, $1)"_s, {gone}));
    const QString key[] = {u"S2"_s, u"20261210"_s, u"0001"_s};
    const QStringList keyList(std::begin(key), std::end(key));
    // Reads the sender's state and receiver afresh at each call; the dash makes a null receiver
    // visible in the comparison.
    auto sender = [&] {
        return m1.query(
            u"select smchk, coalesce(smmid, '-') from supmast where site_member_mid = $1"_s, {a});
    };

    // Not copied: the sender's document stays as it was.
    auto r = korvo::copyToPartner(conn, state, PartnerDocKind::Statement, keyList, gone);
    EXPECT_FALSE(r.done);
    // The state and the receiver are set as part of the send, so they must return to their old
    // values when the partner cannot be reached.
    EXPECT_EQ(sender(), (QList<QStringList>{{u"3"_s, u"-"_s}}));
    // A failed send has to end its transaction, or its locks would stay and the next send on this
    // connection would run inside it.
    EXPECT_FALSE(conn.inTransaction());

    // A state the server does not send with sends nothing.
    r = korvo::copyToPartner(
        conn, state, PartnerDocKind::Statement, keyList, b,
        korvo::SendChoice{.state = u"9"_s, .resend = false, .site = {}, .userId = {}, .date = {}});
    // State "9" is refused with a reason even though receiver b can be reached, and the next check
    // shows that nothing got to the partner.
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_EQ(m2.value(u"select count(*) from supmast where site_member_mid = $1"_s, {a}), u"0"_s);

    // Copied: state and copy both stand, and the copy carries the new state.
    r = korvo::copyToPartner(conn, state, PartnerDocKind::Statement, keyList, b);
    ASSERT_TRUE(r.done) << qPrintable(r.reason);
    // Without an explicit choice the send moves state "3" to "1" and enters b as receiver. The
    // partner's row shows the same pair, so the copy was taken after the change and not before it.
    EXPECT_EQ(sender(), (QList<QStringList>{{u"1"_s, b}}));
    EXPECT_EQ(m2.query(u"select smchk, smmid from supmast where site_member_mid = $1"_s, {a}),
              (QList<QStringList>{{u"1"_s, b}}));
}

// The receiving end checks what a peer hands it, whatever the sending server did.
TEST_F(PartnerCopy, TheReceiverWritesOnlyWhatTheDocumentAddresses)
{
    writeStatement(a);
    const QString host = net().member2Domain;
    // Builds the document with the gathering function on the sender's server and adds the name of
    // the receiving server. The cases below then change one detail each, which a normal send would
    // not do.
    const QString doc =
        m1.value(u"select (korvo_copy_gather($1, 'statement', array['S2','20261210','0001'], $2) "
                 "|| jsonb_build_object('host', $3::text))::text"_s,
                 {a, b, host});
    // An empty document would make every case below fail for the wrong reason.
    ASSERT_FALSE(doc.isEmpty()) << qPrintable(m1.error());
    // The other server's call comes in under the peer login.
    korvo::test::PgSession peer(net().member2, korvo::test::peerSettings());
    ASSERT_TRUE(peer.ok()) << qPrintable(peer.error());
    // A row of b's own that the partner keeps must not change.
    ASSERT_TRUE(m2.exec(
        u"insert into meitem(member_mid, stitem_stcode, stname) values ($1, 'M1', '내 자재')"_s,
        {b}));

    struct Case
    {
        const char *what;
        QString change;
        const char *error;
    };
    // Each change is an SQL expression over the document d, with $1 for the receiver b and $2 for
    // a member the document does not belong to. They cover the address, the server, and rows or
    // keys that do not fit the document.
    const Case cases[] = {
        {"addressed to another member", u"jsonb_set(d, '{partner}', to_jsonb($2::text))"_s,
         "not addressed"},
        {"the partner is not served here", u"jsonb_set(d, '{host}', '\"korvo-m1\"')"_s,
         "not served"},
        {"a material of the partner's",
         u"jsonb_set(d, '{rows,meitem,0,member_mid}', to_jsonb($1::text))"_s,
         "outside the document"},
        {"the partner's member row", u"jsonb_set(d, '{rows,member,0,mid}', to_jsonb($1::text))"_s,
         "outside the document"},
        {"a line of another document",
         u"jsonb_set(d, '{rows,supdetail,1,supmast_smno}', '\"0002\"')"_s, "outside the document"},
        {"a header with another key", u"jsonb_set(d, '{head,smno}', '\"0002\"')"_s,
         "outside the document"},
        {"a warehouse the document does not name",
         u"jsonb_set(d, '{rows,site,0,scode}', '\"$$$$\"')"_s, "outside the document"},
    };
    for (const Case &k : cases) {
        // The inner select mentions all three parameters with a type, because several changes use
        // neither $1 nor $2 and the server could not settle the type of an unused parameter.
        const QString sql =
            u"select korvo_peer_copy_receive(%1) from (select $3::jsonb as d, $1::text, $2::text) x"_s
                .arg(k.change);
        EXPECT_FALSE(peer.exec(sql, {b, u"zz"_s, doc})) << k.what;
        EXPECT_TRUE(peer.error().contains(QString::fromUtf8(k.error)))
            << k.what << ": " << qPrintable(peer.error());
        // The sender's member row is not on m2 before the final call, so a count of 0 shows that a
        // refused document leaves nothing half written.
        EXPECT_EQ(m2.value(u"select count(*) from member where mid = $1"_s, {a}), u"0"_s) << k.what;
        // The partner's own material M1 has the same code as one in the document, but belongs to
        // b, so its name must survive each attempt.
        EXPECT_EQ(m2.value(u"select stname from meitem where member_mid = $1"_s, {b}), u"내 자재"_s)
            << k.what;
    }
    // Unchanged, the same document is taken.
    EXPECT_TRUE(peer.exec(u"select korvo_peer_copy_receive($1::jsonb)"_s, {doc}))
        << qPrintable(peer.error());
    // The unchanged document brings its three lines, which shows that the refusals came from the
    // changes and not from the document itself.
    EXPECT_EQ(m2.value(u"select count(*) from supdetail where supmast_site_member_mid = $1"_s, {a}),
              u"3"_s);
}

// Orders, requests for quotation and tax invoices go through the same engine.
TEST_F(PartnerCopy, OrdersRequestsAndTaxInvoicesArrive)
{
    // One kind of document with the SQL that creates it at the sender, the places to compare, and
    // the codes expected at the partner.
    struct Kind
    {
        PartnerDocKind kind;
        QStringList key;
        QStringList setup;   // SQL with $1 = a, $2 = b
        QString header, headerWhere, lines, linesWhere;
        QString materials;   // stitem_stcode list that arrives
        QString sites;       // scode list that arrives
    };
    // The order's two lines use M1 and M2, so both materials arrive. The request has three lines
    // that all use M3, which arrives once. The invoice lines name M1, yet no material is expected:
    // the aggregate over no rows is null, written here as QString(). An invoice key has a fourth
    // part, its kind.
    const Kind kinds[] = {
        {PartnerDocKind::PurchaseOrder,
         {u"S2"_s, u"20261212"_s, u"0003"_s},
         {u"insert into ordmast(site_member_mid, site_scode, omdate, omno, omccode, ommid, omchk, omkumk, omvat, omtkumk, senddate)"
          " values ($1, 'S2', '20261212', '0003', 'C1', $2, '3', 150, 15, 165, '20261212')"_s,
          u"insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate, ordmast_omno, odsno,"
          " stitem_stcode, odicode, odqty, odupr, odkumk, odndate)"
          " select $1, 'S2', '20261212', '0003', g, 'M' || g, 'I1', g, 50, 50 * g, '20261231'"
          " from generate_series(1, 2) g where $2::text is not null"_s},
         u"ordmast"_s,
         u"site_member_mid = $1"_s,
         u"orddetail"_s,
         u"ordmast_site_member_mid = $1"_s,
         u"M1,M2"_s,
         u"S2"_s},
        {PartnerDocKind::Quotation,
         {u"S2"_s, u"20261213"_s, u"0004"_s},
         {u"insert into favmast(member_mid, fmscode, fmdate, fmno, fmchk, fmtitle)"
          " values ($1, 'S2', '20261213', '0004', '1', '철근 견적 의뢰') returning $2::text"_s,
          u"insert into favdetail(favmast_member_mid, favmast_fmscode, favmast_fmdate, favmast_fmno, fdsno,"
          " stitem_stcode, fdicode, fdqty) select $1, 'S2', '20261213', '0004', g, 'M3', 'I2', g"
          " from generate_series(1, 3) g where $2::text is not null"_s,
          u"insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk)"
          " values ($1, 'S2', '20261213', '0004', 'C1', $2, '1'), ($1, 'S2', '20261213', '0004', 'C9', 'OTHER', '1')"_s},
         u"favmast"_s,
         u"member_mid = $1"_s,
         u"favdetail"_s,
         u"favmast_member_mid = $1"_s,
         u"M3"_s,
         u"S2"_s},
        {PartnerDocKind::TaxInvoice,
         {u"$$$$"_s, u"20261214"_s, u"0005"_s, u"1"_s},
         {u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmcmid, tmcchk, tmkumk)"
          " values ($1, '$$$$', '20261214', '0005', '1', 'C1', $2, '3', 700)"_s,
          u"insert into taxdetail(taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,"
          " taxmast_tmkind, tdsno, stitem_stcode, tdqty, tdupr, tdkumk)"
          " select $1, '$$$$', '20261214', '0005', '1', g, 'M1', 1, 350, 350"
          " from generate_series(1, 2) g where $2::text is not null"_s},
         u"taxmast"_s,
         u"member_mid = $1"_s,
         u"taxdetail"_s,
         u"taxmast_member_mid = $1"_s,
         QString(),
         u"$$$$"_s},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(qPrintable(k.header));
        // Every statement gets both members as parameters. One with no use for b still mentions
        // $2, in a condition that holds or in a returning clause, so that the server can settle
        // its type.
        for (const QString &sql : k.setup)
            ASSERT_TRUE(m1.exec(sql, {a, b})) << qPrintable(m1.error());
        const auto r = korvo::copyToPartner(conn, state, k.kind, k.key, b);
        ASSERT_TRUE(r.done) << qPrintable(r.reason);
        EXPECT_TRUE(r.copied);
        // Both sides are read after the send, so whatever the send changed in the sender's header
        // must appear in the copy too.
        EXPECT_EQ(rowsOf(m2, k.header, k.headerWhere, a), rowsOf(m1, k.header, k.headerWhere, a));
        EXPECT_EQ(rowsOf(m2, k.lines, k.linesWhere, a), rowsOf(m1, k.lines, k.linesWhere, a));
        // Rules out that the comparison above matched two empty lists.
        EXPECT_NE(rowsOf(m2, k.lines, k.linesWhere, a), u"[]"_s);
        EXPECT_EQ(
            m2.value(
                u"select string_agg(stitem_stcode, ',' order by stitem_stcode) from meitem where member_mid = $1"_s,
                {a}),
            k.materials);
        // The warehouse in the document's key arrives and no other, including the $$$$ row that
        // the invoice uses.
        EXPECT_EQ(
            m2.value(
                u"select string_agg(scode, ',' order by scode) from site where member_mid = $1"_s,
                {a}),
            k.sites);
        // A customer row that arrived twice would read C1,C1 here.
        EXPECT_EQ(m2.value(u"select string_agg(ccode, ',') from customer where member_mid = $1"_s,
                           {a}),
                  u"C1"_s);
        // Each kind starts again from an empty partner.
        for (const QString &t : {u"meitem"_s, u"site"_s, u"item"_s, u"customer"_s})
            ASSERT_TRUE(m2.exec(u"delete from %1 where member_mid = $1"_s.arg(t), {a}));
    }
    // The request carries only the partner's own recipient row.
    EXPECT_EQ(m2.query(u"select aeccode, aetmid from assest where aefmid = $1"_s, {a}),
              (QList<QStringList>{{u"C1"_s, b}}));
}
