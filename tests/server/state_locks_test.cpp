// The server keeps a sent or confirmed document as it was sent: through a member's session, a
// change of its lines, its header totals or another header box (the copy holds it too) and its
// delete are refused with KV012 and a Korean text naming the document and its state, while the
// moves of its state go through; a written document takes them all (a header total changed alone
// meets the totals check at commit). A sent statement opened for modification (its history row)
// takes its lines' figures.
#include "platform/data/connection.h"
#include "platform/data/serverreach.h"
#include "platform/data/workunit.h"
#include "tests/support/testnet.h"
#include "tests/support/unitrun.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::Connection;
using korvo::WorkUnit;
using korvo::test::net;

// A namespace of its own: the program's sources are compiled together.
namespace state_locks {

// One kind of document: how it is made written with two lines (100 and 250.5), how its state
// moves, and the statements of each change. "$n" are the key's values.
struct LockKind
{
    QString name;
    QString word;       // the name the refusal uses
    QStringList hkey;   // header key columns
    QString head, lines, prefix;
    QStringList make;         // the written document
    QString setState;         // moves the state to $last ("" for a request: its recipients)
    QStringList lineChange;   // a line's quantity and amount, with the header's totals
    QStringList headChange;   // the header alone
    QStringList boxChange;    // a header box that is no total (the copy holds it too)
};

QString where(const QStringList &cols, const QString &prefix = {})
{
    QStringList w;
    for (int i = 0; i < cols.size(); ++i)
        w << prefix + cols[i] + u" = $"_s + QString::number(i + 1);
    return w.join(u" and "_s);
}

QString params(int n)
{
    QStringList p;
    for (int i = 1; i <= n; ++i)
        p << u"$"_s + QString::number(i);
    return p.join(u", "_s);
}

// A kind with 10 % tax on its header: letter l, extra header columns.
LockKind taxed(const QString &name, const QString &word, const QString &head, const QString &lines,
               const QString &l, const QStringList &hkey, const QString &extraCols,
               const QString &extraVals)
{
    LockKind k{name, word, hkey, head, lines, head + u"_"_s, {}, {}, {}, {}, {}};
    const QString key = params(int(hkey.size()));
    QStringList lcols;
    for (const QString &c : hkey)
        lcols << k.prefix + c;
    const QString hw = where(hkey);
    const QString lw = where(hkey, k.prefix);
    const auto totals = [&](const QString &s) {
        return u"update %1 set %2mkumk = %3, %2mvat = %3 * 0.1, %2mtkumk = %3 * 1.1 where %4"_s.arg(
            head, l, s, hw);
    };
    k.make = {u"insert into %1 (%2, %3mchk%4) values (%5, '3'%6)"_s.arg(head, hkey.join(u", "_s), l,
                                                                        extraCols, key, extraVals),
              u"insert into %1 (%2, %3dsno, %3dseq, stitem_stcode, %3dicode, %3dqty, %3dupr, "
              "%3dkumk) values (%4, 1, 1, 'M1', '000', 1, 100, 100), "
              "(%4, 2, 2, 'M2', '000', 1, 250.5, 250.5)"_s.arg(lines, lcols.join(u", "_s), l, key),
              totals(u"350.5"_s)};
    k.setState = u"update %1 set %2mchk = $%3 where %4"_s.arg(head, l).arg(hkey.size() + 1).arg(hw);
    k.lineChange = {u"update %1 set %2dqty = 2, %2dkumk = 200 where %3 and %2dsno = 1"_s.arg(lines,
                                                                                             l, lw),
                    totals(u"450.5"_s)};
    k.headChange = {totals(u"1350.5"_s)};
    k.boxChange = {u"update %1 set %2mrefer = '현장 확인 후 하차' where %3"_s.arg(head, l, hw)};
    return k;
}

const QList<LockKind> &kinds()
{
    const QStringList site{u"site_member_mid"_s, u"site_scode"_s};
    static const QList<LockKind> all = [&] {
        QList<LockKind> v{
            taxed(u"order"_s, u"발주서"_s, u"ordmast"_s, u"orddetail"_s, u"o"_s,
                  site + QStringList{u"omdate"_s, u"omno"_s}, u", omsucode, omccode"_s,
                  u", '##########', '0001'"_s),
            taxed(u"statement"_s, u"거래명세서"_s, u"supmast"_s, u"supdetail"_s, u"s"_s,
                  site + QStringList{u"smdate"_s, u"smno"_s}, u", smsucode, smccode"_s,
                  u", '##########', '0001'"_s),
            taxed(u"estimate"_s, u"견적서"_s, u"estmast"_s, u"estdetail"_s, u"e"_s,
                  {u"member_mid"_s, u"emdate"_s, u"emno"_s}, u", emccode"_s, u", '0001'"_s),
        };
        // Tax invoice: the lines carry their own tax; the state is the partner's (tmcchk).
        LockKind tax{u"tax invoice"_s,
                     u"세금계산서"_s,
                     {u"member_mid"_s, u"tmscode"_s, u"tmdate"_s, u"tmno"_s, u"tmkind"_s},
                     u"taxmast"_s,
                     u"taxdetail"_s,
                     u"taxmast_"_s,
                     {},
                     {},
                     {},
                     {},
                     {}};
        const QString tw = where(tax.hkey);
        const QString tlw = where(tax.hkey, tax.prefix);
        const auto taxTotals = [&](const QString &s, const QString &t) {
            return u"update taxmast set tmkumk = %1, tmvat = %2, tmtkumk = %1 + %2 where %3"_s.arg(
                s, t, tw);
        };
        tax.make = {u"insert into taxmast (%1, tmsucode, tmccode, tmcchk) values (%2, "
                    "'##########', '0001', '3')"_s.arg(tax.hkey.join(u", "_s), params(5)),
                    u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, "
                    "taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tdname, tdqty, tdupr, tdkumk, "
                    "tdvat) values (%1, 1, 1, 'M1', 1, 100, 100, 10), "
                    "(%1, 2, 2, 'M2', 1, 250.5, 250.5, 25)"_s.arg(params(5)),
                    taxTotals(u"350.5"_s, u"35"_s)};
        tax.setState = u"update taxmast set tmcchk = $6 where "_s + tw;
        tax.lineChange = {u"update taxdetail set tdqty = 2, tdkumk = 200, tdvat = 20 where "_s + tlw
                              + u" and tdsno = 1"_s,
                          taxTotals(u"450.5"_s, u"45"_s)};
        tax.headChange = {taxTotals(u"1350.5"_s, u"135"_s)};
        tax.boxChange = {u"update taxmast set tmman = '박담당' where "_s + tw};
        v << tax;
        // Request for quotation: no totals; sent once a recipient row is.
        LockKind rfq{u"request for quotation"_s,
                     u"견적의뢰서"_s,
                     {u"member_mid"_s, u"fmscode"_s, u"fmdate"_s, u"fmno"_s},
                     u"favmast"_s,
                     u"favdetail"_s,
                     u"favmast_"_s,
                     {},
                     {},
                     {},
                     {},
                     {}};
        rfq.make = {u"insert into favmast (%1, fmsucode, fmchk, fmplace) values (%2, "
                    "'##########', '1', '현장')"_s.arg(rfq.hkey.join(u", "_s), params(4)),
                    u"insert into favdetail (favmast_member_mid, favmast_fmscode, favmast_fmdate, "
                    "favmast_fmno, fdsno, fdseq, stitem_stcode, fdicode, fdqty) values "
                    "(%1, 1, 1, 'M1', '000', 1), (%1, 2, 2, 'M2', '000', 1)"_s.arg(params(4)),
                    u"insert into assest (aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk) "
                    "values (%1, '0001', 'PARTNER', '3')"_s.arg(params(4))};
        rfq.setState = u"update assest set aechk = $5 where aefmid = $1 and aescode = $2 and "
                       "aedate = $3 and aeno = $4"_s;
        rfq.lineChange = {u"update favdetail set fdqty = 2 where "_s + where(rfq.hkey, rfq.prefix)
                          + u" and fdsno = 1"_s};
        rfq.headChange = {u"update favmast set fmplace = '다른 현장' where "_s + where(rfq.hkey)};
        v << rfq;
        return v;
    }();
    return all;
}

enum class Outcome { Stored, Locked, TotalsRefused };

// The states a document is put in: the moves that lead there, each through the member's
// session as the send and the confirmation make them, and whether it is locked.
struct State
{
    const char *name;
    QStringList moves;
    bool locked;
    bool history = false;   // a statement opened for modification ("수정")
};

QList<State> statesOf(const LockKind &k)
{
    if (k.head == u"favmast")
        return {{"written", {}, false},
                {"sent", {u"1"_s}, true},
                {"answered", {u"1"_s, u"0"_s}, true},
                {"deleted by the recipient", {u"1"_s, u"2"_s}, true}};
    if (k.head == u"taxmast")
        return {{"written", {}, false},
                {"sent", {u"1"_s}, true},
                {"confirmed", {u"1"_s, u"0"_s}, true}};
    QList<State> s{{"written", {}, false},
                   {"e-mailed", {u"4"_s}, false},
                   {"sent", {u"1"_s}, true},
                   {"sent without prices", {u"5"_s}, true},
                   {"confirmed", {u"1"_s, u"0"_s}, true},
                   {"confirmed without prices", {u"5"_s, u"6"_s}, true},
                   {"sent, restored after a failed copy", {u"1"_s, u"3"_s}, false}};
    if (k.head == u"supmast")
        s << State{"sent and opened for modification", {u"1"_s}, true, true};
    return s;
}

enum class Change { Line, Header, Box, Delete, Unconfirm };

struct ChangeCase
{
    const char *name;
    Change change;
};

const QList<ChangeCase> &changes()
{
    static const QList<ChangeCase> all{{"a line's quantity and amount", Change::Line},
                                       {"the header alone", Change::Header},
                                       {"a header box", Change::Box},
                                       {"the whole document deleted", Change::Delete},
                                       {"the state back to written", Change::Unconfirm}};
    return all;
}

Outcome expected(const LockKind &k, const State &s, Change c)
{
    const bool rfq = k.head == u"favmast";
    if (c == Change::Unconfirm) {
        // A sent document goes back to written (a failed copy's restore); a confirmed one never.
        const bool confirmed = QByteArray(s.name).startsWith("confirmed");
        return confirmed ? Outcome::Locked : Outcome::Stored;
    }
    if (!s.locked)
        return c == Change::Header && !rfq ? Outcome::TotalsRefused : Outcome::Stored;
    if (s.history && (c == Change::Line || c == Change::Box))
        return Outcome::Stored;
    if (s.history && c == Change::Header)
        return Outcome::TotalsRefused;   // its totals are free, the commit checks them
    return Outcome::Locked;
}

class StateLocks : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(korvo::test::openAsMember(conn, mid, net().member1)); }

    QVariantList keyOf(const LockKind &k, int no) const
    {
        const QString number = QString::number(no).rightJustified(4, u'0');
        if (k.hkey.size() == 3)
            return {mid, u"20261218"_s, number};
        QVariantList v{mid, u"W1"_s, u"20261218"_s, number};
        if (k.hkey.size() == 5)
            v << u"1"_s;
        return v;
    }

    std::optional<korvo::DbError> unit(const QStringList &statements, const QVariantList &values)
    {
        return korvo::test::runUnit(conn, statements, values);
    }

    QString count(const QString &table, const QString &w, const QVariantList &key)
    {
        auto r = conn.query(u"select count(*)::text from %1 where %2"_s.arg(table, w), key);
        return r && r.value().rowCount() == 1 ? r.value().value(0, 0).toString() : u"?"_s;
    }

    const QString mid = korvo::test::uniqueId(u"SL"_s);
    Connection conn;
};

TEST_F(StateLocks, ASentOrConfirmedDocumentTakesOnlyItsStateMoves)
{
    int no = 0;
    for (const LockKind &k : kinds()) {
        for (const State &s : statesOf(k)) {
            for (const ChangeCase &c : changes()) {
                if ((c.change == Change::Unconfirm || c.change == Change::Box)
                    && k.head == u"favmast")
                    continue;   // a request's recipients hold its state; its box is the header
                                // case
                SCOPED_TRACE(qPrintable(k.name + u", "_s + QString::fromLatin1(s.name) + u": "_s
                                        + QString::fromLatin1(c.name)));
                const QVariantList key = keyOf(k, ++no);
                auto made = unit(k.make, key);
                ASSERT_FALSE(made) << qPrintable(made->text());
                for (const QString &state : s.moves) {
                    auto moved = unit({k.setState}, key + QVariantList{state});
                    ASSERT_FALSE(moved) << qPrintable(moved->text());
                }
                if (s.history) {
                    auto opened = unit({u"insert into sup2mast (site_member_mid, site_scode, "
                                        "smdate, smno, smsucode, smchk) values ($1, $2, $3, $4, "
                                        "'##########', '1')"_s},
                                       key);
                    ASSERT_FALSE(opened) << qPrintable(opened->text());
                }
                const QString lines = count(k.lines, where(k.hkey, k.prefix), key);
                QStringList statements;
                QVariantList values = key;
                switch (c.change) {
                case Change::Line:
                    statements = k.lineChange;
                    break;
                case Change::Header:
                    statements = k.headChange;
                    break;
                case Change::Box:
                    statements = k.boxChange;
                    break;
                case Change::Delete:
                    statements = {u"delete from %1 where %2"_s.arg(k.lines,
                                                                   where(k.hkey, k.prefix)),
                                  u"delete from %1 where %2"_s.arg(k.head, where(k.hkey))};
                    break;
                case Change::Unconfirm:
                    statements = {k.setState};
                    values << u"3"_s;
                    break;
                }
                const auto result = unit(statements, values);
                switch (expected(k, s, c.change)) {
                case Outcome::Stored:
                    EXPECT_FALSE(result) << qPrintable(result->text());
                    break;
                case Outcome::TotalsRefused:
                    ASSERT_TRUE(result);
                    EXPECT_EQ(result->sqlState, u"KV011"_s) << qPrintable(result->text());
                    break;
                case Outcome::Locked:
                    ASSERT_TRUE(result);
                    EXPECT_EQ(result->sqlState, u"KV012"_s) << qPrintable(result->text());
                    EXPECT_TRUE(korvo::staleRow(*result));
                    // The text names the document and its state, in Korean.
                    EXPECT_TRUE(result->message.contains(k.word)) << qPrintable(result->message);
                    EXPECT_TRUE(result->message.contains(u"확인한"_s)
                                || result->message.contains(u"발송된"_s))
                        << qPrintable(result->message);
                    // Nothing of the unit is kept.
                    EXPECT_EQ(count(k.lines, where(k.hkey, k.prefix), key), lines);
                    EXPECT_EQ(count(k.head, where(k.hkey), key), u"1"_s);
                    break;
                }
            }
        }
    }
}

// A sent statement opened for modification takes its lines' figures, never a line more or
// less; a sent request keeps its header but for the title.
TEST_F(StateLocks, WhatAnOpenedStatementAndASentRequestStillTake)
{
    const LockKind &sup = kinds().at(1);
    const QVariantList key = keyOf(sup, 900);
    ASSERT_FALSE(unit(sup.make, key));
    ASSERT_FALSE(unit({sup.setState}, key + QVariantList{u"1"_s}));
    ASSERT_FALSE(unit({u"insert into sup2mast (site_member_mid, site_scode, smdate, smno, "
                       "smsucode, smchk) values ($1, $2, $3, $4, '##########', '1')"_s},
                      key));
    const QString lw = where(sup.hkey, sup.prefix);
    const struct
    {
        const char *name;
        QString sql;
        bool stored;
    } cases[] = {
        {"remark and maker",
         u"update supdetail set sdremark = '비고', sdbrand = '제조사' where "_s + lw
             + u" and sdsno = 2"_s,
         true},
        {"a line added",
         u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, "
         "supmast_smdate, supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, "
         "sdqty, sdupr, sdkumk) values ($1, $2, $3, $4, 3, 3, 'M3', '000', 0, 0, 0)"_s,
         false},
        {"a line's order number",
         u"update supdetail set sdseq = 5 where "_s + lw + u" and sdsno = 2"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = unit({c.sql}, key);
        if (c.stored) {
            EXPECT_FALSE(result) << qPrintable(result->text());
        } else {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->sqlState, u"KV012"_s) << qPrintable(result->text());
        }
    }

    const LockKind &rfq = kinds().at(4);
    const QVariantList rkey = keyOf(rfq, 901);
    ASSERT_FALSE(unit(rfq.make, rkey));
    ASSERT_FALSE(unit({rfq.setState}, rkey + QVariantList{u"1"_s}));
    EXPECT_FALSE(
        unit({u"update favmast set fmtitle = '새 제목' where "_s + where(rfq.hkey)}, rkey));
}

}   // namespace state_locks
