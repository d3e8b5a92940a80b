// Reading a document a partner sent: the lines with the sender's names, the sender's warehouse
// and sub-contract names and the line photos, for the member the document is addressed to and
// nobody else; on the sender's server and, after the copy, on the receiver's.
#include "tests/exchange/received_fixture.h"

using korvo::PartnerDocKind;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::ReceivedFixture;

namespace {

const QString kOrderLines =
    u"select sno, seq, stitem_stcode, stname, stsize, stunit, icode, iname, qty, upr, kumk, "
    "remark, stknown, iknown from korvo_received_lines('order', $1, 'S2', '20261210', '0001')"_s;

class Received : public ReceivedFixture
{
};

TEST_F(Received, OrderLinesCarryTheSendersNamesAndMarkWhatIsUnknown)
{
    writeOrder(c);
    // The sender's materials and cost items themselves stay hidden from c.
    EXPECT_EQ(asCRows(u"select count(*) from meitem where member_mid = $1"_s, {a}), u"0"_s);
    EXPECT_EQ(asCRows(u"select count(*) from item where member_mid = $1"_s, {a}), u"0"_s);
    EXPECT_EQ(asCRows(kOrderLines, {a}),
              u"1|1|M1|철근 1|D1|EA|I1|자재비|2.5|1000|2500|O'Neil \"A\"|t|t\n"
              "2|7|M2|철근 2|D2|EA|I2|운반비|1|1500|1500|-|t|t\n"
              "3|3|M9|-|-|-|I9|-|2|1000|2000|-|f|f"_s);
}

TEST_F(Received, PricesReadZeroWhenSentWithoutPrices)
{
    for (const QString &state : {u"5"_s, u"6"_s}) {
        SCOPED_TRACE(state.toStdString());
        writeOrder(c, state);
        EXPECT_EQ(asCRows(u"select string_agg(qty || ':' || upr || ':' || kumk, ',' "
                          "order by sno) from korvo_received_lines('order', $1, 'S2', "
                          "'20261210', '0001')"_s,
                          {a}),
                  u"2.5:0:0,1:0:0,2:0:0"_s);
        m1.exec(u"delete from orddetail where ordmast_site_member_mid = $1"_s, {a});
        m1.exec(u"delete from ordmast where site_member_mid = $1"_s, {a});
        m1.exec(u"delete from itemphoto where member_mid = $1"_s, {a});
    }
}

// Not addressed to c (to b, a draft, or not yet sent): nothing at all.
TEST_F(Received, NothingOfADocumentNotAddressedToTheMember)
{
    const QString count = u"select (select count(*) from korvo_received_lines('order', $1, "
                          "'S2', '20261210', '0001')) || '/' || (select count(*) from "
                          "korvo_received_names('order', $1, 'S2', '20261210', '0001')) || '/' || "
                          "coalesce(length(korvo_received_photo('order', $1, 'S2', '20261210', "
                          "'0001', 1)), 0)"_s;
    writeOrder(b);
    EXPECT_EQ(asCRows(count, {a}), u"0/0/0"_s);
    for (const char *state : {"3", "4"}) {
        ASSERT_TRUE(
            m1.exec(u"update ordmast set ommid = $2, omchk = $3 where site_member_mid = $1"_s,
                    {a, c, QString::fromLatin1(state)}));
        EXPECT_EQ(asCRows(count, {a}), u"0/0/0"_s) << state;
    }
    ASSERT_TRUE(m1.exec(u"update ordmast set omchk = '1' where site_member_mid = $1"_s, {a}));
    EXPECT_EQ(asCRows(count, {a}), u"3/1/4"_s);
}

TEST_F(Received, StatementLines)
{
    writeStatement(a, u"1"_s);   // addressed to b; c gets its own below
    ASSERT_TRUE(m1.exec(u"update supmast set smmid = $2 where site_member_mid = $1"_s, {a, c}));
    const QString lines = u"select string_agg(concat_ws(':', sno, stitem_stcode, stname, iname, "
                          "qty, upr, kumk, stknown), ',' order by sno) from "
                          "korvo_received_lines('statement', $1, 'S2', '20261210', '0001')"_s;
    EXPECT_EQ(asCRows(lines, {a}),
              u"1:M2:철근 2:운반비:1:1000:1000:t,2:M3:철근 3:자재비:2:1000:2000:t,"
              "3:M1:철근 1:운반비:3:1000:3000:t"_s);
    ASSERT_TRUE(m1.exec(u"update supmast set smchk = '5' where site_member_mid = $1"_s, {a}));
    EXPECT_EQ(asCRows(u"select sum(upr) + sum(kumk) from korvo_received_lines('statement', $1, "
                      "'S2', '20261210', '0001')"_s,
                      {a}),
              u"0"_s);
    ASSERT_TRUE(m1.exec(u"update supmast set smchk = '3' where site_member_mid = $1"_s, {a}));
    EXPECT_EQ(asCRows(lines, {a}), u"-"_s);
}

TEST_F(Received, RequestLinesNamesAndPhoto)
{
    writeRequest(c);
    EXPECT_EQ(asCRows(u"select sno, stname, stsize, icode, iname, qty, upr, udate, stknown, "
                      "iknown from korvo_received_lines('quotation', $1, 'S2', '20261210', "
                      "'0001')"_s,
                      {a}),
              u"1|철근 1|D1|I1|자재비|5|-|20261220|t|t\n2|-|-|-|-|6|-|20261221|f|t"_s);
    EXPECT_EQ(asCRows(u"select sname, suname from korvo_received_names('quotation', $1, 'S2', "
                      "'20261210', '0001')"_s,
                      {a}),
              u"둘째창고|골조공사"_s);
    EXPECT_EQ(asCRows(u"select encode(korvo_received_photo('quotation', $1, 'S2', '20261210', "
                      "'0001', 1), 'hex')"_s,
                      {a}),
              u"ffd8ff07"_s);
    // A recipient row not delivered ("3") opens nothing.
    ASSERT_TRUE(m1.exec(u"update assest set aechk = '3' where aefmid = $1"_s, {a}));
    EXPECT_EQ(asCRows(u"select count(*) from korvo_received_lines('quotation', $1, 'S2', "
                      "'20261210', '0001')"_s,
                      {a}),
              u"0"_s);
}

TEST_F(Received, OrderNamesAndPhoto)
{
    writeOrder(c);
    EXPECT_EQ(asCRows(u"select sname, sbasis, suname from korvo_received_names('order', $1, 'S2', "
                      "'20261210', '0001')"_s,
                      {a}),
              u"둘째창고|-|골조공사"_s);
    EXPECT_EQ(
        asCRows(u"select encode(korvo_received_photo('order', $1, 'S2', '20261210', '0001', "
                "1), 'hex'), korvo_received_photo('order', $1, 'S2', '20261210', '0001', 2)"_s,
                {a}),
        u"ffd8ff01|-"_s);
    // The sender's sub-contract row itself stays hidden.
    EXPECT_EQ(asCRows(u"select count(*) from subconst where site_member_mid = $1"_s, {a}), u"0"_s);
}

// The names of a whole list in one call: one row for each key addressed to c (a key given twice
// once), the same names as the call for that one key, and nothing for a key of another day,
// warehouse or sender, nor for a draft.
TEST_F(Received, NamesOfAListAreThoseOfEachDocument)
{
    writeOrder(c);
    writeRequest(c);
    ASSERT_TRUE(m1.exec(uR"(
        insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode, smmid, smchk)
        values ($1, 'S2', '20261210', '0001', 'SU1', 'C1', $2, '1'),
               ($1, 'S2', '20261211', '0001', null, 'C1', $2, '1'),
               ($1, 'S2', '20261212', '0001', 'SU1', 'C1', $2, '3'))"_s,
                        {a, c}))
        << qPrintable(m1.error());
    const QString many =
        u"select ymd, no, sname, sbasis, suname from korvo_received_names_of($2, "
        "array[$1, $1, $1, $1, $1, 'nobody'], array['S2', 'S2', 'S2', 'S2', 'S9', 'S2'], "
        "array['20261210', '20261210', '20261211', '20261212', '20261210', '20261210'], "
        "array['0001', '0001', '0001', '0001', '0001', '0001']) order by ymd"_s;
    const QString one = u"select '20261210', '0001', sname, sbasis, suname from "
                        "korvo_received_names($2, $1, 'S2', '20261210', '0001')"_s;
    struct Case
    {
        QString kind;
        QString rows;
    };
    for (const Case &t : {Case{u"order"_s, u"20261210|0001|둘째창고|-|골조공사"_s},
                          Case{u"quotation"_s, u"20261210|0001|둘째창고|-|골조공사"_s},
                          // a statement without sub-contract, and a draft that is left out
                          Case{u"statement"_s, u"20261210|0001|둘째창고|-|골조공사\n"
                                               "20261211|0001|둘째창고|-|-"_s}}) {
        SCOPED_TRACE(t.kind.toStdString());
        EXPECT_EQ(asCRows(many, {a, t.kind}), t.rows);
        EXPECT_EQ(asCRows(one, {a, t.kind}), t.rows.section(u'\n', 0, 0));
    }
    // The statement and quotation inboxes list what is waiting ("1") with the same names.
    EXPECT_EQ(asCRows(u"select smdate, smno, sname, sbasis from korvo_statement_inbox() "
                      "where site_member_mid = $1 order by smdate"_s,
                      {a}),
              u"20261210|0001|둘째창고|-\n20261211|0001|둘째창고|-"_s);
    EXPECT_EQ(asCRows(u"select aedate, aeno, sname, suname, fmsucode from korvo_quotation_inbox() "
                      "where aefmid = $1"_s,
                      {a}),
              u"20261210|0001|둘째창고|골조공사|SU1"_s);
    EXPECT_EQ(asCRows(u"select count(*) from korvo_received_names_of('other', array[$1], "
                      "array['S2'], array['20261210'], array['0001'])"_s,
                      {a})
                  .left(5),
              u"error"_s);
}

// The statement and quotation inboxes list only what waits for the member: state "1", and for
// a request no open estimate of the member answering it; each row with its sender's company
// name, newest first. Rows waiting for another receiver, drafts and answered requests stay out.
TEST_F(Received, InboxesListWhatWaitsNewestFirst)
{
    ASSERT_TRUE(m1.exec(uR"(
        insert into supmast(site_member_mid, site_scode, smdate, smno, smsucode, smccode, smmid, smchk)
        values ($1, 'S2', '20261210', '0001', 'SU1', 'C1', $2, '1'),
               ($1, 'S1', '20261210', '0002', null, 'C1', $2, '1'),
               ($1, 'S2', '20261211', '0001', null, 'C1', $2, '1'),
               ($1, 'S2', '20261212', '0001', null, 'C1', $3, '1'),
               ($1, 'S2', '20261213', '0001', null, 'C1', $2, '3'))"_s,
                        {a, c, b}))
        << qPrintable(m1.error());
    EXPECT_EQ(asCRows(u"select smdate, site_scode, smno, ename is not null "
                      "from korvo_statement_inbox() where site_member_mid = $1 "
                      "order by smdate desc, site_member_mid, site_scode, smno desc"_s,
                      {a}),
              u"20261211|S2|0001|t\n20261210|S1|0002|t\n20261210|S2|0001|t"_s);

    writeRequest(c);
    ASSERT_TRUE(m1.exec(uR"(
        insert into favmast(member_mid, fmscode, fmdate, fmno, fmsucode, fmtitle)
        values ($1, 'S2', '20261211', '0001', 'SU1', '답한 의뢰'),
               ($1, 'S2', '20261212', '0001', null, '새 의뢰'),
               ($1, 'S2', '20261213', '0001', null, '남의 의뢰'))"_s,
                        {a}))
        << qPrintable(m1.error());
    ASSERT_TRUE(m1.exec(uR"(
        insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk)
        values ($1, 'S2', '20261211', '0001', 'C1', $2, '1'),
               ($1, 'S2', '20261212', '0001', 'C1', $2, '1'),
               ($1, 'S2', '20261213', '0001', 'C1', $3, '1'))"_s,
                        {a, c, b}))
        << qPrintable(m1.error());
    // c's open estimate answering the request of the 11th.
    ASSERT_TRUE(m1.exec(uR"(
        insert into estmast(member_mid, emdate, emno, emfmid, emfscode, emfdate, emfno, emchk)
        values ($2, '20261214', '0001', $1, 'S2', '20261211', '0001', '0'))"_s,
                        {a, c}))
        << qPrintable(m1.error());
    EXPECT_EQ(asCRows(u"select aedate, aeno, ename is not null, fmsucode "
                      "from korvo_quotation_inbox() where aefmid = $1 "
                      "order by aedate desc, aeno, aescode, aefmid"_s,
                      {a}),
              u"20261212|0001|t|-\n20261210|0001|t|SU1"_s);
}

// An order sent to b on the other server carries its line photos; b reads it there.
TEST_F(Received, TheCopyOnTheOtherServerCarriesThePhotos)
{
    writeOrder(b);
    const auto r = sendOrderAs(b, u"1"_s);
    ASSERT_TRUE(r.done) << qPrintable(r.reason);
    korvo::Connection asB{korvo::test::gateSettings()};
    ASSERT_TRUE(korvo::test::openAsMember(asB, b, net().member2));
    auto photo = asB.query(u"select encode(korvo_received_photo('order', $1, 'S2', '20261210', "
                           "'0001', 1), 'hex'), (select count(*) from korvo_received_lines("
                           "'order', $1, 'S2', '20261210', '0001') where stknown)"_s,
                           {a});
    ASSERT_TRUE(photo) << qPrintable(photo.error().text());
    EXPECT_EQ(photo->text(0, 0), u"ffd8ff01"_s);
    EXPECT_EQ(photo->text(0, 1), u"2"_s);
    // Written anew and sent again after the photo changed: the copy's photo is replaced.
    writePhoto(u"11"_s, u"ffd8ff02"_s);
    ASSERT_TRUE(sendOrderAs(b, u"1"_s).done);
    EXPECT_EQ(m2.value(u"select string_agg(encode(ipphoto, 'hex'), ',') from itemphoto "
                       "where member_mid = $1"_s,
                       {a}),
              u"ffd8ff02"_s);
}

}   // namespace
