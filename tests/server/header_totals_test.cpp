// The server refuses at commit a unit that leaves a document's header totals differing from its
// lines (by the rule the entry windows compute them by), with the code the client turns into
// its one text; units that keep them agreeing, and whole deletes, are stored. Every kind whose
// header carries its lines' totals, written by a member's session as the client writes. The
// server's statement of the rule gives the client's figures.
#include "app/core/commproc.h"
#include "platform/data/connection.h"
#include "platform/data/serverreach.h"
#include "platform/data/workunit.h"
#include "tests/support/testnet.h"
#include "tests/support/unitrun.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using korvo::Connection;
using korvo::WorkUnit;
using korvo::test::net;
using korvo::test::PgSession;

// A namespace of its own: the program's sources are compiled together.
namespace header_totals {

enum class Rule { Tax10, SupplyOnly, LineTax };

// One kind: its tables, the letter of its columns, its key and the header columns it needs.
struct TotalsKind
{
    QString name;
    QString head, lines, letter;
    QStringList hkey;        // header key columns; the first is the member, the last two
                             // (date, number) or three (with the side) follow the warehouse
    QString lineKeyPrefix;   // "supmast_"
    Rule rule;
    QString extraCols, extraVals;   // further header columns and their values
};

const QList<TotalsKind> &kinds()
{
    const QStringList site{u"site_member_mid"_s, u"site_scode"_s};
    static const QList<TotalsKind> all{
        {u"estimate"_s,
         u"estmast"_s,
         u"estdetail"_s,
         u"e"_s,
         {u"member_mid"_s, u"emdate"_s, u"emno"_s},
         u"estmast_"_s,
         Rule::Tax10,
         u", emccode"_s,
         u", '0001'"_s},
        {u"order"_s, u"ordmast"_s, u"orddetail"_s, u"o"_s,
         site + QStringList{u"omdate"_s, u"omno"_s}, u"ordmast_"_s, Rule::Tax10,
         u", omsucode, omccode"_s, u", '##########', '0001'"_s},
        {u"order copy"_s, u"ord2mast"_s, u"ord2detail"_s, u"o"_s,
         site + QStringList{u"omdate"_s, u"omno"_s}, u"ordmast_"_s, Rule::Tax10,
         u", omsucode, omccode"_s, u", '##########', '0001'"_s},
        {u"statement"_s, u"supmast"_s, u"supdetail"_s, u"s"_s,
         site + QStringList{u"smdate"_s, u"smno"_s}, u"supmast_"_s, Rule::Tax10,
         u", smsucode, smccode"_s, u", '##########', '0001'"_s},
        {u"receipt"_s, u"warmast"_s, u"wardetail"_s, u"w"_s,
         site + QStringList{u"wmdate"_s, u"wmno"_s}, u"warmast_"_s, Rule::Tax10,
         u", wmsucode, wmccode"_s, u", '##########', '0001'"_s},
        {u"return out"_s, u"givmast"_s, u"givdetail"_s, u"g"_s,
         site + QStringList{u"gmdate"_s, u"gmno"_s}, u"givmast_"_s, Rule::Tax10,
         u", gmsucode, gmccode"_s, u", '##########', '0001'"_s},
        {u"return in"_s, u"hinmast"_s, u"hindetail"_s, u"h"_s,
         site + QStringList{u"hmdate"_s, u"hmno"_s}, u"hinmast_"_s, Rule::Tax10,
         u", hmsucode, hmccode"_s, u", '##########', '0001'"_s},
        {u"disposal"_s, u"junmast"_s, u"jundetail"_s, u"j"_s,
         site + QStringList{u"jmdate"_s, u"jmno"_s}, u"junmast_"_s, Rule::SupplyOnly,
         u", jmsucode"_s, u", '##########'"_s},
        {u"breakage"_s, u"losmast"_s, u"losdetail"_s, u"l"_s,
         site + QStringList{u"lmdate"_s, u"lmno"_s}, u"losmast_"_s, Rule::SupplyOnly,
         u", lmsucode"_s, u", '##########'"_s},
        {u"tax invoice"_s,
         u"taxmast"_s,
         u"taxdetail"_s,
         u"t"_s,
         {u"member_mid"_s, u"tmscode"_s, u"tmdate"_s, u"tmno"_s, u"tmkind"_s},
         u"taxmast_"_s,
         Rule::LineTax,
         u", tmsucode, tmccode"_s,
         u", '##########', '0001'"_s},
    };
    return all;
}

// One document of a kind, its statements written as the client's unit writes them.
class Doc
{
public:
    Doc(const TotalsKind &k, const QString &mid, const QString &no)
        : k(k)
    {
        key = {mid};
        if (k.hkey.size() == 3)
            key << u"20261217"_s << no;
        else
            key << u"W1"_s << u"20261217"_s << no;
        if (k.hkey.size() == 5)
            key << u"1"_s;
    }

    QVariantList keyValues() const
    {
        QVariantList v;
        for (const QString &s : key)
            v << s;
        return v;
    }
    QList<std::optional<QString>> keyParams() const
    {
        QList<std::optional<QString>> v;
        for (const QString &s : key)
            v << s;
        return v;
    }
    QString params(int from = 1) const
    {
        QStringList p;
        for (int i = 0; i < key.size(); ++i)
            p << u"$"_s + QString::number(from + i);
        return p.join(u", "_s);
    }
    QString headWhere() const
    {
        QStringList w;
        for (int i = 0; i < k.hkey.size(); ++i)
            w << k.hkey[i] + u" = $"_s + QString::number(i + 1);
        return w.join(u" and "_s);
    }
    QString lineWhere() const
    {
        QStringList w;
        for (int i = 0; i < k.hkey.size(); ++i)
            w << k.lineKeyPrefix + k.hkey[i] + u" = $"_s + QString::number(i + 1);
        return w.join(u" and "_s);
    }
    QString col(const QString &c) const { return k.letter + c; }

    // The header with the given totals (supply, tax, total).
    QString insertHead(const QString &kumk, const QString &vat, const QString &tkumk) const
    {
        return u"insert into %1 (%2, %3, %4, %5%6) values (%7, %8, %9, %10%11)"_s.arg(
            k.head, k.hkey.join(u", "_s), col(u"mkumk"_s), col(u"mvat"_s), col(u"mtkumk"_s),
            k.extraCols, params(), kumk, vat, tkumk, k.extraVals);
    }
    // Line `sno` with its amount (and, on tax invoices, its own tax).
    QString insertLine(int sno, const QString &kumk, const QString &tax) const
    {
        QStringList cols;
        for (const QString &c : k.hkey)
            cols << k.lineKeyPrefix + c;
        const bool invoice = k.rule == Rule::LineTax;
        return u"insert into %1 (%2, %3, %4, %5, %6%7) values (%8, %9, %9, %10, %11%12)"_s.arg(
            k.lines, cols.join(u", "_s), col(u"dsno"_s), col(u"dseq"_s),
            invoice ? u"tdname"_s : u"stitem_stcode"_s, col(u"dkumk"_s),
            invoice ? u", tdvat"_s : u", "_s + col(u"dicode"_s) + u", "_s + col(u"dqty"_s),
            params(), QString::number(sno), u"'M%1'"_s.arg(sno), kumk,
            invoice ? u", "_s + tax : u", '000', 1"_s);
    }
    QString setLine(int sno, const QString &kumk, const QString &tax) const
    {
        return u"update %1 set %2 = %3%4 where %5 and %6 = %7"_s.arg(k.lines, col(u"dkumk"_s), kumk,
                                                                     k.rule == Rule::LineTax
                                                                         ? u", tdvat = "_s + tax
                                                                         : QString(),
                                                                     lineWhere(), col(u"dsno"_s),
                                                                     QString::number(sno));
    }
    QString setHead(const QString &kumk, const QString &vat, const QString &tkumk) const
    {
        return u"update %1 set %2 = %3, %4 = %5, %6 = %7 where %8"_s.arg(k.head, col(u"mkumk"_s),
                                                                         kumk, col(u"mvat"_s), vat,
                                                                         col(u"mtkumk"_s), tkumk,
                                                                         headWhere());
    }
    QString deleteLine(int sno) const
    {
        return u"delete from %1 where %2 and %3 = %4"_s.arg(k.lines, lineWhere(), col(u"dsno"_s),
                                                            QString::number(sno));
    }
    QString deleteLines() const { return u"delete from %1 where %2"_s.arg(k.lines, lineWhere()); }
    QString deleteHead() const { return u"delete from %1 where %2"_s.arg(k.head, headWhere()); }
    QString stored() const
    {
        return u"select %1::text from %2 where %3"_s.arg(col(u"mkumk"_s), k.head, headWhere());
    }

    const TotalsKind &k;
    QStringList key;
};

// The header totals of lines with these amounts (and, on tax invoices, these taxes), as the
// window makes them: supply, tax and total text.
QStringList totalsOf(const TotalsKind &k, const QStringList &amounts, const QStringList &taxes)
{
    auto sum = [](const QStringList &v) { return u"("_s + v.join(u" + "_s) + u")"_s; };
    const QString s = amounts.isEmpty() ? u"0"_s : sum(amounts);
    switch (k.rule) {
    case Rule::Tax10:
        return {s, s + u" * 0.1"_s, s + u" * 1.1"_s};
    case Rule::SupplyOnly:
        return {s, u"null"_s, u"null"_s};
    case Rule::LineTax:
        return {s, sum(taxes), s + u" + "_s + sum(taxes)};
    }
    return {};
}

// What a unit does to a document made of two lines (100 with tax 10, 250.5 with tax 25).
struct Case
{
    const char *name;
    bool stored;   // else refused with the totals' code
    std::function<QStringList(const Doc &)> statements;
    bool taxed10Only = false;   // only for the kinds whose header carries a tax of 10 %
};

const QList<Case> &cases()
{
    static const QList<Case> all{
        {"a line changed without the header", false,
         [](const Doc &d) { return QStringList{d.setLine(1, u"120"_s, u"12"_s)}; }},
        {"a line added without the header", false,
         [](const Doc &d) { return QStringList{d.insertLine(3, u"5"_s, u"0.5"_s)}; }},
        {"a line deleted without the header", false,
         [](const Doc &d) { return QStringList{d.deleteLine(2)}; }},
        {"the header's supply changed alone", false,
         [](const Doc &d) {
             const QStringList t =
                 totalsOf(d.k, {u"100"_s, u"250.5"_s, u"1"_s}, {u"10"_s, u"25"_s});
             return QStringList{d.setHead(t[0], t[1], t[2])};
         }},
        {"a line and the header together", true,
         [](const Doc &d) {
             const QStringList t = totalsOf(d.k, {u"120"_s, u"250.5"_s}, {u"12"_s, u"25"_s});
             return QStringList{d.setLine(1, u"120"_s, u"12"_s), d.setHead(t[0], t[1], t[2])};
         }},
        {"a line deleted with the header", true,
         [](const Doc &d) {
             const QStringList t = totalsOf(d.k, {u"100"_s}, {u"10"_s});
             return QStringList{d.deleteLine(2), d.setHead(t[0], t[1], t[2])};
         }},
        {"the whole document deleted", true,
         [](const Doc &d) {
             return QStringList{d.deleteLines(), d.deleteHead()};
         }},
        // A slip carried from an earlier one keeps its tax with the fraction dropped.
        {"the carried tax with its fraction dropped", true,
         [](const Doc &d) { return QStringList{d.setHead(u"350.5"_s, u"35"_s, u"385.5"_s)}; },
         true},
        {"a tax that is neither", false,
         [](const Doc &d) { return QStringList{d.setHead(u"350.5"_s, u"36"_s, u"386.5"_s)}; },
         true},
        {"a total that is not supply plus tax", false,
         [](const Doc &d) { return QStringList{d.setHead(u"350.5"_s, u"35.05"_s, u"386"_s)}; },
         true},
    };
    return all;
}

class HeaderTotals : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(korvo::test::openAsMember(conn, mid, net().member1)); }

    // Runs the statements as one unit; the commit's error when there is one.
    std::optional<korvo::DbError> unit(const Doc &d, const QStringList &statements)
    {
        return korvo::test::runUnit(conn, statements, d.keyValues());
    }

    const QString mid = korvo::test::uniqueId(u"HT"_s);
    Connection conn;
    PgSession fixture{net().member1};
};

TEST_F(HeaderTotals, AUnitLeavingTheHeaderApartFromItsLinesIsRefusedAtCommit)
{
    int no = 0;
    for (const TotalsKind &k : kinds()) {
        for (const Case &c : cases()) {
            if (c.taxed10Only && k.rule != Rule::Tax10)
                continue;
            SCOPED_TRACE(qPrintable(k.name + u": "_s + QString::fromLatin1(c.name)));
            const Doc d(k, mid, QString::number(++no).rightJustified(4, u'0'));
            // The document as a window stores it: header and lines agreeing, in one unit.
            const QStringList t = totalsOf(k, {u"100"_s, u"250.5"_s}, {u"10"_s, u"25"_s});
            const auto made =
                unit(d, {d.insertHead(t[0], t[1], t[2]), d.insertLine(1, u"100"_s, u"10"_s),
                         d.insertLine(2, u"250.5"_s, u"25"_s)});
            ASSERT_FALSE(made) << qPrintable(made->text());

            const auto refused = unit(d, c.statements(d));
            if (c.stored) {
                EXPECT_FALSE(refused) << qPrintable(refused->text());
                continue;
            }
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->sqlState, u"KV011"_s) << qPrintable(refused->text());
            EXPECT_EQ(refused->message, korvo::totalsRefusedText());
            // Nothing of the unit is kept: the stored supply is the one made.
            EXPECT_EQ(fixture.value(d.stored(), d.keyParams()), u"350.5"_s);
        }
    }
}

// A header written before its lines in separate statements of one unit, and lines of several
// documents in one statement: the check sees the unit as its commit leaves it.
TEST_F(HeaderTotals, TheCheckSeesTheUnitAsItsCommitLeavesIt)
{
    const TotalsKind &k = kinds().at(3);   // statements
    const Doc a(k, mid, u"0901"_s);
    const Doc b(k, mid, u"0902"_s);
    const auto both = [&](const std::optional<QString> &kumkB) -> std::optional<korvo::DbError> {
        WorkUnit u(conn);
        for (const Doc *d : {&a, &b}) {
            const bool second = d == &b;
            if (auto r = conn.exec(d->insertHead(second && kumkB ? *kumkB : u"300"_s,
                                                 u"300 * 0.1"_s, u"300 * 1.1"_s),
                                   d->keyValues());
                !r)
                return r.error();
        }
        // Both documents' lines by one statement.
        if (auto r = conn.exec(
                u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, "
                "supmast_smdate, supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdkumk) "
                "select $1, 'W1', '20261217', n, g, g, 'M' || g, '000', 1, 100 "
                "from unnest(array['0901', '0902']) n, generate_series(1, 3) g"_s,
                {mid});
            !r)
            return r.error();
        auto committed = u.commit();
        if (!committed)
            return committed.error();
        return std::nullopt;
    };
    const auto refused = both(u"301"_s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sqlState, u"KV011"_s);
    EXPECT_TRUE(refused->detail.contains(u"0902"_s)) << qPrintable(refused->detail);
    EXPECT_EQ(fixture.value(u"select count(*) from supmast where site_member_mid = $1"_s, {mid}),
              u"0"_s);
    const auto stored = both(std::nullopt);
    EXPECT_FALSE(stored) << qPrintable(stored->text());
}

// A check run before the commit (as a partner's copy is checked where it lands) leaves what the
// unit writes after it to the check at the commit: a line changed then without its header is
// refused, and the documents checked early are not checked twice.
TEST_F(HeaderTotals, WhatAUnitWritesAfterAnEarlyCheckIsCheckedAtItsCommit)
{
    const TotalsKind &k = kinds().at(3);   // statements
    const QStringList t = totalsOf(k, {u"100"_s, u"250.5"_s}, {u"10"_s, u"25"_s});
    const auto run = [&](const Doc &d, bool keepHeader) -> std::optional<korvo::DbError> {
        WorkUnit u(conn);
        for (const QString &sql :
             {d.insertHead(t[0], t[1], t[2]), d.insertLine(1, u"100"_s, u"10"_s),
              d.insertLine(2, u"250.5"_s, u"25"_s)}) {
            if (auto r = conn.exec(sql, d.keyValues()); !r)
                return r.error();
        }
        for (const QString &sql : {u"set constraints korvo_totals_at_commit immediate"_s,
                                   u"set constraints korvo_totals_at_commit deferred"_s}) {
            if (auto r = conn.exec(sql); !r)
                return r.error();
        }
        const QStringList after = totalsOf(k, {u"120"_s, u"250.5"_s}, {u"12"_s, u"25"_s});
        QStringList later{d.setLine(1, u"120"_s, u"12"_s)};
        if (keepHeader)
            later << d.setHead(after[0], after[1], after[2]);
        for (const QString &sql : later) {
            if (auto r = conn.exec(sql, d.keyValues()); !r)
                return r.error();
        }
        auto committed = u.commit();
        if (!committed)
            return committed.error();
        return std::nullopt;
    };
    const Doc apart(k, mid, u"0911"_s);
    const auto refused = run(apart, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sqlState, u"KV011"_s) << qPrintable(refused->text());
    EXPECT_EQ(fixture.value(apart.stored(), apart.keyParams()), QString());
    const Doc agreeing(k, mid, u"0912"_s);
    const auto stored = run(agreeing, true);
    EXPECT_FALSE(stored) << qPrintable(stored->text());
    EXPECT_EQ(fixture.value(agreeing.stored(), agreeing.keyParams()), u"370.5"_s);
}

// The one rule stated twice, once on each side: the server's korvo_header_totals (its check and
// the statement made from a confirmed copy) and the client's headerTotals (the entry windows, the
// price dialog, the receipt of a received statement) give the same supply, tax and total to the
// last digit, with the carried tax kept by both, on figures of whole won, halves and the
// decimals typed lines can hold.
TEST_F(HeaderTotals, TheServersRuleAndTheClientsGiveTheSameFigures)
{
    struct Case
    {
        const char *supply, *held;   // held: the tax the header holds (empty: none)
    };
    const Case cases[] = {
        {"0", ""},
        {"350.5", ""},
        {"350.5", "35"},      // carried: the tenth with its fraction dropped stays
        {"350.5", "35.05"},   // the tenth itself
        {"350.5", "36"},      // neither: the tenth
        {"4005", "400"},
        {"-4005", "-400"},          // a return's negative amounts: dropped toward zero
        {"1117224.86738375", ""},   // a quantity of 1.2345 at 905,001.2575
        {"1117224.86738375", "111722"},
        {"999999999999999.99999999", ""},
    };
    using korvo::Decimal;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.supply) + " / " + c.held);
        const QString held = QString::fromLatin1(c.held);
        auto r = conn.query(u"select t.supply::text, t.tax::text, t.total::text from "
                            "korvo_header_totals($1::numeric, nullif($2, '')::numeric) t"_s,
                            {QString::fromLatin1(c.supply), held});
        ASSERT_TRUE(r) << qPrintable(r.error().text());
        const korvo::HeaderTotals client =
            korvo::headerTotals(Decimal::fromText(QString::fromLatin1(c.supply)),
                                Decimal::fromText(held));
        EXPECT_EQ(Decimal::fromText(r->text(0, 0)), client.supply);
        EXPECT_EQ(Decimal::fromText(r->text(0, 1)), client.tax) << qPrintable(r->text(0, 1));
        EXPECT_EQ(Decimal::fromText(r->text(0, 2)), client.total);
    }
    // The carried form as the slip transfer writes it is the one both keep.
    const korvo::HeaderTotals carried = korvo::carriedTotals(Decimal::fromText(u"350.5"));
    EXPECT_EQ(carried.tax, Decimal(35));
    EXPECT_EQ(carried.total, Decimal::fromText(u"385.5"));
}

}   // namespace header_totals
