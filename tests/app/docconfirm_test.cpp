// Acting on a received document (korvo_doc_confirm): every kind and action with the sender on
// another server, on the same server and without a server on record; both rows and the answer.
// Repeats answer "already"; a unit rolled back leaves both sides as they were; another member's
// document and the far end's function are refused to a member.
#include "app/partners/crossserver.h"
#include "tests/support/partnercopy_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PartnerCopyFixture;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

const QString kNoServer = u"보낸 회사의 서버가 등록되어 있지 않습니다"_s;

// One action: the row it acts on (insert with $1 sender, $2 receiver, $3 state), the table and
// state column to read back, the state before and the state it sets.
struct Action
{
    QString kind, action, insert, table, senderCol, stateCol, from, to;
    bool withLines = false;   // the order carries a line
};

const QList<Action> &actions()
{
    static const QString order =
        u"insert into ordmast(site_member_mid, site_scode, omdate, omno, ommid, omchk)"
        " values ($1, 'S2', '20261210', '0001', $2, $3)"_s;
    static const QList<Action> all{
        {u"order"_s, u"confirm"_s, order, u"ordmast"_s, u"site_member_mid"_s, u"omchk"_s, u"1"_s,
         u"0"_s, true},
        {u"order"_s, u"confirm"_s, order, u"ordmast"_s, u"site_member_mid"_s, u"omchk"_s, u"5"_s,
         u"6"_s, true},
        {u"order"_s, u"confirm_empty"_s, order, u"ordmast"_s, u"site_member_mid"_s, u"omchk"_s,
         u"1"_s, u"0"_s},
        {u"order"_s, u"confirm_empty"_s, order, u"ordmast"_s, u"site_member_mid"_s, u"omchk"_s,
         u"5"_s, u"0"_s},
        {u"statement"_s, u"receive"_s,
         u"insert into supmast(site_member_mid, site_scode, smdate, smno, smmid, smchk)"
         " values ($1, 'S2', '20261210', '0001', $2, $3)"_s,
         u"supmast"_s, u"site_member_mid"_s, u"smchk"_s, u"1"_s, u"0"_s},
        {u"taxinvoice"_s, u"receive"_s,
         u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmcmid, tmcchk)"
         " values ($1, 'S2', '20261210', '0001', '1', $2, $3)"_s,
         u"taxmast"_s, u"member_mid"_s, u"tmcchk"_s, u"1"_s, u"0"_s},
        {u"quotation"_s, u"answer"_s,
         u"insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk)"
         " values ($1, 'S2', '20261210', '0001', 'C1', $2, $3)"_s,
         u"assest"_s, u"aefmid"_s, u"aechk"_s, u"1"_s, u"0"_s},
        {u"quotation"_s, u"decline"_s,
         u"insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk)"
         " values ($1, 'S2', '20261210', '0001', 'C1', $2, $3)"_s,
         u"assest"_s, u"aefmid"_s, u"aechk"_s, u"1"_s, u"2"_s},
    };
    return all;
}

struct Answer
{
    bool unitCommitted = false;
    QString done, already, state, reason;
    QString txid;   // of the unit at the session's server
    QString brief() const { return done + u"/"_s + already + u"/"_s + state; }
};

class DocConfirm : public PartnerCopyFixture
{
protected:
    // The session's member acts on the document of `sender` in one unit; `keep` false rolls
    // the unit back even when the action was done.
    static Answer confirm(korvo::Connection &c, const QString &kind, const QString &action,
                          const QString &sender, bool keep = true)
    {
        const QString key = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList({sender, u"S2"_s, u"20261210"_s, u"0001"_s}))
                .toJson(QJsonDocument::Compact));
        Answer a;
        auto unit = korvo::runCrossServerUnit(c, [&]() -> korvo::Result<bool> {
            auto rows = c.query(u"select done::text, already::text, state, reason "
                                "from korvo_doc_confirm($1, $2::jsonb, $3)"_s,
                                {kind, key, action});
            if (!rows)
                return rows.error();
            a.done = rows->text(0, 0);
            a.already = rows->text(0, 1);
            a.state = rows->text(0, 2);
            a.reason = rows->text(0, 3);
            if (auto t = c.query(u"select txid_current()::text"_s))
                a.txid = t->text(0, 0);
            return keep && a.done == u"true"_s;
        });
        EXPECT_TRUE(unit.ok()) << qPrintable(unit.error().text());
        a.unitCommitted = unit.ok() && unit.value();
        return a;
    }

    static void clear(PgSession &db, const QString &sender)
    {
        for (const Action &x : actions())
            db.exec(u"delete from %1 where %2 = $1"_s.arg(x.table, x.senderCol), {sender});
        db.exec(u"delete from orddetail where ordmast_site_member_mid = $1"_s, {sender});
    }

    static void place(PgSession &db, const Action &x, const QString &sender,
                      const QString &receiver, const QString &state)
    {
        ASSERT_TRUE(db.exec(x.insert, {sender, receiver, state})) << qPrintable(db.error());
        if (x.withLines) {
            ASSERT_TRUE(db.exec(
                u"insert into orddetail(ordmast_site_member_mid, ordmast_site_scode,"
                " ordmast_omdate, ordmast_omno, odsno) values ($1, 'S2', '20261210', '0001', 1)"_s,
                {sender}));
        }
    }

    static QString stateOf(PgSession &db, const Action &x, const QString &sender)
    {
        return db.value(u"select coalesce(%1, '-') from %2 where %3 = $1"_s.arg(x.stateCol, x.table,
                                                                                x.senderCol),
                        {sender});
    }

    bool openAs(korvo::Connection &c, const QString &mid, const QString &address)
    {
        c.setSettings(memberLogin(mid, address));
        return c.openAddress(address).ok();
    }
};

}   // namespace

// Sender a on server 1, receiver b on server 2: both rows change together.
TEST_F(DocConfirm, SenderOnAnotherServerChangesBothRows)
{
    korvo::Connection cb{korvo::test::gateSettings()};
    ASSERT_TRUE(openAs(cb, b, net().member2));
    for (const Action &x : actions()) {
        SCOPED_TRACE(qPrintable(x.kind + u" "_s + x.action + u" from "_s + x.from));
        clear(m1, a);
        clear(m2, a);
        place(m1, x, a, b, x.from);
        place(m2, x, a, b, x.from);
        Answer r = confirm(cb, x.kind, x.action, a);
        EXPECT_EQ(r.brief(), u"true/false/"_s + x.to) << qPrintable(r.reason);
        EXPECT_TRUE(r.unitCommitted);
        EXPECT_EQ(stateOf(m2, x, a), x.to);
        EXPECT_EQ(stateOf(m1, x, a), x.to);
        // Again: already, nothing written.
        r = confirm(cb, x.kind, x.action, a);
        EXPECT_EQ(r.brief(), u"false/true/"_s + x.to);
        EXPECT_FALSE(r.unitCommitted);
        EXPECT_EQ(korvo::test::preparedPartsOf(m1, m2, r.txid), 0);
    }
}

// Sender a and receiver c share server 1: the one row changes, nothing goes elsewhere.
TEST_F(DocConfirm, SenderOnTheSameServerChangesTheOneRow)
{
    korvo::Connection cc{korvo::test::gateSettings()};
    ASSERT_TRUE(openAs(cc, c, net().member1));
    for (const Action &x : actions()) {
        SCOPED_TRACE(qPrintable(x.kind + u" "_s + x.action + u" from "_s + x.from));
        clear(m1, a);
        place(m1, x, a, c, x.from);
        Answer r = confirm(cc, x.kind, x.action, a);
        EXPECT_EQ(r.brief(), u"true/false/"_s + x.to) << qPrintable(r.reason);
        EXPECT_EQ(stateOf(m1, x, a), x.to);
        r = confirm(cc, x.kind, x.action, a);
        EXPECT_EQ(r.brief(), u"false/true/"_s + x.to);
    }
}

// A sender without a server on record: decline changes the member's row only; the rest is
// refused with the message and leaves the row as it was.
TEST_F(DocConfirm, SenderWithoutAServer)
{
    const QString n = uniqueId(u"pn"_s);
    ASSERT_TRUE(korvo::test::addCentralMembers(base, {{n, QString()}})) << qPrintable(base.error());
    korvo::Connection cb{korvo::test::gateSettings()};
    ASSERT_TRUE(openAs(cb, b, net().member2));
    for (const Action &x : actions()) {
        SCOPED_TRACE(qPrintable(x.kind + u" "_s + x.action + u" from "_s + x.from));
        clear(m2, n);
        place(m2, x, n, b, x.from);
        const Answer r = confirm(cb, x.kind, x.action, n);
        if (x.action == u"decline"_s) {
            EXPECT_EQ(r.brief(), u"true/false/2"_s) << qPrintable(r.reason);
            EXPECT_EQ(stateOf(m2, x, n), u"2"_s);
        } else {
            EXPECT_EQ(r.brief(), u"false/false/"_s + x.from);
            EXPECT_EQ(r.reason, kNoServer);
            EXPECT_EQ(stateOf(m2, x, n), x.from);
        }
    }
}

// Refusals leave both rows as they were: an order with lines confirmed as one without, a state
// the action does not take, another member's document, a key of the wrong length.
TEST_F(DocConfirm, RefusalsLeaveBothRows)
{
    korvo::Connection cb{korvo::test::gateSettings()};
    ASSERT_TRUE(openAs(cb, b, net().member2));
    const Action &withLines = actions().at(0);
    struct Case
    {
        QString name, kind, action, state, receiver;
    };
    const QList<Case> cases{
        {u"order with lines"_s, u"order"_s, u"confirm_empty"_s, u"1"_s, b},
        {u"a draft"_s, u"order"_s, u"confirm"_s, u"3"_s, b},
        {u"another member's"_s, u"order"_s, u"confirm"_s, u"1"_s, c},
        {u"unknown action"_s, u"order"_s, u"receive"_s, u"1"_s, b},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(qPrintable(k.name));
        clear(m1, a);
        clear(m2, a);
        place(m1, withLines, a, k.receiver, k.state);
        place(m2, withLines, a, k.receiver, k.state);
        const Answer r = confirm(cb, k.kind, k.action, a);
        EXPECT_EQ(r.done, u"false"_s);
        EXPECT_EQ(r.already, u"false"_s);
        EXPECT_FALSE(r.reason.isEmpty());
        EXPECT_EQ(stateOf(m1, withLines, a), k.state);
        EXPECT_EQ(stateOf(m2, withLines, a), k.state);
    }
    auto shortKey =
        cb.query(u"select done, reason from korvo_doc_confirm('order', '[\"x\"]', 'confirm')"_s);
    ASSERT_TRUE(shortKey.ok());
    EXPECT_EQ(shortKey->text(0, 0), u"f"_s);
}

// A unit rolled back after the sender's row changed leaves both rows; then done once; then
// already.
TEST_F(DocConfirm, ARolledBackUnitLeavesBothSidesThenTheRepeatIsDoneOnce)
{
    korvo::Connection cb{korvo::test::gateSettings()};
    ASSERT_TRUE(openAs(cb, b, net().member2));
    const Action &x = actions().at(4);   // statement receive
    clear(m1, a);
    clear(m2, a);
    place(m1, x, a, b, u"1"_s);
    place(m2, x, a, b, u"1"_s);
    Answer r = confirm(cb, x.kind, x.action, a, false);
    EXPECT_EQ(r.done, u"true"_s);
    EXPECT_FALSE(r.unitCommitted);
    EXPECT_EQ(stateOf(m1, x, a), u"1"_s);
    EXPECT_EQ(stateOf(m2, x, a), u"1"_s);
    EXPECT_EQ(korvo::test::preparedPartsOf(m1, m2, r.txid), 0);
    r = confirm(cb, x.kind, x.action, a);
    EXPECT_EQ(r.brief(), u"true/false/0"_s) << qPrintable(r.reason);
    EXPECT_EQ(stateOf(m1, x, a), u"0"_s);
    EXPECT_EQ(stateOf(m2, x, a), u"0"_s);
    r = confirm(cb, x.kind, x.action, a);
    EXPECT_EQ(r.brief(), u"false/true/0"_s);
}

// The far end's function answers other servers only; the helpers are no member's.
TEST_F(DocConfirm, TheFarEndIsRefusedToAMember)
{
    korvo::Connection cb{korvo::test::gateSettings()};
    ASSERT_TRUE(openAs(cb, b, net().member2));
    for (const QString &sql :
         {u"select korvo_peer_doc_confirm('x', 'order', '{a,b,c,d}', 'confirm', 'h')"_s,
          u"select * from korvo_confirm_apply('x', 'order', '{a,b,c,d}', 'confirm')"_s,
          u"select korvo_xfer_call('127.0.0.1', 'korvo_peer_xfer_pending(''x'')')"_s,
          u"select * from korvo_xfer"_s}) {
        auto r = cb.query(sql);
        ASSERT_FALSE(r.ok()) << qPrintable(sql);
        EXPECT_EQ(r.error().sqlState, u"42501"_s) << qPrintable(sql);
    }
}
