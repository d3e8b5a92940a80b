// Writes across servers under many sessions at once: senders on both member servers send
// notices, statements, requests for quotation and tax invoices, their receivers receive and
// answer them, each settling after every unit as the client does, while settles of other
// members run in between, held by the test hook at their worst moment (far list read, records
// not yet removed). Afterwards every acknowledged send has exactly one copy at the receiver,
// every acknowledged answer or receipt shows on both sides, and netctl check finds no
// difference. Also the one interleaving in slow motion.
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::netctlCheck;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

const QString kHoldKey = u"select korvo_xfer_hold_key('settle_listed')"_s;

// What netctl resolve does: every member server settles the whole network.
void resolveAll()
{
    const QString all = u"{%1,%2,%3}"_s.arg(net().base, net().member1, net().member2);
    for (const QString &address : {net().member1, net().member2}) {
        PgSession db(address);
        EXPECT_TRUE(db.exec(u"select korvo_xfer_settle($1::text[], false)"_s, {all}))
            << qPrintable(db.error());
    }
}

// A notice of `s`'s member to `tmid` and its copy at `address`, in one unit, then the settle
// (unless `settle` is false, as when the client stops between its commit and its settle).
// Answers whether the unit committed.
bool sendNotice(PgSession &s, const QString &address, const QString &tmid, const QString &day,
                bool settle = true)
{
    if (!s.exec(u"begin"_s))
        return false;
    const QString no =
        s.value(u"select korvo_notice_add('u1', $1, $2, array['*'], '알림', '3', 'C', null)"_s,
                {day, tmid});
    const bool ok =
        !no.isEmpty()
        && !s.value(u"select korvo_notice_copy($1, 'u1', $2, $3, $4)"_s, {address, day, no, tmid})
                .isEmpty()
        && s.exec(u"commit"_s);
    if (!ok) {
        // The rollback clears the session's error: say why the send was refused first.
        std::fprintf(stderr, "send of a notice refused: %s\n", qPrintable(s.error()));
        s.exec(u"rollback"_s);
    }
    if (settle)
        s.value(u"select korvo_xfer_settle()"_s);
    return ok;
}

// Members on both servers, known to the central database; each document sender has the rows
// a document refers to.
struct Members
{
    PgSession base{net().base}, m1{net().member1}, m2{net().member2};

    PgSession &own(const QString &domain) { return domain == net().member1Domain ? m1 : m2; }

    bool add(const QString &mid, const QString &domain)
    {
        return base.exec(u"insert into member(mid, mserver) values ($1, $2)"_s, {mid, domain})
               && own(domain).exec(
                   u"insert into member(mid, mserver) values ($1, $2) on conflict do nothing"_s,
                   {mid, domain});
    }

    bool addSender(const QString &mid, const QString &domain)
    {
        PgSession &db = own(domain);
        return add(mid, domain)
               && db.exec(
                   u"insert into enter(member_mid, ecode, eno, ename) values ($1, '00', $1, '보내는상사')"_s,
                   {mid})
               && db.exec(
                   u"insert into site(member_mid, scode, sname) values ($1, 'S1', '창고'), ($1, '$$$$', '본사')"_s,
                   {mid})
               && db.exec(
                   u"insert into customer(member_mid, ccode, cname) values ($1, 'C1', '받는곳')"_s,
                   {mid});
    }
};

// A kind of document sent and acted on in the run: what the sender writes ($1 the sender, $2
// the receiver, $3 the number), the key it is sent by ("%1" the number), the receiver's action
// on it and where the receiver finds one still to act on ($1 the sender, $2 the receiver: the
// key as the action names it), and where a document and its acted-on state are counted.
struct DocKind
{
    QString kind;
    QString write;
    QStringList key;
    QString action;
    QString next;
    QString count;   // $1 the senders: documents, and those in the action's state
};

const DocKind kStatement{
    u"statement"_s,
    u"with h as (insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, "
    "smchk, smkumk, smvat, smtkumk) values ($1, 'S1', '20261210', $3, 'C1', $2, '3', 1000, 100, "
    "1100) returning 1) "
    "insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
    "supmast_smno, sdsno, sdseq, stitem_stcode, sdqty, sdupr, sdkumk) "
    "select $1, 'S1', '20261210', $3, 1, 1, 'M1', 2, 500, 1000 from h"_s,
    {u"S1"_s, u"20261210"_s, u"%1"_s},
    u"receive"_s,
    u"select site_member_mid, site_scode, smdate, smno from supmast "
    "where site_member_mid = $1 and smmid = $2 and smchk = '1' order by smno limit 1"_s,
    u"select count(*), count(*) filter (where smchk = '0') from supmast "
    "where site_member_mid = any($1::text[])"_s};

const DocKind kQuotation{
    u"quotation"_s,
    u"with f as (insert into favmast(member_mid, fmscode, fmdate, fmno, fmchk, fmtitle) "
    "values ($1, 'S1', '20261211', $3, '1', '견적 의뢰') returning 1) "
    "insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk) "
    "select $1, 'S1', '20261211', $3, 'C1', $2, '1' from f"_s,
    {u"S1"_s, u"20261211"_s, u"%1"_s},
    u"answer"_s,
    u"select aefmid, aescode, aedate, aeno from assest "
    "where aefmid = $1 and aetmid = $2 and aechk = '1' order by aeno limit 1"_s,
    u"select count(*), count(*) filter (where aechk = '0') from assest "
    "where aefmid = any($1::text[])"_s};

const DocKind kTaxInvoice{
    u"taxinvoice"_s,
    u"with h as (insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmcmid, "
    "tmcchk, tmkumk, tmvat, tmtkumk) values ($1, '$$$$', '20261212', $3, '1', 'C1', $2, '3', 700, "
    "70, 770) returning 1) insert into taxdetail(taxmast_member_mid, taxmast_tmscode, "
    "taxmast_tmdate, taxmast_tmno, taxmast_tmkind, tdsno, stitem_stcode, tdqty, tdupr, tdkumk, "
    "tdvat) select $1, '$$$$', '20261212', $3, '1', 1, 'M1', 1, 700, 700, 70 from h"_s,
    {u"$$$$"_s, u"20261212"_s, u"%1"_s, u"1"_s},
    u"receive"_s,
    u"select member_mid, tmscode, tmdate, tmno from taxmast "
    "where member_mid = $1 and tmcmid = $2 and tmkind = '1' and tmcchk = '1' order by tmno limit 1"_s,
    u"select count(*), count(*) filter (where tmcchk = '0') from taxmast "
    "where member_mid = any($1::text[])"_s};

QString jsonKey(const QStringList &key)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(key)).toJson(QJsonDocument::Compact));
}

// One document of `s`'s member `mid`, numbered `no`, written (unless `write` is false: sent
// again) and sent to `to` with the state `sent` ("1", "5" without prices) in one unit, then the
// settle. Answers whether the send was acknowledged; `reason` gets the server's reason when it
// was not.
bool sendDoc(PgSession &s, const DocKind &k, const QString &mid, const QString &to, int no,
             QString *reason = nullptr, bool write = true, const QString &sent = u"1"_s)
{
    const QString number = u"%1"_s.arg(no, 4, 10, QChar(u'0'));
    if (!s.exec(u"begin"_s))
        return false;
    bool ok = !write || s.exec(k.write, {mid, to, number});
    if (ok) {
        QStringList key;
        for (const QString &part : k.key)
            key << (part == u"%1"_s ? number : part);
        const auto rows =
            s.query(u"select done, copied, reason from korvo_doc_send($1, $2::jsonb, $3, "
                    "jsonb_build_object('state', $4::text))"_s,
                    {k.kind, jsonKey(key), to, sent});
        if (reason)
            *reason = rows.size() == 1 ? rows[0].value(2) : s.error();
        ok = rows.size() == 1 && rows[0].mid(0, 2) == QStringList{u"t"_s, u"t"_s}
             && s.exec(u"commit"_s);
    }
    if (!ok)
        s.exec(u"rollback"_s);
    s.value(u"select korvo_xfer_settle()"_s);
    return ok;
}

// The receiver `mid` acts on one document of `sender` that reached it, as the client does.
// Answers whether the action was acknowledged.
bool actOnOne(PgSession &s, PgSession &own, const DocKind &k, const QString &sender,
              const QString &mid)
{
    const auto next = own.query(k.next, {sender, mid});
    if (next.isEmpty() || !s.exec(u"begin"_s))
        return false;
    const QString done = s.value(u"select done from korvo_doc_confirm($1, $2::jsonb, $3)"_s,
                                 {k.kind, jsonKey(next.first()), k.action});
    const bool ok = done == u"t"_s && s.exec(u"commit"_s);
    if (!ok)
        s.exec(u"rollback"_s);
    s.value(u"select korvo_xfer_settle()"_s);
    return ok;
}

}   // namespace

// A settle of another member reads the far list, then a send prepares its part there and
// commits, then the settle goes on: it must not take the send's record with it, or the next
// settle rolls the committed copy back.
TEST(CrossServerConcurrency, ASettleKeepsTheRecordOfAPartPreparedAfterItReadTheList)
{
    Members n;
    const QString a = uniqueId(u"ia"_s), b = uniqueId(u"ib"_s), c = uniqueId(u"ic"_s);
    ASSERT_TRUE(n.add(a, net().member1Domain) && n.add(b, net().member2Domain)
                && n.add(c, net().member1Domain))
        << qPrintable(n.base.error());
    PgSession sender(net().member1, memberLogin(a, net().member1));
    PgSession settler(net().member1, memberLogin(c, net().member1));
    PgSession control(net().member1);
    ASSERT_TRUE(control.exec(u"select pg_advisory_lock((%1))"_s.arg(kHoldKey)))
        << qPrintable(control.error());
    ASSERT_TRUE(settler.exec(u"select set_config('korvo.test_hold', $1, false)"_s,
                             {u"settle_listed:"_s + net().member2}));
    const QString far = u"{%1}"_s.arg(net().member2);
    const QString settlerRole = settler.value(u"select current_user"_s);
    std::thread held([&] { settler.value(u"select korvo_xfer_settle($1::text[])"_s, {far}); });
    if (!korvo::test::waitAtHold(control, settlerRole, u"settle\\_listed:%"_s)) {
        control.exec(u"select pg_advisory_unlock((%1))"_s.arg(kHoldKey));
        held.join();
        FAIL() << "the settle never stood at the hook";
    }
    // The send prepares its part after the held settle's far list was read, and commits.
    ASSERT_TRUE(sender.exec(u"begin"_s));
    const QString no = sender.value(
        u"select korvo_notice_add('u1', '20261220', $1, array['*'], '사이', '3', 'C', null)"_s,
        {b});
    ASSERT_EQ(sender.value(u"select korvo_notice_copy($1, 'u1', '20261220', $2, $3)"_s,
                           {net().member2, no, b}),
              u"1"_s)
        << qPrintable(sender.error());
    ASSERT_TRUE(sender.exec(u"commit"_s));
    ASSERT_TRUE(control.exec(u"select pg_advisory_unlock((%1))"_s.arg(kHoldKey)));
    held.join();
    sender.value(u"select korvo_xfer_settle()"_s);
    resolveAll();
    EXPECT_EQ(n.m2.value(u"select count(*) from usernotice where mid = $1 and tmid = $2"_s, {a, b}),
              u"1"_s)
        << "the committed copy was rolled back";
    const auto [status, text] = netctlCheck({a, b});
    EXPECT_EQ(status, 0) << qPrintable(text);
}

TEST(CrossServerConcurrency, ManySendersAndSettlesLoseNoCopy)
{
    Members n;
    constexpr int kPairs = 2;
    // The run goes on until every kind of work was done a good many times, so that sends and
    // settles meet in the held settles' gaps however slow the machine is; the deadline is only
    // there to name what never came.
    constexpr int kSends = 30, kActs = 10, kSettles = 150;
    constexpr auto kDeadline = std::chrono::minutes(8);
    const auto address = [](const QString &domain) {
        return domain == net().member1Domain ? net().member1 : net().member2;
    };
    QStringList members;
    // Notice senders on each server to a receiver on the other one.
    QStringList n1, n2;
    const QString r1 = uniqueId(u"kr"_s), r2 = uniqueId(u"kr"_s);
    ASSERT_TRUE(n.add(r1, net().member1Domain) && n.add(r2, net().member2Domain));
    for (int i = 0; i < kPairs; ++i) {
        n1 << uniqueId(u"kn"_s);
        n2 << uniqueId(u"km"_s);
        ASSERT_TRUE(n.add(n1.last(), net().member1Domain) && n.add(n2.last(), net().member2Domain))
            << qPrintable(n.base.error());
    }
    members << r1 << r2 << n1 << n2;
    // Documents: senders on one server to a receiver on the other, who acts on them (receives
    // the statements and invoices, answers the requests for quotation) as they arrive.
    struct Lane
    {
        const DocKind &kind;
        QString from, to;
        QStringList senders;
        QString receiver;
        std::atomic<int> sent{0}, acted{0};
    } lanes[] = {
        {kStatement, net().member1Domain, net().member2Domain, {}, uniqueId(u"ks"_s)},
        {kQuotation, net().member2Domain, net().member1Domain, {}, uniqueId(u"kq"_s)},
        {kTaxInvoice, net().member1Domain, net().member2Domain, {}, uniqueId(u"kt"_s)},
    };
    for (Lane &l : lanes) {
        ASSERT_TRUE(n.add(l.receiver, l.to)) << qPrintable(n.base.error());
        for (int i = 0; i < kPairs; ++i) {
            l.senders << uniqueId(u"kd"_s);
            ASSERT_TRUE(n.addSender(l.senders.last(), l.from))
                << qPrintable(n.base.error() + n.own(l.from).error());
        }
        members << l.receiver << l.senders;
    }
    const QString h1 = uniqueId(u"kh"_s), h2 = uniqueId(u"kh"_s);
    ASSERT_TRUE(n.add(h1, net().member1Domain) && n.add(h2, net().member2Domain));

    std::atomic<bool> stop{false};
    std::atomic<int> noticesSent{0}, settles{0};
    std::vector<std::thread> threads;
    // Sessions open first; the run starts once every thread stands ready.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    const auto start = [&] {
        ++ready;
        while (!go)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    for (int i = 0; i < kPairs; ++i) {
        threads.emplace_back([&, mid = n1[i]] {
            PgSession s(net().member1, memberLogin(mid, net().member1));
            start();
            for (int d = 0; !stop; ++d)
                noticesSent += sendNotice(s, net().member2, r2, u"202612%1"_s.arg(10 + d % 20));
        });
        threads.emplace_back([&, mid = n2[i]] {
            PgSession s(net().member2, memberLogin(mid, net().member2));
            start();
            for (int d = 0; !stop; ++d)
                noticesSent += sendNotice(s, net().member1, r1, u"202612%1"_s.arg(10 + d % 20));
        });
    }
    for (Lane &l : lanes) {
        for (const QString &mid : l.senders)
            threads.emplace_back([&, mid] {
                PgSession s(address(l.from), memberLogin(mid, address(l.from)));
                start();
                for (int k = 1; !stop; ++k)
                    l.sent += sendDoc(s, l.kind, mid, l.receiver, k);
            });
        threads.emplace_back([&] {
            PgSession s(address(l.to), memberLogin(l.receiver, address(l.to)));
            PgSession own(address(l.to));
            start();
            while (!stop)
                for (const QString &sender : l.senders)
                    l.acted += actOnOne(s, own, l.kind, sender, l.receiver);
        });
    }
    // Settles of other members, each held after reading the far list while the holder keeps
    // the hook's lock, so that sends prepare and commit in that gap.
    for (const auto &[mid, own, far] : {std::tuple{h1, net().member1, net().member2},
                                        std::tuple{h2, net().member2, net().member1}}) {
        threads.emplace_back([&, mid, own, far] {
            PgSession s(own, memberLogin(mid, own));
            s.exec(u"select set_config('korvo.test_hold', $1, false)"_s,
                   {u"settle_listed:"_s + far});
            start();
            while (!stop) {
                s.value(u"select korvo_xfer_settle($1::text[])"_s, {u"{"_s + far + u"}"_s});
                ++settles;
            }
        });
        threads.emplace_back([&, own] {
            PgSession holder(own);
            start();
            while (!stop) {
                holder.exec(u"select pg_advisory_lock((%1))"_s.arg(kHoldKey));
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                holder.exec(u"select pg_advisory_unlock((%1))"_s.arg(kHoldKey));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    const auto awaited = [&] {
        QStringList what;
        const auto need = [&](const QString &name, int done, int wanted) {
            if (done < wanted)
                what << u"%1 (%2 of %3)"_s.arg(name).arg(done).arg(wanted);
        };
        need(u"notices sent"_s, noticesSent, kSends);
        need(u"held settles"_s, settles, kSettles);
        for (const Lane &l : lanes) {
            need(l.kind.kind + u"s sent"_s, l.sent, kSends);
            need(l.kind.kind + u"s acted on"_s, l.acted, kActs);
        }
        return what;
    };
    while (ready < int(threads.size()))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    go = true;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    QStringList waiting = awaited();
    while (!waiting.isEmpty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        waiting = awaited();
    }
    stop = true;
    for (auto &t : threads)
        t.join();
    resolveAll();
    EXPECT_TRUE(waiting.isEmpty())
        << "the run ended at its deadline still waiting for: " << qPrintable(waiting.join(u", "_s));

    EXPECT_GT(noticesSent.load(), 0);
    EXPECT_GT(settles.load(), 0);
    // Every acknowledged notice has its copy, once.
    const auto list = [](const QStringList &mids) { return u"{"_s + mids.join(u","_s) + u"}"_s; };
    const auto count = [&](PgSession &db, const QString &sql, const QStringList &mids) {
        return db.value(sql, {list(mids)}).toInt();
    };
    const QString notices = u"select count(*) from usernotice where mid = any($1::text[])"_s;
    EXPECT_EQ(count(n.m2, notices, n1) + count(n.m1, notices, n2), noticesSent.load());
    EXPECT_EQ(count(n.m1, notices, n1) + count(n.m2, notices, n2), noticesSent.load());
    // Every acknowledged document is at its sender and has one copy at its receiver, and every
    // acknowledged action shows on both sides.
    for (Lane &l : lanes) {
        SCOPED_TRACE(l.kind.kind.toStdString());
        EXPECT_GT(l.sent.load(), 0);
        EXPECT_GT(l.acted.load(), 0);
        // "documents acted-on" on each side.
        const std::string expected =
            u"%1 %2"_s.arg(l.sent.load()).arg(l.acted.load()).toStdString();
        for (PgSession *db : {&n.own(l.from), &n.own(l.to)})
            EXPECT_EQ(db->query(l.kind.count, {list(l.senders)}).value(0).join(u' ').toStdString(),
                      expected)
                << qPrintable(db->error());
    }
    const auto [status, text] = netctlCheck(members);
    EXPECT_EQ(status, 0) << qPrintable(text);
}

// The check sees what the run above must not leave, each difference planted at rest: a tax
// invoice whose copy is gone, a request for quotation answered at one side only, statements
// whose line, price, header total or header customer was changed at the receiver, a priced copy
// whose prices were all blanked there, a copy sent without prices that was given the sender's
// prices there, a copy its sender no longer holds as sent, a notice the receiver holds under the sender's number with
// another text, a deleted notice whose copy was changed since, a copy for a user the sender
// never sent that number to, and one whose number the sender never drew. It leaves alone a
// purchase invoice naming its seller, a line's mark, a notice its sender deleted (its
// delivered copy stays), and a blank total of a copy sent without prices whose sender holds a
// zero one.
TEST(CrossServerConcurrency, TheCheckFindsEveryPlantedDifference)
{
    Members n;
    const QString seller = uniqueId(u"cs"_s), buyer = uniqueId(u"cb"_s);
    const QString asker = uniqueId(u"ca"_s), supplier = uniqueId(u"cp"_s);
    ASSERT_TRUE(n.addSender(seller, net().member1Domain) && n.add(buyer, net().member2Domain)
                && n.addSender(asker, net().member2Domain) && n.add(supplier, net().member1Domain))
        << qPrintable(n.base.error() + n.m1.error() + n.m2.error());
    PgSession s(net().member1, memberLogin(seller, net().member1));
    PgSession a(net().member2, memberLogin(asker, net().member2));
    QString why;
    ASSERT_TRUE(sendDoc(s, kTaxInvoice, seller, buyer, 1, &why)) << qPrintable(why);
    ASSERT_TRUE(sendDoc(a, kQuotation, asker, supplier, 1, &why)) << qPrintable(why);
    for (int k = 1; k <= 6; ++k)
        ASSERT_TRUE(sendDoc(s, kStatement, seller, buyer, k, &why)) << qPrintable(why);
    // Statement 7 sent without prices: the sender keeps its own, the copy carries none.
    DocKind withoutPrices = kStatement;
    withoutPrices.write =
        u"with h as (insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, "
        "smmid, smchk, smkumk, smvat, smtkumk) values ($1, 'S1', '20261210', $3, 'C1', $2, '3', "
        "1000, 100, 1100) returning 1) "
        "insert into supdetail(supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
        "supmast_smno, sdsno, sdseq, stitem_stcode, sdqty, sdupr, sdkumk) "
        "select $1, 'S1', '20261210', $3, 1, 1, 'M1', 2, 500, 1000 from h"_s;
    ASSERT_TRUE(sendDoc(s, withoutPrices, seller, buyer, 7, nullptr, true, u"5"_s))
        << qPrintable(s.error());
    // Statement 8 sent without prices and confirmed into "0" with a zero total at the sender, as
    // an order confirmed without lines goes: its copy's blank total is no difference.
    DocKind withoutLines = kStatement;
    withoutLines.write =
        u"insert into supmast(site_member_mid, site_scode, smdate, smno, smccode, smmid, smchk, "
        "smkumk) values ($1, 'S1', '20261210', $3, 'C1', $2, '3', 0)"_s;
    ASSERT_TRUE(sendDoc(s, withoutLines, seller, buyer, 8, nullptr, true, u"5"_s))
        << qPrintable(s.error());
    const QString emptyConfirmed =
        u"update supmast set smchk = '0', smkumk = case when smkumk is null then null else 0 end "
        "where site_member_mid = $1 and smno = '0008'"_s;
    ASSERT_TRUE(n.m1.exec(emptyConfirmed, {seller}) && n.m2.exec(emptyConfirmed, {seller}))
        << qPrintable(n.m1.error() + n.m2.error());
    // Every statement carries its line (2 x 500) to the copy; statement 7's copy has it without
    // prices.
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(sendNotice(s, net().member2, buyer, u"20261210"_s)) << qPrintable(s.error());
    ASSERT_TRUE(n.m2.exec(
        u"insert into taxmast(member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmcmid, tmcchk) "
        "values ($1, '$$$$', '20261212', '0009', '2', 'C1', $2, '1')"_s,
        {buyer, seller}));
    const QStringList all{seller, buyer, asker, supplier};
    {
        const auto [status, text] = netctlCheck(all);
        ASSERT_EQ(status, 0) << "at rest: " << qPrintable(text);
    }

    const QString statement = u" where site_member_mid = $1 and smno = $2"_s;
    const QString lineOf = u" where supmast_site_member_mid = $1 and supmast_smno = $2"_s;
    const QString notice = u" where mid = $1 and sid = 'u1' and sdate = '20261210' and no = $2"_s;
    const QString receiverOnly =
        u"at the receiver only, not held as sent by the sender ("_s + net().member1 + u"): "_s;
    const auto statementKey = [&](const QString &no) {
        return u"statement %1 S1/20261210/%2 -> %3"_s.arg(seller, no, buyer);
    };
    const auto noticeKey = [&](const QString &no, const QString &fid = u"*"_s) {
        return u"notice %1 u1/20261210/%2/%3 -> %4"_s.arg(seller, no, fid, buyer);
    };
    struct Plant
    {
        const char *what;
        PgSession *db;
        QString sql;
        QList<std::optional<QString>> params;
        QString expected;   // the check's line; empty: nothing to report
    };
    // A change at one side of the seller's document numbered `no` (its key in the check's lines
    // by `key`); `says`: how the check's line about it begins (none: nothing to report).
    const auto changeOf = [&](const std::function<QString(const QString &)> &key) {
        return [&, key](const char *what, PgSession &db, const QString &sql, const QString &no,
                        const QString &says = {}) {
            return Plant{what, &db, sql, {seller, no}, says.isEmpty() ? says : says + key(no)};
        };
    };
    const auto statementChange = changeOf(statementKey);
    const auto noticeChange = changeOf([&](const QString &no) { return noticeKey(no); });
    // A copy at the receiver under the seller's number `no` for the user `fid`, never sent.
    const auto forgedNotice = [&](const char *what, const QString &no, const QString &fid) {
        return Plant{what,
                     &n.m2,
                     u"insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc) "
                     "values ($1, 'u1', '20261210', $3, $4, $2, '보낸 적 없음')"_s,
                     {seller, buyer, no, fid},
                     receiverOnly + noticeKey(no, fid)};
    };
    const QList<Plant> plants{
        {"deleted copy",
         &n.m2,
         u"delete from taxmast where member_mid = $1"_s,
         {seller},
         u"missing at the receiver ("_s + net().member2 + u"): taxinvoice "_s + seller},
        {"answered at one side",
         &n.m1,
         u"update assest set aechk = '0' where aefmid = $1"_s,
         {asker},
         u"state differs: quotation "_s + asker},
        statementChange("changed line", n.m2, u"update supdetail set sdqty = 3"_s + lineOf,
                        u"0001"_s, u"lines differ: "_s),
        statementChange("a line's mark", n.m1, u"update supdetail set sdchk = '0'"_s + lineOf,
                        u"0001"_s),
        statementChange("receiver-only copy", n.m1, u"delete from supmast"_s + statement, u"0002"_s,
                        receiverOnly),
        statementChange("changed price", n.m2, u"update supdetail set sdupr = 600"_s + lineOf,
                        u"0003"_s, u"prices differ: "_s),
        statementChange("changed header total", n.m2,
                        u"update supmast set smkumk = smkumk * 10"_s + statement, u"0004"_s,
                        u"prices differ: "_s),
        statementChange("changed header customer", n.m2,
                        u"update supmast set smccode = 'C9'"_s + statement, u"0005"_s,
                        u"header differs: "_s),
        statementChange("every price blanked", n.m2,
                        u"update supmast set smkumk = null, smvat = null, smtkumk = null"_s
                            + statement,
                        u"0006"_s, u"prices differ: "_s),
        statementChange("sent without prices, given the sender's", n.m2,
                        u"with h as (update supmast set smkumk = 1000"_s + statement
                            + u") update supdetail set sdupr = 500, sdkumk = 1000"_s + lineOf,
                        u"0007"_s, u"prices differ: "_s),
        noticeChange("changed notice text", n.m2,
                     u"update usernotice set userdesc = '틀린 값'"_s + notice, u"1"_s,
                     u"text differs: "_s),
        noticeChange("notice deleted by its sender", s, u"delete from usernotice"_s + notice,
                     u"2"_s),
        noticeChange("deleted notice, its copy changed since", s,
                     u"delete from usernotice"_s + notice, u"3"_s, receiverOnly),
        noticeChange("the deleted notice's copy changed at the receiver", n.m2,
                     u"update usernotice set userdesc = '바꾼 값'"_s + notice, u"3"_s),
        forgedNotice("forged copy under a drawn number", u"4"_s, u"u9"_s),
        forgedNotice("copy under a number never drawn", u"9"_s, u"*"_s)};
    int expectedLines = 0;
    for (const Plant &p : plants) {
        ASSERT_TRUE(p.db->exec(p.sql, p.params)) << p.what << ": " << qPrintable(p.db->error());
        expectedLines += p.expected.isEmpty() ? 0 : 1;
    }
    const auto [status, text] = netctlCheck(all);
    EXPECT_EQ(status, 1);
    for (const Plant &p : plants) {
        if (!p.expected.isEmpty()) {
            EXPECT_TRUE(text.contains(p.expected))
                << p.what << ": " << qPrintable(p.expected) << "\n"
                << qPrintable(text);
        }
    }
    EXPECT_EQ(text.trimmed().count(u'\n') + 1, expectedLines) << qPrintable(text);
}

// netctl check while members send: notices and statements on both servers, their receivers
// acting on them, and one sender standing between its commit and its settle (the far part still
// prepared) for the whole check. Nothing in flight is reported.
TEST(CrossServerConcurrency, TheCheckWhileMembersSendFindsNothingFalse)
{
    Members n;
    const QString r1 = uniqueId(u"wr"_s), r2 = uniqueId(u"wr"_s), n1 = uniqueId(u"wn"_s),
                  n2 = uniqueId(u"wn"_s), held = uniqueId(u"wh"_s), sender = uniqueId(u"ws"_s),
                  receiver = uniqueId(u"wt"_s);
    ASSERT_TRUE(n.add(r1, net().member1Domain) && n.add(r2, net().member2Domain)
                && n.add(n1, net().member1Domain) && n.add(n2, net().member2Domain)
                && n.add(held, net().member1Domain) && n.addSender(sender, net().member1Domain)
                && n.add(receiver, net().member2Domain))
        << qPrintable(n.base.error() + n.m1.error());
    const QStringList members{r1, r2, n1, n2, held, sender, receiver};

    // The held sender: its notice committed, its copy prepared at server 2, its settle stopped.
    PgSession h(net().member1, memberLogin(held, net().member1));
    PgSession control(net().member1);
    const QString heldRole = h.value(u"select current_user"_s);
    ASSERT_TRUE(sendNotice(h, net().member2, r2, u"20261215"_s, false)) << qPrintable(h.error());
    ASSERT_TRUE(h.exec(u"select set_config('korvo.test_hold', 'settle', false)"_s));
    std::thread heldSettle([&] { h.value(u"select korvo_xfer_settle()"_s); });
    const bool standing = korvo::test::waitAtHold(control, heldRole, u"settle"_s);

    std::atomic<bool> stop{false};
    std::atomic<int> notices1{0}, notices2{0}, statements{0}, received{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        PgSession s(net().member1, memberLogin(n1, net().member1));
        for (int d = 0; !stop; ++d)
            notices1 += sendNotice(s, net().member2, r2, u"202612%1"_s.arg(10 + d % 20));
    });
    threads.emplace_back([&] {
        PgSession s(net().member2, memberLogin(n2, net().member2));
        for (int d = 0; !stop; ++d)
            notices2 += sendNotice(s, net().member1, r1, u"202612%1"_s.arg(10 + d % 20));
    });
    threads.emplace_back([&] {
        PgSession s(net().member1, memberLogin(sender, net().member1));
        for (int k = 1; !stop; ++k)
            statements += sendDoc(s, kStatement, sender, receiver, k);
    });
    threads.emplace_back([&] {
        PgSession s(net().member2, memberLogin(receiver, net().member2));
        PgSession own(net().member2);
        while (!stop)
            received += actOnOne(s, own, kStatement, sender, receiver);
    });
    // The check starts once every lane has acted a few times, and they go on while it runs.
    const auto acted = [&] {
        return notices1 >= 3 && notices2 >= 3 && statements >= 3 && received >= 3;
    };
    const auto lanesDeadline = std::chrono::steady_clock::now()
                               + korvo::test::slowMachineDeadline(std::chrono::seconds(30));
    while (!acted() && std::chrono::steady_clock::now() < lanesDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool started = acted();
    const auto [status, text] = netctlCheck(members);
    stop = true;
    for (auto &t : threads)
        t.join();
    const bool ended = endSessionAtHold(control, heldRole);
    heldSettle.join();
    ASSERT_TRUE(standing) << "the held settle never stood at its hook";
    ASSERT_TRUE(started) << "lanes that acted: notices " << notices1 << ", " << notices2
                         << ", statements " << statements << ", received " << received;
    EXPECT_TRUE(ended);
    EXPECT_EQ(status, 0) << qPrintable(text);

    // At rest the check agrees, and the held notice reached its receiver.
    resolveAll();
    const auto [restStatus, restText] = netctlCheck(members);
    EXPECT_EQ(restStatus, 0) << qPrintable(restText);
    EXPECT_EQ(n.m2.value(u"select count(*) from usernotice where mid = $1 and tmid = $2"_s,
                         {held, r2}),
              u"1"_s);
}

// A settle run in a transaction whose snapshot was taken before another member's send
// committed, at each isolation level, by a member, through the gate, and inside a send of the
// member's own (which settles first): the other send's copy, prepared and not yet settled, is
// committed in the end, never rolled back.
TEST(CrossServerConcurrency, ASettleInAnOlderSnapshotKeepsACommittedPart)
{
    Members n;
    enum class Caller { Member, Gate, Send };
    struct Case
    {
        const char *caller;
        Caller kind;
        QString isolation;
    };
    for (const Case &c : {Case{"member", Caller::Member, u"repeatable read"_s},
                          Case{"member", Caller::Member, u"serializable"_s},
                          Case{"member", Caller::Member, u"read committed"_s},
                          Case{"gate", Caller::Gate, u"repeatable read"_s},
                          Case{"gate", Caller::Gate, u"serializable"_s},
                          Case{"send", Caller::Send, u"repeatable read"_s}}) {
        SCOPED_TRACE(c.caller + (u" in "_s + c.isolation).toStdString());
        const QString a = uniqueId(u"oa"_s), b = uniqueId(u"ob"_s), h = uniqueId(u"oh"_s);
        ASSERT_TRUE(n.add(a, net().member1Domain) && n.add(b, net().member2Domain)
                    && n.addSender(h, net().member1Domain))
            << qPrintable(n.base.error() + n.m1.error());
        ASSERT_TRUE(n.m1.exec(kStatement.write, {h, b, u"0001"_s})) << qPrintable(n.m1.error());
        PgSession sender(net().member1, memberLogin(a, net().member1));
        PgSession settler(net().member1, c.kind == Caller::Gate ? korvo::test::gateSettings()
                                                                : memberLogin(h, net().member1));
        ASSERT_TRUE(settler.exec(u"begin isolation level "_s + c.isolation));
        ASSERT_TRUE(settler.exec(u"select 1"_s)) << "the snapshot is taken";
        // The send commits; its part waits at server 2 for a settle.
        ASSERT_TRUE(sendNotice(sender, net().member2, b, u"20261221"_s, false))
            << qPrintable(sender.error());
        const QString call = c.kind == Caller::Gate ? u"select korvo_gate_xfer_settle()"_s
                             : c.kind == Caller::Send
                                 ? u"select done from korvo_doc_send('statement', "
                                   "'[\"S1\", \"20261210\", \"0001\"]'::jsonb, $1)"_s
                                 : u"select korvo_xfer_settle()"_s;
        EXPECT_FALSE(settler
                         .value(call, c.kind == Caller::Send ? QList<std::optional<QString>>{b}
                                                             : QList<std::optional<QString>>{})
                         .isEmpty())
            << qPrintable(settler.error());
        EXPECT_TRUE(settler.exec(u"commit"_s)) << qPrintable(settler.error());
        resolveAll();
        EXPECT_EQ(n.m2.value(u"select count(*) from usernotice where mid = $1 and tmid = $2"_s,
                             {a, b}),
                  u"1"_s)
            << "the committed copy was rolled back";
    }
}

// Twenty users of one member send twenty documents to one partner's server side by side while
// another user's send of a further document stands between its far write and its commit (held
// by the test hook): none waits for it. A second send of that very document is refused at the
// member's own server while the first is undecided (code KV010), before it links to the
// partner's server; once the held send is gone it goes through.
TEST(CrossServerConcurrency, SendsOfOneMemberRunSideBySide)
{
    Members n;
    const QString a = uniqueId(u"sa"_s), b = uniqueId(u"sb"_s);
    ASSERT_TRUE(n.addSender(a, net().member1Domain) && n.add(b, net().member2Domain))
        << qPrintable(n.base.error() + n.m1.error());
    const korvo::ServerSettings login = memberLogin(a, net().member1);
    // Each user's client signs in with a login of its own, as clients do.
    constexpr int kUsers = 20;
    std::vector<korvo::ServerSettings> logins;
    for (int u = 0; u < kUsers; ++u)
        logins.push_back(memberLogin(a, net().member1));
    // One send first: the sender's company rows are at the partner's server already, as they
    // are for a member that sent there before.
    {
        PgSession first(net().member1, login);
        QString reason;
        ASSERT_TRUE(sendDoc(first, kStatement, a, b, 1, &reason)) << qPrintable(reason);
    }
    // Document 2 is written beforehand; its send stops with its part prepared at server 2.
    ASSERT_TRUE(n.m1.exec(kStatement.write, {a, b, u"0002"_s})) << qPrintable(n.m1.error());
    PgSession held(net().member1, login);
    ASSERT_TRUE(held.exec(u"select set_config('korvo.test_hold', 'prepared', false)"_s));
    const QString role = held.value(u"select current_user"_s);
    std::thread stalled([&] { sendDoc(held, kStatement, a, b, 2, nullptr, false); });
    if (!korvo::test::waitAtHold(n.m1, role, u"prepared"_s)) {
        korvo::test::endSessionAtHold(n.m1, role);
        stalled.join();
        FAIL() << "the held send never stood at the hook";
    }

    std::vector<QString> reasons(kUsers);
    std::vector<int> sent(kUsers, 0);
    {
        std::vector<std::thread> users;
        for (int u = 0; u < kUsers; ++u)
            users.emplace_back([&, u] {
                PgSession s(net().member1, logins[size_t(u)]);
                sent[size_t(u)] = sendDoc(s, kStatement, a, b, 10 + u, &reasons[size_t(u)]);
            });
        for (auto &t : users)
            t.join();
    }
    for (int u = 0; u < kUsers; ++u)
        EXPECT_EQ(sent[size_t(u)], 1) << "user " << u << ": " << qPrintable(reasons[size_t(u)]);

    // The same document again: refused at once, the held send claims it.
    PgSession again(net().member1, login);
    QString reason;
    EXPECT_FALSE(sendDoc(again, kStatement, a, b, 2, &reason, false));
    EXPECT_TRUE(reason.contains(u"another send of the document"_s)) << qPrintable(reason);

    ASSERT_TRUE(korvo::test::endSessionAtHold(n.m1, role));
    stalled.join();
    // The held send's unit died with its session; the document is sent once more.
    EXPECT_TRUE(sendDoc(again, kStatement, a, b, 2, &reason, false)) << qPrintable(reason);
    resolveAll();
    EXPECT_EQ(n.m2.value(u"select count(*) from supmast where site_member_mid = $1"_s, {a}),
              QString::number(kUsers + 2));
    const auto [status, text] = netctlCheck({a, b});
    EXPECT_EQ(status, 0) << qPrintable(text);
}
