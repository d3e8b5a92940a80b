// A send is one server call that claims the document, checks and sets its state and copies it:
// a second send of one document (from another PC at its worst moment, after the first, after the
// partner confirmed), or one to a busy partner, is answered with its own code and the send
// dialogs' Korean text, and leaves both servers as they were. The copy lands at the partner only
// when its header equals its lines there, and the statement history is held to the same rule.
#include "app/messages/senddialog.h"
#include "tests/support/partnercopy_fixture.h"

#include <thread>

namespace korvo::test {
namespace {

struct SendKind
{
    PartnerDocKind kind;
    QString name;        // the server's name of the kind
    QStringList key;     // without the member
    QStringList setup;   // SQL with $1 = a, $2 = b: a written document, header equal to lines
    QString state;       // SQL with $1 = a: the sender's state of the document
    QString setState;    // SQL with $1 = a, $2 = the state
    QString copies;      // SQL with $1 = a: the partner's copies of the document
    QString raise;       // SQL with $1 = a, $2 = an amount: the header raised by it
    QStringList clear;   // SQL with $1 = a: the document gone (lines, then header)
};

const QList<SendKind> &sendKinds()
{
    static const QList<SendKind> all = {
        {PartnerDocKind::PurchaseOrder,
         u"order"_s,
         {u"S2"_s, u"20261212"_s, u"0003"_s},
         {u"insert into ordmast(site_member_mid, site_scode, omdate, omno, omccode, ommid, omchk,"
          " omkumk, omvat, omtkumk) values ($1, 'S2', '20261212', '0003', 'C1', $2, '3', 150, 15, 165)"_s,
          u"insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,"
          " ordmast_omno, odsno, stitem_stcode, odicode, odqty, odupr, odkumk)"
          " select $1, 'S2', '20261212', '0003', g, 'M' || g, 'I1', g, 50, 50 * g"
          " from generate_series(1, 2) g where $2::text is not null"_s},
         u"select omchk from ordmast where site_member_mid = $1"_s,
         u"update ordmast set omchk = $2 where site_member_mid = $1"_s,
         u"select count(*) from ordmast where site_member_mid = $1"_s,
         u"update ordmast set omkumk = omkumk + $2::numeric, omvat = omvat + $2::numeric / 10,"
         " omtkumk = omtkumk + $2::numeric * 1.1 where site_member_mid = $1"_s,
         {u"delete from orddetail where ordmast_site_member_mid = $1"_s,
          u"delete from ordmast where site_member_mid = $1"_s}},
        {PartnerDocKind::Statement,
         u"statement"_s,
         {u"S2"_s, u"20261210"_s, u"0001"_s},
         {u"insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, smchk,"
          " smkumk, smvat, smtkumk) values ($1, 'S2', '20261210', '0001', 'C1', $2, '3', 300, 30, 330)"_s,
          u"insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
          " supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk)"
          " select $1, 'S2', '20261210', '0001', g, g, 'M' || g, 'I1', g, 100, 100 * g"
          " from generate_series(1, 2) g where $2::text is not null"_s},
         u"select smchk from supmast where site_member_mid = $1"_s,
         u"update supmast set smchk = $2 where site_member_mid = $1"_s,
         u"select count(*) from supmast where site_member_mid = $1"_s,
         u"update supmast set smkumk = smkumk + $2::numeric, smvat = smvat + $2::numeric / 10,"
         " smtkumk = smtkumk + $2::numeric * 1.1 where site_member_mid = $1"_s,
         {u"delete from supdetail where supmast_site_member_mid = $1"_s,
          u"delete from supmast where site_member_mid = $1"_s}},
        {PartnerDocKind::Estimate,
         u"estimate"_s,
         {u"20261211"_s, u"0002"_s},
         {u"insert into estmast(member_mid, emdate, emno, emccode, emfmid, emchk, emtitle, emkumk,"
          " emvat, emtkumk) values ($1, '20261211', '0002', 'C1', $2, '3', '견적', 60, 6, 66)"_s,
          u"insert into estdetail(estmast_member_mid, estmast_emdate, estmast_emno, edsno, edseq,"
          " stitem_stcode, edicode, edqty, edupr, edkumk)"
          " select $1, '20261211', '0002', g, g, 'M' || g, 'I1', g, 20, 20 * g"
          " from generate_series(1, 2) g where $2::text is not null"_s},
         u"select emchk from estmast where member_mid = $1"_s,
         u"update estmast set emchk = $2 where member_mid = $1"_s,
         u"select count(*) from estmast where member_mid = $1"_s,
         u"update estmast set emkumk = emkumk + $2::numeric, emvat = emvat + $2::numeric / 10,"
         " emtkumk = emtkumk + $2::numeric * 1.1 where member_mid = $1"_s,
         {u"delete from estdetail where estmast_member_mid = $1"_s,
          u"delete from estmast where member_mid = $1"_s}},
        {PartnerDocKind::TaxInvoice,
         u"taxinvoice"_s,
         {u"$$$$"_s, u"20261214"_s, u"0005"_s, u"1"_s},
         {u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmcmid, tmcchk,"
          " tmkumk, tmvat, tmtkumk) values ($1, '$$$$', '20261214', '0005', '1', 'C1', $2, '3', 700, 70, 770)"_s,
          u"insert into taxdetail(taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,"
          " taxmast_tmkind, tdsno, stitem_stcode, tdqty, tdupr, tdkumk, tdvat)"
          " select $1, '$$$$', '20261214', '0005', '1', g, 'M1', 1, 350, 350, 35"
          " from generate_series(1, 2) g where $2::text is not null"_s},
         u"select tmcchk from taxmast where member_mid = $1"_s,
         u"update taxmast set tmcchk = $2 where member_mid = $1"_s,
         u"select count(*) from taxmast where member_mid = $1"_s,
         u"update taxmast set tmkumk = tmkumk + $2::numeric, tmvat = tmvat + $2::numeric / 10,"
         " tmtkumk = tmtkumk + $2::numeric * 1.1 where member_mid = $1"_s,
         {u"delete from taxdetail where taxmast_member_mid = $1"_s,
          u"delete from taxmast where member_mid = $1"_s}},
    };
    return all;
}

// How the second send meets the document.
enum class Second { AtOnce, AfterTheFirst, AfterConfirmed, PartnerBusy };

struct SendCase
{
    const char *name;
    Second second;
    CopyFailure failure;   // what the second send is answered
    QString text;          // what the send dialog then says
    QString state;         // the sender's state afterwards
    QString copies;        // the partner's copies afterwards
};

class PartnerSend : public PartnerCopyFixture
{
protected:
    QString sendSql() const { return u"select code from korvo_doc_send($1, $2::jsonb, $3)"_s; }
    // 수정 of a's statement as the member writes it: the history in one unit, its header
    // raised by `raise` before the commit.
    bool writeHistory(PgSession &asA, const QString &raise)
    {
        return asA.exec(u"begin"_s)
               && asA.exec(u"insert into sup2mast select *, 'kim', localtimestamp from supmast "
                           "where site_member_mid = $1"_s,
                           {a})
               && asA.exec(u"insert into sup2detail select *, 'kim', localtimestamp from supdetail "
                           "where supmast_site_member_mid = $1"_s,
                           {a})
               && asA.exec(u"update sup2mast set smkumk = smkumk + $2::numeric "
                           "where site_member_mid = $1"_s,
                           {a, raise})
               && asA.exec(u"commit"_s);
    }
    static QString keyJson(const QStringList &key)
    {
        return u"[\""_s + key.join(u"\",\""_s) + u"\"]"_s;
    }
};

TEST_F(PartnerSend, ASecondSendIsAnsweredWithItsCodeAndText)
{
    const QList<SendCase> cases = {
        {"another PC's send stands prepared", Second::AtOnce, CopyFailure::Sending, kSendSending,
         u"3"_s, u"0"_s},
        {"the first send is done", Second::AfterTheFirst, CopyFailure::Sent, kSendAlready, u"1"_s,
         u"1"_s},
        {"the partner confirmed it", Second::AfterConfirmed, CopyFailure::Confirmed, kSendConfirmed,
         u"0"_s, u"1"_s},
        {"the partner's server is busy with the document", Second::PartnerBusy, CopyFailure::Busy,
         kSendBusy, u"3"_s, u"0"_s},
    };
    const ServerSettings login = memberLogin(a, net().member1);
    for (const SendKind &k : sendKinds()) {
        for (const SendCase &c : cases) {
            SCOPED_TRACE(qPrintable(k.name + u": "_s + QString::fromLatin1(c.name)));
            for (const QString &sql : k.setup)
                ASSERT_TRUE(m1.exec(sql, {a, b})) << qPrintable(m1.error());

            PartnerCopyResult second;
            switch (c.second) {
            case Second::AtOnce: {
                // The first send stands with its part prepared at the partner, the state set and
                // the unit open: the worst moment for a second one.
                PgSession held(net().member1, login);
                ASSERT_TRUE(
                    held.exec(u"select set_config('korvo.test_hold', 'prepared', false)"_s));
                std::thread first([&] {
                    held.exec(u"begin"_s);
                    held.value(sendSql(), {k.name, keyJson(k.key), b});
                });
                const bool arrived = waitAtHold(m1, login.user, u"prepared"_s);
                if (arrived)
                    second = copyToPartner(conn, state, k.kind, k.key, b);
                const bool ended = endSessionAtHold(m1, login.user);
                first.join();
                m1.exec(u"select korvo_xfer_settle()"_s);
                ASSERT_TRUE(arrived && ended) << "the first send never stood at the hook";
                break;
            }
            case Second::AfterTheFirst:
            case Second::AfterConfirmed: {
                const PartnerCopyResult first = copyToPartner(conn, state, k.kind, k.key, b);
                ASSERT_TRUE(first.done) << qPrintable(first.reason);
                if (c.second == Second::AfterConfirmed) {
                    ASSERT_TRUE(m1.exec(k.setState, {a, u"0"_s}));
                }
                second = copyToPartner(conn, state, k.kind, k.key, b);
                break;
            }
            case Second::PartnerBusy: {
                // An undecided copy of the document holds it at the partner's server.
                PgSession busy(net().member2);
                ASSERT_TRUE(busy.exec(u"begin"_s));
                ASSERT_EQ(busy.value(u"select korvo_lock_try('copy', $1 || '/' || $2 || ':' "
                                     "|| $3::jsonb::text)::text"_s,
                                     {a, k.name, keyJson(k.key)}),
                          u"true"_s)
                    << qPrintable(busy.error());
                second = copyToPartner(conn, state, k.kind, k.key, b);
                ASSERT_TRUE(busy.exec(u"rollback"_s));
                break;
            }
            }
            EXPECT_FALSE(second.done);
            EXPECT_EQ(second.failure, c.failure) << qPrintable(second.reason);
            EXPECT_EQ(sendFailureText(second, kSendNotReached), c.text);
            EXPECT_EQ(m1.value(k.state, {a}), c.state);
            EXPECT_EQ(m2.value(k.copies, {a}), c.copies);

            // The next case starts from a written document and an empty partner.
            for (const QString &sql : k.clear) {
                ASSERT_TRUE(m1.exec(sql, {a})) << qPrintable(m1.error());
                ASSERT_TRUE(m2.exec(sql, {a})) << qPrintable(m2.error());
            }
        }
    }
}

// A sent statement goes again only under modification (its history row exists): the resend
// sets the state again, notes itself on the header and on the history, and replaces the copy.
TEST_F(PartnerSend, AStatementIsSentAgainOnlyUnderModification)
{
    const SendKind &k = sendKinds()[1];
    for (const QString &sql : k.setup)
        ASSERT_TRUE(m1.exec(sql, {a, b})) << qPrintable(m1.error());
    ASSERT_TRUE(copyToPartner(conn, state, k.kind, k.key, b).done);
    const SendChoice resend{
        .state = u"5"_s, .resend = true, .site = {}, .userId = u"kim"_s, .date = u"20261210"_s};
    PartnerCopyResult r = copyToPartner(conn, state, k.kind, k.key, b, resend);
    EXPECT_EQ(r.failure, CopyFailure::Sent) << qPrintable(r.reason);

    // 수정: the history row, then the lines change.
    PgSession asA(net().member1, memberLogin(a, net().member1));
    ASSERT_TRUE(writeHistory(asA, u"0"_s)) << qPrintable(asA.error());
    r = copyToPartner(conn, state, k.kind, k.key, b, resend);
    ASSERT_TRUE(r.done) << qPrintable(r.reason);
    EXPECT_EQ(m1.value(k.state, {a}), u"5"_s);
    EXPECT_TRUE(m1.value(u"select smrefer from supmast where site_member_mid = $1"_s, {a})
                    .startsWith(u"재전송 kim 20261210 "_s));
    EXPECT_TRUE(m1.value(u"select smrefer from sup2mast where site_member_mid = $1"_s, {a})
                    .contains(u"재발송 kim 20261210 "_s));
    EXPECT_EQ(m2.value(u"select smchk from supmast where site_member_mid = $1"_s, {a}), u"5"_s);

    // Confirmed, it goes no more.
    ASSERT_TRUE(m1.exec(k.setState, {a, u"0"_s}));
    r = copyToPartner(conn, state, k.kind, k.key, b, resend);
    EXPECT_EQ(r.failure, CopyFailure::Confirmed) << qPrintable(r.reason);
}

// The copy is checked where it lands: a sender that raises its header in its own unit, sends,
// and puts the header back before it commits gets its copy refused, and nothing lands.
TEST_F(PartnerSend, TheReceiverRefusesACopyWhoseHeaderDisagreesWithItsLines)
{
    PgSession asA(net().member1, memberLogin(a, net().member1));
    for (const SendKind &k : sendKinds()) {
        SCOPED_TRACE(qPrintable(k.name));
        for (const QString &sql : k.setup)
            ASSERT_TRUE(m1.exec(sql, {a, b})) << qPrintable(m1.error());
        ASSERT_TRUE(asA.exec(u"begin"_s));
        ASSERT_TRUE(asA.exec(k.raise, {a, u"1000000"_s})) << qPrintable(asA.error());
        EXPECT_EQ(asA.value(u"select code from korvo_doc_send($1, $2::jsonb, $3)"_s,
                            {k.name, keyJson(k.key), b}),
                  u"totals"_s)
            << qPrintable(asA.error());
        ASSERT_TRUE(asA.exec(k.raise, {a, u"-1000000"_s})) << qPrintable(asA.error());
        ASSERT_TRUE(asA.exec(u"commit"_s)) << qPrintable(asA.error());
        m1.exec(u"select korvo_xfer_settle()"_s);
        EXPECT_EQ(m2.value(k.copies, {a}), u"0"_s);
        EXPECT_EQ(m1.value(k.state, {a}), u"3"_s);
        // The dialog's text for it.
        PartnerCopyResult refused{false, false, {}, CopyFailure::Totals};
        EXPECT_EQ(sendFailureText(refused, kSendNotReached), kSendTotals);
    }
}

// The statement history is held to the statement's rule: its header equals its lines.
TEST_F(PartnerSend, TheStatementHistoryEqualsItsLines)
{
    const SendKind &k = sendKinds()[1];
    for (const QString &sql : k.setup)
        ASSERT_TRUE(m1.exec(sql, {a, b})) << qPrintable(m1.error());
    PgSession asA(net().member1, memberLogin(a, net().member1));
    EXPECT_FALSE(writeHistory(asA, u"1"_s));
    EXPECT_TRUE(asA.error().contains(u"korvo_totals"_s)) << qPrintable(asA.error());
    asA.exec(u"rollback"_s);
    EXPECT_EQ(m1.value(u"select count(*) from sup2mast where site_member_mid = $1"_s, {a}), u"0"_s);
    ASSERT_TRUE(writeHistory(asA, u"0"_s)) << qPrintable(asA.error());
    EXPECT_EQ(m1.value(u"select count(*) from sup2detail where supmast_site_member_mid = $1"_s,
                       {a}),
              u"2"_s);
    // A line changed under 수정 without the header is refused too.
    EXPECT_FALSE(asA.exec(u"update sup2detail set sdkumk = sdkumk + 1 where "
                          "supmast_site_member_mid = $1 and sdsno = 1"_s,
                          {a}));
}

}   // namespace
}   // namespace korvo::test
