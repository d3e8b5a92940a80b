// Changes kept on screen through an outage of the company's server (a test program of its own:
// it stops a server of the network, so it runs alone). A kept line change is stored with its
// header's totals, and a kept header change is stored, by whatever way the user leaves the
// document once the server is back; while the server is down each way says why and stores
// nothing. One outage serves every case: each case has its window and its own statement or
// estimate.
#include "tests/app/entry_fixture.h"
#include "tests/support/entryaccess.h"
#include "tests/support/testnet.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace korvo::test {
namespace {

enum class Kept { Line, Header };
enum class Way { Save, Close, Print, Send, Move };

const char *wayName(Way way)
{
    switch (way) {
    case Way::Save:
        return "save";
    case Way::Close:
        return "close";
    case Way::Print:
        return "print";
    case Way::Send:
        return "send";
    case Way::Move:
        return "move";
    }
    return "";
}

// The window's way out: whether it went on (true) or stopped (false, after saying why).
bool leave(TestEntryForm &w, Way way)
{
    ClientDataSet &mast = entry(w).cdstMast;
    switch (way) {
    case Way::Save:
        return w.leaveAllowed();
    case Way::Close: {
        QCloseEvent event;
        QCoreApplication::sendEvent(&w, &event);
        return event.isAccepted();
    }
    case Way::Print:
        return w.documentPrintable();
    case Way::Send:
        return w.documentSendable();
    case Way::Move: {
        const int at = mast.recNo();
        if (at < mast.recordCount())
            mast.next();
        else
            mast.prior();
        return mast.recNo() != at;
    }
    }
    return false;
}

struct OutageCase
{
    int kind;
    Kept kept;
    Way way;
    QString number;   // the case's own document
    std::unique_ptr<TestEntryForm> window;
};

class EntryOutage : public ::testing::Test
{
protected:
    EntryFixture f;
    const QString day = u"20261210"_s;

    // A document of the kind with one line of 2 x 5,000 and its header's totals.
    void document(int kind, const QString &number)
    {
        if (kind == 12) {
            f.statement(u"$$$$"_s, day, number, {{u"000000000001"_s, 2, 5000}});
            ASSERT_TRUE(f.company.db.exec(
                u"update supmast set smkumk = 10000, smvat = 1000, smtkumk = 11000"
                " where site_member_mid = $1 and smdate = $2 and smno = $3"_s,
                {f.company.mid, day, number}));
            return;
        }
        ASSERT_TRUE(f.company.db.execEach(
            {u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emkumk, emvat,"
             " emtkumk) values ($1, $2, $3, 'C001', '3', 10000, 1000, 11000)"_s,
             u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno,"
             " edseq, stitem_stcode, edicode, edqty, edupr, edkumk) values ($1, $2, $3, 1, 1,"
             " '000000000001', '000', 2, 5000, 10000)"_s},
            {f.company.mid, day, number}))
            << qPrintable(f.company.db.error());
    }

    std::unique_ptr<TestEntryForm> openAt(int kind, const QString &number)
    {
        auto w = std::make_unique<TestEntryForm>(f.company.ctx, f.host, kind);
        if (!w->FormCreate())
            return {};
        w->openAt(u"$$$$"_s, QString(), day, number);
        return w;
    }

    // Stored in `db`: "header supply/tax/total lines-sum man" of a document.
    static QString stored(PgSession &db, const QString &mid, const QString &day, int kind,
                          const QString &number)
    {
        if (kind == 12)
            return db.value(
                u"select m.smkumk::bigint || '/' || m.smvat::bigint || '/' || m.smtkumk::bigint"
                " || ' ' || (select sum(sdkumk)::bigint from supdetail where"
                " supmast_site_member_mid = m.site_member_mid and supmast_site_scode ="
                " m.site_scode and supmast_smdate = m.smdate and supmast_smno = m.smno)"
                " || ' ' || coalesce(m.smman, '-') from supmast m where m.site_member_mid = $1"
                " and m.smdate = $2 and m.smno = $3"_s,
                {mid, day, number});
        return db.value(
            u"select m.emkumk::bigint || '/' || m.emvat::bigint || '/' || m.emtkumk::bigint"
            " || ' ' || (select sum(edkumk)::bigint from estdetail where estmast_member_mid ="
            " m.member_mid and estmast_emdate = m.emdate and estmast_emno = m.emno)"
            " || ' ' || coalesce(m.emman, '-') from estmast m where m.member_mid = $1"
            " and m.emdate = $2 and m.emno = $3"_s,
            {mid, day, number});
    }
};

// The kept change: the line's quantity 2 -> 3 (its amount 15,000), or the header's person.
void keep(TestEntryForm &w, Kept kept)
{
    const SlipKind &k = w.kind();
    if (kept == Kept::Line) {
        ClientDataSet &lines = entry(w).cdstDetail;
        ASSERT_TRUE(lines.edit());
        lines.fieldByName(k.quantity).setValue(3);
        ASSERT_TRUE(lines.post().ok());
        return;
    }
    ClientDataSet &mast = entry(w).cdstMast;
    ASSERT_TRUE(mast.edit());
    mast.fieldByName(k.letter + u"mman"_s).setValue(u"X"_s);
    ASSERT_TRUE(mast.post().ok());
}

TEST_F(EntryOutage, KeptChangesAreStoredWholeByEveryWayOutOnceTheServerIsBack)
{
    ASSERT_TRUE(f.company.ok());
    // Every kind with both changes and each way out; the ways rotate over the kinds.
    std::vector<OutageCase> cases;
    int n = 0;
    for (int kind : {12, 8}) {
        for (Kept kept : {Kept::Line, Kept::Header}) {
            for (Way way : {Way::Save, Way::Close, Way::Print, Way::Send, Way::Move})
                cases.push_back(OutageCase{kind, kept, way,
                                           QString::number(++n).rightJustified(4, u'0'), nullptr});
        }
    }
    for (const OutageCase &c : cases)
        document(c.kind, c.number);
    for (OutageCase &c : cases) {
        c.window = openAt(c.kind, c.number);
        ASSERT_TRUE(c.window);
        ASSERT_EQ(entry(*c.window).edtNo->text(), c.number);
    }
    const QString caption = cases.front().window->windowTitle();
    MsgBoxScript boxes;
    // Closing with a change that cannot be stored: No keeps the window and the change.
    boxes.setResponder([](const ShownBox &) { return IDNO; });
    {
        StoppedServer down(u"member1"_s);   // the company's server
        for (OutageCase &c : cases) {
            SCOPED_TRACE(testing::Message() << c.kind << " " << qPrintable(c.number));
            boxes.clear();
            keep(*c.window, c.kept);
            // Said once, kept on screen, marked as not stored; the totals follow the lines.
            ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_TRUE(boxes.texts().at(0).contains(u"저장되지 않았습니다"_s));
            EXPECT_TRUE(c.window->hasUnsaved());
            EXPECT_NE(c.window->windowTitle(), caption);
            if (c.kept == Kept::Line) {
                EXPECT_EQ(entry(*c.window).edtKumk->text().trimmed(), u"15,000"_s);
            }
        }
        // While the server is down, each way out says why and goes nowhere.
        for (Way way : {Way::Save, Way::Close, Way::Print, Way::Send, Way::Move}) {
            SCOPED_TRACE(wayName(way));
            boxes.clear();
            EXPECT_FALSE(leave(*cases.front().window, way));
            EXPECT_FALSE(boxes.texts().isEmpty());
            EXPECT_EQ(entry(*cases.front().window).edtNo->text(), cases.front().number);
            EXPECT_TRUE(cases.front().window->hasUnsaved());
        }
        down.restart();
    }
    PgSession db(f.company.address);
    for (OutageCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.kind << " " << qPrintable(c.number) << " "
                     << (c.kept == Kept::Line ? "line" : "header") << " " << wayName(c.way));
        boxes.clear();
        TestEntryForm &w = *c.window;
        EXPECT_TRUE(leave(w, c.way)) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_FALSE(w.hasUnsaved());
        EXPECT_EQ(w.windowTitle(), caption);
        // The header's totals are those of the stored lines, and so is what the window showed.
        EXPECT_EQ(stored(db, f.company.mid, day, c.kind, c.number),
                  c.kept == Kept::Line ? u"15000/1500/16500 15000 -"_s
                                       : u"10000/1000/11000 10000 X"_s);
        if (c.kept == Kept::Line && c.way != Way::Close && c.way != Way::Move) {
            EXPECT_EQ(entry(w).edtKumk->text().trimmed(), u"15,000"_s);
        }
    }
}

}   // namespace
}   // namespace korvo::test
